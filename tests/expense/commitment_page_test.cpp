// The commitment page run as the expense views run it against a small
// warehouse: whole pages of a 2012 and a 2014 commitment, a direct purchase
// and the daily-movement screen (golden files, the update time masked), the
// statements and values sent, the output by screen entries and export kind,
// the discount row and the item cells, the nature-description look-up, the
// error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <regex>

#include "expense/commitment_page.h"
#include "expense/commitment_page_fixture.h"
#include "expense/empenho.h"
#include "expense/page_checks.h"
#include "platform/text/codepage.h"

namespace lumetra {
namespace {

using testing::PageWarehouse;
using testing::sent_calls;

// The page's arguments as the programme view passes them.
struct PageArgs {
  int16_t layoutCPF = 0, layoutCNPJ = 0;
  std::string pTelaItem = "Tela_DespesaProgramaItensEmpenho", pTelaDetalhes = "Tela_DespesaProgramaDetalhesEmpenho";
  // The defaults select the 2012 commitment. With "-1" for both months the page sends 1 and 12 to
  // the detail procedure, that is, the whole year.
  std::string Ano = "2012", mesInicial = "-1", mesFinal = "-1", UnGestora = "3", Empenho = "000123",
              AnoEmissao = "2012", DataInicial = "-1", DataFinal = "-1";
  std::string strMensagemExplicativa = "x";
  int16_t tipoArquivo = 0, TipoDespesa = 0;

  std::string run(lumetra::Empenho& e) {
    return e.MontaFornecedorUGItemEmpenho(layoutCPF, layoutCNPJ, pTelaItem, pTelaDetalhes, Ano, mesInicial, mesFinal,
                                          UnGestora, Empenho, AnoEmissao, DataInicial, DataFinal,
                                          strMensagemExplicativa, tipoArquivo, TipoDespesa);
  }
  // Changes just the keys that find the 2014 rows; months, dates and screens keep their defaults.
  // The year also moves the page to the detail procedure whose name ends in NBCASP.
  static PageArgs of2014() {
    PageArgs a;
    a.Ano = "2014";
    a.UnGestora = "1";
    a.Empenho = "77";
    a.AnoEmissao = "2014";
    return a;
  }
};

// The page with its update time written as a fixed text.
std::string masked(const std::string& html) {
  // Only the stamp itself is replaced, ten characters of date and five of time, together with the
  // label in front of it. If the page changes that label or the cell width, the pattern no longer
  // matches and the golden comparison fails on the clock time.
  return std::regex_replace(html, std::regex("Atualizado em:&nbsp;</td><td width=\"25%\">[0-9/]{10} [0-9:]{5}"),
                            "Atualizado em:&nbsp;</td><td width=\"25%\">DD/MM/YYYY HH:mm");
}

class CommitmentPageTest : public ::testing::Test {
 protected:
  // GoogleTest creates a new fixture object for each test, so this warehouse is built afresh and
  // changed rows or dropped tables do not reach the next test. Within one test such changes stay
  // until they are overwritten.
  PageWarehouse wh;
  // Returns a new report each time, so a run does not inherit the connection or fields of an
  // earlier one. strData has to name the database that the fixture fills.
  std::shared_ptr<lumetra::Empenho> report() {
    auto r = std::make_shared<lumetra::Empenho>();
    r->URLLink = "Despesa.aspx?visao=9";
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  }
  // The trace scope must open before the page runs and still be alive when sent_calls reads it.
  // The arguments are taken by value, so the caller can alter its own copy and call again, as the
  // daily-movement test does.
  std::vector<testing::Sent> calls(PageArgs a, std::string* html = nullptr) {
    db::TraceScope trace;
    std::string out = a.run(*report());
    if (html) *html = out;
    return sent_calls(trace);
  }
};

const char* const kItems = "exec up_CP_FornecedorUG_Item_Empenho @UnGestora = ?, @Empenho = ?, @AnoEmissao = ?";
// Only the parameter list, because the procedure name in front of it depends on the year.
const char* const kDetails = " @MesInicial = ?, @MesFinal = ?, @UnGestora = ?, @Empenho = ?, @AnoEmissao = ?";

TEST_F(CommitmentPageTest, WholePagesOfTheTwoLayouts) {
  {
    std::string html;
    auto sent = calls(PageArgs(), &html);
    testing::expect_golden("empenho_pagina_2012", masked(html));
    // Items, details, the three movements and the documents.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0].sql, kItems);
    EXPECT_EQ(sent[0].values, (std::vector<std::string>{"3", "000123", "2012"}));
    EXPECT_EQ(sent[1].sql, std::string("exec up_CP_Despesa_Detalhes_Empenho") + kDetails);
    // The months were given as "-1" and arrive as 1 and 12.
    EXPECT_EQ(sent[1].values, (std::vector<std::string>{"1", "12", "3", "000123", "2012"}));
  }
  {
    std::string html;
    PageArgs a = PageArgs::of2014();
    // Explicit months are full dates in yyyymmdd form. They are bound unchanged, and the page
    // names their months: 20140301 and 20140630 give Março a Junho.
    a.mesInicial = "20140301";
    a.mesFinal = "20140630";
    auto sent = calls(a, &html);
    testing::expect_golden("empenho_pagina_2014", masked(html));
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[1].sql, std::string("exec up_CP_Despesa_Detalhes_Empenho_NBCASP") + kDetails);
    EXPECT_EQ(sent[1].values, (std::vector<std::string>{"20140301", "20140630", "1", "77", "2014"}));
    EXPECT_NE(html.find("Período:&nbsp;</td><td width=\"25%\">Março a Junho</td>"), std::string::npos);
    // These rows come from the 2014 detail row. The nature code 3.3.90.39.00 supplies the prefixes
    // 3, 3.3 and 3.3.90, whose texts are in the nature tables. A number with a year is written
    // 33/2014, while process 44 has a Null year and stands alone.
    for (const char* row : {"Categoria Econômica:&nbsp;</td><td colspan=\"3\">3 - Despesas Correntes</td>",
                            "Grupo da Despesa:&nbsp;</td><td colspan=\"3\">3.3 - Outras Despesas Correntes</td>",
                            "Modalidade de Aplicação:&nbsp;</td><td colspan=\"3\">3.3.90 - Aplicações Diretas</td>",
                            "<td colspan=\"3\">3.3.90.39.01.02. - Consultoria técnica</td>",
                            "Em Liquidação:&nbsp;</td><td align=\"right\">R$ 250,25</td>",
                            "Processo da Compra:&nbsp;</td><td>33/2014</td>",
                            "Processo Administrativo:&nbsp;</td><td>44</td>", "Convênio:&nbsp;</td><td>120/2013</td>",
                            "Detalhamento da Fonte:&nbsp;</td><td>1001 - Recursos Ordinários</td>"}) {
      EXPECT_NE(html.find(row), std::string::npos) << row;
    }
  }
}

TEST_F(CommitmentPageTest, DirectPurchaseAndDailyMovement) {
  PageArgs a;
  a.pTelaItem = "Tela_Compras_Diretas";
  a.DataInicial = "";
  a.DataFinal = "";
  std::string html;
  auto sent = calls(a, &html);
  testing::expect_golden("empenho_pagina_compra_direta", masked(html));
  EXPECT_EQ(html.find("Licitação:"), std::string::npos);
  // One statement more than an ordinary page: the justification is fetched right after the
  // details, hence index 2.
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(sent[2].sql,
            "exec up_CP_Credores_Empenhos_Diarias_NBCASP @UnidadeGestora = ?, @Empenho = ?, @NomeFornecedor = ?,"
            " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @TipoEmpenho = ?, @DataInicial = ?, @DataFinal = ?,"
            " @CdCatempenho = ?, @UsaDepartamento = ?, @Fornecedor = ?, @NrCGCCPF = ?, @idsituacaoEmergencia = ?,"
            " @FlagJustificativa = ?");
  // The type 1 and the creditor 501 match the detail row read just before, so this call depends on
  // that order. The empty dates arrive as "-1", and the months are again 1 and 12.
  EXPECT_EQ(sent[2].values, (std::vector<std::string>{"3", "000123", "-1", "2012", "1", "12", "1", "-1", "-1", "-1",
                                                      "N", "501", "-1", "-1", "-1"}));

  // The daily-movement screen binds the dates and shows their period.
  PageArgs d;
  // This screen is what makes the page bind the two dates in the place of the months; the next run
  // keeps the dates and changes the screen alone to show the difference.
  d.pTelaDetalhes = "Tela_MovimentacaoDiariaDetalhesEmpenho";
  d.DataInicial = "20120105";
  d.DataFinal = "20120120";
  sent = calls(d, &html);
  testing::expect_golden("empenho_pagina_diaria", masked(html));
  EXPECT_EQ(sent.at(1).values, (std::vector<std::string>{"20120105", "20120120", "3", "000123", "2012"}));
  // Another screen with the same dates sends the months.
  d.pTelaDetalhes = "Tela_DespesaProgramaDetalhesEmpenho";
  sent = calls(d, &html);
  EXPECT_EQ(sent.at(1).values, (std::vector<std::string>{"1", "12", "3", "000123", "2012"}));
  // Although the months were sent, the period line still shows the two dates.
  EXPECT_NE(html.find("Período:&nbsp;</td><td width=\"25%\">05/01/2012 a 20/01/2012</td></tr>"), std::string::npos);
}

TEST_F(CommitmentPageTest, OutputByScreensAndExport) {
  const std::string items = "Itens do Empenho";
  const std::string header = "id=\"tbEmpenho\"";
  // file tells whether the page returns the path of a written file instead of the HTML. Among
  // these cases only kind 3 does so; 0, 2 and -1 return the text itself.
  struct Case {
    std::set<std::string> hidden;
    int16_t kind;
    bool file, has_header, has_items;
  } cases[] = {
      {{}, 0, false, true, true},
      {{"Tela_DespesaProgramaItensEmpenho"}, 0, false, true, false},
      {{"Tela_DespesaProgramaDetalhesEmpenho"}, 2, false, false, true},
      {{"Tela_DespesaProgramaItensEmpenho", "Tela_DespesaProgramaDetalhesEmpenho"}, 0, false, false, false},
      {{}, 3, true, true, true},
      {{}, -1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hidden.size()) + " hidden, kind " + std::to_string(c.kind));
    wh.hide(c.hidden);
    PageArgs a;
    a.tipoArquivo = c.kind;
    std::string out = a.run(*report());
    std::string text = out;
    if (c.file) {
      // rfind with position 0 tests for a prefix: the returned path must lie under the warehouse's
      // own file directory.
      ASSERT_EQ(out.rfind(wh.warehouse().files(), 0), 0u) << out;
      std::string bytes = testing::read_file(out);
      ASSERT_GE(bytes.size(), 2u);
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
      // The file is in Windows-1252 and ends with a line break that is not part of the page, so
      // both are undone before the same searches run on either kind of output.
      text = from_windows1252(bytes.substr(0, bytes.size() - 2));
    }
    EXPECT_EQ(text.find(header) != std::string::npos, c.has_header);
    EXPECT_EQ(text.find(items) != std::string::npos, c.has_items);
    // With both screens hidden the result is exactly empty, not a page without sections.
    if (!c.has_header && !c.has_items) {
      EXPECT_EQ(out, "");
    }
  }
  // No items: the empty table alone, for an export too, and no other statement.
  wh.hide({});
  for (int16_t kind : {int16_t{0}, int16_t{1}}) {
    PageArgs a;
    a.Empenho = "999";
    a.tipoArquivo = kind;
    std::string html;
    auto sent = calls(a, &html);
    EXPECT_NE(html.find("Itens do Empenho"), std::string::npos);
    EXPECT_NE(html.find("Não há informações de empenho para o filtro selecionado."), std::string::npos);
    EXPECT_EQ(sent.size(), 1u);
  }
  PageArgs direct;
  direct.pTelaItem = "Tela_Compras_Diretas";
  direct.Empenho = "999";
  EXPECT_NE(direct.run(*report()).find("Descrição da Compra Direta"), std::string::npos);
}

// The cells of the rendered items table's rows, by row.
std::vector<std::vector<std::string>> item_rows(const std::string& html) {
  std::vector<std::vector<std::string>> out;
  // The slice runs from the items heading to the first table end after it, which keeps the other
  // tables of the page out. A page without the heading makes substr throw std::out_of_range, so
  // the test fails instead of comparing an empty list.
  size_t start = html.find("Itens do Empenho");
  size_t end = html.find("</table>", start);
  std::string table = html.substr(start, end - start);
  // The match is by row id, so the column headings are not returned. The dot does not match a line
  // break, which means a row has to be written on one line to be found.
  std::regex tr("<tr id=\"tbTabela_parLinha[0-9]+\"[^>]*>(.*?)</tr>");
  std::regex td("<td[^>]*>(.*?)</td>");
  for (auto r = std::sregex_iterator(table.begin(), table.end(), tr); r != std::sregex_iterator(); ++r) {
    // The copy is needed: the inner iterator keeps positions inside the string it searches, so
    // that string must outlive the loop.
    std::string cells = (*r)[1];
    std::vector<std::string> row;
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), td); c != std::sregex_iterator(); ++c) {
      row.push_back((*c)[1]);
    }
    out.push_back(row);
  }
  return out;
}

TEST_F(CommitmentPageTest, ItemCellsDiscountsAndTotals) {
  using Row = std::vector<std::string>;
  // Expected cells of the four item rows: 8.4175 is shown as 8,42, a blank unit or a zero price as
  // a dash, and the unit in capitals, accents included. A quantity of 0.5 gives a dash while 0.6
  // is printed.
  const Row first = {"Papel A4 &lt;75 g&gt; &amp; envelopes", "12,0000", "CX", "R$ 8,42", "R$ 101,01"};
  const Row second = {"Serviço de entrega", "0,6000", "-", "-", "R$ 49,49"};
  const Row third = {"", "-", "ÇÃO", "R$ 10,00", "-"};
  const Row fourth = {"Sem valores", "-", "-", "-", "-"};
  struct Case {
    const char* discount;
    bool row;
    // The net is the item total less the discount: 150.50 - 0.51 = 149.99 and 150.50 - 1.50 =
    // 149.00. A discount of exactly 0.5 adds no row, and neither does a negative or Null one.
    const char* net;
  } cases[] = {{"0.5", false, ""}, {"0.51", true, "R$ 149,99"}, {"1.5", true, "R$ 149,00"}, {"-0.5", false, ""},
               {"NULL", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discount);
    // The value is joined in as SQL text so that NULL can be a case as well. Each pass overwrites
    // the discount of the pass before.
    wh.warehouse().exec("DW_LC131", std::string("UPDATE t_detalhe SET vl_Desconto = ") + c.discount + " WHERE nr = '000123';");
    std::string html = PageArgs().run(*report());
    std::vector<Row> rows = item_rows(html);
    std::vector<Row> expected = {first, second, third, fourth};
    if (c.row) {
      expected.push_back({"Descontos", "-", "-", std::string("R$ ") + (std::string(c.discount) == "1.5" ? "1,50" : "0,51"),
                          c.net});
    }
    // A "-" cell leaves its column's total empty (the table model's rule).
    expected.push_back({"Totais", "", "", "", ""});
    EXPECT_EQ(rows, expected);
  }
  // The totals row sums the items alone, not the discount row's net total.
  wh.warehouse().exec("DW_LC131", "UPDATE t_detalhe SET vl_Desconto = 100 WHERE nr = '77';");
  std::vector<Row> rows = item_rows(PageArgs::of2014().run(*report()));
  // 1000 - 100 = 900 stands in the discount row, yet both amount totals remain 1.000,00.
  EXPECT_EQ(rows, (std::vector<Row>{{"Consultoria &#124; fase 1", "1,0000", "H", "R$ 1.000,00", "R$ 1.000,00"},
                                    {"Descontos", "-", "-", "R$ 100,00", "R$ 900,00"},
                                    {"Totais", "", "", "R$ 1.000,00", "R$ 1.000,00"}}));
}

TEST_F(CommitmentPageTest, NullDetailsWriteEmptyCells) {
  PageArgs a;
  a.Ano = "2013";
  a.UnGestora = "2";
  a.Empenho = "5";
  a.AnoEmissao = "2013";
  std::string html = a.run(*report());
  // Checked first, because an error text would make the later searches fail without saying why;
  // the page is printed with the failure.
  ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html;
  // A code and description pair keeps its separator when both are Null, and a Null amount is
  // written as zero.
  EXPECT_NE(html.find("Categoria Econômica:&nbsp;</td><td colspan=\"3\"> - </td>"), std::string::npos);
  EXPECT_NE(html.find("Função:&nbsp;</td><td> - </td>"), std::string::npos);
  EXPECT_NE(html.find("Empenhado:&nbsp;</td><td align=\"right\">R$ 0,00</td>"), std::string::npos);
  EXPECT_NE(html.find("Data Emissão:&nbsp;</td>"), std::string::npos);
}

TEST_F(CommitmentPageTest, NatureDescriptionLookUp) {
  struct Case {
    const char* prefix;
    int16_t level;
    const char* text;
  } cases[] = {{"3", 1, "Despesas Correntes"},  // the superseded entry is not in force
               {"3.3", 2, "Outras Despesas Correntes"}, {"4", 1, "Despesas de Capital"}, {"9", 1, ""},
               {"3", 2, "Outras Despesas Correntes"}, {"_", 1, "Despesas Correntes"}};
  for (const Case& c : cases) {
    auto e = report();
    std::string p = c.prefix;
    int16_t n = c.level;
    db::TraceScope trace;
    EXPECT_EQ(e->BuscaDescricaoDespesa(p, n), c.text) << c.prefix << " " << c.level;
    ASSERT_EQ(trace.entries().size(), 1u);
    ASSERT_EQ(trace.entries()[0].params.size(), 2u);
    EXPECT_EQ(to_text(trace.entries()[0].params[1]), std::string(c.prefix) + "%");
    EXPECT_TRUE(e->conexao().connBanco) << "the connection stays open";
  }
  // A failing statement gives "" and leaves its connection as the current one.
  wh.warehouse().exec("DW_LC131", "DROP TABLE CP_Dim_NaturezaDespesaOcorrencia;");
  auto e = report();
  std::string p = "3";
  int16_t n = 1;
  EXPECT_EQ(e->BuscaDescricaoDespesa(p, n), "");
  EXPECT_TRUE(e->conexao().connBanco);
}

TEST_F(CommitmentPageTest, ErrorsAndHostileValues) {
  struct Bad {
    const char* ano_emissao;
    const char* mes;
  } bad[] = {{"abc", "-1"}, {"2014", "2014xx01"}};
  // One bad year and one bad month; the second has the right length but is no number. Both end in
  // the error text with the connection closed, unlike a failed look-up, which leaves it open.
  for (const Bad& b : bad) {
    PageArgs a = PageArgs::of2014();
    a.AnoEmissao = b.ano_emissao;
    a.mesInicial = b.mes;
    a.mesFinal = b.mes;
    auto e = report();
    std::string text = a.run(*e);
    EXPECT_EQ(text.rfind("Um Erro Ocorreu: Credor - 13 - ", 0), 0u) << text;
    EXPECT_FALSE(e->conexao().connBanco);
  }
  // With this procedure gone the items are still read and the failure comes from the details. Just
  // the fixed start of the message is compared.
  wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_CP_Despesa_Detalhes_Empenho';");
  EXPECT_EQ(PageArgs().run(*report()).rfind("Um Erro Ocorreu: Credor - ", 0), 0u);

  PageArgs h;
  h.Empenho = "1' OR '1'='1";
  auto sent = calls(h);
  // The quotes arrive unchanged as the bound number, so they are data to the statement and not
  // part of its SQL.
  EXPECT_EQ(sent.at(0).values.at(1), "1' OR '1'='1");
}

TEST_F(CommitmentPageTest, BreakdownByDetailedLevel) {
  const std::string label = "Desdobramento da Despesa:&nbsp;</td>";
  struct Case {
    const char* level;
    const char* description;
    // At level 5 the cell shows the first 12 characters of the detailed code, at level 7 the first
    // 20. Level 4, a Null level or a blank description gives no cell.
    const char* cell;  // "" for none
  } cases[] = {{"5", "'Consultoria técnica'", "<td colspan=\"3\">3.3.90.39.01 - Consultoria técnica</td>"},
               {"7", "'Consultoria técnica'", "<td colspan=\"3\">3.3.90.39.01.02.03.0 - Consultoria técnica</td>"},
               {"4", "'Consultoria técnica'", ""},
               {"NULL", "'Consultoria técnica'", ""},
               {"6", "'   '", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The description carries its own quotes in the table of cases. Both columns are rewritten on
    // each pass, so no case sees the values of another.
    wh.warehouse().exec("DW_LC131", std::string("UPDATE t_detalhe SET id_NaturezaDespesaNivelDetalhada = ") + c.level +
                                        ", ds_CatEconomicaDetalhada = " + c.description + " WHERE nr = '77';");
    std::string html = PageArgs::of2014().run(*report());
    size_t at = html.find(label);
    ASSERT_NE(at, std::string::npos);
    // Compares everything between the label and the end of its row, so the three empty cells are
    // checked as well. The label is present in each case, even when no breakdown follows it.
    EXPECT_EQ(html.substr(at + label.size(), html.find("</tr>", at) - at - label.size()),
              std::string(c.cell) + "<td></td><td></td><td></td>");
  }
}

}  // namespace
}  // namespace lumetra
