// Storing and editing the screen-configuration document: where each store
// writes, the bound UPDATE, the two refusals that keep a bad edit out, and
// the editor's rules on which children it writes.
#include <gtest/gtest.h>

#include <thread>

#include "core/aplicacao_fixture.h"
#include "core/aplicacao_xml.h"
#include "platform/db/connection.h"
#include "platform/variant/error.h"
#include "services/screen_doors.h"

namespace lumetra::testing {
namespace {

const std::string kNew =
    "<Aplicacao><Comandos><Comando><Codigo>Novo</Codigo><Descricao>Novo &amp; bom</Descricao><Exibir>true</Exibir>"
    "</Comando></Comandos></Aplicacao>";

TEST(GravaAplicacaoXML, WritesEveryRowWithTheTextBoundAndTheFile) {
  DocumentWarehouse d;
  d.make(50, std::string("<Aplicacao/>"));
  d.w.exec(d.database, "INSERT INTO Parametros(ds_aplicacaoXML, ckAtualiza) VALUES('outro', 1);");
  db::TraceScope trace;
  GravaAplicacaoXML(kNew);
  EXPECT_EQ(d.w.rows(d.database, "SELECT ds_aplicacaoXML, ckAtualiza FROM Parametros"),
            (std::vector<std::string>{kNew + "|0", kNew + "|0"}));
  bool bound = false;
  for (const db::TraceEntry& e : trace.entries()) {
    if (e.sql.find("UPDATE Parametros") == std::string::npos) continue;
    EXPECT_EQ(e.sql, "UPDATE Parametros SET ds_aplicacaoXML = ?, ckAtualiza = 0");
    ASSERT_EQ(e.params.size(), 1u);
    EXPECT_EQ(e.params[0], Variant(kNew));
    bound = true;
  }
  EXPECT_TRUE(bound);
  EXPECT_NE(read_file(d.file_path()).find("Novo &amp; bom"), std::string::npos);
  EXPECT_EQ(CarregaTela(false, "novo").Titulo, "Novo & bom");
}

TEST(GravaAplicacaoXML, WithoutDatabaseOrGateOnlyTheFile) {
  for (int version : {49, 50}) {
    SCOPED_TRACE(version);
    DocumentWarehouse d;
    d.make(version, std::string("antes"));
    if (version == 50) module_connection().database = "DW_INEXISTENTE";
    GravaAplicacaoXML(kNew);
    EXPECT_EQ(d.stored(), "antes");
    EXPECT_NE(read_file(d.file_path()).find("<Codigo>Novo</Codigo>"), std::string::npos);
  }
}

// A text that does not parse would leave every look-up without entries and
// hide the file; it is refused before anything is written.
TEST(GravaAplicacaoXML, RefusesTextThatDoesNotParse) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  d.write_document_file("<Aplicacao><Nome>arquivo</Nome></Aplicacao>");
  Funcoes f;
  try {
    GravaXML(f, "<Aplicacao><Comandos></Aplicacao>");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidCall);
  }
  EXPECT_EQ(d.stored(), rules_document());
  EXPECT_EQ(read_file(d.file_path()), "<Aplicacao><Nome>arquivo</Nome></Aplicacao>");
}

TEST(GravaAplicacaoXML, EmptyTextStoresTheDefault) {
  DocumentWarehouse d;
  d.make(50, std::string("antes"));
  d.add_catalogue();
  GravaAplicacaoXML("");
  EXPECT_EQ(d.stored(), to_text(MontaAplicacaoPadrao()));
  xml::Document doc;
  ASSERT_TRUE(doc.load_file(d.file_path()));
  EXPECT_EQ(xml::text(xml::child(doc.root(), "Nome")), "Quarvela");
}

// What the editor writes, by entry kind and arguments.
TEST(SalvaTelaAplicacao, WritesTheChildrenOfTheKind) {
  struct Case {
    const char* name;
    bool tela;
    const char* code;
    const char* repeticoes;
    const char* entry;      // the entry as stored afterwards
  };
  const Case cases[] = {
      {"Tela with numeric repetitions", true, "Tela_Contratos", "5",
       "<Tela><Codigo>Tela_Contratos</Codigo><Titulo>Novo</Titulo><Destino>Quarvela.Web.LC.Contratos.Contratos</Destino>"
       "<Repeticoes>5</Repeticoes><Exibir>false</Exibir><SubTelas>"},
      {"Tela with repetitions abc and a Conteudo", true, "Tela_Rep", "abc",
       "<Tela><Codigo>Tela_Rep</Codigo><Titulo>Novo</Titulo><Destino>12</Destino><Repeticoes>abc</Repeticoes>"
       "<Exibir>false</Exibir><Conteudo>Novo</Conteudo>"},
      {"Comando with Titulo and Descricao", false, "Comando_A", "5",
       "<Comando><Codigo>Comando_A</Codigo><Titulo>Titulo proprio</Titulo><Descricao>Novo</Descricao>"
       "<Exibir>false</Exibir><Conteudo>Novo</Conteudo>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentWarehouse d;
    d.make(50, rules_document());
    Funcoes f;
    SalvaTela(f, c.tela, false, c.code, c.repeticoes, "Novo");
    EXPECT_NE(d.stored().find(c.entry), std::string::npos) << d.stored();
  }
}

// A repetitions value outside 16 bits would make every later look-up of
// the entry fail; it is refused before anything is stored.
TEST(SalvaTelaAplicacao, RefusesRepetitionsBeyond16Bits) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  for (const char* rep : {"32768", "-32769", "1e9"}) {
    SCOPED_TRACE(rep);
    try {
      SalvaTelaAplicacao(true, true, "Tela_Contratos", rep, "x");
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
    }
  }
  EXPECT_EQ(d.stored(), rules_document());
  SalvaTelaAplicacao(true, true, "Tela_Contratos", "32767", "x");
  EXPECT_EQ(CarregaTela(true, "Tela_Contratos").Repeticoes, 32767);
}

// A code the stored document lacks (here: another case) rebuilds from the
// default, carrying the stored values, edits nothing and says so.
TEST(SalvaTelaAplicacao, MissingCodeRebuildsFromTheDefault) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  d.add_catalogue();
  EXPECT_THROW(SalvaTelaAplicacao(true, false, "tela_contratos", "0", "Novo"), Error);
  xml::Document stored, fresh;
  ASSERT_TRUE(stored.parse(d.stored()));
  ASSERT_TRUE(fresh.parse(to_text(MontaAplicacaoPadrao())));
  xml::Document source;
  ASSERT_TRUE(source.parse(rules_document()));
  MesclaAplicacaoXML(source, fresh);
  EXPECT_EQ(stored.xml(), fresh.xml());
  EXPECT_EQ(d.stored().find("Novo"), std::string::npos);
}

// The default holds codes that stand on two or three entries with values of
// their own. A stored default that lacks one entry gains it on its first
// edit and is otherwise the default again: no twin takes another's values.
TEST(SalvaTelaAplicacao, RebuildKeepsRepeatedCodesApart) {
  DocumentWarehouse d;
  d.make(50, std::string("<Aplicacao/>"));
  d.add_catalogue();
  const std::string standard = to_text(MontaAplicacaoPadrao());
  xml::Document lacking;
  ASSERT_TRUE(lacking.parse(standard));
  // The entry to drop: a screen whose code stands once and which has no
  // entries under it.
  std::string code;
  xml::for_each_element(lacking.document(), "Codigo", [&](xml::Node c) {
    xml::Node entry = xml::parent(c);
    if (xml::name(entry) != "Tela" || xml::child(entry, "SubTelas").first_child()) return true;
    if (find_anchor(lacking, xml::text(c)) != c || find_anchor(lacking, xml::text(c), 1)) return true;
    code = xml::text(c);
    return false;
  });
  ASSERT_FALSE(code.empty());
  xml::Node dropped = xml::parent(find_anchor(lacking, code));
  dropped.parent().remove_child(dropped);

  d.w.exec(d.database, "UPDATE Parametros SET ds_aplicacaoXML = " + sql_literal(lacking.xml()) + ";");
  SalvaTelaAplicacao(true, false, code, "3", "Novo");

  xml::Document expected;
  ASSERT_TRUE(expected.parse(standard));
  xml::Node entry = xml::parent(find_anchor(expected, code));
  xml::set_text(xml::child(entry, "Titulo"), "Novo");
  xml::set_text(xml::child(entry, "Repeticoes"), "3");
  xml::set_text(xml::child(entry, "Exibir"), "false");
  if (xml::Node content = xml::child(entry, "Conteudo")) xml::set_text(content, "Novo");
  EXPECT_EQ(d.stored(), expected.xml()) << code;

  // And the default merged into itself stays as it is.
  xml::Document source, target;
  ASSERT_TRUE(source.parse(standard));
  ASSERT_TRUE(target.parse(standard));
  MesclaAplicacaoXML(source, target);
  EXPECT_EQ(target.xml(), source.xml());
}

TEST(MesclaAplicacaoXML, TheKthEntryOfACodeGoesToTheKthEntryOfIt) {
  auto doc = [](std::initializer_list<const char*> titles) {
    std::string x = "<A>";
    for (const char* t : titles) x += std::string("<Tela><Codigo>T</Codigo><Titulo>") + t + "</Titulo></Tela>";
    return x + "<Tela><Codigo>U</Codigo><Titulo>u</Titulo></Tela></A>";
  };
  struct Case {
    std::string source, target, merged;
  };
  const Case cases[] = {
      {doc({"a", "b"}), doc({"p", "q"}), doc({"a", "b"})},
      {doc({"a"}), doc({"p", "q"}), doc({"a", "q"})},            // the second keeps the default's value
      {doc({"a", "b", "c"}), doc({"p", "q"}), doc({"a", "b"})},  // a stored third has no place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    xml::Document source, target, merged;
    ASSERT_TRUE(source.parse(c.source));
    ASSERT_TRUE(target.parse(c.target));
    ASSERT_TRUE(merged.parse(c.merged));
    MesclaAplicacaoXML(source, target);
    EXPECT_EQ(target.xml(), merged.xml());
  }
}

TEST(SalvaTelaAplicacao, NothingLoadsNothingChanges) {
  DocumentWarehouse d;
  d.make(49, rules_document());  // the gate fails: the document does not load
  SalvaTelaAplicacao(true, false, "Tela_Contratos", "0", "Novo");
  EXPECT_EQ(d.stored(), rules_document());
  EXPECT_FALSE(xml::file_exists(d.file_path()));
}

TEST(MesclaAplicacaoXML, CarriesValuesByCodeAndKeepsTheTargetStructure) {
  xml::Document source, target;
  ASSERT_TRUE(source.parse(
      "<A><Tela><Codigo>T1</Codigo><Titulo>guardado</Titulo><Exibir>false</Exibir><SubTelas><Tela><Codigo>Velho</Codigo>"
      "<Titulo>v</Titulo></Tela></SubTelas></Tela><Tela><Codigo></Codigo><Titulo>vazio</Titulo></Tela></A>"));
  ASSERT_TRUE(target.parse(
      "<A><Nome>N</Nome><Tela><Codigo>T1</Codigo><Titulo>padrao</Titulo><Exibir>true</Exibir><SubTelas/></Tela>"
      "<Tela><Codigo>T2</Codigo><Titulo>novo</Titulo><Exibir>true</Exibir></Tela><Tela><Codigo></Codigo><Titulo></Titulo>"
      "</Tela></A>"));
  MesclaAplicacaoXML(source, target);
  EXPECT_EQ(target.xml(),
            "<?xml version=\"1.0\"?><A><Nome>N</Nome><Tela><Codigo>T1</Codigo><Titulo>guardado</Titulo><Exibir>false</Exibir>"
            "<SubTelas/></Tela><Tela><Codigo>T2</Codigo><Titulo>novo</Titulo><Exibir>true</Exibir></Tela><Tela><Codigo/>"
            "<Titulo/></Tela></A>");
  xml::Document lacking;
  ASSERT_TRUE(lacking.parse("<A><Tela><Codigo>T1</Codigo></Tela></A>"));
  EXPECT_THROW(MesclaAplicacaoXML(source, lacking), Error);  // the target entry lacks Titulo
}

TEST(ScreenDoors, GravaXMLOnAFreshThreadWritesOnlyTheFile) {
  DocumentWarehouse d;
  d.make(50, std::string("antes"));
  std::thread([&] { GravaAplicacaoXML(kNew); }).join();  // empty settings: DW_LC131, which is not there
  EXPECT_EQ(d.stored(), "antes");
  EXPECT_NE(read_file(d.file_path()).find("<Codigo>Novo</Codigo>"), std::string::npos);
}

}  // namespace
}  // namespace lumetra::testing
