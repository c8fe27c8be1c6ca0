// The connection class: its connection text, and that opening and closing
// never raise.
#include "core/conexao.h"

#include <gtest/gtest.h>

#include "platform/hosting/registry.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// The text is built even when nothing opens: only DW_LC131 exists here, yet the cases naming other
// databases still have theirs checked. An empty database name becomes DW_LC131, and a source
// without a backslash gets \VARELO_DW appended, while SRV\INST stays as given. The name holding a
// semicolon is quoted, so its "Password=y" remains part of Initial Catalog.
TEST(Conexao, ConnectionTextKeepsItsOrderWithTheLoginFromSettings) {
  TestWarehouse w;
  w.create("DW_LC131");
  w.set("db.user", "portal");
  w.set("db.password", "segredo");
  struct Case {
    const char* source;
    const char* database;
    const char* text;
  } cases[] = {
      {"SRV", "", "Provider=SQLOLEDB.1;Password=********;Persist Security Info=False;User ID=portal;"
                  "Initial Catalog=DW_LC131;Data Source=SRV\\VARELO_DW;Network Library=DBMSSOCN"},
      {"SRV\\INST", "DB1", "Provider=SQLOLEDB.1;Password=********;Persist Security Info=False;User ID=portal;"
                           "Initial Catalog=DB1;Data Source=SRV\\INST;Network Library=DBMSSOCN"},
      {"10.0.0.5,1433", "x;Password=y", "Provider=SQLOLEDB.1;Password=********;Persist Security Info=False;"
                                        "User ID=portal;Initial Catalog=\"x;Password=y\";"
                                        "Data Source=10.0.0.5,1433\\VARELO_DW;Network Library=DBMSSOCN"},
  };
  for (const Case& k : cases) {
    Conexao c;
    c.AbreBanco(k.source, k.database);
    EXPECT_EQ(c.connection_text_masked(), k.text);
    EXPECT_EQ(c.connection_text_masked().find("segredo"), std::string::npos);
  }
}

TEST(Conexao, AbreBancoOpensOrLeavesConnBancoEmptyAndNeverRaises) {
  TestWarehouse w;
  w.create("DW_LC131");
  Conexao c;
  c.AbreBanco("SRV", "");
  ASSERT_TRUE(c.connBanco);
  EXPECT_EQ(c.connBanco->database(), "DW_LC131");
  // This second reference keeps the first connection alive after c lets go of it, so its state can
  // still be looked at.
  db::ConnectionRef first = c.connBanco;
  c.AbreBanco("SRV", "dw_lc131");
  EXPECT_NE(c.connBanco, first);
  EXPECT_TRUE(first->is_open());  // released with the replaced object, not closed
  // The first failure also has to drop the connection opened above; otherwise the caller would go
  // on working against the earlier database.
  for (const char* db : {"DW_NADA", "../DW_LC131", "x]y"}) {
    c.AbreBanco("SRV", db);
    EXPECT_FALSE(c.connBanco) << db;
  }
  w.set("driver", "nenhum");
  c.AbreBanco("SRV", "DW_LC131");
  EXPECT_FALSE(c.connBanco);
  // Puts the driver back, so that the password file, which does not exist, is the one cause left
  // for the next failure.
  w.set("driver", "sqlite");
  w.set("db.password_file", w.root() + "/nada");
  c.AbreBanco("SRV", "DW_LC131");
  EXPECT_FALSE(c.connBanco);
}

// Closing is tried before any opening, on an open connection and a second time. Unlike a
// replacement by AbreBanco, it closes the connection itself, so another holder of the reference
// sees it closed too.
TEST(Conexao, FechaBancoNeverRaisesAndEmpties) {
  TestWarehouse w;
  w.create("DW_LC131");
  Conexao c;
  c.FechaBanco();
  c.AbreBanco("SRV", "DW_LC131");
  db::ConnectionRef held = c.connBanco;
  c.FechaBanco();
  EXPECT_FALSE(c.connBanco);
  EXPECT_FALSE(held->is_open());
  c.FechaBanco();
  EXPECT_FALSE(c.connBanco);
}

TEST(Conexao, IsAPublicClassWithItsMembersInOrder) {
  TestWarehouse w;
  w.create("DW_LC131");
  ObjectRef o = hosting::create("lumetra.conexao");
  const hosting::ClassInfo* c = hosting::class_of(*o);
  ASSERT_TRUE(c);
  std::vector<std::string> names;
  for (const auto& m : c->members) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"connBanco", "tpConn", "ConexaoTimeOut", "AbreBanco", "FechaBanco"}));
  EXPECT_EQ(hosting::get_property(*o, "tpConn"), Variant(int16_t{0}));
  // The text "3" is converted to the member's 16-bit type on assignment, as the read further down
  // shows.
  hosting::set_property(*o, "tpConn", Variant("3"));
  hosting::set_property(*o, "ConexaoTimeOut", Variant(int16_t{360}));
  std::vector<Variant> args{Variant("SRV"), Variant("")};
  // Members are found without regard to case: the class lists this one as AbreBanco.
  hosting::call(*o, "abrebanco", args);
  EXPECT_TRUE(hosting::get_property(*o, "connBanco").obj());
  EXPECT_EQ(hosting::get_property(*o, "tpConn"), Variant(int16_t{3}));
  std::vector<Variant> none;
  hosting::call(*o, "FechaBanco", none);
  EXPECT_FALSE(hosting::get_property(*o, "connBanco").obj());
}

}  // namespace
}  // namespace lumetra
