// The tender-process list run as the host runs it against a small warehouse:
// a golden middle page, the page window and its links, exports, the filter
// rules and bound values, the no-rows results, error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include "core/mod_basico.h"
#include "platform/hosting/registry.h"
#include "procurement/lc_processos.h"
#include "revenue/revenue_test_support.h"
#include "support/exported_files.h"

namespace lumetra {
namespace {

using namespace testing;

const char* const kProcedure = "up_LC_Processos_Processo_Orgao";
const char* const kParams =
    "@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoFiltro, @Objeto, @NrProcesso, @NrAnoProcesso, "
    "@NrModalidade, @SomenteComAnexos, @TipoModalidade, @TipoLicitacao, @SituacaoProcesso, @Credenciamento, "
    "@Carona, @Chamamento, @Orgao, @IdSituacaoEmergencia";

void expect_golden(const std::string& name, const std::string& html) {
  expect_golden_in("procurement", name, html);
}

// The screen configuration: the list's title, the detail screen shown or not.
std::string screens(bool details) {
  return std::string("<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Licitacoes</Codigo>"
                     "<Descricao>Licitações</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_Licitacoes</Codigo>"
                     "<Titulo>Processos Licitatórios</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir>"
                     "<SubTelas><Tela><Codigo>Tela_LicitacoesItens</Codigo><Titulo>Processo</Titulo><Destino/>"
                     "<Repeticoes>0</Repeticoes><Exibir>") +
         (details ? "true" : "false") + "</Exibir></Tela></SubTelas></Tela></Comando></Comandos></Aplicacao>";
}

class ProcessListTest : public ::testing::Test {
 protected:
  TestWarehouse wh;
  ObjectRef obj;

  void SetUp() override {
    wh.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + screens(true) + "', 0);"
              "CREATE TABLE t_proc(k int, ds_UnidadeGestora text, nr_Processo int, nr_AnoProcesso int,"
              " in_Credenciamento int, desc_Modalidade text, nr_Modalidade int, desc_Tipo text,"
              " situacaoDoProcesso text, dt_Julgamento text, dt_Homologacao text, ds_Objeto text,"
              " vl_CotacaoProposta real, possuiAnexo int);"
              "CREATE TABLE LC_Fato_ProcessoContratos(id_ProcessoLicitatorio int, dt_Expedicao bigint,"
              " id_situacaoEmergencia int);");
    wh.add_procedure("DW_LC131", kProcedure, kParams,
                     "SELECT ds_UnidadeGestora, nr_Processo, nr_AnoProcesso, in_Credenciamento, desc_Modalidade,"
                     " nr_Modalidade, desc_Tipo, situacaoDoProcesso, dt_Julgamento, dt_Homologacao, ds_Objeto,"
                     " vl_CotacaoProposta, possuiAnexo FROM t_proc ORDER BY k");
    obj = hosting::create("Lumetra.LCProcessos");
    hosting::set_property(*obj, "strConn", Variant("SRV"));
    hosting::set_property(*obj, "strData", Variant("DW_LC131"));
    hosting::set_property(*obj, "URLLink", Variant("/licitacoes?visao=2"));
    hosting::set_property(*obj, "caminhoAplicacao", Variant("C:\\inetpub\\wwwroot\\Quarvela\\"));
  }
  // `n` plain processes 1..n of 2021, amount k each.
  void processes(int n) {
    wh.exec("DW_LC131",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) +
                ") INSERT INTO t_proc SELECT i, 'Prefeitura', i, 2021, 0, 'Pregão', i, 'Menor Preço', 'Em andamento',"
                " '2021-03-01', NULL, 'Objeto ' || i, i, 0 FROM n;");
  }
  // The call with the filters of `f` over the plain defaults.
  std::string list(int16_t page, int32_t size, int16_t tipoArquivo = 0, std::vector<std::pair<int, Variant>> f = {}) {
    std::vector<Variant> args{Variant(int16_t(2021)), Variant("1"),  Variant(""),  Variant(""),  Variant("1"),
                              Variant(""),            Variant(""),   Variant(""),  Variant(""),  Variant(""),
                              Variant("1"),           Variant("2"),  Variant(page), Variant("h9"), Variant(""),
                              Variant("0"),           Variant("0"),  Variant("0"), Variant(size), Variant(tipoArquivo)};
    for (auto& [i, v] : f) {
      if (static_cast<size_t>(i) > args.size()) args.resize(i, Variant(std::string()));
      args[i - 1] = v;
    }
    return to_text(hosting::call(*obj, "MontaProcessos", args));
  }
  std::string cell_of(const std::string& html, size_t row, size_t col) { return body_rows(html).at(row).at(col); }
};

// A middle page: the hidden position text, both links, the row links with
// the page they came from, the totals of the shown amounts.
TEST_F(ProcessListTest, MiddlePageGolden) {
  processes(7);
  wh.exec("DW_LC131",
          "UPDATE t_proc SET in_Credenciamento = 3, situacaoDoProcesso = ' Concluída ', dt_Homologacao = '2021-04-02',"
          " possuiAnexo = 1 WHERE k = 4;"
          "UPDATE t_proc SET ds_Objeto = '<b>x</b> & y', desc_Tipo = NULL, dt_Julgamento = NULL WHERE k = 5;");
  std::string html = list(2, 3);
  expect_golden("processos_pagina_2", html);
  EXPECT_EQ(html.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 3</div>", 0), 0u);
  EXPECT_EQ(header_captions(html),
            (std::vector<std::string>{"Unidade Gestora", "Nr do Processo", "Modalidade", "Nr da Modalidade", "Tipo",
                                      "Situação do Processo", "Data de Julgamento", "Data de Homologação",
                                      "Objeto / Desc.", "Valor", "Possui Anexo"}));
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 4u);  // three processes and the totals
  EXPECT_EQ(rows[0][1], "4/2021");
  EXPECT_EQ(rows[0][2], "Chamamento Público");
  EXPECT_EQ(rows[0][7], "02/04/2021");
  EXPECT_EQ(rows[1][4], " - ");
  EXPECT_EQ(rows[1][6], " - ");
  EXPECT_EQ(rows[1][7], "");
  EXPECT_EQ(rows[3][9], "R$ 15,00");
  EXPECT_NE(html.find("&lt;b&gt;x&lt;/b&gt; &amp; y"), std::string::npos);
  EXPECT_EQ(html.find("<b>x</b>"), std::string::npos);
  EXPECT_NE(html.find("Imagens/anexo.png"), std::string::npos);
  auto links = row_links(html);
  ASSERT_EQ(links.size(), 4u);  // the totals row has none
  EXPECT_EQ(links[3], "");
  EXPECT_NE(links[0].find("/licitacoes?visao=2&anoproc=2021&nrproc=4&numpaghist=2"), std::string::npos);
  EXPECT_NE(html.find("visao=1&numpag=1"), std::string::npos);
  EXPECT_NE(html.find("visao=1&numpag=3"), std::string::npos);
}

// The modality text by procurement form and the homologation date by status.
TEST_F(ProcessListTest, ModalityAndHomologation) {
  struct Case {
    const char* form;
    const char* status;
    const char* modality;
    const char* approved;
  } cases[] = {{"0", "'Concluída'", "Pregão", "02/04/2021"},     {"-1", "'Anulada'", "Credenciamento", "02/04/2021"},
               {"1", "'Revogada'", "Credenciamento", "02/04/2021"}, {"2", "'concluída'", "Credenciamento", ""},
               {"3", "'Em andamento'", "Chamamento Público", ""},    {"4", "NULL", "Carona", ""},
               {"7", "'Concluída'", " - ", "02/04/2021"},            {"NULL", "'Concluída'", " - ", "02/04/2021"}};
  int k = 0;
  for (const Case& c : cases) {
    const std::string n = std::to_string(++k);
    wh.exec("DW_LC131", "INSERT INTO t_proc VALUES (" + n + ", 'U', " + n +
                            ", 2021, " + c.form + ", 'Pregão', 1, 'T', " + c.status + ", NULL, '2021-04-02', 'O', NULL, 0);");
  }
  auto rows = body_rows(list(1, 0));
  ASSERT_EQ(rows.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(rows[i][2], cases[i].modality) << cases[i].form;
    EXPECT_EQ(rows[i][7], cases[i].approved) << cases[i].status;
    EXPECT_EQ(rows[i][9], "R$ 0,00");
    EXPECT_EQ(rows[i][10], " ");
  }
}

// Page sizes, the last and past-the-last pages, one page exactly.
TEST_F(ProcessListTest, PageWindow) {
  processes(101);
  std::string one = list(1, 0);
  EXPECT_EQ(body_rows(one).size(), 101u);  // 100 and the totals
  EXPECT_EQ(items_per_page(), 100);
  std::string two = list(2, 0);
  ASSERT_EQ(body_rows(two).size(), 2u);
  EXPECT_EQ(two.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 2</div>", 0), 0u);
  EXPECT_EQ(two.find("numpag=3"), std::string::npos);
  std::string past = list(5, 0);
  EXPECT_TRUE(body_rows(past).empty());
  EXPECT_EQ(past.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 5 de 2</div>", 0), 0u);
  EXPECT_NE(past.find("numpag=4"), std::string::npos);
  std::string whole = list(1, 101);
  EXPECT_EQ(whole.find("txtPaginacao"), std::string::npos);
  EXPECT_EQ(whole.find("numpag="), std::string::npos);
  EXPECT_EQ(body_rows(whole).size(), 102u);
}

// Exports: the requested page in a file, the equals-sign number for kinds 1
// and 3, no position text; "fimarquivo" without rows.
TEST_F(ProcessListTest, Exports) {
  processes(3);
  for (int16_t kind = 1; kind <= 5; ++kind) {
    std::string path = list(1, 2, kind);
    ASSERT_EQ(path.find("Um Erro"), std::string::npos) << path;
    std::string text = read_file(path);
    const bool quoted = kind == 1 || kind == 3;
    EXPECT_EQ(text.find("=\"1/2021\"") != std::string::npos, quoted) << kind;
    EXPECT_EQ(text.find("txtPaginacao"), std::string::npos);
    EXPECT_EQ(text.find("Objeto 3"), std::string::npos);
  }
  wh.exec("DW_LC131", "DELETE FROM t_proc;");
  EXPECT_EQ(list(1, 0, 2), "fimarquivo");
  std::string none = list(1, 0);
  EXPECT_TRUE(header_captions(none).empty());
  EXPECT_NE(none.find("colspan=\"8\""), std::string::npos);
  EXPECT_NE(none.find("Não há informações."), std::string::npos);
}

// The statement and its eighteen bound values under the filter rules.
TEST_F(ProcessListTest, FilterRulesAndStatement) {
  processes(1);
  struct Case {
    std::vector<std::pair<int, Variant>> in;
    std::vector<std::string> sent;
  } cases[] = {
      // The defaults: blanks become -1, the unit 1, date filter 1.
      {{}, {"2021", "1", "-1", "-1", "1", "-1", "-1", "-1", "-1", "-1", "1", "2", "-1", "0", "0", "0", "-1", "0"}},
      // Blank unit 0; " 0 " modalities exactly 0; "0" date filter -1; empty flags 0, and a flag makes 16.
      {{{2, Variant("  ")}, {5, Variant("0")}, {11, Variant(" 0 ")}, {12, Variant(" 0")}, {16, Variant("")}},
       {"2021", "0", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "16", "0", "-1", "0", "0", "0", "-1", "0"}},
      // All flags "0": the modality stays 0; a spaced date filter is sent unchanged.
      {{{11, Variant("0")}, {5, Variant(" 0")}, {15, Variant("3")}, {21, Variant("12")}},
       {"2021", "1", "-1", "-1", "0", "-1", "-1", "-1", "-1", "-1", "0", "2", "3", "0", "0", "0", "12", "0"}},
      // The form flags go as they are: one blank, a spaced "0", a "1" (a
      // blank flag is not "0", so the modality becomes 16).
      {{{11, Variant("0")}, {16, Variant(" ")}, {17, Variant(" 0")}, {18, Variant("1")}},
       {"2021", "1", "-1", "-1", "1", "-1", "-1", "-1", "-1", "-1", "16", "2", "-1", " ", " 0", "1", "-1", "0"}},
      // Emergency with no year keeps -1.
      {{{1, Variant(int16_t(-1))}, {22, Variant(int16_t(1))}},
       {"-1", "1", "-1", "-1", "1", "-1", "-1", "-1", "-1", "-1", "1", "2", "-1", "0", "0", "0", "-1", "1"}},
  };
  for (const Case& c : cases) {
    db::TraceScope trace;
    std::string html = list(1, 0, 0, c.in);
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html;
    auto sent = sent_calls(trace);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sql, std::string("exec up_LC_Processos_Processo_Orgao @AnoVigencia = ?, @UnidadeGestora = ?, "
                                       "@DataInicial = ?, @DataFinal = ?, @TipoFiltro = ?, @Objeto = ?, "
                                       "@NrProcesso = ?, @NrAnoProcesso = ?, @NrModalidade = ?, "
                                       "@SomenteComAnexos = ?, @TipoModalidade = ?, @TipoLicitacao = ?, "
                                       "@SituacaoProcesso = ?, @Credenciamento = ?, @Carona = ?, @Chamamento = ?, "
                                       "@Orgao = ?, @IdSituacaoEmergencia = ?"));
    EXPECT_EQ(sent[0].values, c.sent);
    EXPECT_EQ(to_text(hosting::get_property(*obj, "strSQL")), sent[0].sql);
  }
  // A year with the emergency filter: the first emergency year, 0 without one.
  for (auto [sql, year] : {std::pair{"", "0"}, std::pair{"INSERT INTO LC_Fato_ProcessoContratos VALUES (1, 20190305, 1),"
                                                         " (2, 20180101, 0), (3, 20200101, 1);", "2019"}}) {
    wh.exec("DW_LC131", sql);
    db::TraceScope trace;
    list(1, 0, 0, {{22, Variant(int16_t(1))}});
    auto sent = sent_calls(trace);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().values.front(), year);
  }
}

// Errors and hostile values: letters in a number filter, a missing
// procedure; a hostile text filter stays bound; markup from the warehouse
// is inert; hostile keys are encoded in the row links.
TEST_F(ProcessListTest, ErrorsAndHostileValues) {
  processes(1);
  std::string bad = list(1, 0, 0, {{7, Variant("1; DROP TABLE t_proc")}});
  EXPECT_EQ(bad.rfind("Um Erro Ocorreu: Processos - 13 - ", 0), 0u) << bad;
  db::TraceScope trace;
  std::string hostile = "x' OR 1=1; DROP TABLE t_proc; --";
  list(1, 0, 0, {{6, Variant(hostile)}});
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sql.find("DROP"), std::string::npos);
  EXPECT_EQ(sent[0].values[5], hostile);
  EXPECT_EQ(wh.rows("DW_LC131", "SELECT count(*) FROM t_proc"), std::vector<std::string>{"1"});

  wh.exec("DW_LC131", "UPDATE t_proc SET ds_UnidadeGestora = '<script>alert(1)</script>', nr_AnoProcesso = NULL;");
  wh.exec("DW_LC131", "ALTER TABLE t_proc ADD COLUMN z int;");
  std::string html = list(1, 0);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
  EXPECT_EQ(cell_of(html, 0, 1), "1/ - ");
  EXPECT_NE(row_links(html).at(0).find("&anoproc=&nrproc=1&"), std::string::npos);

  wh.exec("DW_LC131", "DELETE FROM lumetra_procedures;");
  EXPECT_EQ(list(1, 0).rfind("Um Erro Ocorreu: Processos - ", 0), 0u);
}

// The screen entries: a missing title entry gives its code; hidden details
// give rows without links.
TEST_F(ProcessListTest, ScreenEntries) {
  processes(2);
  EXPECT_NE(row_links(list(1, 0)).at(1), "");
  EXPECT_EQ(table_title(list(1, 0)), "Processos Licitatórios");
  wh.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + screens(false) + "';");
  for (const std::string& link : row_links(list(1, 0))) EXPECT_EQ(link, "");
  wh.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Nome>Q</Nome><Comandos/></Aplicacao>';");
  EXPECT_EQ(table_title(list(1, 0)), "Tela_Licitacoes");
}

// The open-data extracts answer on the class after its own members.
TEST_F(ProcessListTest, ExtractsOnTheClass) {
  std::vector<Variant> kind{Variant("2021"), Variant("2021-01-01"), Variant("2021-12-31"), Variant("1"),
                            Variant(""),     Variant("2")};
  EXPECT_EQ(to_text(hosting::call(*obj, "RetornaDadosExportacaoBDLC", kind)), "ERRO#Tipo de exportação não disponível.");
  std::vector<Variant> all{Variant("2021"), Variant("2021-01-01"), Variant("2021-12-31")};
  EXPECT_EQ(to_text(hosting::call(*obj, "RetornaDadosExportacaoBD", all)).rfind("ERRO#", 0), 0u);
}

}  // namespace
}  // namespace lumetra

namespace lumetra {
namespace {

// The demo warehouse: the 2021 list pages, and its filters narrow it.
TEST(ProcessListDemo, FiltersNarrowTheList) {
  testing::TestWarehouse wh;
  wh.build_demo();
  LCProcessos p;
  p.strConn = "SRV";
  p.strData = "DW_LC131";
  p.URLLink = "/licitacoes?visao=2";
  auto rows = [&](int16_t ano, const std::string& modalidade, const std::string& cred, const std::string& objeto,
                  int16_t emergencia = 0) {
    std::string html = p.MontaProcessos(ano, "", "", "", "0", objeto, "", "", "", "", modalidade, "0", 1, "", "",
                                        cred, "0", "0", 1000, 0, "", emergencia);
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 300);
    return body_rows(html).size();
  };
  EXPECT_EQ(rows(2021, "0", "0", ""), 261u);  // and the totals
  EXPECT_LT(rows(2021, "0", "1", ""), 40u);
  EXPECT_LT(rows(2021, "5", "0", ""), 40u);
  EXPECT_LT(rows(2021, "0", "0", "merenda"), 60u);
  EXPECT_GT(rows(2021, "0", "0", "merenda"), 1u);
  EXPECT_GT(rows(2021, "0", "0", "", 1), 1u);
  std::string first = p.MontaProcessos(2021, "", "", "", "0", "", "", "", "", "", "0", "0", 1, "", "", "0", "0", "0", 0,
                                       0, "", 0);
  EXPECT_EQ(first.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 1 de 3</div>", 0), 0u);
}

}  // namespace
}  // namespace lumetra
