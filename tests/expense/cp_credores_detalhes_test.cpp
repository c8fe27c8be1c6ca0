// The creditors view's remains-to-pay and extra-budgetary commitment pages
// against a small warehouse: whole pages (golden files, the time of
// rendering masked), the values bound, the frame's cases (screens hidden,
// export file, web folder, types, period defaults), the header's rows by
// page and year, the items with their discount row, and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <regex>

#include "expense/cp_credores.h"
#include "expense/credores_detail_fixture.h"
#include "expense/page_checks.h"
#include "platform/db/connection.h"

namespace lumetra {
namespace {

using testing::count;
using testing::DetailWarehouse;
using testing::expect_golden;
using testing::sent_calls;

struct Args {
  int16_t layoutCPF = 0, layoutCNPJ = 0;
  std::string pTelaItem = "Tela_CredoresItensEmpenho", pTelaDetalhes = "Tela_CredoresDetalhesEmpenho";
  std::string Ano = "2013", mesInicial = "20130101", mesFinal = "20130331", UnGestora = "3", Empenho = "00045",
              AnoEmissao = "2012", TipoEmpenho = "2", DataInicial = "-1", DataFinal = "-1";
  int16_t tipoArquivo = 0;
  bool extra = false;

  static Args extra_budgetary() {
    Args a;
    a.extra = true;
    a.UnGestora = "1";
    a.Empenho = "9";
    a.AnoEmissao = "2015";
    a.Ano = "2015";
    a.mesInicial = "20150101";
    a.mesFinal = "20151231";
    a.TipoEmpenho = "3";
    return a;
  }
  std::string run(CPCredores& c) const {
    auto f = extra ? &CPCredores::MontaDetalhesCredoresEmpenhosExtra : &CPCredores::MontaDetalhesCredoresEmpenhosRestos;
    return (c.*f)(layoutCPF, layoutCNPJ, Variant(pTelaItem), Variant(pTelaDetalhes), Ano, mesInicial, mesFinal,
                  UnGestora, Empenho, AnoEmissao, TipoEmpenho, DataInicial, DataFinal, tipoArquivo);
  }
};

// The header table's opening (the note's box has the same id).
const char* const kHeader =
    "<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\">";

std::string masked(const std::string& html) {
  return std::regex_replace(html, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}"), "DD/MM/YYYY HH:mm");
}

class CreditorDetailTest : public ::testing::Test {
 protected:
  DetailWarehouse wh;
  std::shared_ptr<CPCredores> report(const std::string& folder = "C:\\inetpub\\wwwroot\\portal\\") {
    auto r = std::make_shared<CPCredores>();
    r->URLLink = "Credores.aspx?visao=4";
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = folder;
    return r;
  }
  std::vector<testing::Sent> calls(const Args& a, std::string* html = nullptr,
                                   const std::string& folder = "C:\\inetpub\\wwwroot\\portal\\") {
    db::TraceScope trace;
    std::string out = a.run(*report(folder));
    if (html) *html = out;
    return sent_calls(trace);
  }
};

TEST_F(CreditorDetailTest, WholePages) {
  Args direct;
  direct.pTelaItem = "Tela_Compras_Diretas";
  Args extra = Args::extra_budgetary();
  Args extra4 = Args::extra_budgetary();
  extra4.TipoEmpenho = "4";
  const std::pair<const char*, Args> pages[] = {
      {"credores_restos", Args()}, {"credores_restos_compra_direta", direct}, {"credores_extra", extra},
      {"credores_extra_tipo4", extra4}};
  for (const auto& [name, a] : pages) {
    SCOPED_TRACE(name);
    std::string html;
    auto sent = calls(a, &html);
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html;
    expect_golden(name, masked(html));
    ASSERT_GE(sent.size(), 2u);
    // The item kind is the items' only type; the header binds the argument.
    EXPECT_EQ(sent[0].sql, "exec up_CP_Credores_Item_Empenho @UnGestora = ?, @Empenho = ?, @AnoEmissao = ?, @TipoEmpenho = ?");
    EXPECT_EQ(sent[0].values.back(), a.extra ? "2" : "1");
    EXPECT_EQ(sent[1].values,
              (std::vector<std::string>{a.extra ? "20150101" : "20130101", a.extra ? "20151231" : "20130331",
                                        a.UnGestora, a.Empenho, a.AnoEmissao, a.TipoEmpenho}));
  }
}

TEST_F(CreditorDetailTest, MovementsBindTheBoundsAndTheCreditor) {
  std::string html;
  auto sent = calls(Args(), &html);
  // Liquidations, payments, withholdings: the period as YYYY/MM/DD and the
  // 32-bit creditor code.
  size_t movements = 0;
  for (const auto& s : sent) {
    if (s.sql.find("up_CP_Empenho") == std::string::npos) continue;
    ++movements;
    EXPECT_EQ(s.values, (std::vector<std::string>{"00045", "3", "2013/01/01", "2013/03/31", "40000"})) << s.sql;
  }
  EXPECT_EQ(movements, 3u);
  // Sign split, the withholding references followed one and two steps.
  EXPECT_NE(html.find(">R$ 800,00</td>"), std::string::npos);
  EXPECT_NE(html.find(">R$ 80,00</td>"), std::string::npos);
  EXPECT_NE(html.find(">812</td>"), std::string::npos);
  EXPECT_NE(html.find(">511</td>"), std::string::npos);
  // Order: items, documents, note, liquidations, location, payments, withholdings.
  std::vector<size_t> at;
  for (const char* t : {"Itens do Empenho", "Documentos Comprobatórios", "Nota Explicativa", "Liquidações",
                        "Localização dos Gastos", "Pagamentos", "Retenções"}) {
    at.push_back(html.find(t));
    EXPECT_NE(at.back(), std::string::npos) << t;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_LT(html.find(kHeader), at[0]);
}

TEST_F(CreditorDetailTest, ScreensHiddenAndTheExportFile) {
  struct Case {
    std::set<std::string> hidden;
    int16_t kind;
    bool header, items, liquidations;
  };
  const Case cases[] = {
      {{"Tela_CredoresItensEmpenho"}, 0, true, false, true},
      {{"Tela_CredoresDetalhesEmpenho"}, 1, false, true, true},  // an export returns the HTML, no file
      {{"grupo_Infor_Liquidacoes"}, 0, true, true, false},
  };
  for (const Case& c : cases) {
    wh.hide(c.hidden);
    std::string html = Args{.tipoArquivo = c.kind}.run(*report());
    EXPECT_EQ(html.find(kHeader) != std::string::npos, c.header) << html.substr(0, 200);
    EXPECT_EQ(html.find("Itens do Empenho") != std::string::npos, c.items);
    EXPECT_EQ(html.find("Nota Explicativa") != std::string::npos, c.items && c.header);
    EXPECT_EQ(html.find("Localização dos Gastos") != std::string::npos, c.liquidations);
    EXPECT_EQ(html.find("Liquidações") != std::string::npos, c.liquidations);
  }
  wh.hide({"Tela_CredoresItensEmpenho", "Tela_CredoresDetalhesEmpenho", "grupo_Infor_Liquidacoes",
           "grupo_Infor_Pagamentos", "grupo_Infor_Retencao"});
  EXPECT_EQ(Args().run(*report()), "");
  wh.hide({});
  std::string path = Args{.tipoArquivo = 1}.run(*report());
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  std::string file = testing::read_file(path);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_NE(file.find("Liquida\xE7\xF5" "es"), std::string::npos) << "Windows-1252";
  EXPECT_LT(file.find(kHeader), file.find("Pagamentos"));
}

TEST_F(CreditorDetailTest, WebFolderTypesAndErrors) {
  struct Case {
    const char* folder;
    const char* type;
    const char* error;  // "" none
    const char* link;   // the download link's folder
  };
  const Case cases[] = {
      {"C:\\sites\\portal\\", "2", "", "<a href=\"/portal/upload/"},
      {"C:\\sites\\portal", "2", "", "<a href=\"/sites/upload/"},
      {"/srv/www/portal/", "2", "", "<a href=\"/portal/upload/"},
      {"portal", "2", "Um Erro Ocorreu: Credor - 9 - ", nullptr},
      {"", "2", "Um Erro Ocorreu: Credor - 9 - ", nullptr},
      {"C:\\sites\\portal\\", "", "Um Erro Ocorreu: Credor - 13 - ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Args a;
    a.TipoEmpenho = c.type;
    std::string html;
    calls(a, &html, c.folder);
    if (*c.error) {
      EXPECT_EQ(html.rfind(c.error, 0), 0u) << html.substr(0, 200);
    } else {
      EXPECT_NE(html.find(std::string(c.link) + "Financeira/DocumentoLiquidacao/nota%2045%27s.pdf\" download>"),
                std::string::npos);
    }
  }
  // "4" is extra-budgetary with the item kind "2".
  Args a = Args::extra_budgetary();
  a.TipoEmpenho = "4";
  EXPECT_EQ(calls(a)[0].values.back(), "2");
}

TEST_F(CreditorDetailTest, HeaderByPeriodYearAndDiscount) {
  // No header row: no table, no discount row, the movements bind 0.
  Args none;
  none.Empenho = "46";
  std::string html;
  auto sent = calls(none, &html);
  EXPECT_EQ(html.find(kHeader), std::string::npos);
  EXPECT_EQ(html.find("Descontos"), std::string::npos);
  for (const auto& s : sent) {
    if (s.sql.find("up_CP_Empenho") != std::string::npos) {
      EXPECT_EQ(s.values.back(), "0");
    }
  }
  // Months of the remains-to-pay page; dates given: the date form.
  calls(Args(), &html);
  EXPECT_NE(html.find("Período:&nbsp;</td><td width=\"25%\">Janeiro a Março</td>"), std::string::npos);
  EXPECT_NE(html.find("Descontos"), std::string::npos);
  Args dates;
  dates.mesInicial = dates.mesFinal = "-1";
  dates.DataInicial = "20130301";
  dates.DataFinal = "20130315";
  sent = calls(dates, &html);
  EXPECT_NE(html.find("01/03/2013 a 15/03/2013</td></tr>"), std::string::npos);
  EXPECT_EQ(sent[1].values[0], "20130301");
  // Extra-budgetary with both dates "-1": the months become the dates; its
  // type 3 has no category cell, and a discount of 0.5 no discount row.
  sent = calls(Args::extra_budgetary(), &html);
  EXPECT_NE(html.find("01/01/2015 a 31/12/2015"), std::string::npos);
  EXPECT_EQ(html.find("Categoria:"), std::string::npos);
  EXPECT_EQ(html.find("Descontos"), std::string::npos);
  EXPECT_NE(html.find("Conta:&nbsp;</td><td colspan=\"3\">2.1.8.8 - Consignações</td>"), std::string::npos);
  // A discount of 2.5 rounds to 2: the row, out of the totals row.
  wh.warehouse().exec("DW_LC131", "UPDATE t_detalhe SET vl_Desconto = 2.5 WHERE nr = '9';");
  calls(Args::extra_budgetary(), &html);
  EXPECT_NE(html.find("Descontos"), std::string::npos);
  EXPECT_NE(html.find("R$ 997,50"), std::string::npos);
  // "Em Liquidação:" by the entry and either year.
  struct Liq {
    const char* ano;
    const char* emissao;
    bool hidden, shown;
  } liq[] = {{"2012", "2013", false, true}, {"2012", "2010", false, false}, {"2020", "2020", true, false}};
  for (const Liq& l : liq) {
    wh.hide(l.hidden ? std::set<std::string>{"Campo_Em_Liquidacao"} : std::set<std::string>{});
    wh.warehouse().exec("DW_LC131", std::string("UPDATE t_detalhe SET ano = ") + l.emissao + " WHERE nr = '00045';"
                                    "UPDATE t_item SET ano = " + l.emissao + " WHERE nr = '00045';");
    Args a;
    a.Ano = l.ano;
    a.AnoEmissao = l.emissao;
    calls(a, &html);
    EXPECT_EQ(html.find("Em Liquidação:") != std::string::npos, l.shown) << l.ano << " " << l.emissao;
  }
  // "-1" is this year for what follows the items: the in-liquidation row of
  // a commitment issued in 2010 is shown.
  wh.hide({});
  wh.warehouse().exec("DW_LC131", "UPDATE t_detalhe SET ano = 2010 WHERE nr = '00045';"
                                  "UPDATE t_item SET ano = 2010 WHERE nr = '00045';");
  Args any_year;
  any_year.Ano = "-1";
  any_year.AnoEmissao = "2010";
  calls(any_year, &html);
  EXPECT_NE(html.find("Em Liquidação:"), std::string::npos);
}

// Pages without a period (every period value "-1", or no start month)
// render: the period label is left out, the movements bind -1//, the
// extra-budgetary months become "1" and "12". A month value long enough to
// be read that is no date is still error 13.
TEST_F(CreditorDetailTest, PeriodValuesMissingOrUnreadable) {
  struct Case {
    const char* name;
    bool extra;
    const char* mesInicial;
    const char* mesFinal;
    const char* error;  // "" none
    const char* bound_start;  // the header's @MesInicial
    const char* bound_end;
    const char* year;   // the year cell after the left-out label
  };
  const Case cases[] = {
      {"remains, no period", false, "-1", "-1", "", "-1", "-1", "2013"},
      {"remains, no start", false, "-1", "20130331", "", "-1", "20130331", "2013"},
      {"extra, no period", true, "-1", "-1", "", "-1", "-1", "2015"},
      {"remains, five characters", false, "abcde", "20130331", "Um Erro Ocorreu: Credor - 13 - ", nullptr, nullptr,
       nullptr},
      {"extra, five characters", true, "abcde", "abcde", "Um Erro Ocorreu: Credor - 13 - ", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Args a = c.extra ? Args::extra_budgetary() : Args();
    a.Ano = "-1";
    a.mesInicial = c.mesInicial;
    a.mesFinal = c.mesFinal;
    a.DataInicial = a.DataFinal = "-1";
    std::string html;
    auto sent = calls(a, &html);
    if (*c.error) {
      EXPECT_EQ(html.rfind(c.error, 0), 0u) << html.substr(0, 200);
      continue;
    }
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 200);
    EXPECT_EQ(html.find("Período:"), std::string::npos);
    EXPECT_NE(html.find(std::string("<tr><td width=\"10%\"></td></td><td width=\"15%\" align=\"right\">Ano:&nbsp;"
                                    "</td><td width=\"25%\">") + c.year + "</td>"),
              std::string::npos);
    for (const char* t : {kHeader, "Itens do Empenho", "Nota Explicativa"}) EXPECT_NE(html.find(t), std::string::npos) << t;
    EXPECT_EQ(html.find("Liquidações") != std::string::npos, !c.extra);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1].values[0], c.bound_start);
    EXPECT_EQ(sent[1].values[1], c.bound_end);
    for (const auto& s : sent) {
      if (s.sql.find("up_CP_Empenho") == std::string::npos) continue;
      EXPECT_EQ(s.values[2], "-1//") << s.sql;
      EXPECT_EQ(s.values[3], "-1//") << s.sql;
    }
  }
}

// The liquidated and reversed cells by amount; a Null amount shows
// "R$ 0,00" in both.
TEST_F(CreditorDetailTest, LiquidationAmounts) {
  struct Case {
    const char* amount;
    const char* liquidated;
    const char* reversed;
  } cases[] = {{"1234.5", "R$ 1.234,50", "-"}, {"-80", "-", "R$ 80,00"}, {"0", "-", "R$ 0,00"},
               {"NULL", "R$ 0,00", "R$ 0,00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    wh.warehouse().exec("DW_LC131",
                        std::string("UPDATE t_mov SET vl = ") + c.amount + " WHERE tipo = 'L' AND nr_Sequencia = 2;");
    std::string html = Args().run(*report());
    const size_t from = html.find("Liquidações"), to = html.find("Localização dos Gastos");
    ASSERT_LT(from, to);
    // The amount cells of the table's two rows, in order.
    auto cells = testing::matches(html.substr(from, to - from), ">(R\\$ [0-9.,]+|-)</td>");
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], "R$ 800,00");
    EXPECT_EQ(cells[2], c.liquidated);
    EXPECT_EQ(cells[3], c.reversed);
  }
}

TEST_F(CreditorDetailTest, HostileValues) {
  std::string html;
  calls(Args(), &html);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; Ltda"), std::string::npos);
  // The city's apostrophe cannot end the alert's script string.
  EXPECT_EQ(html.find("Santa Bárbara d'Oeste"), std::string::npos);
  Args unit;
  unit.UnGestora = "7; DROP TABLE x";
  auto sent = calls(unit, &html);
  EXPECT_EQ(sent.at(0).values.at(0), "7; DROP TABLE x");
  EXPECT_EQ(wh.warehouse().rows("DW_LC131", "SELECT count(*) FROM t_item").at(0), "5");
}

}  // namespace
}  // namespace lumetra
