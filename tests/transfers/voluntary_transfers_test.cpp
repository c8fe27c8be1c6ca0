// The voluntary transfers received run as the host runs them, on the revenue
// test warehouse with the transfers' procedures added: the list by origin
// (year bands, origin codes in the links, the description labels, note and
// exports), a source's detail by application code, and the nature levels
// (step back, links, empty result, errors), with the statements and the
// types of their bound values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <map>

#include "platform/hosting/registry.h"
#include "revenue/revenue_fixture.h"
#include "revenue/revenue_test_support.h"
#include "transfers/cp_transferencias.h"

namespace lumetra {
namespace {

using namespace testing;
using Fields = std::map<std::string, std::string>;

// Runs the three voluntary transfer pages of CPTransferencias against stub procedures and checks
// the HTML, the SQL text and the bound values. The stubs of the list and the detail share the
// table t_rows and select on its proc column, so a row answers only when the page calls the
// procedure it was stored under. A test stores rows with wh.row, calls a page through list, source
// or levels, then reads the result back from the HTML, from r.strSQL and from a TraceScope. The
// last test makes the call through the host's registry instead.
const char* const kBefore = "up_CP_TransferenciaVoluntaria_Recebido_ANTES_NBCASP";
const char* const kBetween = "up_CP_TransferenciaVoluntaria_Recebido_NBCASP";
const char* const kAfter = "up_CP_TransferenciaVoluntaria_Recebido_NBCASP_APOS_2017";
const char* const kSource = "up_CP_TransferenciaVoluntariaRecebida_NBCASP_Detalhamento";
const char* const kSourceAfter = "up_CP_TransferenciaVoluntariaRecebida_NBCASP_Detalhamento_APOS_2017";
const char* const kLevels = "up_CP_ReceitaNaturezaNiveis_NBCASP";
const char* const kParent = "up_CP_ReceitaNaturezaNiveis_NBCASP_Historico";
const char* const kLink = "Transferencias.aspx?visao=2";
// Matches the fixed and default arguments of the list, source and levels helpers: year 2014,
// months 1 to 12, unit -1. Change one of those and the expected links must change here too.
const std::string kBase = std::string(kLink) + "&ano=2014&mesinicial=1&mesfinal=12&unidadegestora=-1";
// The nine captions in column order, which the cell indexes in the tests rely on: 1 to 4 are the
// forecast and 5 to 8 the collected amounts. The list swaps the first caption for its own.
const std::vector<std::string> kCaptions = {
    "Descrição", "Previsão Atualizada Bruta", "Previsão das Deduções FUNDEB", "Previsão das Deduções Demais",
    "Previsão Atualizada Líquida", "Arrecadação Bruta", "Deduções das Arrecadações FUNDEB",
    "Deduções das Arrecadações Demais", "Arrecadação Líquida"};

class VoluntaryTransfersTest : public ::testing::Test {
 protected:
  RevenueWarehouse wh;
  CPTransferencias r;

  // GoogleTest constructs a new fixture object for each test, so these changes are applied to a
  // newly built wh every time, and a test may drop a procedure or hide screens at will.
  void SetUp() override {
    TestWarehouse& w = wh.warehouse();
    // The new screen goes in by replacing the closing SubTelas tag, so the revenue document must
    // contain that tag or the replace changes nothing. The screen has Exibir false, yet the list
    // still takes its title from it and still writes its links.
    w.exec("DW_LC131", "ALTER TABLE t_rows ADD COLUMN Origem varchar(40);"
                       "ALTER TABLE t_rows ADD COLUMN id_NaturezaReceitaNivel int;"
                       "UPDATE Parametros SET ds_aplicacaoXML = replace(ds_aplicacaoXML, '</SubTelas>',"
                       " '<Tela><Codigo>Tela_ConveniosRecebidosItens</Codigo><Titulo>Recebidos Itens</Titulo>"
                       "<Destino/><Repeticoes>0</Repeticoes><Exibir>false</Exibir></Tela></SubTelas>');");
    // The rows of a list answer for the origin asked, which `nivel` holds.
    for (const char* p : {kBefore, kBetween, kAfter}) {
      // The year arrives as text, hence the CAST. The unit and the months do not filter: COALESCE
      // ending in 0 is never Null, so that condition just makes the statement use them. A row
      // stored with nivel -1 therefore answers only a request for all origins.
      w.add_procedure("DW_LC131", p, "@UnidadeGestora, @Ano, @MesInicial, @MesFinal, @Origem",
                      std::string("SELECT * FROM t_rows WHERE proc = '") + p +
                          "' AND ano = CAST(@Ano AS int) AND nivel = @Origem"
                          " AND COALESCE(@UnidadeGestora, @MesInicial, @MesFinal, 0) IS NOT NULL ORDER BY ord");
    }
    for (const char* p : {kSource, kSourceAfter}) {
      // Here nivel holds the nature asked for, not the origin, and the source code must match as
      // well. @Origem is accepted but has no effect on the rows.
      w.add_procedure("DW_LC131", p,
                      "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @cdFonteRecurso, @idNaturezaReceita, @Origem",
                      std::string("SELECT * FROM t_rows WHERE proc = '") + p +
                          "' AND ano = CAST(@Ano AS int) AND nivel = @idNaturezaReceita AND cd_FonteRecurso = "
                          "@cdFonteRecurso AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora, @Origem, 0) IS NOT NULL"
                          " ORDER BY ord");
    }
    r.URLLink = kLink;
    r.strConn = "SRV";
    r.strData = "DW_LC131";
  }

  // An output kind of 0 gives the page with its note, -1 gives it without the note, and 1 or 3
  // write a file and return its path.
  std::string list(int16_t origem, const std::string& ano = "2014", int16_t tipo = 0,
                   const std::string& ug = "-1") {
    return r.MontaTransferenciasVoluntariasRecebidos(origem, ano, "1", "12", ug, tipo);
  }
  // The source is fixed at "05" and the nature defaults to 7, so rows meant for this call need
  // cd_FonteRecurso '05' and a nivel of 7.
  std::string source(const std::string& ano, int16_t tipo = 0, int16_t nature = 7, int16_t origem = 1) {
    return r.MontaTransferenciasVoluntariasRecebidosDetalhamento(ano, "1", "12", "-1", tipo, "05", nature, origem);
  }
  std::string levels(const std::string& nivel, int16_t node, bool historico = false, int16_t tipo = 0) {
    return r.MontaTransferenciasVoluntariasRecebidosNiveis(nivel, "2014", "1", "12", "-1", "05", node, historico, tipo);
  }
};

// All origins: the labels, the origin codes in the links, the amounts, the
// caption, the note, the statement and its values' types.
TEST_F(VoluntaryTransfersTest, ListOfAllOrigins) {
  // The first two fields are SQL literals with their own quotes, so NULL can be stored as well as
  // text. The cell is the expected HTML, already escaped.
  struct Row {
    const char* origem;
    const char* fonte;
    const char* cell;
    const char* code;
  };
  // The link code comes from the origin text of the row, not from the -1 asked for: 'União' gives
  // 1, 'Estado' gives 2 and the rest give 3. The match is case-sensitive, as 'união' gives 3. A
  // blank source under 'União' replaces the label, while a Null source under 'Estado' leaves it.
  const Row rows[] = {{"'União'", "'CONVÊNIOS FEDERAIS'", "União/CONVÊNIOS FEDERAIS", "1"},
                      {"'Estado'", "'CONVÊNIOS & <ESTADUAIS>'", "Estado/CONVÊNIOS &amp; &lt;ESTADUAIS&gt;", "2"},
                      {"'Município'", "'OUTROS'", "Município/OUTROS", "3"},
                      {"'união'", "'OUTROS'", "união/OUTROS", "3"},
                      {"'União'", "' '", "TRANSFERÊNCIAS DE CONVÊNIOS/ ", "1"},
                      {"NULL", "NULL", "/", "3"},
                      {"'Estado'", "NULL", "Estado/", "2"}};
  for (const Row& row : rows) {
    wh.row(kBetween, 2014, -1,
           {{"Origem", row.origem}, {"ds_FonteRecurso", row.fonte}, {"cd_FonteRecurso", "'05'"},
            {"id_NaturezaReceitaNivel", "7"}, {"vl_ReceitaPrevista", "100"}, {"vl_PrevDedFundeb", "20"},
            {"vl_PrevDedRenuncia", "1"}, {"vl_PrevDedRestituicao", "2"}, {"vl_ReceitaArrecadada", "80"}});
  }
  // Relies on ord counting from 1 in the order of insertion, so this changes the row read below as
  // cells[1].
  wh.warehouse().exec("DW_LC131", "UPDATE t_rows SET vl_PrevDedFundeb = NULL WHERE ord = 2;");
  db::TraceScope trace;
  std::string html = list(-1);
  expect_golden_in("transfers", "voluntarias_recebidas", html);
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(r.strSQL, std::string("exec ") + kBetween +
                          " @UnidadeGestora = ?, @Ano = ?, @MesInicial = ?, @MesFinal = ?, @Origem = ?");
  // The comparison covers types as well as values: the year, months and unit travel as text, and
  // the origin as a 16-bit integer.
  EXPECT_EQ(trace.entries().back().params, (std::vector<Variant>{Variant("-1"), Variant("2014"), Variant("1"),
                                                                 Variant("12"), Variant(int16_t{-1})}));
  auto cells = body_rows(html);
  ASSERT_EQ(cells.size(), std::size(rows));
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(rows[i].cell);
    EXPECT_EQ(cells[i][0], rows[i].cell);
    EXPECT_EQ(row_links(html)[i], kBase + "&fonterecurso=05&NaturezaReceita=7&Origem=" + rows[i].code);
  }
  // The stored forecast of 100 is the net amount. The other deductions are 1 + 2 = 3, and the
  // gross is rebuilt as 100 + 20 + 3 = 123.
  EXPECT_EQ(std::vector<std::string>(cells[0].begin() + 1, cells[0].begin() + 5),
            (std::vector<std::string>{"R$ 123,00", "R$ 20,00", "R$ 3,00", "R$ 100,00"}));
  // A Null FUNDEB forecast: its cell and the gross forecast read 0.
  EXPECT_EQ(std::vector<std::string>(cells[1].begin() + 1, cells[1].begin() + 5),
            (std::vector<std::string>{"R$ 0,00", "R$ 0,00", "R$ 3,00", "R$ 100,00"}));
  std::vector<std::string> captions = kCaptions;
  captions[0] = "Origem/Fonte de Recurso";
  EXPECT_EQ(header_captions(html), captions);
  EXPECT_EQ(table_title(html), "Recebidos Itens");
  EXPECT_EQ(legend(html), "");
  EXPECT_EQ(occurrences(html, "Totais"), 0);
  EXPECT_EQ(occurrences(html, "\"Valor Arrecadado Bruto\" ou \"Valor Dedução\""), 1);
  EXPECT_FALSE(r.conexao().connBanco);
}

// One origin, the year bands, exports, an empty result, error texts and
// hostile values.
TEST_F(VoluntaryTransfersTest, ListYearsOutputsAndErrors) {
  // These years are the edges of the bands. Each year gets a row under all three procedures, with
  // the procedure's own name as the source text, so a wrong choice shows up as a wrong name and
  // not just as an empty list.
  for (int ano : {2012, 2013, 2017, 2018}) {
    for (const char* p : {kBefore, kBetween, kAfter}) {
      wh.row(p, ano, 2, {{"Origem", "'Estado'"}, {"ds_FonteRecurso", std::string("'") + p + "'"},
                         {"cd_FonteRecurso", "'02'"}, {"id_NaturezaReceitaNivel", "1"}});
    }
  }
  struct Band {
    const char* ano;
    const char* procedure;
  };
  // The first procedure serves years up to 2012, the second 2013 to 2017 and the third 2018
  // onwards.
  for (const Band& b : {Band{"2012", kBefore}, Band{"2013", kBetween}, Band{"2017", kBetween}, Band{"2018", kAfter}}) {
    SCOPED_TRACE(b.ano);
    std::string html = list(2, b.ano);
    // Skips the five characters of "exec " and reads up to the next space, which leaves the
    // procedure name.
    EXPECT_EQ(r.strSQL.substr(5, r.strSQL.find(' ', 5) - 5), b.procedure);
    // When one origin is asked for, the cell holds the source alone, without the "Estado/" prefix
    // that the list of all origins writes.
    EXPECT_EQ(body_rows(html)[0][0], b.procedure);
    EXPECT_EQ(row_links(html)[0], std::string(kLink) + "&ano=" + b.ano +
                                      "&mesinicial=1&mesfinal=12&unidadegestora=-1&fonterecurso=02"
                                      "&NaturezaReceita=1&Origem=2");
  }
  std::string page = list(2, "2013");
  std::vector<std::string> captions = kCaptions;
  captions[0] = "Fonte de Recurso";
  EXPECT_EQ(header_captions(page), captions);
  EXPECT_EQ(legend(page), "Fonte de Recurso: ");
  EXPECT_EQ(list(2, "2013", -1).find("Nota Explicativa:"), std::string::npos);
  for (int16_t kind : {1, 3}) {
    std::string file = list(2, "2013", kind);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // result is a path under the warehouse's file folder.
    ASSERT_EQ(file.rfind(wh.warehouse().files(), 0), 0u) << file;
    EXPECT_EQ(read_file(file).find("Nota Explicativa:"), std::string::npos);
  }

  // No rows: the revenue empty-result table under the title, never a file.
  for (int16_t kind : {0, 1}) {
    // All the rows above were stored for origin 2, so origin 1 finds nothing. Kind 1 then returns
    // HTML, not a path.
    std::string none = list(1, "2013", kind);
    EXPECT_NE(none.find("Não há informações de receita para o período selecionado."), std::string::npos) << none;
    EXPECT_EQ(table_title(none), "Recebidos Itens");
    EXPECT_TRUE(header_captions(none).empty());
    EXPECT_FALSE(r.conexao().connBanco);
  }

  // A year that is not a number ends the page before any statement.
  {
    db::TraceScope trace;
    EXPECT_EQ(list(2, "SELECIONE").rfind("Um Erro Ocorreu: Transferencias Voluntarias Recebidos - 13 - ", 0), 0u);
    EXPECT_TRUE(sent_calls(trace).empty());
  }
  // Dropping the procedure makes the call itself fail. It comes after the other 2013 checks, which
  // need it, and the request further down uses 2018, whose procedure is still there.
  wh.drop(kBetween);
  EXPECT_EQ(list(2, "2013").rfind("Um Erro Ocorreu: Transferencias Voluntarias Recebidos - ", 0), 0u);
  EXPECT_FALSE(r.conexao().connBanco);

  // Hostile values: bound as they are, one value each in the links.
  db::TraceScope trace;
  // The stub ignores the months and the unit, so the row still comes back and its link can be
  // checked.
  std::string html = r.MontaTransferenciasVoluntariasRecebidos(2, "2018", "&x=<y>'", "12", "1'; DROP TABLE x", 0);
  ASSERT_FALSE(trace.entries().empty());
  EXPECT_EQ(trace.entries().back().params[0], Variant("1'; DROP TABLE x"));
  EXPECT_EQ(r.strSQL.find("DROP"), std::string::npos);
  // (The renderer writes each "%" of the link as "%25".)
  EXPECT_NE(row_links(html)[0].find("&mesinicial=%2526x%253D%253Cy%253E%2527&mesfinal=12"
                                    "&unidadegestora=1%2527%253B%2520DROP%2520TABLE%2520x&fonterecurso=02&"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("<y>"), std::string::npos);
}

// A source by application code: the procedure by year, the description
// forms, one link per source and nature, no note, an empty result.
TEST_F(VoluntaryTransfersTest, SourceDetail) {
  struct Code {
    const char* code;
    const char* name;
    const char* description;
  };
  // A code of 0 or below gives the fixed text and ignores the name. Other codes are padded to
  // seven digits with a point before the last four: 25 becomes 0000025, then 000.0025. Eight
  // digits are not cut, giving 1234.5678, and a Null name leaves nothing after the dash.
  const Code codes[] = {{"0", "'x'", "SEM DETALHAMENTO"},
                        {"-1", "'x'", "SEM DETALHAMENTO"},
                        {"25", "'Educação & Cultura'", "000.0025 - Educação &amp; Cultura"},
                        {"1234567", "'Saúde'", "123.4567 - Saúde"},
                        {"12345678", "NULL", "1234.5678 - "}};
  for (const Code& c : codes) {
    // Two natures are in play: the 7 is what the request filters on, while id_NaturezaReceita 25
    // belongs to the row and is the one its link carries.
    wh.row(kSource, 2014, 7, {{"cd_FonteRecurso", "'05'"}, {"cd_Aplicacao", c.code}, {"nm_Aplicacao", c.name},
                              {"id_NaturezaReceita", "25"}, {"vl_ReceitaPrevista", "100"}, {"vl_PrevDedFundeb", "20"},
                              {"vl_PrevDedRenuncia", "1"}, {"vl_PrevDedRestituicao", "2"}});
  }
  db::TraceScope trace;
  std::string html = source("2014");
  expect_golden_in("transfers", "voluntaria_fonte", html);
  EXPECT_EQ(r.strSQL, std::string("exec ") + kSource +
                          " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @cdFonteRecurso = ?,"
                          " @idNaturezaReceita = ?, @Origem = ?");
  // The order differs from the list's: the year comes first and the unit fourth. The nature and
  // the origin are bound as 16-bit integers, the rest as text.
  EXPECT_EQ(trace.entries().back().params,
            (std::vector<Variant>{Variant("2014"), Variant("1"), Variant("12"), Variant("-1"), Variant("05"),
                                  Variant(int16_t{7}), Variant(int16_t{1})}));
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), std::size(codes));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], codes[i].description);
    EXPECT_EQ(row_links(html)[i], kBase + "&fonterecurso=05&NaturezaReceita=25");
  }
  EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 1, rows[0].begin() + 5),
            (std::vector<std::string>{"R$ 123,00", "R$ 20,00", "R$ 3,00", "R$ 100,00"}));
  EXPECT_EQ(header_captions(html), kCaptions);
  EXPECT_EQ(table_title(html), "Transferencia Financeira Recebidos/Detalhamento da Fonte de Recursos");
  EXPECT_EQ(legend(html), "Detalhamento: ");
  EXPECT_EQ(html.find("Nota Explicativa:"), std::string::npos);
  EXPECT_EQ(occurrences(html, "Totais"), 0);

  struct Band {
    const char* ano;
    const char* procedure;
  };
  // The detail has only two bands, with 2018 as the first year of the second. There are no rows
  // for these years, but strSQL still shows which procedure was called.
  for (const Band& b : {Band{"2010", kSource}, Band{"2017", kSource}, Band{"2018", kSourceAfter}}) {
    source(b.ano);
    EXPECT_EQ(r.strSQL.substr(5, r.strSQL.find(' ', 5) - 5), b.procedure) << b.ano;
  }
  // No rows: the title and the header over no rows, as a page or a file.
  std::string none = source("2014", 0, 8);
  EXPECT_TRUE(body_rows(none).empty());
  EXPECT_EQ(header_captions(none), kCaptions);
  EXPECT_EQ(table_title(none), "Transferencia Financeira Recebidos/Detalhamento da Fonte de Recursos");
  // Unlike the list, an export without rows still produces a file here.
  std::string file = source("2014", 1, 8);
  EXPECT_EQ(file.rfind(wh.warehouse().files(), 0), 0u) << file;
  EXPECT_EQ(source("x").rfind("Um Erro Ocorreu: Transferencia Financeira Recebidos - Detalhamento - 13 - ", 0), 0u);
  EXPECT_FALSE(r.conexao().connBanco);
}

// The nature levels: no probe and no screen, the node bound as a number,
// the step back, the links of rows with a level below, the empty result.
TEST_F(VoluntaryTransfersTest, NatureLevels) {
  // Stores one child row under a node, which goes into nivel. The map is taken by value because it
  // is filled in here, and these six fields overwrite any the caller passes under the same names.
  auto listed = [&](int node, int id, const char* has_next, Fields extra = {}) {
    extra["id_NaturezaReceita"] = std::to_string(id);
    extra["cd_NaturezaReceita"] = "'1.7." + std::to_string(id) + "'";
    extra["ds_CatEconomica"] = "'Transferência " + std::to_string(id) + "'";
    extra["haProximo"] = has_next;
    extra["nrNivelSeguinte"] = "3";
    extra["ds_Nivel"] = "'Origem'";
    wh.row(kLevels, 2014, node, extra);
  };
  listed(50, 51, "1");
  // A Null collected amount makes both the gross and the net collected cells read zero, even
  // though a FUNDEB deduction of 10 is present.
  listed(50, 52, "0", {{"vl_ReceitaArrecadada", "NULL"}, {"vl_DedFundeb", "10"}});
  listed(50, 53, "NULL");
  // Node 40 and its child 41 serve the step back: the next row makes 40 the parent of 50.
  listed(40, 41, "1");
  wh.row(kParent, 2014, 50, {{"id_NaturezaReceitaPai", "40"}});
  // The revenue pages' next screen does not govern these links.
  wh.hide({"Tela_ReceitaFonteRecursoNivel3", "Tela_ReceitaCategoriaEconomicaNivel3"});

  db::TraceScope trace;
  std::string html = levels("2", 50);
  expect_golden_in("transfers", "voluntaria_niveis", html);
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(r.strSQL, std::string("exec ") + kLevels +
                          " @Nivel = ?, @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?,"
                          " @FonteRecurso = ?, @idNatureza = ?");
  EXPECT_EQ(trace.entries().back().params.back(), Variant(int16_t{50}));
  const std::string base = kBase + "&fonterecurso=05";
  // Only the row with haProximo 1 gets a link; 0 and Null both leave it empty. The level in the
  // link is the row's nrNivelSeguinte, 3.
  EXPECT_EQ(row_links(html), (std::vector<std::string>{base + "&nivel=3&NaturezaReceita=51", "", ""}));
  auto rows = body_rows(html);
  EXPECT_EQ(rows[0][0], "1.7.51 - Transferência 51");
  EXPECT_EQ(rows[1][5], "R$ 0,00");
  EXPECT_EQ(rows[1][8], "R$ 0,00");
  EXPECT_EQ(table_title(html), "Receita por  Origem");
  EXPECT_EQ(legend(html), "Origem ");
  EXPECT_EQ(occurrences(html, "Totais"), 0);

  // Step back from level 3 under 50: the parent's listing of level 2.
  {
    db::TraceScope back;
    // Two statements run in order. The first asks for the parent of node 50 at level 3 - 1 = 2 and
    // gets 40; the second lists node 40 at level 2, which finds row 41. The strSQL property keeps
    // the second one.
    std::string up = levels("3", 50, true);
    auto calls = sent_calls(back);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].sql.substr(5, calls[0].sql.find(' ', 5) - 5), kParent);
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"2", "2014", "1", "12", "-1", "05", "50"}));
    EXPECT_EQ(calls[1].values, (std::vector<std::string>{"2", "2014", "1", "12", "-1", "05", "40"}));
    EXPECT_EQ(r.strSQL.substr(5, r.strSQL.find(' ', 5) - 5), kLevels);
    EXPECT_EQ(body_rows(up)[0][0], "1.7.41 - Transferência 41");
  }
  // No rows: the plain empty-result table, for an export too.
  for (int16_t kind : {0, 1}) {
    // Node 60 has no rows. Kind 1 returns the same HTML table here, with neither title nor header.
    std::string none = levels("2", 60, false, kind);
    EXPECT_NE(none.find("Não há informações."), std::string::npos) << none;
    EXPECT_EQ(table_title(none), "");
    EXPECT_TRUE(header_captions(none).empty());
  }
  std::string file = levels("2", 50, false, 1);
  EXPECT_EQ(file.rfind(wh.warehouse().files(), 0), 0u) << file;
  // No parent row, or a level that is not a number: the error text.
  EXPECT_EQ(levels("3", 99, true).rfind("Um Erro Ocorreu: Receita Categoria Nivel 3 - ", 0), 0u);
  // The "Nivel 3" in the message is fixed text, since a level of "x" produces it too.
  EXPECT_EQ(levels("x", 50, true).rfind("Um Erro Ocorreu: Receita Categoria Nivel 3 - 13 - ", 0), 0u);
  EXPECT_FALSE(r.conexao().connBanco);
}

// The members answer the host at their positions, arguments converted.
TEST_F(VoluntaryTransfersTest, Dispatch) {
  wh.row(kBetween, 2014, 2, {{"Origem", "'Estado'"}, {"ds_FonteRecurso", "'Fonte'"}, {"cd_FonteRecurso", "'02'"},
                             {"id_NaturezaReceitaNivel", "1"}});
  ObjectRef obj = hosting::create("Lumetra.CPTransferencias");
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // The origin and the output kind are passed as text here, and the dispatcher has to convert them
  // to the method's 16-bit integers.
  std::vector<Variant> args{Variant("2"), Variant("2014"), Variant("1"), Variant("12"), Variant("-1"), Variant("0")};
  std::string html = to_text(hosting::call(*obj, "MontaTransferenciasVoluntariasRecebidos", args));
  EXPECT_EQ(body_rows(html).size(), 1u) << html;
  std::vector<Variant> bad{Variant("x"), Variant("2014"), Variant("1"), Variant("12"), Variant("-1"), Variant("0")};
  // An argument that cannot be converted throws to the caller; it does not come back as the "Um
  // Erro Ocorreu" text that a bad year gives.
  EXPECT_THROW(hosting::call(*obj, "MontaTransferenciasVoluntariasRecebidos", bad), Error);
  const hosting::ClassInfo* info = hosting::find_class("Lumetra.CPTransferencias");
  // The positions are part of what is tested, so inserting or reordering registered members before
  // these breaks the test. The levels method comes before the detail method.
  EXPECT_EQ(info->find("MontaTransferenciasVoluntariasRecebidos")->position, 18);
  EXPECT_EQ(info->find("MontaTransferenciasVoluntariasRecebidosNiveis")->position, 19);
  EXPECT_EQ(info->find("MontaTransferenciasVoluntariasRecebidosDetalhamento")->position, 20);
}

}  // namespace
}  // namespace lumetra
