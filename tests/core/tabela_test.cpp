// Whole rendered report tables, one golden text per shape: header rows,
// totals, paging bar, contract subtotals, nested table, the empty-result
// table and the export file.
#include "core/tabela.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "core/tabela_sem_registros.h"
#include "platform/text/page_buffer.h"
#include "platform/settings/settings.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

// Builds tabela objects in memory, renders them and compares the result with golden HTML, mostly
// whole tables. The small helpers below produce either input (rows and headers) or the expected
// pieces of markup, so a change to the rendered row or cell markup has to be mirrored in them.
// Rendering changes the object: it fills in the id and may append totals rows to Items, so the
// order of the calls inside a test matters. The last tests also cover the export file and the page
// room that a thread keeps, which is why they run their renders on threads of their own.
std::string tr(const std::string& id, int n, const char* colour) {
  return "<tr id=\"" + id + "_parLinha" + std::to_string(n) + "\" bgcolor=\"" + colour +
         "\" Class=\"Class_Relatorio\" onmouseover=\"mudar_cor_over(this);\" onmouseout=\"mudar_cor_out(this,'" +
         colour + "');\">";
}
// An empty align leaves the attribute out altogether; it does not write align="". The two blanks
// after "<td" are part of the expected text.
std::string td(const std::string& text, const std::string& align = "") {
  return "<td  style=\"white-space: nowrap;\"" + (align.empty() ? "" : " align=\"" + align + "\"") + ">" + text +
         "</td>";
}
// The cell a totals row shows under a column that is not summed. It carries an empty align
// attribute, which td() cannot produce, hence the separate constant.
const std::string kVoid = "<td  style=\"white-space: nowrap;\" align=\"\"></td>";
// Row colours alternate by row number: odd rows take W, even rows S. Totals and subtotal rows
// count too, so a totals row after three data rows is row 4 and takes S.
const char* W = "#FFFFFF";
const char* S = "#F5F5F5";

// A cell is its text, optionally followed by "||" and an alignment and by "||" and a further
// setting, as in "R$ 10,00||right". The item is shared, so one row can stand at several places in
// Items.
std::shared_ptr<item> row(std::vector<std::string> cells) {
  auto r = std::make_shared<item>();
  r->Dados = std::move(cells);
  return r;
}

// Sets the column names only. Title and grouped names stay unset, and their rows are then missing
// from the rendered table.
std::shared_ptr<Cabecalho> header(std::vector<std::string> names) {
  auto h = std::make_shared<Cabecalho>();
  h->colunasNome = std::move(names);
  return h;
}

TEST(Tabela, TitleGroupedAndHeaderRows) {
  tabela t;
  t.CabecalhoTabela = std::make_shared<Cabecalho>();
  t.CabecalhoTabela->tabelaTitulo = "Despesa por Programa";
  // The empty first name gives no cell at all: the expected grouped row holds just the "Valores"
  // cell with its colspan.
  t.CabecalhoTabela->colunasAgrupadoNome = std::vector<std::string>{"", "Valores||center||colspan=\"2\""};
  // "Pago" names no alignment and takes over "right" from the column before it, as the expected
  // header row shows.
  t.CabecalhoTabela->colunasNome = std::vector<std::string>{"Programa||left", "Empenhado||right", "Pago"};
  // Alignment carries over between data cells as well, so "R$ 5,00" comes out right-aligned. It
  // does not carry into the next row.
  t.Items.push_back(row({"Educação||left", "R$ 10,00||right", "R$ 5,00"}));
  t.LegendaHistorico = "Programa";
  EXPECT_EQ(t.MontaTabela(false, false, false, false),
            "<table id=\"tbTabela\" legenda=\"Programa\">"
            "<tr><th class=\"Class_TituloCorFundo\" colspan='5' align='center'>"
            "<div style=\"text-align:center;\">Despesa por Programa</div>"
            "<div style=\"float:right;margin-top:-16px;\"><a href=\"javascript:MinMax('MinMaxtbTabela', 'tbTabela');\">"
            "<img id=\"MinMaxtbTabela\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>"
            "<tr Class='Class_TituloRel'><th  align=\"center\" colspan=\"2\">Valores</th></tr>"
            "<tr Class='Class_TituloRel'><th  align=\"left\" >Programa</th><th  align=\"right\" >Empenhado</th>"
            "<th  align=\"right\" >Pago</th></tr>" +
                tr("tbTabela", 1, W) + td("Educação", "left") + td("R$ 10,00", "right") + td("R$ 5,00", "right") +
                "</tr></table>");
  // Rendering with an empty id falls back to "tbTabela" and stores it in the object, which alters
  // the start tag of a later render.
  EXPECT_EQ(t.id, "tbTabela");
}

TEST(Tabela, IdWithAttributesAndHistoryAttributes) {
  tabela t;
  // The part before "||" becomes the id, the rest is copied into the start tag as further
  // attributes.
  t.id = "tbHistorico||style=\"width:100%\"";
  t.CabecalhoTabela = header({"Nível"});
  t.NovoCabecalhoHistorico = "Situação|Do Exercício|Dívida Ativa|Judicial$$$";
  t.Items.push_back(row({"R$ 1,00"}));
  // Totals are asked for and the row holds money, yet the expected table ends after the one data
  // row.
  EXPECT_EQ(t.MontaTabela(true, false, false, false),
            "<table  id=\"tbHistorico\" style=\"width:100%\" legenda=\"\" "
            "novocab=\"Situação|Do Exercício|Dívida Ativa|Judicial$$$\">"
            "<tr Class='Class_TituloRel'><th >Nível</th></tr>" +
                tr("tbHistorico", 1, W) + td("R$ 1,00") + "</tr></table>");
  // Only the bare id is left after the render, so the extra attributes would be missing from a
  // second one.
  EXPECT_EQ(t.id, "tbHistorico");
  EXPECT_EQ(t.Items.size(), 1u);  // the history never totals
}

TEST(Tabela, TotalsWithVoidedColumnAndSecondRender) {
  tabela t;
  t.CabecalhoTabela = header({"Descrição", "Empenhado", "Situação", "Pago"});
  // The first row decides which columns are summed. "Ativo" is not an amount, so the third column
  // gets the void cell in the totals row; it also inherits "right" from the amount before it.
  t.Items.push_back(row({"Educação||left", "R$ 10,00||right", "Ativo", "R$ 0,10||right"}));
  t.Items.push_back(row({"Saúde", "R$ 5,50", "Ativo", "R$ 0,20"}));
  // Thousands separators have to be read and written back: 10,00 + 5,50 + 1.000.000,01 gives
  // 1.000.015,51.
  t.Items.push_back(row({"Obras", "R$ 1.000.000,01", " ", "R$ 0,00"}));
  std::string head = "<table id=\"tbTabela\" legenda=\"\"><tr Class='Class_TituloRel'><th >Descrição</th>"
                     "<th >Empenhado</th><th >Situação</th><th >Pago</th></tr>";
  std::string rows = tr("tbTabela", 1, W) + td("Educação", "left") + td("R$ 10,00", "right") + td("Ativo", "right") +
                     td("R$ 0,10", "right") + "</tr>" + tr("tbTabela", 2, S) + td("Saúde") + td("R$ 5,50") +
                     td("Ativo") + td("R$ 0,20") + "</tr>" + tr("tbTabela", 3, W) + td("Obras") +
                     td("R$ 1.000.000,01") + td(" ") + td("R$ 0,00") + "</tr>";
  // Decimal sums stay exact: 0,10 + 0,20 is 0,30.
  std::string totals1 = tr("tbTabela", 4, S) + td("Totais") + td("R$ 1.000.015,51", "right") + kVoid +
                        td("R$ 0,30", "right") + "</tr>";
  EXPECT_EQ(t.MontaTabela(true, false, false, false), head + rows + totals1 + "</table>");
  // The totals row is a real entry in Items: three data rows plus one.
  ASSERT_EQ(t.Items.size(), 4u);

  // The totals row stays and is summed again by a second render.
  std::string totals2 = tr("tbTabela", 5, W) + td("Totais") + td("R$ 2.000.031,02", "right") + kVoid +
                        td("R$ 0,60", "right") + "</tr>";
  // The old totals row counts as data now, so each sum doubles: 1.000.015,51 becomes 2.000.031,02
  // and 0,30 becomes 0,60.
  std::string second = t.MontaTabela(true, false, false, false);
  // The id is now set ("tbTabela"), so the start tag has the explicit form.
  std::string head2 = head;
  // The 7 characters replaced are "<table " with its blank; the explicit form has two blanks
  // there.
  head2.replace(0, 7, "<table  ");
  EXPECT_EQ(second, head2 + rows + totals1 + totals2 + "</table>");
}

// One tabela goes through four cases, each with a different reason for having no totals. The size
// of Items is the check, because a totals row would be appended there.
TEST(Tabela, NoTotalsWhenFirstRowHasNoMoneyOrTotalsAreOff) {
  tabela t;
  t.CabecalhoTabela = header({"A", "B"});
  // "12" lacks the currency mark, so this first row selects no column, and the money in the second
  // row does not make up for it.
  t.Items.push_back(row({"Sem valor", "12"}));
  t.Items.push_back(row({"Com valor", "R$ 3,00"}));
  t.MontaTabela(true, false, false, false);
  EXPECT_EQ(t.Items.size(), 2u);
  // With the money row now first, only the flag in the next call keeps the totals off.
  t.Items.erase(t.Items.begin());
  t.MontaTabela(false, false, false, false);
  EXPECT_EQ(t.Items.size(), 1u);
  // This variant adds no totals row even with the totals flag set and money in the first row.
  t.MontaTabelaFornecedoresClassificados(true, false, false, false);
  EXPECT_EQ(t.Items.size(), 1u);
  t.CabecalhoTabela->colunasNome.reset();  // no header columns: no totals
  t.MontaTabela(true, false, false, false);
  EXPECT_EQ(t.Items.size(), 1u);
}

TEST(Tabela, RowsLeftOutOfTheTotals) {
  // A shorter bold row (a subtotal) first and between the rows: it neither
  // fails the sum nor adds to it, nor sets the columns; the totals row
  // comes after everything, in file mode as on a page.
  for (bool file : {false, true}) {
    testing::TestWarehouse wh;
    tabela t;
    t.CabecalhoTabela = header({"A", "B", "C"});
    // Two cells for three columns, the first one spanning two. If this row chose the columns or
    // were summed, its 9,00 would show up in the second total.
    auto left_out = row({"Total do dia||left||colspan=\"2\"", "R$ 9,00||right"});
    left_out->excluded_from_totals = true;
    // The same item stands at three places. Five entries plus the totals row make the six expected
    // below, and the sums take in x and y only: 1 + 3 = 4 and 2 + 4 = 6.
    t.Items = {left_out, row({"x", "R$ 1,00", "R$ 2,00"}), left_out, row({"y", "R$ 3,00", "R$ 4,00"}), left_out};
    // The second and third flags go on together here, since the export file needs both; with the
    // second alone the result is still HTML.
    t.MontaTabela(true, file, file, false);
    ASSERT_EQ(t.Items.size(), 6u) << file;
    EXPECT_EQ(t.Items.back()->Dados, (std::vector<std::string>{"Totais", "R$ 4,00||right", "R$ 6,00||right"}));
  }
  // Only rows left out: no totals row.
  tabela t;
  t.CabecalhoTabela = header({"A", "B"});
  auto left_out = row({"Total||left", "R$ 9,00||right"});
  left_out->excluded_from_totals = true;
  t.Items = {left_out};
  t.MontaTabela(true, false, false, false);
  EXPECT_EQ(t.Items.size(), 1u);
}

TEST(Tabela, TableErrors) {
  tabela t;
  t.id = "tbLista||class=\"x\"";
  t.Items.push_back(row({"R$ 1,00"}));
  // Without a header object the whole result is the error text, with no partial table. The id in
  // it is already cut at "||".
  EXPECT_EQ(t.MontaTabela(true, false, false, false),
            "Ocorreu o seguinte erro ao montar a Tabela tbLista: 91 - "
            "Variável de objeto ou variável de bloco With não definida");
  t.CabecalhoTabela = header({"A", "B"});
  // The failed render above left Items as it was, so the first row can simply be completed to
  // match the two-column header.
  t.Items[0]->Dados.push_back("R$ 2,00");
  // A row with fewer cells than the first adds nothing past its last one
  // (a department without pay keeps its page).
  t.Items.push_back(row({"R$ 1,00"}));
  std::string shorter = t.MontaTabela(true, false, false, false);
  EXPECT_EQ(shorter.find("Ocorreu"), std::string::npos) << shorter;
  ASSERT_EQ(t.Items.size(), 3u);
  // The first column carries the label, so the 1,00 values in it are not summed. The short second
  // row has no second cell, which leaves 2,00 as the total.
  EXPECT_EQ(t.Items.back()->Dados, (std::vector<std::string>{"Totais", "R$ 2,00||right"}));
  tabela w;  // a short row between full ones
  w.CabecalhoTabela = header({"A", "B", "C"});
  w.Items.push_back(row({"x", "R$ 1,00", "R$ 5,00"}));
  w.Items.push_back(row({"y", "R$ 2,00"}));
  w.Items.push_back(row({"z", "R$ 4,00", "R$ 0,50"}));
  w.MontaTabela(true, false, false, false);
  // The short row y still counts where it has a cell: 1 + 2 + 4 = 7 in the second column, 5 + 0,50
  // = 5,50 in the third.
  EXPECT_EQ(w.Items.back()->Dados, (std::vector<std::string>{"Totais", "R$ 7,00||right", "R$ 5,50||right"}));
  // A failing row stands in its own place and the table goes on.
  tabela u;
  u.CabecalhoTabela = header({"A"});
  u.Items.push_back(row({"a"}));
  // An empty cell text raises error 9 for this row.
  u.Items.push_back(row({""}));
  // The error text takes the place of the whole second row, directly after the first row's end
  // tag, and the table is still closed.
  std::string html = u.MontaTabela(false, false, false, true);
  EXPECT_NE(html.find("</tr>Ocorreu o seguinte erro ao montar o item tbTabela_parLinha2: 9 - Subscrito fora do intervalo</table>"),
            std::string::npos);
  // Too many pages for the bar.
  tabela v;
  v.CabecalhoTabela = header({"A"});
  v.URLDepois = "p.asp?pagina=2";
  v.URLLinkPaginas = "p.asp?pagina=";
  // One more than a 16-bit signed integer can hold (32767), which gives the overflow error.
  v.URLQtdPaginas = 32768;
  // The id is still blank in the message: the paging bar fails before the default id is set, and
  // the error text replaces the whole table.
  EXPECT_EQ(v.MontaTabela(false, false, false, false), "Ocorreu o seguinte erro ao montar a Tabela : 6 - Estouro");
}

// Fits only a tabela whose codigoHistorico is "H1", as that code is written into the link.
std::string page_link(const std::string& target, const std::string& text) {
  return "<a href=\"javascript:exibirAguarde();ExcluirHistorico('H1');location.href='" + target + "';\">" + text + "</a>";
}

TEST(Tabela, PagingBarWrapsEveryThirtyPages) {
  tabela t;
  t.CabecalhoTabela = header({"A"});
  t.URLAntes = "lista.asp?pagina=30";
  t.URLDepois = "lista.asp?pagina=32";
  t.URLLinkPaginas = "lista.asp?pagina=";
  t.URLQtdPaginas = 65;
  // The current page is written as a bare number without a link.
  t.URLPaginaAtual = 31;
  t.codigoHistorico = "H1";
  std::string expected = "<table id=\"tbPageTop\" width=\"100%\"><tr class=\"Class_TituloRel\"><td align=\"center\">" +
                         page_link("lista.asp?pagina=30", "Página&nbsp;anterior&nbsp;");
  for (int p = 1; p <= 65; ++p) {
    // A new bar row opens before pages 31 and 61, so 65 pages fall into rows of 30, 30 and 5. The
    // previous link shares the first row and the next link the last one.
    if (p == 31 || p == 61) expected += "</td></tr><tr class=\"Class_TituloRel\"><td align=\"center\">";
    expected += (p == 31 ? "31" : page_link("lista.asp?pagina=" + std::to_string(p), std::to_string(p))) + "&nbsp;";
  }
  expected += page_link("lista.asp?pagina=32", "Próxima&nbsp;página") + "</td></tr></table>";
  EXPECT_EQ(t.MontaAnteriorProxima("tbPageTop"), expected);

  std::string bottom = expected;
  // The 9 is the length of "tbPageTop". The two bars differ in their id only.
  bottom.replace(bottom.find("tbPageTop"), 9, "tbPageBottom");
  std::string table = "<table id=\"tbTabela\" legenda=\"\"><tr Class='Class_TituloRel'><th >A</th></tr></table>";
  // With the fourth flag off the bar stands both above and below the table.
  EXPECT_EQ(t.MontaTabela(true, false, false, false), expected + table + bottom);
  // The render above stored "tbTabela"; clearing it brings back the short start tag that the
  // expected table uses.
  t.id.clear();
  // The fourth flag drops the upper bar and keeps the lower one.
  EXPECT_EQ(t.MontaTabela(true, false, false, true), table + bottom);

  // Without codigoHistorico the ExcluirHistorico call is absent.
  t.codigoHistorico.clear();
  // Zero pages leave just the previous and next links in the bar.
  t.URLQtdPaginas = 0;
  EXPECT_EQ(t.MontaAnteriorProxima("x"),
            "<table id=\"x\" width=\"100%\"><tr class=\"Class_TituloRel\"><td align=\"center\">"
            "<a href=\"javascript:exibirAguarde();location.href='lista.asp?pagina=30';\">Página&nbsp;anterior&nbsp;</a>"
            "<a href=\"javascript:exibirAguarde();location.href='lista.asp?pagina=32';\">Próxima&nbsp;página</a>"
            "</td></tr></table>");
  // Page links alone make no bar.
  t.URLAntes.clear();
  t.URLDepois.clear();
  // There are pages to link to, but neither a previous nor a next address, and that makes the bar
  // empty.
  t.URLQtdPaginas = 65;
  EXPECT_EQ(t.MontaAnteriorProxima("x"), "");
}

// The values land in a script string inside an href attribute, so two kinds of quote matter. A
// single quote comes out as \' and does not end the script string; a double quote comes out as
// \x22 and does not end the attribute. "<" becomes \x3C, while ">" stays as it is. The history
// code and the address both go through this.
TEST(Tabela, HostilePagingLinksStayInsideTheScriptString) {
  tabela t;
  t.URLDepois = "p.asp?x=';alert(1);'\"><script>";
  t.codigoHistorico = "'+alert(2)+'";
  EXPECT_EQ(t.MontaAnteriorProxima("x"),
            "<table id=\"x\" width=\"100%\"><tr class=\"Class_TituloRel\"><td align=\"center\">"
            "<a href=\"javascript:exibirAguarde();ExcluirHistorico('\\'+alert(2)+\\'');"
            "location.href='p.asp?x=\\';alert(1);\\'\\x22>\\x3Cscript>';\">Próxima&nbsp;página</a></td></tr></table>");
}

// A subtotal row closes each run of equal values in the Instrumento column, not each distinct
// value. Contrato therefore gets two subtotals: 100,00 + 50,25 = 150,25 for rows 1 and 2, and 1,00
// for the row that comes after the Carta Contrato.
TEST(Tabela, ContractSubtotalsPerInstrument) {
  tabela t;
  t.CabecalhoTabela = header({"Número", "Valor", "Instrumento"});
  t.Items.push_back(row({"1/2023", "R$ 100,00||right", "Contrato"}));
  t.Items.push_back(row({"2/2023", "R$ 50,25", "Contrato"}));
  t.Items.push_back(row({"3/2023", "R$ 10,00", "Carta Contrato"}));
  t.Items.push_back(row({"4/2023", "R$ 1,00", "Contrato"}));
  t.Items.push_back(row({"5/2023", "R$ 2,00", "Termo"}));
  // Subtotal rows take part in the numbering and the colours, so the third data row is rendered as
  // row 4.
  std::string html = t.MontaTabelaContratos(true, false, false, true);
  std::string expected =
      "<table id=\"tbTabela\" legenda=\"\"><tr Class='Class_TituloRel'><th >Número</th><th >Valor</th>"
      "<th >Instrumento</th></tr>" +
      tr("tbTabela", 1, W) + td("1/2023") + td("R$ 100,00", "right") + td("Contrato", "right") + "</tr>" +
      tr("tbTabela", 2, S) + td("2/2023") + td("R$ 50,25") + td("Contrato") + "</tr>" + tr("tbTabela", 3, W) +
      td("Totais de Contratos por Página") + td("R$ 150,25", "right") + kVoid + "</tr>" +
      tr("tbTabela", 4, S) + td("3/2023") + td("R$ 10,00") + td("Carta Contrato") + "</tr>" +
      tr("tbTabela", 5, W) + td("Totais de Cartas Contrato por Página") + td("R$ 10,00", "right") + kVoid +
      "</tr>" + tr("tbTabela", 6, S) + td("4/2023") + td("R$ 1,00") + td("Contrato") + "</tr>" +
      tr("tbTabela", 7, W) + td("Totais de Contratos por Página") + td("R$ 1,00", "right") + kVoid + "</tr>" +
      tr("tbTabela", 8, S) + td("5/2023") + td("R$ 2,00") + td("Termo") + "</tr>" + tr("tbTabela", 9, W) +
      td("Totais de  por Página") + td("R$ 2,00", "right") + kVoid + "</tr></table>";
  EXPECT_EQ(html, expected);
  // Five data rows and four subtotals; no grand total is added besides them.
  EXPECT_EQ(t.Items.size(), 9u);
}

// The parent row is followed by a hidden row that holds the complete child table. The child's id
// ties them together: it is the argument of MostraTela in the parent's links and the id of the
// hidden row.
TEST(Tabela, NestedChildTable) {
  auto child = std::make_shared<tabela>();
  child->id = "tbFilho1";
  child->CabecalhoTabela = header({"Item", "Valor"});
  child->Items.push_back(row({"Parafuso", "R$ 2,00||right"}));
  tabela t;
  t.CabecalhoTabela = header({"Empenho", "Credor", "Valor"});
  // With a child table the cells' own alignments give way to "center". The third part of a cell is
  // read here too: possuiComentario asks for the comment mark.
  auto parent = row({"12/2023||left", "ACME||left||white-space: normal", "R$ 2,00||right||possuiComentario"});
  parent->TabelaFilha = child;
  // Becomes the title of the asterisk behind the cell marked possuiComentario.
  parent->Auxiliar = "Obs";
  t.Items.push_back(parent);
  std::string a = "<a href='#' onclick='MostraTela(\"tbFilho1\");return false;'>";
  std::string child_html =
      "<table  id=\"tbFilho1\" legenda=\"\"><tr Class='Class_TituloRel'><th >Item</th><th >Valor</th></tr>" +
      tr("tbFilho1", 1, W) + td("Parafuso") + td("R$ 2,00", "right") + "</tr>" + tr("tbFilho1", 2, S) + td("Totais") +
      td("R$ 2,00", "right") + "</tr></table>";
  // Totals are off for the parent, yet the child has its own totals row. The colspan of 3 matches
  // the parent's columns.
  EXPECT_EQ(t.MontaTabela(false, false, false, true),
            "<table id=\"tbTabela\" legenda=\"\"><tr Class='Class_TituloRel'><th >Empenho</th><th >Credor</th>"
            "<th >Valor</th></tr>" +
                tr("tbTabela", 1, W) + "<td  style=\"white-space: nowrap;\"  align=\"center\">" + a +
                "12/2023</a></td><td white-space: normal align=\"center\">" + a +
                "ACME</a></td><td  style=\"white-space: nowrap;\"  align=\"center\">" + a +
                "R$ 2,00</a><span title='Obs'>&nbsp;*&nbsp;</span></td></tr>"
                "<tr id='tbFilho1' style='display:none;'><td colspan='3'>" +
                child_html + "</td></tr></table>");
}

// The value of the named key goes down by two: 3 becomes 1. A result of zero removes the key and
// its value but leaves the "&" before it, so visao=2 gives "a=1&".
TEST(Tabela, GeraLinkAnterior) {
  tabela t;
  t.GeraLinkAnterior("a=1&visao=3", "visao");
  EXPECT_EQ(t.LinkAnterior(), "a=1&visao=1");
  t.GeraLinkAnterior("a=1&visao=2", "visao");
  EXPECT_EQ(t.LinkAnterior(), "a=1&");
  t.GeraLinkAnterior("p.asp?visao=5&Visao=9", "visao");  // no "?" treated apart: "p.asp?visao" is not the key
  EXPECT_EQ(t.LinkAnterior(), "p.asp?visao=5&Visao=9");
  // A value that is not a number leaves the link unchanged and raises nothing.
  t.GeraLinkAnterior("a=1&visao=x", "visao");
  EXPECT_EQ(t.LinkAnterior(), "a=1&visao=x");
  // The key without "=" is an error, unlike a value that is not numeric.
  EXPECT_THROW(t.GeraLinkAnterior("a=1&visao", "visao"), Error);
  // Two less than -32767 is -32769, below the 16-bit minimum of -32768, so the step overflows.
  EXPECT_THROW(t.GeraLinkAnterior("visao=-32767", "visao"), Error);
}

// Each case gives the message and the colspan separately, since the span is not simply colunas: 5
// comes out as 3 for EMPENHO but as 5 without a tipo, and 0, 2 and 4 come out as 8. DESPESA wins
// over a subtipo given with it, "despesa" in lower case is not recognised, and a subtipo copied
// into the text is HTML-escaped.
TEST(MontaTabelaSemRegistros, Messages) {
  struct Case {
    std::string tipo, subtipo;
    int16_t colunas;
    std::string message;
    int span;
  };
  // Shared by the "Não foram encontradas" messages only. The blanks at both ends belong to the
  // expected text.
  const std::string tail = " com os filtros informados. Em caso de dúvidas favor entrar em contato com a Entidade. ";
  const Case cases[] = {
      {"DESPESA", "CEDIDOS", 4, "Não há informações de empenho para o filtro selecionado.", 8},
      {"RECEITA", "", 0, "Não há informações de receita para o período selecionado.", 8},
      {"EMPENHO", "", 5, "Não há informações.", 3},
      {"", "ESTAGIARIOS", 2, "Não foram encontradas informações de ESTAGIARIOS" + tail, 8},
      {"GP", "CEDIDOS", 0,
       "A entidade não possui registros de Servidores CEDIDOS com os filtros utilizados. Em caso de dúvidas favor "
       "entrar em contato com a Entidade. ",
       8},
      {"", "CEDIDOS/RECEBIDOS", 0,
       "A entidade não possui registros de Servidores CEDIDOS/RECEBIDOS com os filtros utilizados. Em caso de dúvidas "
       "favor entrar em contato com a Entidade. ",
       8},
      {"", "RECEBIDOS", 0,
       "A entidade não possui registros de Servidores RECEBIDOS com os filtros utilizados. Em caso de dúvidas favor "
       "entrar em contato com a Entidade. ",
       8},
      {"", "COMISSIONADOS", 0, "Não foram encontradas informações de Servidores COMISSIONADOS" + tail, 8},
      {"", "<b>", 0, "Não foram encontradas informações de Servidores &lt;b&gt;" + tail, 8},
      {"despesa", "", 0, "Não há informações.", 8},
      {"", "", 5, "Não há informações.", 5},
  };
  for (const Case& c : cases) {
    // A fresh header for every case, so nothing a render might leave in it reaches the next one.
    auto h = header({"A", "B"});
    EXPECT_EQ(MontaTabelaSemRegistros(h, c.tipo, c.subtipo, c.colunas),
              "<table id=\"tbTabela\" legenda=\"\"><tr Class='Class_TituloRel'><th >A</th><th >B</th></tr>" +
                  tr("tbTabela", 1, W) + "<td class=\"Class_TituloRel\" colspan=\"" + std::to_string(c.span) +
                  "\" style=\"white-space: nowrap;\" align=\"center\">" + c.message + "</td></tr></table>")
        << c.tipo << "/" << c.subtipo;
  }
}

// Runs `fn` on a fresh thread with the component folder at `folder`/bin, so
// the export folder is `folder`/files/.
template <class Fn> void with_component_folder(const std::filesystem::path& folder, Fn fn) {
  // A copy, not a reference: it has to outlive the install below in order to be put back.
  Settings saved = settings();
  Settings s = saved;
  s.set("component.folder", (folder / "bin").string());
  install_settings(s);
  std::thread th(fn);
  // Waits before the old settings return, so fn sees the changed folder for its whole run.
  th.join();
  install_settings(saved);
}

// Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened reads as
// an empty string.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Tabela, FileModeWritesWindows1252LinesWithCrLf) {
  // The process id keeps test runs at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lumetra_tabela_" + std::to_string(getpid()));
  // Only bin is made here; the files folder next to it has to come from the export itself.
  std::filesystem::create_directories(dir / "bin");
  std::string result, html;
  with_component_folder(dir, [&] {
    // Each render gets a new table, because a second render of the same one would sum the first
    // totals row as well.
    auto make = [] {
      tabela t;
      t.CabecalhoTabela = header({"Descrição", "Valor"});
      t.URLDepois = "l.asp?p=2";
      // The euro sign has a place in Windows-1252 and becomes the single byte 0x80.
      t.Items.push_back(row({"Educação €", "R$ 1,00||right"}));
      // The check mark has none and is written as the numeric reference &#10003; in the file.
      t.Items.push_back(row({"Saúde ✓", "R$ 2,00"}));
      return t;
    };
    tabela t = make();
    // With both file flags on, the return value is the path of the written file, not the table.
    result = t.MontaTabela(true, true, true, false);
    tabela u = make();
    html = u.MontaTabela(true, true, false, false);  // no temporary file: HTML
  });
  // Checks that the path starts with the export folder. ASSERT stops here if an error text came
  // back, before it is used as a file name.
  ASSERT_EQ(result.rfind((dir / "files").string() + "/", 0), 0u) << result;
  std::string bar_top = "<table id=\"tbPageTop\" width=\"100%\"><tr class=\"Class_TituloRel\"><td align=\"center\">"
                        "<a href=\"javascript:exibirAguarde();location.href='l.asp?p=2';\">Pr\xF3xima&nbsp;p\xE1gina</a>"
                        "</td></tr></table>";
  std::string bar_bottom = bar_top;
  bar_bottom.replace(bar_bottom.find("tbPageTop"), 9, "tbPageBottom");
  // Line ends follow the header row, each data row, the totals row and the closing bar, but not
  // the upper bar. "Sa\xFA" and "de" are separate literals because d and e are hex digits and
  // would otherwise be read as part of the \x escape.
  std::string expected = bar_top +
                         "<table id=\"tbTabela\" legenda=\"\"><tr Class='Class_TituloRel'><th >Descri\xE7\xE3o</th>"
                         "<th >Valor</th></tr>\r\n" +
                         tr("tbTabela", 1, W) + "<td  style=\"white-space: nowrap;\">Educa\xE7\xE3o \x80</td>" +
                         td("R$ 1,00", "right") + "</tr>\r\n" + tr("tbTabela", 2, S) +
                         "<td  style=\"white-space: nowrap;\">Sa\xFA" "de &#10003;</td>" + td("R$ 2,00") + "</tr>\r\n" + tr("tbTabela", 3, W) + td("Totais") +
                         td("R$ 3,00", "right") + "</tr>\r\n</table>" + bar_bottom + "\r\n";
  EXPECT_EQ(read_bytes(result), expected);
  EXPECT_EQ(html.rfind("<table id=\"tbPageTop\"", 0), 0u);
  EXPECT_EQ(html.find('\r'), std::string::npos);
  std::filesystem::remove_all(dir);
}


// A long table goes on in the room of the long page its thread gave back:
// the room still holds the older page's bytes, and the new page must come
// out exactly as it does on a thread that keeps nothing, shorter or longer.
TEST(Tabela, LongTableWrittenIntoTheRoomGivenBack) {
  auto render = [](int rows, const std::string& label) {
    tabela t;
    t.CabecalhoTabela = header({"Descrição", "Valor||right"});
    tabela::RowWriter writer = t.write_rows(true, false, true, true);
    writer.expect_rows(static_cast<size_t>(rows) + 1);
    // One item serves all rows and only its first cell is rewritten, so the writer must be done
    // with a row by the time row() returns.
    item it;
    it.Dados = {"", "R$ 1,00||right"};
    for (int i = 0; i < rows; ++i) {
      it.Dados[0] = label + std::to_string(i) + "||left";
      writer.row(it);
    }
    return writer.finish();
  };
  // Supplies the reference text: a new thread has no room left over from an older page.
  auto on_a_fresh_thread = [&](int rows, const std::string& label) {
    std::string html;
    std::thread([&] { html = render(rows, label); }).join();
    return html;
  };
  constexpr int kRows = 40000;  // past the size worth keeping
  // The second table has 20000 rows, which fit into the old room, and then 60000, which outgrow
  // it.
  for (int second_rows : {kRows / 2, kRows * 3 / 2}) {
    SCOPED_TRACE(second_rows);
    std::string expected = on_a_fresh_thread(second_rows, "segunda ");
    // Both renders and the give-back share one thread, because the kept room belongs to the
    // thread.
    std::thread([&] {
      std::string first = render(kRows, "primeira ");
      // If the first page were too small to be kept, the rest would prove nothing about reuse.
      ASSERT_GE(first.capacity(), page_buffer::kWorthKeeping);
      // Kept for comparison only; after the give-back nothing may be read through it.
      const char* room = first.data();
      page_buffer::give_back(std::move(first));
      std::string second = render(second_rows, "segunda ");
      // Compares inside EXPECT_TRUE, so a mismatch does not print two texts of several megabytes.
      EXPECT_TRUE(second == expected);
      // The same address is expected for the shorter page only, as the longer one has to move to a
      // bigger room.
      if (second_rows < kRows) {
        EXPECT_EQ(second.data(), room);
      }
    }).join();
  }
  EXPECT_EQ(page_buffer::kept_bytes(), 0u);  // each thread's room went with it
}

}  // namespace
}  // namespace lumetra
