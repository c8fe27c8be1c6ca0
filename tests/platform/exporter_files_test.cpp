// Each export kind written from one report (accents, a grouped header, money
// with a negative amount, a date, text that looks like a formula, a totals
// row) and read back with an independent reader: cells, row counts and
// totals must match what the report showed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "core/mod_basico.h"
#include "platform/exporter/exporter.h"
#include "platform/exporter/html_grid.h"
#include "platform/variant/error.h"
#include "support/exported_files.h"
#include "support/file_limits.h"

namespace lumetra::exporter {
namespace {

using testing::read_csv;
using testing::read_odf_table;
using testing::read_xlsx;
using testing::Sheet;
using testing::FileSizeLimit;
using testing::names_in;

// "R$ " text of an amount in cents, as the reports write it.
std::string money(long cents) { return lumetra::FormataMoeda(lumetra::Variant(lumetra::Currency::from_scaled(int64_t(cents) * 100)), 2); }

struct Report {
  std::string html;
  size_t body_rows = 0;
  long total_empenhado = 0, total_pago = 0;
};

// A report as the table model writes it: title row, grouped header, header,
// body rows, totals row, then the banner.
Report make_report(size_t extra_rows) {
  Report r;
  std::string h =
      "<table id=\"tbTabela\" legenda=\"\"><tr><th class=\"Class_TituloCorFundo\" colspan='4' align='center'>"
      "<div style=\"text-align:center;\">Despesa por Programa</div></th></tr>"
      "<tr Class='Class_TituloRel'><th  align=\"left\" >Programa</th><th  align=\"center\" colspan=\"2\">Valores</th><th>Período</th></tr>"
      "<tr Class='Class_TituloRel'><th  align=\"left\" >Descrição</th><th  align=\"right\" >Empenhado</th><th>Pago</th><th>Data</th></tr>";
  auto row = [&](const std::string& a, long emp, long pago, const std::string& d, const std::string& first_text = "") {
    h += "<tr id=\"tbTabela_parLinha" + std::to_string(++r.body_rows) + "\" bgcolor=\"#FFFFFF\" Class=\"Class_Relatorio\">";
    h += "<td  style=\"white-space: nowrap;\" align=\"left\">" + (first_text.empty() ? a : first_text) + "</td>";
    h += "<td  style=\"white-space: nowrap;\" align=\"right\">" + money(emp) + "</td>";
    h += "<td  style=\"white-space: nowrap;\" align=\"right\">" + money(pago) + "</td>";
    h += "<td  style=\"white-space: nowrap;\" align=\"center\">" + d + "</td></tr>";
    r.total_empenhado += emp;
    r.total_pago += pago;
  };
  row("Manutenção", -123450, 1000, "31/01/2023");
  row("", 250000, 0, "-1.234,50", "=HIPERLINK(\"http://x\";\"clique\")");
  row("", 1, 2, "", "Obras; \"Pontes\"");
  for (size_t i = 0; i < extra_rows; ++i) row("Item " + std::to_string(i + 1), 100 + long(i), 50, "01/02/2023");
  h += "<tr><td >Totais</td><td align=\"right\">" + money(r.total_empenhado) + "</td><td align=\"right\">" +
       money(r.total_pago) + "</td><td></td></tr></table>";
  h += "<table><tr><td>VARELO LM - 01/02/2023 10:00:00 - relatorio</td></tr></table>";
  r.html = h;
  return r;
}

class ExportFiles : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing::make_temp_folder() + "/files/"; }
  std::string folder_;
};

// The spreadsheet is written row by row as the HTML is read; the file is
// the one its whole grid gives: the same parts and the same workbook (its
// sheet, strings and styles; the document properties carry the time), for a
// report with spans, a nested table and loose text, for one with a
// rowspan (read again into a grid, since rows stream only without them),
// and for one that the quick reader hands to the parser only at its end,
// after its rows went to the sheet.
TEST_F(ExportFiles, XlsxStreamedAsItsGridWritesIt) {
  const std::string nested = make_report(5).html +
                             "<p>Nota: valores em reais</p><table><tr><td>Grupo</td><td><table><tr><td>R$ 1,00</td>"
                             "<td>dentro</td></tr></table></td></tr><tr><td colspan='3'>largo</td></tr></table>";
  const std::string spanned = "<table><tr><td rowspan='2'>a</td><td>b</td></tr><tr><td>c</td></tr></table>";
  const std::string odd_at_the_end = make_report(50).html + "<!-- fim --><table><tr><td>depois";
  for (const std::string& html : {nested, spanned, odd_at_the_end}) {
    std::string streamed = XlsxExporter().save_html(html, "streamed", folder_);
    std::string whole = folder_ + "whole.xlsx";
    XlsxExporter().write(grid_from_html(html), whole);
    ASSERT_EQ(testing::zip_entries(streamed), testing::zip_entries(whole));
    for (const std::string& part : testing::zip_entries(whole)) {
      if (part.starts_with("xl/")) {
        EXPECT_EQ(testing::zip_entry(streamed, part), testing::zip_entry(whole, part)) << part;
      }
    }
  }
}

TEST_F(ExportFiles, SpreadsheetXlsx) {
  Report rep = make_report(20);
  std::string path = XlsxExporter().save_html(rep.html, "relatorio", folder_);
  EXPECT_EQ(path, folder_ + "relatorio.xlsx");
  Sheet s = read_xlsx(path);
  ASSERT_EQ(s.size(), 3 + rep.body_rows + 2);  // headers, body, totals, banner
  EXPECT_EQ(s[0][0].text, "Despesa por Programa");
  EXPECT_TRUE(s[0][0].bold);
  EXPECT_EQ(s[1][1].text, "Valores");
  EXPECT_TRUE(s[2][1].bold);
  EXPECT_EQ(s[3][0].text, "Manutenção");
  EXPECT_EQ(s[3][0].type, "string");
  EXPECT_FALSE(s[3][0].bold);
  EXPECT_EQ(s[3][1].type, "number");
  EXPECT_DOUBLE_EQ(s[3][1].number, -1234.5);
  EXPECT_NE(s[3][1].format.find("R$"), std::string::npos);
  EXPECT_EQ(s[3][3].type, "number");
  EXPECT_DOUBLE_EQ(s[3][3].number, 44957);  // 31/01/2023
  EXPECT_EQ(s[3][3].format, "dd/mm/yyyy");
  // Formula-looking text stays a string; a negative number stays a number.
  EXPECT_EQ(s[4][0].type, "string");
  EXPECT_EQ(s[4][0].text, "=HIPERLINK(\"http://x\";\"clique\")");
  EXPECT_EQ(s[4][3].type, "number");
  EXPECT_DOUBLE_EQ(s[4][3].number, -1234.5);
  const auto& totals = s[3 + rep.body_rows];
  EXPECT_EQ(totals[0].text, "Totais");
  EXPECT_TRUE(totals[1].bold);
  EXPECT_DOUBLE_EQ(totals[1].number, double(rep.total_empenhado) / 100);
  EXPECT_DOUBLE_EQ(totals[2].number, double(rep.total_pago) / 100);
  EXPECT_EQ(s.back()[0].text, "VARELO LM - 01/02/2023 10:00:00 - relatorio");
  // Spans are merged ranges.
  std::string sheet = testing::zip_entry(path, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<mergeCell ref=\"A1:D1\"/>"), std::string::npos);
  EXPECT_NE(sheet.find("<mergeCell ref=\"B2:C2\"/>"), std::string::npos);
  EXPECT_NE(sheet.find("<cols>"), std::string::npos);
}

// Workbooks closing at once (the library reads the clock through one
// buffer of the process) each come out whole, with a creation time; under
// ThreadSanitizer this is the race it would report.
TEST_F(ExportFiles, SpreadsheetsWrittenAtOnceAreEachWhole) {
  Report rep = make_report(5);
  std::vector<std::string> paths(8);
  std::vector<std::thread> writers;
  for (size_t i = 0; i < paths.size(); ++i) {
    writers.emplace_back([&, i] { paths[i] = XlsxExporter().save_html(rep.html, "planilha" + std::to_string(i), folder_); });
  }
  for (std::thread& t : writers) t.join();
  for (const std::string& path : paths) {
    EXPECT_EQ(read_xlsx(path).size(), 3 + rep.body_rows + 2) << path;
    std::string core = testing::zip_entry(path, "docProps/core.xml");
    EXPECT_NE(core.find("<dcterms:created xsi:type=\"dcterms:W3CDTF\">20"), std::string::npos) << core;
  }
}

TEST_F(ExportFiles, SpreadsheetDocumentOds) {
  Report rep = make_report(5);
  std::string path = OdsExporter().save_html(rep.html, "relatorio", folder_);
  EXPECT_EQ(path, folder_ + "relatorio.ods");
  std::string raw = testing::read_file(path);
  const std::string mime = "application/vnd.oasis.opendocument.spreadsheet";
  // "mimetype" is the first entry, stored, with no extra field.
  EXPECT_EQ(raw.substr(30, 8), "mimetype");
  EXPECT_EQ(raw.substr(38, mime.size()), mime);
  EXPECT_EQ(raw[8], 0);  // compression method: stored
  EXPECT_EQ(testing::zip_entries(path).front(), "mimetype");

  Sheet s = read_odf_table(path);
  ASSERT_EQ(s.size(), 3 + rep.body_rows + 2);
  EXPECT_EQ(s[0][0].text, "Despesa por Programa");
  EXPECT_EQ(s[0][1].type, "");  // covered by the title's span
  EXPECT_EQ(s[2][0].text, "Descrição");
  EXPECT_EQ(s[3][0].text, "Manutenção");
  EXPECT_EQ(s[3][1].type, "currency");
  EXPECT_DOUBLE_EQ(s[3][1].number, -1234.5);
  EXPECT_EQ(s[3][1].text, "R$ -1.234,50");
  EXPECT_EQ(s[3][3].type, "date");
  EXPECT_EQ(s[3][3].text, "2023-01-31|31/01/2023");
  EXPECT_EQ(s[4][0].type, "string");
  EXPECT_EQ(s[4][3].type, "float");
  EXPECT_DOUBLE_EQ(s[4][3].number, -1234.5);
  const auto& totals = s[3 + rep.body_rows];
  EXPECT_EQ(totals[0].text, "Totais");
  EXPECT_DOUBLE_EQ(totals[1].number, double(rep.total_empenhado) / 100);
  EXPECT_DOUBLE_EQ(totals[2].number, double(rep.total_pago) / 100);

  pugi::xml_document content;
  ASSERT_TRUE(content.load_string(testing::zip_entry(path, "content.xml").c_str()));
  EXPECT_EQ(content.select_nodes("//table:table-header-rows/table:table-row").size(), 3u);
  pugi::xml_document manifest;
  ASSERT_TRUE(manifest.load_string(testing::zip_entry(path, "META-INF/manifest.xml").c_str()));
  EXPECT_EQ(std::string(manifest.select_node("//manifest:file-entry[@manifest:full-path='/']").node().attribute("manifest:media-type").value()), mime);
}

TEST_F(ExportFiles, TextDocumentOdt) {
  Report rep = make_report(5);
  std::string path = OdtExporter().save_html(rep.html, "relatorio", folder_);
  EXPECT_EQ(path, folder_ + "relatorio.odt");
  EXPECT_EQ(testing::read_file(path).substr(38, 39), "application/vnd.oasis.opendocument.text");
  Sheet s = read_odf_table(path);
  ASSERT_EQ(s.size(), 3 + rep.body_rows + 2);
  EXPECT_EQ(s[1][1].text, "Valores");
  EXPECT_EQ(s[3][0].text, "Manutenção");
  EXPECT_EQ(s[3][1].text, "R$ -1.234,50");
  EXPECT_EQ(s[5][0].text, "Obras; \"Pontes\"");
  EXPECT_EQ(s[3 + rep.body_rows][1].text, money(rep.total_empenhado));
  EXPECT_EQ(s.back()[0].text, "VARELO LM - 01/02/2023 10:00:00 - relatorio");
}

TEST_F(ExportFiles, CsvSemicolonsBomAndQuoting) {
  Report rep = make_report(5);
  std::string path = CsvExporter().save_html(rep.html, "relatorio", folder_);
  EXPECT_EQ(path, folder_ + "relatorio.csv");
  auto rows = read_csv(path);
  ASSERT_EQ(rows.size(), 3 + rep.body_rows + 2);
  for (const auto& r : rows) EXPECT_EQ(r.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Despesa por Programa", "", "", ""}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Programa", "Valores", "", "Período"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"Manutenção", "R$ -1.234,50", "R$ 10,00", "31/01/2023"}));
  // A formula is defused; a negative number is left as it is.
  EXPECT_EQ(rows[4][0], "'=HIPERLINK(\"http://x\";\"clique\")");
  EXPECT_EQ(rows[4][3], "-1.234,50");
  EXPECT_EQ(rows[5][0], "Obras; \"Pontes\"");
  EXPECT_EQ(rows[3 + rep.body_rows][1], money(rep.total_empenhado));
  std::string raw = testing::read_file(path);
  EXPECT_NE(raw.find("\r\n\"Obras; \"\"Pontes\"\"\";"), std::string::npos);
}

// The spreadsheet text form ="TEXT" that lists write for exports 1 and 3:
// a spreadsheet cell holds TEXT as a string (never a formula, a number or a
// date), CSV writes it quoted as it stands; a quote inside TEXT, or any
// other text that starts with "=", keeps the formula guard.
TEST_F(ExportFiles, SpreadsheetTextFormIsText) {
  const std::string html =
      "<table><tr><th>=\"Nº\"</th><th>B</th><th>C</th></tr>"
      "<tr><td>=\"260/2021\"</td><td>=\"01/02/2023\"</td><td>=\"1.234\"</td></tr>"
      "<tr><td>=\"\"</td><td>=\"a\"\"b\"</td><td>=\"x\" y</td></tr>"
      "<tr><td>=&quot;R$ 1,00; 2&quot;</td><td>=SOMA(A1)</td><td>1.234</td></tr></table>";
  struct Case {
    size_t row, column;
    const char* shown;  // the string a spreadsheet holds
    const char* csv;    // the CSV field as written
  } cases[] = {
      {0, 0, "Nº", "\"=\"\"Nº\"\"\""},
      {1, 0, "260/2021", "\"=\"\"260/2021\"\"\""},
      {1, 1, "01/02/2023", "\"=\"\"01/02/2023\"\"\""},
      {1, 2, "1.234", "\"=\"\"1.234\"\"\""},
      {2, 0, "", "\"=\"\"\"\"\""},
      {2, 1, "=\"a\"\"b\"", "\"'=\"\"a\"\"\"\"b\"\"\""},
      {2, 2, "=\"x\" y", "\"'=\"\"x\"\" y\""},
      {3, 0, "R$ 1,00; 2", "\"=\"\"R$ 1,00; 2\"\"\""},
      {3, 1, "=SOMA(A1)", "'=SOMA(A1)"},
  };
  const std::string xlsx = XlsxExporter().save_html(html, "forma", folder_);
  const std::string ods = OdsExporter().save_html(html, "forma", folder_);
  const std::string csv = CsvExporter().save_html(html, "forma", folder_);
  const Sheet x = read_xlsx(xlsx), o = read_odf_table(ods);
  // The CSV's fields as written, split at the ";" outside quotes.
  std::vector<std::vector<std::string>> fields(1, std::vector<std::string>(1));
  bool quoted = false;
  const std::string raw = testing::read_file(csv).substr(3);
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '"') quoted = !quoted;
    if (!quoted && raw.compare(i, 2, "\r\n") == 0) {
      fields.emplace_back(1);
      ++i;
    } else if (!quoted && raw[i] == ';') {
      fields.back().emplace_back();
    } else {
      fields.back().back().push_back(raw[i]);
    }
  }
  ASSERT_GE(x.size(), 4u);
  ASSERT_GE(o.size(), 4u);
  ASSERT_GE(fields.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    if (*c.shown) {
      EXPECT_EQ(x[c.row][c.column].type, "string");
      EXPECT_EQ(o[c.row][c.column].type, "string");
    }
    EXPECT_EQ(x[c.row][c.column].text, c.shown);
    EXPECT_EQ(o[c.row][c.column].text, c.shown);
    EXPECT_EQ(fields[c.row][c.column], c.csv);
  }
  EXPECT_EQ(testing::zip_entry(xlsx, "xl/worksheets/sheet1.xml").find("<f>"), std::string::npos);
  // The same number outside the text form is still read as a number.
  EXPECT_EQ(x[3][2].type, "number");
  EXPECT_EQ(o[3][2].type, "float");
  EXPECT_EQ(fields[3][2], "1.234");
}

TEST_F(ExportFiles, PdfRepeatsHeadersOnEveryPage) {
  Report rep = make_report(150);
  std::string path = PdfExporter().save_html(rep.html, "relatorio", folder_);
  EXPECT_EQ(path, folder_ + "relatorio.pdf");
  EXPECT_EQ(testing::read_file(path).substr(0, 5), "%PDF-");
  std::string text = testing::pdf_text(path);
  size_t pages = 0, items = 0, headers = 0;
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\f', pos);
    std::string page = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (page.find_first_not_of(" \n") != std::string::npos) {
      ++pages;
      if (page.find("Despesa por Programa") != std::string::npos && page.find("Descrição") != std::string::npos) ++headers;
    }
    for (size_t p = page.find("Item "); p != std::string::npos; p = page.find("Item ", p + 1)) ++items;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  EXPECT_GE(pages, 2u);
  EXPECT_EQ(headers, pages);
  EXPECT_EQ(items, 150u);
  EXPECT_NE(text.find("Manutenção"), std::string::npos);
  EXPECT_NE(text.find("R$ -1.234,50"), std::string::npos);
  EXPECT_NE(text.find("Totais"), std::string::npos);
  EXPECT_NE(text.find(money(rep.total_empenhado)), std::string::npos);
  EXPECT_NE(text.find("VARELO LM - 01/02/2023 10:00:00 - relatorio"), std::string::npos);
}

TEST_F(ExportFiles, StaffListThroughTheFormatClasses) {
  const std::string title = "Tessaly - Quarvela - Prefeitura de Exemplo - 2023/01";
  const std::string data =
      "Nome; Matrícula; Cargo; Lotação; Vínculo; Situação; Admissão; Salário Base; Proventos; Vantagens; Proventos Totais; "
      "Descontos; Líquido#"
      "José da Conceição; 00000012 / 1; Analista; Secretaria de Saúde; Efetivo; Ativo; 01/03/2010; 3.500,00; 4.000,00; "
      "500,00; 4.500,00; -800,00; 3.700,00#";
  std::string xlsx = XlsxExporter().save_list(title, data, folder_);
  EXPECT_EQ(xlsx.rfind(folder_ + "lista_", 0), 0u);
  EXPECT_EQ(xlsx.substr(xlsx.size() - 5), ".xlsx");
  Sheet s = read_xlsx(xlsx);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0][0].text, title);
  EXPECT_EQ(s[1][12].text, "Líquido");
  EXPECT_EQ(s[2][0].text, "José da Conceição");
  EXPECT_DOUBLE_EQ(s[2][11].number, -800);
  EXPECT_DOUBLE_EQ(s[2][6].number, 40238);  // 01/03/2010

  std::string pdf = PdfExporter({60, 20, 40, 40, 40, 40, 20, 20, 20, 20, 20, 20, 20}).save_list(title, data, folder_);
  std::string text = testing::pdf_text(pdf);
  EXPECT_NE(text.find("José da Conceição"), std::string::npos);
  EXPECT_NE(text.find("Prefeitura de Exemplo"), std::string::npos);

  auto rows = read_csv(CsvExporter().save_list(title, data, folder_));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2][11], "-800,00");
  // Two exports never share a name.
  EXPECT_NE(XlsxExporter().save_list(title, data, folder_), xlsx);
}

TEST_F(ExportFiles, TextTheFormatsCannotHoldIsMadeFit) {
  // Database text with control characters and bytes that are not UTF-8.
  std::string data = std::string("Nome; Obs#Ana\x01Maria; a\xff\xc3" "b#");
  std::string xlsx = XlsxExporter().save_list("", data, folder_);
  Sheet s = read_xlsx(xlsx);  // the reader refuses XML that is not well formed
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1][0].text, "Ana Maria");
  EXPECT_EQ(s[1][1].text, "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
  // A cell holds at most 32,767 characters; the text is cut, not lost.
  std::string longer;
  for (int i = 0; i < 20000; ++i) longer += "ção";
  std::string html = "<table><tr><td>" + longer + "</td></tr></table>";
  s = read_xlsx(XlsxExporter().save_html(html, "longo", folder_));
  const std::string& cut = s.at(0).at(0).text;
  EXPECT_EQ(cut.size(), 32766u / 3 * 5 + 2);  // 10,922 times "ção" (5 bytes), then "ç"
  EXPECT_TRUE(cut == longer.substr(0, cut.size()));
}

TEST_F(ExportFiles, FailuresAreErrorsAndLeaveNothingBehind) {
  EXPECT_THROW(CsvExporter().save_html("<table></table>", "a/b", folder_), Error);
  try {
    CsvExporter().save_html("<table></table>", "x", "/proc/lumetra-none/files/");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrPathNotFound);
  }
  // A name planted as a link is replaced, not written through.
  std::string victim = folder_ + "../victim.txt";
  CsvExporter().save_html("<table><tr><td>a</td></tr></table>", "first", folder_);
  ASSERT_EQ(symlink(victim.c_str(), (folder_ + "link.csv").c_str()), 0);
  CsvExporter().save_html("<table><tr><td>a</td></tr></table>", "link", folder_);
  EXPECT_NE(access(victim.c_str(), F_OK), 0);
  EXPECT_EQ(read_csv(folder_ + "link.csv").at(0).at(0), "a");
}

TEST_F(ExportFiles, AWriteCutShortIsAnErrorAndKeepsTheEarlierFile) {
  const std::string small = make_report(0).html;
  const std::string large = make_report(4000).html;
  for (int kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE(kind);
    auto exporter = exporter_for_kind(kind);
    std::string path = exporter->save_html(small, "r", folder_);
    const std::string earlier = testing::read_file(path);
    // The size the large report takes; XLSX is allowed twice its packed size
    // (its temporary parts are many times larger), the others half of it.
    std::string probe = exporter->save_html(large, "probe", folder_);
    rlim_t size = rlim_t(std::filesystem::file_size(probe));
    std::filesystem::remove(probe);
    const std::set<std::string> before = names_in(folder_);
    {
      FileSizeLimit limit(kind == 1 ? size * 2 : size / 2);
      try {
        exporter->save_html(large, "r", folder_);
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrPathFileAccess) << e.description();
        // It names the file by its name in the export folder, not its path.
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_NE(e.description().find(" " + name), std::string::npos) << "names the file: " << e.description();
        EXPECT_EQ(e.description().find('/'), std::string::npos) << "names a path: " << e.description();
      }
    }
    EXPECT_TRUE(testing::read_file(path) == earlier) << "the earlier file changed";
    EXPECT_EQ(names_in(folder_), before) << "a temporary file was left";
  }
}

// A temporary file a killed writer left is removed by the next export once
// it is an hour old; a younger one may still be written.
TEST_F(ExportFiles, StaleTemporaryFilesAreRemoved) {
  CsvExporter().save_html("<table><tr><td>a</td></tr></table>", "first", folder_);
  for (const char* name : {".lmt-velho1.part", ".lmt-velho2.part.Ab12Cd", ".lmt-novo.part", ".outro"}) {
    testing::write_file(folder_ + name, "x");
  }
  const time_t old = time(nullptr) - 3601;
  for (const char* name : {".lmt-velho1.part", ".lmt-velho2.part.Ab12Cd", ".outro"}) {
    timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder_ + name).c_str(), times, 0), 0);
  }
  CsvExporter().save_html("<table><tr><td>a</td></tr></table>", "second", folder_);
  EXPECT_EQ(names_in(folder_), (std::set<std::string>{".lmt-novo.part", ".outro", "first.csv", "second.csv"}));
}

}  // namespace
}  // namespace lumetra::exporter
