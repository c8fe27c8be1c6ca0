// The expense level pages of the programme and action views, run as the host
// runs them against a small warehouse: the whole HTML of each level before
// and after the 2013 switch (golden files), the statement and bound values
// sent, the links, titles and columns each level sets, the empty result, the
// error text and the export to a temporary file.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "core/encoders.h"
#include "expense/cp_despesa_acao.h"
#include "expense/cp_despesa_programa.h"
#include "expense/expense_fixture.h"
#include "expense/page_checks.h"
#include "support/file_limits.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

using testing::ExpenseWarehouse;
using testing::Sent;
using testing::count;
using testing::expect_golden;
using testing::links;
using testing::captions;
using testing::sent_call;

// The base address already holds its first query pair, so a level adds its own pairs with "&"
// directly. The expected links in level_cases start with the same text, so a change here has to be
// made there too.
const char* const kLink = "Despesa.aspx?visao=2";

// GoogleTest builds a new fixture object for each test, so each one gets its own warehouse. That
// lets the tests below insert rows, rewrite a procedure or overwrite the database file without
// changing what the next test reads.
class LevelPageTest : public ::testing::Test {
 protected:
  ExpenseWarehouse wh;

  // Both report classes take the same settings under the same names, so one template serves them.
  // Each call returns a new object, and a test that needs another strData or URLLink changes it
  // afterwards. "DW_LC131" has to stay the database that the tests alter through wh.warehouse().
  template <class C> std::shared_ptr<C> report() {
    auto r = std::make_shared<C>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela";
    return r;
  }
};

// In column order, for a page without the liquidation column. captions_with relies on the
// positions: index 4 is "Valor Empenhado" and index 5 "Valor Liquidado".
const std::vector<std::string> kCaptions2012 = {
    "Descrição",
    "Acumulado até o Período - Dotação Inicial",
    "Acumulado até o Período - Créditos Adicionais/Reduções",
    "Acumulado até o Período - Dotação Atualizada",
    "No Período - Valor Empenhado",
    "No Período - Valor Liquidado",
    "No Período - Valor Pago",
};
std::vector<std::string> captions_with(const std::string& liquidation) {
  std::vector<std::string> c = kCaptions2012;
  // Index 5 puts the extra caption between "Valor Empenhado" and "Valor Liquidado", which makes
  // eight captions out of seven. The insert works on a copy, so the shared list keeps its seven.
  c.insert(c.begin() + 5, liquidation);
  return c;
}

// One level in one year: what it must send and show.
struct LevelCase {
  // Start of the golden file's name. The test appends the year: "programa_1_" with values[0] =
  // "2012" gives programa_1_2012.
  const char* golden;
  // Receives both objects but calls one of them. `action` must name that same object, because the
  // test reads strSQL and the connection state from the one the flag picks.
  std::function<std::string(CPDespesaPrograma&, CPDespesaAcao&)> render;
  bool action;  // the action view's object ran it
  // Compared in full with strSQL, so the spacing, the placeholders and the order of the parameters
  // all count.
  std::string sql;
  // In the order of the question marks in sql. The year has to come first, because the golden
  // file's name is built from values[0].
  std::vector<std::string> values;
  std::vector<std::string> captions;
  std::vector<std::string> links;
};

// Starts with a space because it follows the procedure name directly; whatever comes after it
// starts with a comma. kDep closes each statement, which is why "N" or "S" is the last bound value
// in each case.
const std::string kFilters = " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?";
const std::string kDep = ", @UsaDepartamento = ?";

// Builds twelve cases: three levels in each of the two views, for two years. What is alike in both
// years is written once, and nbcasp picks what differs: the extra caption, some of the row codes
// and, on the third levels, the procedure name.
std::vector<LevelCase> level_cases() {
  using P = CPDespesaPrograma;
  using A = CPDespesaAcao;
  const std::string prog = "Despesa.aspx?visao=2&ano=%Y&mesinicial=1&mesfinal=12&unidadegestora=3&programa=";
  const std::string acao = "Despesa.aspx?visao=2&ano=%Y&mesinicial=1&mesfinal=6&unidadegestora=-1&dest=";
  const std::string no_year = "Despesa.aspx?visao=2&mesinicial=1&mesfinal=6&unidadegestora=-1&dest=1&projeto=";
  std::vector<LevelCase> cases;
  for (std::string y : {"2012", "2013"}) {
    bool nbcasp = y == "2013";
    // Puts the year into a link pattern: with y = "2013", "ano=%Y" becomes "ano=2013". The pattern
    // must contain "%Y", since replace throws when find returns npos. no_year has no such mark and
    // is used without this helper.
    auto at = [&](std::string link) { return link.replace(link.find("%Y"), 2, y); };
    auto caps = [&](const char* liquidation) { return nbcasp ? captions_with(liquidation) : kCaptions2012; };
    // The second and third levels put "No Período - " before this caption; the first level of each
    // view uses the short form.
    const char* lp = "No Período - Valor Em Liquidação";
    // The lambda copies y because it is called after level_cases has returned, when the loop
    // variable is gone. The same holds for the other cases.
    cases.push_back({"programa_1_", [y](P& p, A&) { return p.MontaDespesaPrograma(y, "1", "12", "3", "N", 0); },
                     false, "exec up_CP_Despesa_Programa_Programa" + kFilters + kDep, {y, "1", "12", "3", "N"},
                     caps("Valor Em Liquidação"), {at(prog) + "12", at(prog) + (nbcasp ? "15" : "99")}});
    // The chosen programme, 12, is bound between the unit and the department flag. It comes back
    // in both links, followed by the project and destination of the row itself, so level 3 gets
    // all three codes.
    cases.push_back({"programa_2_",
                     [y](P& p, A&) { return p.MontaDespesaProgramaAcao(y, "1", "12", "3", "12", "N", 0); }, false,
                     "exec up_CP_Despesa_Programa_Acao" + kFilters + ", @Programa = ?" + kDep,
                     {y, "1", "12", "3", "12", "N"}, caps(lp),
                     {at(prog) + "12&projeto=2010&dest=2",
                      at(prog) + (nbcasp ? "12&projeto=1&dest=0" : "12&projeto=1010&dest=1")}});
    // Level 3 sees every unit; the unit chosen goes only into its links.
    std::vector<std::string> natures = {"7", "8"};
    if (nbcasp) natures = {"105", "110", "111"};
    // The procedure name depends on the year here: 2013 adds "_NBCASP", 2012 adds nothing. The
    // name is wrapped in std::string because the suffix is a plain const char*, and two of those
    // cannot be added. The links start empty; the loop below adds one for each expected nature, in
    // row order.
    LevelCase p3{"programa_3_",
                 [y](P& p, A&) { return p.MontaDespesaProgramaCatEconomica(y, "1", "12", "3", "12", "2010", "2", "N", 0); },
                 false,
                 std::string("exec up_CP_Despesa_Programa_CatEconomica") + (nbcasp ? "_NBCASP" : "") + kFilters +
                     ", @Programa = ?, @Projeto = ?, @Destino = ?" + kDep,
                 {y, "1", "12", "-1", "12", "2010", "2", "N"}, caps(lp), {}};
    for (const auto& n : natures) p3.links.push_back(at(prog) + "12&projeto=2010&dest=2&categoria=" + n);
    cases.push_back(p3);
    // The action cases use another last month, unit and department flag than the programme cases
    // ("6", "-1", "S" against "12", "3", "N"). A value that was fixed in the code or taken from
    // the wrong argument would therefore show in the bound values or the links.
    cases.push_back({"acao_1_", [y](P&, A& a) { return a.MontaDespesaAcaoDestino(y, "1", "6", "-1", "S", 0); }, true,
                     "exec up_CP_Despesa_Acao_Destino" + kFilters + kDep, {y, "1", "6", "-1", "S"},
                     caps("Valor Em Liquidação"), {at(acao) + (nbcasp ? "1" : "0"), at(acao) + "2"}});
    // Level 2's links carry no year.
    cases.push_back({"acao_2_", [y](P&, A& a) { return a.MontaDespesaAcaoProjeto(y, "1", "6", "-1", "1", "S", 0); },
                     true, "exec up_CP_Despesa_Acao_Projetos" + kFilters + ", @Destino = ?" + kDep,
                     {y, "1", "6", "-1", "1", "S"}, caps(lp), {no_year + "2010", no_year + (nbcasp ? "1" : "1010")}});
    // This level binds the destination before the project, while programme level 3 binds
    // programme, project and destination in that order. So "1" is the destination here and "1010"
    // the project. The nature codes are those of programme level 3 for the same year.
    LevelCase a3{"acao_3_",
                 [y](P&, A& a) { return a.MontaDespesaAcaoCatEconomica(y, "1", "6", "-1", "1", "1010", "S", 0); },
                 true,
                 std::string("exec up_CP_Despesa_Acao_CatEconomica") + (nbcasp ? "_NBCASP" : "") + kFilters +
                     ", @Destino = ?, @Projeto = ?" + kDep,
                 {y, "1", "6", "-1", "1", "1010", "S"}, caps(lp), {}};
    for (const auto& n : natures) a3.links.push_back(at(acao) + "1&projeto=1010&categoria=" + n);
    cases.push_back(a3);
  }
  return cases;
}

TEST_F(LevelPageTest, EveryLevelBeforeAndAfterTheSwitch) {
  for (const LevelCase& c : level_cases()) {
    std::string name = c.golden + c.values[0];
    SCOPED_TRACE(name);
    // New objects for each case, so the strSQL and connection state checked below can only come
    // from this one render.
    auto p = report<CPDespesaPrograma>();
    auto a = report<CPDespesaAcao>();
    // Opened right before the render and closed at the end of the iteration, so sent_call looks
    // only at what this page sent.
    db::TraceScope trace;
    std::string html = c.render(*p, *a);
    expect_golden(name, html);
    // The cast gives both branches the common base type. Without it the conditional would have two
    // different class types and would not compile.
    ExpenseReport& r = c.action ? static_cast<ExpenseReport&>(*a) : *p;
    Sent s = sent_call(trace);
    EXPECT_EQ(r.strSQL, c.sql);
    // strSQL itself was matched exactly just before. The statement that was sent only has to
    // contain it, which leaves room for other text around it.
    EXPECT_NE(s.sql.find(r.strSQL), std::string::npos) << s.sql;
    EXPECT_EQ(s.values, c.values);
    EXPECT_EQ(captions(html), c.captions);
    EXPECT_EQ(links(html), c.links);
    // Every action level totals; the programme view never does.
    EXPECT_EQ(count(html, ">Totais<"), c.action ? 1 : 0);
    EXPECT_EQ(count(html, "Nota Explicativa:"), 1);
    EXPECT_FALSE(r.conexao().connBanco) << "connection left open";
  }
}

TEST_F(LevelPageTest, NatureTextByYear) {
  auto r = report<CPDespesaPrograma>();
  std::string before = r->MontaDespesaProgramaCatEconomica("2012", "1", "12", "-1", "12", "2010", "2", "N", 0);
  EXPECT_NE(before.find(">3.3.90.30 - Material de Consumo<"), std::string::npos);
  EXPECT_NE(before.find(">3.1.90.01 - Aposentadorias<"), std::string::npos);  // the picture "00"
  std::string after = r->MontaDespesaProgramaCatEconomica("2013", "1", "12", "-1", "12", "2010", "2", "N", 0);
  EXPECT_NE(after.find(">3.3.90.30 - Material de Consumo<"), std::string::npos);  // first nine characters
  EXPECT_NE(after.find(">4.4.90.51 - Obras e Instalações<"), std::string::npos);
  // Only the code is left out when it is Null; the separator and the description stay.
  EXPECT_NE(after.find("> - Sem código<"), std::string::npos);  // a Null code
  // Nine characters, not nine bytes.
  wh.warehouse().exec("DW_LC131", "INSERT INTO t_natureza VALUES (2013, 112, 'Ação.1.2.3.4', 'Acentuada', 0, 0, 0, 0, 0, 0, 0);");
  // The nine characters of "Ação.1.2.3.4" end after "2.". In UTF-8 "ç" and "ã" take two bytes
  // each, so a cut at nine bytes would already stop at "Ação.1." and the check below would fail.
  after = r->MontaDespesaProgramaCatEconomica("2013", "1", "12", "-1", "12", "2010", "2", "N", 0);
  EXPECT_NE(after.find(">Ação.1.2. - Acentuada<"), std::string::npos);
}

// The suffix needs an exact text match with "0" or "1". "00" and " 1" would equal those as
// numbers, yet they get the plain title, as do "2", "-1" and an empty destination.
TEST_F(LevelPageTest, ProjectTitleFollowsTheDestination) {
  const std::string titulo = "Despesas por Ação de Governo - Atividades";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"0", titulo + " - Operações Especiais"}, {"1", titulo + " - Projetos"}, {"2", titulo},
      {"-1", titulo},  {"00", titulo},  {" 1", titulo}, {"", titulo},
  };
  for (const auto& [destino, expected] : cases) {
    SCOPED_TRACE(destino);
    // One object renders both years. The search includes the tags on both sides of the title, so a
    // suffix added a second time on the second render would be noticed.
    auto r = report<CPDespesaAcao>();
    for (const char* year : {"2013", "2020"}) {  // with rows, and the empty table
      std::string html = r->MontaDespesaAcaoProjeto(year, "1", "12", "-1", destino, "N", 0);
      EXPECT_NE(html.find("<div style=\"text-align:center;\">" + expected + "</div>"), std::string::npos) << html;
    }
  }
}

TEST_F(LevelPageTest, ProjectTitleRowSpansTheEmptyHeaderEntry) {
  auto r = report<CPDespesaAcao>();
  // On the project level the title spans one column more than there are captions: 7 + 1 = 8 in
  // 2012 and 8 + 1 = 9 in 2013. The destination level shows the same eight captions in 2013 but
  // spans just those eight.
  EXPECT_NE(r->MontaDespesaAcaoProjeto("2012", "1", "12", "-1", "2", "N", 0).find("colspan='8'"), std::string::npos);
  EXPECT_NE(r->MontaDespesaAcaoProjeto("2013", "1", "12", "-1", "2", "N", 0).find("colspan='9'"), std::string::npos);
  EXPECT_NE(r->MontaDespesaAcaoDestino("2013", "1", "12", "-1", "N", 0).find("colspan='8'"), std::string::npos);
}

TEST_F(LevelPageTest, EmptyResultForPageAndExport) {
  const std::string message = "Não há informações de empenho para o filtro selecionado.";
  // The year 2020 has no rows. Kind 1 returns a file path when there are rows, so holding both
  // kinds to one golden file shows that an empty export hands back the page text instead.
  for (int16_t tipo : {0, 1}) {
    SCOPED_TRACE(tipo);
    auto p = report<CPDespesaPrograma>();
    std::string html = p->MontaDespesaPrograma("2020", "1", "12", "-1", "N", tipo);
    expect_golden("programa_1_vazio", html);
    EXPECT_FALSE(p->conexao().connBanco);

    auto a = report<CPDespesaAcao>();
    std::string destino = a->MontaDespesaAcaoDestino("2020", "1", "12", "-1", "N", tipo);
    EXPECT_NE(destino.find(message), std::string::npos);
    EXPECT_EQ(destino.find("Class_TituloCorFundo"), std::string::npos) << "level 1 of the action view has no title";
    // The third action level keeps its title on an empty result, unlike the first, but shows no
    // note, even for kind 0.
    std::string natureza = a->MontaDespesaAcaoCatEconomica("2020", "1", "12", "-1", "1", "1010", "N", tipo);
    EXPECT_NE(natureza.find("Despesas por Ação de Governo - Natureza da Despesa"), std::string::npos);
    EXPECT_EQ(natureza.find("Nota Explicativa:"), std::string::npos);
  }
}

// Taking ", vl_Pago" out of the stored procedure texts lets the statement run and makes the page
// fail later, while it reads the rows. Each level has to put its own report name into the error
// text, and the connection has to be closed on this path as well.
TEST_F(LevelPageTest, ErrorTextNamesTheReport) {
  // A field the level reads is missing from the result.
  wh.warehouse().exec("DW_LC131",
                      "UPDATE lumetra_procedures SET body = replace(body, ', vl_Pago', '') "
                      "WHERE name IN ('up_CP_Despesa_Programa_Programa', 'up_CP_Despesa_Acao_Destino');");
  auto p = report<CPDespesaPrograma>();
  std::string html = p->MontaDespesaPrograma("2012", "1", "12", "-1", "N", 0);
  // rfind with position 0 can match only at the very start, so this means "starts with"; the file
  // uses the same form in many checks. The prefix ends after the number, which leaves the wording
  // of the message open.
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Despesa Por Programa - 3265 - ", 0), 0u) << html;
  EXPECT_FALSE(p->conexao().connBanco);
  auto a = report<CPDespesaAcao>();
  html = a->MontaDespesaAcaoDestino("2012", "1", "12", "-1", "N", 0);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Despesa Ação Destino - 3265 - ", 0), 0u) << html;
  EXPECT_FALSE(a->conexao().connBanco);
  // A database that does not open fails at the statement.
  a->strData = "DW_INEXISTENTE";
  // The object is used again after a failed call, now with another database name. The expected
  // prefix stops before the number, so the test does not fix which error the open gives.
  html = a->MontaDespesaAcaoProjeto("2013", "1", "12", "-1", "1", "N", 0);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Despesa Ação Projeto - ", 0), 0u) << html;
  EXPECT_FALSE(a->conexao().connBanco);
}

// A damaged warehouse file is reported as what SQLite found, on every level,
// and is only read.
TEST_F(LevelPageTest, DamagedWarehouseFileSaysSo) {
  const std::string path = wh.warehouse().path_of("DW_LC131");
  // Each case writes the file's whole content anew, and the truncated one is cut from this copy,
  // so no case builds on the damage done by the one before.
  const std::string whole = testing::read_file(path);
  std::string garbled(whole.size(), '\0');
  // A fixed formula instead of random numbers, so each run writes the same bytes. They start 13,
  // 151, 38 and stay between 0 and 250.
  for (size_t i = 0; i < garbled.size(); ++i) garbled[i] = char((i * 7919 + 13) % 251);
  struct Case {
    const char* name;
    std::string content;
    const char* cause;
  };
  // The three contents fail at different points. The truncated file still has its header, so
  // SQLite accepts it and then finds pages gone. The garbled one has no valid header. SQLite
  // treats a file of length zero as an empty database, so there the first table looked up is what
  // fails.
  const Case cases[] = {
      {"truncated", whole.substr(0, whole.size() / 3), "database disk image is malformed"},
      {"random bytes", garbled, "file is not a database"},
      {"empty", "", "no such table: lumetra_procedures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::write_file(path, c.content);
    auto p = report<CPDespesaPrograma>();
    auto a = report<CPDespesaAcao>();
    // Both pages are rendered while this list is built, before the loop body runs: one level from
    // each view, on either side of the 2013 switch.
    for (const std::string& html : {p->MontaDespesaPrograma("2013", "1", "12", "-1", "N", 0),
                                    a->MontaDespesaAcaoCatEconomica("2012", "1", "12", "-1", "1", "1010", "N", 0)}) {
      EXPECT_EQ(html.rfind("Um Erro Ocorreu: ", 0), 0u) << html;
      EXPECT_NE(html.find(c.cause), std::string::npos) << html;
    }
    // EXPECT_TRUE on the comparison keeps the binary content out of a failure message; EXPECT_EQ
    // would print both files.
    EXPECT_TRUE(testing::read_file(path) == c.content) << "the file was written";
  }
}

TEST_F(LevelPageTest, YearThatIsNotANumber) {
  auto p = report<CPDespesaPrograma>();
  auto a = report<CPDespesaAcao>();
  // The nature levels compare the year before their statement runs.
  EXPECT_EQ(p->MontaDespesaProgramaCatEconomica("SELECIONE", "1", "12", "-1", "12", "2010", "2", "N", 0)
                .rfind("Um Erro Ocorreu: Despesa Por Programa - 13 - ", 0),
            0u);
  EXPECT_EQ(a->MontaDespesaAcaoCatEconomica("SELECIONE", "1", "12", "-1", "1", "1010", "N", 0)
                .rfind("Um Erro Ocorreu: Despesa Ação Natureza da Despesa - 13 - ", 0),
            0u);
  // The others only once rows came back: no rows gives the empty table.
  EXPECT_NE(p->MontaDespesaPrograma("SELECIONE", "1", "12", "-1", "N", 0).find("Não há informações de empenho"),
            std::string::npos);
  // As the data stand, the text year finds no rows. With the 2012 destinations moved to year 0 the
  // statement does return rows for "SELECIONE", so the page reaches its own comparison of the year
  // and fails there with 13.
  wh.warehouse().exec("DW_LC131", "UPDATE t_destino SET ano = 0 WHERE ano = 2012;");
  EXPECT_EQ(a->MontaDespesaAcaoDestino("SELECIONE", "1", "12", "-1", "N", 0)
                .rfind("Um Erro Ocorreu: Despesa Ação Destino - 13 - ", 0),
            0u);
}

TEST_F(LevelPageTest, ScreenEntriesDecideLinksAndLiquidation) {
  // The first two entries are the screens that the rows of each view's first level lead to, so
  // those rows lose their links. The third controls the liquidation column, so a 2013 page has to
  // show the seven captions of 2012.
  wh.hide({"Tela_DespesaProgramaDestino", "Tela_DespesaAcaoAtividade", "Campo_Em_Liquidacao"});
  auto p = report<CPDespesaPrograma>();
  std::string html = p->MontaDespesaPrograma("2013", "1", "12", "-1", "N", 0);
  EXPECT_TRUE(links(html).empty());
  EXPECT_EQ(captions(html), kCaptions2012);
  auto a = report<CPDespesaAcao>();
  html = a->MontaDespesaAcaoDestino("2013", "1", "12", "-1", "N", 0);
  EXPECT_TRUE(links(html).empty());
  EXPECT_EQ(count(html, ">Totais<"), 1);
  // The next levels still link.
  EXPECT_EQ(links(p->MontaDespesaProgramaAcao("2013", "1", "12", "-1", "12", "N", 0)).size(), 2u);
}

TEST_F(LevelPageTest, MissingScreenEntriesTitleWithTheCode) {
  // An entry that is absent does not act like a hidden one. The title falls back to the entry's
  // code, while the links and the liquidation column stay.
  wh.warehouse().exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Comandos/></Aplicacao>';");
  auto p = report<CPDespesaPrograma>();
  std::string html = p->MontaDespesaPrograma("2013", "1", "12", "-1", "N", 0);
  EXPECT_NE(html.find(">Tela_DespesaProgramaPrograma<"), std::string::npos);
  EXPECT_EQ(links(html).size(), 2u);
  EXPECT_EQ(captions(html), captions_with("Valor Em Liquidação"));
}

TEST_F(LevelPageTest, NoteFollowsTheLevelsRule) {
  struct Case {
    int level;
    int16_t tipo;
    bool note;
  };
  // Programme levels 1 and 2 add the note for any page, level 3 and the
  // action levels only for tipoArquivo 0.
  const Case cases[] = {{1, 0, true}, {1, -1, true}, {2, -1, true}, {3, 0, true}, {3, -1, false}, {4, 0, true}, {4, -1, false}};
  // Level 4 in the table stands for action level 1. Kind -1 is not 0, yet it still returns a page
  // and not a file path, which separates the levels that ask for exactly 0 from those that add the
  // note to any page.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.tipo));
    auto p = report<CPDespesaPrograma>();
    auto a = report<CPDespesaAcao>();
    // The last branch takes every level not named before it, so a new level in the table needs a
    // branch of its own here.
    std::string html = c.level == 1   ? p->MontaDespesaPrograma("2013", "1", "12", "-1", "N", c.tipo)
                       : c.level == 2 ? p->MontaDespesaProgramaAcao("2013", "1", "12", "-1", "12", "N", c.tipo)
                       : c.level == 3 ? p->MontaDespesaProgramaCatEconomica("2013", "1", "12", "-1", "12", "2010", "2",
                                                                            "N", c.tipo)
                                      : a->MontaDespesaAcaoDestino("2013", "1", "12", "-1", "N", c.tipo);
    EXPECT_EQ(html.rfind("<table", 0), 0u) << html.substr(0, 200);
    EXPECT_EQ(count(html, "Valores negativos demonstrados na(s) coluna(s) \"Valor em Liquidação\", \"Valor Liquidado\" "
                          "ou \"Valor Pago\" decorrem"),
              c.note ? 1 : 0);
  }
}

TEST_F(LevelPageTest, ExportWritesTheTableToATemporaryFile) {
  for (int16_t tipo = 1; tipo <= 5; ++tipo) {
    SCOPED_TRACE(tipo);
    auto a = report<CPDespesaAcao>();
    std::string path = a->MontaDespesaAcaoDestino("2013", "1", "12", "-1", "N", tipo);
    // An error text comes back through the same string as the path. The test stops unless the
    // result starts with the export folder, because the next line opens it as a file.
    ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
    std::string file = testing::read_file(path);
    EXPECT_NE(file.find("<table"), std::string::npos);
    // "Atividades" and "Totais" have no accents, so the search does not depend on the encoding the
    // export is written in.
    EXPECT_NE(file.find("Atividades"), std::string::npos);
    EXPECT_NE(file.find("Totais"), std::string::npos);
    EXPECT_EQ(file.find("Nota Explicativa"), std::string::npos);
    EXPECT_NE(file.find("</tr>\r\n"), std::string::npos);  // a line per row
    auto p = report<CPDespesaPrograma>();
    path = p->MontaDespesaProgramaCatEconomica("2012", "1", "12", "-1", "12", "2010", "2", "N", tipo);
    EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
    EXPECT_NE(testing::read_file(path).find("Material de Consumo"), std::string::npos);
  }
}

TEST_F(LevelPageTest, AnExportCutShortLeavesNoFile) {
  const std::string files = wh.warehouse().files();
  auto a = report<CPDespesaAcao>();
  // This first export has to succeed, because it creates the folder. names_in then has something
  // to list, and a later difference can only come from the export that is cut short.
  ASSERT_EQ(a->MontaDespesaAcaoDestino("2013", "1", "12", "-1", "N", 1).rfind(files, 0), 0u);  // the folder exists
  const std::set<std::string> before = testing::names_in(files);
  std::string result;
  {
    // The limit object lives for this block only, so the comparison and the folder listing below
    // run after it is gone.
    testing::FileSizeLimit limit(1024);  // the table is longer
    result = a->MontaDespesaAcaoDestino("2013", "1", "12", "-1", "N", 1);
  }
  EXPECT_EQ(result.rfind("Ocorreu o seguinte erro ao montar a Tabela tbTabela: 75 - ", 0), 0u) << result;
  // Comparing the whole set of names shows a partial file left behind, and would also show an
  // earlier export that was removed by the failing call.
  EXPECT_EQ(testing::names_in(files), before) << "a file was left";
  EXPECT_FALSE(a->conexao().connBanco);
}

// An export folder that cannot take the file (read-only, or a plain file
// standing where the folder should be): the page's error text names no
// path of the server.
TEST_F(LevelPageTest, AnExportFolderErrorNamesNoServerPath) {
  const std::string files = wh.warehouse().files();
  // The folder has to go before its name can be given to a plain file.
  std::filesystem::remove_all(files);
  auto a = report<CPDespesaAcao>();
  // Both situations go through the same checks. Forbidding any "/" is stricter than looking for
  // the warehouse root, as it also catches a path that lies elsewhere or is relative.
  auto check = [&](const std::string& how) {
    std::string result = a->MontaDespesaAcaoDestino("2013", "1", "12", "-1", "N", 1);
    EXPECT_NE(result.find("75 - "), std::string::npos) << how << ": " << result;
    EXPECT_EQ(result.find('/'), std::string::npos) << how << ": " << result;
    EXPECT_EQ(result.find(wh.warehouse().root()), std::string::npos) << how << ": " << result;
  };
  // The folder name ends in a separator; dropping the last character gives the name a plain file
  // can take.
  testing::write_file(files.substr(0, files.size() - 1), "not a folder");
  check("a file in its place");
  // create_directories cannot make the folder while a plain file holds its name.
  std::filesystem::remove(files.substr(0, files.size() - 1));
  // Permission bits do not hold root back, so the read-only export would succeed for root and the
  // check would fail. That half is skipped for it.
  if (geteuid() != 0) {
    std::filesystem::create_directories(files);
    chmod(files.c_str(), 0555);
    check("read-only");
    // Gives the write permission back, so that the folder can be cleaned up afterwards.
    chmod(files.c_str(), 0755);
  }
}

TEST_F(LevelPageTest, OutsideValuesAreEncodedWhereWritten) {
  auto p = report<CPDespesaPrograma>();
  // The unit tries to add a pair of its own, and the programme to close the attribute and open a
  // tag. In the link "&" becomes "%26" and then "%2526", and "=" becomes "%3D" and then "%253D".
  std::string html = p->MontaDespesaProgramaAcao("2013", "1", "12", "1&x=2", "12\"><i>", "N", 0);
  std::vector<std::string> l = links(html);
  ASSERT_FALSE(l.empty());
  // The values' own "&", "=", quote and "<" cannot make pairs or markup.
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  // Percent-encoded in the link, and that "%" again for the javascript: link.
  EXPECT_NE(l.front().find("&unidadegestora=1%2526x%253D2&programa=12%2522%253E%253Ci%253E&projeto="), std::string::npos)
      << l.front();
  EXPECT_EQ(html.find("&x=2"), std::string::npos);
  html = p->MontaDespesaPrograma("2013", "1", "12", "-1", "N", 0);
  // A description from the database is page text and not part of an address, so it gets HTML
  // entities instead of percent codes.
  EXPECT_NE(html.find("Saúde &lt;para&gt; Todos &amp; Cia"), std::string::npos);
}

// Every level of both views, called with the visitor's values `v` (the
// filters and the codes of the rows chosen before, as the host passes them).
struct HostileLevel {
  const char* name;
  // The render functions read these by fixed index, so a list needs an entry for each argument its
  // call takes: four on the first levels, up to seven on programme level 3.
  std::vector<std::string> values;  // plain values; [0] is the year
  std::function<std::string(CPDespesaPrograma&, CPDespesaAcao&, const std::vector<std::string>&)> render;
};

std::vector<HostileLevel> hostile_levels() {
  using P = CPDespesaPrograma;
  using A = CPDespesaAcao;
  using V = std::vector<std::string>;
  // As they stand, these values return rows. The test replaces one at a time, so the others keep
  // the result from being empty. The department flag and the kind are fixed inside the calls and
  // are not varied.
  return {
      {"programa 1", {"2013", "1", "12", "3"},
       [](P& p, A&, const V& v) { return p.MontaDespesaPrograma(v[0], v[1], v[2], v[3], "N", 0); }},
      {"programa 2", {"2013", "1", "12", "3", "12"},
       [](P& p, A&, const V& v) { return p.MontaDespesaProgramaAcao(v[0], v[1], v[2], v[3], v[4], "N", 0); }},
      {"programa 3", {"2013", "1", "12", "3", "12", "2010", "2"},
       [](P& p, A&, const V& v) {
         return p.MontaDespesaProgramaCatEconomica(v[0], v[1], v[2], v[3], v[4], v[5], v[6], "N", 0);
       }},
      {"acao 1", {"2013", "1", "6", "-1"},
       [](P&, A& a, const V& v) { return a.MontaDespesaAcaoDestino(v[0], v[1], v[2], v[3], "S", 0); }},
      {"acao 2", {"2013", "1", "6", "-1", "1"},
       [](P&, A& a, const V& v) { return a.MontaDespesaAcaoProjeto(v[0], v[1], v[2], v[3], v[4], "S", 0); }},
      {"acao 3", {"2013", "1", "6", "-1", "1", "1010"},
       [](P&, A& a, const V& v) { return a.MontaDespesaAcaoCatEconomica(v[0], v[1], v[2], v[3], v[4], v[5], "S", 0); }},
  };
}

TEST_F(LevelPageTest, VisitorValuesNeverSteerTheRowLinks) {
  const char* const hostile[] = {
      ";javascript:alert(document.cookie)//",
      "1;javascript:alert(document.cookie)//",
      ";//other.example/x;",
      "1/;alert(document.cookie);//location.href",
      "location.href",
      "');alert(1);//",
      "%3B",
      "%27",
      "javascript:alert(1)",
      "//other.example/x",
  };
  // Every row link is the level's own call: the base, then pairs whose values
  // hold only unreserved characters and percent-escapes (their "%" escaped
  // once more for the javascript: link).
  const std::regex row_link(
      "IncluirHistorico\\('tbTabela_parLinha[0-9]+'\\);exibirAguarde\\(\\);"
      "montaURLDetalhamentoItem\\('Despesa\\.aspx\\?visao=2(&[a-z]+=([A-Za-z0-9._~-]|%25[0-9A-F]{2})*)+'\\);");
  // Group 1 is the whole script between "javascript:" and the closing quote. The title in the
  // pattern limits the matches to the row links.
  const std::regex href("href=\"javascript:([^\"]*)\" title=\"Mostrar Detalhes\"");
  // The six levels have 31 values between them, and each is replaced by ten texts, so the loop
  // renders 310 pages.
  for (const HostileLevel& level : hostile_levels()) {
    for (size_t slot = 0; slot < level.values.size(); ++slot) {
      for (const char* value : hostile) {
        SCOPED_TRACE(std::string(level.name) + " value " + std::to_string(slot) + ": " + value);
        std::vector<std::string> v = level.values;
        v[slot] = value;
        auto p = report<CPDespesaPrograma>();
        auto a = report<CPDespesaAcao>();
        // The host carries the visitor's filters into its link too.
        p->URLLink = a->URLLink = "Despesa.aspx?visao=2&mesinicial=" + url_value(value);
        // The base address set above already carries the value, encoded once by url_value. It
        // stands at the front of each row link, so its "%" too must appear as "%25" there to fit
        // row_link.
        std::string html = level.render(*p, *a, v);
        int rows = 0;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
          ++rows;
          // regex_match wants the whole script to fit the pattern, so neither an extra call before
          // it nor one after it passes.
          EXPECT_TRUE(std::regex_match((*it)[1].str(), row_link)) << (*it)[1];
        }
        // Only the year chooses the rows; any other value reaches the links.
        if (slot > 0) {
          // Without this, a page with no links at all would pass the loop above unnoticed. The
          // year is left out because a text there can give an error or no rows.
          EXPECT_GT(rows, 0) << html.substr(0, 300);
        }
        // Searches the whole page and not only the links. "location.href" on its own may appear,
        // since all its characters are unreserved and pass the encoding unchanged; followed by "="
        // it may not.
        for (const char* raw : {"alert(", "//other", "javascript:alert", "location.href="}) {
          EXPECT_EQ(html.find(raw), std::string::npos) << raw;
        }
      }
    }
  }
}

TEST_F(LevelPageTest, HostLinkFormsStayAsTheyWere) {
  // The forms come from the host's own link: a list and a script link keep
  // reading as before, with a visitor's ";" or "location.href" only a value.
  struct Case {
    const char* url_link;
    const char* unit;
    const char* target;
  };
  // Three forms of host link: a list with ";", a script that assigns location.href, and a plain
  // address. In the second case "x;y" becomes "x%3By" and then "x%253By", so the only ";" that can
  // split the list is the host's own.
  const Case cases[] = {
      {"abrir;Despesa.aspx?visao=2", "3",
       "exibirAguarde();montaURLDetalhamentoItem('Despesa.aspx?visao=2&ano=2013&mesinicial=1&mesfinal=12&"
       "unidadegestora=3&programa=12');"},
      {"abrir;Despesa.aspx?visao=2", "x;y",
       "exibirAguarde();montaURLDetalhamentoItem('Despesa.aspx?visao=2&ano=2013&mesinicial=1&mesfinal=12&"
       "unidadegestora=x%253By&programa=12');"},
      {"location.href='Despesa.aspx?visao=2", "3",
       "exibirAguarde();location.href='Despesa.aspx?visao=2&ano=2013&mesinicial=1&mesfinal=12&unidadegestora=3&"
       "programa=12\""},
      {"location.href='Despesa.aspx?visao=2", "');alert(1);//",
       "exibirAguarde();location.href='Despesa.aspx?visao=2&ano=2013&mesinicial=1&mesfinal=12&"
       "unidadegestora=%2527%2529%253Balert%25281%2529%253B%252F%252F&programa=12\""},
      {"Despesa.aspx?visao=2", "location.href",
       "exibirAguarde();montaURLDetalhamentoItem('Despesa.aspx?visao=2&ano=2013&mesinicial=1&mesfinal=12&"
       "unidadegestora=location.href&programa=12');"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url_link) + " " + c.unit);
    auto p = report<CPDespesaPrograma>();
    p->URLLink = c.url_link;
    std::string html = p->MontaDespesaPrograma("2013", "1", "12", c.unit, "N", 0);
    EXPECT_NE(html.find(c.target), std::string::npos) << html;
  }
}

TEST(ExpenseHosting, ClassesAndMembersInInterfaceOrder) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> classes = {
      {"Lumetra.CPDespesaPrograma",
       {"URLLink", "strConn", "strData", "strSQL", "caminhoAplicacao", "MontaDespesaPrograma",
        "MontaDespesaProgramaAcao", "MontaDespesaProgramaCatEconomica"}},
      {"Lumetra.CPDespesaAcao",
       {"URLLink", "strConn", "strData", "strSQL", "caminhoAplicacao", "MontaDespesaAcaoDestino",
        "MontaDespesaAcaoProjeto", "MontaDespesaAcaoCatEconomica"}},
  };
  for (const auto& [progid, names] : classes) {
    const hosting::ClassInfo* info = hosting::find_class(progid);
    ASSERT_NE(info, nullptr) << progid;
    std::vector<std::string> got;
    for (const auto& m : info->members) {
      // Keeps the named members in the order the registry holds them and skips others, so the
      // comparison fails on a wrong order as well as on an absent name.
      if (std::find(names.begin(), names.end(), m.name) != names.end()) got.push_back(m.name);
    }
    EXPECT_EQ(got, names) << progid;
  }
  // Position 7 and not 6, because Gera_Despesas_Ordem_Cronologica_Cronograma stands at 6. That
  // method is not in the names above, so the order check alone would not notice a shift.
  EXPECT_EQ(hosting::find_class("Lumetra.CPDespesaAcao")->find("MontaDespesaAcaoDestino")->position, 7);
}

TEST_F(LevelPageTest, HostCallsByNameWithTextArguments) {
  // The name is in lower case on purpose of the check: creating by name has to find the class
  // registered as "Lumetra.CPDespesaPrograma".
  ObjectRef obj = hosting::create("lumetra.cpdespesaprograma");
  hosting::set_property(*obj, "URLLink", Variant(std::string(kLink)));
  hosting::set_property(*obj, "strData", Variant(std::string("DW_LC131")));
  std::vector<Variant> args;
  // All six arguments are texts, even the last, which the method takes as a number; the call by
  // name has to convert it.
  for (const char* a : {"2013", "1", "12", "3", "N", "0"}) args.emplace_back(std::string(a));
  std::string html = to_text(hosting::call(*obj, "MontaDespesaPrograma", args));
  // In the cases above, programme 15 is a row of 2013 only, so finding it shows that the year
  // arrived in its place.
  EXPECT_NE(html.find("programa=15"), std::string::npos);
  EXPECT_EQ(to_text(hosting::get_property(*obj, "strSQL")).rfind("exec up_CP_Despesa_Programa_Programa", 0), 0u);
}

}  // namespace
}  // namespace lumetra
