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
    // Leaves out the version and Parametros queries, so the tests can count and index just the
    // statements that fetch a page's data.
    if (e.sql.find("VERSAOBANCO") == std::string::npos && e.sql.find("Parametros") == std::string::npos) out.push_back(e);
  }
  return out;
}

size_t files_in(const std::string& folder) {
  // The export folder is made on first use, so a missing folder counts as no files. Subfolders are
  // not counted.
  if (!std::filesystem::exists(folder)) return 0;
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

// Each test gets a fresh warehouse, so the updates and hidden screens of one test do not reach the
// next.
class CPTransferenciasTest : public ::testing::Test {
 protected:
  TransfersWarehouse wh;

  std::shared_ptr<CPTransferencias> report() {
    auto r = std::make_shared<CPTransferencias>();
    r->URLLink = "Transferencia.aspx?visao=2";
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    // A marker value: the transfer members must leave strSQL as they found it, whereas the
    // agreement members replace it with their last statement.
    r->strSQL = "anterior";
    return r;
  }
};

// The granted list from call to page: one procedure call, the golden page, then headings, links
// and cells checked separately so that a failure points at its cause.
TEST_F(CPTransferenciasTest, ListOfTransfersGranted) {
  auto r = report();
  // Set to a nonzero value beforehand, so the check for 0 after the call proves that the member
  // resets it.
  set_lc_navigation_origin(2);
  db::TraceScope trace;
  std::string html = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant(int16_t{0}));
  expect_golden_in("transfers", "transferencias_mg", html);
  auto s = statements(trace);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(has(s[0].sql, "exec up_CP_Transferencias_Financeiras ?, ?, ?")) << s[0].sql;
  // The dates travel as the texts given. The last parameter is the direction, 0 for granted; the
  // next test shows 1 for the other value.
  EXPECT_EQ(s[0].params, (std::vector<Variant>{Variant("2014-01-01"), Variant("2014-12-31"), Variant(int32_t{0})}));
  EXPECT_EQ(r->strSQL, "anterior");
  EXPECT_EQ(lc_navigation_origin(), 0);
  EXPECT_EQ(header_captions(html), (std::vector<std::string>{"Código da Transferência", "Unidade Gestora",
                                                             "Fonte de Recurso", "Programação Inicial", "Concessora",
                                                             "Recebedora"}));
  // Values are percent-encoded twice in these links. The letter Ã is the bytes C3 83, so it
  // becomes %C3%83 and then %25C3%2583.
  const std::string base = "Transferencia.aspx?visao=2&exercicio=2014&mesinicial=2014-01-01&mesfinal=2014-12-31"
                           "&tipo=CONCESS%25C3%2583O&siglaUF=MG&isMostrarFonteRecurso=True";
  // The third entry belongs to the totals row, which has no link and reads back as an empty text.
  EXPECT_EQ(row_links(html), (std::vector<std::string>{base + "&forecurso=15&fonteRecurso=1",
                                                       base + "&forecurso=16&fonteRecurso=2", ""}));
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][2], "Fundo de Saúde &amp; &lt;Cia&gt;");
  EXPECT_EQ(rows[1], (std::vector<std::string>{"16", "-", "-", "", "R$ 3.000,00"}));
  EXPECT_EQ(rows[2][0], "Totais");
  // The member must have let go of its connection by the time it returns.
  EXPECT_FALSE(r->conexao().connBanco);
}

// Changes one thing at a time on the same report object: the direction, the state stored in the
// data, the visible screens and the period text.
TEST_F(CPTransferenciasTest, ListKindsStatesAndScreens) {
  auto r = report();
  db::TraceScope trace;
  // A direction of 5 is handled as a receipt: the procedure gets 1 and the links say RECEBIMENTO.
  // The empty Variant as output kind still gives a page.
  std::string html = r->MontaTransferenciasFinanceiras(5, "2014-01-01", "2014-12-31", Variant());
  EXPECT_EQ(statements(trace)[0].params[2], Variant(int32_t{1}));
  EXPECT_TRUE(has(row_links(html)[0], "&tipo=RECEBIMENTO&siglaUF=MG&isMostrarFonteRecurso=False&forecurso=20"));
  struct Case {
    const char* uf;
    std::vector<std::string> captions;
  };
  // SP has headings of its own. The lower-case "es" gets the same headings as MG in the test
  // above.
  const Case cases[] = {
      {"SP", {"Código da Transferência", "Órgão", "Fonte de Recurso", "Programação Inicial", "Concessor", "Recebedor"}},
      {"es", {"Código da Transferência", "Unidade Gestora", "Fonte de Recurso", "Programação Inicial", "Concessora",
              "Recebedora"}},
  };
  for (const Case& c : cases) {
    // The state comes from the rows the procedure returns, as the call takes no state argument.
    // The links then carry it just as it is stored.
    wh.warehouse().exec("DW_LC131", std::string("UPDATE t_transf SET SG_UF = '") + c.uf + "';");
    html = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant(int16_t{0}));
    EXPECT_EQ(header_captions(html), c.captions) << c.uf;
    EXPECT_TRUE(has(row_links(html)[1], std::string("&siglaUF=") + c.uf + "&")) << c.uf;
  }
  // Without the detail screen the rows and totals stay, but their links are gone.
  wh.hide({"Tela_TransferenciasFinanceirasDetalhes"});
  html = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant(int16_t{0}));
  EXPECT_EQ(row_links(html), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(body_rows(html).back()[0], "Totais");
  // A hostile period stays one value in the links.
  wh.hide({});
  html = r->MontaTransferenciasFinanceiras(Concessao, "2014&x=<y>'", "2014-12-31", Variant(int16_t{0}));
  // The year is 2014 alone, while the start date keeps the whole text. Its "&" becomes %26 and
  // then %2526, so it cannot begin a new parameter.
  EXPECT_TRUE(has(row_links(html)[0], "&exercicio=2014&mesinicial=2014%2526x%253D%253Cy%253E%2527&mesfinal=")) << html;
}

// An empty result gives the same page for a display and an export, an export with rows gives a
// file path, and an output kind that is not a number gives an error text.
TEST_F(CPTransferenciasTest, ListEmptyExportsAndErrors) {
  auto r = report();
  // The kind comes as a number and as a text; both must match one golden page.
  for (const Variant& kind : {Variant(int16_t{0}), Variant("1")}) {
    std::string html = r->MontaTransferenciasFinanceiras(Concessao, "2015-01-01", "2015-12-31", kind);
    expect_golden_in("transfers", "transferencias_vazio", html);
  }
  EXPECT_EQ(files_in(wh.warehouse().files()), 0u) << "no file for an empty result";
  std::string path = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant("2"));
  // The member returns the path of the file it wrote, which must lie in the warehouse's own export
  // folder.
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  EXPECT_TRUE(has(read_file(path), "Totais"));
  // The failure comes back as the returned text and not as an exception, and the check below shows
  // that the connection is released on this path too.
  std::string error = r->MontaTransferenciasFinanceiras(Concessao, "2014-01-01", "2014-12-31", Variant("abc"));
  EXPECT_EQ(error.rfind("Um Erro Ocorreu: Transferencias Financeiras - 13 - ", 0), 0u) << error;
  EXPECT_FALSE(r->conexao().connBanco);
}

// Covers the padding, the choice between the CPF and CNPJ layouts, and the display modes 0 to 3.
TEST_F(CPTransferenciasTest, TaxpayerNumbers) {
  // cpf and cnpj are the display modes of the two layouts: 0 shows the number, 1 masks its ends, 2
  // shows only the kind of person. For a CPF, 3 shows the number again.
  struct Case {
    const char* number;
    int16_t cpf, cnpj, tipo;
    const char* expected;
  };
  // Short numbers are padded with zeros on the left: ten digits 1234567890 become 01234567890,
  // shown as 012.345.678-90. With tipo 2 the eleven digits 12345678909 are padded to fourteen,
  // 00012345678909, and take the CNPJ layout. More than eleven digits take that layout without
  // tipo.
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
    // Called by name through the hosting layer, as a page script would, and not as a C++ method.
    EXPECT_EQ(to_text(hosting::call(*r, "FormataCPFCNPJ", args)), c.expected) << c.number;
    // The call must leave the caller's argument as it was.
    EXPECT_EQ(args[1], Variant(c.cpf));
  }
  // Leaving out the last three arguments gives the same text as passing 0 for each.
  std::vector<Variant> one{Variant("12345678909")};
  EXPECT_EQ(to_text(hosting::call(*r, "FormataCPFCNPJ", one)), "123.456.789-09");
}

// The facts block's update time, checked by its form and then masked.
std::string masked(const std::string& html) {
  // The pattern includes the label and the cell's markup, so no other date on the page can be
  // masked by mistake.
  static const std::regex time("Atualizado em:&nbsp;</td><td width=\"25%\">\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d</td>");
  EXPECT_TRUE(std::regex_search(html, time)) << html.substr(0, 800);
  // The time changes with every run; a fixed text in its place lets the page be compared byte for
  // byte with its golden file.
  return std::regex_replace(html, time, "Atualizado em:&nbsp;</td><td width=\"25%\">DD/MM/YYYY HH:mm</td>");
}

// The detail page in the ES wording. It also fixes the order of the statements: movements,
// summary, then one look-up of the taxpayer number for each of the two units.
TEST_F(CPTransferenciasTest, TransferPageOfES) {
  auto r = report();
  db::TraceScope trace;
  std::string html = r->MontaTransferenciasFinanceirasDetalhe(Concessao, "2014", "2014-03-01", "2014-04-30", "ES", true,
                                                             "15", "1", Variant(int16_t{0}));
  expect_golden_in("transfers", "transferencia_es", masked(html));
  auto s = statements(trace);
  ASSERT_EQ(s.size(), 4u) << "movements, summary, two CNPJ look-ups";
  EXPECT_TRUE(has(s[0].sql, "exec up_CP_Transferencias_FinanceirasItens ?, ?, ?, ?, ?"));
  // The ids arrive as texts and are sent as 32-bit numbers, while the dates stay texts.
  EXPECT_EQ(s[0].params, (std::vector<Variant>{Variant(int32_t{15}), Variant(int32_t{1}), Variant("2014-03-01"),
                                               Variant("2014-04-30"), Variant(int32_t{0})}));
  EXPECT_TRUE(has(s[1].sql, "exec Up_cp_transferencias_financeirasresumoitens ?, ?, ?, ?, ?"));
  // The look-up sends the unit's code as a text, not as a number.
  EXPECT_EQ(s[2].params, std::vector<Variant>{Variant("1")});
  EXPECT_EQ(r->strSQL, "anterior");
  // The month is read from characters 9 and 10: the day of these texts.
  EXPECT_TRUE(has(html, "Período:&nbsp;</td><td width=\"25%\">Janeiro a </td>"));
  // The stored fourteen digits are laid out as a CNPJ. The MG page in the next test names the same
  // line "Unidade Gestora Concessora".
  EXPECT_TRUE(has(html, "Órgão Concessor:&nbsp;</td><td>Prefeitura Municipal     (CNPJ: 12.345.678/0001-95)</td>"));
  // This line belongs to the ES page; the next test checks that MG leaves it out.
  EXPECT_TRUE(has(html, "Unidade Orçamentária Concessora:"));
  EXPECT_TRUE(has(html, ">Código de Aplicação</th>"));
  EXPECT_TRUE(has(html, "110.0000 - Geral"));
  EXPECT_TRUE(has(html, "Repasse &lt;mensal&gt;"));
  EXPECT_FALSE(r->conexao().connBanco);
}

// The receiving side in MG. Transfers 20, 21 and 22 each bring another state of the units'
// numbers: CPF, zero, Null or no unit at all.
TEST_F(CPTransferenciasTest, TransferPageReceived) {
  auto r = report();
  // An empty mesFinal leaves the period out; CPF, zero and missing CNPJs.
  std::string html = r->MontaTransferenciasFinanceirasDetalhe(Recebido, "2014", "2014-05-01", "", "MG", false, "20",
                                                             "14", Variant(int16_t{0}));
  html = masked(html);
  // Without an end date the period is dropped as a whole, while the year still stands in the facts
  // block.
  EXPECT_FALSE(has(html, "Período:"));
  EXPECT_TRUE(has(html, "Ano:&nbsp;</td><td width=\"25%\">2014</td>"));
  // Eleven digits are shown in the CPF layout, although the label in front still reads CNPJ.
  EXPECT_TRUE(has(html, "Unidade Gestora Concessora:&nbsp;</td><td>Fundo A     (CNPJ: 123.456.789-09)</td>"));
  // A stored zero is shown as 0 and is not padded into a layout.
  EXPECT_TRUE(has(html, "Unidade Gestora Recebedora:&nbsp;</td><td>Fundo B     (CNPJ: 0)</td>"));
  EXPECT_FALSE(has(html, "Unidade Orçamentária"));
  EXPECT_TRUE(has(html, ">Recebimentos</th>"));
  EXPECT_EQ(header_captions(html).size(), 3u + 6u) << "three movement columns, six summary columns";
  // A Null code, and a stored number without a point.
  html = masked(r->MontaTransferenciasFinanceirasDetalhe(Recebido, "2014", "2014-05-01", "2014-05-31", "MG", false,
                                                         "21", "14", Variant(int16_t{0})));
  // A missing code leaves the brackets empty and does not end the page.
  EXPECT_TRUE(has(html, "Fundo A     (CNPJ: )</td>"));
  EXPECT_TRUE(has(html, "Fundo C     (CNPJ: 11.222.333/0001-81)</td>"));
  // A unit missing from the dimension, and one whose number is Null.
  html = masked(r->MontaTransferenciasFinanceirasDetalhe(Recebido, "2014", "2014-05-01", "2014-05-31", "MG", false,
                                                         "22", "14", Variant(int16_t{0})));
  EXPECT_TRUE(has(html, "Fundo A     (CNPJ: )</td>"));
  EXPECT_TRUE(has(html, "Fundo D     (CNPJ: )</td>"));
}

// One transfer through the output kinds 0, 1 and -1, then with screens hidden and with a malformed
// period.
TEST_F(CPTransferenciasTest, TransferPageOutputs) {
  auto r = report();
  // Only the output kind and the transfer id vary, so a difference between two results comes from
  // one of them.
  auto page = [&](const Variant& kind, const char* id = "15") {
    return r->MontaTransferenciasFinanceirasDetalhe(Concessao, "2014", "2014-03-01", "2014-04-30", "MG", true, id, "1",
                                                   kind);
  };
  // No movements: the empty table, for an export too, and no file.
  for (const Variant& kind : {Variant(int16_t{0}), Variant(int16_t{1})}) {
    // The warehouse has no movements for id 99. The export must return the same empty table and
    // not a path.
    std::string html = page(kind, "99");
    EXPECT_TRUE(has(html, "Histórico dos Movimentos da Transferência"));
    EXPECT_TRUE(has(html, "Não há informações."));
    // tbEmpenho is the facts block, which is left out when there are no movements.
    EXPECT_FALSE(has(html, "tbEmpenho"));
  }
  EXPECT_EQ(files_in(wh.warehouse().files()), 0u);
  std::string path = page(Variant("1"));
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  std::string file = read_file(path);
  EXPECT_TRUE(has(file, "Data do Movimento"));
  // The file holds the movements alone, without the summary or a totals row.
  EXPECT_FALSE(has(file, "Resumo"));
  EXPECT_FALSE(has(file, "Totais"));
  // With -1 the text starts directly at the movements table, so neither the facts block nor the
  // summary is in it.
  std::string negative = page(Variant(int16_t{-1}));
  EXPECT_EQ(negative.rfind("<table id=\"tbTabela\"", 0), 0u) << negative.substr(0, 80);
  EXPECT_FALSE(has(negative, "Resumo da Transferência"));
  // The summary's cells: dashes, red and plain amounts.
  std::string html = page(Variant(int16_t{0}));
  auto rows = body_rows(html);
  // The summary is the last table on the page, so its single line of amounts is the last body row.
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"R$ 125.000,50", " - ", "R$ 500,00", "R$ 125.000,50", " - ",
                                                   "R$ 0,00"}));
  // No NUL character may get into the text, where it would be hard to notice on the page.
  EXPECT_EQ(std::count(html.begin(), html.end(), '\0'), 0);
  EXPECT_TRUE(has(html, "style=\"color:red;white-space: normal;\""));
  // Screens: no tables and no export without the items screen.
  wh.hide({"Tela_TransferenciasFinanceirasItens"});
  // An export is asked for, yet with the items screen hidden the facts block comes back as a page
  // and no file path is returned.
  html = page(Variant(int16_t{1}));
  EXPECT_EQ(html.rfind("<table id=\"tbEmpenho\"", 0), 0u) << html.substr(0, 80);
  EXPECT_FALSE(has(html, "tbTabela"));
  // With both screens hidden nothing is left to show, and the result is an empty text instead of
  // an error.
  wh.hide({"Tela_TransferenciasFinanceirasItens", "Tela_TransferenciasFinanceirasDetalhes"});
  EXPECT_EQ(page(Variant(int16_t{0})), "");
  // A period text too short for its month ends the page.
  wh.hide({});
  std::string error = r->MontaTransferenciasFinanceirasDetalhe(Concessao, "2014", "2014-3", "2014-04-30", "MG", true,
                                                              "15", "1", Variant(int16_t{1}));
  // The month is taken from characters 9 and 10, and "2014-3" has only six. The error is returned
  // even though an export was asked for.
  EXPECT_EQ(error.rfind("Um Erro Ocorreu: Transferencia Financeira - 13 - ", 0), 0u) << error;
  EXPECT_FALSE(r->conexao().connBanco);
}


// ---- The agreements list ----

// Unit 1 has 51 agreements received, unit 2 has 50; row 2 of unit 1 has an
// object of 81 characters, row 3 one of 80, row 4 Nulls.
void add_agreements(TestWarehouse& w) {
  // The recursive query counts from 1 to 51, and printf with a precision repeats one character to
  // reach an exact length. Unit 2 is copied after the update, so its row 4 has the Nulls too. The
  // counts 51 and 50 lie on either side of a full page.
  w.exec("DW_LC131",
         "CREATE TABLE t_conv(ug int, ordem int, tipo varchar(1), ds_UnidadeGestora varchar(60),"
         " data_celebracao varchar(10), nome_orgao_concedente varchar(60), tipo_convenio varchar(30),"
         " nome_beneficiario varchar(60), objeto varchar(200), UNIDADE_GESTORA int, ANO_CONVENIO_INICIAL int,"
         " NUM_CONVENIO_INICIAL varchar(20), NUMERO_TIPO_CONVENIO int);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 51)"
         " INSERT INTO t_conv SELECT 1, i, 'R', 'Prefeitura', '10/03/2014', 'Ministério da Saúde', 'Convênio',"
         " 'Município & <Cia>', CASE i WHEN 2 THEN printf('%.81c', 'x') WHEN 3 THEN printf('%.80c', 'y')"
         " ELSE 'Objeto ' || i END, 1, 2014, 'C-' || i, 10 FROM n;"
         "UPDATE t_conv SET ds_UnidadeGestora = NULL, data_celebracao = NULL, NUM_CONVENIO_INICIAL = NULL"
         " WHERE ordem = 4;"
         "INSERT INTO t_conv SELECT 2, ordem, 'C', ds_UnidadeGestora, data_celebracao, nome_orgao_concedente,"
         " tipo_convenio, nome_beneficiario, objeto, 2, 2014, NUM_CONVENIO_INICIAL, 7 FROM t_conv WHERE ordem <= 50;");
  // Each parameter takes part in the condition, so a value bound in the wrong place tends to give
  // no rows. The type is compared without regard to case, which lets a later test pass "r".
  w.add_procedure("DW_LC131", "up_CP_Convenio_Nivel1", "@UnidadeGestora, @AnoCelebracao, @DataInicial, @DataFinal, @Convenio",
                  "SELECT * FROM t_conv WHERE ug = CAST(@UnidadeGestora AS int) AND @AnoCelebracao = 2014"
                  " AND @DataInicial IS NOT NULL AND @DataFinal IS NOT NULL AND upper(@Convenio) = upper(tipo)"
                  " ORDER BY ordem");
}

// First the paging at its limits, then the content of one page in detail.
TEST_F(CPTransferenciasTest, AgreementPages) {
  add_agreements(wh.warehouse());
  struct Case {
    const char* unit;
    const char* type;
    const char* page;
    size_t rows;
    bool bar;           // a paging bar
    const char* hidden; // the hidden paging text, "" none
  };
  // Unit 1 has 51 rows: 50 on page 1, one on page 2, none on page 3, where the bar still stands.
  // Unit 2 has exactly 50, so it has no bar, not even when page 2 is asked for. "02" works as 2
  // but is shown as given.
  const Case cases[] = {
      {"1", "R", "1", 50, true, "Página 1 de 2"},   {"1", "R", "02", 1, true, "Página 02 de 2"},
      {"1", "R", "3", 0, true, "Página 3 de 2"},    {"2", "C", "1", 50, false, ""},
      {"2", "C", "2", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.unit << " page " << c.page);
    auto r = report();
    r->URLLink = "Convenio.aspx?visao=3";
    std::string html = r->MontaConvenios(2014, "3", "4", c.unit, c.type, c.page, 0);
    EXPECT_EQ(body_rows(html).size(), c.rows);
    EXPECT_EQ(has(html, "tbPageBottom"), c.bar);
    if (*c.hidden) {
      // The hidden paging text must be the very first thing in the result, hence the search at
      // position 0.
      EXPECT_EQ(html.rfind(std::string("<div id=\"txtPaginacao\" style=\"display:none;\">") + c.hidden + "</div>", 0), 0u)
          << html.substr(0, 120);
    } else {
      EXPECT_FALSE(has(html, "txtPaginacao"));
    }
    // The page size must still be 50 after each call.
    EXPECT_EQ(items_per_page(), 50);
  }
  auto r = report();
  r->URLLink = "Convenio.aspx?visao=3";
  db::TraceScope trace;
  // The end month lies before the start month on purpose: the member sends both dates as they are,
  // and the procedure only asks that they are not Null.
  std::string html = r->MontaConvenios(2014, "3", "2", "1", "R", "1", 0);
  expect_golden_in("transfers", "convenios_pagina_1", html);
  // Unlike the transfer pages, this member leaves its statement in strSQL, so the marker is gone.
  EXPECT_EQ(r->strSQL, "exec up_CP_Convenio_Nivel1 @UnidadeGestora = ?, @AnoCelebracao = ?, @DataInicial = ?, "
                       "@DataFinal = ?, @Convenio = ?");
  // The unit stays a text and the year a 16-bit number; the two months have become the first and
  // the last day of a range.
  EXPECT_EQ(statements(trace)[0].params, (std::vector<Variant>{Variant("1"), Variant(int16_t{2014}),
                                                               Variant("2014/03/01"), Variant("2014/02/28"),
                                                               Variant("R")}));
  EXPECT_TRUE(has(html, ">Convênios Recebidos</div>"));
  auto rows = body_rows(html);
  // An object text is cut after 80 characters: 81 give 80 and three dots, while exactly 80 stay
  // whole.
  EXPECT_EQ(rows[1][5], std::string(80, 'x') + "...");
  EXPECT_EQ(rows[2][5], std::string(80, 'y'));
  // Index 3 is row 4 of the fixture, whose Null shows as a dash.
  EXPECT_EQ(rows[3][0], " - ");
  EXPECT_EQ(rows[0][4], "Município &amp; &lt;Cia&gt;");
  auto links = row_links(html);
  EXPECT_EQ(links[0], "Convenio.aspx?visao=3&UnidadeGestora=1&AnoConvenioInicial=2014&NumConvenioInicial=C-1&TipoConvenio=10");
  // A Null agreement number leaves its value empty, but the parameter's name stays in the link.
  EXPECT_EQ(links[3], "Convenio.aspx?visao=3&UnidadeGestora=1&AnoConvenioInicial=2014&NumConvenioInicial=&TipoConvenio=10");
  // The paging button leads to visao=2, while the row links keep the visao=3 of URLLink.
  EXPECT_TRUE(has(html, "location.href='Convenio.aspx?visao=2&numpag=2'"));
  EXPECT_FALSE(has(html, ">Totais<"));
}

// Follows the month arguments to the dates sent, then the title, the output kinds, a bad page
// number and a hidden screen.
TEST_F(CPTransferenciasTest, AgreementDatesTitlesAndOutputs) {
  add_agreements(wh.warehouse());
  struct Dates {
    int16_t ano;
    const char* inicial;
    const char* final_;
    const char* first;
    const char* last;
  };
  // The end date is the last day of its month: February has 29 days in 2016 and 28 in 2014. A
  // leading zero makes no difference. A month of 13 or "x" sends an empty end date and does not
  // fail.
  const Dates dates[] = {
      {2016, "2", "2", "2016/02/01", "2016/02/29"}, {2014, "02", "02", "2014/02/01", "2014/02/28"},
      {2014, "1", "12", "2014/01/01", "2014/12/31"}, {2014, "1", "4", "2014/01/01", "2014/04/30"},
      {2014, "1", "13", "2014/01/01", ""},           {2014, "1", "x", "2014/01/01", ""},
  };
  auto r = report();
  for (const Dates& d : dates) {
    // A new trace for each case, so that index 0 is that case's own statement.
    db::TraceScope trace;
    r->MontaConvenios(d.ano, d.inicial, d.final_, "1", "R", "1", 0);
    auto s = statements(trace);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].params[2], Variant(d.first)) << d.final_;
    EXPECT_EQ(s[0].params[3], Variant(d.last)) << d.final_;
  }
  // "r" is granted in the title, and reaches the procedure as given.
  EXPECT_TRUE(has(r->MontaConvenios(2014, "1", "12", "1", "r", "1", 0), ">Convênios Concedidos</div>"));
  // No rows: the empty table for a page and an export alike.
  for (int16_t kind : {0, 1}) {
    // Unit 3 does not occur in the fixture, so the procedure returns no rows.
    std::string html = r->MontaConvenios(2014, "1", "12", "3", "R", "1", kind);
    EXPECT_TRUE(has(html, "Não há informações.")) << html;
  }
  EXPECT_EQ(files_in(wh.warehouse().files()), 0u);
  // An export of page 2; "Objeto 51" is the one row that falls on that page.
  std::string path = r->MontaConvenios(2014, "1", "12", "1", "R", "2", 1);
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  EXPECT_TRUE(has(read_file(path), "Objeto 51"));
  // With -1 the hidden paging text is left out, although the list has two pages.
  EXPECT_FALSE(has(r->MontaConvenios(2014, "1", "12", "1", "R", "2", -1), "txtPaginacao"));
  // A page number that is not numeric gives the error text, again with the connection released.
  std::string error = r->MontaConvenios(2014, "1", "12", "1", "R", "x", 0);
  EXPECT_EQ(error.rfind("Um Erro Ocorreu: Convenios - 13 - ", 0), 0u) << error;
  EXPECT_FALSE(r->conexao().connBanco);
  // Marks the agreements screen as not shown in the stored screen settings. The rows still appear,
  // but without links.
  wh.warehouse().exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Comandos><Tela><Codigo>"
                                  "Tela_Convenios</Codigo><Titulo>C</Titulo><Exibir>false</Exibir></Tela></Comandos>"
                                  "</Aplicacao>';");
  EXPECT_EQ(row_links(r->MontaConvenios(2014, "1", "12", "2", "C", "1", 0))[0], "");
}


// ---- The agreement detail ----

void add_agreement_detail(TestWarehouse& w) {
  // Agreement 001 is complete and has two amendments, the second made of Nulls. 002 has Nulls, an
  // eleven-digit number and the process text ' /0'. 003 has an empty number and a file name full
  // of markup. 009 exists only as an amendment. The doubled backslashes are C++ escapes; the
  // database holds single ones.
  w.exec("DW_LC131",
         "CREATE TABLE t_acordo(ug int, ano int, num varchar(20), NOME_ORGAO_CONCEDENTE varchar(60),"
         " CONVENIO varchar(20), DESC_TIPO_CONVENIO varchar(40), CNPJ_BENEFICIARIO varchar(20),"
         " NOME_BENEFICIARIO varchar(60), DATA_CELEBRACAO varchar(10), PROCESSO varchar(20), DATA_TERMINO varchar(10),"
         " TOTAL_CONVENIO money, VALOR_CONTRA_PARTIDA money, OBJETO varchar(200), ARQUIVO_CONVENIO varchar(200));"
         "INSERT INTO t_acordo VALUES"
         " (1, 2014, '001/2014', 'Ministério da Saúde', '001/2014', 'Convênio', '12345678000195', 'Município <A>',"
         " '10/03/2014', '123/2014', '31/12/2015', 150000.5, NULL, 'Reforma & ampliação',"
         " 'D:\\arquivos\\convenios\\termo 1.pdf'),"
         " (1, 2014, '002/2014', 'Ministério', '002/2014', 'Repasse', '12345678909', 'Fulano', NULL, ' /0', NULL,"
         " NULL, 10, NULL, NULL),"
         " (1, 2014, '003/2014', 'Ministério', '003/2014', 'Repasse', '', 'Fulano', NULL, NULL, NULL, 1, 1, NULL,"
         " '/srv/upload/a b\"><img src=x onerror=alert(1)>.pdf');"
         "CREATE TABLE t_termo(ug int, ano int, num varchar(20), ordem int, NUM_TERMO_ADITIVO int, ANO_TERMO_ADITIVO int,"
         " DATA_CELEBRACAO varchar(10), ALTERACAO varchar(200), DATA_TERMINO varchar(10), VALOR_TERMO_ADITIVO money,"
         " ARQUIVO_TERMO varchar(200));"
         "INSERT INTO t_termo VALUES (1, 2014, '001/2014', 1, 1, 2014, '01/06/2014', 'Prazo', '31/12/2016', 5000,"
         " 'aditivo1.pdf'), (1, 2014, '001/2014', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
         " (1, 2014, '009/2014', 1, 2, 2015, '01/02/2015', 'Valor', NULL, 100, NULL);");
  // The type only has to be present here. It does not select rows, so one agreement can be shown
  // under several types.
  w.add_procedure("DW_LC131", "up_CP_Convenio_Nivel2", "@UnidadeGestora, @AnoConvenioInicial, @NumConvenioInicial, @TipoConvenio",
                  "SELECT * FROM t_acordo WHERE ug = @UnidadeGestora AND ano = @AnoConvenioInicial"
                  " AND num = @NumConvenioInicial AND @TipoConvenio IS NOT NULL");
  // Rows come back only when both dates are sent as empty texts, so the amendments on the page
  // also prove that.
  w.add_procedure("DW_LC131", "up_CP_Convenio_Termos_Aditivos_Nivel2",
                  "@UnidadeGestora, @DataInicial, @DataFinal, @AnoConvenioInicial, @NumConvenioInicial",
                  "SELECT * FROM t_termo WHERE ug = @UnidadeGestora AND ano = @AnoConvenioInicial"
                  " AND num = @NumConvenioInicial AND @DataInicial = '' AND @DataFinal = '' ORDER BY ordem");
}

// The detail's text (the member returns it as a Variant).
std::string detail(CPTransferencias& r, int16_t unit, int16_t year, const std::string& number, int16_t type) {
  return to_text(r.MontaConveniosDetalhamento(unit, year, number, type));
}

// One complete agreement in detail, then variants for the type, missing data, the form of the
// folder and a folder that cannot be used.
TEST_F(CPTransferenciasTest, AgreementDetail) {
  add_agreement_detail(wh.warehouse());
  auto r = report();
  // The last folder of this path becomes the first part of the download links below.
  r->caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela\\";
  db::TraceScope trace;
  std::string html = detail(*r, 1, 2014, "001/2014", 10);
  expect_golden_in("transfers", "convenio_detalhe_10", html);
  // The amendments are fetched last, so theirs is the statement left in strSQL.
  EXPECT_EQ(r->strSQL, "exec up_CP_Convenio_Termos_Aditivos_Nivel2 @UnidadeGestora = ?, @DataInicial = ?, "
                       "@DataFinal = ?, @AnoConvenioInicial = ?, @NumConvenioInicial = ?");
  auto s = statements(trace);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].params, (std::vector<Variant>{Variant(int16_t{1}), Variant(int16_t{2014}), Variant("001/2014"),
                                               Variant(int16_t{10})}));
  EXPECT_TRUE(has(html, "Valor à Ceder:&nbsp;</td><td colspan=\"3\">R$ 150.000,50</td>"));
  EXPECT_TRUE(has(html, "<td colspan=\"3\">12.345.678/0001-95</td>"));
  // Only the file name is kept from the stored Windows path, and its space becomes %20. Amendment
  // files are linked under a folder of their own.
  EXPECT_TRUE(has(html, "<a href=/Quarvela/upload/Financeira/Convenios/termo%201.pdf download>"));
  EXPECT_TRUE(has(html, "<a href=/Quarvela/upload/Financeira/ConveniosTermosAditivos/aditivo1.pdf download>"));
  EXPECT_TRUE(has(html, "Município &lt;A&gt;"));
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 2u);
  // The number and the year are joined by a slash, so two Nulls leave the slash alone.
  EXPECT_EQ(rows[1][0], "/");
  // A Null amount is shown as zero, while a Null file name leaves its cell empty.
  EXPECT_EQ(rows[1][4], "R$ 0,00");
  EXPECT_EQ(rows[1][5], "");

  struct Case {
    const char* number;
    int16_t type;
    const char* label;  // "" none
  };
  // The type decides the label of the amount: 3 and 10 give "Ceder", 11 gives "Receber", and 7
  // gives none.
  const Case cases[] = {{"002/2014", 7, ""}, {"002/2014", 11, "Valor à Receber:"}, {"002/2014", 3, "Valor à Ceder:"}};
  for (const Case& c : cases) {
    html = detail(*r, 1, 2014, c.number, c.type);
    EXPECT_EQ(has(html, "Valor à"), *c.label != 0) << c.type;
    if (*c.label) { EXPECT_TRUE(has(html, c.label)) << c.type; }
    EXPECT_TRUE(has(html, "Número do Processo:&nbsp;</td><td colspan=\"3\"></td>")) << "' /0' is empty";
    EXPECT_TRUE(has(html, "<td colspan=\"3\">123.456.789-09</td>"));
    // An agreement without a file keeps an empty anchor in its cell.
    EXPECT_TRUE(has(html, "<td colspan=\"3\"><a></a></td>"));
    EXPECT_FALSE(has(html, "Termo Aditivo"));
  }
  // Without a label the amount's row is still there, with an empty first cell and the Null total
  // shown as zero.
  EXPECT_TRUE(has(detail(*r, 1, 2014, "002/2014", 7),
                  "<tr><td></td><td colspan=\"3\">R$ 0,00</td>"));
  // Not found: the amendments alone, or nothing.
  html = detail(*r, 1, 2014, "009/2014", 10);
  // The result begins with the amendments table, so no agreement block stands before it.
  EXPECT_EQ(html.rfind("<table id=\"tbTabela\"", 0), 0u) << html.substr(0, 60);
  EXPECT_EQ(detail(*r, 1, 2014, "404/2014", 10), "");
  // A POSIX folder; a stored name that tries to leave its href.
  r->caminhoAplicacao = "/srv/www/quarvela/";
  html = detail(*r, 1, 2014, "003/2014", 10);
  // The href is written without quotes, so a space or ">" in the name would end it. Both must be
  // percent-encoded, along with the quote and the brackets.
  EXPECT_TRUE(has(html, "<a href=/quarvela/upload/Financeira/Convenios/a%20b%22%3E%3Cimg%20src%3Dx%20onerror%3Dalert%281%29%3E.pdf download>"))
      << html;
  EXPECT_FALSE(has(html, "<img src=x"));
  // A folder without a separator ends the call before any connection.
  r->caminhoAplicacao = "Quarvela";
  // Drops the earlier statements, so the emptiness check below speaks of this call alone.
  trace.clear();
  html = detail(*r, 1, 2014, "001/2014", 10);
  // The folder is examined before the database is used: the error text comes back and no statement
  // was sent.
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Convenio Detalhamento - 9 - ", 0), 0u) << html;
  EXPECT_TRUE(statements(trace).empty());
  EXPECT_FALSE(r->conexao().connBanco);
}

}  // namespace
}  // namespace lumetra
