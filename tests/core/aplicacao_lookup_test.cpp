// The screen-configuration loader and look-ups against fixture warehouses:
// where the document comes from (database, gate, stored text, file), and
// each look-up's own rules on case, visibility, repetitions, families and
// levels.
#include <gtest/gtest.h>

#include <thread>

#include "core/aplicacao_fixture.h"
#include "core/aplicacao_xml.h"
#include "platform/variant/error.h"
#include "services/screen_doors.h"

namespace lumetra::testing {
namespace {

const std::string kFileDocument =
    "<Aplicacao><Comandos><Comando><Codigo>C</Codigo><Descricao>d</Descricao><Exibir>true</Exibir><SubComandos/>"
    "<Tela><Codigo>Tela_Contratos</Codigo><Titulo>Do arquivo</Titulo><Destino></Destino><Repeticoes>0</Repeticoes>"
    "<Exibir>true</Exibir></Tela></Comando></Comandos></Aplicacao>";

// Where the document comes from: the look-up of Tela_Contratos tells which
// source answered ("" for none).
TEST(CarregaAplicacaoXML, SourcePrecedence) {
  struct Case {
    const char* name;
    bool database;                       // the module settings name an existing database
    int version;                         // VERSAOBANCO DW version; negative: no table
    std::optional<std::string> stored;   // nullopt: no Parametros row
    bool stored_null;
    bool file;
    const char* answer;                  // Titulo found, or nullptr for the defaults
  };
  const std::string good = rules_document("Do banco");
  const Case cases[] = {
      {"no database", false, 50, good, false, true, nullptr},
      {"gate fails at 49", true, 49, good, false, true, nullptr},
      {"gate statement fails", true, -1, good, false, true, nullptr},
      {"gate passes at 50, stored wins over file", true, 50, good, false, true, "Do banco"},
      {"malformed stored text beside a good file", true, 50, std::string("<Aplicacao><Comandos>"), false, true, nullptr},
      {"blank stored text uses the file", true, 50, std::string("   "), false, true, "Do arquivo"},
      {"Null stored text uses the file", true, 50, std::nullopt, true, true, "Do arquivo"},
      {"no Parametros row uses the file", true, 50, std::nullopt, false, true, "Do arquivo"},
      {"nothing stored, no file", true, 50, std::nullopt, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentWarehouse d;
    d.make(c.version, c.stored, c.stored_null);
    if (c.file) d.write_document_file(kFileDocument);
    if (!c.database) module_connection().database = "DW_INEXISTENTE";
    Tela t = CarregaTela(true, "Tela_Contratos", "caminho", 0);
    if (c.answer) {
      EXPECT_TRUE(t.Existe);
      EXPECT_EQ(t.Titulo, c.answer);
    } else {
      EXPECT_FALSE(t.Existe);
      EXPECT_EQ(t.Titulo, "Tela_Contratos");
      EXPECT_TRUE(t.Exibir);
      EXPECT_EQ(t.Repeticoes, 0);
    }
    const std::string text = CarregaAplicacaoXML();
    if (c.answer) {
      EXPECT_NE(text.find(c.answer), std::string::npos);
    } else if (c.version < 0 && c.database) {
      EXPECT_EQ(text.rfind("Um Erro Ocorreu: ", 0), 0u) << text;  // the gate's failure, as text
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

// One entry by code: the case rules of CarregaTela.
TEST(CarregaTela, EntryRules) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  struct Case {
    bool tela;
    const char* code;
    bool existe;
    const char* titulo;
    bool exibir;
    int repeticoes;
    const char* conteudo;
  };
  const Case cases[] = {
      {true, "tela_contratos", true, "Contratos", false, 7, ""},  // any case; "FALSE" hides
      {true, "Tela_Rep", true, "Rep", true, 0, "conteudo R"},                         // Repeticoes "abc" stays 0
      {true, "Tela_SemRep", true, "Sem", true, 0, ""},                       // no Repeticoes child
      {false, "comando_a", true, "Descricao A", true, 0, "texto A"},         // Descricao, never Titulo
      {false, "Campo_Oculto", true, "Oculto", false, 0, ""},
      {true, "", true, "", false, 0, ""},                                    // the first empty code
      {false, "Tela_Contratos", false, "Tela_Contratos", true, 0, ""},       // a Tela is no Comando
      {true, "Tela_Nenhuma", false, "Tela_Nenhuma", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Tela t = CarregaTela(c.tela, c.code);
    EXPECT_EQ(t.Existe, c.existe);
    EXPECT_EQ(t.Titulo, c.titulo);
    EXPECT_EQ(t.Exibir, c.exibir);
    EXPECT_EQ(t.Repeticoes, c.repeticoes);
    EXPECT_EQ(t.conteudo, c.conteudo);
    EXPECT_EQ(t.LinkGenerico, "");
  }
}

TEST(CarregaTela, MalformedEntriesRaise) {
  DocumentWarehouse d;
  d.make(50, "<Aplicacao><Tela><Codigo>A</Codigo><Titulo>a</Titulo><Repeticoes>40000</Repeticoes><Exibir>true</Exibir>"
             "</Tela><Tela><Titulo>sem codigo</Titulo></Tela><Tela><Codigo>B</Codigo><Exibir>true</Exibir></Tela>"
             "</Aplicacao>");
  auto number_of = [](auto&& fn) {
    try {
      fn();
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(number_of([] { CarregaTela(true, "A"); }), kErrOverflow);      // Repeticoes beyond 16 bits
  EXPECT_EQ(number_of([] { CarregaTela(true, "B"); }), kErrObjectNotSet);  // walked past an entry without Codigo
}

TEST(CarregaTelaGenerico, FamilyRuleAndCaseSensitiveExibir) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  const std::string first = "SubComando_BotaoDinamico11-1,Sub Menu 1,Sub Menu 1,False,c1,http://a;";
  EXPECT_EQ(CarregaTelaGenerico(false, "SubComando_BotaoDinamico11"), first);  // "False" counts as shown
  EXPECT_EQ(CarregaTelaGenerico(false, "subcomando_botaodinamico11-5"), first);
  EXPECT_EQ(CarregaTelaGenerico(false, "SubComando_BotaoDinamico12"), "SubComando_BotaoDinamico12-1,Outro,Outro,true,http://c;");
  EXPECT_EQ(CarregaTelaGenerico(false, "SubComando_BotaoDinamico1"), "");
  EXPECT_EQ(CarregaTelaGenerico(true, "Tela_Contratos"), "");  // no LinkGenerico
}

TEST(RetornaDestinosPorCodigo, ShownNumericDestinations) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  EXPECT_EQ(RetornaDestinosPorCodigo(""), "(12,15)");  // TRUE counts, "yes" does not; trimmed
  EXPECT_EQ(RetornaDestinosPorCodigo("Rep"), "(12,15)");
  EXPECT_EQ(RetornaDestinosPorCodigo("_Rep"), "(12)");
  EXPECT_EQ(RetornaDestinosPorCodigo("rep"), "");       // case-sensitive; no unit gives ""
  d.make(50, "<Aplicacao><Tela><Codigo>T</Codigo><Exibir>true</Exibir></Tela></Aplicacao>");
  EXPECT_EQ(RetornaDestinosPorCodigo(""), "");          // a Tela without Destino: "" too
}

TEST(RetornaNiveisConfiguracao, CodesOneOrTwoCharactersLonger) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  EXPECT_EQ(RetornaNiveisConfiguracao("Tela_X"), "1#X1#true|2#X12#false");
  EXPECT_THROW(RetornaNiveisConfiguracao("Tela_Nada"), Error);
  Funcoes f;
  EXPECT_EQ(RetornaNiveisXML(f, "Tela_Nada"), "");
  EXPECT_EQ(RetornaNiveisXML(f, "Tela_X"), "1#X1#true|2#X12#false");
  d.make(50, "<Aplicacao><Tela><Codigo>Tela_X1</Codigo><Titulo>a</Titulo></Tela></Aplicacao>");
  EXPECT_EQ(RetornaNiveisXML(f, "Tela_X"), "");  // fewer than five children
}

TEST(ExisteInformacaoContabil, ShownCommandOfTheCode) {
  DocumentWarehouse d;
  d.make(50, "<Aplicacao><Comando><Codigo>SubComando_T</Codigo><Exibir>false</Exibir></Comando>"
             "<Comando><Codigo>subcomando_t</Codigo><Exibir>TRUE</Exibir></Comando>"
             "<Tela><Codigo>Tela_Y</Codigo><Exibir>true</Exibir></Tela></Aplicacao>");
  Funcoes f;
  f.strConn = "SRV";
  f.strData = d.database;
  module_connection() = ModuleConnection{};
  EXPECT_TRUE(ExisteInformacaoContabil(f, "SubComando_T"));  // a later shown twin answers
  EXPECT_FALSE(ExisteInformacaoContabil(f, "Tela_Y"));       // only a Tela carries it
  EXPECT_FALSE(ExisteInformacaoContabil(f, "Outro"));
}

// The doors copy strConn and strData into this thread's module settings; a
// look-up on another thread does not see them.
TEST(ScreenDoors, ModuleSettingsArePerThread) {
  DocumentWarehouse d;
  d.make(50, rules_document());
  module_connection() = ModuleConnection{};
  Funcoes f;
  f.strConn = "SRV";
  f.strData = d.database;
  std::shared_ptr<Tela> t = BuscaTela(f, true, "Tela_Contratos");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->Existe);
  EXPECT_EQ(module_connection().database, d.database);
  bool other_found = true;
  std::string other_database = "x";
  std::thread([&] {
    other_database = module_connection().database;
    other_found = CarregaTela(true, "Tela_Contratos").Existe;
  }).join();
  EXPECT_EQ(other_database, "");
  EXPECT_FALSE(other_found);
  EXPECT_TRUE(CarregaTela(true, "Tela_Contratos").Existe);  // this thread still reads it
  EXPECT_EQ(BuscaTelaGenerico(f, false, "SubComando_BotaoDinamico12"), "SubComando_BotaoDinamico12-1,Outro,Outro,true,http://c;");
}

}  // namespace
}  // namespace lumetra::testing
