// The assessed revenue pages run as the host runs them: the page by nature
// level (levels, the history step, dates, the nature filter, the unit names
// of the consolidated entity's entries, exports) and the drill pages by
// month, accounting type and tax (golden files, bound whole numbers, links,
// exports, error texts).
#include <gtest/gtest.h>

#include "core/mod_basico.h"
#include "revenue/ar_lancado.h"
#include "revenue/tax_fixture.h"

namespace lumetra {
namespace {

using namespace testing;

// GoogleTest builds a new fixture object for each test, so wh starts fresh every time and the
// screens hidden in DrillPageDetails stay within that test's own warehouse.
class ARLancadoTest : public ::testing::Test {
 protected:
  TaxWarehouse wh;

  // Each call returns a separate report with its connection settings filled in. URLLink is the
  // prefix of every link expected below, so changing it here means changing those strings too.
  std::shared_ptr<ARLancado> report() {
    auto r = std::make_shared<ARLancado>();
    r->URLLink = "Lancado.aspx?visao=2";
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela";
    return r;
  }
};

// ---- By nature level ----

TEST_F(ARLancadoTest, HistoryStepShowsTheLevelAbove) {
  auto r = report();
  db::TraceScope trace;
  // The arguments run level, year, first date, last date, nature filter, history flag,
  // tipoArquivo, unit. With the flag true the level asked is lowered by one before it is bound:
  // "3" gives @Nivel 2, while the row links lead on to nivel=3. The golden file is numbered by the
  // bound level.
  std::string html = r->MontaReceitaLancadasNaturezaMultNiveis("3", "2020", "", "", "", true, 0, "1");
  expect_revenue_golden("lancado_natureza_2", html);
  auto s = tax_statements(trace);
  ASSERT_EQ(s.size(), 1u);
  // strSQL keeps the statement with its ? marks; the values are checked apart, through the trace,
  // in the same order as the parameters.
  EXPECT_EQ(r->strSQL,
            "exec UP_AR_RECEITAS_LANCADAS @Nivel = ?, @Ano = ?, @DataInicial = ?, @DataFinal = ?, "
            "@NumeNaturezaReceita = ?, @UnidadeGestora = ?");
  // Level and year are bound as whole numbers, while dates, filter and unit stay text. An argument
  // left empty is still bound, as an empty string, so the positions never shift.
  EXPECT_EQ(s[0].values, (std::vector<Variant>{Variant(int32_t{2}), Variant(int32_t{2020}), Variant(""), Variant(""),
                                               Variant(""), Variant("1")}));
  EXPECT_TRUE(has(html, "legenda=\"&lt;div style=&#39;float: left; width: 120px&#39;&gt;Origem&lt;/div&gt;\""));
  // The key of 4.1.1.0 - Impostos at level 2 is 41.
  EXPECT_EQ(links_of(html), std::vector<std::string>{"Lancado.aspx?visao=2&ano=2020&dtDataInicial=&dtDataFinal="
                                                      "&nivel=3&codigoReceita=41"});
  EXPECT_TRUE(has(html, ">41</a></td>"));
  EXPECT_FALSE(has(html, ">Totais<"));
  // The report holds no connection once the page is returned; the tests below check the same after
  // exports and after errors.
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(ARLancadoTest, StepBackFromLevelOne) {
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaReceitaLancadasNaturezaMultNiveis("1", "2020", "", "", "", true, 0, "1");
  expect_revenue_golden("lancado_natureza_0", html);
  // "1" with the history flag gives level 0, which the step back does not clamp to 1.
  EXPECT_EQ(tax_statements(trace)[0].values[0], Variant(int32_t{0}));
  EXPECT_TRUE(has(html, "legenda=\"&lt;div style=&#39;float: left; width: 120px&#39;&gt;&lt;/div&gt;\""));
  EXPECT_FALSE(has(html, "Class_TituloCorFundo")) << "no title";
  // A Null description is an empty cell and an empty key.
  const std::string base = "Lancado.aspx?visao=2&ano=2020&dtDataInicial=&dtDataFinal=&nivel=1&codigoReceita=";
  // The second row has the Null description, so its link ends right after "codigoReceita=".
  EXPECT_EQ(links_of(html), (std::vector<std::string>{base + "1", base}));
  // The same report object is used again, now for level 1 ("2" less one), whose links lead to
  // nivel=2.
  html = r->MontaReceitaLancadasNaturezaMultNiveis("2", "2020", "", "", "", true, 0, "1");
  EXPECT_TRUE(has(html, "Categoria Econômica</div>"));
  EXPECT_TRUE(has(html, "Categoria Econômmica&lt;/div&gt;"));
  EXPECT_TRUE(has(html, "&nivel=2&codigoReceita=1"));
}

TEST_F(ARLancadoTest, DatesAndNatureFilter) {
  // The first three fields are what the caller passes, the next two what the procedure must
  // receive, and link is what the row's URL must repeat.
  struct Case {
    const char* inicial;
    const char* final_;
    const char* filter;
    const char* bound_inicial;
    const char* bound_final;
    const char* link;  // the pairs after the year
  };
  // Dates come in as dd/mm/yyyy and are bound and linked as yyyy-mm-dd: 29/02/2020 becomes
  // 2020-02-29. A last date without a first one drops both. The NumNaturezaReceitas pair is in the
  // link only when a filter was given.
  const Case cases[] = {
      {"01/02/2020", "29/02/2020", "", "2020-02-01", "2020-02-29", "&dtDataInicial=2020-02-01&dtDataFinal=2020-02-29"},
      {"", "31/12/2020", "", "", "", "&dtDataInicial=&dtDataFinal="},
      {"01/01/2020", "31/12/2020", "41", "2020-01-01", "2020-12-31",
       "&dtDataInicial=2020-01-01&dtDataFinal=2020-12-31&NumNaturezaReceitas=41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inicial);
    auto r = report();
    db::TraceScope trace;
    // With the history flag false level "2" is used as it stands, so the links go to nivel=3, just
    // as they do for "3" with the flag true.
    std::string html = r->MontaReceitaLancadasNaturezaMultNiveis("2", "2020", c.inicial, c.final_, c.filter, false, 0, "1");
    auto s = tax_statements(trace);
    ASSERT_EQ(s.size(), 1u);
    // Positions 2, 3 and 4 are @DataInicial, @DataFinal and @NumeNaturezaReceita; reordering the
    // procedure's parameters would break these checks.
    EXPECT_EQ(s[0].values[2], Variant(c.bound_inicial));
    EXPECT_EQ(s[0].values[3], Variant(c.bound_final));
    EXPECT_EQ(s[0].values[4], Variant(c.filter));
    EXPECT_EQ(links_of(html),
              std::vector<std::string>{std::string("Lancado.aspx?visao=2&ano=2020") + c.link + "&nivel=3&codigoReceita=41"});
  }
  // A hostile filter is one bound value.
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaReceitaLancadasNaturezaMultNiveis("2", "2020", "", "", "11' OR '1'='1", false, 0, "1");
  EXPECT_TRUE(has(html, "Não há informações de Receitas Lançadas para o filtro selecionado."));
  EXPECT_EQ(tax_statements(trace)[0].values[4], Variant("11' OR '1'='1"));
}

TEST_F(ARLancadoTest, EntriesOfTheConsolidatedEntityNameTheirUnits) {
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaReceitaLancadasNaturezaMultNiveis("7", "2020", "", "", "", false, 0, "999");
  expect_revenue_golden("lancado_natureza_7_999", html);
  auto s = tax_statements(trace);
  // Two rows give 1 + 2 x 2 = 5 statements: s[1] and s[2] serve the first row, s[3] and s[4] the
  // second. The catalogue is read again for each row.
  ASSERT_EQ(s.size(), 5u) << "the procedure, then two look-ups per row";
  EXPECT_TRUE(has(s[1].sql, "SELECT NM_DBDESTINO FROM [MASTER_DW].dbo.DBDESTINO WHERE DT_ANOEXERCICIO = ?"));
  EXPECT_EQ(s[1].values, std::vector<Variant>{Variant("2020")});
  // The first look-up finds the year's database, and its name becomes part of the second
  // statement's text because SQL Server takes no parameter for a database name. The unit code is
  // still bound, as a whole number.
  EXPECT_TRUE(has(s[2].sql, "[DW_LC131_FC_2020].dbo.CP_Dim_UnidadeGestora"));
  EXPECT_EQ(s[2].values, std::vector<Variant>{Variant(int32_t{1})});
  EXPECT_EQ(s[4].values, std::vector<Variant>{Variant(int32_t{77})});
  EXPECT_TRUE(has(html, ">PREFEITURA &lt;MUNICIPAL&gt;</td>"));
  EXPECT_TRUE(has(html, ">Consolidada</td>")) << "a unit without movements";
  EXPECT_TRUE(has(html, ">10/02/2020</td>"));
  EXPECT_TRUE(links_of(html).empty());
  // strSQL holds the last statement run, which here is the unit look-up and not the procedure.
  EXPECT_TRUE(has(r->strSQL, "u.cd_UnidadeGestora = ?")) << r->strSQL;

  // A database name with "]" is one bracketed name.
  trace.clear();
  html = r->MontaReceitaLancadasNaturezaMultNiveis("7", "2019", "", "", "", false, 0, "999");
  EXPECT_TRUE(has(html, ">FUNDO DE SAÚDE</td>")) << html;
  // Inside brackets a "]" must be doubled, so DW_LC131_FC]2019 is written [DW_LC131_FC]]2019].
  // Index 2 is again the first row's name look-up, since the trace was cleared before this render.
  EXPECT_TRUE(has(tax_statements(trace)[2].sql, "[DW_LC131_FC]]2019].dbo.CP_Dim_UnidadeGestora"));
  // A year the catalogue lacks.
  html = r->MontaReceitaLancadasNaturezaMultNiveis("7", "2018", "", "", "", false, 0, "999");
  EXPECT_TRUE(has(html, ">Consolidada</td>"));
  // With no database name the unit query is not run, so strSQL still holds the catalogue query and
  // the unit shows the fallback name.
  EXPECT_TRUE(has(r->strSQL, "DBDESTINO")) << r->strSQL;
  // Another unit: no unit column, no look-up.
  trace.clear();
  html = r->MontaReceitaLancadasNaturezaMultNiveis("7", "2020", "", "", "", false, 0, "1");
  EXPECT_EQ(tax_statements(trace).size(), 1u);
  EXPECT_FALSE(has(html, "Unidade Gestora"));
  EXPECT_TRUE(has(html, ">Data Lançamento</th>"));
  EXPECT_TRUE(has(r->strSQL, "exec UP_AR_RECEITAS_LANCADAS"));
}

TEST_F(ARLancadoTest, NoRowsPageAndFile) {
  auto r = report();
  std::string html = r->MontaReceitaLancadasNaturezaMultNiveis("4", "2017", "", "", "", false, 0, "1");
  expect_revenue_golden("lancado_natureza_vazio", html);
  // On this page an export without rows still writes a file holding the message, unlike the drill
  // pages, which return HTML in that case.
  std::string path = r->MontaReceitaLancadasNaturezaMultNiveis("4", "2017", "", "", "", false, 1, "1");
  // This has to be an ASSERT: the next check opens the returned text as a path, which makes sense
  // only if it lies under the export folder.
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  EXPECT_TRUE(has(read_file(path), "para o filtro selecionado."));
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(ARLancadoTest, NatureErrorsNameNoReport) {
  auto r = report();
  // A unit or level that is not a number ends in error 13, type mismatch, which comes back as the
  // page's text and is not thrown to the caller. The prefix has no report name, where the drill
  // pages put "Lancado - ".
  std::string html = r->MontaReceitaLancadasNaturezaMultNiveis("7", "2020", "", "", "", false, 0, "abc");
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: 13 - ", 0), 0u) << html;
  html = r->MontaReceitaLancadasNaturezaMultNiveis("x", "2020", "", "", "", true, 0, "1");
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: 13 - ", 0), 0u) << html;
  EXPECT_FALSE(r->conexao().connBanco);
}

// ---- By month, accounting type and tax ----

TEST_F(ARLancadoTest, DrillPages) {
  struct Case {
    const char* golden;
    // Only tipoArquivo is left open, so one case can be rendered as a page, as a page without the
    // note and as a file.
    std::function<std::string(ARLancado&, int16_t)> render;
    std::string sql;
    std::vector<Variant> values;
    std::vector<std::string> links;
  };
  const std::string base = "Lancado.aspx?visao=2&ano=2020";
  // The three pages form a chain: the month page's links add mesinicial, the type page's add
  // tipocontab, and the tax page is the last step and has none. Text arguments are bound as whole
  // numbers, "3" as 3.
  const Case cases[] = {
      {"lancado_mes", [](ARLancado& r, int16_t t) { return r.MontaLancado_DetalhamentoMes("2020", t); },
       "exec up_AR_Lancado_Tributo_DetalhamentoMes @Exercicio = ?", {Variant(int32_t{2020})},
       {base + "&mesinicial=3", base + "&mesinicial=4", base + "&mesinicial=12"}},
      {"lancado_tipo", [](ARLancado& r, int16_t t) { return r.MontaLancado_TipoContabil("2020", "3", t); },
       "exec up_AR_Lancado_TipoContabil @Exercicio = ?, @Mes = ?", {Variant(int32_t{2020}), Variant(int32_t{3})},
       {base + "&mesinicial=3&tipocontab=7", base + "&mesinicial=3&tipocontab=8", base + "&mesinicial=3&tipocontab=9"}},
      {"lancado_tributo", [](ARLancado& r, int16_t t) { return r.MontaLancado_Tributo("2020", "3", "7", t); },
       "exec up_AR_Lancado_Tributo @Exercicio = ?, @Mes = ?, @TipoContabil = ?",
       {Variant(int32_t{2020}), Variant(int32_t{3}), Variant(int32_t{7})}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    auto r = report();
    // A value other than 0 is set first, so the later check for 0 shows that rendering the page
    // resets it.
    set_lc_navigation_origin(4);
    db::TraceScope trace;
    std::string html = c.render(*r, 0);
    expect_revenue_golden(c.golden, html);
    EXPECT_EQ(r->strSQL, c.sql);
    // The trace is read before the two further renders below, which run while it is still open and
    // could add statements of their own to the count.
    auto s = tax_statements(trace);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].values, c.values);
    EXPECT_EQ(links_of(html), c.links);
    EXPECT_EQ(lc_navigation_origin(), 0);
    EXPECT_FALSE(has(html, ">Totais<"));
    EXPECT_EQ(occurrences(html, "Nota Explicativa:"), 1);
    // A negative tipoArquivo: the page without the note; 1: a file.
    EXPECT_FALSE(has(c.render(*r, -1), "Nota Explicativa:"));
    std::string path = c.render(*r, 1);
    ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
    EXPECT_FALSE(has(read_file(path), "Nota Explicativa:"));
    EXPECT_FALSE(r->conexao().connBanco);
  }
}

TEST_F(ARLancadoTest, DrillPageDetails) {
  auto r = report();
  // A Null part makes the assessed value R$ 0,00; an empty name is "&nbsp;".
  std::string mes = r->MontaLancado_DetalhamentoMes("2020", 0);
  EXPECT_TRUE(has(mes, ">Março</a></td>"));
  EXPECT_TRUE(has(mes, ">R$ 125,00</a></td>"));
  EXPECT_TRUE(has(mes, ">R$ 0,00</a></td>"));
  EXPECT_EQ(items_per_page(), 100);
  std::string tipo = r->MontaLancado_TipoContabil("2020", "3", 0);
  EXPECT_TRUE(has(tipo, ">&nbsp;</a></td>"));
  std::string tributo = r->MontaLancado_Tributo("2020", "3", "7", 0);
  // Four matches are two data rows with two such cells each.
  EXPECT_EQ(occurrences(tributo, "exibir=\"0\""), 4) << "two cells a row, none in the header";

  // Hidden next screens leave the rows without links.
  wh.hide({"Tela_ReceitaLancadaTipoContabil", "Tela_ReceitaLancadaTipoTributo"});
  // The same report object rendered these pages before the screens were hidden, so visibility must
  // be looked up at each render and not remembered from an earlier one.
  EXPECT_TRUE(links_of(r->MontaLancado_DetalhamentoMes("2020", 0)).empty());
  EXPECT_TRUE(links_of(r->MontaLancado_TipoContabil("2020", "3", 0)).empty());

  // No rows: the empty-result HTML, for an export as well.
  for (int16_t t : {0, 1}) {
    std::string html = r->MontaLancado_TipoContabil("2020", "5", t);
    EXPECT_TRUE(has(html, "Não há informações de receita para o período selecionado.")) << html;
    EXPECT_FALSE(has(html, "Nota Explicativa:"));
  }
  // "março" cannot become the whole number bound as @Mes, so the page returns error 13 as text,
  // and the connection is released on this path too.
  std::string error = r->MontaLancado_Tributo("2020", "março", "7", 0);
  EXPECT_EQ(error.rfind("Um Erro Ocorreu: Lancado - 13 - ", 0), 0u) << error;
  EXPECT_FALSE(r->conexao().connBanco);
}

}  // namespace
}  // namespace lumetra
