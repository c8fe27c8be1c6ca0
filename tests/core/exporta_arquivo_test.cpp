// ExportaArquivo as the host reaches it: the bare-name rule, the banner, the
// file in the export folder and the download div.
#include "core/exporta_arquivo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "platform/variant/error.h"
#include "support/exported_files.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

// The tests export one small report through ExportaArquivo and check two results, the div it
// returns and the file in the export folder. The fixture holds a warehouse of its own for each
// test, so files from one test cannot satisfy another. The CSV kind is read back where the content
// matters, because its rows compare as plain text. The kind number picks the extension, and the
// name is reduced and checked before it is used.
const char* const kReport =
    "<table id=\"tbTabela\" legenda=\"\"><tr Class='Class_TituloRel'><th>Descrição</th><th>Valor</th></tr>"
    "<tr><td>Manutenção</td><td>R$ -1.234,50</td></tr><tr><td>Totais</td><td>R$ -1.234,50</td></tr></table>";

class ExportaArquivoTest : public ::testing::Test {
 protected:
  std::string call(const std::string& html, int16_t kind, const std::string& name) {
    return ExportaArquivo(html, kind, name);
  }
  bool exists(const std::string& name) const { return access((files_ + name).c_str(), F_OK) == 0; }

  // Has to stay above root_ and files_: members are initialised in declaration order, and both
  // read from it.
  testing::TestWarehouse w_;  // the component's folder <root>/bin, exports in <root>/files/
  std::string root_ = w_.root(), files_ = w_.files();
};

TEST_F(ExportaArquivoTest, WritesEachKindAndAnswersWithTheDownloadDiv) {
  // The blank first entry lets the kind index the array directly, so kind 3 is relatorio.csv.
  const char* names[] = {"", "relatorio.xlsx", "relatorio.pdf", "relatorio.csv", "relatorio.odt", "relatorio.ods"};
  for (int16_t kind = 1; kind <= 5; ++kind) {
    EXPECT_EQ(call(kReport, kind, "relatorio"), std::string("<div id=\"file\">files/") + names[kind] + "</div>");
    EXPECT_TRUE(exists(names[kind])) << names[kind];
  }
  // The banner is the last row: product, date and time, file name.
  auto rows = testing::read_csv(files_ + "relatorio.csv");
  // One header row, two body rows and the banner.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Manutenção", "R$ -1.234,50"}));
  EXPECT_TRUE(std::regex_match(rows[3][0], std::regex("VARELO LM - \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - relatorio")))
      << rows[3][0];
}

TEST_F(ExportaArquivoTest, OtherKindsWriteNothing) {
  // An unknown kind is no error: the div then names the bare folder.
  for (int16_t kind : {0, 6, -1}) EXPECT_EQ(call(kReport, kind, "nada"), "<div id=\"file\">files/</div>");
  EXPECT_FALSE(exists("nada"));
  EXPECT_FALSE(exists("nada.csv"));
}

TEST_F(ExportaArquivoTest, NameKeepsOnlyItsLastPart) {
  struct {
    const char* given;
    // Both slash styles separate parts. A dot left in the name turns into "_", as in win_ini.csv,
    // unless it belongs to the extension of the kind asked for, as in rel.csv.
    const char* written;
  } cases[] = {{"../../etc/passwd", "passwd.csv"}, {"..\\..\\windows\\win.ini", "win_ini.csv"},
               {"a/b\\c", "c.csv"}, {"/abs/rel.csv", "rel.csv"}, {"pagina.php", "pagina_php.csv"}};
  for (const auto& c : cases) {
    EXPECT_EQ(call(kReport, 3, c.given), std::string("<div id=\"file\">files/") + c.written + "</div>") << c.given;
    EXPECT_TRUE(exists(c.written)) << c.written;
  }
  EXPECT_NE(access((root_ + "/etc").c_str(), F_OK), 0);
}

TEST_F(ExportaArquivoTest, RefusedNames) {
  for (const char* bad : {"", "/", "\\", "x/..", "x\\.", "dir/", "a\nb", "a\x1b[0m", "../x\r"}) {
    SCOPED_TRACE(bad);
    // Kind 0 writes no file, yet the name is still refused, so the check must not depend on the
    // kind.
    for (int16_t kind : {3, 0}) {
      try {
        call(kReport, kind, bad);
        ADD_FAILURE() << "accepted";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), 52);
      }
    }
  }
}

TEST_F(ExportaArquivoTest, NameIsTextInTheDivAndTheBanner) {
  std::string div = call(kReport, 3, "<b>x</b>&y");
  // "/" of "</b>" splits the name: the bare part is "b>&y".
  EXPECT_EQ(div, "<div id=\"file\">files/b&gt;&amp;y.csv</div>");
  div = call(kReport, 3, "<img src=x onerror=alert(1)>");
  EXPECT_EQ(div, "<div id=\"file\">files/&lt;img src=x onerror=alert(1)&gt;.csv</div>");
  // The file keeps the raw name; only the div is escaped.
  auto rows = testing::read_csv(files_ + "<img src=x onerror=alert(1)>.csv");
  EXPECT_NE(rows.back()[0].find(" - <img src=x onerror=alert(1)>"), std::string::npos);
}

// The banner is itself an HTML table, hence the escaped name. Reading that table for the export
// turns the reference back into the character, which is why the CSV row above holds the raw name.
TEST(ExportBanner, Layout) {
  EXPECT_TRUE(std::regex_match(export_banner("a&b"),
                               std::regex("<table><tr><td>VARELO LM - \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - a&amp;b</td></tr></table>")));
}

}  // namespace
}  // namespace lumetra
