// The financial transfer pages run as the host runs them against a small
// warehouse: the list (headings by state, links, totals, empty result,
// exports, error text), the taxpayer-number layouts, and the page of one
// transfer (facts block, movements, summary, CNPJ texts, exports, screens).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/mod_basico.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "revenue/revenue_test_support.h"  // the table readers the revenue pages share
#include "transfers/cp_transferencias.h"
#include "transfers/transfers_fixture.h"

namespace lumetra {
namespace {

using namespace testing;

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The statements a page sent (the screen look-ups left out).
std::vector<db::TraceEntry> statements(const db::TraceScope& trace) {
  std::vector<db::TraceEntry> out;
  for (const auto& e : trace.entries()) {
    if (e.sql.find("VERSAOBANCO") == std::string::npos && e.sql.find("Parametros") == std::string::npos) out.push_back(e);
  }
  return out;
}

size_t files_in(const std::string& folder) {
  if (!std::filesystem::exists(folder)) return 0;
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

class CPTransferenciasTest : public ::testing::Test {
 protected:
  TransfersWarehouse wh;

  std::shared_ptr<CPTransferencias> report() {
    auto r = std::make_shared<CPTransferencias>();
    r->URLLink = "Transferencia.aspx?visao=2";
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->strSQL = "anterior";
    return r;
  }
};

TEST_F(CPTransferenciasTest, ListOfTransfersGranted) {
  auto r = report();
  set_lc_navigation_origin(2);
  db::TraceScope trace;
  std::string html = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant(int16_t{0}));
  expect_golden_in("transfers", "transferencias_mg", html);
  auto s = statements(trace);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(has(s[0].sql, "exec up_CP_Transferencias_Financeiras ?, ?, ?")) << s[0].sql;
  EXPECT_EQ(s[0].params, (std::vector<Variant>{Variant("2014-01-01"), Variant("2014-12-31"), Variant(int32_t{0})}));
  EXPECT_EQ(r->strSQL, "anterior");
  EXPECT_EQ(lc_navigation_origin(), 0);
  EXPECT_EQ(header_captions(html), (std::vector<std::string>{"Código da Transferência", "Unidade Gestora",
                                                             "Fonte de Recurso", "Programação Inicial", "Concessora",
                                                             "Recebedora"}));
  const std::string base = "Transferencia.aspx?visao=2&exercicio=2014&mesinicial=2014-01-01&mesfinal=2014-12-31"
                           "&tipo=CONCESS%25C3%2583O&siglaUF=MG&isMostrarFonteRecurso=True";
  EXPECT_EQ(row_links(html), (std::vector<std::string>{base + "&forecurso=15&fonteRecurso=1",
                                                       base + "&forecurso=16&fonteRecurso=2", ""}));
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][2], "Fundo de Saúde &amp; &lt;Cia&gt;");
  EXPECT_EQ(rows[1], (std::vector<std::string>{"16", "-", "-", "", "R$ 3.000,00"}));
  EXPECT_EQ(rows[2][0], "Totais");
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(CPTransferenciasTest, ListKindsStatesAndScreens) {
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaTransferenciasFinanceiras(5, "2014-01-01", "2014-12-31", Variant());
  EXPECT_EQ(statements(trace)[0].params[2], Variant(int32_t{1}));
  EXPECT_TRUE(has(row_links(html)[0], "&tipo=RECEBIMENTO&siglaUF=MG&isMostrarFonteRecurso=False&forecurso=20"));
  struct Case {
    const char* uf;
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {"SP", {"Código da Transferência", "Órgão", "Fonte de Recurso", "Programação Inicial", "Concessor", "Recebedor"}},
      {"es", {"Código da Transferência", "Unidade Gestora", "Fonte de Recurso", "Programação Inicial", "Concessora",
              "Recebedora"}},
  };
  for (const Case& c : cases) {
    wh.warehouse().exec("DW_LC131", std::string("UPDATE t_transf SET SG_UF = '") + c.uf + "';");
    html = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant(int16_t{0}));
    EXPECT_EQ(header_captions(html), c.captions) << c.uf;
    EXPECT_TRUE(has(row_links(html)[1], std::string("&siglaUF=") + c.uf + "&")) << c.uf;
  }
  wh.hide({"Tela_TransferenciasFinanceirasDetalhes"});
  html = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant(int16_t{0}));
  EXPECT_EQ(row_links(html), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(body_rows(html).back()[0], "Totais");
  // A hostile period stays one value in the links.
  wh.hide({});
  html = r->MontaTransferenciasFinanceiras(Concessao, "2014&x=<y>'", "2014-12-31", Variant(int16_t{0}));
  EXPECT_TRUE(has(row_links(html)[0], "&exercicio=2014&mesinicial=2014%2526x%253D%253Cy%253E%2527&mesfinal=")) << html;
}

TEST_F(CPTransferenciasTest, ListEmptyExportsAndErrors) {
  auto r = report();
  for (const Variant& kind : {Variant(int16_t{0}), Variant("1")}) {
    std::string html = r->MontaTransferenciasFinanceiras(Concessao, "2015-01-01", "2015-12-31", kind);
    expect_golden_in("transfers", "transferencias_vazio", html);
  }
  EXPECT_EQ(files_in(wh.warehouse().files()), 0u) << "no file for an empty result";
  std::string path = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant("2"));
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  EXPECT_TRUE(has(read_file(path), "Totais"));
  std::string error = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant("abc"));
  EXPECT_EQ(error.rfind("Um Erro Ocorreu: Transferencias Financeiras - 13 - ", 0), 0u) << error;
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(CPTransferenciasTest, TaxpayerNumbers) {
  struct Case {
    const char* number;
    int16_t cpf, cnpj, tipo;
    const char* expected;
  };
  const Case cases[] = {
      {"12345678909", 0, 0, 0, "123.456.789-09"},       {"12345678909", 1, 0, 0, "***.456.789-**"},
      {"12345678909", 2, 0, 0, "PESSOA FÍSICA"},        {"12345678909", 3, 0, 0, "123.456.789-09"},
      {"1234567890", 0, 0, 0, "012.345.678-90"},        {"12345678909", 0, 0, 2, "00.012.345/6789-09"},
      {"12345678000195", 0, 0, 0, "12.345.678/0001-95"}, {"12345678000195", 0, 1, 0, "**.345.678/0001-**"},
      {"123456789012", 0, 2, 0, "PESSOA JURÍDICA"},
  };
  auto r = report();
  for (const Case& c : cases) {
    std::vector<Variant> args{Variant(c.number), Variant(c.cpf), Variant(c.cnpj), Variant(c.tipo)};
    EXPECT_EQ(to_text(hosting::call(*r, "FormataCPFCNPJ", args)), c.expected) << c.number;
    EXPECT_EQ(args[1], Variant(c.cpf));
  }
  std::vector<Variant> one{Variant("12345678909")};
  EXPECT_EQ(to_text(hosting::call(*r, "FormataCPFCNPJ", one)), "123.456.789-09");
}

// The facts block's update time, checked by its form and then masked.
std::string masked(const std::string& html) {
  static const std::regex time("Atualizado em:&nbsp;</td><td width=\"25%\">\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d</td>");
  EXPECT_TRUE(std::regex_search(html, time)) << html.substr(0, 800);
  return std::regex_replace(html, time, "Atualizado em:&nbsp;</td><td width=\"25%\">DD/MM/YYYY HH:mm</td>");
}

TEST_F(CPTransferenciasTest, TransferPageOfES) {
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaTransferenciasFinanceirasDetalhe(Concessao, "2014", "2014-03-01", "2014-04-30", "ES", true,
                                                             "15", "1", Variant(int16_t{0}));
  expect_golden_in("transfers", "transferencia_es", masked(html));
  auto s = statements(trace);
  ASSERT_EQ(s.size(), 4u) << "movements, summary, two CNPJ look-ups";
  EXPECT_TRUE(has(s[0].sql, "exec up_CP_Transferencias_FinanceirasItens ?, ?, ?, ?, ?"));
  EXPECT_EQ(s[0].params, (std::vector<Variant>{Variant(int32_t{15}), Variant(int32_t{1}), Variant("2014-03-01"),
                                               Variant("2014-04-30"), Variant(int32_t{0})}));
  EXPECT_TRUE(has(s[1].sql, "exec Up_cp_transferencias_financeirasresumoitens ?, ?, ?, ?, ?"));
  EXPECT_EQ(s[2].params, std::vector<Variant>{Variant("1")});
  EXPECT_EQ(r->strSQL, "anterior");
  // The month is read from characters 9 and 10: the day of these texts.
  EXPECT_TRUE(has(html, "Período:&nbsp;</td><td width=\"25%\">Janeiro a </td>"));
  EXPECT_TRUE(has(html, "Órgão Concessor:&nbsp;</td><td>Prefeitura Municipal     (CNPJ: 12.345.678/0001-95)</td>"));
  EXPECT_TRUE(has(html, "Unidade Orçamentária Concessora:"));
  EXPECT_TRUE(has(html, ">Código de Aplicação</th>"));
  EXPECT_TRUE(has(html, "110.0000 - Geral"));
  EXPECT_TRUE(has(html, "Repasse &lt;mensal&gt;"));
  EXPECT_FALSE(r->conexao().connBanco);
}

TEST_F(CPTransferenciasTest, TransferPageReceived) {
  auto r = report();
  // An empty mesFinal leaves the period out; CPF, zero and missing CNPJs.
  std::string html = r->MontaTransferenciasFinanceirasDetalhe(Recebido, "2014", "2014-05-01", "", "MG", false, "20",
                                                             "14", Variant(int16_t{0}));
  html = masked(html);
  EXPECT_FALSE(has(html, "Período:"));
  EXPECT_TRUE(has(html, "Ano:&nbsp;</td><td width=\"25%\">2014</td>"));
  EXPECT_TRUE(has(html, "Unidade Gestora Concessora:&nbsp;</td><td>Fundo A     (CNPJ: 123.456.789-09)</td>"));
  EXPECT_TRUE(has(html, "Unidade Gestora Recebedora:&nbsp;</td><td>Fundo B     (CNPJ: 0)</td>"));
  EXPECT_FALSE(has(html, "Unidade Orçamentária"));
  EXPECT_TRUE(has(html, ">Recebimentos</th>"));
  EXPECT_EQ(header_captions(html).size(), 3u + 6u) << "three movement columns, six summary columns";
  // A Null code, and a stored number without a point.
  html = masked(r->MontaTransferenciasFinanceirasDetalhe(Recebido, "2014", "2014-05-01", "2014-05-31", "MG", false,
                                                         "21", "14", Variant(int16_t{0})));
  EXPECT_TRUE(has(html, "Fundo A     (CNPJ: )</td>"));
  EXPECT_TRUE(has(html, "Fundo C     (CNPJ: 11.222.333/0001-81)</td>"));
  // A unit missing from the dimension, and one whose number is Null.
  html = masked(r->MontaTransferenciasFinanceirasDetalhe(Recebido, "2014", "2014-05-01", "2014-05-31", "MG", false,
                                                         "22", "14", Variant(int16_t{0})));
  EXPECT_TRUE(has(html, "Fundo A     (CNPJ: )</td>"));
  EXPECT_TRUE(has(html, "Fundo D     (CNPJ: )</td>"));
}

TEST_F(CPTransferenciasTest, TransferPageOutputs) {
  auto r = report();
  auto page = [&](const Variant& kind, const char* id = "15") {
    return r->MontaTransferenciasFinanceirasDetalhe(Concessao, "2014", "2014-03-01", "2014-04-30", "MG", true, id, "1",
                                                   kind);
  };
  // No movements: the empty table, for an export too, and no file.
  for (const Variant& kind : {Variant(int16_t{0}), Variant(int16_t{1})}) {
    std::string html = page(kind, "99");
    EXPECT_TRUE(has(html, "Histórico dos Movimentos da Transferência"));
    EXPECT_TRUE(has(html, "Não há informações."));
    EXPECT_FALSE(has(html, "tbEmpenho"));
  }
  EXPECT_EQ(files_in(wh.warehouse().files()), 0u);
  std::string path = page(Variant("1"));
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  std::string file = read_file(path);
  EXPECT_TRUE(has(file, "Data do Movimento"));
  EXPECT_FALSE(has(file, "Resumo"));
  EXPECT_FALSE(has(file, "Totais"));
  std::string negative = page(Variant(int16_t{-1}));
  EXPECT_EQ(negative.rfind("<table id=\"tbTabela\"", 0), 0u) << negative.substr(0, 80);
  EXPECT_FALSE(has(negative, "Resumo da Transferência"));
  // The summary's cells: dashes, red and plain amounts.
  std::string html = page(Variant(int16_t{0}));
  auto rows = body_rows(html);
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"R$ 125.000,50", " - ", "R$ 500,00", "R$ 125.000,50", " - ",
                                                   "R$ 0,00"}));
  EXPECT_EQ(std::count(html.begin(), html.end(), '\0'), 0);
  EXPECT_TRUE(has(html, "style=\"color:red;white-space: normal;\""));
  // Screens: no tables and no export without the items screen.
  wh.hide({"Tela_TransferenciasFinanceirasItens"});
  html = page(Variant(int16_t{1}));
  EXPECT_EQ(html.rfind("<table id=\"tbEmpenho\"", 0), 0u) << html.substr(0, 80);
  EXPECT_FALSE(has(html, "tbTabela"));
  wh.hide({"Tela_TransferenciasFinanceirasItens", "Tela_TransferenciasFinanceirasDetalhes"});
  EXPECT_EQ(page(Variant(int16_t{0})), "");
  // A period text too short for its month ends the page.
  wh.hide({});
  std::string error = r->MontaTransferenciasFinanceirasDetalhe(Concessao, "2014", "2014-3", "2014-04-30", "MG", true,
                                                              "15", "1", Variant(int16_t{1}));
  EXPECT_EQ(error.rfind("Um Erro Ocorreu: Transferencia Financeira - 13 - ", 0), 0u) << error;
  EXPECT_FALSE(r->conexao().connBanco);
}

}  // namespace
}  // namespace lumetra
