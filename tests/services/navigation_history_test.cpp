// The navigation history: whole tables per product family, the link
// rewriting of levels, the column catalogue, and a hostile history.
#include "services/navigation_history.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/aplicacao_fixture.h"
#include "core/mod_basico.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "services/history_columns.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

// Builds the expected navigation history tables from small cell and row records and compares them
// with what MontaHistoricoNavegacao returns for a history string. In that string "<br />"
// separates levels, "|" separates the parts of a level, and a part starting with "link_" gives the
// row its link. The fixture holds the warehouse and the object a call needs and resets the
// navigation origin around its tests. Further tests call the link check and the column catalogue
// on their own. Where whole tables are compared, the expected markup must match to the letter, odd
// spacing included.
struct Cell {
  Cell(std::string t, std::string a, std::string attr = "") : text(std::move(t)), align(std::move(a)), attributes(std::move(attr)) {}
  std::string text, align, attributes;
};
struct Row {
  std::vector<Cell> cells;
  std::string href;  // "" for a plain row
};

// The space before the attributes stays even when there are none, so a plain head ends its tag
// with a quote, a space and ">".
std::string th(const std::string& text, const std::string& align, const std::string& attributes = "") {
  return "<th  align=\"" + align + "\" " + attributes + ">" + text + "</th>";
}

// The history table as the renderer writes it.
std::string history(int span, const std::string& grouped, const std::string& header, const std::vector<Row>& rows) {
  // span is the title's colspan and has to equal the number of heads, 11 for contracts for
  // example, not the number of cells in a row, which is two there.
  std::string out =
      "<table  id=\"tbHistorico\" style=\"margin-bottom:15px;\" legenda=\"\"><tr><th class=\"Class_TituloCorFundo\" "
      "colspan='" +
      std::to_string(span) +
      "' align='center'><div style=\"text-align:center;\">Histórico de Navegação</div>"
      "<div style=\"float:right;margin-top:-16px;\"><a href=\"javascript:MinMax('MinMaxtbHistorico', "
      "'tbHistorico');\"><img id=\"MinMaxtbHistorico\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>";
  out += "<tr Class='Class_TituloRel'>" + grouped + "</tr>";  // the grouped row, empty but for product 5
  out += "<tr Class='Class_TituloRel'>" + header + "</tr>";
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row ids count from 1 while the colour goes by the index from 0, so parLinha1 is white and
    // parLinha2 grey. The mouse-out call is given the row's own colour again.
    std::string colour = i % 2 ? "#F5F5F5" : "#FFFFFF";
    out += "<tr id=\"tbHistorico_parLinha" + std::to_string(i + 1) + "\" bgcolor=\"" + colour +
           "\" Class=\"Class_Relatorio\" onmouseover=\"mudar_cor_over(this);\" onmouseout=\"mudar_cor_out(this,'" +
           colour + "');\">";
    for (const Cell& c : rows[i].cells) {
      out += "<td " + c.attributes + " style=\"white-space: nowrap;\" align=\"" + c.align + "\">";
      if (rows[i].href.empty()) {
        out += c.text;
      } else {
        out += "<a href=\"javascript:exibirAguarde();" + rows[i].href + "\" title=\"Mostrar Detalhes\">" + c.text +
               "</a>";
      }
      out += "</td>";
    }
    out += "</tr>";
  }
  return out + "</table>";
}

// The link must come already rewritten and without its "link_" prefix; an apostrophe in it has to
// be written as \' by the caller.
std::string detail(const std::string& link) { return "montaURLDetalhamentoItem('" + link + "');"; }

class History : public ::testing::Test {
 protected:
  // A non-zero origin takes the place of the item argument, so a value left by another test would
  // change the columns. Clearing it before and after keeps this fixture and later tests
  // independent.
  void SetUp() override { set_lc_navigation_origin(0); }
  void TearDown() override { set_lc_navigation_origin(0); }
  std::string run(int16_t produto, const std::string& h, int16_t item = 0, const std::string& ano = "",
                  const std::string& tipo_servidor = "", int16_t tipo_arquivo = 0, int16_t visao2 = 0,
                  int16_t emergencia = 0) {
    return MontaHistoricoNavegacao(f, produto, h, item, ano, "", tipo_servidor, tipo_arquivo, visao2, emergencia);
  }
  testing::TestWarehouse w;  // an empty installation: no screen document
  Funcoes f;
};

TEST_F(History, Procurement) {
  // A trailing "*" is dropped from the cell text. visao goes down by one in each link: 2 to 1, 3
  // to 2 and 4 to 3.
  std::string h =
      "UG 1|Contrato*|link_contratos.asp?visao=2&ug=1<br />"
      "UG 1|Contrato 12/2023*|link_contratos.asp?visao=3&ug=1&nr=12<br />"
      "UG 1|Aditivo 1|link_contratos.asp?visao=4&ug=1&nr=12&ad=1";
  std::string heads;
  for (const char* t : {"Unidade Gestora", "Data da Emissão", "Instrumento de Contrato", "Número de Contrato",
                        "Data de Expiração", "Tipo", "Fornecedor", "CNPJ/CPF", "Aditivo", "Processo", "Valor"}) {
    heads += th(t, "center");
  }
  EXPECT_EQ(run(1, h, 1),
            history(11, "", heads,
                    {{{{"UG 1", "left"}, {"Contrato", "center"}}, detail("contratos.asp?visao=1&ug=1")},
                     {{{"UG 1", "left"}, {"Contrato 12/2023", "center"}}, detail("contratos.asp?visao=2&ug=1&nr=12")},
                     {{{"UG 1", "left"}, {"Aditivo 1", "center"}}, detail("contratos.asp?visao=3&ug=1&nr=12&ad=1")}})
                .replace(0, 0, ""));
}

TEST_F(History, TaxCollection) {
  // Text up to "::" is a label and is not shown, so "Receita::IPTU" gives the cell IPTU.
  std::string h =
      "Receita::Impostos|R$ 100,00|111|link_ar.asp?visao=2<br />"
      "Receita::IPTU|R$ 60,00|1112|link_ar.asp?visao=3<br />"
      "Receita::IPTU Predial|R$ 10,00|11121|link_ar.asp?visao=4";
  std::string heads = th("Descrição", "center") + th("Valor Lançado", "center") +
                      th("codigoReceita", "right", "style=display:none;");
  // Item 1 with the short view hides the code cell.
  EXPECT_EQ(run(2, h, 1, "", "", 0, 1),
            history(3, "", heads,
                    {{{{"Impostos", "left"}, {"R$ 100,00", "right"}, {"111", "center", "style=display:none;"}},
                      detail("ar.asp?visao=1")},
                     {{{"IPTU", "left"}, {"R$ 60,00", "right"}, {"1112", "center", "style=display:none;"}},
                      detail("ar.asp?visao=2")},
                     {{{"IPTU Predial", "left"}, {"R$ 10,00", "right"}, {"11121", "center", "style=display:none;"}},
                      detail("ar.asp?visao=3")}}));
  std::string full = heads + th("Valor Arrecadado", "center") + th("Valor das Deduções", "center");
  EXPECT_NE(run(2, h, 2).find("<tr Class='Class_TituloRel'>" + full + "</tr>"), std::string::npos);
}

TEST_F(History, PublicAccountingExpense) {
  // The first link carries numpaghist=3, which comes out as numpag=3, along with visao lowered
  // from 2 to 1. The year in ano stays as it is.
  std::string h =
      "Programa::Educação|R$ 1.000,00|R$ 0,00|R$ 1.000,00|R$ 900,00|R$ 10,00|R$ 800,00|R$ 700,00|"
      "link_despesa.asp?ano=2014&visao=2&numpaghist=3<br />"
      "Ação::Merenda|R$ 500,00|R$ 0,00|R$ 500,00|R$ 400,00|R$ 5,00|R$ 300,00|R$ 200,00|link_despesa.asp?visao=3<br />"
      "SubCategoria::Fonte Própria Fonte 1|R$ 1,00|R$ 0,00|R$ 1,00|R$ 1,00|R$ 0,00|R$ 1,00|R$ 1,00|link_despesa.asp?visao=4";
  const std::string silver = "class=\"Class_TDSilver\"", gray = "class=\"Class_TDGray\"";
  // The "Em Liquidação" head is expected because the year passed is 2014; the catalogue shows it
  // from 2013 on.
  std::string heads = th("Descrição", "center", silver) + th("Acumulado até o Período - Dotação Inicial", "right", gray) +
                      th("Acumulado até o Período - Créditos Adicionais/Reduções", "right", gray) +
                      th("Acumulado até o Período - Dotação Atualizada", "right", gray) +
                      th("No Período - Valor Empenhado", "right", silver) +
                      th("No Período - Valor Em Liquidação", "right", silver) +
                      th("No Período - Valor Liquidado", "right", silver) + th("No Período - Valor Pago", "right", silver);
  auto money = [](std::initializer_list<const char*> v) {
    std::vector<Cell> cells;
    for (const char* s : v) cells.push_back({s, "right"});
    return cells;
  };
  auto row = [&](const char* first, std::vector<Cell> rest, const std::string& link) {
    rest.insert(rest.begin(), Cell{first, "left"});
    return Row{rest, detail(link)};
  };
  EXPECT_EQ(run(3, h, 0, "2014"),
            history(8, "", heads,
                    {row("Educação", money({"R$ 1.000,00", "R$ 0,00", "R$ 1.000,00", "R$ 900,00", "R$ 10,00",
                                            "R$ 800,00", "R$ 700,00"}),
                         "despesa.asp?ano=2014&visao=1&numpag=3"),
                     row("Merenda", money({"R$ 500,00", "R$ 0,00", "R$ 500,00", "R$ 400,00", "R$ 5,00", "R$ 300,00",
                                           "R$ 200,00"}),
                         "despesa.asp?visao=2"),
                     // A text that begins with "Fonte" shows "Espécie" in place of every "Fonte".
                     row("Espécie Própria Espécie 1",
                         money({"R$ 1,00", "R$ 0,00", "R$ 1,00", "R$ 1,00", "R$ 0,00", "R$ 1,00", "R$ 1,00"}),
                         "despesa.asp?visao=3")}));
}

TEST_F(History, PersonnelLinksCarryDepartmentAndLevel) {
  // The levels are read in order and share replacements, so their order matters here: the first
  // brings cdlothist and nivelhist, and the two after it bring neither.
  std::string h =
      "01/2023|Ana|123|Professora|Escola|Ativa|Efetivo|Ver|"
      "link_gp.asp?a=1&cdlot=7&cdlothist=3&visao=2&nivel=2'&nivelhist=1<br />"
      "01/2023|Bia|124|Diretora|Escola|Ativa|Efetivo|Ver|link_gp.asp?a=1&cdlot=9&visao=3&ultimonivel=1<br />"
      "01/2023|Caio|125|Auxiliar|Sede|Ativa|Efetivo|Ver|link_gp.asp?a=1&nivel=2&visao=2";
  std::string heads = th("Competência", "center") + th("Nome", "left") + th("Matricula", "center") +
                      th("Cargo/Função", "center") + th("Lotação", "center") + th("Situação Funcional", "center") +
                      th("Vínculo", "center") + th("Dados Gerais", "center");
  auto cells = [](std::initializer_list<const char*> v) {
    std::vector<Cell> out;
    size_t i = 0;
    // The first test raises i, so the second test sees the next value. The first text finds 0 and
    // is centred; the second finds 1, which then becomes 2, and goes left; from the third on the
    // result is center again.
    for (const char* s : v) out.push_back({s, i++ == 0 ? "center" : i == 2 ? "left" : "center"});
    return out;
  };
  EXPECT_EQ(run(4, h, 3),
            history(8, "", heads,
                    {{cells({"01/2023", "Ana", "123", "Professora", "Escola", "Ativa", "Efetivo", "Ver"}),
                      // cdlot takes the value of cdlothist, nivel that of nivelhist (its "'" stays).
                      detail("gp.asp?a=1&cdlot=3&cdlothist=3&visao=1&nivel=1\\'&nivelhist=1")},
                     // A later link without cdlothist uses the replacement left by the first (cdlot 9
                     // becomes 3); ultimonivel lowers visao once more.
                     {cells({"01/2023", "Bia", "124", "Diretora", "Escola", "Ativa", "Efetivo", "Ver"}),
                      detail("gp.asp?a=1&cdlot=3&visao=1&ultimonivel=1")},
                     {cells({"01/2023", "Caio", "125", "Auxiliar", "Sede", "Ativa", "Efetivo", "Ver"}),
                      detail("gp.asp?a=1&nivel=1&visao=1")}}));
  // ESTAGIÁRIOS leave out the registration number.
  EXPECT_EQ(run(4, h, 3, "", "ESTAGIÁRIOS").find("Matricula"), std::string::npos);
  // The comparison is case-sensitive: in small letters the word is an ordinary value and the
  // column stays.
  EXPECT_NE(run(4, h, 3, "", "estagiários").find("Matricula"), std::string::npos);
  // A key that ends its pair has no value.
  EXPECT_THROW(run(4, "a|b|link_x.asp?a=1&cdlot&visao=2"), Error);
  EXPECT_THROW(run(4, "a|b|link_x.asp?a=1&nivel=nivel"), Error);
}

TEST_F(History, RevenueForecastUsesTheGroupedRow) {
  std::string h = "Receita::Impostos|R$ 10,00|link_rec.asp?visao=2<br />Receita::Taxas|R$ 5,00|link_rec.asp?visao=3"
                  "<br />Receita::Multas|R$ 1,00|link_rec.asp?visao=4";
  const std::string silver = "class=\"Class_TDSilver\"", gray = "class=\"Class_TDGray\"";
  // These nine heads stand in the grouped row and the ordinary header row stays empty, so
  // history() gets them as its second argument and a span of 9.
  std::string grouped = th("Descrição", "center", silver) + th("Previsão Atualizada Bruta", "center", gray) +
                        th("Previsão das Deduções FUNDEB", "center", gray) +
                        th("Previsão das Deduções Demais", "center", gray) +
                        th("Previsão Atualizada Líquida", "center", gray) + th("Arrecadação Bruta", "center", silver) +
                        th("Deduções das Arrecadações FUNDEB", "center", silver) +
                        th("Deduções das Arrecadações Demais", "center", silver) +
                        th("Arrecadação Líquida", "center", silver);
  EXPECT_EQ(run(5, h, 9),
            history(9, grouped, "",
                    {{{{"Impostos", "left"}, {"R$ 10,00", "right"}}, detail("rec.asp?visao=1")},
                     {{{"Taxas", "left"}, {"R$ 5,00", "right"}}, detail("rec.asp?visao=2")},
                     {{{"Multas", "left"}, {"R$ 1,00", "right"}}, detail("rec.asp?visao=3")}}));
}

TEST_F(History, LevelsTitlesAndCells) {
  // Spaces only: nothing; item 13 of public accounting: nothing.
  EXPECT_EQ(run(2, "   "), "");
  EXPECT_EQ(run(3, "a|b|link_x.asp?visao=2", 13), "");
  // A level with one part is dropped; a history of such levels has heads and no rows.
  std::string one_part = run(2, "so|um<br />sozinho", 2);
  EXPECT_NE(one_part.find("tbHistorico_parLinha1"), std::string::npos);
  EXPECT_EQ(one_part.find("tbHistorico_parLinha2"), std::string::npos);
  EXPECT_EQ(run(2, "a<br />b", 2).find("_parLinha"), std::string::npos);
  // The title marker: centred bordered cells, no link, the history call kept.
  std::string title = run(2, "Descrição|Valor|link_legenda<br />x|y", 2);
  EXPECT_NE(title.find("<td style=\"border:solid 1px black;\" class=\"Class_TituloRel\" style=\"white-space: nowrap;\" "
                       "align=\"center\">Descrição</td>"),
            std::string::npos);
  EXPECT_EQ(title.find("Mostrar Detalhes"), std::string::npos);
  // "::" drops the label; renames only apply after it.
  std::string renamed = run(2, "x::SubCategoria Econômica 1|SubCategoria Econômica 2|Fonte 3", 2);
  EXPECT_NE(renamed.find(">Origem 1</td>"), std::string::npos);
  EXPECT_NE(renamed.find(">SubCategoria Econômica 2</td>"), std::string::npos);
  EXPECT_NE(renamed.find(">Fonte 3</td>"), std::string::npos);
  // More than 100 characters wrap.
  std::string s100(100, 'a'), s101(101, 'b');
  // 100 characters still give the plain cell and 101 are the first to wrap, so the two lengths fix
  // both sides of the limit.
  std::string wrapped = run(2, s100 + "|" + s101, 2);
  EXPECT_NE(wrapped.find("align=\"left\">" + s100), std::string::npos);
  EXPECT_NE(wrapped.find("<td style=\"white-space:normal;\" style=\"white-space: nowrap;\" align=\"center\">" + s101),
            std::string::npos);
}

TEST_F(History, ProcurementOriginReplacesTheItem) {
  // The thread is joined before the test ends, so TearDown cannot reset the origin while the call
  // is still running.
  std::thread([&] {
    set_lc_navigation_origin(2);
    Funcoes g;
    std::string html = MontaHistoricoNavegacao(g, 4, "a|b|c", 8, "", "", "", 0, 0, 0);
    // Item 2 of personnel: the totals column set, no fixed alignments.
    EXPECT_NE(html.find(">Servidores</th>"), std::string::npos);
    EXPECT_NE(html.find("align=\"center\">b</td>"), std::string::npos);
  }).join();
}

TEST_F(History, ExportWritesFormulasToAFile) {
  std::string path = run(2, "Receita::Imposto \"A\"|R$ 1,00|link_x.asp?visao=2<br />b|c", 2, "", "", 3);
  // An export returns the path of the file and not the table. ASSERT stops the test before a wrong
  // path is read; rfind from 0 tests that the path starts with the warehouse's folder.
  ASSERT_EQ(path.rfind(w.files(), 0), 0u) << path;
  std::string file = testing::read_file(path);
  // The text goes in as a formula, so its quotes are doubled first and then escaped for HTML: "A"
  // becomes ""A"" and then &quot;&quot;A&quot;&quot;, between the formula's own plain quotes.
  EXPECT_NE(file.find(">=\"Imposto &quot;&quot;A&quot;&quot;\"</a></td>"), std::string::npos) << file;
  EXPECT_NE(file.find(">=\"R$ 1,00\"</a></td>"), std::string::npos);
  EXPECT_NE(file.find("\r\n"), std::string::npos);
  // Kind 2 is a file without formulas.
  std::string pdf = testing::read_file(run(2, "a|b", 2, "", "", 2));
  EXPECT_NE(pdf.find("align=\"left\">a</td>"), std::string::npos);
}

TEST_F(History, HostileHistoryComesOutInert) {
  // The texts try tags and a quote that would end an attribute; the links try script and data
  // schemes, a call added after a query or after location.href, and addresses on another host. The
  // fifth link has an accepted form and must survive.
  std::string h =
      "<script>alert(1)</script>|x\" onmouseover=\"alert(2)|link_javascript:alert(3)<br />"
      "a&amp;b|R$&nbsp;1|link_data:text/html,<script>alert(4)</script><br />"
      "c|d|link_x.asp?v=1');alert(5);//<br />"
      "e|f|link_//evil.example/x<br />"
      "g|h|link_location.href='ok.asp?visao=2&x=1';<br />"
      "i|j|link_location.href='a.asp';alert(6)<br />"
      "k|l|link_http://evil.example/";
  std::string html = run(2, h, 2);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // The page has javascript: links of its own, so the search is for the call that came in.
  // alert(1) and alert(2) are not searched for, since they stay as escaped cell text.
  EXPECT_EQ(html.find("javascript:alert"), std::string::npos);
  EXPECT_EQ(html.find("alert(5)"), std::string::npos);
  EXPECT_EQ(html.find("alert(6)"), std::string::npos);
  EXPECT_EQ(html.find("evil"), std::string::npos);
  EXPECT_EQ(html.find("data:"), std::string::npos);
  EXPECT_NE(html.find(">&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
  EXPECT_NE(html.find(">x&quot; onmouseover=&quot;alert(2)</td>"), std::string::npos);
  EXPECT_NE(html.find(">a&amp;b</td>"), std::string::npos);       // entities kept
  EXPECT_NE(html.find(">R$&nbsp;1</td>"), std::string::npos);
  // The one link of a shape the component writes is kept, rewritten.
  EXPECT_NE(html.find("href=\"javascript:exibirAguarde();location.href='ok.asp?visao=1&x=1';\""), std::string::npos);
  EXPECT_EQ(html.find("montaURLDetalhamentoItem"), std::string::npos);  // no other row has a link
}

TEST(HistoryScreenEntry, HiddenLiquidationColumnAndNoLookUpForABlankHistory) {
  testing::DocumentWarehouse d;
  // The screen document sets Exibir to false for Campo_Em_Liquidacao. The year 2014 would show the
  // column, so its absence below comes from the document.
  d.make(50, std::string("<Aplicacao><Comandos><Comando><Codigo>Campo_Em_Liquidacao</Codigo><Descricao>x</Descricao>"
                         "<Exibir>false</Exibir><SubComandos/></Comando></Comandos></Aplicacao>"));
  Funcoes f;
  {
    // The trace ends with this block, so the entries checked after it belong to the second call
    // alone.
    db::TraceScope trace;
    EXPECT_EQ(MontaHistoricoNavegacao(f, 3, "  ", 0, "2014", "", "", 0, 0, 0), "");
    EXPECT_TRUE(trace.entries().empty());
  }
  db::TraceScope trace;
  std::string html = MontaHistoricoNavegacao(f, 3, "a|b", 0, "2014", "", "", 0, 0, 0);
  EXPECT_FALSE(trace.entries().empty());  // the document was read
  EXPECT_NE(html.find("No Período - Valor Pago"), std::string::npos);
  EXPECT_EQ(html.find("Liquidação"), std::string::npos);
}

TEST(HistoryLinks, Shapes) {
  // Accepted are relative addresses, a fragment, an empty link, and location.href with one quoted
  // address, with or without the closing ";". A colon may stand after "?", and an apostrophe may
  // end a value before "&".
  for (const char* ok : {"despesa.asp?ano=2023&visao=1", "a.asp", "../x/y.asp?q=%27", "location.href='a.asp?b=1';",
                         "gp.asp?nivel=1'&nivelhist=1",
                         "location.href='a.asp'", "p.asp?x=a:b", "#top", ""}) {
    EXPECT_TRUE(is_component_link(ok)) << ok;
  }
  // Refused are schemes, two leading slashes, backslashes, double quotes, angle brackets, blanks
  // and line breaks. A ";" is refused inside a query, though it may end location.href, whose
  // quoted address must close and have nothing but that ";" after it.
  for (const char* bad : {"javascript:alert(1)", "JavaScript:x", "data:text/html,x", "http://x/", "//evil/x",
                          "/\\evil", "a\"b", "a.asp?x=1;y", "a\\b", "a<b", "a b", "a\nb", "location.href='a';x",
                          "location.href='a'b';",
                          "location.href='javascript:x'", "location.href='a"}) {
    EXPECT_FALSE(is_component_link(bad)) << bad;
  }
}

TEST(HistoryColumns, Catalogue) {
  auto heads = [](HistoryColumnInputs in) {
    Cabecalho h;
    // Both lists are optional values and are dereferenced below even when no column is added, so
    // they are created empty first.
    h.colunasAgrupadoNome.emplace();
    h.colunasNome.emplace();
    // The result tells two cases apart: "none" when the catalogue returns false, as for item 13 of
    // product 3, and an empty text when it returns true but adds no columns, as for {1, 8}.
    bool shown = fill_history_columns(h, in);
    std::string out = shown ? "" : "none";
    for (const std::string& s : *h.colunasAgrupadoNome) out += "G[" + s + "]";
    // A head is cut at "||" to leave its name; one without "||" is kept whole, because find gives
    // npos. Grouped heads keep their alignment and attributes so that colspan can be checked.
    for (const std::string& s : *h.colunasNome) out += "[" + s.substr(0, s.find("||")) + "]";
    return out;
  };
  EXPECT_EQ(heads({2, 1}), "[Descrição][Valor Lançado][codigoReceita]");
  EXPECT_EQ(heads({2, 2}), "[Descrição][Valor Lançado][codigoReceita][Valor Arrecadado][Valor das Deduções]");
  EXPECT_EQ(heads({2, 2, "", "", "", 1}), "[Descrição][Valor Lançado][codigoReceita]");
  EXPECT_EQ(heads({3, 13}), "none");
  EXPECT_EQ(heads({1, 8}), "");
  EXPECT_EQ(heads({6, 1}), "");
  // siglaUF is read from the link, and the small letters of "sp" are accepted. The value picks the
  // wording of the heads: Concessor under ES, Concessora under SP.
  std::string es = heads({3, 14, "x.asp?siglaUF=ES&a=1"});
  EXPECT_NE(es.find("G[Orgão||center||class=\"Class_TDGray\" colspan=\"2\"]"), std::string::npos) << es;
  EXPECT_NE(es.find("[][Concessor][Recebedor][][][]"), std::string::npos) << es;
  std::string sp = heads({3, 14, "x.asp?siglaUF=sp"});
  EXPECT_NE(sp.find("G[Unidade Gestora||center"), std::string::npos);
  EXPECT_NE(sp.find("[Concessora][Recebedora]"), std::string::npos);
  auto has_liquidacao = [&](HistoryColumnInputs in) {
    std::string s = heads(in);
    // The opening bracket keeps the two names apart, as the shorter one is the tail of the longer.
    if (s.find("[No Período - Valor Em Liquidação]") != std::string::npos) return std::string("periodo");
    if (s.find("[Valor Em Liquidação]") != std::string::npos) return std::string("historico");
    return std::string("none");
  };
  EXPECT_EQ(has_liquidacao({3, 1, "", "2012"}), "none");
  // 2013 is the first year with the column, and "2013/05" counts as 2013. A year taken from
  // anoemissao in the link gives the plain form of the head instead of the one that begins with
  // "No Período".
  EXPECT_EQ(has_liquidacao({3, 1, "", "2013"}), "periodo");
  EXPECT_EQ(has_liquidacao({3, 1, "", "2013/05"}), "periodo");
  EXPECT_EQ(has_liquidacao({3, 1, "d.asp?AnoEmissao=2014&x=1", ""}), "historico");
  EXPECT_EQ(has_liquidacao({3, 1, "d.asp?anoemissao=2012", ""}), "none");
  EXPECT_EQ(has_liquidacao({3, 1, "d.asp?anoemissao=abcd", ""}), "none");
  // Four characters that read as a number no year can be count as none.
  for (const char* huge : {"d.asp?anoemissao=1e90", "d.asp?anoemissao=9e99&x=1", "d.asp?anoemissao=-1e9"}) {
    EXPECT_EQ(has_liquidacao({3, 1, huge, ""}), "none") << huge;
  }
  // 2e03 reads as 2000, below 2013, so there is no column; 3e03 reads as 3000 and passes.
  EXPECT_EQ(has_liquidacao({3, 1, "d.asp?anoemissao=2e03", ""}), "none");
  EXPECT_EQ(has_liquidacao({3, 1, "d.asp?anoemissao=3e03", ""}), "historico");
  // The last input is the switch for the column and wins over a year that would show it, whether
  // from the link or passed directly.
  EXPECT_EQ(has_liquidacao({3, 1, "d.asp?anoemissao=2014", "", "", 0, 0, false}), "none");
  EXPECT_EQ(has_liquidacao({3, 1, "", "2014", "", 0, 0, false}), "none");
  std::string pay = heads({4, 5});
  // Counting "[" counts the heads. The emergency input adds one, 11 to 12, and ESTAGIÁRIOS leaves
  // item 3 with 7 of the eight heads expected in the personnel test above.
  EXPECT_EQ(std::count(pay.begin(), pay.end(), '['), 11);
  std::string emergency = heads({4, 5, "", "", "", 0, 1});
  EXPECT_EQ(std::count(emergency.begin(), emergency.end(), '['), 12);
  std::string staff = heads({4, 3, "", "", "ESTAGIÁRIOS"});
  EXPECT_EQ(std::count(staff.begin(), staff.end(), '['), 7);
}

}  // namespace
}  // namespace lumetra
