// The publications page, its quick view and look-ups, and the stock class's
// older copies, over a small catalogue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/publicacoes.h"
#include "content/published_files.h"
#include "logistics/estoque.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "platform/variant/error.h"
#include "support/date_forms.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// Fixture for every test below that needs stored data: it fills the warehouse first, then points
// the page object at MASTER_DW. Each test builds its own, so the deletes and updates a test makes
// last only for that test.
struct Catalogue {
  TestWarehouse w;
  Publicacoes p;
  Catalogue() {
    testing::build_publications(w);
    p.strData = "MASTER_DW";
  }
  // Takes the page's twelve filters by position. The tests use 0 for the file name, 1 the theme, 2
  // the year, 3 to 5 the period's kind, start and end, 6 the managing unit, 9 the database, 10 the
  // ordering and 11 its direction. The vector is a copy, so the caller's list keeps its size.
  std::string list(std::vector<std::string> a) {
    // Guarantees that a[0] to a[11] exist: a shorter list is padded with empty strings, and
    // entries past the twelfth are dropped.
    a.resize(12);
    return p.RetornaArquivosPublicados(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
  }
};

// Counts matches by restarting one character after each hit, so overlapping ones count too: "aa"
// occurs twice in "aaa". The text to find must not be empty, since an empty one matches at every
// position.
int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The current year in local time, as text. tm_year counts from 1900, so 124 gives "2024".
std::string this_year() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return std::to_string(tm.tm_year + 1900);
}

// Loads an expected page from the source tree. The fixture carries {ANO} where the page shows the
// current year, so the comparison does not go stale when the year changes.
std::string golden(const std::string& name) {
  std::string text = testing::read_file(std::string(LUMETRA_SOURCE_DIR) + "/tests/content/fixtures/" + name);
  // Pages are compared byte for byte, so the newline that ends the fixture file has to go. Only
  // one is removed, and the empty check comes first because back() needs at least one character.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // The 5 is the length of "{ANO}". The search restarts from the beginning each time and still
  // ends, because the digits put in never form the mark again.
  for (size_t at = text.find("{ANO}"); at != std::string::npos; at = text.find("{ANO}")) text.replace(at, 5, this_year());
  return text;
}

// Every file of every theme, inactive themes included, in the default order
// the probe picks (theme, year, start, end, description descending, then the
// stored name): report names and objectives standing in, unlinked names, the
// inclusion date falling back to the start date and then to this year.
TEST(PublishedFiles, WholePageWithEveryFilterEmpty) {
  Catalogue c;
  EXPECT_EQ(c.list({"", "", "", "", "", "", "", "", "", "", "0", "0"}), golden("publications_all.html"));
  // Only the leading sort keys are checked in the statement; the later ones show through the order
  // of the files in the golden page.
  EXPECT_NE(c.p.strSQL.find(" ORDER BY Nome_tema, g.DT_VIGENCIA DESC, g.DT_VIGENCIA_INICIO DESC"), std::string::npos);
  EXPECT_EQ(c.p.strSQL.find("segredo"), std::string::npos);
}

// The same page whatever form the catalogue stores its days in: a specific
// report's file meets its report's period as dates, and every day shows as
// it did.
TEST(PublishedFiles, SamePageWhateverFormTheDaysAreStoredIn) {
  Catalogue c;
  for (const testing::DateForm& form : testing::kDateForms) {
    SCOPED_TRACE(form.name);
    // The same catalogue serves all the forms, so each pass rewrites the days over what the pass
    // before left. The expected page stays the same throughout.
    testing::store_dates_as(c.w, "MASTER_DW", form);
    EXPECT_EQ(c.list({"", "", "", "", "", "", "", "", "", "", "0", "0"}), golden("publications_all.html"));
  }
}

// Runs each pair of ordering and direction through the page and checks both the header text and
// the end of the statement. Direction "1" is ascending, while "2" and "7" both give descending.
// Ordering "6" has no name, so the header keeps an empty label and the statement gets no ORDER BY;
// "0" or "" with direction "2" drops the label as well.
TEST(PublishedFiles, OrderingsNameTheHeaderAndTheOrder) {
  struct Case {
    const char* ordenacao;
    const char* criterio;
    const char* header_end;
    const char* order;  // "" for none
  } cases[] = {
      {"3", "2", "Critério de Ordenação: Vigência Final / Decrescente</span></h1>", " ORDER BY Nome_tema, g.DT_VIGENCIA_FIM DESC"},
      {"1", "1", "Critério de Ordenação: Exercício / Crescente</span></h1>", " ORDER BY Nome_tema, g.DT_VIGENCIA ASC"},
      {"4", "7", "Critério de Ordenação: Nome do Arquivo / Decrescente</span></h1>", " ORDER BY Nome_tema, Nome_arquivo DESC"},
      {"5", "1", "Critério de Ordenação: Descrição do Arquivo / Crescente</span></h1>",
       " ORDER BY Nome_tema, g.DS_DESCRICAO ASC"},
      {"6", "1", "Critério de Ordenação:  / Crescente</span></h1>", ""},
      {"0", "2", "Total de Publicações: 7</h1>", ""},
      {"", "2", "Total de Publicações: 7</h1>", ""},
  };
  Catalogue c;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.ordenacao) + "/" + k.criterio);
    std::string page = c.list({"", "", "", "", "", "", "", "", "", "", k.ordenacao, k.criterio});
    EXPECT_NE(page.find(k.header_end), std::string::npos);
    if (*k.order) {
      // ends_with, not find: a further sort key after the expected one must fail the test.
      EXPECT_TRUE(c.p.strSQL.ends_with(k.order)) << c.p.strSQL;
    } else {
      EXPECT_EQ(c.p.strSQL.find("ORDER BY"), std::string::npos);
    }
  }
  // The direction must be a number even when ordering "0" leaves it without effect. The ordering
  // itself may be empty, as the last case above shows.
  for (const char* bad : {"", "x"}) {
    try {
      c.list({"", "", "", "", "", "", "", "", "", "", "0", bad});
      ADD_FAILURE() << "criterion '" << bad << "' was accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrTypeMismatch);
    }
  }
}

TEST(PublishedFiles, EmptyResultsAndTheAuditTheme) {
  Catalogue c;
  // Leaves theme 5 without files, so that its page below has to fall back to the general message.
  // Theme 100 has its own title and its own wording for an empty result.
  c.w.exec("MASTER_DW", "DELETE FROM ARQUIVOS_GERAIS WHERE ID_TEMA = 5");
  std::string audit = c.list({"", "100", "", "", "", "", "", "", "", "", "0", "0"});
  EXPECT_NE(audit.find("<h3>Auditorias e Inspeções do Controle Interno</h3>"), std::string::npos);
  EXPECT_NE(audit.find("Não há auditoria cadastrada com o filtro selecionado!"), std::string::npos);
  EXPECT_NE(audit.find("Total de Publicações: 0</h1>"), std::string::npos);
  std::string none = c.list({"", "5", "", "", "", "", "", "", "", "", "0", "0"});
  EXPECT_NE(none.find("<h3>Publicações</h3>"), std::string::npos);
  EXPECT_NE(none.find("Não foi encontrado nenhum resultado para a consulta selecionada!</span> </div> </table></div></br>"),
            std::string::npos);
}

// With a year: area-0 files of year 0 belong to every year; a file of area 4
// without a year passes the statement and is hidden, still counted; specific
// reports without a year are dated by their start.
TEST(PublishedFiles, YearTestHidesButCounts) {
  Catalogue c;
  std::string page = c.list({"", "", "2024", "", "", "", "", "", "", "", "0", "0"});
  // The unfiltered page counts 7 files. The year removes "Balanço 2023" in the statement, which
  // leaves 6, and "Sem exercício" is among those 6 but not displayed, so 5 names are looked for
  // below.
  EXPECT_NE(page.find("Total de Publicações: 6</h1>"), std::string::npos);
  for (const char* shown : {"Balancete", "Lei orgânica", "RREO antigo", "Nome: RGF", "Lei &lt;b&gt;x&lt;/b&gt;"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  EXPECT_EQ(page.find("Sem exercício"), std::string::npos);
  EXPECT_EQ(page.find("Balanço 2023"), std::string::npos);
  EXPECT_EQ(count(page, "<b> Tema: "), 4);
}

// Checks how a period's kind and number become a first and a last day. Kind 4 counts two-month
// periods, so number 6 runs from November to December; kind 3 counts quarters, so 3 starts in
// July; kind 2 counts four-month periods, so 2 runs from May to August. Kind 5 takes a start and
// an end month, and kind 1 with 7 covers July to December. February ends on the 29th in 2024 and
// on the 28th in 2023.
TEST(PublishedFiles, PeriodDays) {
  // For kind 5 the months are used as given: 3 to 2 yields a first day after the last one, without
  // swapping or refusal. An end month written "02", a month 13 and the unknown kind 9 make no
  // period at all.
  struct Case {
    const char *kind, *ini, *fim, *year;
    const char* first;  // nullptr: no days
    const char* last;
  } cases[] = {
      {"4", "1", "", "2024", "01/01/2024", "29/02/2024"},
      {"4", "1", "", "2023", "01/01/2023", "28/02/2023"},
      {"4", "6", "", "2023", "01/11/2023", "31/12/2023"},
      {"5", "2", "2", "2024", "01/02/2024", "29/02/2024"},
      {"5", "3", "2", "2024", "01/03/2024", "29/02/2024"},
      {"1", "7", "", "2024", "01/07/2024", "31/12/2024"},
      {"2", "2", "", "2024", "01/05/2024", "31/08/2024"},
      {"3", "3", "", "2024", "01/07/2024", "30/09/2024"},
      {"5", "1", "02", "2024", nullptr, nullptr},
      {"5", "1", "13", "2024", nullptr, nullptr},
      {"9", "1", "", "2024", nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.kind) + " " + k.ini + " " + k.fim + " " + k.year);
    Date first, last;
    bool made = period_days(k.kind, k.ini, k.fim, k.year, first, last);
    // Fatal on purpose: past this point a made period is known to have expected texts, so the null
    // pointers of the other cases are never compared with a string.
    ASSERT_EQ(made, k.first != nullptr);
    if (made) {
      EXPECT_EQ(date_text(first), k.first);
      EXPECT_EQ(date_text(last), k.last);
    }
  }
  Date a, b;
  // An empty year is an error, unlike an unknown kind or month, which only returns false.
  EXPECT_THROW(period_days("1", "1", "", "", a, b), Error);
}

TEST(PublishedFiles, FiltersAreBoundValues) {
  Catalogue c;
  {
    db::TraceScope trace;
    std::string page = c.list({"", "", "2024", "3", "1", "", "", "", "", "", "1", "1"});
    EXPECT_NE(page.find("Balancete"), std::string::npos);
    EXPECT_NE(page.find("Nome: RGF"), std::string::npos);
    EXPECT_EQ(page.find("Lei orgânica"), std::string::npos);
    // The listing is the last statement the page sends, so its values are found in the last trace
    // entry. Kind 3 with number 1 is the first quarter, bound as the dates 1 January and 31 March
    // 2024, while the year is bound as text.
    const db::TraceEntry& main = trace.entries().back();
    ASSERT_EQ(main.params.size(), 6u);
    EXPECT_EQ(main.params[1], Variant("2024"));
    EXPECT_EQ(main.params[2], Variant(Date::from_parts(2024, 1, 1)));
    EXPECT_EQ(main.params[3], Variant(Date::from_parts(2024, 3, 31)));
  }
  // "-1" is the id that the unit look-up gives to CONSOLIDADA.
  std::string units = c.list({"", "", "", "", "", "", "-1", "", "", "", "0", "0"});
  EXPECT_EQ(count(units, " Nome: "), 3);
  std::string entity = c.list({"", "", "", "", "", "", "", "", "", "DW_AG_2024", "0", "0"});
  EXPECT_EQ(count(entity, " Nome: "), 2);
  // A database the catalogue does not know raises an error instead of giving an empty page.
  EXPECT_THROW(c.list({"", "", "", "", "", "", "", "", "", "DW_NENHUM", "0", "0"}), Error);

  // A hostile name changes no statement: it is one bound pattern.
  c.list({"x", "", "", "", "", "", "", "", "", "", "0", "1"});
  // Copied before the next call replaces strSQL. Both calls fill the same filters, so the two
  // statements may differ only in the bound value, never in their text.
  const std::string plain = c.p.strSQL;
  db::TraceScope trace;
  std::string page = c.list({"'%--]<script>", "", "", "", "", "", "", "", "", "", "0", "1"});
  EXPECT_EQ(c.p.strSQL, plain);
  // The name is wrapped in % on both sides and otherwise bound unchanged, its own % included.
  EXPECT_EQ(trace.entries().back().params[1], Variant("%'%--]<script>%"));
  EXPECT_EQ(page.find("<script>"), std::string::npos);
}

TEST(PublishedFiles, QuickViewPerSelector) {
  Catalogue c;
  // Parsing is itself a check: text that is not valid JSON throws and fails the test.
  auto view = [&](const char* sel) { return nlohmann::json::parse(c.p.RetornaArqPubliVisualizacaoRapida(sel)); };
  nlohmann::json reports = view("3");
  ASSERT_EQ(reports["Dados"].size(), 2u);
  EXPECT_EQ(reports["Dados"][0]["Nome_arquivo"], "RREO antigo");  // newest start first
  EXPECT_EQ(reports["Dados"][0]["NOME_RELATORIO"], "");            // outside its report's validity
  EXPECT_EQ(reports["Dados"][1]["DS_DESCRICAO"], "Gestão fiscal");
  EXPECT_EQ(reports["Dados"][1]["DT_INCLUSAOARQUIVO"], "01/01/2024");
  EXPECT_EQ(reports["Dados"][1]["CD_TEMAPADRAOMENU"], "M4");
  nlohmann::json laws = view("1");
  ASSERT_EQ(laws["Dados"].size(), 1u);
  EXPECT_EQ(laws["Dados"][0]["DS_DESCRICAO"], "Texto consolidado");
  // The id is a JSON string; a number 7 would not compare equal.
  EXPECT_EQ(laws["Dados"][0]["ID_AREA"], "7");
  nlohmann::json accounts = view("2");
  // The stored text holds a carriage return, which JSON allows inside a string only when escaped,
  // so this passes only if the page escapes it.
  EXPECT_EQ(accounts["Dados"][0]["Descricao_tema"], "Prestação\rde contas");
  // Selectors 1, 2 and 3 have themes of their own; 0, -7 and 4 all read theme 12, which is why
  // deleting that theme's files empties "4" below. An empty selector throws.
  EXPECT_EQ(view("0")["Dados"].size(), 1u);   // theme 12
  EXPECT_EQ(view("-7")["Dados"].size(), 1u);
  c.w.exec("MASTER_DW", "DELETE FROM ARQUIVOS_GERAIS WHERE ID_TEMA = 12");
  EXPECT_EQ(c.p.RetornaArqPubliVisualizacaoRapida("4"), "{ \"Dados\" : [] }");
  EXPECT_THROW(c.p.RetornaArqPubliVisualizacaoRapida(""), Error);
  EXPECT_NE(c.p.strSQL.find("WHERE t.ID_TEMA = ?"), std::string::npos);
}

TEST(PublishedFiles, LookUps) {
  Catalogue c;
  EXPECT_EQ(c.p.BuscaTipoDespesa(), "{ \"Dados\" : [{ \"id\": \"1\", \"text\": \"SIM\" }] }");
  // Active themes in alphabetical order. Theme 12 is inactive and left out here, though the page
  // itself lists files of inactive themes.
  EXPECT_EQ(c.p.BuscaTemas(),
            "{ \"Dados\" : [{ \"id\": \"7\", \"text\": \"AUDITORIAS E INSPEÇÕES DO CONTROLE INTERNO\" },"
            "{ \"id\": \"5\", \"text\": \"CONTAS PÚBLICAS\" },{ \"id\": \"13\", \"text\": \"LEIS\" },"
            "{ \"id\": \"4\", \"text\": \"RELATÓRIOS ESPECÍFICOS\" }] }");
  // A database filled by two schedules is listed twice; area 1 never.
  EXPECT_EQ(c.p.BuscaEntidadesPublicacoes("2024", ""),
            "{ \"Dados\" : [{ \"id\": \"DW_FC_2024\", \"text\": \"PREFEITURA DE QUARVELA\" },"
            "{ \"id\": \"DW_FC_2024\", \"text\": \"PREFEITURA DE QUARVELA\" }] }");
  // Area 2 reads the schedules of year 0 whatever the year.
  EXPECT_EQ(c.p.BuscaEntidadesPublicacoes("1999", "7"),
            "{ \"Dados\" : [{ \"id\": \"DW_AG_2024\", \"text\": \"CÂMARA DE QUARVELA\" }] }");
  // This look-up and the unit one return their errors as text with a fixed prefix instead of
  // throwing, so a caller has to test for it. rfind with position 0 matches only at the start of
  // the text.
  EXPECT_EQ(c.p.BuscaEntidadesPublicacoes("2024", "abc").rfind("Um Erro Ocorreu: 13 - ", 0), 0u);
  EXPECT_EQ(c.p.BuscaEntidadesPublicacoes("2024", "99").rfind("Um Erro Ocorreu: ", 0), 0u);

  nlohmann::json fc = nlohmann::json::parse(c.p.BuscaUnidadesGestorasPublicacoes("DW_FC_2024", "2024"));
  ASSERT_EQ(fc["Dados"].size(), 3u);
  // The consolidated entry comes first and counts among the three.
  EXPECT_EQ(fc["Dados"][0]["text"], "CONSOLIDADA");
  EXPECT_EQ(fc["Dados"][0]["id"], "-1");
  EXPECT_EQ(c.p.BuscaUnidadesGestorasPublicacoes("DW_AG_2024", ""),
            "{ \"Dados\" : [{ \"id\": \"-1\", \"text\": \"CONSOLIDADA\" },{ \"id\": \"3\", \"text\": \"COMPRAS CENTRAIS\" }] }");
  EXPECT_EQ(c.p.BuscaUnidadesGestorasPublicacoes("DW_GP", "").rfind("Um Erro Ocorreu: ", 0), 0u);
  {
    db::TraceScope trace;
    EXPECT_EQ(c.p.BuscaUnidadesGestorasPublicacoes("X]FC; DROP", "").rfind("Um Erro Ocorreu: ", 0), 0u);
    // A database name cannot be a bound value, so it is written as a bracketed identifier with
    // each closing bracket doubled: X]FC; DROP becomes [X]]FC; DROP] and stays one name.
    for (const db::TraceEntry& e : trace.entries())
      if (e.sql.find("UnidadeGestora") != std::string::npos) { EXPECT_NE(e.sql.find("[X]]FC; DROP].dbo."), std::string::npos); }
  }

  EXPECT_EQ(c.p.BuscaAreaDoTema("5"), "4");
  EXPECT_EQ(c.p.strSQL, "SELECT ID_AREA FROM dbo.ARQUIVOS_TEMAS WHERE ID_TEMA = ?");
  // An unknown theme gives an empty text here, whereas the entity look-up above answers it with an
  // error text.
  EXPECT_EQ(c.p.BuscaAreaDoTema("99"), "");
  EXPECT_EQ(c.p.BuscaAnoCargas(),
            "{ \"Dados\" : [{ \"id\": \"1\", \"text\": \"2024\" },{ \"id\": \"2\", \"text\": \"2022\" }] }");
  EXPECT_EQ(c.p.strSQL, "exec up_buscaAnoCargas");
  c.w.exec("MASTER_DW", "UPDATE ARQUIVOS_TEMAS SET IN_ATIVO = 0; DELETE FROM PARAMETRIZACOES_PORTAL;");
  EXPECT_EQ(c.p.BuscaTemas(), "{ \"Dados\" : [] }");
  EXPECT_EQ(c.p.BuscaTipoDespesa(), "{ \"Dados\" : [] }");
}

// The stock class keeps the older list and four look-ups on its own object.
TEST(PublishedFiles, StockClassCopies) {
  Catalogue c;
  Estoque e;
  e.strData = "MASTER_DW";
  // Calls the method by name through the hosting registry, as a page would, and turns the result
  // into text. The older list takes ten arguments: it has no ordering and no direction.
  auto call = [&](const char* method, std::vector<Variant> args) {
    return to_text(hosting::call(e, method, args));
  };
  // A database alone does not count as a filter, so the answer is a request to give some
  // parameter.
  std::string informe = call("RetornaArquivosPublicados", {"", "", "", "", "", "", "", "", "", "DW_FC_2024"});
  EXPECT_NE(informe.find("<p><b> Informe algum parâmetro para a consulta! </b></p>"), std::string::npos);
  EXPECT_TRUE(informe.ends_with("</p> </div> </table></div>"));
  std::string laws = call("RetornaArquivosPublicados", {"", "12", "", "", "", "", "", "", "", ""});
  EXPECT_NE(laws.find("<h4><b> Tema:    Outros Documentos</b></h4>"), std::string::npos);
  EXPECT_NE(laws.find("<p style='display:none'> Nome:  Lei &lt;b&gt;x&lt;/b&gt;</p><p style='display:none'></p>"),
            std::string::npos);  // area 0: no link in the older list
  EXPECT_NE(e.strSQL.find("ORDER BY t.DS_NOME_TEMA"), std::string::npos);
  // Moves the file to area 5, which the older area map links to the Outros folder. Area 0, seen
  // just above, gets no link there.
  c.w.exec("MASTER_DW", "UPDATE ARQUIVOS_GERAIS SET ID_AREA = 5 WHERE ID_ARQUIVOS_GERAIS = 2");
  std::string accounts = call("RetornaArquivosPublicados", {"Balancete", "", "", "", "", "", "", "", "", ""});
  EXPECT_NE(accounts.find("Arquivo: <a href='\\varelolm\\upload\\Outros\\balancete.pdf'> balancete.pdf</a>"),
            std::string::npos);
  EXPECT_EQ(call("BuscaTemas", {}),
            "{ \"Dados\" : [{ \"id\": \"5\", \"text\": \"CONTAS PÚBLICAS\" },{ \"id\": \"4\", \"text\": \"RELATÓRIOS "
            "ESPECÍFICOS\" },{ \"id\": \"7\", \"text\": \"AUDITORIAS E INSPEÇÕES DO CONTROLE INTERNO\" },"
            "{ \"id\": \"13\", \"text\": \"LEIS\" }] }");
  // Unlike the newer look-up, the older one adds no consolidated entry.
  EXPECT_EQ(call("BuscaUnidadesGestorasPublicacoes", {"DW_AG_2024", "2024"}),
            "{ \"Dados\" : [{ \"id\": \"3\", \"text\": \"COMPRAS CENTRAIS\" }] }");
  // These 14 characters end with the opening brace of the first entry, so an empty list would
  // fail.
  EXPECT_EQ(call("BuscaAnoCargas", {}).substr(0, 14), "{ \"Dados\" : [{");
  EXPECT_EQ(e.strSQL, "exec up_buscaAnoCargas");
}

// Checks the link built from an area, a stored name and one of the two area maps. The maps differ:
// area 0 leads to Outros in Publications but to nothing in Older, where area 5 leads there. An
// empty result means no link, as expected for area 7, for a null or unset area, and for names with
// a slash, a backslash or "..".
TEST(PublishedFiles, FileLinksNeverLeaveTheirFolder) {
  struct Case {
    Variant area;
    const char* name;
    AreaMap map;
    const char* href;
  } cases[] = {
      {Variant(int32_t{1}), "a.pdf", AreaMap::Publications, "\\varelolm\\upload\\Gestao_de_Pessoal\\a.pdf"},
      {Variant(int32_t{0}), "a.pdf", AreaMap::Publications, "\\varelolm\\upload\\Outros\\a.pdf"},
      {Variant(int32_t{0}), "a.pdf", AreaMap::Older, ""},
      {Variant(int32_t{5}), "a.pdf", AreaMap::Older, "\\varelolm\\upload\\Outros\\a.pdf"},
      {Variant(int32_t{7}), "a.pdf", AreaMap::Publications, ""},
      {Variant(int32_t{2}), "../a.pdf", AreaMap::Publications, ""},
      {Variant(int32_t{2}), "x\\a.pdf", AreaMap::Publications, ""},
      {Variant(int32_t{2}), "..", AreaMap::Publications, ""},
      {Variant::null(), "a.pdf", AreaMap::Publications, ""},
      {Variant(), "a.pdf", AreaMap::Publications, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(published_file_href(k.area, Variant(k.name), k.map), k.href) << k.name;
}

// Pins the registered members of the class, both their names and their order. Adding, removing or
// moving one fails this test, so the list here must change together with the registration.
TEST(PublishedFiles, InterfaceOrder) {
  const hosting::ClassInfo* info = hosting::find_class("Lumetra.Publicacoes");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const hosting::MemberInfo& m : info->members) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"strConn", "strData", "strSQL", "caminhoAplicacao",
                                             "executeCommandWithIsolationLevelSNAPSHOT", "trataParametrosString",
                                             "RetornaArquivosPublicados", "BuscaTipoDespesa", "BuscaEntidadesPublicacoes",
                                             "BuscaUnidadesGestorasPublicacoes", "BuscaAreaDoTema", "BuscaAnoCargas",
                                             "BuscaTemas", "RetornaArqPubliVisualizacaoRapida"}));
}

}  // namespace
}  // namespace lumetra
