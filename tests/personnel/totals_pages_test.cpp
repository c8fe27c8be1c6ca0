// The personnel totals pages run as the host runs them against a small
// warehouse: the whole HTML of each page (golden files, notes box included),
// the links the screen entries allow, the statements sent with their values
// and types, strSQL, the render tail for pages and exports, the error texts
// and hostile input.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"
#include "platform/db/connection.h"

namespace lumetra {
namespace {

using testing::count;
using testing::distinct_links;
using testing::expect_golden;
using testing::PersonnelWarehouse;
using testing::ScreenSetting;
using testing::typed;

// Base link handed to every page. It carries visao=3 so a page that lowers visao shows 2 in its
// links, while a page that keeps it still shows 3.
const char* const kLink = "Pessoal.aspx?visao=3";

// A statement as sent: its call (after the isolation line) and its values
// with their type names.
struct Sent {
  std::string sql;
  std::vector<std::string> values;
  // Equality covers the call text and the values in order, so comparing two vectors of Sent also
  // checks how many statements ran and in what sequence.
  bool operator==(const Sent&) const = default;
};
// gtest finds this operator through the namespace of Sent and uses it to print mismatches. Every
// value ends in a semicolon, so an empty text still shows, as in "String ;".
std::ostream& operator<<(std::ostream& os, const Sent& s) {
  os << s.sql << " [";
  for (const auto& v : s.values) os << v << ";";
  return os << "]";
}
// Reduces a trace to its procedure calls, in the order they were recorded. Entries without "exec "
// are skipped, so other traffic on the connection does not disturb the expected lists.
std::vector<Sent> sent(const db::TraceScope& trace) {
  std::vector<Sent> out;
  for (const auto& e : trace.entries()) {
    // The match is case sensitive and takes the first "exec "; whatever precedes it in the entry
    // is cut off by the substr below.
    size_t at = e.sql.find("exec ");
    if (at == std::string::npos) continue;
    Sent s{e.sql.substr(at), {}};
    // typed() puts the type name before the value, as in "Integer 2" or "Long -1", so a number
    // sent as text fails the comparison even when its digits agree.
    for (const Variant& v : e.params) s.values.push_back(typed(v));
    out.push_back(std::move(s));
  }
  return out;
}

// gtest builds a new fixture object for each test, so wh is constructed before the test body and
// destroyed after it. Tests may therefore alter screens, procedures and rows through their own wh.
class TotalsPagesTest : public ::testing::Test {
 protected:
  PersonnelWarehouse wh;

  // The loops below ask for a page object per case, because some cases write to its public fields,
  // such as strData or strSQL.
  std::shared_ptr<GPClasse> gp() { return testing::personnel_gp(kLink, "C:\\inetpub\\wwwroot\\Quarvela"); }
};

struct GoldenCase {
  // Serves both as the golden file's key and as the trace label, so renaming a case also changes
  // which golden file it is compared with.
  const char* name;
  std::function<std::string(GPClasse&)> render;
};

TEST_F(TotalsPagesTest, EveryPageToTheCharacter) {
  // The level pages take the competence, the level, the rows per page, the file type and the
  // parent department. Competence "9", and "2" for GeraPeriodo, select nothing and give the empty
  // variants. The case cargos_vazio passes file type 1, yet its golden content is still HTML.
  const GoldenCase cases[] = {
      {"periodo", [](GPClasse& g) { return g.GeraPeriodo("1", 0, 0); }},
      {"periodo_vazio", [](GPClasse& g) { return g.GeraPeriodo("2", 0, 0); }},
      // Without a department: "&cdlothist=" right before "&nivelhist=".
      {"lotacao_1", [](GPClasse& g) { return g.GeraLotacao("1", 1, 0, 0, ""); }},
      // Skipped departments (0 and Null), a department without totals after a
      // full one, a code with a trailing blank.
      {"lotacao_2", [](GPClasse& g) { return g.GeraLotacao("1", 2, 0, 0, "01"); }},
      // At the deepest level the rows lead to the posts and keep visao.
      {"lotacao_3", [](GPClasse& g) { return g.GeraLotacao("1", 3, 0, 0, "0101"); }},
      {"lotacao_vazia", [](GPClasse& g) { return g.GeraLotacao("9", 1, 0, 0, ""); }},
      {"cargo", [](GPClasse& g) { return g.GeraCargo("1", " 0101 ", 0, 0); }},
      {"servidor", [](GPClasse& g) { return g.GeraServidor("1", "0101", "15", 0, 0); }},
      {"servidor_vazio", [](GPClasse& g) { return g.GeraServidor("9", "0101", "15", 0, 0); }},
      {"cargos", [](GPClasse& g) { return g.GeraGestaoPessoas_Cargos("1", 0, 0); }},
      {"cargos_vazio", [](GPClasse& g) { return g.GeraGestaoPessoas_Cargos("9", 0, 1); }},
      {"lotacoes_1", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 1, 0, 0, ""); }},
      {"lotacoes_2", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 2, 0, 0, "01"); }},
      {"lotacoes_3", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 3, 0, 0, "0101"); }},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = gp();
    expect_golden(c.name, c.render(*g));
    // Checked after each render, the empty results included, because a page has to give up its
    // connection on every way out.
    EXPECT_FALSE(g->conexao().connBanco) << "connection left open";
  }
}

// Expected links show values encoded twice: a blank becomes %20, and its percent sign is encoded
// again, giving %2520. The vectors are compared whole, so the order of the links counts as well as
// their text.
TEST_F(TotalsPagesTest, LinksCarryTheirKeysInOrder) {
  auto g = gp();
  EXPECT_EQ(distinct_links(g->GeraPeriodo("1", 0, 0)), (std::vector<std::string>{"Pessoal.aspx?visao=3&dtini=1"}));
  // A level with a deeper one lowers visao; values are percent-encoded.
  EXPECT_EQ(distinct_links(g->GeraLotacao("1", 2, 0, 0, "01")),
            (std::vector<std::string>{"Pessoal.aspx?visao=2&dtini=1&cdlot=0101%2520&cdlothist=01&nivelhist=2&nivel=3",
                                      "Pessoal.aspx?visao=2&dtini=1&cdlot=0104&cdlothist=01&nivelhist=2&nivel=3",
                                      "Pessoal.aspx?visao=2&dtini=1&cdlot=0105&cdlothist=01&nivelhist=2&nivel=3"}));
  // The deepest level keeps visao=3, sends nivel back to 1 and adds ultimonivel=1. Only the first
  // link is compared here; the screen entries test counts how many there are.
  EXPECT_EQ(distinct_links(g->GeraLotacao("1", 3, 0, 0, "0101")).front(),
            "Pessoal.aspx?visao=3&dtini=1&cdlot=010101&cdlothist=0101&nivelhist=3&nivel=1&ultimonivel=1");
  // The link repeats the department exactly as given, blanks on both sides included, although the
  // statement for the same call sends it trimmed.
  EXPECT_EQ(distinct_links(g->GeraCargo("1", " 0101 ", 0, 0)),
            (std::vector<std::string>{"Pessoal.aspx?visao=3&dtini=1&cdlot=%25200101%2520&cdcargo=15",
                                      "Pessoal.aspx?visao=3&dtini=1&cdlot=%25200101%2520&cdcargo=22"}));
  // The last row has no post code and still links, with an empty cdcargo.
  EXPECT_EQ(distinct_links(g->GeraGestaoPessoas_Cargos("1", 0, 0)),
            (std::vector<std::string>{"Pessoal.aspx?visao=3&dtini=1&cdcargo=15&appor=1&nivel=1",
                                      "Pessoal.aspx?visao=3&dtini=1&cdcargo=22&appor=1&nivel=1",
                                      "Pessoal.aspx?visao=3&dtini=1&cdcargo=&appor=1&nivel=1"}));
  // At level 1 there is no parent department, so cdlothist stays in the link with an empty value.
  // The post travels along in cdcargo, so the next level can ask for the same one.
  EXPECT_EQ(distinct_links(g->GeraGestaoPessoas_Lotacoes("15", "1", 1, 0, 0, "")),
            (std::vector<std::string>{
                "Pessoal.aspx?visao=2&dtini=1&cdlot=01&cdlothist=&appor=1&cdcargo=15&nivelhist=1&nivel=2",
                "Pessoal.aspx?visao=2&dtini=1&cdlot=03&cdlothist=&appor=1&cdcargo=15&nivelhist=1&nivel=2"}));
  // This department code ends in two blanks, hence two %2520 in a row; the totals statement for
  // the same row sends "0101" without them.
  EXPECT_EQ(distinct_links(g->GeraGestaoPessoas_Lotacoes("15", "1", 2, 0, 0, "01")),
            (std::vector<std::string>{
                "Pessoal.aspx?visao=2&dtini=1&cdlot=0101%2520%2520&cdlothist=01&appor=1&cdcargo=15&nivelhist=2&nivel=3"}));
  EXPECT_EQ(distinct_links(g->GeraGestaoPessoas_Lotacoes("15", "1", 3, 0, 0, "0101")),
            (std::vector<std::string>{"Pessoal.aspx?visao=3&dtini=1&cdlot=010101&cdlothist=0101&appor=1&cdcargo=15&"
                                      "nivelhist=3&nivel=1&ultimonivel=1"}));
  // A visao that reaches 0 is dropped, its separators stay.
  g->URLLink = "Pessoal.aspx?visao=1&x=1";
  EXPECT_EQ(distinct_links(g->GeraLotacao("1", 1, 0, 0, "")).front(),
            "Pessoal.aspx?&x=1&dtini=1&cdlot=01&cdlothist=&nivelhist=1&nivel=2");
}

// Each case changes the screen entries, renders one page and checks the number of links and a
// fragment of each. A level links only while it is below the configured repetitions: with 2, level
// 1 links and level 2 does not.
TEST_F(TotalsPagesTest, ScreenEntriesDecideTheLinks) {
  struct Case {
    const char* what;
    std::map<std::string, ScreenSetting> settings;
    std::function<std::string(GPClasse&)> render;
    size_t linked;          // rows with a link
    const char* must_have;  // in every link, or nullptr
    // Absent from every link, or nullptr for no check. "&nivel=" does not match inside
    // "&nivelhist=3", because the equals sign must follow directly, so both fragments can be
    // tested on one link.
    const char* must_lack;
  };
  // The first field says whether the screen is shown and the second is its number of repetitions,
  // so {true, 2} below is a visible screen with two repetitions.
  const ScreenSetting hidden{false, 0};
  const Case cases[] = {
      {"company rows without the levels screen", {{"Tela_LotacaoNiveis", hidden}},
       [](GPClasse& g) { return g.GeraPeriodo("1", 0, 0); }, 0, nullptr, nullptr},
      {"repetitions 2: level 2 does not link", {{"Tela_LotacaoNiveis", {true, 2}}},
       [](GPClasse& g) { return g.GeraLotacao("1", 2, 0, 0, "01"); }, 0, nullptr, nullptr},
      {"repetitions 2: level 1 links", {{"Tela_LotacaoNiveis", {true, 2}}},
       [](GPClasse& g) { return g.GeraLotacao("1", 1, 0, 0, ""); }, 2, "&nivel=2", nullptr},
      {"deepest level without the posts screen", {{"Tela_LotacaoCargos", hidden}},
       [](GPClasse& g) { return g.GeraLotacao("1", 3, 0, 0, "0101"); }, 2, "&nivelhist=3", "&nivel="},
      {"a hidden levels screen still lets departments link", {{"Tela_LotacaoNiveis", hidden}},
       [](GPClasse& g) { return g.GeraLotacao("1", 1, 0, 0, ""); }, 2, "&nivel=2", nullptr},
      {"posts link only without repetitions", {{"Tela_LotacaoNiveis", {true, 1}}},
       [](GPClasse& g) { return g.GeraCargo("1", "0101", 0, 0); }, 0, nullptr, nullptr},
      {"posts link while the levels screen is hidden", {{"Tela_LotacaoNiveis", hidden}},
       [](GPClasse& g) { return g.GeraCargo("1", "0101", 0, 0); }, 2, "&cdcargo=", nullptr},
      {"every post without the post levels", {{"Tela_CargoLotacaoNiveis", hidden}},
       [](GPClasse& g) { return g.GeraGestaoPessoas_Cargos("1", 0, 0); }, 0, nullptr, nullptr},
      {"post levels: repetitions 2", {{"Tela_CargoLotacaoNiveis", {true, 2}}},
       [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 2, 0, 0, "01"); }, 0, nullptr, nullptr},
      {"post levels: deepest without the posts screen", {{"Tela_LotacaoCargosLotacao", hidden}},
       [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 3, 0, 0, "0101"); }, 1, "&nivelhist=3",
       "&nivel="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings go into the warehouse before the page object is requested, so both the object
    // and its render see them.
    wh.screens(c.settings);
    auto g = gp();
    std::vector<std::string> l = distinct_links(c.render(*g));
    EXPECT_EQ(l.size(), c.linked);
    // With no links this loop checks nothing, which is why the cases expecting 0 leave both
    // fragments as nullptr and rely on the size check above.
    for (const auto& link : l) {
      if (c.must_have) { EXPECT_NE(link.find(c.must_have), std::string::npos) << link; }
      if (c.must_lack) { EXPECT_EQ(link.find(c.must_lack), std::string::npos) << link; }
    }
  }
  // A document without the entries: titles are the codes, everything links.
  wh.warehouse().exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Comandos/></Aplicacao>';");
  // The temporary page object lives until the end of this statement; html is a string of its own
  // and stays valid afterwards.
  std::string html = gp()->GeraLotacao("1", 1, 0, 0, "");
  EXPECT_NE(html.find(">Tela_LotacaoNiveis<"), std::string::npos);
  EXPECT_EQ(distinct_links(html).size(), 2u);
}

// The level pages first ask for the deepest level under the parent department, then list the
// departments, then request totals once per listed department. The lists below fix that sequence
// as well as the values.
TEST_F(TotalsPagesTest, StatementsTheirValuesAndStrSQL) {
  struct Case {
    const char* what;
    std::function<std::string(GPClasse&)> render;
    std::vector<Sent> statements;
    const char* strSQL;  // nullptr: left as it was
  };
  // A marker no page writes. It tells a page that leaves strSQL alone apart from one that clears
  // it or stores its own statement.
  const char* kept = "kept";
  const Sent maior_01{"exec up_GP_LC131_MaiorNivelLotacao @Lotacao = ?", {"String 01"}};
  // Shared by both department pages: @Cargo is -1 when no post is selected, and the post's number,
  // such as 15, when one is.
  const std::string totals = "exec up_GP_LC131_Lotacao_Nivel @in_Data = ?, @Lotacao = ?, @Cargo = ?";
  // The staff page does not trim the department: " 0101" is expected as "String  0101", where the
  // first blank separates the type name and the second belongs to the value. Without rows, the
  // post levels page sends no totals call, so strSQL ends on the listing statement instead.
  const Case cases[] = {
      {"company", [](GPClasse& g) { return g.GeraPeriodo("1", 0, 0); },
       {{"exec up_GP_LC131_Periodo @in_Data = ?", {"String 1"}}}, nullptr},
      // Skipped departments run nothing; the department is trimmed; the
      // level is a number, the post -1.
      {"department level", [](GPClasse& g) { return g.GeraLotacao("1", 2, 0, 0, "01"); },
       {maior_01,
        {"exec up_GP_LC131_Lotacao @in_Data = ?, @Nivel = ?, @Lotacao = ?", {"String 1", "Integer 2", "String 01"}},
        {totals, {"String 1", "String 0101", "Long -1"}},
        {totals, {"String 1", "String 0104", "Long -1"}},
        {totals, {"String 1", "String 0105", "Long -1"}}},
       nullptr},
      {"posts of a department", [](GPClasse& g) { return g.GeraCargo("1", " 0101 ", 0, 0); },
       {{"exec up_GP_LC131_Cargo @in_Data = ?, @in_lotacao = ?", {"String 1", "String 0101"}}}, nullptr},
      {"staff", [](GPClasse& g) { return g.GeraServidor("1", " 0101", "15", 0, 0); },
       {{"exec up_GP_LC131_Servidor @in_Data = ?, @in_lotacao = ?, @in_Cargo = ?",
         {"String 1", "String  0101", "String 15"}}},
       "exec up_GP_LC131_Servidor @in_Data = ?, @in_lotacao = ?, @in_Cargo = ?"},
      {"every post", [](GPClasse& g) { return g.GeraGestaoPessoas_Cargos("1", 0, 0); },
       {{"exec up_GP_LC131_GestaoPessoas_Cargos @in_Data = ?", {"String 1"}}},
       "exec up_GP_LC131_GestaoPessoas_Cargos @in_Data = ?"},
      // The post is a number in both statements; the last totals call stays.
      {"post levels", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 2, 0, 0, "01"); },
       {maior_01,
        {"exec up_GP_LC131_GestaoPessoas_Lotacoes @cargo = ?, @in_Data = ?, @Nivel = ?, @Lotacao = ?",
         {"Long 15", "String 1", "Integer 2", "String 01"}},
        {totals, {"String 1", "String 0101", "Long 15"}}},
       "exec up_GP_LC131_Lotacao_Nivel @in_Data = ?, @Lotacao = ?, @Cargo = ?"},
      {"post levels without rows", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "9", 1, 0, 0, ""); },
       {{"exec up_GP_LC131_MaiorNivelLotacao @Lotacao = ?", {"String "}},
        {"exec up_GP_LC131_GestaoPessoas_Lotacoes @cargo = ?, @in_Data = ?, @Nivel = ?, @Lotacao = ?",
         {"Long 15", "String 9", "Integer 1", "String "}}},
       "exec up_GP_LC131_GestaoPessoas_Lotacoes @cargo = ?, @in_Data = ?, @Nivel = ?, @Lotacao = ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = gp();
    g->strSQL = kept;
    // Opened after the page object exists and just before the render, once per case, so the list
    // holds that render's statements alone.
    db::TraceScope trace;
    std::string html = c.render(*g);
    // Pages report failures as text instead of throwing, so this check comes first and prints the
    // start of the page; a bare statement mismatch would hide the cause.
    EXPECT_EQ(html.find("Um Erro Ocorreu"), std::string::npos) << html.substr(0, 300);
    EXPECT_EQ(sent(trace), c.statements);
    EXPECT_EQ(g->strSQL, c.strSQL ? c.strSQL : kept);
  }
}

// The last argument picks the ending: 0 gives the page with its notes box, -1 the page without it,
// and 1, 2 and 5 write a file and return its path. The totals row is expected with and without the
// box.
TEST_F(TotalsPagesTest, RenderTailByTipoArquivo) {
  const std::function<std::string(GPClasse&, int16_t)> pages[] = {
      [](GPClasse& g, int16_t t) { return g.GeraPeriodo("1", 0, t); },
      [](GPClasse& g, int16_t t) { return g.GeraLotacao("1", 1, 0, t, ""); },
      [](GPClasse& g, int16_t t) { return g.GeraCargo("1", "0101", 0, t); },
      [](GPClasse& g, int16_t t) { return g.GeraServidor("1", "0101", "15", 0, t); },
      [](GPClasse& g, int16_t t) { return g.GeraGestaoPessoas_Cargos("1", 0, t); },
      [](GPClasse& g, int16_t t) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 1, 0, t, ""); },
  };
  const std::string box = "<table id=\"tbEmpenho\"";
  int n = 0;
  for (const auto& page : pages) {
    // The trace shows the position in the array above, from 0 for GeraPeriodo to 5 for
    // GeraGestaoPessoas_Lotacoes.
    SCOPED_TRACE(n++);
    // One object renders all five variants in turn, so a page must also leave its object fit for
    // another render.
    auto g = gp();
    std::string html = page(*g, 0);
    // rfind with position 0 can match only at the very start, which makes this a prefix test
    // without searching the rest of the page.
    EXPECT_EQ(html.rfind("<table id=\"tbTabela\"", 0), 0u);
    EXPECT_EQ(count(html, box), 1);
    EXPECT_EQ(count(html, ">Totais<"), 1);
    html = page(*g, -1);
    EXPECT_EQ(count(html, box), 0);
    EXPECT_EQ(count(html, ">Totais<"), 1);
    for (int16_t tipo : {1, 2, 5}) {
      std::string path = page(*g, tipo);
      // An ASSERT, because the returned text is opened as a file next; if a page returned HTML or
      // an error text, the checks below would make no sense.
      ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
      std::string file = testing::read_file(path);
      EXPECT_NE(file.find("<table id=\"tbTabela\""), std::string::npos);
      // Looks for the bare id, not the whole opening tag in box, so the notes table is noticed in
      // an export even if its markup differs.
      EXPECT_EQ(file.find("tbEmpenho"), std::string::npos);
      EXPECT_NE(file.find("</tr>\r\n"), std::string::npos);
    }
    EXPECT_FALSE(g->conexao().connBanco);
  }
  // The empty-result tables are HTML for an export too.
  auto g = gp();
  EXPECT_EQ(g->GeraPeriodo("2", 0, 1).rfind("<table", 0), 0u);
  EXPECT_EQ(g->GeraGestaoPessoas_Cargos("9", 0, 3).rfind("<table", 0), 0u);
  // The other empty pages export their header-only table.
  EXPECT_EQ(g->GeraLotacao("9", 1, 0, 1, "").rfind(wh.warehouse().files(), 0), 0u);
}

// Rows per page and the area are read through free functions, not through the page object, so a
// value set by one render is still there for the next. Each check therefore depends on the calls
// before it.
TEST_F(TotalsPagesTest, FrameStoresRowsPerPageAndTheProcurementArea) {
  auto g = gp();
  // A value other than 0, so that keeping the area can be told from resetting it.
  set_lc_navigation_origin(3);
  g->GeraCargo("1", "0101", 0, 0);
  // Passing 0 rows per page stores 100; a positive count such as 25 below is stored as given.
  EXPECT_EQ(items_per_page(), 100);
  EXPECT_EQ(lc_navigation_origin(), 3) << "the posts page keeps the area";
  g->GeraPeriodo("1", 25, 0);
  EXPECT_EQ(items_per_page(), 25);
  EXPECT_EQ(lc_navigation_origin(), 0);
  // GeraPeriodo has just left the area at 0. Without setting it again, the check after
  // GeraServidor would pass even if that page never touched it.
  set_lc_navigation_origin(2);
  g->GeraServidor("9", "x", "y", 0, 0);  // also on an empty page
  EXPECT_EQ(lc_navigation_origin(), 0);
  // qtNivel and AnoPeriodo change no page.
  std::string before = g->GeraLotacao("1", 2, 0, 0, "01");
  g->qtNivel = 7;
  g->AnoPeriodo = "2015";
  EXPECT_EQ(g->GeraLotacao("1", 2, 0, 0, "01"), before);
}

// Level 4 lies one below the deepest level the other tests use, 3. The page still renders, and the
// warning is found only in aviso_nivel.
TEST_F(TotalsPagesTest, LevelWarningIsKeptNeverShown) {
  auto g = gp();
  std::string html = g->GeraLotacao("9", 4, 0, 0, "");
  EXPECT_EQ(g->aviso_nivel, "Atenção: O Nível 4 não foi detalhado!");
  EXPECT_EQ(html.find("Atenção"), std::string::npos);
  // An error with the warning set still gives the error text.
  g->strData = "DW_INEXISTENTE";
  // The same object is used on purpose: the warning from the previous render is still set when
  // this one fails to reach its database, and it must be gone afterwards.
  html = g->GeraLotacao("1", 1, 0, 0, "");
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Gestão de Pessoas / Lotação - ", 0), 0u) << html;
  EXPECT_TRUE(g->aviso_nivel.empty());
}

TEST_F(TotalsPagesTest, ErrorTexts) {
  struct Case {
    const char* what;
    std::function<std::string(GPClasse&)> render;
    // Only the start is compared: the heading, then the error number where the case fixes one. The
    // description that follows is left open, and so is the number when the database cannot be
    // reached.
    const char* lead;
  };
  // Level 32767 is the largest 16-bit signed value, so computing the next level, 32768, overflows
  // and gives error 6. The post is sent as a number, so an empty text fails its conversion with
  // 13. Errors of the post levels page carry the heading "Período", not "Lotação".
  const Case cases[] = {
      {"no deepest level", [](GPClasse& g) { return g.GeraLotacao("1", 1, 0, 0, "X"); },
       "Um Erro Ocorreu: Gestão de Pessoas / Lotação - 3021 - "},
      {"a Null deepest level", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 1, 0, 0, "NULO"); },
       "Um Erro Ocorreu: Gestão de Pessoas / Período - 94 - "},
      {"the next level overflows", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("15", "1", 32767, 0, 0, ""); },
       "Um Erro Ocorreu: Gestão de Pessoas / Período - 6 - "},
      {"an empty post", [](GPClasse& g) { return g.GeraGestaoPessoas_Lotacoes("", "1", 1, 0, 0, ""); },
       "Um Erro Ocorreu: Gestão de Pessoas / Período - 13 - "},
      {"posts: a missing column", [](GPClasse& g) { return g.GeraCargo("1", "0101", 0, 0); },
       "Um Erro Ocorreu: Gestão de Pessoas / Cargos - 3265 - "},
      {"staff: a missing column", [](GPClasse& g) { return g.GeraServidor("1", "0101", "15", 0, 0); },
       "Um Erro Ocorreu: Gestão de Pessoas / Servidores - 3265 - "},
      {"company: no database", [](GPClasse& g) { g.strData = "DW_INEXISTENTE"; return g.GeraPeriodo("1", 0, 0); },
       "Um Erro Ocorreu: Gestão de Pessoas / Período - "},
      {"every post: no database",
       [](GPClasse& g) { g.strData = "DW_INEXISTENTE"; return g.GeraGestaoPessoas_Cargos("1", 0, 0); },
       "Um Erro Ocorreu: Gestão de Pessoas / Período - "},
  };
  // Takes one column out of each of two procedures: nm_Lotacao from the posts and vl_liquido from
  // the staff. This runs once before the loop, which is harmless to the other cases because their
  // pages call different procedures. If a body no longer contained the replaced text, the update
  // would change nothing and the two missing-column cases would fail.
  wh.warehouse().exec("DW_LC131",
                      "UPDATE lumetra_procedures SET body = replace(body, 'nm_Lotacao, ds_cargo', 'ds_cargo') "
                      "WHERE name = 'up_GP_LC131_Cargo';"
                      "UPDATE lumetra_procedures SET body = replace(body, 'vl_liquido FROM t_servidor', "
                      "'1 AS x FROM t_servidor') WHERE name = 'up_GP_LC131_Servidor';");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = gp();
    std::string html = c.render(*g);
    EXPECT_EQ(html.rfind(c.lead, 0), 0u) << html;
    // Covers failures at different stages, from opening the connection to reading a missing column
    // after the statement has run.
    EXPECT_FALSE(g->conexao().connBanco);
  }
}

TEST_F(TotalsPagesTest, HostileInputStaysInert) {
  // Apostrophes and statement text reach the procedures as values.
  const std::string drop = "1'; DROP TABLE t_cargo; --";
  auto g = gp();
  db::TraceScope trace;
  std::string html = g->GeraServidor(drop, "O'Brien", drop, 0, 0);
  EXPECT_EQ(html.find("Um Erro Ocorreu"), std::string::npos);
  std::vector<Sent> s = sent(trace);
  // Must stop the test when it fails, since s[0] is read next. It also shows that the semicolons
  // in the input did not lead to a second procedure call.
  ASSERT_EQ(s.size(), 1u);
  // The values arrive unaltered, with no doubled apostrophes, because they travel as parameters.
  EXPECT_EQ(s[0].values, (std::vector<std::string>{"String " + drop, "String O'Brien", "String " + drop}));
  EXPECT_EQ(wh.warehouse().rows("DW_LC131", "SELECT COUNT(*) FROM t_cargo"), std::vector<std::string>{"2"});
  // A competence with & ' < keeps its link whole.
  wh.warehouse().exec("DW_LC131", "UPDATE t_periodo SET dt = '2015&x=1''<b>' WHERE dt = '1';");
  // The argument equals the stored competence: the doubled apostrophe in the UPDATE above is SQL's
  // way of writing one, so the row holds 2015&x=1'<b>.
  html = g->GeraPeriodo("2015&x=1'<b>", 0, 0);
  // Encoding twice turns & into %26 and then %2526, and = into %253D. No raw separator is left, so
  // the whole competence stays inside dtini instead of starting a new x parameter.
  EXPECT_EQ(distinct_links(html),
            (std::vector<std::string>{"Pessoal.aspx?visao=3&dtini=2015%2526x%253D1%2527%253Cb%253E"}));
  EXPECT_EQ(html.find("<b>M"), std::string::npos) << "markup of a name is escaped";
  EXPECT_NE(html.find("PREFEITURA &lt;b&gt;MUNICIPAL&lt;/b&gt;"), std::string::npos);
}

}  // namespace
}  // namespace lumetra
