// The daily movement and the direct purchases against a small warehouse:
// whole pages (golden files), the procedure and its bound values by year and
// class, the columns by unit, year and entry, the day, month and period
// totals across pages, the kind-3 export, the empty results, the forwarders
// against CPCredores itself, errors and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/mod_basico.h"
#include "expense/commitment_page_fixture.h"
#include "expense/cp_compras_diretas.h"
#include "expense/cp_credores.h"
#include "expense/cp_despesa_diaria.h"
#include "expense/credores_fixture.h"
#include "expense/page_checks.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::expect_golden;
using testing::links;
using testing::sent_call;

// The link already has a query string, so the pages append with "&". Row links keep visao=3, while
// the paging links checked below carry visao=2.
const char* const kLink = "Diaria.aspx?visao=3";

// GoogleTest builds a new fixture for each test, so rows added or deleted and screens hidden in
// one test do not reach the next.
class DailyTest : public ::testing::Test {
 protected:
  testing::TestWarehouse w;
  DailyTest() {
    static const char* const screens[][2] = {{"Tela_MovimentacaoDiariaFiltro", "Movimentação Diária"}};
    // The column k is both the order of the list and the position used for paging, so the expected
    // totals depend on it. The 2013 row of unit 2 shares day and month with the two before it but
    // not their year of issue. Row 4 has a null commitment amount, row 5 a null date, and row 6
    // markup in the name and the justification.
    w.create("DW_LC131",
             "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
             "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
             "INSERT INTO Parametros VALUES('" + testing::screen_document(screens, {}) + "', 0);"
             "CREATE TABLE t_diario(k int, dt_EmissaoEmpenho datetime, nr_Empenho varchar(20), dt_AnoEmissao int,"
             " ds_TipoEmpenho varchar(40), cd_TipoEmpenhoOriginal int, cd_UnidadeGestora int,"
             " ds_UnidadeGestora varchar(100), cd_Fornecedor int, nm_Fornecedor varchar(100), vl_Empenhado money,"
             " vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money,"
             " ds_Justificativa varchar(200));"
             "INSERT INTO t_diario VALUES"
             " (1, '2014-03-05', '2014NE1', 2014, 'Ordinário', 1, 1, 'Prefeitura', 10, 'Alfa & Cia', 100, 10, 50, 40,"
             "  0, 'Dispensa por valor'),"
             " (2, '2014-03-05', '2014NE2', 2014, 'Global', 2, 1, 'Prefeitura', 11, 'Beta', 200, 0, 100, 100, -5,"
             "  NULL),"
             " (3, '2013-03-05', '2013NE3', 2013, 'Ordinário', 1, 2, 'Fundo de Saúde', 10, 'Alfa & Cia', 50, 5, 5, 5,"
             "  0, 'Emergência'),"
             " (4, '2014-03-07', '2014NE4', 2014, 'Ordinário', 1, 1, 'Prefeitura', 12, 'Gama', NULL, 0, 7, 7, 0,"
             "  NULL),"
             " (5, NULL, '2014NE5', 2014, 'Ordinário', 1, 1, 'Prefeitura', 12, 'Gama', 1, 1, 1, 1, 1, NULL),"
             " (6, '2014-04-01', '2014NE6', 2014, 'Ordinário', 1, 1, 'Prefeitura', 13, '<script>x</script>', 1000,"
             "  0, 0, 0, 0, 'Urgência <b>|x');");
    // Only unit and creditor filter. The year is merely mentioned in COALESCE, so the same rows
    // come back for 2012, 2013 or 2014, and a test can change the year to switch procedure or
    // columns without losing its data.
    const std::string body =
        "SELECT * FROM t_diario WHERE (@UnidadeGestora = '-1' OR cd_UnidadeGestora = CAST(@UnidadeGestora AS int))"
        " AND (@Fornecedor = '-1' OR cd_Fornecedor = CAST(@Fornecedor AS int))"
        " AND COALESCE(@Ano, @MesInicial, @MesFinal, @TipoEmpenho, @DataInicial, @DataFinal, @Empenho, @NrCGCCPF,"
        " @NomeFornecedor, @UsaDepartamento, @CdCatempenho, @idsituacaoEmergencia, @FlagJustificativa, '')"
        " IS NOT NULL ORDER BY k";
    // Ends with a comma on purpose: each procedure appends its own form of the last parameter.
    const std::string params =
        "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Fornecedor, @TipoEmpenho, @DataInicial, @DataFinal, "
        "@Empenho, @NrCGCCPF, @NomeFornecedor, @UsaDepartamento, @CdCatempenho, @idsituacaoEmergencia, ";
    // The default of -1 lets a call leave the flag out, as the direct purchases do for 2012.
    w.add_procedure("DW_LC131", "up_CP_Credores_Empenhos_Diarias", params + "@FlagJustificativa = -1", body);
    // Without a default the flag has to be sent, which the calls for 2013 and later do.
    w.add_procedure("DW_LC131", "up_CP_Credores_Empenhos_Diarias_NBCASP", params + "@FlagJustificativa", body);
  }

  // `count` commitments of unit 9 from 2014-06-01, `per_day` a day.
  void add_rows(int count, int per_day) {
    // The keys start at 100, after the seeded 1 to 6, so added rows come last. With 95 rows at ten
    // a day, i runs from 0 to 94, the keys from 100 to 194 and the dates from 1 to 10 June, the
    // last day holding only five.
    w.exec("DW_LC131", "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           std::to_string(count - 1) +
                           ") INSERT INTO t_diario SELECT 100 + i, date('2014-06-01', '+' || (i / " +
                           std::to_string(per_day) +
                           ") || ' days'), 'X' || i, 2014, 'Ordinário', 1, 9, 'Unidade', 20, 'Delta', 1, 0, 1, 1, 0,"
                           " NULL FROM n;");
  }

  // Returns a new object on each call, bound to the database created above, so no page state is
  // carried over from an earlier object. R needs these four public members.
  template <class R> std::shared_ptr<R> make() {
    auto r = std::make_shared<R>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  }
};

// The list's arguments, the daily movement's by default.
struct Lista {
  // "-1" is the value for no filter. The years are texts, which lets a test pass one that is not a
  // number. Ano goes to the procedure, while AnoDiario decides the liquidation column.
  std::string Ano = "2014", AnoDiario = "2014", mesInicial = "-1", mesFinal = "-1", UnidadeGestora = "-1",
              Fornecedor = "-1", DataInicial = "-1", DataFinal = "-1", TipoEmpenho = "-1", NomeFornecedor = "-1",
              NrCGCCPF = "-1", Empenho = "-1", Categoria = "-1", UsaDepartamento = "N";
  int32_t page = 1;
  std::string codigoHistorico = "HD";
  // Zero leaves the page size at its default, which the paging test finds to be 100 rows.
  int32_t itens = 0;
  // 0 asks for the HTML page; with 3 the daily movement answers with the path of an exported file.
  int16_t tipo = 0;

  // Works for both classes, whose lists differ only in the type of the last argument: a number for
  // the direct purchases, a text for the daily movement. Tests always give it as text.
  template <class R> std::string run(R& r, const std::string& last = "-1") const {
    // Must be `if constexpr`: only the branch for R is compiled, and the other would hand a string
    // to a numeric parameter or the reverse. `last` has to be numeric for the direct purchases,
    // since std::stoi throws on other text.
    if constexpr (std::is_same_v<R, CPComprasDiretas>) {
      return r.MontaCredoresFornecedorUGEmpenhoDiaria(Ano, AnoDiario, mesInicial, mesFinal, UnidadeGestora,
                                                      Fornecedor, DataInicial, DataFinal, TipoEmpenho,
                                                      NomeFornecedor, NrCGCCPF, Empenho, Categoria, UsaDepartamento,
                                                      page, codigoHistorico, itens, tipo,
                                                      static_cast<int16_t>(std::stoi(last)));
    } else {
      return r.MontaCredoresFornecedorUGEmpenhoDiaria(Ano, AnoDiario, mesInicial, mesFinal, UnidadeGestora,
                                                      Fornecedor, DataInicial, DataFinal, TipoEmpenho,
                                                      NomeFornecedor, NrCGCCPF, Empenho, Categoria, UsaDepartamento,
                                                      page, codigoHistorico, itens, tipo, last);
    }
  }
};

// Returns the header captions from left to right, so a test can check the choice of columns and
// their order together.
std::vector<std::string> captions_of(const std::string& html) {
  std::vector<std::string> out;
  // The two spaces after "th" are part of the expected markup. A caption with a tag inside it
  // would not match and would be missing from the result.
  std::regex th("<th  align=\"center\"[^>]*>([^<]*)</th>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), th); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

// The labels of the total rows and the first amount after each, in order.
std::vector<std::string> totals(const std::string& html) {
  std::vector<std::string> out;
  // Skips the " - " filler cells between label and amount, so it reads both layouts: a label
  // spanning several columns and a label cell followed by dashes. Amounts after the first are
  // ignored, and so is a total whose amount does not start with "R$ ".
  std::regex row(">(Total do [^<]*)</td>(?:<td[^>]*> - </td>)*<td[^>]*>(R\\$ [^<]*)</td>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it) {
    out.push_back(std::string((*it)[1]) + " " + std::string((*it)[2]));
  }
  return out;
}

// Counts the links that name a commitment. Paging links have no empenho parameter, so they do not
// add to the count.
size_t data_rows(const std::string& html) {
  size_t n = 0;
  for (const auto& l : links(html)) n += l.find("&empenho=") != std::string::npos;
  return n;
}

TEST_F(DailyTest, GoldenPages) {
  auto daily = make<CPDespesaDiaria>();
  // With no unit chosen this page has the widest set of columns; the direct purchases below are
  // fixed for a single unit.
  expect_golden("diaria_todas_unidades", Lista{}.run(*daily));
  auto direct = make<CPComprasDiretas>();
  Lista l;
  l.UnidadeGestora = "1";
  expect_golden("compras_diretas_unidade", l.run(*direct));
}

TEST_F(DailyTest, ProcedureAndBoundValuesByYearAndClass) {
  // The part of the statement shared by the five cases. It holds fourteen placeholders: thirteen
  // take the values common to the cases, and the fourteenth, idsituacaoEmergencia, takes the first
  // of last_values.
  const std::string first13 =
      " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @Fornecedor = ?, @TipoEmpenho = ?,"
      " @DataInicial = ?, @DataFinal = ?, @Empenho = ?, @NrCGCCPF = ?, @NomeFornecedor = ?, @UsaDepartamento = ?,"
      " @CdCatempenho = ?, @idsituacaoEmergencia = ?";
  // `last` lands in a different parameter for each class. The daily movement sends it as
  // idsituacaoEmergencia and then -1 as the flag, so "7" gives {"7", "-1"}. The direct purchases
  // send -1 and then `last` as the flag, so "1" gives {"-1", "1"}.
  struct Case {
    bool direct;
    const char* ano;
    const char* last;
    const char* procedure;
    const char* tail;
    std::vector<std::string> last_values;
  };
  // 2012 and 2013 stand on either side of the change to the NBCASP procedure. For 2012 the direct
  // purchases send no flag at all, so the "1" passed there appears nowhere in the values. The two
  // classes spell the flag in different case, and the comparison is exact.
  const Case cases[] = {
      {false, "2012", "7", "up_CP_Credores_Empenhos_Diarias", ", @flagjustificativa = ?", {"7", "-1"}},
      {false, "2013", "-1", "up_CP_Credores_Empenhos_Diarias_NBCASP", ", @flagjustificativa = ?", {"-1", "-1"}},
      {true, "2012", "1", "up_CP_Credores_Empenhos_Diarias", "", {"-1"}},
      {true, "2014", "1", "up_CP_Credores_Empenhos_Diarias_NBCASP", ", @FlagJustificativa = ?", {"-1", "1"}},
      {true, "2014", "-1", "up_CP_Credores_Empenhos_Diarias_NBCASP", ", @FlagJustificativa = ?", {"-1", "-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.procedure) + " " + c.ano);
    Lista l;
    l.Ano = c.ano;
    // Empty filters become "-1"; blanks are bound as they are.
    l.UnidadeGestora = "";
    l.Fornecedor = "";
    l.NomeFornecedor = "  ";
    // Has to arrive as a plain bound value: the SQL text expected below is the same with or
    // without it.
    l.Empenho = "' OR 1=1 --";
    l.Categoria = "";
    l.TipoEmpenho = "";
    // Opened before the call, because sent_call reads back the statement this trace recorded.
    db::TraceScope trace;
    std::string html;
    if (c.direct) html = l.run(*make<CPComprasDiretas>(), c.last);
    else html = l.run(*make<CPDespesaDiaria>(), c.last);
    // Checked first, so a failed page shows its own error text and not just a difference in the
    // SQL.
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html;
    testing::Sent s = sent_call(trace);
    EXPECT_EQ(s.sql, std::string("exec ") + c.procedure + first13 + c.tail);
    // The values follow the procedure's order, not the method's: the commitment comes before the
    // document number and the name. AnoDiario keeps its "2014" in all cases and is not among them;
    // only Ano is bound.
    std::vector<std::string> expected = {c.ano, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "' OR 1=1 --", "-1", "  ",
                                         "N", "-1"};
    expected.insert(expected.end(), c.last_values.begin(), c.last_values.end());
    EXPECT_EQ(s.values, expected);
    // No link carries an empty creditor.
    EXPECT_EQ(html.find("&fornecedor="), std::string::npos);
  }
}

TEST_F(DailyTest, ColumnsByUnitYearAndEntry) {
  using V = std::vector<std::string>;
  const V all = {"Data Movimento", "Número do Empenho", "Tipo Empenho", "Unidade Gestora", "Credor",
                 "Valor Empenho",  "Valor Em Liquidação", "Valor Liquidado", "Valor Pago", "Valor Anulado"};
  // `span` is the number of columns before the first amount, which is the width of the total
  // label. `columns` is that span plus the amounts: 5 + 5 = 10 with liquidation and 5 + 4 = 9
  // without.
  struct Case {
    const char* ug;
    const char* ano;
    const char* ano_diario;
    bool entry_shown;
    size_t columns;
    bool liquidation;
    int span;
  };
  // The pairs 2014/2012 and 2012/2013 show that the second year, AnoDiario, decides the
  // liquidation column: no for 2012, yes for 2013. Choosing a unit removes two leading columns, so
  // 10 becomes 8 and the span 3. Hiding the entry removes the column even in 2014.
  const Case cases[] = {
      {"-1", "2014", "2014", true, 10, true, 5},  {"-1", "2014", "2012", true, 9, false, 5},
      {"1", "2014", "2014", true, 8, true, 3},    {"1", "2012", "2012", true, 7, false, 3},
      {"-1", "2014", "2014", false, 9, false, 5}, {"-1", "2012", "2013", true, 10, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ug) + " " + c.ano + "/" + c.ano_diario + (c.entry_shown ? "" : " hidden"));
    static const char* const screens[][2] = {{"Tela_MovimentacaoDiariaFiltro", "Movimentação Diária"}};
    // Filled anew in each round and written over the stored XML, so an entry hidden in one case is
    // visible again in the next.
    std::set<std::string> hidden;
    if (!c.entry_shown) hidden.insert("Campo_Em_Liquidacao");
    w.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + testing::screen_document(screens, hidden) + "';");
    Lista l;
    l.UnidadeGestora = c.ug;
    l.Ano = c.ano;
    l.AnoDiario = c.ano_diario;
    std::string html = l.run(*make<CPDespesaDiaria>());
    V got = captions_of(html);
    EXPECT_EQ(got.size(), c.columns);
    EXPECT_EQ(std::find(got.begin(), got.end(), "Valor Em Liquidação") != got.end(), c.liquidation);
    // The label must span exactly the columns before the amounts; one more or less would put the
    // totals under the wrong captions.
    EXPECT_NE(html.find("colspan=\"" + std::to_string(c.span) + "\" style=\"font-weight:bold;\" style=\"white-space: "
                        "nowrap;\" align=\"left\">Total do dia"),
              std::string::npos);
    // Every data row has one cell per column.
    std::regex first_row("<tr id=\"tbTabela_parLinha1\"[^>]*>(.*?)</tr>");
    std::smatch m;
    // An ASSERT, because m[1] has no content to read when the row is not found. The match also
    // points into `html`, which must stay unchanged until the cells are copied.
    ASSERT_TRUE(std::regex_search(html, m, first_row));
    std::string cells = m[1];
    size_t n = 0;
    // Counts opening cell tags, so a column left out of the data row shows up even when the header
    // is right.
    for (size_t at = cells.find("<td"); at != std::string::npos; at = cells.find("<td", at + 1)) ++n;
    EXPECT_EQ(n, c.columns);
  }
  // Direct purchases: seven columns whatever the unit and year, no liquidation.
  for (const char* ug : {"-1", "1"}) {
    Lista l;
    l.UnidadeGestora = ug;
    // The span stays 5 with a unit chosen, unlike the daily movement, because the unit and
    // creditor columns are kept.
    std::string html = l.run(*make<CPComprasDiretas>());
    EXPECT_EQ(captions_of(html), (V{"Data Movimento", "Número do Empenho", "Tipo Empenho", "Unidade Gestora",
                                    "Credor", "Valor Empenho", "Justificativa"}));
    EXPECT_NE(html.find("colspan=\"5\" style=\"font-weight:bold;\" style=\"white-space: nowrap;\" align=\"left\">"
                        "Total do dia"),
              std::string::npos);
  }
}

TEST_F(DailyTest, TotalsFollowTheDaysAcrossPages) {
  auto r = make<CPDespesaDiaria>();
  Lista l;
  // Two to a page splits the six rows into 1-2, 3-4 and 5-6, so a page boundary falls inside 5
  // March and another inside the group of 7 March.
  l.itens = 2;
  using V = std::vector<std::string>;
  // Rows 1 to 3 share 5 March (two years), row 4 is 7 March, row 5 has no
  // date (it joins 7 March), row 6 is April.
  l.page = 1;
  std::string p1 = l.run(*r);
  // Both rows are of 5 March and that day continues on the next page, so nothing is closed yet.
  EXPECT_EQ(totals(p1), V{});
  EXPECT_EQ(data_rows(p1), 2u);
  l.page = 2;
  std::string p2 = l.run(*r);
  // Row 4 starts a new day and closes 5 March: 100 + 200 + 50 = 350. The day of 7 March is still
  // open at the end of the page, so it gets no total here.
  EXPECT_EQ(totals(p2), V{"Total do dia R$ 350,00"});  // the rows of page 1 included
  l.page = 3;
  std::string p3 = l.run(*r);
  // 7 March adds up to 0 for the null amount plus 1, which is 1. March is 350 + 1 = 351, April
  // 1000, and the period 351 + 1000 = 1351. The closing rows come in the order day, month, period.
  EXPECT_EQ(totals(p3), (V{"Total do dia R$ 1,00", "Total do mês R$ 351,00", "Total do dia R$ 1.000,00",
                           "Total do mês R$ 1.000,00", "Total do período R$ 1.351,00"}));
  EXPECT_EQ(p3.find("Próxima"), std::string::npos);
  // Past the last page: only the closing rows, a link back, none ahead.
  l.page = 5;
  std::string past = l.run(*r);
  EXPECT_EQ(data_rows(past), 0u);
  // The sums cover the rows of the earlier pages even though none is shown, so the last day, the
  // last month and the period are still closed with full amounts.
  EXPECT_EQ(totals(past), (V{"Total do dia R$ 1.000,00", "Total do mês R$ 1.000,00", "Total do período R$ 1.351,00"}));
  EXPECT_NE(past.find("numpag=4"), std::string::npos);
  EXPECT_EQ(past.find("Próxima"), std::string::npos);
  // A month set: no total rows.
  l.page = 3;
  l.mesInicial = "1";
  EXPECT_EQ(totals(l.run(*r)), V{});
  // Direct purchases: the same rows, one amount each.
  auto d = make<CPComprasDiretas>();
  // Undoes the month set above, since the same Lista is used again and the totals would otherwise
  // stay away.
  l.mesInicial = "-1";
  std::string dp = l.run(*d);
  EXPECT_EQ(totals(dp), (V{"Total do dia R$ 1,00", "Total do mês R$ 351,00", "Total do dia R$ 1.000,00",
                           "Total do mês R$ 1.000,00", "Total do período R$ 1.351,00"}));
  EXPECT_NE(dp.find("R$ 1.000,00</td></tr>"), std::string::npos);  // no cell under the justification
}

TEST_F(DailyTest, RowsLinksAndCells) {
  auto r = make<CPDespesaDiaria>();
  Lista l;
  // Creditor 10 has rows 1 and 3, hence the two links expected.
  l.Fornecedor = "10";
  l.page = 1;
  std::string html = l.run(*r);
  std::vector<std::string> got = links(html);
  ASSERT_EQ(got.size(), 2u);
  // The unit and type filters are "-1", yet the link has 1 for both: they come from the row, so
  // the commitment can be opened from a list of all units. The date 2014-03-05 is written as
  // 05032014, without separators, and numpaghist holds the page to return to.
  EXPECT_EQ(got[0], "Diaria.aspx?visao=3&ano=2014&mesinicial=-1&mesfinal=-1&fornecedor=10&unidadegestora=1&forug=10"
                    "&anoemissao=2014&empenho=2014NE1&tipoempenho=1&dtRegSelec=05032014&numpaghist=1");
  EXPECT_NE(html.find("Alfa &amp; Cia"), std::string::npos);
  // A Null date shows an empty cell and links without a date; a Null amount is R$ 0,00.
  l.Fornecedor = "12";
  html = l.run(*r);
  // Creditor 12 has rows 4 and 5: the second gives the link with an empty date, the first the zero
  // amount checked next.
  EXPECT_NE(html.find("&dtRegSelec=&numpaghist=1"), std::string::npos);
  EXPECT_NE(html.find(">R$ 0,00</a></td>"), std::string::npos);
  // Database texts are escaped in cells; a hostile creditor filter stays bound and is encoded in links.
  l.Fornecedor = "-1";
  html = Lista{}.run(*make<CPComprasDiretas>());
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  // The justification of row 6 has both markup and a bar, and the bar too must come out as an
  // entity.
  EXPECT_NE(html.find("Urgência &lt;b&gt;&#124;x"), std::string::npos);
  EXPECT_NE(html.find("\"Valor Empenho\" decorrem"), std::string::npos) << html.substr(html.size() - 600);
}

TEST_F(DailyTest, PagingLinksAndItemsPerPage) {
  // Six seeded rows and 95 more make 101, one beyond a full page of 100, which leaves exactly one
  // row for page 2.
  add_rows(95, 10);  // 101 rows
  auto r = make<CPDespesaDiaria>();
  Lista l;
  std::string p1 = l.run(*r);
  EXPECT_EQ(data_rows(p1), 100u);
  EXPECT_EQ(items_per_page(), 100);
  // The paging link repeats the filters of the list and changes visao=3 to visao=2.
  EXPECT_NE(p1.find("Diaria.aspx?visao=2&ano=2014&mesinicial=-1&mesfinal=-1&unidadegestora=-1&numpag=2"),
            std::string::npos);
  l.page = 2;
  std::string p2 = l.run(*r);
  EXPECT_EQ(data_rows(p2), 1u);
  EXPECT_NE(p2.find("numpag=1"), std::string::npos);
  // Exactly one page: no paging.
  w.exec("DW_LC131", "DELETE FROM t_diario WHERE k = 194;");
  l.page = 1;
  EXPECT_EQ(l.run(*r).find("numpag="), std::string::npos);
}

TEST_F(DailyTest, ExportsAndEmptyResults) {
  Lista l;
  l.tipo = 3;
  // Rows 5 and 6 belong to different days, so one day total falls between data rows and another
  // closes the list. That brings both label layouts into the same file.
  l.itens = 3;
  l.page = 2;
  std::string path = l.run(*make<CPDespesaDiaria>());
  // The return value is a path here, not HTML. The ASSERT stops the test before it reads a file
  // that does not exist, and an error text would be printed in its place.
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  std::string file = testing::read_file(path);
  // The day total inside the page: a label cell and four " - " cells; the closing ones spanning.
  EXPECT_NE(file.find("<td  style=\"font-weight:bold;\" style=\"white-space: nowrap;\" align=\"left \">Total do dia</td>"
                      "<td  style=\"white-space: nowrap;\" align=\"center\"> - </td><td  style=\"white-space: nowrap;\" "
                      "align=\"center\"> - </td><td  style=\"white-space: nowrap;\" align=\"center\"> - </td><td  style=\"white-space: "
                      "nowrap;\" align=\"center\"> - </td><td style=\"font-weight:bold;"),
            std::string::npos)
      << file;
  EXPECT_EQ(std::regex_search(file, std::regex("colspan=\"5\"[^>]*>Total do dia")), true);

  Lista none;
  // No seeded row has unit 77, so the procedure runs normally and returns nothing.
  none.UnidadeGestora = "77";
  std::string empty = none.run(*make<CPDespesaDiaria>());
  EXPECT_NE(empty.find("Movimentação Diária"), std::string::npos);
  EXPECT_NE(empty.find("Não há informações de empenho para o filtro selecionado."), std::string::npos);
  // For the daily movement an export kind without rows gives this bare word instead of a page or a
  // path.
  for (int16_t kind : {1, 3, -1}) {
    none.tipo = kind;
    EXPECT_EQ(none.run(*make<CPDespesaDiaria>()), "fimarquivo");
  }
  // The direct purchases do not follow that rule: with kind 1 and no rows they still answer with
  // the titled page and its message.
  none.tipo = 1;
  std::string direct = none.run(*make<CPComprasDiretas>());
  EXPECT_NE(direct.find("Compras Diretas"), std::string::npos);
  EXPECT_NE(direct.find("Não há informações de empenho para o filtro selecionado."), std::string::npos);
}

TEST_F(DailyTest, ErrorsAreTheCreditorErrorText) {
  auto r = make<CPDespesaDiaria>();
  Lista l;
  l.Ano = "abc";
  EXPECT_TRUE(l.run(*r).starts_with("Um Erro Ocorreu: Credor - 13 - ")) << l.run(*r);
  // After a failed call the object must hold no open connection.
  EXPECT_FALSE(r->conexao().connBanco);
  l.Ano = "2014";
  // The first year is valid again, so the error can only come from the second, which is read once
  // there are rows.
  l.AnoDiario = "abc";
  EXPECT_TRUE(l.run(*r).starts_with("Um Erro Ocorreu: Credor - 13 - "));
  l.UnidadeGestora = "77";  // no rows: AnoDiario is not read
  EXPECT_NE(l.run(*r).find("Não há informações"), std::string::npos);
  // No database of this name was created, so the failure comes earlier than the year. Only the
  // common prefix is checked, without the number that the two cases above share.
  r->strData = "NADA";
  EXPECT_TRUE(Lista{}.run(*r).starts_with("Um Erro Ocorreu: Credor - "));
}

TEST_F(DailyTest, RegisteredAtTheirPositions) {
  // A caller may address a method by its position, so these numbers must stay the same in both
  // classes even when methods are added.
  for (const char* progid : {"Lumetra.CPDespesaDiaria", "Lumetra.CPComprasDiretas"}) {
    const auto* info = hosting::find_class(progid);
    ASSERT_NE(info, nullptr) << progid;
    EXPECT_EQ(info->find("MontaFornecedorUGEmpenhoDiaria")->position, 6);
    EXPECT_EQ(info->find("MontaCredoresFornecedorUGEmpenhoDiaria")->position, 7);
    EXPECT_EQ(info->find("MontaDetalhesCredoresDiaria")->position, 8);
  }
  // Goes through the registry by name instead of make(), so the class name, the properties and the
  // conversion of arguments are tested together.
  auto obj = hosting::create("Lumetra.CPComprasDiretas");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // The last argument omitted: -1.
  std::vector<Variant> args = {Variant("2014"), Variant("2014"), Variant("-1"), Variant("-1"), Variant("-1"),
                               Variant("-1"),   Variant("-1"),   Variant("-1"), Variant("-1"), Variant("-1"),
                               Variant("-1"),   Variant("-1"),   Variant("-1"), Variant("N"),  Variant("1"),
                               Variant(""),     Variant("0"),    Variant("0")};
  db::TraceScope trace;
  std::string html = to_text(hosting::call(*obj, "MontaCredoresFornecedorUGEmpenhoDiaria", args));
  EXPECT_NE(html.find("Dispensa por valor"), std::string::npos);
  // For 2014 the flag is the last value bound, so the default of the omitted argument can be read
  // from the end of the list.
  EXPECT_EQ(sent_call(trace).values.back(), "-1");
}

// The forwarders answer what CPCredores answers for the mapped arguments.
TEST(DailyForwarders, CreditorListIsCPCredoresOwn) {
  testing::CreditorWarehouse wh;
  // These tests do not use DailyTest, so the properties are set here. Both sides get the same link
  // and folder, because differences there could show up in the compared HTML.
  auto prepare = [](auto r) {
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  };
  auto creditors = prepare(std::make_shared<CPCredores>());
  std::string tela;
  // The reference page, asked with "-1" for each filter not in use. The forwarders below leave
  // several of the same filters blank.
  std::string expected = creditors->MontaCredoresFornecedorUG(0, 1, "2012", "-1", "-1", "3", "-1", "-1", "-1",
                                                              "01/03/2012", "-1", "7", "N", 1, "HC", "", 0, 0, "",
                                                              tela);
  // Guards the comparisons below: if both sides failed with the same error text they would be
  // equal and prove nothing.
  EXPECT_EQ(expected.find("Um Erro"), std::string::npos) << expected;
  auto daily = prepare(std::make_shared<CPDespesaDiaria>());
  // Empty and blank filters must give the page obtained with "-1", so the forwarder has to map
  // both forms before passing them on.
  EXPECT_EQ(daily->MontaFornecedorUGEmpenhoDiaria(0, 1, "3", "  ", "", "", "01/03/2012", " ", "7", "N", 1, "HC",
                                                  "2012", 0),
            expected);
  auto direct = prepare(std::make_shared<CPComprasDiretas>());
  // Blank, empty and "-1" are spread over other arguments than above, so the mapping is checked in
  // more positions.
  EXPECT_EQ(direct->MontaFornecedorUGEmpenhoDiaria(0, 1, "3", "", "-1", " ", "01/03/2012", "-1", "7", "N", 1, "HC",
                                                   "2012", 0),
            expected);
}

TEST(DailyForwarders, CommitmentPageIsCPCredoresOwnWithItsScreens) {
  testing::PageWarehouse wh;
  auto prepare = [](auto r) {
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  };
  // Replaces a date followed by a time with fixed text, since two pages built in different minutes
  // would otherwise differ. Dates without a time, such as 05/03/2012, are left alone and still
  // compared.
  auto strip = [](const std::string& html) {
    return std::regex_replace(html, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}"), "DD/MM/YYYY HH:mm");
  };
  // The value picks the class as well as the argument: 0 stands for the daily movement and 1 for
  // the direct purchases. The forwarders do not take it, so each must supply its own.
  for (int16_t carCD : {0, 1}) {
    std::string expected = strip(prepare(std::make_shared<CPCredores>())
                                     ->MontaDetalhesCredores(0, 0, "2012", "-1", "-1", "3", "000123", "2012", "1",
                                                             "05/03/2012", "05/03/2012", 0, carCD, 0));
    EXPECT_EQ(expected.find("Um Erro"), std::string::npos) << expected;
    std::string got =
        carCD ? prepare(std::make_shared<CPComprasDiretas>())
                    ->MontaDetalhesCredoresDiaria(0, 0, "2012", "-1", "-1", "3", "000123", "2012", "1", "05/03/2012",
                                                  "05/03/2012", 0)
              : prepare(std::make_shared<CPDespesaDiaria>())
                    ->MontaDetalhesCredoresDiaria(0, 0, "2012", "-1", "-1", "3", "000123", "2012", "1", "05/03/2012",
                                                  "05/03/2012", 0);
    // Only the printed date and time are neutralised; the rest of the page has to match character
    // by character.
    EXPECT_EQ(strip(got), expected);
  }
}

}  // namespace
}  // namespace lumetra
