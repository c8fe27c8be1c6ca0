// Header and body rows of the report tables: the cell-string rules, the money
// reading behind the totals, the taxpayer-number layouts, and hostile values.
#include "core/item.h"

#include <gtest/gtest.h>

#include "core/cabecalho.h"
#include "core/cell_string.h"
#include "core/encoders.h"
#include "core/tabela.h"

namespace lumetra {
namespace {

// The tests build headers and rows in memory, render them to HTML and compare the text, mostly in
// full. A cell string holds a text, an alignment and further attributes; the row turns it into a
// td, wraps the text in a link if URL is set and adds a mark if the cell asks for a comment.
// Rendering failures come back as text in place of the HTML, while the counting and reading
// methods throw. The row start below fits only table id tbTabela, row number 3 and the colour that
// row() sets, so tests that use it must pass exactly those.
const std::string kRow3Start =
    "<tr id=\"tbTabela_parLinha3\" bgcolor=\"#FFFFFF\" Class=\"Class_Relatorio\" "
    "onmouseover=\"mudar_cor_over(this);\" onmouseout=\"mudar_cor_out(this,'#FFFFFF');\">";

// The colour set here appears twice in the rendered row, as bgcolor and as the argument of the
// mouse-out call.
item row(std::vector<std::string> cells) {
  item r;
  r.Dados = std::move(cells);
  r.LineColor = "#FFFFFF";
  return r;
}

TEST(Cabecalho, TitleSpansBothRowsAndEmptyEntriesCount) {
  Cabecalho h;
  h.tabelaTitulo = "Título";
  // The empty third name gets no th but still counts as a column, so four cells are written under
  // a colspan of 5.
  h.colunasNome = std::vector<std::string>{"A", "B", "", "D", "E"};
  std::string title5 =
      "<tr><th class=\"Class_TituloCorFundo\" colspan='5' align='center'><div style=\"text-align:center;\">Título</div>"
      "<div style=\"float:right;margin-top:-16px;\"><a href=\"javascript:MinMax('MinMaxtbX', 'tbX');\">"
      "<img id=\"MinMaxtbX\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>";
  std::string header_row = "<tr Class='Class_TituloRel'><th >A</th><th >B</th><th >D</th><th >E</th></tr>";
  EXPECT_EQ(h.MontaCabecalho("tbX"), title5 + header_row);
  EXPECT_EQ(h.QuantidadeColunas(), 5);

  h.colunasAgrupadoNome = std::vector<std::string>{"G1", "G2", "G3"};
  std::string title8 = title5;
  // Group names and column names add up in the span: 3 + 5 = 8.
  title8.replace(title8.find("'5'"), 3, "'8'");
  EXPECT_EQ(h.MontaCabecalho("tbX"),
            title8 + "<tr Class='Class_TituloRel'><th >G1</th><th >G2</th><th >G3</th></tr>" + header_row);

  // A colspan set by the caller replaces the computed 8.
  h.colspan = 2;
  EXPECT_NE(h.MontaCabecalho("tbX").find("colspan='2'"), std::string::npos);

  // Without a title the whole title row is dropped, even with colspan still set.
  h.tabelaTitulo.clear();
  EXPECT_EQ(h.MontaCabecalho("tbX").find("Class_TituloCorFundo"), std::string::npos);
}

// Alignment and attributes stay in force until a later cell brings its own, even from the group
// row into the names row: "Saldo" and "Ano" both repeat what "Total" set. "Mês||center" replaces
// the two together, so the class is gone from there on. The final "||" sets an empty alignment,
// which is written as align="" and not left out.
TEST(Cabecalho, AttributeTextCarriesOverAcrossRows) {
  Cabecalho h;
  h.colunasAgrupadoNome = std::vector<std::string>{"Total||right||class=\"x\"", "Saldo"};
  h.colunasNome = std::vector<std::string>{"Ano", "Mês||center", "Dia", "||"};
  EXPECT_EQ(h.MontaCabecalho("tbTabela"),
            "<tr Class='Class_TituloRel'><th  align=\"right\" class=\"x\">Total</th>"
            "<th  align=\"right\" class=\"x\">Saldo</th></tr>"
            "<tr Class='Class_TituloRel'><th  align=\"right\" class=\"x\">Ano</th><th  align=\"center\" >Mês</th>"
            "<th  align=\"center\" >Dia</th><th  align=\"\" ></th></tr>");
}

TEST(Cabecalho, NoRowsWithoutCollectionsAndCountLimits) {
  Cabecalho h;
  EXPECT_EQ(h.MontaCabecalho("tbTabela"), "");
  EXPECT_EQ(h.QuantidadeColunas(), 0);
  h.colunasNome = std::vector<std::string>(255, "c");
  EXPECT_EQ(h.QuantidadeColunas(), 255);
  // The 256th column is one too many for the count. QuantidadeColunas throws, whereas
  // MontaCabecalho returns the error text instead of any header, although there is no title that
  // would need the span.
  h.colunasNome->push_back("c");
  EXPECT_THROW(h.QuantidadeColunas(), Error);
  EXPECT_EQ(h.MontaCabecalho("tbTabela"), "Ocorreu o seguinte erro ao Montar o cabeçalho: 6 - Estouro");
}

// The cell string splits at the first "||" of each piece, in a short cell
// or far into a long one; a single "|" is text, pieces after the third are
// ignored.
TEST(CellString, SplitsAtTheFirstDoubleBarWhereverItFalls) {
  // Pieces that are absent come back as empty strings, so count is what tells an absent piece from
  // an empty one: "plain" and "||right" both lack attributes, but their counts are 1 and 2. The
  // count stops at 3 even if a fourth piece follows. In "a|||b" the split takes the first two bars
  // and leaves "|b" as the alignment.
  struct Case {
    std::string cell;
    std::string text, align, attributes;
    int count;
  } cases[] = {
      {"R$ 1,00||right", "R$ 1,00", "right", "", 2},
      {"a||left||class=\"x\"||ignored", "a", "left", "class=\"x\"", 3},
      {"a|b||c|d", "a|b", "c|d", "", 2},
      {"||right", "", "right", "", 2},
      {"plain", "plain", "", "", 1},
      {"a|||b", "a", "|b", "", 2},
      {std::string(46, 'x') + "||r", std::string(46, 'x'), "r", "", 2},
      {std::string(47, 'x') + "||r", std::string(47, 'x'), "r", "", 2},
      {std::string(48, 'x') + "||r", std::string(48, 'x'), "r", "", 2},
      {std::string(5000, 'x') + "|" + std::string(9, 'y') + "||r||s", std::string(5000, 'x') + "|" + std::string(9, 'y'),
       "r", "s", 3},
      {std::string(47, 'x') + "|", std::string(47, 'x') + "|", "", "", 1},
      {std::string(3000, 'x'), std::string(3000, 'x'), "", "", 1},
  };
  // The cells of 46, 47 and 48 characters place the double bar before, across and after offset 48,
  // which would expose a block-wise search that loses a pair lying over a boundary. Failures print
  // the cell size, since the longest cells hold thousands of characters.
  for (const Case& k : cases) {
    CellPieces p = split_cell(k.cell);
    EXPECT_EQ(p.count, k.count) << k.cell.size();
    EXPECT_EQ(p.text, k.text) << k.cell.size();
    EXPECT_EQ(p.align, k.align) << k.cell.size();
    EXPECT_EQ(p.attributes, k.attributes) << k.cell.size();
    // cell_text has to agree with the first piece of split_cell for every cell, as the two are
    // separate ways to the same text.
    EXPECT_EQ(cell_text(k.cell), k.text) << k.cell.size();
  }
  // An empty string has no pieces at all, not one empty piece. Rendering a row with such a cell
  // ends in the subscript error tested further down.
  EXPECT_EQ(split_cell("").count, 0);
}

TEST(Item, PlainAndLinkRows) {
  // The third cell names no alignment and takes over "right" from the second, just as header cells
  // carry theirs forward.
  item r = row({"A||left", "10||right", "20"});
  EXPECT_EQ(r.MontaItem("tbTabela", 3, false),
            kRow3Start +
                "<td  style=\"white-space: nowrap;\" align=\"left\">A</td>"
                "<td  style=\"white-space: nowrap;\" align=\"right\">10</td>"
                "<td  style=\"white-space: nowrap;\" align=\"right\">20</td></tr>");

  // Without any alignment no align attribute is written.
  EXPECT_EQ(row({"x||||class=\"c\""}).MontaItem("tbTabela", 3, false),
            kRow3Start + "<td class=\"c\" style=\"white-space: nowrap;\" align=\"\">x</td></tr>");
  EXPECT_EQ(row({"x"}).MontaItem("tbTabela", 3, false), kRow3Start + "<td  style=\"white-space: nowrap;\">x</td></tr>");

  struct LinkCase {
    std::string url;
    bool history;
    std::string href;
  };
  // URL comes in three shapes. A plain address is passed to montaURLDetalhamentoItem, a text
  // starting with location.href is run as the script itself, and in a list separated by ";" the
  // second entry is the address: "abrir;empenho.asp?nr=5;resto" opens empenho.asp?nr=5.
  // AdicionaHistorico only decides whether the call with the row id comes first.
  const LinkCase cases[] = {
      {"despesa.asp?ano=2023&programa=12", true,
       "javascript:IncluirHistorico('tbTabela_parLinha3');exibirAguarde();"
       "montaURLDetalhamentoItem('despesa.asp?ano=2023&programa=12');"},
      {"despesa.asp?ano=2023&programa=12", false,
       "javascript:exibirAguarde();montaURLDetalhamentoItem('despesa.asp?ano=2023&programa=12');"},
      {"location.href='credor.asp?cd=7';", true,
       "javascript:IncluirHistorico('tbTabela_parLinha3');exibirAguarde();location.href='credor.asp?cd=7';"},
      {"abrir;empenho.asp?nr=5;resto", true,
       "javascript:IncluirHistorico('tbTabela_parLinha3');exibirAguarde();montaURLDetalhamentoItem('empenho.asp?nr=5');"},
      {"abrir;empenho.asp?nr=5", false, "javascript:exibirAguarde();montaURLDetalhamentoItem('empenho.asp?nr=5');"},
  };
  for (const LinkCase& c : cases) {
    item r2 = row({"A||left", "10||right"});
    r2.URL = c.url;
    r2.AdicionaHistorico = c.history;
    // The link belongs to the row, so every cell text is wrapped in the same anchor.
    std::string a = "<a href=\"" + c.href + "\" title=\"Mostrar Detalhes\">";
    EXPECT_EQ(r2.MontaItem("tbTabela", 3, false),
              kRow3Start + "<td  style=\"white-space: nowrap;\" align=\"left\">" + a + "A</a></td>" +
                  "<td  style=\"white-space: nowrap;\" align=\"right\">" + a + "10</a></td></tr>")
        << c.url;
  }
}

TEST(Item, CommentMarkerIsRemovedAndShownOnlyWithAuxiliar) {
  // Taking the marker out leaves the blank that stood before it, hence the two spaces after
  // class="x". The marker given twice is removed twice but still yields a single mark.
  item r = row({"Valor||right||class=\"x\" possuiComentario", "Outro||left||possuiComentariopossuiComentario"});
  r.Auxiliar = "Obs";
  EXPECT_EQ(r.MontaItem("tbTabela", 3, false),
            kRow3Start +
                "<td class=\"x\"  style=\"white-space: nowrap;\" align=\"right\">Valor"
                "<span title='Obs'>&nbsp;*&nbsp;</span></td>"
                "<td  style=\"white-space: nowrap;\" align=\"left\">Outro<span title='Obs'>&nbsp;*&nbsp;</span></td></tr>");
  // With no comment text the marker must still vanish from the attributes, although no mark is
  // written.
  r.Auxiliar.clear();
  EXPECT_EQ(r.MontaItem("tbTabela", 3, false),
            kRow3Start +
                "<td class=\"x\"  style=\"white-space: nowrap;\" align=\"right\">Valor</td>"
                "<td  style=\"white-space: nowrap;\" align=\"left\">Outro</td></tr>");
}

// One empty cell string costs the whole row: the cell "A" before it is not in the result either.
// The error text carries the row id, which tells a reader of the page which row failed.
TEST(Item, EmptyCellStringIsTheRowsError) {
  item r = row({"A", ""});
  EXPECT_EQ(r.MontaItem("tbTabela", 3, false),
            "Ocorreu o seguinte erro ao montar o item tbTabela_parLinha3: 9 - Subscrito fora do intervalo");
  // These two have no text to return in place of a result, so the same cell makes them throw.
  EXPECT_THROW(r.ExisteColunaAcumulativa(), Error);
  EXPECT_THROW(r.RetornaQuantidadeColunasAPartirdoItem(), Error);
}

TEST(Item, RetornaValor) {
  // Cells are addressed from 1. Texts that are not money give one of two marker strings: "ignorar"
  // for a cell of blanks and "naonumero" for other text, so a caller can skip the first and react
  // to the second.
  item r = row({"R$ 1.234,56||right", "   ", "Empenho 12", "R$ 0,1235", "r$ -10,5", "R$ 7", "R$ 1.2,", "Total R$ 5",
                "R$ 1,2,3", "R$ abc", "R$ 922.337.203.685.476,00"});
  // Currency counts ten-thousandths, so 1.234,56 is 12345600.
  EXPECT_EQ(r.RetornaValor(1), Variant(Currency::from_scaled(12345600)));
  EXPECT_EQ(r.RetornaValor(2), Variant("ignorar"));
  EXPECT_EQ(r.RetornaValor(3), Variant("naonumero"));
  // A text with four decimals, such as FormataMoeda writes for four places, does not count as an
  // amount here.
  EXPECT_EQ(r.RetornaValor(4), Variant("naonumero"));
  EXPECT_EQ(r.RetornaValor(5), Variant(Currency::from_scaled(-105000)));
  EXPECT_EQ(r.RetornaValor(6), Variant(Currency::from_scaled(70000)));
  // Dots are dropped wherever they stand and the decimals after the comma may be absent: "1.2,"
  // reads as 12, which is 120000 ten-thousandths.
  EXPECT_EQ(r.RetornaValor(7), Variant(Currency::from_scaled(120000)));
  EXPECT_EQ(r.RetornaValor(8), Variant("naonumero"));  // the amount is read from the third character on
  EXPECT_EQ(r.RetornaValor(9), Variant("naonumero"));
  EXPECT_EQ(r.RetornaValor(10), Variant("naonumero"));
  EXPECT_THROW(r.RetornaValor(11), Error);  // past the Currency range
  // An index past the last cell gives an Empty value, not an error.
  EXPECT_TRUE(r.RetornaValor(12).is_empty());
  // A single amount in the row is enough. The eleventh cell makes RetornaValor throw, yet this
  // call still answers true.
  EXPECT_TRUE(r.ExisteColunaAcumulativa());
  EXPECT_FALSE(row({"Empenho", "12"}).ExisteColunaAcumulativa());
  EXPECT_EQ(r.RetornaQuantidadeColunasAPartirdoItem(), 11);
}

TEST(Item, FormataCPFCNPJ) {
  struct Case {
    std::string number;
    int16_t tipo;
    int16_t layout;
    std::string expected;
  };
  // Only digits are used, filled with zeros to 11 for tipo 1 and 14 for tipo 2, so "42" becomes
  // 000.000.000-42. With 12 digits or more the number is laid out as a company even under tipo 1.
  // Layout 1 masks the first group and the check digits, layout 2 gives a fixed wording, and 7
  // acts like 0. A value without digits gives an empty text, except under layout 2, which does not
  // look at the number.
  const Case cases[] = {
      {"12345678901", 1, 0, "123.456.789-01"},
      {"12345678901", 1, 1, "***.456.789-**"},
      {"12345678901", 1, 2, "PESSOA FÍSICA"},
      {"12345678901", 1, 7, "123.456.789-01"},
      {"1234567890", 1, 0, "012.345.678-90"},  // zero-filled on the left
      {"0012345678901", 2, 0, "00.012.345/6789-01"},
      {"42", 1, 0, "000.000.000-42"},
      {"42", 1, 1, "***.000.000-**"},
      {"123.456.789-01", 1, 0, "123.456.789-01"},  // characters other than digits are ignored
      {"abc", 1, 0, ""},
      {"", 1, 0, ""},
      {"", 1, 2, "PESSOA FÍSICA"},
      {"12345678000199", 1, 0, "12.345.678/0001-99"},  // 12 or more digits: a company
      {"12345678000199", 2, 1, "**.345.678/0001-**"},
      {"12345678000199", 2, 2, "PESSOA JURÍDICA"},
      {"12.345.678/0001-99", 2, 0, "12.345.678/0001-99"},
      {"345678000199", 1, 0, "00.345.678/0001-99"},
      {"5", 2, 0, "00.000.000/0000-05"},
      {"5", 2, 1, "**.000.000/0000-**"},
      {"123456789000199", 2, 0, "123.456.789/0001-99"},  // extra digits join the first group
      {"x", 2, 0, ""},
  };
  item r;
  for (const Case& c : cases) {
    int16_t tipo = c.tipo, cpf = c.layout, cnpj = c.layout;
    EXPECT_EQ(r.FormataCPFCNPJ(c.number, cpf, cnpj, tipo), c.expected) << c.number << " tipo " << c.tipo << " layout "
                                                                       << c.layout;
    // The caller's variables must keep their values. In particular, tipo stays 1 when the 14
    // digits have caused the company layout to be used.
    EXPECT_EQ(tipo, c.tipo);
    EXPECT_EQ(cpf, c.layout);
  }
  // The layouts are independent: a person with CNPJ layout 2 is still shown.
  int16_t tipo = 1, cpf = 0, cnpj = 2;
  EXPECT_EQ(r.FormataCPFCNPJ("12345678901", cpf, cnpj, tipo), "123.456.789-01");
}

TEST(Item, CommentMarkKeepsCharacterReferences) {
  item r = row({"13/2020||center||possuiComentario"});
  // Complete references are kept, because escaping them again would show "&#47;" on the page
  // instead of a slash. The bare "&" and the "<" are not part of a reference and are escaped.
  r.Auxiliar = "Contratos adicionais: 13&#47;2020, 14&#47;2020 & <b>";
  EXPECT_NE(r.MontaItem("tb", 1, false)
                .find("<span title='Contratos adicionais: 13&#47;2020, 14&#47;2020 &amp; &lt;b&gt;'>&nbsp;*&nbsp;</span>"),
            std::string::npos);
}

TEST(Item, HostileValuesStayInsideTheirAttributeAndScriptString) {
  // Database text reaches a cell through html_escape (the report's duty);
  // what the row writes into its own attributes is encoded by the row.
  item r = row({"&quot;&gt;&lt;script&gt;||left||possuiComentario"});
  r.Auxiliar = "'><script>alert(1)</script>";
  r.URL = "a.asp?x=1')+alert(document.cookie)+('\"><script>";
  // The table id is written in two places with two encodings, as &quot;&lt;x&gt; in the id
  // attribute and as \x22\x3Cx> in the script string. The browser undoes each in its own way and
  // arrives at the same id, so the history call still finds the row. The comment sits in an
  // attribute with single quotes, which is why its quote has to become &#39;.
  std::string html = r.MontaItem("tb\"<x>", 1, false);
  EXPECT_EQ(html,
            "<tr id=\"tb&quot;&lt;x&gt;_parLinha1\" bgcolor=\"#FFFFFF\" Class=\"Class_Relatorio\" "
            "onmouseover=\"mudar_cor_over(this);\" onmouseout=\"mudar_cor_out(this,'#FFFFFF');\">"
            "<td  style=\"white-space: nowrap;\" align=\"left\">"
            "<a href=\"javascript:IncluirHistorico('tb\\x22\\x3Cx>_parLinha1');exibirAguarde();"
            "montaURLDetalhamentoItem('a.asp?x=1\\')+alert(document.cookie)+(\\'\\x22>\\x3Cscript>');\" "
            "title=\"Mostrar Detalhes\">&quot;&gt;&lt;script&gt;</a>"
            "<span title='&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;'>&nbsp;*&nbsp;</span></td></tr>");
  // A percent-encoded quote in a link stays encoded after the browser
  // percent-decodes the javascript: link.
  item p = row({"x"});
  // %27 turns into %2527, which the link decoding brings back to %27. The "&" before "b=" starts
  // no reference and stays bare.
  p.URL = "a.asp?nome=O%27Brien&b=%26";
  p.AdicionaHistorico = false;
  EXPECT_NE(p.MontaItem("tbTabela", 1, false).find("montaURLDetalhamentoItem('a.asp?nome=O%2527Brien&b=%2526');"),
            std::string::npos);
  // Script given as location.href cannot end the attribute.
  p.URL = "location.href='a.asp';\" onclick=\"alert(1)";
  std::string s = p.MontaItem("tbTabela", 1, false);
  EXPECT_NE(s.find("exibirAguarde();location.href='a.asp';&quot; onclick=&quot;alert(1)\" title="), std::string::npos);
}

// Rows one after another, as a table writes them: each link escapes as it
// does alone, whatever the row before linked to (the escaped start of a
// link is reused while the next one starts the same).
TEST(Item, EachLinkEscapesAsAloneWhateverCameBefore) {
  const char* links[] = {
      "Despesa.aspx?visao=2&ano=2013&programa=1",
      "Despesa.aspx?visao=2&ano=2013&programa=2",
      "Despesa.aspx?visao=2&ano=2013&amp;x=1",        // the last "&" starts a reference
      "Despesa.aspx?visao=2&lt;b&programa=3",         // a reference before it
      "Despesa.aspx?visao=2&ano&programa=4",          // an "&" and a name up to the last "&"
      "Despesa.aspx?visao=2&ano&programa=4';x<y>\\",  // hostile values after it
      "Despesa.aspx?visao=2&ano=2013&",               // ending in it
      "Despesa.aspx?visao=2&ano=2013",                // another start, same text before its last "&"
      "a.asp?x=1&y=2",
      "Despesa.aspx?visao=2&ano=2013&programa=1",
  };
  // This one object is refilled for every link, while another is built fresh each time, and the
  // two take turns. Anything remembered from an earlier link, by the object or outside it, would
  // thus show up as a wrong target. The first link returns at the end, after a different page came
  // between.
  item refilled = row({"x"});
  refilled.AdicionaHistorico = false;
  refilled.Form = item::LinkForm::Plain;  // a ";" of a reference would pick the list form
  for (const char* link : links) {
    SCOPED_TRACE(link);
    // The expectation comes from the encoder itself, so this test only ties the row to it; the
    // encoder's own output is fixed by the tests of js_string_in_link.
    const std::string target = "montaURLDetalhamentoItem('" + js_string_in_link(link) + "');";
    refilled.URL = link;
    EXPECT_NE(refilled.MontaItem("tbTabela", 1, false).find(target), std::string::npos);
    // AdicionaHistorico is left alone here, so the text before the target differs from that of the
    // refilled row while the target must not.
    item fresh = row({"x"});
    fresh.URL = link;
    fresh.Form = item::LinkForm::Plain;
    EXPECT_NE(fresh.MontaItem("tbTabela", 2, false).find(target), std::string::npos);
  }
}

// Rows of different tables written one after another on one thread each
// carry their own table id, escaped as their own, in the row id and the
// history call; a nested table's rows, written inside its parent's row,
// leave the parent's next row its own id.
TEST(Item, EachRowCarriesItsOwnTableId) {
  item r = row({"A||left"});
  r.URL = "despesa.asp?ano=2023&programa=12";
  const std::string plain = r.MontaItem("tbUm", 1, false);
  EXPECT_NE(plain.find("<tr id=\"tbUm_parLinha1\""), std::string::npos);
  EXPECT_NE(plain.find("IncluirHistorico('tbUm_parLinha1')"), std::string::npos);
  const std::string hostile = r.MontaItem("tb\"Dois'<", 1, false);
  EXPECT_NE(hostile.find("<tr id=\"tb&quot;Dois&#39;&lt;_parLinha1\""), std::string::npos) << hostile;
  EXPECT_NE(hostile.find("IncluirHistorico('tb\\x22Dois\\'\\x3C_parLinha1')"), std::string::npos) << hostile;
  // Going back to the first id after another table's must give the identical row again, character
  // for character.
  EXPECT_EQ(r.MontaItem("tbUm", 1, false), plain);

  auto child = std::make_shared<tabela>();
  child->id = "tbFilha";
  // A header without titles or names renders to an empty string.
  child->CabecalhoTabela = std::make_shared<Cabecalho>();
  auto inner = std::make_shared<item>();
  inner->Dados = {"B||left"};
  inner->URL = "receita.asp?ano=2023&conta=4";
  child->Items.push_back(inner);
  item parent = row({"P||left"});
  // The child is rendered while row 1 of the parent is being written, so its id comes into use
  // between the parent's rows 1 and 2.
  parent.TabelaFilha = child;
  std::string out;
  parent.append_html(out, "tbPai", 1, false);
  // append_html adds to the text already in out. Row 2 must use tbPai again, and the last check
  // below rules out that the child's id is combined with the parent's row number.
  r.append_html(out, "tbPai", 2, false);
  EXPECT_NE(out.find("IncluirHistorico('tbFilha_parLinha1')"), std::string::npos) << out;
  EXPECT_NE(out.find("<tr id=\"tbPai_parLinha2\""), std::string::npos) << out;
  EXPECT_NE(out.find("IncluirHistorico('tbPai_parLinha2')"), std::string::npos) << out;
  EXPECT_EQ(out.find("tbFilha_parLinha2"), std::string::npos) << out;
}

TEST(Item, LinkFormToldByTheCallerWins) {
  // A caller whose link carries visitor values chooses the form on its own
  // text: a "location.href" or a ";" inside URL then changes nothing.
  struct Case {
    const char* url;
    item::LinkForm form;
    const char* target;
  };
  // Plain keeps the entire URL, semicolons included. List takes the second entry, Script writes
  // the text as the script to run, and FromURL picks one of these from the URL itself.
  const Case cases[] = {
      {"a.asp?x=1&y=location.href", item::LinkForm::Plain, "montaURLDetalhamentoItem('a.asp?x=1&y=location.href');"},
      {"a.asp?x=;b.asp;", item::LinkForm::Plain, "montaURLDetalhamentoItem('a.asp?x=;b.asp;');"},
      {"abrir;b.asp?x=1;location.href", item::LinkForm::List, "montaURLDetalhamentoItem('b.asp?x=1');"},
      {"location.href='b.asp?x=1'", item::LinkForm::Script, "location.href='b.asp?x=1'"},
      {"location.href='b.asp?x=1'", item::LinkForm::FromURL, "location.href='b.asp?x=1'"},
      {"abrir;b.asp?x=1", item::LinkForm::FromURL, "montaURLDetalhamentoItem('b.asp?x=1');"},
  };
  for (const Case& c : cases) {
    item r = row({"x"});
    r.URL = c.url;
    r.Form = c.form;
    r.AdicionaHistorico = false;
    std::string html = r.MontaItem("tbTabela", 1, false);
    EXPECT_NE(html.find(std::string("href=\"javascript:exibirAguarde();") + c.target), std::string::npos)
        << c.url << "\n" << html;
  }
  // The caller can ask for the form with its own text alone, ending in "programa=", before it
  // appends a visitor's value. In the third link location.href outranks the ";" that also occurs.
  EXPECT_EQ(item::link_form("Despesa.aspx?visao=2&ano=&programa="), item::LinkForm::Plain);
  EXPECT_EQ(item::link_form("abrir;Despesa.aspx?visao=2&ano="), item::LinkForm::List);
  EXPECT_EQ(item::link_form("location.href='Despesa.aspx?visao=2;&ano="), item::LinkForm::Script);
  // A value never picks the form, wherever it stands in the link.
  struct Value {
    const char* link;
    item::LinkForm form;
  };
  // In these links only the part before the "?" counts. "abrir;" stands there and makes a list,
  // whereas the ";" in "x=1;y" belongs to a value and changes nothing.
  const Value values[] = {
      {"Despesa.aspx?visao=4&mesinicial=1location.href", item::LinkForm::Plain},
      {"Despesa.aspx?visao=4&mesinicial=1location.href&ano=2013", item::LinkForm::Plain},
      {"a.asp?x=1&y=location.href", item::LinkForm::Plain},
      {"a.asp?x=1;y&z=2", item::LinkForm::Plain},
      {"a.asp?x=javascript:location.href=1", item::LinkForm::Plain},
      {"abrir;Despesa.aspx?visao=2&ano=location.href", item::LinkForm::List},
      {"location.href='Despesa.aspx?visao=2&ano=;", item::LinkForm::Script},
  };
  for (const Value& v : values) EXPECT_EQ(item::link_form(v.link), v.form) << v.link;
  // Form keeps its default here, so the row has to work out the form from the URL and reach the
  // same answer as link_form. The second link ends in ";" and must still arrive whole.
  for (const char* url : {"a.asp?x=1&y=location.href", "a.asp?x=1;y&z=2;"}) {
    item r = row({"x"});
    r.URL = url;
    r.AdicionaHistorico = false;
    EXPECT_NE(r.MontaItem("tbTabela", 1, false).find(std::string("exibirAguarde();montaURLDetalhamentoItem('") + url + "');"),
              std::string::npos)
        << url;
  }
}

}  // namespace
}  // namespace lumetra
