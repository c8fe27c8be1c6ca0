// The commitments payable against a small warehouse: the list grouped by
// calendar due date (golden file), the defaults of its filters as bound, the
// link into the detail and back, the detail's history box and its kinds of
// output, empty results, errors and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include "expense/cp_empenhos_pagar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/encoders.h"
#include "expense/expense_fixture.h"
#include "expense/page_checks.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::expect_golden;
using testing::links;
using testing::sent_call;

// The address that the supplier lines of the list open; the filters and the group's date are
// appended to it.
const char* const kLink = "EmpenhosPagarDetalhe.aspx?visao=2";

class PayablesTest : public ::testing::Test {
 protected:
  testing::TestWarehouse w;
  PayablesTest() {
    // Pairs the detail's screen name with its title. The test of empty results expects this title
    // on the detail page.
    static const char* const screens[][2] = {{"Tela_EmpenhosPagarDetalhesEmpenho", "Empenhos a Pagar Detalhado"}};
    // In t_pagar two rows share 30/12/2014, one has the same day and month in 2013, and one has a
    // time and Null values. In t_detalhe the first two rows add up to the R$ 100,50 of the first
    // payable, and the third is the same supplier on another day.
    w.create("DW_LC131",
             "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
             "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
             "INSERT INTO Parametros VALUES('" + testing::screen_document(screens, {}) + "', 0);"
             "CREATE TABLE t_pagar(k int, dt_EmissaoEmpenho datetime, nm_Fornecedor varchar(100),"
             " vl_Total_pagar money, id_Fornecedor int, cd_UnidadeGestora int);"
             "INSERT INTO t_pagar VALUES"
             " (1, '2014-12-30', 'Alfa & Cia', 100.5, 1, 1), (2, '2014-12-30', 'Beta', 200, 2, 1),"
             " (3, '2013-12-30', 'Gama', 50, 3, 2), (4, '2015-01-02 10:30:00', NULL, NULL, 4, 1);"
             "CREATE TABLE t_detalhe(k int, dt_emissaoempenho datetime, nr_Empenho varchar(20),"
             " ds_TipoEmpenho varchar(40), ds_FonteRecurso varchar(100), ds_Item varchar(200),"
             " nr_Licitacao varchar(20), vl_Empenhado money, vl_Total_Pagar money, nm_Fornecedor varchar(100),"
             " id_Fornecedor int);"
             "INSERT INTO t_detalhe VALUES"
             " (1, '2014-12-30', '2014NE10', 'Ordinário', 'Recursos Ordinários', 'Papel <A4> | caixas', '12/2014',"
             "  500, 100.25, 'Alfa & Cia', 1),"
             " (2, '2014-12-30', '2014NE11', 'Global', 'Saúde', 'Serviço', NULL, 300, 0.25, 'Alfa & Cia', 1),"
             " (3, '2014-12-31', '2014NE12', 'Global', 'Saúde', 'Outro dia', NULL, 10, 10, 'Alfa & Cia', 1),"
             " (4, '2015-01-02 10:30:00', '2015NE1', 'Ordinário', NULL, NULL, NULL, NULL, NULL, 'Delta', 4);");
    // Only the unit filters here. The COALESCE ends in '', so its condition holds for every row;
    // it merely uses the other parameters, whose values are checked through the trace. Rows come
    // back by k, which is not date order.
    w.add_procedure("DW_LC131", "up_CP_Credores_Empenhos_Pagar_Consolidado",
                    "@UnidadeGestora, @DataInicial, @DataFinal, @NrCGCCPF, @NomeFornecedor",
                    "SELECT * FROM t_pagar WHERE (@UnidadeGestora = '-1' OR cd_UnidadeGestora = CAST(@UnidadeGestora AS"
                    " int)) AND COALESCE(@DataInicial, @DataFinal, @NrCGCCPF, @NomeFornecedor, '') IS NOT NULL"
                    " ORDER BY k");
    // Filters by supplier alone and knows nothing of the chosen date. Supplier 1 therefore gets
    // three rows back, and the report has to drop the one of 31/12/2014 itself.
    w.add_procedure("DW_LC131", "up_CP_Credores_Empenhos_Pagar_Detalhado",
                    "@UnidadeGestora, @DataInicial, @DataFinal, @IdFornecedor",
                    "SELECT * FROM t_detalhe WHERE (@IdFornecedor = '-1' OR id_Fornecedor = CAST(@IdFornecedor AS int))"
                    " AND COALESCE(@UnidadeGestora, @DataInicial, @DataFinal, '') IS NOT NULL ORDER BY k");
  }

  // A new object for each call, so no state passes from one run to the next.
  std::shared_ptr<CPEmpenhosPagar> report() {
    auto r = std::make_shared<CPEmpenhosPagar>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  }
  std::string list(const Variant& tipo = Variant(int16_t{0}), const std::string& ug = "-1") {
    return report()->MontaEmpenhosPagar("2014", "", "", ug, tipo, "", "-1");
  }
  // The fourth argument is the date of the clicked group, written as the link writes it, and the
  // sixth is the supplier id. Both period dates stay empty.
  std::string detail(const std::string& filtro, const std::string& supplier, const Variant& tipo = Variant(int16_t{0})) {
    return report()->MontaEmpenhosPagarDetalhe("2014", "", "", filtro, "", supplier, tipo);
  }
};

// The first cell's text of every body row, in order, with its amount.
std::vector<std::string> lines(const std::string& html) {
  // Joins the texts of a row's cells with " | " after removing their tags. Header rows carry no
  // tbTabela_parLinha id and are skipped. A bar inside a value arrives as "&#124;", so it cannot
  // be mistaken for the separator.
  std::vector<std::string> out;
  std::regex row("<tr id=\"tbTabela_parLinha[0-9]+\"[^>]*>(.*?)</tr>");
  std::regex cell("<td[^>]*>(.*?)</td>");
  std::regex tag("<[^>]*>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it) {
    // The copy has to stay alive during the inner loop, because the regex iterator points into the
    // string instead of holding its own.
    std::string cells = (*it)[1];
    std::string line;
    bool first = true;
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c) {
      if (!first) line += " | ";
      first = false;
      line += std::regex_replace(std::string((*c)[1]), tag, "");
    }
    out.push_back(line);
  }
  return out;
}

TEST_F(PayablesTest, ListGroupsByWholeCalendarDate) {
  std::string html = list();
  expect_golden("empenhos_pagar", html);
  using V = std::vector<std::string>;
  // Groups follow the rows as they arrive, and the year counts: 30/12/2013 is not merged with
  // 30/12/2014. The first day gives 100,50 + 200,00 = 300,50, and the grand total adds 50,00 and
  // 0,00 to make 350,50. A Null supplier is an empty cell and a Null amount R$ 0,00.
  EXPECT_EQ(lines(html), (V{"Vencimento: 30/12/2014", " Fornecedor |  Valor a Pagar", "Alfa &amp; Cia | R$ 100,50",
                            "Beta | R$ 200,00", "Total do dia | R$ 300,50", "Vencimento: 30/12/2013",
                            " Fornecedor |  Valor a Pagar", "Gama | R$ 50,00", "Total do dia | R$ 50,00",
                            "Vencimento: 02/01/2015", " Fornecedor |  Valor a Pagar", " | R$ 0,00",
                            "Total do dia | R$ 0,00", "Total geral | R$ 350,50"}));
  EXPECT_EQ(html.find(">Totais<"), std::string::npos);
  // One group alone: its day total and the grand total agree.
  EXPECT_EQ(lines(list(Variant(int16_t{0}), "2")),
            (V{"Vencimento: 30/12/2013", " Fornecedor |  Valor a Pagar", "Gama | R$ 50,00", "Total do dia | R$ 50,00",
               "Total geral | R$ 50,00"}));
}

TEST_F(PayablesTest, FiltersAreBoundAfterTheirDefaults) {
  // A blank name becomes "-1", but " Beta " keeps its spaces. The formatted taxpayer number is
  // reduced to its 14 digits and "ab" becomes "-1". The SQL fragments are expected to arrive
  // unchanged, as plain values.
  struct Case {
    const char* nome;
    const char* cpf;
    const char* sent_nome;
    const char* sent_cpf;
  } cases[] = {
      {"", "", "-1", "-1"},
      {"   ", "-1", "-1", "-1"},
      {"Alfa", "ab", "Alfa", "-1"},
      {" Beta ", "12.345.678/0001-95", " Beta ", "12345678000195"},
      {"' OR 1=1 --", "1; DROP TABLE x", "' OR 1=1 --", "1; DROP TABLE x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpf);
    db::TraceScope trace;
    std::string html = report()->MontaEmpenhosPagar("2014", "", "01/12/2014", "", Variant(int16_t{0}), c.nome, c.cpf);
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html;
    testing::Sent s = sent_call(trace);
    EXPECT_EQ(s.sql, "exec up_CP_Credores_Empenhos_Pagar_Consolidado @UnidadeGestora = ?, @DataInicial = ?,"
                     " @DataFinal = ?, @NrCGCCPF = ?, @NomeFornecedor = ?");
    // The unit and the start date were passed empty and are sent as "-1". The year is not among
    // the values.
    EXPECT_EQ(s.values, (std::vector<std::string>{"-1", "-1", "01/12/2014", c.sent_cpf, c.sent_nome}));
  }
  // All four rows are still there, so the text with DROP and the one with OR were never run as
  // SQL.
  EXPECT_EQ(w.rows("DW_LC131", "SELECT COUNT(*) FROM t_pagar"), std::vector<std::string>{"4"});
  db::TraceScope trace;
  report()->MontaEmpenhosPagarDetalhe("2014", "", "31/12/2014", "x", "", "", Variant(int16_t{0}));
  testing::Sent s = sent_call(trace);
  EXPECT_EQ(s.sql, "exec up_CP_Credores_Empenhos_Pagar_Detalhado @UnidadeGestora = ?, @DataInicial = ?,"
                   " @DataFinal = ?, @IdFornecedor = ?");
  // Neither the year nor the group date "x" is sent; the date is applied to the rows after they
  // come back.
  EXPECT_EQ(s.values, (std::vector<std::string>{"-1", "-1", "31/12/2014", "-1"}));
}

TEST_F(PayablesTest, SupplierLineOpensItsDetail) {
  std::vector<std::string> got = links(list());
  // One link for each supplier line; the date headings, column headings and totals have none.
  ASSERT_EQ(got.size(), 4u);
  // (a link's "%" is written "%25" inside the script link, which the browser decodes first)
  EXPECT_EQ(got[0],
            "EmpenhosPagarDetalhe.aspx?visao=2&forug=1&unidadegestora=1&dtini=-1&dtfim=-1&dtfiltro=30%252F12%252F2014");
  // The detail compares the date written the same way.
  std::string html = detail("30/12/2014", "1");
  expect_golden("empenhos_pagar_detalhe", html);
  using V = std::vector<std::string>;
  EXPECT_EQ(lines(html), (V{"2014NE10 | Ordinário | Recursos Ordinários | Papel &lt;A4&gt; &#124; caixas | 12/2014 |"
                            " R$ 500,00 | R$ 100,25",
                            "2014NE11 | Global | Saúde | Serviço |  | R$ 300,00 | R$ 0,25"}));
  // The history box repeats the date and the supplier and adds up the rows left after the date
  // filter: 100,25 + 0,25 = 100,50, the amount of the line in the list.
  EXPECT_NE(html.find("align=\"left\">30/12/2014</td>"), std::string::npos);
  EXPECT_NE(html.find("align=\"left\">Alfa &amp; Cia</td>"), std::string::npos);
  EXPECT_NE(html.find("align=\"left\">R$ 100,50</td>"), std::string::npos);
  // A date with a time is written with it, on both sides.
  EXPECT_TRUE(got[3].ends_with("&dtfiltro=02%252F01%252F2015%252010%253A30%253A00")) << got[3];
  std::string timed = detail("02/01/2015 10:30:00", "4");
  EXPECT_EQ(lines(timed), V{"2015NE1 | Ordinário |  |  |  | R$ 0,00 | R$ 0,00"});
  EXPECT_NE(timed.find("align=\"left\">Delta</td>"), std::string::npos);
}

TEST_F(PayablesTest, DetailBoxAndOutputKinds) {
  // A date matching no row: the box with no supplier and R$ 0,00, the header alone; the date is escaped.
  std::string none = detail("<script>alert(1)</script>", "1");
  EXPECT_EQ(none.find("<script>"), std::string::npos);
  EXPECT_NE(none.find("&lt;script&gt;"), std::string::npos);
  EXPECT_NE(none.find("align=\"left\"></td>"), std::string::npos);
  EXPECT_NE(none.find("align=\"left\">R$ 0,00</td>"), std::string::npos);
  EXPECT_EQ(lines(none).size(), 0u);
  // Below 0: the table alone; an empty value counts 0; above 0: the file's path.
  std::string table = detail("30/12/2014", "1", Variant("-1"));
  EXPECT_EQ(table.find("tbHistorico"), std::string::npos);
  EXPECT_TRUE(table.starts_with("<table id=\"tbTabela\""));
  EXPECT_NE(detail("30/12/2014", "1", Variant()).find("tbHistorico"), std::string::npos);
  std::string path = detail("30/12/2014", "1", Variant(int16_t{1}));
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  std::string list_path = list(Variant("2"));
  EXPECT_TRUE(std::filesystem::exists(list_path)) << list_path;
}

TEST_F(PayablesTest, EmptyResultsAndErrors) {
  w.exec("DW_LC131", "DELETE FROM t_pagar; DELETE FROM t_detalhe;");
  // Even "abc" gives the normal message when there are no rows, so the kind must not be converted
  // before the rows are known. With one row in each table, the same value ends in error 13 below.
  for (const Variant& tipo : {Variant(int16_t{0}), Variant(int16_t{1}), Variant("abc")}) {
    std::string l = list(tipo);
    EXPECT_NE(l.find("Empenhos a Pagar"), std::string::npos);
    EXPECT_NE(l.find("Não há informações de empenho para o filtro selecionado."), std::string::npos) << l;
    std::string d = detail("30/12/2014", "1", tipo);
    EXPECT_NE(d.find("Empenhos a Pagar Detalhado"), std::string::npos);
    EXPECT_NE(d.find("Não há informações."), std::string::npos);
    EXPECT_EQ(d.find("tbHistorico"), std::string::npos);
  }
  w.exec("DW_LC131", "INSERT INTO t_pagar VALUES (1, '2014-12-30', 'Alfa', 1, 1, 1);"
                     "INSERT INTO t_detalhe VALUES (1, '2014-12-30', '1', 'x', 'x', 'x', 'x', 1, 1, 'Alfa', 1);");
  auto r = report();
  EXPECT_TRUE(r->MontaEmpenhosPagar("", "", "", "", Variant("abc"), "", "").starts_with("Um Erro Ocorreu: Credor - 13 - "));
  // The connection has to be closed on the error path too, not only after a finished page.
  EXPECT_FALSE(r->conexao().connBanco);
  EXPECT_TRUE(detail("30/12/2014", "1", Variant("abc")).starts_with("Um Erro Ocorreu: Credor - 13 - "));
  // No database of this name was created, so opening it fails. That failure also has to come back
  // as error text instead of an exception.
  r->strData = "NADA";
  EXPECT_TRUE(r->MontaEmpenhosPagar("", "", "", "", Variant(int16_t{0}), "", "").starts_with("Um Erro Ocorreu: Credor - "));
}

TEST_F(PayablesTest, RegisteredAtTheirPositions) {
  const auto* info = hosting::find_class("Lumetra.CPEmpenhosPagar");
  // Stops the test if the class is not registered, since the next lines read through the pointer.
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->find("MontaEmpenhosPagar")->position, 6);
  EXPECT_EQ(info->find("MontaEmpenhosPagarDetalhe")->position, 7);
  auto obj = hosting::create("Lumetra.CPEmpenhosPagar");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // All arguments are text, the output kind "0" included, and the URLLink is left unset. Unit 1
  // holds Beta, so finding that name shows that the values reached the method in the right order.
  std::vector<Variant> args = {Variant("2014"), Variant(""), Variant(""), Variant("1"), Variant("0"), Variant(""),
                               Variant("")};
  EXPECT_NE(to_text(hosting::call(*obj, "MontaEmpenhosPagar", args)).find("Beta"), std::string::npos);
}

}  // namespace
}  // namespace lumetra
