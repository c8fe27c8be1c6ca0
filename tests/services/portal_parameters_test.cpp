// The parameter readers against a fixture warehouse: a normal row, Null
// columns, an empty table and a missing table for each, the statement sent,
// and the connection closed on every exit.
#include "services/portal_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/aplicacao_fixture.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// The tests insert without a column list, so values follow this column order: id, source switch,
// department switch, department, state code, state, city. DW_OUTRO is built from the same text.
const char* kParametrosCP =
    "CREATE TABLE CP_Dim_Parametros(id_Parametros int, id_UtilizaFonteRecurso smallint, id_UsaDepartamento char(1),"
    " ds_Departamento varchar(60), ds_UFPrefeitura char(2), ds_EstadoPrefeitura varchar(40),"
    " ds_CidadePrefeitura varchar(60));";
const char* kParametrosLC = "CREATE TABLE LC_Dim_Parametros(id_Parametros int, sg_UF char(2));";
// Columns that a test does not name when it inserts a row stay Null, and the readers must cope
// with that.
const char* kPortal =
    "CREATE TABLE PARAMETRIZACOES_PORTAL(I_FROTA_TIPO_VEICULOS smallint, I_FROTA_SITUACAO_OPERACIONAL smallint,"
    " I_BENSPATRIMONIAIS smallint, FLAG_BOTAO_PUBLICACOES char(1), FLAG_BOTAO_LICITACOES char(1),"
    " FLAG_BOTAO_CONTRATOS char(1), FLAG_BOTAO_DESPESAS char(1), FLAG_BOTAO_RECEITAS char(1),"
    " FLAG_BOTAO_PESSOAL char(1), FLAG_CALAMIDADE_PUBLICA char(1), DS_CALAMIDADE_PUBLICA varchar(200),"
    " DS_DADOSABERTOSLINK varchar(200), B_MOS_DTA int, B_REC_INF_CONSOL varchar(10),"
    " DS_TITULO_GUIA_PORTAL varchar(100));";

// The tests work on one object and one small warehouse. They replace the rows between calls but
// keep the object, so a value loaded earlier is still there when a later call finds no row.
class PortalParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables start out empty, so a test has to insert the rows it wants read.
    w_.create("DW_TESTE", std::string(kParametrosCP) + kParametrosLC + kPortal);
    f_.strConn = "local";
    f_.strData = "DW_TESTE";
  }
  // Replaces the rows of `table`.
  void rows(const std::string& table, const std::string& values) {
    // The old rows go first, so a table never holds the rows of two steps. The values text begins
    // right after the table name and may carry its own column list; an empty text leaves the table
    // empty.
    w_.exec("DW_TESTE", "DELETE FROM " + table + ";" + (values.empty() ? "" : "INSERT INTO " + table + " " + values));
  }
  void portal(const std::string& columns, const std::string& values) {
    rows("PARAMETRIZACOES_PORTAL", "(" + columns + ") VALUES " + values + ";");
  }
  // The error a member raised (number 0 when none); the connection must be
  // closed either way.
  template <class Fn> int error_of(Fn fn) {
    // Stays 0 when nothing is raised, so a test compares with 0 for success and with an error
    // number for failure. Exceptions of other types are not caught and fail the test.
    int n = 0;
    try {
      fn();
    } catch (const Error& e) {
      n = e.number();
    }
    EXPECT_FALSE(f_.conexao().connBanco) << "connection left open";
    return n;
  }
  // Declared before the object, so the object is destroyed while its warehouse still exists.
  TestWarehouse w_;
  Funcoes f_;
};

TEST_F(PortalParameters, CarregaParametrosFinanceiro) {
  // The row with id -1 comes first and holds different values, so a reader without the id filter
  // would pick up XX. The padding in the second row has to be trimmed: ' MG' is expected as MG.
  rows("CP_Dim_Parametros", "VALUES (-1, 0, 'N', 'Nenhum', 'XX', NULL, NULL),"
                            " (1, 1, 'S', '  Secretaria de Obras  ', ' MG', 'Minas Gerais', 'Vale Verde');");
  db::TraceScope trace;
  EXPECT_EQ(error_of([&] { CarregaParametrosFinanceiro(f_); }), 0);
  EXPECT_EQ(f_.CP_id_UtilizaFonteRecurso, 1);
  EXPECT_EQ(f_.CP_id_UsaDepartamento, "S");
  EXPECT_EQ(f_.CP_ds_Departamento, "Secretaria de Obras");
  EXPECT_EQ(f_.CP_UFPrefeitura, "MG");
  EXPECT_EQ(f_.strSQL,
            "SELECT id_UtilizaFonteRecurso, id_UsaDepartamento, ds_Departamento, ds_UFPrefeitura FROM CP_Dim_Parametros"
            " WHERE id_Parametros <> -1");
  // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
  // recorded.
  ASSERT_FALSE(trace.entries().empty());
  EXPECT_EQ(trace.entries().back().database, "DW_TESTE");
  // A substring is enough: the recorded text may hold more than strSQL does.
  EXPECT_NE(trace.entries().back().sql.find(f_.strSQL), std::string::npos);
  EXPECT_TRUE(trace.entries().back().params.empty());

  // Null texts become "", and the object keeps what it had without a row.
  rows("CP_Dim_Parametros", "VALUES (1, 0, NULL, NULL, NULL, NULL, NULL);");
  CarregaParametrosFinanceiro(f_);
  EXPECT_EQ(f_.CP_id_UtilizaFonteRecurso, 0);
  EXPECT_EQ(f_.CP_id_UsaDepartamento, "");
  EXPECT_EQ(f_.CP_UFPrefeitura, "");
  // The Null row has just left this field empty. Setting N makes a kept value distinguishable from
  // a cleared one in the next check.
  f_.CP_id_UsaDepartamento = "N";
  rows("CP_Dim_Parametros", "");
  EXPECT_EQ(error_of([&] { CarregaParametrosFinanceiro(f_); }), 0);
  EXPECT_EQ(f_.CP_id_UsaDepartamento, "N");

  // A Null source switch cannot be a number: the error reaches the caller
  // and nothing is half-loaded.
  rows("CP_Dim_Parametros", "VALUES (1, NULL, 'S', 'X', 'SP', NULL, NULL);");
  // The row holds S for the department switch while the object still holds N. The number is
  // therefore converted before the texts are assigned; loading in the other order would leave S
  // behind.
  EXPECT_EQ(error_of([&] { CarregaParametrosFinanceiro(f_); }), kErrInvalidNull);
  EXPECT_EQ(f_.CP_id_UsaDepartamento, "N");
  w_.exec("DW_TESTE", "DROP TABLE CP_Dim_Parametros;");
  EXPECT_NE(error_of([&] { CarregaParametrosFinanceiro(f_); }), 0);
}

// Three outcomes are told apart: a real row sets the trimmed value, a Null clears the field, and
// no usable row leaves it as it was.
TEST_F(PortalParameters, CarregaParametrosAdm) {
  rows("LC_Dim_Parametros", "VALUES (-1, 'XX'), (1, ' MG ');");
  CarregaParametrosAdm(f_);
  EXPECT_EQ(f_.LC_sg_UF, "MG");
  // With only the -1 row left the reader must behave as if the table were empty, so SP survives.
  rows("LC_Dim_Parametros", "VALUES (-1, 'XX');");
  f_.LC_sg_UF = "SP";
  CarregaParametrosAdm(f_);
  EXPECT_EQ(f_.LC_sg_UF, "SP");
  rows("LC_Dim_Parametros", "VALUES (1, NULL);");
  CarregaParametrosAdm(f_);
  EXPECT_EQ(f_.LC_sg_UF, "");
  w_.exec("DW_TESTE", "DROP TABLE LC_Dim_Parametros;");
  EXPECT_NE(error_of([&] { CarregaParametrosAdm(f_); }), 0);
}

// A stored 0 and a stored Null both read as 1, 2 stays 2, and 0 is the answer for an empty table.
// A caller can therefore take 0 to mean that the portal has no parameter row.
TEST_F(PortalParameters, PortalSwitchesAreZeroOnlyWithoutARow) {
  struct Case {
    const char* stored;
    int16_t want;
  };
  // A null pointer stands for the case without a row, and the text NULL for a row with a Null
  // column.
  const Case cases[] = {{nullptr, 0}, {"NULL", 1}, {"0", 1}, {"2", 2}, {"1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no row");
    if (c.stored) {
      std::string v = c.stored;
      // The middle column gets 7, a value not used elsewhere, so reading the wrong column shows at
      // once.
      portal("I_FROTA_TIPO_VEICULOS, I_FROTA_SITUACAO_OPERACIONAL, I_BENSPATRIMONIAIS", "(" + v + ", 7, " + v + ")");
    } else {
      rows("PARAMETRIZACOES_PORTAL", "");
    }
    EXPECT_EQ(Parametros_Portal_Frotas(f_, "TipoVeiculo"), c.want);
    EXPECT_EQ(Parametros_Portal_Patrimonio(f_), c.want);
    // The name is matched with its capitals: tipoveiculo does not select the vehicle column and
    // gets the operational-situation column, hence 7.
    EXPECT_EQ(Parametros_Portal_Frotas(f_, "tipoveiculo"), c.stored ? 7 : 0);
  }
  // Text in a numeric column passes the insert here and must fail in the reader, as a type
  // mismatch and not as a default value.
  portal("I_FROTA_TIPO_VEICULOS", "('abc')");
  EXPECT_EQ(error_of([&] { Parametros_Portal_Frotas(f_, "TipoVeiculo"); }), kErrTypeMismatch);
  w_.exec("DW_TESTE", "DROP TABLE PARAMETRIZACOES_PORTAL;");
  EXPECT_NE(error_of([&] { Parametros_Portal_Patrimonio(f_); }), 0);
}

// The calamity reader joins seven flags and the description without separators, so a caller has to
// go by position.
TEST_F(PortalParameters, CalamidadeAndOpenDataLink) {
  const char* flags =
      "FLAG_BOTAO_PUBLICACOES, FLAG_BOTAO_LICITACOES, FLAG_BOTAO_CONTRATOS, FLAG_BOTAO_DESPESAS, FLAG_BOTAO_RECEITAS,"
      " FLAG_BOTAO_PESSOAL, FLAG_CALAMIDADE_PUBLICA, DS_CALAMIDADE_PUBLICA, DS_DADOSABERTOSLINK";
  portal(flags, "('S', 'N', 'S', 'S', 'S', 'S', 'S', 'Enchentes de 2023', 'http://dados.example/')");
  EXPECT_EQ(Parametros_Portal_calamidade(f_), "SNSSSSSEnchentes de 2023");
  EXPECT_EQ(Parametros_Portal_DadosAbertosLink(f_), "http://dados.example/");
  // The Null second flag adds nothing, so the seven columns give only six letters, SSSSSN, and the
  // later flags move one place to the left. For the link, Null reads as 1 while a missing row
  // reads as an empty string.
  portal(flags, "('S', NULL, 'S', 'S', 'S', 'S', 'N', NULL, NULL)");
  EXPECT_EQ(Parametros_Portal_calamidade(f_), "SSSSSN");
  EXPECT_EQ(Parametros_Portal_DadosAbertosLink(f_), "1");
  rows("PARAMETRIZACOES_PORTAL", "");
  EXPECT_EQ(Parametros_Portal_calamidade(f_), "");
  EXPECT_EQ(Parametros_Portal_DadosAbertosLink(f_), "");
  w_.exec("DW_TESTE", "DROP TABLE PARAMETRIZACOES_PORTAL;");
  // A missing table looks the same as a missing row from this reader, whereas the link reader
  // raises.
  EXPECT_EQ(error_of([&] { EXPECT_EQ(Parametros_Portal_calamidade(f_), ""); }), 0);  // traps
  EXPECT_NE(error_of([&] { Parametros_Portal_DadosAbertosLink(f_); }), 0);
}

// The members are called by name through the hosting layer, with and without the optional
// connection and database. Passing either one changes the object for the calls that follow, so the
// order of the steps below matters.
TEST_F(PortalParameters, StateAndCityReaders) {
  rows("CP_Dim_Parametros", "VALUES (-1, 0, 'N', NULL, 'XX', 'Nenhum', 'Nenhuma'),"
                            " (1, 0, 'N', NULL, 'MG ', ' Minas Gerais ', 'Vale Verde');");
  // A second database with another state and a Null city makes it visible which one a call has
  // read.
  w_.create("DW_OUTRO", kParametrosCP);
  w_.exec("DW_OUTRO", "INSERT INTO CP_Dim_Parametros VALUES (1, 0, 'N', NULL, 'SP', 'São Paulo', NULL);");
  ObjectRef obj = hosting::create("Lumetra.Funcoes");
  auto call = [&](const char* member, std::vector<Variant> args) { return to_text(hosting::call(*obj, member, args)); };
  hosting::set_property(*obj, "strConn", Variant("local"));
  hosting::set_property(*obj, "strData", Variant("DW_TESTE"));
  EXPECT_EQ(call("ConsultaEstadoSiglaCP", {}), "MG");
  EXPECT_EQ(call("ConsultaEstadoCP", {}), "Minas Gerais");
  EXPECT_EQ(call("ConsultaPrefeituraCP", {}), "Vale Verde");
  // strSQL holds the statement of the latest call, here the city query, and not those of the two
  // calls before it.
  EXPECT_EQ(to_text(hosting::get_property(*obj, "strSQL")),
            "SELECT ds_CidadePrefeitura FROM CP_Dim_Parametros WHERE id_Parametros <> -1");
  // A database argument alone replaces strData for this and later calls.
  EXPECT_EQ(call("ConsultaEstadoCP", {Variant(""), Variant("DW_OUTRO")}), "São Paulo");
  // The empty connection argument was taken as not given, so the old value stays.
  EXPECT_EQ(to_text(hosting::get_property(*obj, "strConn")), "local");
  EXPECT_EQ(to_text(hosting::get_property(*obj, "strData")), "DW_OUTRO");
  EXPECT_EQ(call("ConsultaPrefeituraCP", {}), "");  // Null
  // This call moves the object back to DW_TESTE and replaces the connection as well.
  EXPECT_EQ(call("ConsultaEstadoSiglaCP", {Variant("outro"), Variant("DW_TESTE")}), "MG");
  EXPECT_EQ(to_text(hosting::get_property(*obj, "strConn")), "outro");
  // A database name is a name, never statement text.
  try {
    // The bracket in this name would close a quoted identifier if the name were pasted in
    // unescaped. The call has to raise because no database bears the whole name.
    call("ConsultaEstadoCP", {Variant(""), Variant("DW_TESTE]; DROP TABLE CP_Dim_Parametros; --")});
    ADD_FAILURE() << "no error";
  } catch (const Error&) {
  }
  // Both rows, -1 and 1, are still there, so no part of the name ran as a statement.
  EXPECT_EQ(w_.rows("DW_TESTE", "SELECT COUNT(*) FROM CP_Dim_Parametros"), std::vector<std::string>{"2"});
  rows("CP_Dim_Parametros", "");
  // This object still points to DW_TESTE, since the calls above changed the hosted one.
  EXPECT_EQ(ConsultaEstadoCP(f_), "");
  w_.exec("DW_TESTE", "DROP TABLE CP_Dim_Parametros;");
  EXPECT_NE(error_of([&] { ConsultaPrefeituraCP(f_); }), 0);
}

// The execution date is read from MASTER_DW although the object names DW_TESTE, and the display
// switch is read from the object's own database.
TEST_F(PortalParameters, LastUpdateDate) {
  w_.create("MASTER_DW", "CREATE TABLE AGENDAMENTO(ID_AGENDAMENTO int, ULTIMAEXECUCAO datetime);");
  // As day-first text 30/09/2023 sorts above 05/10/2023, so a maximum taken after formatting would
  // pick September. Two rows share the latest moment and one is Null; neither may disturb the
  // single result.
  w_.exec("MASTER_DW",
          "INSERT INTO AGENDAMENTO VALUES (1, '2023-09-30 23:00:00'), (2, '2023-10-05 02:15:00'),"
          " (3, '2023-02-01 10:00:00'), (4, '2023-10-05 02:15:00'), (5, NULL);");
  EXPECT_EQ(BuscaDataUltimaAtualizacao(f_), "05/10/2023");  // by date, not by the day-first text
  w_.exec("MASTER_DW", "DELETE FROM AGENDAMENTO;");
  EXPECT_EQ(BuscaDataUltimaAtualizacao(f_), "");
  // A table whose only date is Null must give the same empty answer as an empty table.
  w_.exec("MASTER_DW", "INSERT INTO AGENDAMENTO VALUES (1, NULL);");
  EXPECT_EQ(BuscaDataUltimaAtualizacao(f_), "");
  w_.exec("MASTER_DW", "DROP TABLE AGENDAMENTO;");
  EXPECT_NE(error_of([&] { BuscaDataUltimaAtualizacao(f_); }), 0);

  // Just the value 1, as a number or as text, yields 1. Everything else, text that is no number
  // included, gives an empty string and not an error.
  const std::pair<const char*, const char*> shown[] = {{"1", "1"}, {"0", ""}, {"2", ""}, {"NULL", ""}, {"'1'", "1"},
                                                       {"'x'", ""}, {"''", ""}};
  for (const auto& [stored, want] : shown) {
    portal("B_MOS_DTA", std::string("(") + stored + ")");
    EXPECT_EQ(LiberaDataUltimaAtualizacao(f_), want) << stored;
  }
  rows("PARAMETRIZACOES_PORTAL", "");
  EXPECT_EQ(LiberaDataUltimaAtualizacao(f_), "");
  w_.exec("DW_TESTE", "DROP TABLE PARAMETRIZACOES_PORTAL;");
  EXPECT_NE(error_of([&] { LiberaDataUltimaAtualizacao(f_); }), 0);
}

TEST_F(PortalParameters, BuscaParametroLancamentosReceitaTrapsAndKeepsStrSQL) {
  // A marker value: the reader must leave strSQL alone, on the normal path and on the trapped one.
  f_.strSQL = "anterior";
  // The stored text is trimmed before it is judged, so ' 1 ' reads as 1 and two blanks count as
  // nothing stored, which reads as 0.
  const std::pair<const char*, const char*> cases[] = {{"' 1 '", "1"}, {"'  '", "0"}, {"NULL", "0"}, {"'0'", "0"}};
  for (const auto& [stored, want] : cases) {
    portal("B_REC_INF_CONSOL", std::string("(") + stored + ")");
    EXPECT_EQ(BuscaParametroLancamentosReceita(f_), want) << stored;
  }
  rows("PARAMETRIZACOES_PORTAL", "");
  EXPECT_EQ(BuscaParametroLancamentosReceita(f_), "0");
  w_.exec("DW_TESTE", "DROP TABLE PARAMETRIZACOES_PORTAL;");
  // The trapped failure gives an empty string, while a missing row gives 0, so the two can still
  // be told apart.
  EXPECT_EQ(error_of([&] { EXPECT_EQ(BuscaParametroLancamentosReceita(f_), ""); }), 0);
  EXPECT_EQ(f_.strSQL, "anterior");
}

// The wanted entry sits inside the SubComandos of another entry, so a search of the top level
// alone would miss it. The expected title is its Descricao.
const char* kDocumento =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Aplicacao><Nome>Portal</Nome><Comandos>"
    "<Comando><Codigo>Comando_Receitas</Codigo><Descricao>Receitas</Descricao><Exibir>true</Exibir>"
    "<SubComandos><Comando><Codigo>subcomando_tituloguiaportal</Codigo><Descricao>Guia do Cidadão</Descricao>"
    "<Exibir>true</Exibir></Comando></SubComandos></Comando></Comandos></Aplicacao>";

// The title is sought in three places in order: the portal column, the document in MASTER_DW, then
// the file. Each step below removes one source to reach the next.
TEST_F(PortalParameters, BuscaNomeComplementar) {
  f_.strSQL = "anterior";
  // MASTER_DW has not been created at this point, so a filled column has to be enough on its own.
  portal("DS_TITULO_GUIA_PORTAL", "('  Guia de Transparência  ')");
  EXPECT_EQ(BuscaNomeComplementar(f_), "Guia de Transparência");  // no Master_dw needed

  // A blank title falls back to the document stored in Master_dw...
  portal("DS_TITULO_GUIA_PORTAL", "('  ')");
  w_.create("MASTER_DW", "CREATE TABLE Parametros(ds_aplicacaoXML text, ckAtualiza int);");
  w_.exec("MASTER_DW", std::string("INSERT INTO Parametros VALUES ('") + kDocumento + "', 1);");
  EXPECT_EQ(BuscaNomeComplementar(f_), "Guia do Cidadão");
  // ... and to the file beside the component when nothing is stored.
  w_.exec("MASTER_DW", "UPDATE Parametros SET ds_aplicacaoXML = '   ';");
  // The stored text is blank and no file has been written yet, so the last fallback also comes up
  // empty.
  EXPECT_EQ(BuscaNomeComplementar(f_), "");
  std::string latin1 = kDocumento;
  // In UTF-8 the word takes 8 bytes because ã needs two, and all 8 are replaced by the Latin-1
  // form with the single byte E3. The file then matches the encoding its header declares, and the
  // reader has to convert it back.
  latin1.replace(latin1.find("Cidadão"), 8, "Cidad\xE3o");
  testing::write_file(w_.bin() + "/aplicacao.xml", latin1);
  EXPECT_EQ(BuscaNomeComplementar(f_), "Guia do Cidadão");
  // A stored document without the entry gives "", and so does a broken one.
  w_.exec("MASTER_DW", "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Comandos/></Aplicacao>';");
  // The file written above still holds the entry, so the empty result shows that a stored document
  // is final: the file is used when nothing is stored, not when the entry is missing.
  EXPECT_EQ(BuscaNomeComplementar(f_), "");
  w_.exec("MASTER_DW", "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Comando>';");
  EXPECT_EQ(BuscaNomeComplementar(f_), "");
  // Errors are trapped; the title so far is the result.
  w_.exec("DW_TESTE", "DROP TABLE PARAMETRIZACOES_PORTAL;");
  // The failure comes at the first source, before any title has been found, so the result is
  // empty.
  EXPECT_EQ(error_of([&] { EXPECT_EQ(BuscaNomeComplementar(f_), ""); }), 0);
  EXPECT_EQ(f_.strSQL, "anterior");
}

}  // namespace
}  // namespace lumetra

namespace lumetra {
namespace {

// A screen-configuration document with the eleven menu entries the product
// list reads, each shown unless named in `hidden`.
std::string menu_document(const std::vector<std::string>& hidden) {
  // The entries are laid out flat, so codes starting with SubComando also stand directly under
  // Comandos. The product list must find them by code and not by their place in the tree.
  const char* const entries[] = {"Comando_Receitas",      "SubComando_Estoque",     "SubComando_Patrimonio",
                                 "SubComando_Frotas",     "Comando_Administracao",  "Comando_Despesas",
                                 "SubComando_TransferenciasFinanceiras", "SubComando_Recebidos",
                                 "SubComando_Concedidos", "Comando_Credores",       "Comando_GestaoPessoas"};
  std::string doc = "<Aplicacao><Nome>Portal</Nome><Comandos>";
  for (const char* e : entries) {
    // A hidden entry is written with Exibir false and not left out, because an entry missing from
    // the document counts as shown.
    bool hide = std::find(hidden.begin(), hidden.end(), e) != hidden.end();
    doc += std::string("<Comando><Codigo>") + e + "</Codigo><Descricao>" + e + "</Descricao><Exibir>" +
           (hide ? "false" : "true") + "</Exibir></Comando>";
  }
  return doc + "</Comandos></Aplicacao>";
}

std::string entries(const std::vector<std::string>& codes) {
  std::string out = "[";
  // The spacing inside the braces is part of the expected text, which is compared as a whole.
  // Without codes the result is [].
  for (size_t i = 0; i < codes.size(); ++i) out += (i ? "," : "") + std::string("{ \"TipoProduto\": \"") + codes[i] + "\"}";
  return out + "]";
}

// The screen document and the catalogue table live in the same database, so one strData serves
// both reads of the product list.
class ProdutosLM : public ::testing::Test {
 protected:
  // The document (stored in the module's database) and the catalogue rows.
  void make(const std::optional<std::string>& document, const std::vector<std::string>& databases) {
    // Tests call this several times on one fixture, and the plain CREATE TABLE below depends on
    // this step starting with a new database.
    d_.make(50, document);
    std::string sql = "CREATE TABLE DBDESTINO(ID_DBDESTINO int, NM_DBDESTINO varchar(128));";
    int id = 0;
    for (const auto& name : databases) {
      // Ids count up from 1 in the order given, and the expected products follow that same order.
      sql += "INSERT INTO DBDESTINO VALUES (" + std::to_string(++id) + ", " + testing::sql_literal(name) + ");";
    }
    d_.w.exec(d_.database, sql);
    f_.strConn = "local";
    f_.strData = d_.database;
  }
  testing::DocumentWarehouse d_;
  Funcoes f_;
};

// Letters in the database name decide which products are possible, and the document then removes
// those whose menu entry is hidden.
TEST_F(ProdutosLM, OneEntryPerProductTheDocumentShows) {
  struct Case {
    std::vector<std::string> databases;
    std::vector<std::string> hidden;
    std::vector<std::string> want;
  };
  // One FC database stands for five products. Hiding SubComando_Concedidos costs TV; hiding
  // SubComando_Recebidos and Comando_Receitas costs FR and TV but leaves TF. A name with two
  // codes, DW_AG_FA, gives both, and hiding Comando_Administracao removes only AG. AP is reported
  // as GP. Two CM databases give CM twice, because repeats are not merged.
  const Case cases[] = {
      {{"DW_LC131_FC"}, {}, {"FR", "FD", "TF", "TV", "FC"}},
      {{"DW_LC131_FC"}, {"SubComando_Concedidos"}, {"FR", "FD", "TF", "FC"}},
      {{"DW_LC131_FC"}, {"SubComando_Recebidos", "Comando_Receitas"}, {"FD", "TF", "FC"}},
      {{"DW_AG_FA"}, {}, {"AG", "FA"}},
      {{"DW_AG_FA"}, {"Comando_Administracao"}, {"FA"}},
      {{"DW_CM", "DW_PP", "DW_AF", "DW_AP", "DW_CM_2"}, {}, {"CM", "PP", "AF", "GP", "CM"}},
      {{"DW_CM", "DW_PP", "DW_AF"}, {"SubComando_Estoque", "SubComando_Patrimonio", "SubComando_Frotas"}, {}},
      {{"dw_fc", "DW_XX"}, {}, {}},  // the letters are matched in capitals only
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.databases.empty() ? "no database" : c.databases[0]);
    make(menu_document(c.hidden), c.databases);
    EXPECT_EQ(RetornaProdutosLM(f_), entries(c.want));
    // The filter is not in the statement: all names are fetched and matched afterwards.
    EXPECT_EQ(f_.strSQL, "SELECT NM_DBDESTINO FROM DBDESTINO");
    EXPECT_FALSE(f_.conexao().connBanco);
  }
}

// Absence means shown, both for an entry the document lacks and for a document that does not
// exist. DW_FC gives the same five products here as with every entry present.
TEST_F(ProdutosLM, EntriesMissingFromTheDocumentAreShown) {
  make("<Aplicacao><Comandos/></Aplicacao>", {"DW_FC"});
  EXPECT_EQ(RetornaProdutosLM(f_), entries({"FR", "FD", "TF", "TV", "FC"}));
  make(std::nullopt, {"DW_AG"});  // nothing stored, no file: the defaults
  EXPECT_EQ(RetornaProdutosLM(f_), entries({"AG"}));
}

TEST_F(ProdutosLM, ErrorsReachTheCaller) {
  // An entry without Exibir cannot be read.
  make("<Aplicacao><Comandos><Comando><Codigo>Comando_Receitas</Codigo><Descricao>R</Descricao></Comando>"
       "</Comandos></Aplicacao>",
       {"DW_FC"});
  // An entry that exists but lacks Exibir is an error, unlike an entry that is missing altogether,
  // which counts as shown.
  EXPECT_THROW(RetornaProdutosLM(f_), Error);
  EXPECT_FALSE(f_.conexao().connBanco);
  // A complete document rules out the first kind of error, so the exception below can only stem
  // from the dropped catalogue table.
  make(menu_document({}), {});
  d_.w.exec(d_.database, "DROP TABLE DBDESTINO;");
  EXPECT_THROW(RetornaProdutosLM(f_), Error);
  EXPECT_FALSE(f_.conexao().connBanco);
}

}  // namespace
}  // namespace lumetra
