// Reading report HTML and list text into the export grid, cell typing, and
// the file-name rules of the export component.
#include <gtest/gtest.h>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/exporter.h"
#include "platform/exporter/html_grid.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {
namespace {

// Gives one string per stored cell, not per grid column. A cell with a colspan has a single entry,
// so a row of the three-column grid below can give one or two strings. Positions are checked
// separately through column and colspan.
std::vector<std::string> texts(const Row& r) {
  std::vector<std::string> out;
  for (const Cell& c : r.cells) out.push_back(c.text);
  return out;
}

TEST(GridFromHtml, TableModelOutputWithTitleGroupedHeaderAndTotals) {
  const char* html =
      "<table id=\"tbPageTop\" width=\"100%\"><tr class=\"Class_TituloRel\"><td align=\"center\">"
      "<a href=\"javascript:exibirAguarde();\">Página&nbsp;anterior&nbsp;</a></td></tr></table>"
      "<table id=\"tbTabela\" legenda=\"\"><tr><th class=\"Class_TituloCorFundo\" colspan='3' align='center'>"
      "<div style=\"text-align:center;\">Despesa  por\n Programa</div><div style=\"float:right;margin-top:-16px;\">"
      "<a href=\"javascript:MinMax('MinMaxtbTabela', 'tbTabela');\"><img id=\"MinMaxtbTabela\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>"
      "<tr Class='Class_TituloRel'><th  align=\"left\" >Programa</th><th  align=\"center\" colspan=\"2\">Valores</th></tr>"
      "<tr Class='Class_TituloRel'><th  align=\"left\" >Descrição</th><th>Empenhado</th><th>Pago</th></tr>"
      "<tr id=\"tbTabela_parLinha1\"><td  style=\"white-space: nowrap;\" align=\"left\"><a href=\"javascript:x();\" title=\"Mostrar Detalhes\">Manutenção &amp; Obras</a>"
      "<span title='Obs'>&nbsp;*&nbsp;</span></td><td>R$ -1.234,50</td><td>R$&nbsp;10,00</td></tr>"
      "<tr><td>Totais</td><td align=\"right\">R$ -1.234,50</td><td>R$ 10,00</td></tr>"
      "<script>var x = '<tr><td>no</td></tr>';</script></table>"
      "<table><tr><td>VARELO LM - 01/02/2023 10:00:00 - relatorio</td></tr></table>";
  Grid g = grid_from_html(html);
  // Title, two header rows, one body row, totals and banner make six. The tbPageTop navigation
  // table adds no row, and neither does the row markup inside the script, which is text and not a
  // table row.
  ASSERT_EQ(g.rows.size(), 6u);
  EXPECT_EQ(g.columns, 3u);
  // The title counts along with the two header rows, so all three leading th rows repeat.
  EXPECT_EQ(g.repeat_rows, 3u);
  EXPECT_EQ(g.rows[0].kind, RowKind::Header);
  // The double space shrinks to one, and the line break takes in the space after it. The second
  // div holds only a link around an image and adds no text.
  EXPECT_EQ(texts(g.rows[0]), std::vector<std::string>{"Despesa por\nPrograma"});
  EXPECT_EQ(g.rows[0].cells[0].colspan, 3u);
  EXPECT_EQ(texts(g.rows[1]), (std::vector<std::string>{"Programa", "Valores"}));
  EXPECT_EQ(g.rows[1].cells[1].column, 1u);
  // Columns 1 and 2 are covered, which brings this two-cell row to the full width of three.
  EXPECT_EQ(g.rows[1].cells[1].colspan, 2u);
  EXPECT_EQ(g.rows[3].kind, RowKind::Body);
  // Entities are decoded, no-break spaces become plain ones and the trailing one is trimmed. The
  // link and the span run together into one text.
  EXPECT_EQ(texts(g.rows[3]), (std::vector<std::string>{"Manutenção & Obras *", "R$ -1.234,50", "R$ 10,00"}));
  // This row is built of td cells just as the body row is, so telling th from td is not enough to
  // find the totals.
  EXPECT_EQ(g.rows[4].kind, RowKind::Totals);
  EXPECT_EQ(texts(g.rows[5]), std::vector<std::string>{"VARELO LM - 01/02/2023 10:00:00 - relatorio"});
}

TEST(GridFromHtml, NestedTablesRowspansAndLooseText) {
  Grid g = grid_from_html(
      "<p>Nota antes</p><table><tr><th>A</th><th>B</th><th>C</th></tr>"
      "<tr><td rowspan=\"2\">r</td><td>1</td><td>2</td></tr>"
      "<tr><td>3<br>linha<table><tr><td>dentro</td></tr></table></td><td>4</td></tr>"
      "<tr style='display:none;'><td colspan='3'><table><tr><td>filha 1</td><td>R$ 1,00</td></tr>"
      "<tr><td>filha 2</td><td>R$ 2,00</td></tr></table></td></tr>"
      "<tr><td colspan=\"99999\">largo</td></tr></table>depois");
  // In order: the loose note, the header, the two rows under the rowspan, "dentro", "filha 1",
  // "filha 2", "largo" and the loose "depois". The display:none style does not remove content.
  ASSERT_EQ(g.rows.size(), 9u);
  EXPECT_EQ(g.rows[0].kind, RowKind::Note);
  EXPECT_EQ(g.rows[0].cells[0].text, "Nota antes");
  EXPECT_EQ(g.rows[1].kind, RowKind::Header);
  EXPECT_EQ(g.rows[2].cells[0].rowspan, 2u);
  // The row under the rowspan starts at the second column.
  ASSERT_EQ(g.rows[3].cells.size(), 2u);
  EXPECT_EQ(g.rows[3].cells[0].column, 1u);
  // The br becomes a line break. The nested table's text is kept out of the cell that holds it and
  // follows as a row of its own.
  EXPECT_EQ(g.rows[3].cells[0].text, "3\nlinha");
  EXPECT_EQ(texts(g.rows[4]), std::vector<std::string>{"dentro"});
  // The hidden row that only held a nested table gives way to its rows.
  EXPECT_EQ(texts(g.rows[5]), (std::vector<std::string>{"filha 1", "R$ 1,00"}));
  EXPECT_EQ(texts(g.rows[6]), (std::vector<std::string>{"filha 2", "R$ 2,00"}));
  EXPECT_EQ(g.rows[7].cells[0].colspan, 1000u);  // spans are capped as browsers do
  EXPECT_EQ(g.rows[8].cells[0].text, "depois");
  // The width of the grid is that of its widest row, so one capped span sets it for all rows.
  EXPECT_EQ(g.columns, 1000u);
}

TEST(GridFromHtml, SpansNeverOverlap) {
  // The second row's colspan would run into the rowspan of the first.
  Grid g = grid_from_html("<table><tr><td>a</td><td>b</td><td rowspan='2'>c</td></tr>"
                          "<tr><td colspan='3'>d</td><td>e</td></tr></table>");
  ASSERT_EQ(g.rows.size(), 2u);
  ASSERT_EQ(g.rows[1].cells.size(), 2u);
  // The cell asks for columns 0 to 2, but column 2 still belongs to "c" from the row above. It is
  // cut to two columns, and "e" moves past "c" to column 3.
  EXPECT_EQ(g.rows[1].cells[0].colspan, 2u);
  EXPECT_EQ(g.rows[1].cells[1].column, 3u);
  EXPECT_EQ(g.rows[1].cells[1].text, "e");
  // A rowspan ends above rows that are not its table's (here the next table).
  g = grid_from_html("<table><tr><td rowspan='5'>a</td><td>b</td></tr><tr><td>c</td></tr></table>"
                     "<table><tr><td>d</td></tr></table>");
  ASSERT_EQ(g.rows.size(), 3u);
  EXPECT_EQ(g.rows[0].cells[0].rowspan, 2u);
}

TEST(GridFromHtml, TextStaysUtf8WhateverThePageDeclares) {
  Grid g = grid_from_html("<meta charset=\"iso-8859-1\"><table><tr><td>Manutenção &eacute; &#8364; &lt;b&gt;</td></tr></table>");
  // Obeying the declared charset would turn each two-byte accented letter into two characters. The
  // escaped &lt;b&gt; is decoded once and stays text; it is not read again as a tag.
  EXPECT_EQ(g.rows.at(0).cells.at(0).text, "Manutenção é € <b>");
}

TEST(GridFromHtml, AnythingParses) {
  for (const char* html : {"", "texto simples", "<td>sem tabela</td>", "<table><tr><td>aberta", "</table></tr>",
                           "<table><table><table>", "\xff\xfe<b>x", "<tr><td rowspan=0 colspan=-3>x</td></tr>"}) {
    SCOPED_TRACE(html);
    Grid g = grid_from_html(html);
    for (const Row& r : g.rows) {
      // The right edge of a cell may touch the grid width but not pass it, even for the zero and
      // negative spans above. An input that gives no rows passes without a check; for it the test
      // only asks that parsing ends normally.
      for (const Cell& c : r.cells) EXPECT_LE(c.column + c.colspan, g.columns);
    }
  }
  EXPECT_EQ(grid_from_html("<table><tr><td>aberta").rows.at(0).cells.at(0).text, "aberta");
}

TEST(GridFromDelimited, TitleHeaderAndRows) {
  Grid g = grid_from_delimited("Tessaly - Quarvela - Prefeitura - 2023/01",
                               "Nome; Matrícula; Salário Base#Ana; 00000012 / 1; 1.234,56#João;00000013 / 1;R$ 10,00#");
  // Each "#" ends a record, so the last one adds no empty row: title, header and two people make
  // four.
  ASSERT_EQ(g.rows.size(), 4u);
  EXPECT_EQ(g.columns, 3u);
  EXPECT_EQ(g.repeat_rows, 2u);
  EXPECT_EQ(g.rows[0].cells[0].colspan, 3u);
  EXPECT_EQ(texts(g.rows[1]), (std::vector<std::string>{"Nome", "Matrícula", "Salário Base"}));
  // Blanks around a field are trimmed whether or not one follows the ";", while those inside
  // "00000013 / 1" stay.
  EXPECT_EQ(texts(g.rows[3]), (std::vector<std::string>{"João", "00000013 / 1", "R$ 10,00"}));
  // An empty title gives no title row, which leaves the header alone.
  EXPECT_EQ(grid_from_delimited("", "Nome; Cargo#").rows.size(), 1u);
}

TEST(Classify, Cases) {
  using K = CellValue::Kind;
  // Dots count only as separators of three-digit groups, so "1.23" and "1.234.5678" stay text.
  // "0012" would lose its zeros as a number. Fifteen digits still make a number and sixteen do
  // not, as a double cannot hold every sixteen-digit value exactly. Dates must exist: 29/02 passes
  // in 2024 and fails in 2023.
  struct Case {
    const char* text;
    K kind;
    double number;
    // Digits written after the comma: "R$ 1.234.567,8912" has 4 and "R$ 12" has 0.
    int decimals;
  } cases[] = {
      {"R$ -1.234,50", K::Money, -1234.5, 2}, {"R$ 0,00", K::Money, 0, 2}, {"R$ 1.234.567,8912", K::Money, 1234567.8912, 4},
      {"R$ 12", K::Money, 12, 0},             {"-1.234,50", K::Number, -1234.5, 2}, {"1234", K::Number, 1234, 0},
      {"0,5", K::Number, 0.5, 1},             {"999.999.999.999.999", K::Number, 999999999999999, 0},
      {"31/01/2023", K::Date, 0, 0},          {"29/02/2024 23:59", K::Date, 0, 0},
      // What stays text.
      {"R$ abc", K::Text, 0, 0}, {"0012", K::Text, 0, 0}, {"1.23", K::Text, 0, 0}, {"12,", K::Text, 0, 0},
      {"1.234.5678", K::Text, 0, 0}, {"123.456.789-01", K::Text, 0, 0}, {"1234567890123456", K::Text, 0, 0},
      {"29/02/2023", K::Text, 0, 0}, {"31/13/2023", K::Text, 0, 0}, {"-", K::Text, 0, 0}, {"1e5", K::Text, 0, 0},
      {"Manutenção", K::Text, 0, 0}, {"", K::Text, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CellValue v = classify(c.text);
    EXPECT_EQ(v.kind, c.kind);
    // For dates and text the zeros in the table are only fillers and are not compared.
    if (c.kind == K::Money || c.kind == K::Number) {
      EXPECT_DOUBLE_EQ(v.number, c.number);
      EXPECT_EQ(v.decimals, c.decimals);
    }
  }
  CellValue d = classify("29/02/2024 23:59");
  // Packs the three fields into one number: 2024 * 10000 + 2 * 100 + 29.
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20240229);
  EXPECT_TRUE(d.has_time);
  // Serials count days from 30/12/1899, so the first day of 1900 is 2 and not 1.
  EXPECT_DOUBLE_EQ(spreadsheet_serial(classify("01/01/1900")), 2.0);
}

// The spreadsheet text form: its TEXT, never typed; anything else that
// starts with "=" is not the form.
TEST(Classify, TextForm) {
  // The form needs =" at the very start, a separate closing quote at the very end and no quote
  // between. A leading or trailing blank breaks it, and in =" the single quote cannot both open
  // and close. Text that is not the form comes back unchanged.
  struct Case {
    const char* text;
    bool form;
    const char* shown;
  } cases[] = {
      {"=\"260/2021\"", true, "260/2021"}, {"=\"31/01/2023\"", true, "31/01/2023"}, {"=\"R$ 1,00\"", true, "R$ 1,00"},
      {"=\"\"", true, ""}, {"=\"a\"\"b\"", false, "=\"a\"\"b\""}, {"=\"a\" ", false, "=\"a\" "},
      {"=\"", false, "=\""}, {" =\"a\"", false, " =\"a\""}, {"=A1&\"x\"", false, "=A1&\"x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The form is recognised with typing on or off, and its content is not typed: "31/01/2023"
    // inside it does not become a date.
    for (bool typed : {true, false}) {
      CellValue v = classify(c.text, typed);
      EXPECT_EQ(v.kind, CellValue::Kind::Text);
      EXPECT_EQ(v.text_form, c.form);
      EXPECT_EQ(v.text, c.shown);
    }
  }
  EXPECT_EQ(classify("1.234", false).kind, CellValue::Kind::Text);  // header cells stay text
}

TEST(Formula, Triggers) {
  for (const char* t : {"=1+1", "+55 11", "-x", "@SOMA(A1)", "\tx", "\rx", "=", "-1+2"}) EXPECT_TRUE(looks_like_formula(t)) << t;
  // Dashes alone do not trigger, though "-x" does. Only the first character can trigger, and
  // blanks are not skipped: " =1" and "a=b" pass.
  for (const char* t : {"", "-", "---", "a=b", "R$ -1,00", " =1"}) EXPECT_FALSE(looks_like_formula(t)) << t;
}

TEST(FileNames, BareNameRule) {
  // The literal "a\x01" "b" is split because b is a hex digit; joined, the escape would take it in
  // and give the single byte 0x1B.
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a\x01" "b", "nome\n", "x\x7f"}) {
    SCOPED_TRACE(bad);
    try {
      check_bare_name(bad);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 52);
    }
  }
  EXPECT_NO_THROW(check_bare_name("Relatório de Despesa 2023"));
  // Only "." and ".." name directories; three dots are an ordinary file name.
  EXPECT_NO_THROW(check_bare_name("..."));
  // An extension already there is matched without regard to case and kept as written; otherwise
  // the wanted one is added. Other dots become underscores, so "x.php.csv" gives "x_php.csv" and
  // the result has one dot. A name that is nothing but the extension counts as a stem: ".xlsx"
  // becomes "_xlsx.xlsx".
  struct {
    const char* name;
    const char* ext;
    const char* out;
  } cases[] = {{"relatorio", ".csv", "relatorio.csv"}, {"relatorio.CSV", ".csv", "relatorio.CSV"},
               {"shell.php", ".pdf", "shell_php.pdf"}, {"x.php.csv", ".csv", "x_php.csv"},
               {".htaccess", ".ods", "_htaccess.ods"}, {".xlsx", ".xlsx", "_xlsx.xlsx"}, {"2023.01.xlsx", ".xlsx", "2023_01.xlsx"},
               {"a.b.c", ".odt", "a_b_c.odt"}};
  for (const auto& c : cases) EXPECT_EQ(file_name_with_extension(c.name, c.ext), c.out) << c.name;
}

}  // namespace
}  // namespace lumetra::exporter
