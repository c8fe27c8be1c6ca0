// The query runner and the version gate.
#include "services/query_runner.h"

#include <gtest/gtest.h>

#include "core/module_connection.h"
#include "platform/hosting/registry.h"
#include "services/funcoes.h"
#include "services/version_gate.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// Checks the batch runner and the version gate against a small test warehouse. Each test gets its
// own fixture: SetUp creates DW_LC131 with its tables and one procedure, then opens conn on it.
// Where a test needs to see what was sent, a TraceScope records the text, parameters and database
// of the statements. Some tests call the C++ functions directly, and others go through hosting by
// member name, so that argument conversion is covered as well.
class QueryRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    // VERSAOBANCO is created empty on purpose: the gate tests insert the version rows they need.
    w.create("DW_LC131",
             "CREATE TABLE UG(cd int, nome varchar(40), ano int);"
             "INSERT INTO UG VALUES(1, 'Prefeitura', 2024), (2, 'Câmara', 2024), (3, 'Fundo', 2023);"
             "CREATE TABLE VERSAOBANCO(AREA varchar(10), VERSIONBANK int);");
    // The default -1 for @UG switches the unit filter off. For 2024 it returns units 1 and 2,
    // while @UG = 2 leaves one row.
    w.add_procedure("DW_LC131", "up_BuscaUG", "@Ano, @UG = -1",
                    "SELECT cd, nome FROM UG WHERE ano = @Ano AND (@UG = -1 OR cd = @UG) ORDER BY cd");
    conn.AbreBanco("SRV", "DW_LC131");
  }
  // Declared before conn, so it is destroyed after it and the warehouse outlives the connection.
  TestWarehouse w;
  Conexao conn;
};

TEST_F(QueryRunner, SendsTheSnapshotBatchWithTheBoundValues) {
  db::TraceScope trace;
  // The year is bound once as a number and once as text, and both must match the int column. 2024
  // with unit 2 gives one row; "2024" with -1 gives two.
  struct Case {
    std::string sql;
    std::vector<Variant> values;
    int rows;
  } cases[] = {
      {"exec up_BuscaUG @Ano = ?, @UG = ?", {Variant(int32_t{2024}), Variant(int32_t{2})}, 1},
      {"exec up_BuscaUG ?, ?", {Variant("2024"), Variant(int32_t{-1})}, 2},
      {"SELECT cd FROM UG WHERE nome = ?", {Variant("Câmara")}, 1},
  };
  for (const Case& k : cases) {
    // Without this the entries of earlier cases would add up and the count of one would fail from
    // the second case on.
    trace.clear();
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(k.sql, conn, k.values);
    EXPECT_EQ(rs->RecordCount(), k.rows) << k.sql;
    EXPECT_FALSE(rs->eof());
    // One entry means that the isolation level and the query travel in the same batch. It is an
    // ASSERT because the next lines index entry 0.
    ASSERT_EQ(trace.entries().size(), 1u);
    EXPECT_EQ(trace.entries()[0].sql, "SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\n" + k.sql);
    EXPECT_EQ(trace.entries()[0].params, k.values);
    EXPECT_EQ(trace.entries()[0].database, "DW_LC131");
  }
}

TEST_F(QueryRunner, RaisesOnAFailedConnectionAndOnAFailingStatement) {
  // The fixture creates no DW_NADA. AbreBanco must not throw here, since it stands outside the
  // try; the error is expected only when the runner uses the connection.
  Conexao failed;
  failed.AbreBanco("SRV", "DW_NADA");
  try {
    executeCommandWithIsolationLevelSNAPSHOT("SELECT 1", failed);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrDbNoConnection);
  }
  EXPECT_THROW(executeCommandWithIsolationLevelSNAPSHOT("exec up_Nada", conn), Error);
  EXPECT_TRUE(conn.connBanco->is_open());  // the runner never closes it
}

TEST_F(QueryRunner, HostCallsTheMemberWithOptionalCursorAndLockTypes) {
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  // Host arguments carry objects as ObjectRef, built here from a shared_ptr, so the fixture's
  // plain conn member is not used.
  auto c = std::make_shared<Conexao>();
  c->AbreBanco("SRV", "DW_LC131");
  db::TraceScope trace;
  std::vector<Variant> args{Variant("SELECT nome FROM UG ORDER BY cd"), Variant(ObjectRef(c))};
  Variant r = hosting::call(*f, "executeCommandWithIsolationLevelSNAPSHOT", args);
  auto rs = std::dynamic_pointer_cast<db::Recordset>(r.obj());
  ASSERT_TRUE(rs);
  // The column is nome, so field lookup ignores case. No move comes first: the recordset already
  // stands on its first row.
  EXPECT_EQ(rs->field("NOME"), Variant("Prefeitura"));
  EXPECT_EQ(rs->RecordCount(), 3);
  // The two optional arguments may come as text or as a number.
  std::vector<Variant> full{Variant("SELECT 1 AS um"), Variant(ObjectRef(c)), Variant("1"), Variant(int32_t{3})};
  r = hosting::call(*f, "executeCommandWithIsolationLevelSNAPSHOT", full);
  EXPECT_EQ(std::dynamic_pointer_cast<db::Recordset>(r.obj())->field("um"), Variant(int32_t{1}));
  std::vector<Variant> no_conn{Variant("SELECT 1"), Variant()};
  EXPECT_THROW(hosting::call(*f, "executeCommandWithIsolationLevelSNAPSHOT", no_conn), Error);
  const hosting::MemberInfo* m = hosting::find_class("Lumetra.Funcoes")->find("executeCommandWithIsolationLevelSNAPSHOT");
  // Pins the registered position, so reordering the members of the class fails here.
  EXPECT_EQ(m->position, 19);
}

TEST(Funcoes, NewObjectHasItsInitialValues) {
  Funcoes f;
  EXPECT_EQ(f.CP_id_UsaDepartamento, "N");
  EXPECT_EQ(f.CP_id_UtilizaFonteRecurso, 0);
  for (const std::string* s : {&f.strConn, &f.strData, &f.strSQL, &f.CP_ds_Departamento, &f.LC_sg_UF,
                               &f.CP_UFPrefeitura, &f.caminhoAplicacao})
    EXPECT_EQ(*s, "");
}

TEST_F(QueryRunner, VersionGatePassesFromFiftyOfTheDwArea) {
  // The area must equal DW as a whole and the version must reach 50 in that same row: 49 for DW
  // beside 80 for dw2 does not pass. A null rows pointer leaves the table empty.
  struct Case {
    const char* rows;
    bool passes;
  } cases[] = {
      {"('DW', 50)", true}, {"('DW', 51)", true}, {"('DW', 49)", false},
      {"('GP', 99)", false}, {"('DW', 49), ('dw2', 80)", false}, {nullptr, false},
  };
  for (const Case& k : cases) {
    w.exec("DW_LC131", "DELETE FROM VERSAOBANCO;");
    if (k.rows) w.exec("DW_LC131", std::string("INSERT INTO VERSAOBANCO VALUES ") + k.rows + ";");
    Funcoes f;
    auto shared = std::make_shared<Conexao>(conn);
    EXPECT_EQ(ValidaModules(f, shared), k.passes) << (k.rows ? k.rows : "none");
    EXPECT_TRUE(shared->connBanco && shared->connBanco->is_open());  // a passed connection stays open
    // The gate leaves its statement in strSQL, where it can be read after the call.
    EXPECT_EQ(f.strSQL, "SELECT VERSIONBANK FROM VERSAOBANCO WHERE AREA = 'DW' AND VERSIONBANK >= 50");
  }
}

TEST_F(QueryRunner, VersionGateOpensItsOwnConnectionAndNeedsOne) {
  w.exec("DW_LC131", "INSERT INTO VERSAOBANCO VALUES('DW', 50);");
  Funcoes f;
  f.strConn = "SRV";
  f.strData = "DW_LC131";
  // A null connection makes the gate open one itself, here from strConn and strData.
  std::shared_ptr<Conexao> none;
  db::TraceScope trace;
  EXPECT_TRUE(ValidaModules(f, none));
  EXPECT_FALSE(f.conexao().connBanco);  // closed again
  EXPECT_EQ(trace.entries().size(), 1u);

  // f still names a database that exists, so a false result with nothing sent shows that these
  // settings were used instead.
  module_connection() = ModuleConnection{"SRV", "DW_NADA"};  // the module settings win when set
  trace.clear();
  EXPECT_FALSE(ValidaModules(f, none));
  EXPECT_TRUE(trace.entries().empty());

  // A passed connection that failed to open gives false without an error, whereas the missing
  // table further down raises.
  auto failed = std::make_shared<Conexao>();
  failed->AbreBanco("SRV", "DW_NADA");
  EXPECT_FALSE(ValidaModules(f, failed));
  EXPECT_TRUE(trace.entries().empty());

  w.exec("DW_LC131", "DROP TABLE VERSAOBANCO;");
  auto open = std::make_shared<Conexao>(conn);
  EXPECT_THROW(ValidaModules(f, open), Error);
}

TEST_F(QueryRunner, HostCallsTheVersionGateWithoutArgument) {
  w.exec("DW_LC131", "INSERT INTO VERSAOBANCO VALUES('DW', 50);");
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  hosting::set_property(*f, "strConn", Variant("SRV"));
  std::vector<Variant> args;
  EXPECT_EQ(hosting::call(*f, "ValidaModules", args), Variant(true));
  EXPECT_EQ(hosting::find_class("Lumetra.Funcoes")->find("ValidaModules")->position, 103);
}

}  // namespace
}  // namespace lumetra
