// The multi-level revenue page and the source-of-funds pages run as the host
// runs them: which procedures run in which order with which values (the
// probe, the history step, the summary or detailed listing), the header and
// row cells each listing gives, links, titles for the state "ES", exports,
// the source list and its application-code detail, error texts.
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

// Runs the multi-level page and the two source-of-funds pages against the fixture warehouse and
// compares the traced procedure calls, the header, the row cells and the links. With all units
// asked, the page first probes the summary procedure. The answer decides between the summary and
// the detailed listing, and a history request adds a step that finds the parent node. In the
// fixture these procedures select rows by node, not by level, so tests keep scenarios apart by
// giving each its own node number.
const char* const kLink = "Receita.aspx?visao=3";
const char* const kSummary = "up_CP_ReceitaNaturezaNiveis_NBCASP";
const char* const kHistory = "up_CP_ReceitaNaturezaNiveis_NBCASP_Historico";
const char* const kDetailed = "up_CP_ReceitaNaturezaNiveis_NBCASP_Detalhada";
// The text that follows the procedure name. The summary, history and detailed procedures take the
// same seven parameters in the same order, so one string serves all three.
const std::string kSeven =
    " @Nivel = ?, @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @FonteRecurso = ?, @idNatureza = ?";

// The warehouse and the page object are new for each test, while changes made inside a test last
// until its end.
class RevenueMultiLevelTest : public ::testing::Test {
 protected:
  RevenueWarehouse wh;
  CPReceitaCategoria r;

  void SetUp() override {
    r.URLLink = kLink;
    r.strConn = "SRV";
    r.strData = "DW_LC131";
    r.caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela";
  }
  // A listed row of `proc` under node `node` in 2014.
  void listed(const char* proc, int node, int id, const std::string& cd, const std::string& ds,
              const std::string& has_next, Fields extra = {}) {
    // `node` goes into the nivel column of the fixture table, where these procedures look for
    // @idNatureza. `id` is the row's own key, the one its link carries.
    extra["id_NaturezaReceita"] = std::to_string(id);
    extra["cd_NaturezaReceita"] = "'" + cd + "'";
    extra["ds_CatEconomica"] = "'" + ds + "'";
    // An SQL literal, "1", "0" or "NULL", because the Null answer is a case of its own.
    extra["haProximo"] = has_next;
    // The level name is a default that `extra` may replace. The four fields above always overwrite
    // what `extra` holds.
    if (!extra.count("ds_Nivel")) extra["ds_Nivel"] = "'Origem'";
    wh.row(proc, 2014, node, extra);
  }
  std::string page(const std::string& nivel, const std::string& ug, int16_t node, bool historico = false,
                   int16_t tipo = 0, const std::string& fonte = "-1") {
    // The year is fixed at 2014, the one listed() stores its rows under.
    return r.MontaReceitaCategoriaMultNiveis(nivel, "2014", "1", "12", ug, fonte, node, historico, tipo);
  }
  // The procedures a call ran, in order, each with its bound values.
  static std::vector<std::string> ran(const db::TraceScope& trace) {
    std::vector<std::string> out;
    for (const SentCall& s : sent_calls(trace)) {
      // Skips the five characters of "exec " and cuts at the next space, which leaves the
      // procedure name.
      std::string line = s.sql.substr(5, s.sql.find(' ', 5) - 5);
      // Values are joined with one space each, so a value that itself begins with a space shows up
      // as two.
      for (const std::string& v : s.values) line += " " + v;
      out.push_back(line);
    }
    return out;
  }
};

const std::vector<std::string> kNineCaptions = {
    "Descrição", "Previsão Atualizada Bruta", "Previsão das Deduções FUNDEB", "Previsão das Deduções Demais",
    "Previsão Atualizada Líquida", "Arrecadação Bruta", "Deduções das Arrecadações FUNDEB",
    "Deduções das Arrecadações Demais", "Arrecadação Líquida"};
// The unit caption goes in front and the date caption at the end, around the nine fixed ones.
std::vector<std::string> captions(bool unit, bool date) {
  std::vector<std::string> c = kNineCaptions;
  if (unit) c.insert(c.begin(), "Unidade Gestora");
  if (date) c.push_back("Data da Arrecadação");
  return c;
}

// Which listing runs, with which header and which cells per row.
TEST_F(RevenueMultiLevelTest, ProbeAndListings) {
  // Node 57: the probe answers true; node 58: false; node 59: no row; 60: Null.
  listed(kSummary, 57, 61, "1.1.0.0", "Tributária", "1", {{"nrNivelSeguinte", "3"}, {"vl_ReceitaArrecadada", "10"}});
  // A row with no level below carries its unit and date cells even in the summary, whose header
  // has neither caption. The row before it has a level below and gives only its description.
  listed(kSummary, 57, 62, "1.2.0.0", "Contribuições", "0",
         {{"ds_UnidadeGestora", "'Prefeitura'"}, {"dt_Arrecadada", "'20140305'"}});
  listed(kSummary, 58, 70, "1.3.0.0", "x", "0");
  listed(kSummary, 60, 71, "1.4.0.0", "y", "NULL");
  // Every node gets a detailed row, also those that should end in the summary, so choosing the
  // wrong listing shows up as different rows and not just as an empty page.
  for (int node : {57, 58, 59, 60}) {
    listed(kDetailed, node, 80, "1.9.0.0", "Detalhe", "0",
           {{"ds_UnidadeGestora", "'Fundo'"}, {"dt_Arrecadada", "'20141231'"}});
  }
  // With a level below the row gets a link, and the detailed listing leaves out its date cell.
  listed(kDetailed, 57, 81, "1.9.1.0", "Com nível abaixo", "1", {{"nrNivelSeguinte", "3"}});
  // A Null answer gives neither the link nor the date cell, so the row differs from both a 1 and a
  // 0.
  listed(kDetailed, 57, 82, "1.9.2.0", "Sem resposta", "NULL");
  const std::string base = std::string(kLink) + "&ano=2014&mesinicial=1&mesfinal=12&unidadegestora=";
  struct Case {
    const char* what;
    std::string ug;
    int16_t node;
    std::vector<std::string> ran;
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> first_cells;  // unit, description and date cells of each row
    std::vector<std::string> links;
  };
  // For all units the summary procedure runs as the probe and, if it finds a level below, once
  // more as the listing. The unit is compared as a number, so " -1" counts as all units, yet it is
  // sent with its space. Unit 2 skips the probe, and its rows lose the unit cell although 'Fundo'
  // is stored. Link values come from the row: nrNivelSeguinte 3 and id 61 give nivel=3 and
  // idNatureza=61.
  const std::vector<Case> cases = {
      {"all units, a level below: the summary",
       "-1", 57,
       {std::string(kSummary) + " 2 2014 1 12 -1 -1 57", std::string(kSummary) + " 2 2014 1 12 -1 -1 57"},
       captions(false, false),
       {{"1.1.0.0 - Tributária"}, {"Prefeitura", "1.2.0.0 - Contribuições", "05/03/2014"}},
       {base + "-1&fonterecurso=-1&nivel=3&idNatureza=61", ""}},
      {"all units, no level below: the detailed listing", "-1", 58,
       {std::string(kSummary) + " 2 2014 1 12 -1 -1 58", std::string(kDetailed) + " 2 2014 1 12 -1 -1 58"},
       captions(true, true), {{"Fundo", "1.9.0.0 - Detalhe", "31/12/2014"}}, {""}},
      {"all units, the probe finds no row", "-1", 59,
       {std::string(kSummary) + " 2 2014 1 12 -1 -1 59", std::string(kDetailed) + " 2 2014 1 12 -1 -1 59"},
       captions(true, true), {{"Fundo", "1.9.0.0 - Detalhe", "31/12/2014"}}, {""}},
      {"a Null answer counts as none; a unit read as a number", " -1", 60,
       {std::string(kSummary) + " 2 2014 1 12  -1 -1 60", std::string(kDetailed) + " 2 2014 1 12  -1 -1 60"},
       captions(true, true), {{"Fundo", "1.9.0.0 - Detalhe", "31/12/2014"}}, {""}},
      {"one unit: no probe, the detailed listing without unit cells", "2", 57,
       {std::string(kDetailed) + " 2 2014 1 12 2 -1 57"}, captions(false, true),
       {{"1.9.0.0 - Detalhe", "31/12/2014"}, {"1.9.1.0 - Com nível abaixo"}, {"1.9.2.0 - Sem resposta"}},
       {"", base + "2&fonterecurso=-1&nivel=3&idNatureza=81", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::TraceScope trace;
    std::string html = page("2", c.ug, c.node);
    EXPECT_EQ(ran(trace), c.ran);
    EXPECT_EQ(header_captions(html), c.captions);
    auto rows = body_rows(html);
    ASSERT_EQ(rows.size(), c.first_cells.size()) << html;
    // Separates the texts from the amounts by the "R$ " prefix, so the cells can be compared
    // without depending on the amounts. The count after it makes sure that all eight amounts are
    // there.
    for (size_t i = 0; i < rows.size(); ++i) {
      std::vector<std::string> text;
      for (const std::string& cell : rows[i]) {
        if (cell.rfind("R$ ", 0) != 0) text.push_back(cell);
      }
      EXPECT_EQ(text, c.first_cells[i]) << "row " << i;
      EXPECT_EQ(rows[i].size() - text.size(), 8u);
    }
    EXPECT_EQ(row_links(html), c.links);
    // Unlike the single-level pages, this one has no totals row.
    EXPECT_EQ(occurrences(html, "Totais"), 0);
    // strSQL keeps the last statement, so the name is taken from the last procedure run and not
    // from the probe.
    EXPECT_EQ(r.strSQL, std::string("exec ") + (c.ran.back().substr(0, c.ran.back().find(' '))) + kSeven);
    EXPECT_FALSE(r.conexao().connBanco);
  }
}

// The history step lists the level above under the node's parent; the next
// screen stays the caller's level's.
TEST_F(RevenueMultiLevelTest, HistoryStep) {
  // Links node 57 to its parent 40, under which the row expected on the page is stored.
  wh.row(kHistory, 2014, 57, {{"id_NaturezaReceitaPai", "40"}});
  // Makes the probe of node 57 find a level below, so the summary is the listing that follows the
  // history step.
  listed(kSummary, 57, 1, "x", "x", "1");
  listed(kSummary, 40, 45, "1.0.0.0", "Pai", "1", {{"nrNivelSeguinte", "4"}});
  // Level 4 is the screen that would count if the next one were worked out from the listed level
  // 3. Hiding it shows that the page uses the caller's level 4 and asks for the level 5 screen.
  wh.hide({"Tela_ReceitaCategoriaEconomicaNivel4"});
  db::TraceScope trace;
  std::string html = page("4", "-1", 57, true);
  // The probe still runs with the caller's level 4 and node 57. The history call already has level
  // 3, and its answer changes the node of the listing to 40.
  EXPECT_EQ(ran(trace), (std::vector<std::string>{std::string(kSummary) + " 4 2014 1 12 -1 -1 57",
                                                  std::string(kHistory) + " 3 2014 1 12 -1 -1 57",
                                                  std::string(kSummary) + " 3 2014 1 12 -1 -1 40"}));
  EXPECT_EQ(body_rows(html)[0][0], "1.0.0.0 - Pai");
  // Family followed by 5: shown, although the level listed is 3.
  EXPECT_NE(row_links(html)[0], "");
  // Replaces the earlier document, so the level 4 screen is shown again and level 5 alone is
  // hidden.
  wh.hide({"Tela_ReceitaCategoriaEconomicaNivel5"});
  EXPECT_EQ(row_links(page("4", "-1", 57, true))[0], "");

  // No parent row, or a Null one, is the error text.
  for (const char* pai : {"NULL", "70000"}) {
    // 70000 does not fit the 16-bit node number and has to fail like the missing value.
    wh.warehouse().exec("DW_LC131", std::string("UPDATE t_rows SET id_NaturezaReceitaPai = ") + pai +
                                        " WHERE proc = '" + kHistory + "';");
    // The caller's level is 4, but the error text names level 3. The page has this one text for
    // all levels, as the failures with level 2 show further down.
    EXPECT_EQ(page("4", "-1", 57, true).rfind("Um Erro Ocorreu: Receita Categoria Nivel 3 - ", 0), 0u) << pai;
  }
  EXPECT_EQ(page("4", "-1", 99, true).rfind("Um Erro Ocorreu: Receita Categoria Nivel 3 - 3021 - ", 0), 0u);
  EXPECT_FALSE(r.conexao().connBanco);
}

// The level as written goes to the procedures; the next screen is its
// number plus one, in the family FonteRecurso picks exactly.
TEST_F(RevenueMultiLevelTest, LevelTextAndNextScreen) {
  // The probe and the listing both read this row, so a missing link in the cases below can only
  // come from the hidden screen.
  listed(kSummary, 57, 61, "1.1", "a", "1", {{"nrNivelSeguinte", "4"}});
  struct Case {
    const char* hidden;
    const char* fonte;
    bool links;
  };
  // Level "03" is read as 3, so the level 4 screen decides and hiding level 3 has no effect.
  // FonteRecurso is compared as text: " -1" falls into the source-of-funds family, although the
  // same text given as the unit would be read as the number -1.
  const Case cases[] = {{"Tela_ReceitaCategoriaEconomicaNivel4", "-1", false},
                        {"Tela_ReceitaCategoriaEconomicaNivel4", " -1", true},
                        {"Tela_ReceitaFonteRecursoNivel4", " -1", false},
                        {"Tela_ReceitaFonteRecursoNivel4", "", false},
                        {"Tela_ReceitaCategoriaEconomicaNivel3", "-1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hidden) + " '" + c.fonte + "'");
    wh.hide({c.hidden});
    db::TraceScope trace;
    std::string html = page("03", "-1", 57, false, 0, c.fonte);
    EXPECT_EQ(!row_links(html)[0].empty(), c.links);
    // The leading zero has to survive, since the procedures get the text and not the number worked
    // out from it.
    EXPECT_EQ(sent_calls(trace).front().values[0], "03");
  }
}

// Titles from the level name; the state "ES" renames two of them.
TEST_F(RevenueMultiLevelTest, TitlesAndStates) {
  // One node for each level name, so the node passed to page() picks the name under test.
  listed(kSummary, 1, 2, "1", "a", "1", {{"ds_Nivel", "'SubCategoria Econômica'"}});
  listed(kSummary, 3, 4, "1", "a", "1", {{"ds_Nivel", "'Fonte'"}});
  listed(kSummary, 5, 6, "1", "a", "1", {{"ds_Nivel", "'Rubrica'"}});
  listed(kSummary, 7, 8, "1", "a", "1", {{"ds_Nivel", "NULL"}});
  struct Case {
    const char* uf;
    int16_t node;
    const char* title;
    const char* legend;
  };
  // In "ES" the names "SubCategoria Econômica" and "Fonte" are titled Origem and Espécie, while
  // the legend keeps the stored name. Titles that are not renamed have two spaces after "por", and
  // a Null name leaves just those.
  const Case cases[] = {
      {"ES", 1, "Receita por Origem", "SubCategoria Econômica "}, {"ES", 3, "Receita por Espécie", "Fonte "},
      {"ES", 5, "Receita por  Rubrica", "Rubrica "},             {"SP", 1, "Receita por  SubCategoria Econômica", "SubCategoria Econômica "},
      {"", 3, "Receita por  Fonte", "Fonte "},                   {"ES", 7, "Receita por  ", " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uf) + " " + c.title);
    // Changed between calls on the same page object, so the page has to read the state anew for
    // each call.
    wh.state(c.uf);
    std::string html = page("2", "-1", c.node);
    EXPECT_EQ(table_title(html), c.title);
    EXPECT_EQ(legend(html), c.legend);
  }
}

// Empty listings, exports, a Null date, and the error texts.
TEST_F(RevenueMultiLevelTest, EmptyExportAndErrors) {
  // Node 90 has no rows at all. The probe finds nothing, so the detailed listing runs and its
  // header, with unit and date, is what remains.
  std::string empty = page("2", "-1", 90);
  EXPECT_TRUE(body_rows(empty).empty());
  EXPECT_EQ(table_title(empty), "");
  EXPECT_EQ(legend(empty), " ");
  EXPECT_EQ(header_captions(empty), captions(true, true));

  // With tipoArquivo 1 the return value is the path of the written file, under the warehouse's
  // file directory, and not HTML.
  std::string file = page("2", "-1", 90, false, 1);
  EXPECT_EQ(file.rfind(wh.warehouse().files(), 0), 0u) << file;
  // The search text stops before the "ç", whose bytes differ between this UTF-8 source and the
  // exported file.
  EXPECT_NE(read_file(file).find("Data da Arrecada"), std::string::npos);  // the file is Windows-1252

  // The date is cut into day, month and year around two slashes, so a Null leaves the slashes
  // alone. Unit 2 goes straight to the detailed listing.
  listed(kDetailed, 91, 1, "1", "a", "0", {{"dt_Arrecadada", "NULL"}});
  EXPECT_EQ(body_rows(page("2", "2", 91))[0].back(), "//");

  struct Case {
    const char* what;
    std::string nivel, ug;
    const char* text;
    size_t calls;
  };
  // These inputs are converted before the first statement, hence no calls. Nivel 32767 fails
  // because the next level, 32768, does not fit 16 bits. An empty unit is refused and not taken as
  // all units.
  const std::vector<Case> cases = {
      {"Nivel 32767", "32767", "-1", "Um Erro Ocorreu: Receita Categoria Nivel 3 - 6 - ", 0},
      {"Nivel not a number", "x", "-1", "Um Erro Ocorreu: Receita Categoria Nivel 3 - 13 - ", 0},
      {"a unit that is not a number", "2", "abc", "Um Erro Ocorreu: Receita Categoria Nivel 3 - 13 - ", 0},
      {"an empty unit", "2", "", "Um Erro Ocorreu: Receita Categoria Nivel 3 - 13 - ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::TraceScope trace;
    EXPECT_EQ(page(c.nivel, c.ug, 57).rfind(c.text, 0), 0u);
    EXPECT_EQ(sent_calls(trace).size(), c.calls);
    EXPECT_FALSE(r.conexao().connBanco);
  }
  // With one unit the detailed procedure is the first to run, so its absence is met directly,
  // without a probe before it.
  wh.drop(kDetailed);
  EXPECT_EQ(page("2", "2", 57).rfind("Um Erro Ocorreu: Receita Categoria Nivel 3 - ", 0), 0u);
  EXPECT_FALSE(r.conexao().connBanco);
}

// Pins one whole page of each listing, with amounts and accented text, where the tests above
// compare selected cells.
TEST_F(RevenueMultiLevelTest, GoldenPages) {
  listed(kSummary, 57, 61, "1.1.0.0.00.0.0", "Receita Tributária", "1",
         {{"nrNivelSeguinte", "3"}, {"vl_ReceitaPrevista", "500000"}, {"vl_PrevDedFundeb", "90000"},
          {"vl_ReceitaArrecadada", "420000.5"}, {"vl_DedFundeb", "80000"}, {"vl_DedRestituicao", "-150.25"}});
  // Has no level below, so the golden page also holds a summary row with unit and date cells.
  listed(kSummary, 57, 62, "1.2.0.0.00.0.0", "Receita de Contribuições", "0",
         {{"ds_UnidadeGestora", "'Prefeitura Municipal'"}, {"dt_Arrecadada", "'20140415'"},
          {"vl_ReceitaArrecadada", "1000"}});
  // Node 58 has no summary row, so the probe finds nothing and the page ends in the detailed
  // listing. The Null FUNDEB adds a row whose gross shows 0.
  listed(kDetailed, 58, 71, "1.1.1.2.01.0.0", "IPTU", "0",
         {{"ds_Nivel", "'Rubrica'"}, {"ds_UnidadeGestora", "'Prefeitura Municipal'"}, {"dt_Arrecadada", "'20140102'"},
          {"vl_ReceitaArrecadada", "35000"}, {"vl_DedFundeb", "NULL"}});
  expect_revenue_golden("multiniveis_sintetico", page("2", "-1", 57));
  expect_revenue_golden("multiniveis_detalhado", page("4", "-1", 58));
}

// The source list by year, its links, its note by tipoArquivo; the detail's
// application codes and links.
TEST_F(RevenueMultiLevelTest, SourceOfFunds) {
  // With these amounts the collected gross is 800 + 160 = 960, as no other deductions are set.
  Fields amounts = {{"vl_ReceitaPrevista", "1000"}, {"vl_ReceitaArrecadada", "800"}, {"vl_DedFundeb", "160"}};
  // Both procedures have a row in both years, and each description holds the procedure's name. The
  // page itself therefore tells which one was used.
  for (int ano : {2012, 2014}) {
    for (const char* p : {"up_CP_ReceitaCategoriaFoRecurso", "up_CP_ReceitaCategoriaFoRecurso_NBCASP"}) {
      Fields f = amounts;
      f["cd_FonteRecurso"] = "'01'";
      f["ds_FonteRecurso"] = std::string("'Tesouro ") + p + "'";
      wh.row(p, ano, 0, f);
    }
  }
  const std::string base = std::string(kLink) + "&ano=2012&mesinicial=1&mesfinal=12&unidadegestora=-1";
  for (const char* ano : {"2012", "2013"}) {
    SCOPED_TRACE(ano);
    db::TraceScope trace;
    // The second pass is labelled 2013 but asks for 2014, the later year that has rows.
    std::string html = r.MontaReceitaCategoriaForRecurso(ano == std::string("2013") ? "2014" : "2012", "1", "12", "-1", 0);
    const char* expected = ano == std::string("2012") ? "up_CP_ReceitaCategoriaFoRecurso" : "up_CP_ReceitaCategoriaFoRecurso_NBCASP";
    EXPECT_EQ(r.strSQL, std::string("exec ") + expected + " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?");
    EXPECT_EQ(body_rows(html)[0][0], std::string("Tesouro ") + expected);
    EXPECT_EQ(header_captions(html), kNineCaptions);
    EXPECT_EQ(table_title(html), "Receita por Fonte de Recurso");
    EXPECT_EQ(legend(html), "Fonte Recurso: ");
    EXPECT_EQ(occurrences(html, "Totais"), 0);
  }
  std::string page0 = r.MontaReceitaCategoriaForRecurso("2012", "1", "12", "-1", 0);
  expect_revenue_golden("fonte_recurso_2012", page0);
  EXPECT_EQ(row_links(page0)[0], base + "&fonterecurso=01");
  EXPECT_NE(page0.find("Nota Explicativa:"), std::string::npos);
  // A tipoArquivo of -1 still returns a page, but without the note that 0 adds.
  EXPECT_EQ(r.MontaReceitaCategoriaForRecurso("2012", "1", "12", "-1", -1).find("Nota Explicativa:"), std::string::npos);
  std::string file = r.MontaReceitaCategoriaForRecurso("2012", "1", "12", "-1", 1);
  EXPECT_EQ(file.rfind(wh.warehouse().files(), 0), 0u) << file;
  EXPECT_EQ(read_file(file).find("Nota Explicativa:"), std::string::npos);
  // The source list leads to the level 1 screen of the source-of-funds family, so hiding that one
  // removes the link.
  wh.hide({"Tela_ReceitaFonteRecursoNivel1"});
  EXPECT_EQ(row_links(r.MontaReceitaCategoriaForRecurso("2012", "1", "12", "-1", 0))[0], "");
  EXPECT_EQ(r.MontaReceitaCategoriaForRecurso("SELECIONE", "1", "12", "-1", 0)
                .rfind("Um Erro Ocorreu: Receita Fonte Categoria ForRecurso - 13 - ", 0),
            0u);
  EXPECT_FALSE(r.conexao().connBanco);

  // The detail, in every year the same procedure; every row links.
  const char* detail = "up_CP_ReceitaCategoriaFoRecurso_NBCASP_Detalhamento";
  // `code` and `name` are SQL literals and `description` is the cell text expected for them.
  struct Code {
    const char* code;
    const char* name;
    const char* description;
  };
  // A code above zero is padded to seven digits with a dot before the last four: 25 becomes
  // 0000025 and shows 000.0025. Eight digits are not cut, so 12345678 gives 1234.5678. Zero, a
  // negative code and Null show the fixed text and ignore the stored name, while a Null name
  // leaves the text after the dash empty.
  const Code codes[] = {{"0", "'x'", "SEM DETALHAMENTO"},
                        {"-1", "'x'", "SEM DETALHAMENTO"},
                        {"NULL", "'x'", "SEM DETALHAMENTO"},
                        {"25", "'Educação'", "000.0025 - Educação"},
                        {"1234567", "'Saúde'", "123.4567 - Saúde"},
                        {"12345678", "NULL", "1234.5678 - "}};
  for (const Code& c : codes) {
    wh.row(detail, 2012, 0, {{"cd_FonteRecurso", "'01'"}, {"cd_Aplicacao", c.code}, {"nm_Aplicacao", c.name},
                             {"id_NaturezaReceita", "57"}, {"nr_nivel", "2"}});
  }
  db::TraceScope trace;
  std::string html = r.MontaReceitaCategoriaForRecursoDEtalhamento("2012", "1", "12", "-1", 0, "01");
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sql, std::string("exec ") + detail +
                             " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @cdFonteRecurso = ?");
  EXPECT_EQ(sent[0].values, (std::vector<std::string>{"2012", "1", "12", "-1", "01"}));
  auto rows = body_rows(html);
  // The row count must match first, as the loop uses the same index for both lists.
  ASSERT_EQ(rows.size(), std::size(codes));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], codes[i].description);
  // The nature and the level in the link come from the row's id_NaturezaReceita and nr_nivel.
  EXPECT_EQ(row_links(html)[0], base + "&fonterecurso=01&IdNatureza=57&nivel=2");
  EXPECT_EQ(table_title(html), "Receita por Fonte de Recursos/Detalhamento da Fonte de Recursos");
  EXPECT_EQ(legend(html), "Detalhamento: ");
  EXPECT_EQ(html.find("Nota Explicativa:"), std::string::npos);
  expect_revenue_golden("fonte_recurso_detalhamento", html);
  // With no rows: the title and the header row only.
  std::string none = r.MontaReceitaCategoriaForRecursoDEtalhamento("2014", "1", "12", "-1", 0, "02");
  // The year 2014 is what empties the result, since the fixture does not filter by source. The
  // title stays here, unlike on the multi-level page, because it is fixed text.
  EXPECT_TRUE(body_rows(none).empty());
  EXPECT_EQ(table_title(none), "Receita por Fonte de Recursos/Detalhamento da Fonte de Recursos");
  EXPECT_FALSE(r.conexao().connBanco);
}

}  // namespace
}  // namespace lumetra
