// The paged-list walker and the subtotal accumulator on results built in
// memory: the page window and paging links of both list profiles (the page
// asked kept, or page 1 for a short result), the page-position text and the
// output switch; the day, month and period rows across pages, their labels,
// Null dates and amounts, and the table's "Totais" row over the data rows.
#include "report/paged_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cell_string.h"
#include "core/mod_basico.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

// One result row: a date (0 for Null) and an amount in cents (-1 for Null).
struct R {
  int y, m, d;
  int64_t cents = 100;
};

// A result of columns dt, n, valor, outro (valor twice, for a second sum).
db::RecordsetRef result(const std::vector<R>& rows) {
  std::vector<db::Column> cols = {{"dt", VarType::Date}, {"n", VarType::Long}, {"valor", VarType::Currency},
                                  {"outro", VarType::Currency}};
  std::vector<Variant> cells;
  int n = 0;
  for (const R& r : rows) {
    cells.push_back(r.y ? Variant(Date::from_parts(r.y, r.m, r.d)) : Variant::null());
    cells.emplace_back(int32_t{++n});
    Variant v = r.cents < 0 ? Variant::null() : Variant(Currency::from_scaled(r.cents * 100));
    cells.push_back(v);
    cells.push_back(v);
  }
  return std::make_shared<db::Recordset>(std::move(cols), std::move(cells));
}
db::RecordsetRef result(int count) { return result(std::vector<R>(count, R{2013, 5, 10})); }

std::shared_ptr<item> data_row(const db::Recordset& rs) {
  auto it = std::make_shared<item>();
  it->Dados = {"r" + TrataNulo(rs.field(1)) + "||left", FormataMoeda(rs.field(2), 2) + "||right"};
  return it;
}

// The first cell's text of every row, then each of the rest's texts.
std::vector<std::string> shape(const tabela& t) {
  std::vector<std::string> out;
  for (const auto& it : t.Items) {
    std::string s;
    for (const std::string& c : it->Dados) s += (s.empty() ? "" : " | ") + std::string(cell_text(c));
    out.push_back(s);
  }
  return out;
}

class PagedListTest : public ::testing::Test {
 public:
  testing::TestWarehouse wh;  // the export folder and a fresh module state
  tabela table;
  PagedCall call;

  void SetUp() override {
    begin_paged_list(0);
    table.CabecalhoTabela = std::make_shared<Cabecalho>();
    table.CabecalhoTabela->colunasNome = std::vector<std::string>{"N||center", "Valor||center"};
    call.codigoHistorico = "H1";
    call.pages_link = "L.aspx?visao=3&a=1&numpag=";
    call.page_link = "L.aspx?visao=3&a=1&numpag=";
  }
  std::string run(db::Recordset& rs, const PagedList& list, SubtotalAccumulator* sums = nullptr) {
    return render_paged_list(rs, table, list, call, data_row, sums);
  }
};

// A page of a result: the rows shown and the paging it leaves.
struct PageCase {
  bool page_one_when_short;
  int rows;
  int16_t asked;
  int first, last;       // rows shown (0, -1: none)
  int pages;             // the bar's page count; 0 without paging
  int previous, next;    // the links' page numbers; 0 for none
  const char* position;  // the page-position text, "" for none
};

TEST_F(PagedListTest, PageWindowAndPagingOfBothProfiles) {
  const PageCase cases[] = {
      // the page asked kept (creditor list)
      {false, 100, 1, 1, 100, 0, 0, 0, ""},
      {false, 101, 1, 1, 100, 2, 0, 2, "Página 1 de 2"},
      {false, 101, 2, 101, 101, 2, 1, 0, "Página 2 de 2"},
      {false, 150, 3, 0, -1, 2, 2, 0, "Página 3 de 2"},
      {false, 150, 0, 0, -1, 2, 0, 1, "Página 0 de 2"},
      {false, 60, 2, 0, -1, 0, 0, 0, ""},
      // page 1 for a short result (commitment list)
      {true, 99, 3, 1, 99, 0, 0, 0, ""},
      {true, 100, 2, 0, -1, 0, 0, 0, ""},
      {true, 101, 2, 101, 101, 2, 1, 0, "Página 2 de 2"},
      {true, 250, 3, 201, 250, 3, 2, 0, "Página 3 de 3"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, page " + std::to_string(c.asked) +
                 (c.page_one_when_short ? " (page one when short)" : ""));
    table = tabela();
    table.CabecalhoTabela = std::make_shared<Cabecalho>();
    table.CabecalhoTabela->colunasNome = std::vector<std::string>{"N||center", "Valor||center"};
    PagedList list;
    list.short_result_page_one = c.page_one_when_short;
    call.page = c.asked;
    auto rs = result(c.rows);
    std::string html = run(*rs, list);

    std::vector<std::string> expected;
    for (int n = c.first; n <= c.last && n > 0; ++n) expected.push_back("r" + std::to_string(n) + " | R$ 1,00");
    EXPECT_EQ(shape(table), expected);
    EXPECT_EQ(table.URLQtdPaginas, c.pages);
    auto link = [](int n) { return n ? "L.aspx?visao=2&a=1&numpag=" + std::to_string(n) : std::string(); };
    EXPECT_EQ(table.URLAntes, link(c.previous));
    EXPECT_EQ(table.URLDepois, link(c.next));
    EXPECT_EQ(table.URLLinkPaginas, c.pages ? "L.aspx?visao=2&a=1&numpag=" : "");
    EXPECT_EQ(table.codigoHistorico, c.pages ? "H1" : "");
    std::string text = *c.position ? std::string("<div id=\"txtPaginacao\" style=\"display:none;\">") + c.position + "</div>"
                                   : std::string();
    EXPECT_EQ(html.substr(0, text.size()), text);
    EXPECT_EQ(html.find("txtPaginacao") != std::string::npos, *c.position != 0);
  }
}

TEST_F(PagedListTest, PageLinksMayCarryPairsAfterTheNumber) {
  call.pages_link = "L.aspx?visao=3&a=1&id=7&numpag=";
  call.page_link_after = "&id=7";
  call.page = 2;
  auto rs = result(250);
  run(*rs, PagedList{});
  EXPECT_EQ(table.URLLinkPaginas, "L.aspx?visao=2&a=1&id=7&numpag=");
  EXPECT_EQ(table.URLAntes, "L.aspx?visao=2&a=1&numpag=1&id=7");
  EXPECT_EQ(table.URLDepois, "L.aspx?visao=2&a=1&numpag=3&id=7");
}

TEST_F(PagedListTest, OutputByTipoArquivo) {
  call.page = 1;
  call.note = "<nota/>";
  PagedList list;
  auto rs = result(150);
  std::string page = run(*rs, list);
  EXPECT_EQ(page.rfind("<div id=\"txtPaginacao\"", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 7), "<nota/>");

  list.position_text = false;
  table = tabela();
  table.CabecalhoTabela = std::make_shared<Cabecalho>();
  table.CabecalhoTabela->colunasNome = std::vector<std::string>{"N", "V"};
  rs = result(150);
  std::string bare_position = run(*rs, list);
  EXPECT_EQ(bare_position.find("txtPaginacao"), std::string::npos);

  for (int16_t kind : {int16_t{-1}, int16_t{2}}) {
    table = tabela();
    table.CabecalhoTabela = std::make_shared<Cabecalho>();
    table.CabecalhoTabela->colunasNome = std::vector<std::string>{"N", "V"};
    call.tipoArquivo = kind;
    rs = result(150);
    std::string out = run(*rs, PagedList{});
    EXPECT_EQ(out.find("txtPaginacao"), std::string::npos) << kind;
    EXPECT_EQ(out.find("<nota/>"), std::string::npos) << kind;
    if (kind > 0) {
      EXPECT_EQ(out.rfind(wh.files(), 0), 0u) << out;
      EXPECT_TRUE(std::filesystem::exists(out));
    } else {
      EXPECT_EQ(out.rfind("<table id=\"tbPageTop\"", 0), 0u) << out;
    }
  }
}

TEST_F(PagedListTest, AnExportMayShowEveryRow) {
  PagedList list;
  list.export_shows_every_row = true;
  call.page = 2;
  call.tipoArquivo = 1;
  auto rs = result(120);
  run(*rs, list);
  EXPECT_EQ(table.Items.size(), 120u);
  EXPECT_EQ(table.URLAntes, "L.aspx?visao=2&a=1&numpag=1");
  EXPECT_EQ(table.URLDepois, "");
}

// Subtotals of `rows` on `page` (100 a page), as the rows' shapes.
std::vector<std::string> subtotalled(PagedListTest& t, const std::vector<R>& rows, int16_t page,
                                     SubtotalLabel label = spanned_label(1), bool second_shown = false) {
  auto rs = result(rows);
  SubtotalAccumulator sums(0, {{2, true}, {3, second_shown}}, std::move(label));
  PagedList list;
  list.short_result_page_one = true;
  list.totals = true;
  t.call.page = page;
  t.table = tabela();
  t.table.CabecalhoTabela = std::make_shared<Cabecalho>();
  t.table.CabecalhoTabela->colunasNome = std::vector<std::string>{"N", "V"};
  render_paged_list(*rs, t.table, list, t.call, data_row, &sums);
  return shape(t.table);
}

TEST_F(PagedListTest, SubtotalsAcrossDaysMonthsAndPages) {
  // Three rows on 10/05, one on 11/05, one on 02/06 of another year.
  std::vector<R> rows = {{2013, 5, 10, 100}, {2013, 5, 10, 250}, {2013, 5, 10, 5}, {2013, 5, 11, 1000},
                         {2014, 6, 2, 7}};
  EXPECT_EQ(subtotalled(*this, rows, 1),
            (std::vector<std::string>{"r1 | R$ 1,00", "r2 | R$ 2,50", "r3 | R$ 0,05",
                                      "Total do dia | R$ 3,55", "r4 | R$ 10,00", "Total do dia | R$ 10,00",
                                      "Total do mês | R$ 13,55", "r5 | R$ 0,07", "Total do dia | R$ 0,07",
                                      "Total do mês | R$ 0,07", "Total do período | R$ 13,62", "Totais | R$ 13,62"}));

  // The same day and month of another year is one group.
  EXPECT_EQ(subtotalled(*this, {{2012, 3, 1, 100}, {2013, 3, 1, 100}}, 1),
            (std::vector<std::string>{"r1 | R$ 1,00", "r2 | R$ 1,00", "Total do dia | R$ 2,00",
                                      "Total do mês | R$ 2,00", "Total do período | R$ 2,00", "Totais | R$ 2,00"}));
}

TEST_F(PagedListTest, GroupsThatEndOnAPageBoundary) {
  // 150 rows of one day: page 1 has no subtotal; page 2 ends with the triple
  // summing all 150 rows; the "Totais" row counts only the page's rows.
  std::vector<R> one_day(150, R{2013, 5, 10, 100});
  std::vector<std::string> first = subtotalled(*this, one_day, 1);
  ASSERT_EQ(first.size(), 101u);
  EXPECT_EQ(first.back(), "Totais | R$ 100,00");
  std::vector<std::string> second = subtotalled(*this, one_day, 2);
  ASSERT_EQ(second.size(), 54u);
  EXPECT_EQ(std::vector<std::string>(second.end() - 4, second.end()),
            (std::vector<std::string>{"Total do dia | R$ 150,00", "Total do mês | R$ 150,00",
                                      "Total do período | R$ 150,00", "Totais | R$ 50,00"}));

  // A day whose last row is row 100 (and a month with it): page 2 opens with
  // its totals, before its first row.
  std::vector<R> split(100, R{2013, 5, 31, 100});
  split.insert(split.end(), 20, R{2013, 6, 1, 100});
  std::vector<std::string> next = subtotalled(*this, split, 2);
  EXPECT_EQ(std::vector<std::string>(next.begin(), next.begin() + 3),
            (std::vector<std::string>{"Total do dia | R$ 100,00", "Total do mês | R$ 100,00", "r101 | R$ 1,00"}));
  EXPECT_EQ(next.back(), "Totais | R$ 20,00");

  // A page past the end: the closing triple alone, and no "Totais" row.
  EXPECT_EQ(subtotalled(*this, one_day, 3),
            (std::vector<std::string>{"Total do dia | R$ 150,00", "Total do mês | R$ 150,00",
                                      "Total do período | R$ 150,00"}));
}

TEST_F(PagedListTest, NullDatesJoinTheCurrentGroupAndNullAmountsCountZero) {
  std::vector<R> rows = {{2013, 5, 10, 100}, {0, 0, 0, 200}, {2013, 5, 10, -1}, {2013, 5, 11, 300}};
  EXPECT_EQ(subtotalled(*this, rows, 1),
            (std::vector<std::string>{"r1 | R$ 1,00", "r2 | R$ 2,00", "r3 | R$ 0,00", "Total do dia | R$ 3,00",
                                      "r4 | R$ 3,00", "Total do dia | R$ 3,00", "Total do mês | R$ 6,00",
                                      "Total do período | R$ 6,00", "Totais | R$ 6,00"}));
  // A Null date first opens no group.
  EXPECT_EQ(subtotalled(*this, {{0, 0, 0, 100}, {2013, 5, 10, 100}}, 1).at(2), "Total do dia | R$ 2,00");
}

TEST_F(PagedListTest, SubtotalCells) {
  auto rs = result({{2013, 5, 10, 123456}});
  SubtotalAccumulator sums(0, {{2, true}, {3, false}, {2, true}}, spanned_label(4));
  std::vector<std::shared_ptr<item>> rows;
  sums.read(*rs, true, rows);
  sums.close(rows);
  ASSERT_EQ(rows.size(), 3u);
  const std::string amount = "R$ 1.234,56||right||style=\"font-weight:bold;white-space: nowrap;\"";
  EXPECT_EQ(rows[0]->Dados, (std::vector<std::string>{
                                "Total do dia||left||colspan=\"4\" style=\"font-weight:bold;\"", amount, amount}));
  EXPECT_EQ(cell_text(rows[2]->Dados[0]), "Total do período");
  for (const auto& r : rows) {
    EXPECT_TRUE(r->excluded_from_totals);
    EXPECT_EQ(r->URL, "");
  }

  // A label with filler cells, and a day-break label of its own.
  SubtotalLabel plain{"left", "style=\"font-weight:bold;\"", {" ||right"}};
  SubtotalLabel day{"left ", " style=\"font-weight:bold;\"", {" - ||center", " - ||center"}};
  auto two = result({{2013, 5, 10, 100}, {2013, 5, 11, 100}});
  SubtotalAccumulator own(0, {{2, true}}, plain);
  own.set_day_break_label(day);
  rows.clear();
  own.read(*two, true, rows);
  two->MoveNext();
  own.read(*two, true, rows);
  own.close(rows);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]->Dados[0], "Total do dia||left || style=\"font-weight:bold;\"");
  EXPECT_EQ(rows[0]->Dados.size(), 4u);
  EXPECT_EQ(rows[1]->Dados, (std::vector<std::string>{"Total do dia||left||style=\"font-weight:bold;\"", " ||right",
                                                      "R$ 1,00||right||style=\"font-weight:bold;white-space: nowrap;\""}));
}

TEST_F(PagedListTest, AnAmountThatIsNotANumberRaises) {
  std::vector<db::Column> cols = {{"dt", VarType::Date}, {"valor", VarType::String}};
  auto rs = std::make_shared<db::Recordset>(
      cols, std::vector<Variant>{Variant(Date::from_parts(2013, 1, 2)), Variant("abc")});
  SubtotalAccumulator sums(0, {{1, true}}, spanned_label(2));
  std::vector<std::shared_ptr<item>> rows;
  try {
    sums.read(*rs, true, rows);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 13);
  }
}

}  // namespace
}  // namespace lumetra
