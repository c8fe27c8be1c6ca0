// The deepest revenue-nature levels (7 and 8), the page by level and nature
// id, and the daily revenue page, run as the host runs them against a small
// warehouse: golden pages, links, statements and bound values, the page
// window with its day, month and period totals, paging links and texts,
// exports, error texts, the date formatter and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/hosting/registry.h"
#include "revenue/cp_receita_categoria.h"
#include "revenue/cp_receita_diaria.h"
#include "revenue/revenue_fixture.h"
#include "revenue/revenue_test_support.h"

namespace lumetra {
namespace {

using namespace testing;
using Fields = std::map<std::string, std::string>;

const char* const kNiveis = "up_CP_ReceitaCategoriaNiveis";
const char* const kPorId = "up_CP_ReceitaNaturezaNiveis";

class RevenueDetailTest : public ::testing::Test {
 protected:
  RevenueWarehouse wh;
  CPReceitaCategoria r;
  CPReceitaDiaria d;

  void SetUp() override {
    for (ReportObject* o : {static_cast<ReportObject*>(&r), static_cast<ReportObject*>(&d)}) {
      o->strConn = "SRV";
      o->strData = "DW_LC131";
      o->caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela";
    }
    r.URLLink = "Receita.aspx?visao=8";
    d.URLLink = "ReceitaDiaria.aspx?visao=2&ano=2014&unidadegestora=-1";
  }
  void codes_row(int ano, int nivel, std::vector<int> codes, const std::string& ds, Fields extra = {}) {
    for (size_t i = 0; i < codes.size(); ++i) extra["cd_CategoriaNivel" + std::to_string(i + 1)] = std::to_string(codes[i]);
    extra["ds_CatEconomica"] = "'" + ds + "'";
    wh.row(kNiveis, ano, nivel, extra);
  }
  void id_row(const char* proc, int ano, int nivel, int id, const std::string& cd, const std::string& ds,
              Fields extra = {}) {
    extra[proc == std::string(kPorId) ? "Id_NaturezaReceita" : "id_NaturezaReceita"] = std::to_string(id);
    extra["cd_NaturezaReceita"] = "'" + cd + "'";
    extra["ds_CatEconomica"] = "'" + ds + "'";
    wh.row(proc, ano, nivel, extra);
  }
  // A daily row: its procedure, date (ISO), nature cells and three amounts.
  void daily(const char* proc, const std::string& date, Fields extra) {
    std::string cols = "proc, dt_DiaMesAno", vals = std::string("'") + proc + "', " + (date == "NULL" ? date : "'" + date + "'");
    for (const auto& [k, v] : extra) {
      cols += ", " + k;
      vals += ", " + v;
    }
    wh.warehouse().exec("DW_LC131", "INSERT INTO t_daily(" + cols + ") VALUES(" + vals + ");");
  }
  std::string seven(const std::string& ano, const std::string& fonte, int16_t nivel, const std::string& id, int16_t n7,
                    int16_t id7) {
    return r.MontaReceitaCategoriaNivel7(ano, "1", "12", "-1", fonte, "1", "1", "1", "2", "3", "12", nivel, id, n7, id7);
  }
  std::string eight(const std::string& ano) {
    return r.MontaReceitaCategoriaNivel8(ano, "1", "12", "-1", "-1", "1", "1", "1", "2", "3", "12", "1", 8, "abc", 0, 0);
  }
};

std::vector<std::string> first_cells(const std::string& html) {
  std::vector<std::string> out;
  for (const auto& row : body_rows(html)) out.push_back(row.empty() ? "" : row[0]);
  return out;
}

// Levels 7 and 8 before and after the switch, as whole pages.
TEST_F(RevenueDetailTest, LevelsSevenAndEightGolden) {
  codes_row(2012, 7, {1, 1, 1, 2, 3, 12}, "Subalínea (left out)");
  codes_row(2012, 7, {1, 1, 1, 2, 3, 12, 1}, "Servidores Ativos", {{"vl_ReceitaArrecadada", "1500.5"}});
  codes_row(2012, 7, {1, 1, 1, 2, 3, 12, 2}, "Inativos", {{"vl_ReceitaPrevista", "NULL"}, {"vl_PrevDedFundeb", "10"}});
  codes_row(2012, 8, {1, 1, 1, 2, 3, 12, 1, 1}, "Principal", {{"vl_ReceitaArrecadada", "700"}});
  id_row(kNiveis, 2014, 7, 401, "1.1.1.2.03.12.01", "Servidores Ativos",
         {{"vl_ReceitaPrevista", "100"}, {"vl_PrevDedFundeb", "20"}, {"vl_PrevDedRenuncia", "2"},
          {"vl_PrevDedRetificacao", "3"}});
  id_row(kNiveis, 2014, 7, 402, "1.1.1.2.03.12.02", "Inativos",
         {{"vl_ReceitaPrevista", "-100"}, {"vl_PrevDedFundeb", "-20"}, {"vl_PrevDedRenuncia", "-5"}});
  id_row(kNiveis, 2014, 8, 501, "1.1.1.2.03.12.01.01", "Principal", {{"vl_DedFundeb", "NULL"}});
  expect_revenue_golden("nivel7_2012", seven("2012", "-1", 7, "0", 0, 0));
  expect_revenue_golden("nivel7_2014", seven("2014", "-1", 7, "345", 0, 0));
  expect_revenue_golden("nivel8_2012", eight("2012"));
  expect_revenue_golden("nivel8_2014", eight("2014"));
  EXPECT_FALSE(r.conexao().connBanco);

  // The amounts as stored: 100 + 5 + 20, and the same stored negative.
  auto rows = body_rows(seven("2014", "-1", 7, "345", 0, 0));
  EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 1, rows[0].begin() + 5),
            (std::vector<std::string>{"R$ 125,00", "R$ 20,00", "R$ 5,00", "R$ 100,00"}));
  EXPECT_EQ(rows[1][1], "R$ -125,00");
  // A source whose next screen is hidden; one of the other family stays linked.
  wh.hide({"Tela_ReceitaFonteRecursoNivel8"});
  EXPECT_EQ(row_links(seven("2014", "01", 7, "345", 0, 0))[0], "");
  EXPECT_NE(row_links(seven("2014", "-1", 7, "345", 0, 0))[0], "");
  wh.hide({"Tela_ReceitaCategoriaEconomicaNivel8"});
  EXPECT_EQ(row_links(seven("2014", "-1", 7, "345", 0, 0))[0], "");
  // Level 8 links nothing, whatever the document says.
  for (const char* y : {"2012", "2014"}) {
    for (const std::string& link : row_links(eight(y))) EXPECT_EQ(link, "") << y;
  }
}

// The page by level and nature id: its statement, titles, links, the
// empty result and its error text.
TEST_F(RevenueDetailTest, PageByNatureId) {
  id_row(kPorId, 2014, 2, 61, "1.1.0.0.00.0.0", "Receita Tributária",
         {{"vl_ReceitaPrevista", "1000"}, {"vl_PrevDedFundeb", "200"}, {"vl_PrevDedRenuncia", "20"},
          {"vl_PrevDedDescontoConcedido", "30"}});
  id_row(kPorId, 2014, 2, 62, "1.7.0.0.00.0.0", "Transferências", {{"vl_ReceitaPrevista", "NULL"}, {"vl_PrevDedFundeb", "5"}});
  id_row(kPorId, 2012, 7, 401, "1.1.1.2.03.12.01", "Ativos", {{"vl_ReceitaArrecadada", "10"}});
  r.URLLink = "ReceitaId.aspx?visao=3";
  db::TraceScope trace;
  std::string html = r.MontaReceitaCategoriaNivel("2014", "1", "12", "-1", "-1", 2, "57");
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 1u);
  const std::string sql = "exec up_CP_ReceitaNaturezaNiveis @Nivel = ?, @Ano = ?, @MesInicial = ?, @MesFinal = ?, "
                          "@UnidadeGestora = ?, @FonteRecurso = ?, @iidNaturezaReceita = ?";
  EXPECT_EQ(sent[0].sql, sql);
  EXPECT_EQ(r.strSQL, sql);
  EXPECT_EQ(sent[0].values, (std::vector<std::string>{"2", "2014", "1", "12", "-1", "-1", "57"}));
  ASSERT_FALSE(trace.entries().empty());
  EXPECT_EQ(trace.entries().back().params[0].type(), VarType::Integer);  // the level bound as an integer
  expect_revenue_golden("nivel_por_id_2", html);
  EXPECT_EQ(table_title(html), "Receita por Origem");
  EXPECT_EQ(legend(html), "Detalhamento: ");
  const std::string base = "ReceitaId.aspx?visao=3&ano=2014&mesinicial=1&mesfinal=12&unidadegestora=-1&fonterecurso=-1";
  auto links = row_links(html);
  links.pop_back();  // the totals row
  EXPECT_EQ(links, (std::vector<std::string>{base + "&nivel=4&IdNatureza=61", base + "&nivel=4&IdNatureza=62"}));
  auto rows = body_rows(html);
  EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 1, rows[0].begin() + 5),
            (std::vector<std::string>{"R$ 1.250,00", "R$ 200,00", "R$ 50,00", "R$ 1.000,00"}));
  EXPECT_EQ(rows[1][1], "R$ 0,00");
  EXPECT_EQ(rows[1][4], "R$ 0,00");
  EXPECT_EQ(rows[1][2], "R$ 5,00");
  EXPECT_EQ(rows.back()[0], "Totais");
  EXPECT_EQ(html.find("Nota Explicativa:"), std::string::npos);

  // Level 7: no title row; every level's title by its number.
  std::string seventh = r.MontaReceitaCategoriaNivel("2012", "1", "12", "-1", "-1", 7, "345");
  expect_revenue_golden("nivel_por_id_7", seventh);
  EXPECT_EQ(table_title(seventh), "");
  EXPECT_EQ(row_links(seventh)[0].substr(row_links(seventh)[0].find("&nivel=")), "&nivel=9&IdNatureza=401");

  // No rows: the revenue message under "Receita por Detalhamento", at level 3 too.
  std::string none = r.MontaReceitaCategoriaNivel("2014", "1", "12", "-1", "-1", 3, "57");
  expect_revenue_golden("nivel_por_id_vazio", none);
  EXPECT_EQ(table_title(none), "Receita por Detalhamento");
  EXPECT_NE(none.find("Não há informações de receita para o período selecionado."), std::string::npos);
  EXPECT_FALSE(r.conexao().connBanco);

  wh.drop(kPorId);
  EXPECT_EQ(r.MontaReceitaCategoriaNivel("2014", "1", "12", "-1", "-1", 2, "57")
                .rfind("Um Erro Ocorreu: Receita Categoria Nivel - ", 0),
            0u);
  EXPECT_FALSE(r.conexao().connBanco);
}

// FormataData: day first, ISO accepted; a text that is no date is error 13.
TEST_F(RevenueDetailTest, FormataData) {
  const std::pair<const char*, const char*> cases[] = {
      {"5/3/2012", "05/03/2012"}, {"31/12/2012", "31/12/2012"}, {"2014-02-07", "07/02/2014"},
      {"01/01/1900", "01/01/1900"}, {"9/11/2014 10:30:00", "09/11/2014"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(d.FormataData(in), out) << in;
  // Day first whatever the locale setting.
  wh.warehouse().set("locale", "en_US");
  EXPECT_EQ(d.FormataData("5/3/2012"), "05/03/2012");
  for (const char* bad : {"abc", "31/02/2014", ""}) {
    try {
      d.FormataData(bad);
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrTypeMismatch) << bad;
    }
  }
}

// Whole daily pages before and after the switch.
TEST_F(RevenueDetailTest, DailyGolden) {
  Fields old = {{"cd_CategoriaNivel1", "1"}, {"cd_CategoriaNivel2", "1"}, {"cd_CategoriaNivel3", "1"},
                {"cd_CategoriaNivel4", "2"}, {"cd_CategoriaNivel5", "4"}, {"cd_CategoriaNivel6", "31"},
                {"cd_CategoriaNivel7", "0"}, {"cd_CategoriaNivel8", "0"}, {"ds_CatEconomica", "'D'"},
                {"ds_UnidadeGestora", "'PREFEITURA'"}, {"vlReceitaArrecadadaBruta", "100"}, {"vlDedTotal", "10"},
                {"vlReceitaArrecadadaLiquida", "90"}};
  daily("up_CP_ReceitaDiaria", "2011-12-15", old);
  daily("up_CP_ReceitaDiaria", "2012-12-15", old);  // the same day and month a year later: no break
  daily("up_CP_ReceitaDiaria", "2012-12-16", old);
  daily("up_CP_ReceitaDiaria", "2013-01-02", old);
  std::string html = d.MontaReceitaDiaria("01/12/2011", "31/01/2013", "1", 1, "", "2012", 0, 0, "-1");
  expect_revenue_golden("diaria_2012", html);
  EXPECT_EQ(header_captions(html),
            (std::vector<std::string>{"Data Arrecadação", "Categoria Econômica", "Unidade Gestora",
                                      "Valor Arrecadado Bruto", "Valor Dedução", "Valor Arrecadado Líquido"}));
  auto rows = body_rows(html);
  EXPECT_EQ(first_cells(html), (std::vector<std::string>{"15/12/2011", "15/12/2012", "Total do dia", "16/12/2012",
                                                         "Total do dia", "Total do mês", "02/01/2013", "Total do dia",
                                                         "Total do mês", "Total do período"}));
  EXPECT_EQ(rows[0][1], "1.1.1.2.04.31.00.00 - D");
  EXPECT_EQ(rows[0].size(), 6u);
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Total do dia", " ", " ", "R$ 200,00", "R$ 20,00", "R$ 180,00"}));
  EXPECT_EQ(rows.back()[3], "R$ 400,00");

  Fields nova = {{"cd_NaturezaReceita", "'1.7.2.1.01.02'"}, {"ds_CatEconomica", "'FPM'"},
                 {"ds_UnidadeGestora", "'PREFEITURA'"},
                 {"ds_FonteRecurso", "'TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS - VINCULADOS'"}, {"vaiMostrarColuna", "1"},
                 {"nm_Aplicacao", "'ENSINO - FUNDEB'"}, {"vlReceitaArrecadadaBruta", "1000"}, {"vlDedTotal", "200"},
                 {"vlReceitaArrecadadaLiquida", "800"}};
  daily("up_CP_ReceitaDiaria_NBCASP", "2014-02-10", nova);
  nova["vaiMostrarColuna"] = "0";
  daily("up_CP_ReceitaDiaria_NBCASP", "2014-02-10", nova);
  html = d.MontaReceitaDiaria("", "  ", "", 1, "", "2014", 0, 0, "-1");
  expect_revenue_golden("diaria_2014", html);
  rows = body_rows(html);
  EXPECT_EQ(rows[0].size(), 8u);
  EXPECT_EQ(rows[0][3], "TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS - VI");  // the first 40 characters
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Total do dia", " ", " ", " ", " ", "R$ 2.000,00", "R$ 400,00",
                                               "R$ 1.600,00"}));
  // The first row decides the application column.
  wh.warehouse().exec("DW_LC131", "UPDATE t_daily SET vaiMostrarColuna = 1 - vaiMostrarColuna;");
  rows = body_rows(d.MontaReceitaDiaria("", "", "", 1, "", "2014", 0, 0, "-1"));
  EXPECT_EQ(rows[0].size(), 7u);
  EXPECT_EQ(rows[2].size(), 7u);
}

// 250 rows, four a day from 1 January 2014 (gross i, deduction 0.5): the
// page window, the totals that open a page or straddle two, the closing
// rows, the paging links and the hidden text.
TEST_F(RevenueDetailTest, DailyPaging) {
  wh.warehouse().exec(
      "DW_LC131",
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250)"
      " INSERT INTO t_daily(proc, dt_DiaMesAno, cd_NaturezaReceita, ds_CatEconomica, ds_UnidadeGestora,"
      " ds_FonteRecurso, vaiMostrarColuna, nm_Aplicacao, vlReceitaArrecadadaBruta, vlDedTotal,"
      " vlReceitaArrecadadaLiquida)"
      " SELECT 'up_CP_ReceitaDiaria_NBCASP', date('2014-01-01', '+' || ((i - 1) / 4) || ' days'), '1.1', 'N' || i,"
      " 'U', 'F', 0, NULL, i, 0.5, i - 0.5 FROM n;");
  auto page = [&](int16_t p, int32_t size) { return d.MontaReceitaDiaria("01/01/2014", "31/03/2014", "-1", p, "h1", "2014", size, 0, "-1"); };
  auto data_rows = [](const std::string& html) {
    std::vector<std::string> names;
    for (const auto& row : body_rows(html)) {
      if (row.size() > 1 && row[1].rfind("1.1 - N", 0) == 0) names.push_back(row[1].substr(6));
    }
    return names;
  };
  auto labels = [](const std::string& html) {
    std::vector<std::string> out;
    for (const auto& row : body_rows(html)) {
      if (row[0].rfind("Total", 0) == 0) out.push_back(row[0] + " " + row[4]);
    }
    return out;
  };
  // As the paging bar writes it into its script link ("%" as "%25").
  const std::string paging = "ReceitaDiaria.aspx?visao=1&ano=2014&unidadegestora=-1&datainicial=01%252F01%252F2014"
                             "&datafinal=31%252F03%252F2014&numpag=";
  // Page 1 of 3: rows 1 to 100, a next link, no previous one, no closing rows.
  std::string p1 = page(1, 0);
  auto names = data_rows(p1);
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names.front(), "N1");
  EXPECT_EQ(names.back(), "N100");
  EXPECT_EQ(p1.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 1 de 3</div>", 0), 0u);
  EXPECT_NE(p1.find(paging + "2"), std::string::npos) << p1.substr(p1.size() - 3000);
  EXPECT_EQ(occurrences(p1, "Total do período"), 0);
  // Page 2 opens with the day total of 25 January (rows 97 to 100).
  std::string p2 = page(2, 0);
  EXPECT_EQ(labels(p2).front(), "Total do dia R$ 394,00");
  EXPECT_NE(p2.find(paging + "1"), std::string::npos);
  EXPECT_NE(p2.find(paging + "3"), std::string::npos);
  // Page 3: rows 201 to 250, then the closing day, month and period rows.
  std::string p3 = page(3, 0);
  names = data_rows(p3);
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "N201");
  auto l3 = labels(p3);
  ASSERT_GE(l3.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(l3.end() - 3, l3.end()),
            (std::vector<std::string>{"Total do dia R$ 499,00", "Total do mês R$ 3.409,00",
                                      "Total do período R$ 31.375,00"}));
  EXPECT_EQ(p3.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 3 de 3</div>", 0), 0u);
  EXPECT_EQ(p3.find(paging + "4"), std::string::npos);
  EXPECT_NE(p3.find("Nota Explicativa:"), std::string::npos);
  // 25 a page: page 2 starts in the middle of 7 January, so no total opens it;
  // its day total (rows 25 to 28) follows row 28 and counts row 25 of page 1.
  std::string q2 = page(2, 25);
  EXPECT_EQ(data_rows(q2).front(), "N26");
  EXPECT_EQ(body_rows(q2)[0][0], "07/01/2014");
  EXPECT_EQ(labels(q2).front(), "Total do dia R$ 106,00");
  EXPECT_EQ(q2.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 10</div>", 0), 0u);
  // Page 0 reads nothing; a page past the end shows the closing rows alone.
  EXPECT_TRUE(body_rows(page(0, 0)).empty());
  std::string past = page(9, 0);
  EXPECT_TRUE(data_rows(past).empty());
  EXPECT_EQ(labels(past), l3.size() >= 3 ? std::vector<std::string>(l3.end() - 3, l3.end()) : l3);
  // One page's worth or fewer rows: no paging bar and no hidden text.
  std::string all = page(1, 300);
  EXPECT_EQ(all.find("txtPaginacao"), std::string::npos);
  EXPECT_EQ(data_rows(all).size(), 250u);
}

// The statement, the blank rule and the omitted filter, exports, the
// no-rows results, error texts and hostile values.
TEST_F(RevenueDetailTest, DailyCallsAndErrors) {
  ObjectRef obj = hosting::create("Lumetra.CPReceitaDiaria");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  hosting::set_property(*obj, "URLLink", Variant("R.aspx?visao=2"));
  db::TraceScope trace;
  std::vector<Variant> args{Variant(" "), Variant("28/02/2014"), Variant(""), Variant("1"), Variant(""),
                            Variant("2014"), Variant("0"), Variant("0")};
  std::string none = to_text(hosting::call(*obj, "MontaReceitaDiaria", args));
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sql, "exec up_CP_ReceitaDiaria_NBCASP @DataInicial = ?, @DataFinal = ?, @UnidadeGestora = ?, "
                         "@IdSituacaoEmergencia = ?");
  EXPECT_EQ(sent[0].values, (std::vector<std::string>{"-1", "28/02/2014", "-1", "-1"}));
  EXPECT_EQ(to_text(hosting::get_property(*obj, "strSQL")), sent[0].sql);
  EXPECT_EQ(table_title(none), "Receitas Diárias");
  EXPECT_NE(none.find("Não há informações de receita para o período selecionado."), std::string::npos);
  EXPECT_EQ(none.find("Nota Explicativa:"), std::string::npos);
  EXPECT_EQ(d.MontaReceitaDiaria("-1", "-1", "-1", 1, "", "2012", 0, 1, "-1"), "fimarquivo");
  EXPECT_EQ(d.MontaReceitaDiaria("-1", "-1", "-1", 1, "", "2012", 0, -1, "-1"), "fimarquivo");
  EXPECT_FALSE(d.conexao().connBanco);
  // The open-data extract answers at its place (the fixture has no procedure for it).
  std::vector<Variant> extract{Variant("01/01/2014"), Variant("31/01/2014")};
  EXPECT_EQ(to_text(hosting::call(*obj, "RetornaDadosExportacaoBD", extract)).rfind("ERRO#", 0), 0u);

  daily("up_CP_ReceitaDiaria_NBCASP", "2014-01-05",
        {{"cd_NaturezaReceita", "'1.1'"}, {"ds_CatEconomica", "'N'"}, {"ds_UnidadeGestora", "'<script>x</script>'"},
         {"vaiMostrarColuna", "0"}, {"vlReceitaArrecadadaBruta", "NULL"}, {"vlDedTotal", "1"},
         {"vlReceitaArrecadadaLiquida", "2"}});
  daily("up_CP_ReceitaDiaria_NBCASP", "NULL",
        {{"cd_NaturezaReceita", "'1.2'"}, {"ds_CatEconomica", "'M'"}, {"vlReceitaArrecadadaBruta", "5"},
         {"vlDedTotal", "1"}, {"vlReceitaArrecadadaLiquida", "4"}});
  // A Null amount shows R$ 0,00 and counts 0; a Null date an empty cell in its day.
  std::string html = d.MontaReceitaDiaria("1; DROP TABLE x", "01/05/2014&x=<y>'", "-1", 1, "", "2014", 0, 0, "-1");
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 5u) << html;
  EXPECT_EQ(rows[0][4], "R$ 0,00");
  EXPECT_EQ(rows[1][0], "");
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Total do dia", " ", " ", " ", "R$ 5,00", "R$ 2,00", "R$ 6,00"}));
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  // The export: the file alone, without the hidden text or the note.
  std::string file = d.MontaReceitaDiaria("-1", "-1", "-1", 1, "", "2014", 0, 2, "-1");
  EXPECT_EQ(file.rfind(wh.warehouse().files(), 0), 0u) << file;
  std::string content = read_file(file);
  EXPECT_EQ(content.find("Nota Explicativa"), std::string::npos);
  EXPECT_EQ(content.find("txtPaginacao"), std::string::npos);
  EXPECT_NE(content.find("Total do per"), std::string::npos);

  // Hostile dates stay one bound value and one encoded pair in the links.
  for (int i = 0; i < 120; ++i) {
    daily("up_CP_ReceitaDiaria_NBCASP", "2014-01-06", {{"vlReceitaArrecadadaBruta", "1"}, {"vlDedTotal", "0"},
                                                        {"vlReceitaArrecadadaLiquida", "1"}});
  }
  db::TraceScope hostile;
  html = d.MontaReceitaDiaria("1; DROP TABLE x", "01/05/2014&x=<y>'", "1; DROP TABLE x", 1, "", "2014", 0, 0, "-1");
  sent = sent_calls(hostile);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].values[1], "01/05/2014&x=<y>'");
  EXPECT_EQ(sent[0].values[2], "1; DROP TABLE x");
  EXPECT_EQ(html.find("&x="), std::string::npos);
  EXPECT_NE(html.find("datafinal=01%252F05%252F2014%2526x%253D%253Cy%253E%2527&numpag=2"), std::string::npos)
      << html.substr(html.size() - 2500);

  struct Case {
    const char* what;
    std::function<std::string()> render;
    const char* text;
  };
  const Case cases[] = {
      {"a year that is no number", [&] { return d.MontaReceitaDiaria("-1", "-1", "-1", 1, "", "SELECIONE", 0, 0, "-1"); },
       "Um Erro Ocorreu: Receita Diária - 13 - "},
      {"a missing procedure",
       [&] {
         wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_CP_ReceitaDiaria';");
         return d.MontaReceitaDiaria("-1", "-1", "-1", 1, "", "2012", 0, 0, "-1");
       },
       "Um Erro Ocorreu: Receita Diária - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.render().rfind(c.text, 0), 0u);
    EXPECT_FALSE(d.conexao().connBanco);
  }
}

}  // namespace
}  // namespace lumetra
