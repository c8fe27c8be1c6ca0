// The tax revenue drill-down run as the host runs it against a small
// warehouse: whole pages of each step (golden files), the statements and
// bound values, the links and paging, the load types, the error texts.
#include <gtest/gtest.h>

#include "core/mod_basico.h"
#include "platform/hosting/registry.h"
#include "revenue/ar_receitas.h"
#include "revenue/tax_fixture.h"

namespace lumetra {
namespace {

using namespace testing;

// Every test gets a new fixture object from gtest, so `wh` is built anew each time. Tests change
// it in place (hidden screens, updated rows) and then call the same report object again to see the
// effect.
class ARReceitasTest : public ::testing::Test {
 protected:
  TaxWarehouse wh;

  // The `visao=3` in the default link is what the expected row links start with, so changing it
  // breaks the link lists in the tests below.
  std::shared_ptr<ARReceitas> report(const std::string& link = "Tributos.aspx?visao=3") {
    auto r = std::make_shared<ARReceitas>();
    r->URLLink = link;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela";
    return r;
  }
};

TEST_F(ARReceitasTest, MonthPage) {
  auto r = report();
  // A nonzero origin is set first, so the 0 checked at the end can only come from the page itself.
  set_lc_navigation_origin(3);
  db::TraceScope trace;
  std::string html = r->MontaReceitasPeriodo("2020");
  expect_revenue_golden("receitas_mes", html);
  auto s = tax_statements(trace);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(r->strSQL, "exec up_AR_Receitas_Periodo @Ano = ?");
  EXPECT_EQ(s[0].values, std::vector<Variant>{Variant("2020")});
  // Month 13 is linked like any other month, although its name cell is empty.
  EXPECT_EQ(links_of(html), (std::vector<std::string>{"Tributos.aspx?visao=3&ano=2020&mes=1",
                                                       "Tributos.aspx?visao=3&ano=2020&mes=3",
                                                       "Tributos.aspx?visao=3&ano=2020&mes=13"}));
  // A Null part makes its sum R$ 0,00; month 13 has no name.
  EXPECT_TRUE(has(html, ">Março</a></td>"));
  EXPECT_TRUE(has(html, "R$ 0,00"));
  EXPECT_EQ(occurrences(html, ">Totais<"), 1);
  EXPECT_EQ(occurrences(html, "Nota Explicativa:"), 1);
  EXPECT_EQ(lc_navigation_origin(), 0);
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(ARReceitasTest, MonthPageWithoutRowsOrLinks) {
  auto r = report();
  set_lc_navigation_origin(3);
  std::string html = r->MontaReceitasPeriodo("2019");
  expect_revenue_golden("receitas_mes_vazio", html);
  EXPECT_FALSE(has(html, "Nota Explicativa:"));
  EXPECT_EQ(lc_navigation_origin(), 3) << "the month page sets the origin only with rows";
  EXPECT_FALSE(r->conexao().connBanco);

  // Hiding the next screen keeps the rows but drops their anchors: the month name is then followed
  // directly by `</td>` instead of `</a></td>`.
  wh.hide({"Tela_ReceitasTipoContabil"});
  html = r->MontaReceitasPeriodo("2020");
  EXPECT_TRUE(links_of(html).empty());
  EXPECT_TRUE(has(html, ">Janeiro</td>"));
}

TEST_F(ARReceitasTest, AccountingTypesOfAMonth) {
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaReceitasTipoContabil("2020", 6, 1, "H1");
  expect_revenue_golden("receitas_tipo", html);
  EXPECT_EQ(r->strSQL, "exec up_AR_Receitas_TipoContabil @Ano = ?, @Mes = ?");
  auto s = tax_statements(trace);
  ASSERT_EQ(s.size(), 1u);
  // The year stays text while the month is bound as a 16-bit integer. The load-type page below
  // takes its month as text and binds it as text.
  EXPECT_EQ(s[0].values, (std::vector<Variant>{Variant("2020"), Variant(int16_t{6})}));
  // A Null or empty name is "&nbsp;"; a hostile code stays one link value.
  EXPECT_EQ(occurrences(html, ">&nbsp;</a></td>"), 2);
  // The last code is escaped twice. The `&` in it becomes `%26` as a link value, then `%2526` once
  // the percent sign is escaped for the script link; the space goes from `%20` to `%2520` in the
  // same way.
  EXPECT_EQ(links_of(html), (std::vector<std::string>{
                                 "Tributos.aspx?visao=3&ano=2020&mes=6&tpmov=10&numpaghist=1",
                                 "Tributos.aspx?visao=3&ano=2020&mes=6&tpmov=11&numpaghist=1",
                                 // The percent signs are written "%25" in a javascript: link.
                                 "Tributos.aspx?visao=3&ano=2020&mes=6&tpmov=A%2526B%2520%253Cc%253E%2527d&numpaghist=1"}));
  EXPECT_FALSE(has(html, "tbPageTop\""));
}

// The paging of the accounting-type page over 250, 200, 120, 100 and 150
// types (months 1 to 5), as rows shown and the bottom bar's links.
TEST_F(ARReceitasTest, AccountingTypePages) {
  // Read {1, 3, 201, 250, 3, 2, 0} as month 1, page 3: types 201 to 250, a bar of 3 pages, a link
  // back to page 2 and no next link. The edges are 200 types making exactly 2 pages, 100 types
  // having no bar even when page 2 is asked for, and page 0 showing no rows but still a bar whose
  // next link asks for page 1.
  struct Case {
    int16_t mes, page;
    int first, last;    // the rows shown ("Tipo N"), 0 for none
    int pages;          // the bar's page count, 0 for no bar
    int previous, next; // the pages the bar's links ask, 0 for none
  };
  const Case cases[] = {
      {1, 2, 101, 200, 3, 1, 3}, {1, 3, 201, 250, 3, 2, 0}, {2, 2, 101, 200, 2, 1, 0}, {3, 2, 101, 120, 2, 1, 0},
      {4, 1, 1, 100, 0, 0, 0},   {4, 2, 0, 0, 0, 0, 0},     {5, 0, 0, 0, 2, 0, 1},
  };
  // The paging links carry `visao=2` although the report was given `visao=3`; only the row links
  // keep the 3.
  const std::string pages = "Tributos.aspx?visao=2&ano=2020&mes=";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "month " << c.mes << " page " << c.page);
    auto r = report();
    // Starting from 7 shows that the method sets the page size of 100 itself and does not depend
    // on the value left by an earlier page.
    set_items_per_page(7);
    std::string html = r->MontaReceitasTipoContabil("2020", c.mes, c.page, "H1");
    EXPECT_EQ(items_per_page(), 100);
    auto rows = body_rows(html);
    // The totals row is not a type, so it is dropped before counting. The empty check must come
    // first, because `back()` on an empty vector is undefined.
    if (!rows.empty() && rows.back()[0] == "Totais") rows.pop_back();
    if (c.first == 0) {
      EXPECT_TRUE(rows.empty()) << html;
    } else {
      // This must be an ASSERT, since `front()` and `back()` below need at least one row. For page
      // 2 of month 1 the count is 200 - 101 + 1 = 100.
      ASSERT_EQ(rows.size(), static_cast<size_t>(c.last - c.first + 1));
      EXPECT_EQ(rows.front()[0], "Tipo " + std::to_string(c.first));
      EXPECT_EQ(rows.back()[0], "Tipo " + std::to_string(c.last));
      // Row links keep the host's "visao" and name the page to come back to.
      EXPECT_EQ(links_of(html).front(), "Tributos.aspx?visao=3&ano=2020&mes=" + std::to_string(c.mes) + "&tpmov=" +
                                            std::to_string(c.first) + "&numpaghist=" + std::to_string(c.page));
    }
    size_t bar = html.find("<table id=\"tbPageBottom\"");
    if (c.pages == 0) {
      EXPECT_EQ(bar, std::string::npos);
      continue;
    }
    ASSERT_NE(bar, std::string::npos);
    // Only the bottom bar's own markup is searched, up to its closing tag, so a link elsewhere on
    // the page cannot satisfy the checks.
    std::string bottom = html.substr(bar, html.find("</table>", bar) - bar);
    // The `H1` passed as the method's last argument comes back inside the `ExcluirHistorico` call,
    // ahead of the navigation.
    const std::string start = "exibirAguarde();ExcluirHistorico('H1');location.href='" + pages + std::to_string(c.mes) +
                              "&numpag=";
    // The quote right after the number ends the match, so page 1 is not mistaken for page 10.
    auto linked = [&](int n, const char* text) { return has(bottom, start + std::to_string(n) + "';\">" + text); };
    EXPECT_EQ(c.previous != 0, has(bottom, "Página&nbsp;anterior"));
    if (c.previous) { EXPECT_TRUE(linked(c.previous, "Página&nbsp;anterior")) << bottom; }
    EXPECT_EQ(c.next != 0, has(bottom, "Próxima&nbsp;página"));
    if (c.next) { EXPECT_TRUE(linked(c.next, "Próxima&nbsp;página")) << bottom; }
    for (int n = 1; n <= c.pages; ++n) {
      if (n != c.page) { EXPECT_TRUE(linked(n, std::to_string(n).c_str())) << n << bottom; }
    }
    // No number may follow the last page: with 3 pages, a link labelled 4 must be absent.
    EXPECT_FALSE(has(bottom, "&numpag=" + std::to_string(c.pages + 1) + "';\">" + std::to_string(c.pages + 1)));
  }
}

TEST_F(ARReceitasTest, AccountingTypePagesKeepTheRowsWalk) {
  // Rows after the page are never read: a failing row past the page is not reached.
  wh.warehouse().exec("DW_LC131", "UPDATE t_tipo SET vl_Lancado = 'x' WHERE mes = 1 AND ordem = 150;");
  auto r = report();
  EXPECT_FALSE(has(r->MontaReceitasTipoContabil("2020", 1, 1, ""), "Um Erro Ocorreu"));
  // `rfind(text, 0) == 0` is a starts-with test: the error text opens the result, with no page
  // markup before it. The message after the dash is left unchecked.
  EXPECT_EQ(r->MontaReceitasTipoContabil("2020", 1, 2, "").rfind("Um Erro Ocorreu: Receitas por Tipo Contabil - ", 0), 0u);
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(ARReceitasTest, LoadTypes) {
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaReceitasSituacao("2020", "6", "10");
  expect_revenue_golden("receitas_situacao", html);
  EXPECT_EQ(r->strSQL, "exec up_AR_Receitas_Situacao @Ano = ?, @Mes = ?, @TipoContabil = ?");
  auto s = tax_statements(trace);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].values, (std::vector<Variant>{Variant("2020"), Variant("6"), Variant("10")}));
  // The attribute lists three load-type names, although four rows are linked below.
  EXPECT_TRUE(has(html, "novocab=\"Situação|Do Exercício|Dívida Ativa|Judicial$$$\""));
  const std::string base = "Tributos.aspx?visao=3&ano=2020&mes=6&tpmov=10&tpcarga=";
  EXPECT_EQ(links_of(html), (std::vector<std::string>{base + "1", base + "2", base + "3", base + "4"}));
  // Each type shows its own parts; type 4 its description alone, outside the totals.
  EXPECT_TRUE(has(html, "R$ 4.500,00"));
  EXPECT_TRUE(has(html, "R$ 5.000,00"));
  EXPECT_TRUE(has(html, "R$ -12,50"));
  EXPECT_EQ(occurrences(html, ">Totais<"), 1);
  // The negative amount is added with its sign: 4.500,00 + 5.000,00 - 12,50 = 9.487,50.
  EXPECT_TRUE(has(html, "R$ 9.487,50"));
}

TEST_F(ARReceitasTest, LoadTypeAloneAndNull) {
  auto r = report();
  // A result made only of the row without amounts has no totals row either, but its name is still
  // linked.
  std::string alone = r->MontaReceitasSituacao("2020", "6", "20");
  EXPECT_TRUE(has(alone, ">Cancelado</a></td>")) << alone;
  EXPECT_FALSE(has(alone, "R$ "));
  EXPECT_FALSE(has(alone, ">Totais<"));
  std::string null_type = r->MontaReceitasSituacao("2020", "6", "30");
  // A Null load type ends the page with error 94, the same number that a Null month gives in
  // ErrorTexts.
  EXPECT_EQ(null_type.rfind("Um Erro Ocorreu: Lançada Situação - 94 - ", 0), 0u) << null_type;
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(ARReceitasTest, TaxMembers) {
  struct Case {
    const char* method;
    int16_t load_type;
    const char* first;  // the first tax's three cells
  };
  const Case cases[] = {
      {"MontaReceitasArrecadadasTributos", 1, "R$ 2.800,00|R$ 50,00|R$ 0,00"},
      {"MontaReceitasLancadasTributos", 2, "R$ 3.000,00|R$ 60,00|R$ 0,00"},
      {"MontaReceitasDeduzidasTributos", 3, "R$ 0,00|R$ 0,00|R$ 0,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    auto r = report();
    set_lc_navigation_origin(2);
    db::TraceScope trace;
    std::vector<Variant> args{Variant("2020"), Variant("6"), Variant("10")};
    // Calling by name through the host layer with text arguments also covers the method's
    // registration and its argument conversion.
    std::string html = to_text(hosting::call(*r, c.method, args));
    expect_revenue_golden(std::string("receitas_tributo_") + std::to_string(c.load_type), html);
    EXPECT_EQ(r->strSQL, "exec up_AR_Receitas_TipoTributo @Ano = ?, @Mes = ?, @TipoContabil = ?, @TipoCarga = ?");
    auto s = tax_statements(trace);
    ASSERT_EQ(s.size(), 1u);
    // The fourth value is not among the arguments: each method supplies its own load type, bound
    // as a 16-bit integer. The statement text is the same for all three.
    EXPECT_EQ(s[0].values,
              (std::vector<Variant>{Variant("2020"), Variant("6"), Variant("10"), Variant(c.load_type)}));
    EXPECT_TRUE(links_of(html).empty());
    EXPECT_EQ(lc_navigation_origin(), 0);
    std::string cells;
    // The pattern takes right-aligned cells that start with `R$ `, and the loop stops after three.
    // The regex needs a name because `sregex_iterator` keeps a pointer to it; `html` must also
    // stay unchanged until the loop ends.
    std::regex cell("<td[^>]*align=\"right\"[^>]*>(R\\$ [^<]*)</td>");
    int n = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), cell); it != std::sregex_iterator() && n < 3; ++it, ++n) {
      cells += (n ? "|" : "") + (*it)[1].str();
    }
    EXPECT_EQ(cells, c.first);

    // The same object is pointed at another database name, so the error path runs after a
    // successful page. The load type appears in the error text.
    r->strData = "DW_INEXISTENTE";
    html = to_text(hosting::call(*r, c.method, args));
    EXPECT_EQ(html.rfind("Um Erro Ocorreu: Tributos " + std::to_string(c.load_type) + " - ", 0), 0u) << html;
    EXPECT_FALSE(r->conexao().connBanco);
  }
}

TEST_F(ARReceitasTest, ErrorTexts) {
  auto r = report();
  r->strData = "DW_INEXISTENTE";
  EXPECT_EQ(r->MontaReceitasPeriodo("2020").rfind("Um Erro Ocorreu: Deduzida Período - ", 0), 0u);
  EXPECT_EQ(r->MontaReceitasTipoContabil("2020", 6, 1, "").rfind("Um Erro Ocorreu: Receitas por Tipo Contabil - ", 0),
            0u);
  EXPECT_EQ(r->MontaReceitasSituacao("2020", "6", "10").rfind("Um Erro Ocorreu: Lançada Situação - ", 0), 0u);
  // A Null month number ends the month page.
  r->strData = "DW_LC131";
  // Months 1 and 3 come before this row in the page, yet the result must start with the error
  // text, so the rows already built do not precede it.
  wh.warehouse().exec("DW_LC131", "UPDATE t_mes SET nr_Mes = NULL WHERE nr_Mes = 13;");
  std::string html = r->MontaReceitasPeriodo("2020");
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Deduzida Período - 94 - ", 0), 0u) << html;
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(ARReceitasTest, HostileValuesStayBound) {
  auto r = report();
  db::TraceScope trace;
  // Bound as one value, the whole string is compared as a type code and matches no row. If it were
  // joined into the statement, the OR could select rows and the empty message would not appear.
  std::string html = r->MontaReceitasSituacao("2020", "6", "10' OR '1'='1");
  EXPECT_TRUE(has(html, "Não há informações de receita para o período selecionado."));
  auto s = tax_statements(trace);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].values.back(), Variant("10' OR '1'='1"));
  EXPECT_FALSE(has(s[0].sql, "OR '1'"));
}

}  // namespace
}  // namespace lumetra
