// The revenue-nature level pages run as the host runs them against a small
// warehouse: the amount set's cells, whole pages of levels before and after
// the 2013 switch (golden files), the statement and bound values sent, the
// links, captions and titles of each level, the first-row rule, the hidden
// next screen, empty results, error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "revenue/cp_receita_categoria.h"
#include "revenue/revenue_fixture.h"
#include "revenue/revenue_test_support.h"

namespace lumetra {
namespace {

using namespace testing;
using Fields = std::map<std::string, std::string>;

// Stores rows in a small warehouse, calls the level methods of one CPReceitaCategoria, and checks
// the HTML that comes back together with the SQL statements that were traced. Rows stored for 2012
// stand for the layout up to 2012 and rows for 2014 for the layout from 2013, so the year passed
// to a call picks both the data and the rules. The fixture's procedures filter by year and level
// alone, so parent codes show up in bound values and links but never select rows. Tests reuse the
// page object across cases, so checks that the connection is closed recur after renders.
const char* const kLink = "Receita.aspx?visao=2";
const char* const kNiveis = "up_CP_ReceitaCategoriaNiveis";

// Each test gets its own warehouse and page object, so a dropped procedure or hidden screen does
// not reach the next test. Within a test both carry over from case to case.
class RevenueLevelTest : public ::testing::Test {
 protected:
  RevenueWarehouse wh;
  CPReceitaCategoria r;

  void SetUp() override {
    // The page object takes its settings from public fields, so they have to be filled before the
    // first call. URLLink is the prefix of the row links expected below, and strData names the
    // database the fixture creates.
    r.URLLink = kLink;
    r.strConn = "SRV";
    r.strData = "DW_LC131";
    r.caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela";
  }
  // A row of level `nivel` up to 2012: its codes from level 1 and description.
  void old_row(int nivel, std::vector<int> codes, const std::string& ds, Fields extra = {}) {
    // Vector index 0 fills cd_CategoriaNivel1, so {4, 1, 1} gives levels 1 to 3 and leaves the
    // deeper code columns Null. Codes and description replace entries of the same name in `extra`.
    for (size_t i = 0; i < codes.size(); ++i) extra["cd_CategoriaNivel" + std::to_string(i + 1)] = std::to_string(codes[i]);
    extra["ds_CatEconomica"] = "'" + ds + "'";
    // Rows come back in the order they were inserted, because the fixture sorts by its ord key.
    // The first-row rule therefore drops the row a test adds first for a level.
    wh.row(kNiveis, 2012, nivel, extra);
  }
  // A row of level `nivel` from 2013 (2014 here).
  void new_row(int nivel, int id, const std::string& cd, const std::string& ds, const std::string& ds_nivel,
               Fields extra = {}) {
    // Text values are wrapped in single quotes and not escaped, so `cd`, `ds` and `ds_nivel` must
    // not contain a quote. The id is written as a bare number.
    extra["id_NaturezaReceita"] = std::to_string(id);
    extra["cd_NaturezaReceita"] = "'" + cd + "'";
    extra["ds_CatEconomica"] = "'" + ds + "'";
    extra["ds_Nivel"] = "'" + ds_nivel + "'";
    wh.row(kNiveis, 2014, nivel, extra);
  }
};

// The eight cells of one row from the sixteen fields: the net amounts as
// stored, each gross from its net and deductions before rounding.
TEST_F(RevenueLevelTest, AmountSetCells) {
  // `cells` holds the forecast first, then the collection, each as gross, FUNDEB deduction, other
  // deductions and net.
  struct Case {
    const char* what;
    Fields fields;
    std::vector<std::string> cells;
  };
  // The gross is the net plus all deductions: 1000 + 200 + 30 + 5 gives 1.235,00, with 30 + 5
  // shown as the other deductions. The rounding case tells the two orders of work apart: 0.004 +
  // 0.004 = 0.008 shows 0,01, while adding the rounded parts would show 0,00. A Null net or FUNDEB
  // turns the whole gross to 0, so 300 collected with 7 of other deductions still shows a gross of
  // 0,00. A Null among the other deductions only drops out of the sum.
  const std::vector<Case> cases = {
      {"forecast with other deductions",
       {{"vl_ReceitaPrevista", "1000"}, {"vl_PrevDedFundeb", "200"}, {"vl_PrevDedRenuncia", "30"},
        {"vl_PrevDedRetificacao", "5"}},
       {"R$ 1.235,00", "R$ 200,00", "R$ 35,00", "R$ 1.000,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00"}},
      {"no other deductions",
       {{"vl_ReceitaArrecadada", "1234567.89"}, {"vl_DedFundeb", "10"}},
       {"R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 1.234.577,89", "R$ 10,00", "R$ 0,00", "R$ 1.234.567,89"}},
      {"every other deduction counts",
       {{"vl_DedRenuncia", "1"}, {"vl_DedRestituicao", "2"}, {"vl_DedDescontoConcedido", "4"},
        {"vl_DedCompensacao", "8"}, {"vl_DedOutrasDeducoes", "16"}, {"vl_DedRetificacao", "32"}},
       {"R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 63,00", "R$ 0,00", "R$ 63,00", "R$ 0,00"}},
      {"reversals keep their sign and lower the gross",
       {{"vl_ReceitaArrecadada", "500"}, {"vl_DedFundeb", "-100"}, {"vl_DedRestituicao", "-25.5"}},
       {"R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 374,50", "R$ -100,00", "R$ -25,50", "R$ 500,00"}},
      {"halves round away from zero, the gross from the unrounded parts",
       {{"vl_ReceitaPrevista", "0.004"}, {"vl_PrevDedFundeb", "0.004"}, {"vl_ReceitaArrecadada", "0.005"},
        {"vl_DedFundeb", "-0.005"}},
       {"R$ 0,01", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ -0,01", "R$ 0,00", "R$ 0,01"}},
      {"a Null FUNDEB shows 0 in its cell and its gross",
       {{"vl_ReceitaArrecadada", "300"}, {"vl_DedFundeb", "NULL"}, {"vl_DedCompensacao", "7"}},
       {"R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 7,00", "R$ 300,00"}},
      {"a Null net forecast likewise",
       {{"vl_ReceitaPrevista", "NULL"}, {"vl_PrevDedFundeb", "20"}, {"vl_PrevDedRenuncia", "3"}},
       {"R$ 0,00", "R$ 20,00", "R$ 3,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00"}},
      {"a Null among the other deductions counts 0",
       {{"vl_ReceitaPrevista", "100"}, {"vl_PrevDedRetificacao", "NULL"}, {"vl_PrevDedRenuncia", "1"},
        {"vl_DedRetificacao", "NULL"}},
       {"R$ 101,00", "R$ 0,00", "R$ 1,00", "R$ 100,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows of the previous case would otherwise stay in the table and be listed too, which breaks
    // the count of two body rows below.
    wh.warehouse().exec("DW_LC131", "DELETE FROM t_rows;");
    old_row(1, {1}, "RECEITAS CORRENTES", c.fields);
    // Level 1 is used because the first-row rule does not apply there.
    std::string html = r.MontaReceitaCategoriaNivel1("2012", "1", "12", "-1", "-1", 1, "");
    auto rows = body_rows(html);
    // An ASSERT, since the next lines index into the rows and must not run when the page is an
    // error text.
    ASSERT_EQ(rows.size(), 2u) << html;  // the row and the totals row
    // The first cell is the description, so skipping it leaves the eight amounts.
    std::vector<std::string> cells(rows[0].begin() + 1, rows[0].end());
    EXPECT_EQ(cells, c.cells);
  }
}

// Whole pages, compared with their golden files.
TEST_F(RevenueLevelTest, GoldenPages) {
  // Two rows, so that the totals row has something to add up, with a negative restitution among
  // the deductions.
  old_row(1, {1}, "RECEITAS CORRENTES",
          {{"vl_ReceitaPrevista", "1500000"}, {"vl_PrevDedFundeb", "250000.5"}, {"vl_PrevDedRenuncia", "1200"},
           {"vl_ReceitaArrecadada", "1300000.25"}, {"vl_DedFundeb", "240000"}, {"vl_DedRestituicao", "-300"}});
  old_row(1, {2}, "RECEITAS DE CAPITAL", {{"vl_ReceitaPrevista", "90000"}, {"vl_ReceitaArrecadada", "45000"}});
  // This row comes first at level 3 in 2012 and is left out of the page by the first-row rule. The
  // two rows after it are the ones listed.
  old_row(3, {1, 1, 0}, "RECEITA TRIBUTÁRIA");
  old_row(3, {1, 1, 2}, "Taxas", {{"vl_ReceitaArrecadada", "1000"}});
  // The Null net amount brings the rule that such a row shows 0 into a whole page.
  old_row(3, {1, 1, 3}, "Contribuição de Melhoria", {{"vl_ReceitaArrecadada", "NULL"}});
  new_row(1, 57, "1.0.0.0.00.0.0", "Receitas Correntes", "Categoria Econômica",
          {{"vl_ReceitaPrevista", "1600000"}, {"vl_ReceitaArrecadada", "1400000"}, {"vl_DedFundeb", "260000"}});
  new_row(1, 58, "2.0.0.0.00.0.0", "Receitas de Capital", "Categoria Econômica",
          {{"vl_ReceitaPrevista", "80000"}});
  // The only level 3 row of 2014. It is listed although it is the first, since the first-row rule
  // stops with 2012.
  new_row(3, 71, "1.1.1.0.00.0.0", "Impostos", "Espécie", {{"vl_ReceitaArrecadada", "700000"}});
  struct Page {
    const char* golden;
    std::function<std::string()> render;
  };
  // The renders capture the page object by reference and run later, in the loop. No level 4 row is
  // stored for 2014, so "nivel4_vazio" pins the page of an empty result.
  const std::vector<Page> pages = {
      {"nivel1_2012", [&] { return r.MontaReceitaCategoriaNivel1("2012", "1", "12", "-1", "-1", 1, ""); }},
      {"nivel1_2014", [&] { return r.MontaReceitaCategoriaNivel1("2014", "1", "12", "-1", "-1", 1, ""); }},
      {"nivel3_2012", [&] { return r.MontaReceitaCategoriaNivel3("2012", "1", "6", "2", "-1", "1", "1", 3, "", 5, 9); }},
      {"nivel3_2014", [&] { return r.MontaReceitaCategoriaNivel3("2014", "1", "6", "2", "-1", "57", "60", 3, "65", 0, 0); }},
      {"nivel4_vazio", [&] { return r.MontaReceitaCategoriaNivel4("2014", "1", "12", "-1", "-1", "1", "1", "1", 4, "7", 0, 0); }},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.golden);
    std::string html = p.render();
    expect_revenue_golden(p.golden, html);
    // The page object serves the next render as well, so each one must leave the connection
    // closed.
    EXPECT_FALSE(r.conexao().connBanco) << "connection left open";
  }
}

// Per level and year: the statement, its bound values, the links, the
// legend and the title.
TEST_F(RevenueLevelTest, EveryLevelSendsAndLinks) {
  // The code 4 is unlike the level numbers and the other codes, so a link or description that took
  // the wrong value would show.
  old_row(1, {4}, "A");
  old_row(2, {4, 1}, "first (left out)");
  old_row(2, {4, 2}, "B");
  old_row(5, {4, 1, 1, 2, 3}, "C");
  old_row(6, {4, 1, 1, 2, 3, 1}, "D");
  // Codes 12 and 0 test the padding: from level 5 on a code is shown on two digits, so 3, 12, 0
  // read "03.12.00", while the links carry 3, 12 and 0 unpadded.
  old_row(7, {1, 1, 1, 2, 3, 12, 0}, "Receita X");
  old_row(8, {1, 1, 1, 2, 3, 12, 0, 5}, "Receita Y");
  new_row(2, 61, "1.1.0.0", "Origem A", "Origem");
  // Levels 7 and 8 have a fixed legend, "Detalhamento: ", and no title. The text in ds_Nivel would
  // turn up in the page if the level name were read here.
  new_row(7, 401, "1.1.1.2.03.12.00", "Detalhe", "(not read)");
  new_row(8, 501, "1.1.1.2.03.12.00.05", "Detalhe 8", "(not read)");
  // The six parameters shared by all levels, in the order in which the bound values must be sent.
  // Deeper levels append one @N parameter for each parent code.
  const std::string f = " @Ano = ?, @Nivel = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @FonteRecurso = ?";
  const std::string b12 = std::string(kLink) + "&ano=2012&mesinicial=1&mesfinal=12&unidadegestora=-1&fonterecurso=-1";
  const std::string b14 = std::string(kLink) + "&ano=2014&mesinicial=1&mesfinal=12&unidadegestora=-1&fonterecurso=-1";
  // An empty `sql` means that the statement and its values are not checked for that case.
  // Descriptions and links cover the listed rows without the totals row.
  struct Case {
    const char* what;
    std::function<std::string()> render;
    std::string sql;
    std::vector<std::string> values;
    std::vector<std::string> descriptions;
    std::vector<std::string> links;
    std::string legend, title;
  };
  // From 2013 the last two arguments steer the link. With own level 0 the next level is Nivel + 1
  // and idNatureza becomes the remembered key: Nivel 2 with "57" gives nivel=3, Nivel2=1 and
  // idNaturezaNivel2=57. With own level 4 and key 60 the link has nivel=5, Nivel2=4 and
  // idNaturezaNivel2=60, and idNatureza is not converted, so "abc" does no harm. Level 8 has no
  // next level, which is why Nivel 32767 passes there.
  const std::vector<Case> cases = {
      {"level 1, 2012", [&] { return r.MontaReceitaCategoriaNivel1("2012", "1", "12", "-1", "-1", 1, "99"); },
       "exec up_CP_ReceitaCategoriaNiveis" + f, {"2012", "1", "1", "12", "-1", "-1"}, {"4 - A"},
       {b12 + "&nivel1=4"}, "A ", "A"},
      {"level 2, 2012: the first of two rows left out",
       [&] { return r.MontaReceitaCategoriaNivel2("2012", "1", "12", "-1", "-1", "4", 2, "", 3, 0); },
       "exec up_CP_ReceitaCategoriaNiveis" + f + ", @N1 = ?", {"2012", "2", "1", "12", "-1", "-1", "4"}, {"4.2 - B"},
       {b12 + "&nivel1=4&nivel2=2"}, "B ", "B"},
      {"level 2, 2014, own level 0: the parent key and level 1",
       [&] { return r.MontaReceitaCategoriaNivel2("2014", "1", "12", "-1", "-1", "57", 2, "57", 0, 0); },
       "exec up_CP_ReceitaCategoriaNiveis" + f + ", @N1 = ?", {"2014", "2", "1", "12", "-1", "-1", "57"},
       {"1.1.0.0 - Origem A"}, {b14 + "&nivel1=57&nivel=3&idNatureza=61&Nivel2=1&idNaturezaNivel2=57"}, "Origem ",
       "Origem"},
      {"level 2, 2014, own level 4: kept whatever Nivel and idNatureza are",
       [&] { return r.MontaReceitaCategoriaNivel2("2014", "1", "12", "-1", "-1", "57", 2, "abc", 4, 60); }, "", {},
       {"1.1.0.0 - Origem A"}, {b14 + "&nivel1=57&nivel=5&idNatureza=61&Nivel2=4&idNaturezaNivel2=60"}, "Origem ",
       "Origem"},
      {"level 5, 2012: codes 5 on two digits",
       [&] { return r.MontaReceitaCategoriaNivel5("2012", "1", "12", "-1", "-1", "4", "1", "1", "2", 5, "", 1, 0); },
       "exec up_CP_ReceitaCategoriaNiveis" + f + ", @N1 = ?, @N2 = ?, @N3 = ?, @N4 = ?",
       {"2012", "5", "1", "12", "-1", "-1", "4", "1", "1", "2"}, {"4.1.1.2.03 - C"},
       {b12 + "&nivel1=4&nivel2=1&nivel3=1&nivel4=2&nivel5=3"}, "C ", "C"},
      {"level 6, 2012",
       [&] { return r.MontaReceitaCategoriaNivel6("2012", "1", "12", "-1", "-1", "4", "1", "1", "2", "3", 6, "", 1, 0); },
       "", {}, {"4.1.1.2.03.01 - D"}, {b12 + "&nivel1=4&nivel2=1&nivel3=1&nivel4=2&nivel5=3&nivel6=1"},
       "Subalínea: ", ""},
      {"level 7, 2012: a one-row result shows its row; the code travels as stored",
       [&] {
         return r.MontaReceitaCategoriaNivel7("2012", "1", "12", "-1", "-1", "1", "1", "1", "2", "3", "12", 7, "0", 0, 0);
       },
       "exec up_CP_ReceitaCategoriaNiveis" + f + ", @N1 = ?, @N2 = ?, @N3 = ?, @N4 = ?, @N5 = ?, @N6 = ?",
       {"2012", "7", "1", "12", "-1", "-1", "1", "1", "1", "2", "3", "12"}, {"1.1.1.2.03.12.00 - Receita X"},
       {b12 + "&nivel1=1&nivel2=1&nivel3=1&nivel4=2&nivel5=3&nivel6=12&nivel7=0"}, "Detalhamento: ", ""},
      {"level 7, 2014, Nivel7 0: nivel 8 and the entry id",
       [&] {
         return r.MontaReceitaCategoriaNivel7("2014", "1", "12", "-1", "-1", "1", "2", "3", "4", "5", "6", 7, "345", 0, 0);
       },
       "", {}, {"1.1.1.2.03.12.00 - Detalhe"},
       {b14 + "&nivel1=1&nivel2=2&nivel3=3&nivel4=4&nivel5=5&nivel6=6&nivel=8&idNatureza=401&Nivel7=1&idNaturezaNivel7=345"},
       "Detalhamento: ", ""},
      {"level 7, 2014, Nivel7 2: Nivel becomes 2, then 3",
       [&] {
         return r.MontaReceitaCategoriaNivel7("2014", "1", "12", "-1", "-1", "1", "2", "3", "4", "5", "6", 7, "x", 2, 99);
       },
       "", {}, {"1.1.1.2.03.12.00 - Detalhe"},
       {b14 + "&nivel1=1&nivel2=2&nivel3=3&nivel4=4&nivel5=5&nivel6=6&nivel=3&idNatureza=401&Nivel7=2&idNaturezaNivel7=99"},
       "Detalhamento: ", ""},
      {"level 8, 2012: four two-digit parts, no link",
       [&] {
         return r.MontaReceitaCategoriaNivel8("2012", "1", "12", "-1", "-1", "1", "1", "1", "2", "3", "12", "0", 32767,
                                              "abc", 0, 0);
       },
       "exec up_CP_ReceitaCategoriaNiveis" + f + ", @N1 = ?, @N2 = ?, @N3 = ?, @N4 = ?, @N5 = ?, @N6 = ?, @N7 = ?",
       {"2012", "8", "1", "12", "-1", "-1", "1", "1", "1", "2", "3", "12", "0"},
       {"1.1.1.2.03.12.00.05 - Receita Y"}, {""}, "Detalhamento: ", ""},
      {"level 8, 2014: no link, navigation values not read",
       [&] {
         return r.MontaReceitaCategoriaNivel8("2014", "1", "12", "-1", "-1", "1", "2", "3", "4", "5", "6", "7", 32767,
                                              "abc", 0, 0);
       },
       "", {}, {"1.1.1.2.03.12.00.05 - Detalhe 8"}, {""}, "Detalhamento: ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened inside the loop so that it records the statements of this case alone.
    db::TraceScope trace;
    std::string html = c.render();
    auto rows = body_rows(html);
    std::vector<std::string> descriptions;
    // The last body row is the totals row. Writing the bound as i + 1 < size also keeps an empty
    // page from wrapping the unsigned size around.
    for (size_t i = 0; i + 1 < rows.size(); ++i) descriptions.push_back(rows[i][0]);
    EXPECT_EQ(descriptions, c.descriptions) << html;
    auto links = row_links(html);
    links.pop_back();  // the totals row
    EXPECT_EQ(links, c.links);
    EXPECT_EQ(legend(html), c.legend);
    EXPECT_EQ(table_title(html), c.title);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()[0], "Totais");
    if (!c.sql.empty()) {
      EXPECT_EQ(r.strSQL, c.sql);
      auto sent = sent_calls(trace);
      // The exact count shows that one page costs one statement, and it guards the access to
      // sent[0].
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].sql, c.sql);
      EXPECT_EQ(sent[0].values, c.values);
    }
    EXPECT_NE(html.find("Nota Explicativa:"), std::string::npos);
    EXPECT_FALSE(r.conexao().connBanco);
  }
}

// Up to 2012 levels 2 to 8 leave out the first of two or more rows; from
// 2013, and on level 1, every row shows.
TEST_F(RevenueLevelTest, FirstRowRule) {
  // Three rows for the same level show that just the first goes: e1 disappears while e2 and e3
  // stay.
  for (int i = 1; i <= 3; ++i) old_row(3, {1, 1, i}, "e" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) old_row(1, {i}, "c" + std::to_string(i));
  // A single row has to be kept, as the rule needs at least two.
  old_row(4, {1, 1, 1, 7}, "only");
  for (int i = 1; i <= 3; ++i) new_row(3, 70 + i, "1.1." + std::to_string(i), "n" + std::to_string(i), "Espécie");
  // Collects the description cells without the totals row, so that the expected lists name data
  // rows only.
  auto descriptions = [](const std::string& html) {
    std::vector<std::string> out;
    auto rows = body_rows(html);
    for (size_t i = 0; i + 1 < rows.size(); ++i) out.push_back(rows[i][0]);
    return out;
  };
  // The own level is 1 rather than 0, so the empty idNatureza is not converted to a number.
  EXPECT_EQ(descriptions(r.MontaReceitaCategoriaNivel3("2012", "1", "12", "-1", "-1", "1", "1", 3, "", 1, 0)),
            (std::vector<std::string>{"1.1.2 - e2", "1.1.3 - e3"}));
  EXPECT_EQ(descriptions(r.MontaReceitaCategoriaNivel4("2012", "1", "12", "-1", "-1", "1", "1", "1", 4, "", 1, 0)),
            (std::vector<std::string>{"1.1.1.7 - only"}));
  // The same call as the first one but for the year, which is all that brings the first row back.
  EXPECT_EQ(descriptions(r.MontaReceitaCategoriaNivel3("2014", "1", "12", "-1", "-1", "1", "1", 3, "", 1, 0)),
            (std::vector<std::string>{"1.1.1 - n1", "1.1.2 - n2", "1.1.3 - n3"}));
  EXPECT_EQ(descriptions(r.MontaReceitaCategoriaNivel1("2012", "1", "12", "-1", "-1", 1, "")),
            (std::vector<std::string>{"1 - c1", "2 - c2", "3 - c3"}));
}

// The next screen decides the links; its family follows FonteRecurso read
// exactly ("-1" only is the economic-category family).
TEST_F(RevenueLevelTest, NextScreenFamily) {
  old_row(4, {1, 1, 1, 7}, "R");
  struct Case {
    const char* hidden;
    const char* fonte;
    bool links;
  };
  // A level 4 page looks up the level 5 screen. Only the exact text "-1" leads to the
  // economic-category screen, so "", "-01" and "7" all depend on the source-of-funds one. Hiding
  // the level 4 screen changes nothing, as the page does not ask about its own level.
  const Case cases[] = {
      {"Tela_ReceitaCategoriaEconomicaNivel5", "-1", false}, {"Tela_ReceitaCategoriaEconomicaNivel5", "", true},
      {"Tela_ReceitaFonteRecursoNivel5", "-1", true},        {"Tela_ReceitaFonteRecursoNivel5", "", false},
      {"Tela_ReceitaFonteRecursoNivel5", "-01", false},      {"Tela_ReceitaFonteRecursoNivel5", "7", false},
      {"Tela_ReceitaFonteRecursoNivel4", "7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hidden) + " / '" + c.fonte + "'");
    // Writes the whole document anew, so screens hidden by the previous case are shown again.
    wh.hide({c.hidden});
    std::string html = r.MontaReceitaCategoriaNivel4("2012", "1", "12", "-1", c.fonte, "1", "1", "1", 4, "", 1, 0);
    // Losing the link must not lose the row: the description is still there in every case.
    EXPECT_EQ(!row_links(html)[0].empty(), c.links);
    EXPECT_EQ(body_rows(html)[0][0], "1.1.1.7 - R");
  }
  // Level 8 never links, whatever the document says.
  old_row(8, {1, 1, 1, 1, 1, 1, 1, 1}, "x");
  // With two rows the first is left out, so the link checked below is the one of this second row.
  old_row(8, {1, 1, 1, 1, 1, 1, 1, 2}, "y");
  wh.hide({});
  EXPECT_EQ(row_links(r.MontaReceitaCategoriaNivel8("2012", "1", "12", "-1", "-1", "1", "1", "1", "1", "1", "1", "1", 8,
                                                    "", 0, 0))[0],
            "");
}

// No rows: the two header rows, no title, no totals, the caption, the note.
TEST_F(RevenueLevelTest, EmptyResults) {
  // The test stores no rows, so every call here gives an empty result.
  struct Case {
    const char* what;
    std::function<std::string()> render;
    const char* legend;
  };
  // Levels 1 and 2 take their legend from a row, so without rows only the trailing space is left.
  // Levels 4 and 7 have fixed words that do not depend on data.
  const std::vector<Case> cases = {
      {"level 1", [&] { return r.MontaReceitaCategoriaNivel1("2014", "1", "12", "-1", "-1", 1, ""); }, " "},
      {"level 2", [&] { return r.MontaReceitaCategoriaNivel2("2012", "1", "12", "-1", "-1", "1", 2, "", 1, 0); }, " "},
      {"level 4", [&] { return r.MontaReceitaCategoriaNivel4("2014", "1", "12", "-1", "-1", "1", "1", "1", 4, "7", 0, 0); },
       "Rubrica: "},
      {"level 7", [&] { return r.MontaReceitaCategoriaNivel7("2014", "1", "12", "-1", "-1", "1", "1", "1", "1", "1", "1", 7, "7", 0, 0); },
       "Detalhamento: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string html = c.render();
    EXPECT_TRUE(body_rows(html).empty());
    EXPECT_EQ(legend(html), c.legend);
    EXPECT_EQ(table_title(html), "");
    EXPECT_EQ(header_captions(html).size(), 11u);  // seven grouped, four below
    EXPECT_NE(html.find("Nota Explicativa:"), std::string::npos);
    EXPECT_FALSE(r.conexao().connBanco);
  }
}

// Every failure is the level's error text, with the connection closed.
TEST_F(RevenueLevelTest, ErrorTexts) {
  // Stored so that the year and level failures cannot be put down to an empty table.
  old_row(1, {1}, "A");
  struct Case {
    const char* what;
    std::function<std::string()> render;
    std::string text;
    bool sent;  // the statement ran before the failure
  };
  // The order of work decides `sent`. The year and Nivel + 1 are evaluated after the statement, so
  // 32767 + 1 fails when the call has already gone out. With own level 0, idNatureza is converted
  // to a 16-bit number before it, so "", "abc" and 40000 stop the page with nothing sent, and the
  // year makes no difference.
  const std::vector<Case> cases = {
      {"a year that is no number", [&] { return r.MontaReceitaCategoriaNivel1("SELECIONE", "1", "12", "-1", "-1", 1, ""); },
       "Um Erro Ocorreu: Receita Categoria Nivel 1 - 13 - ", true},
      {"Nivel past the 16-bit range", [&] { return r.MontaReceitaCategoriaNivel1("2012", "1", "12", "-1", "-1", 32767, ""); },
       "Um Erro Ocorreu: Receita Categoria Nivel 1 - 6 - ", true},
      {"an empty idNatureza with Nivel4 0, also in 2012",
       [&] { return r.MontaReceitaCategoriaNivel4("2012", "1", "12", "-1", "-1", "1", "1", "1", 4, "", 0, 0); },
       "Um Erro Ocorreu: Receita Categoria Nivel 4 - 13 - ", false},
      {"idNatureza abc at level 7",
       [&] { return r.MontaReceitaCategoriaNivel7("2014", "1", "12", "-1", "-1", "1", "1", "1", "1", "1", "1", 7, "abc", 0, 0); },
       "Um Erro Ocorreu: Receita Categoria Nivel 7 - 13 - ", false},
      {"an idNatureza past 16 bits",
       [&] { return r.MontaReceitaCategoriaNivel2("2014", "1", "12", "-1", "-1", "1", 2, "40000", 0, 0); },
       "Um Erro Ocorreu: Receita Categoria Nivel 2 - 6 - ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::TraceScope trace;
    std::string html = c.render();
    // rfind with position 0 matches at the start only, so the error text must open the output and
    // no part of a page may come before it. What follows the prefix is left open.
    EXPECT_EQ(html.rfind(c.text, 0), 0u) << html;
    EXPECT_EQ(sent_calls(trace).size(), c.sent ? 1u : 0u);
    EXPECT_FALSE(r.conexao().connBanco);
  }
  // Comes after the loop because the procedure is gone for the rest of the test. The failure now
  // comes from the database, and its message has to name the missing procedure.
  wh.drop(kNiveis);
  std::string html = r.MontaReceitaCategoriaNivel1("2012", "1", "12", "-1", "-1", 1, "");
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Receita Categoria Nivel 1 - ", 0), 0u) << html;
  EXPECT_NE(html.find("up_CP_ReceitaCategoriaNiveis"), std::string::npos) << html;
  EXPECT_FALSE(r.conexao().connBanco);
}

// Hostile filters stay bound values and percent-encoded link values; a
// hostile description is inert in its cell, the title and the legend.
TEST_F(RevenueLevelTest, HostileValues) {
  // Uses row() directly because old_row() takes integer codes. The outer single quotes belong to
  // the SQL literal, so the stored values start with the double quote.
  wh.row(kNiveis, 2012, 2, {{"cd_CategoriaNivel1", "1"}, {"cd_CategoriaNivel2", "'\"><script>x</script>'"},
                            {"ds_CatEconomica", "'\"><script>alert(1)</script>'"}});
  db::TraceScope trace;
  std::string html = r.MontaReceitaCategoriaNivel2("2012", "1; DROP TABLE x", "12", "-1", "-1", "1'\"><script>", 2,
                                                   "", 1, 0);
  EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
  // The code column is escaped like the description. The row is listed because it is the only one,
  // so the first-row rule does not remove it.
  EXPECT_EQ(body_rows(html)[0][0], "1.&quot;&gt;&lt;script&gt;x&lt;/script&gt; - &quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;");
  EXPECT_EQ(table_title(html), "&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;");
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sql.find("DROP"), std::string::npos);
  // Index 2 is @MesInicial and index 6 is @N1, after the six shared parameters. Both must arrive
  // exactly as they were passed in.
  EXPECT_EQ(sent[0].values[2], "1; DROP TABLE x");
  EXPECT_EQ(sent[0].values[6], "1'\"><script>");
  // As written into the script link: each "%" of the encoded value as "%25".
  std::string link = row_links(html)[0];
  // The semicolon becomes %3B and then %253B, the space %20 and then %2520.
  EXPECT_NE(link.find("&mesinicial=1%253B%2520DROP%2520TABLE%2520x&"), std::string::npos) << link;
  // nivel1 comes from the argument and nivel2 from the stored row, so both sources of link values
  // are covered.
  EXPECT_NE(link.find("&nivel1=1%2527%2522%253E%253Cscript%253E&nivel2=%2522%253E%253Cscript%253Ex%253C%252Fscript%253E"), std::string::npos)
      << link;
}

}  // namespace
}  // namespace lumetra
