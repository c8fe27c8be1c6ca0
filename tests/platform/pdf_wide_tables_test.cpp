// Wide tables in PDF, read back with pdftotext -layout as a visitor would
// copy them: the tender list (eleven columns, an icon column under the
// heading "Possui Anexo", long objects), the payroll (amounts in every
// other column), the active staff list in its given proportions, and a
// table too wide for any readable type. Every word, date and amount must
// come out whole, a cell wrapping only between words.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/mod_basico.h"
#include "platform/exporter/exporter.h"
#include "support/exported_files.h"

namespace lumetra::exporter {
namespace {

// "R$ " text of an amount in cents, as the reports write it.
std::string money(long cents) {
  return lumetra::FormataMoeda(lumetra::Variant(lumetra::Currency::from_scaled(int64_t(cents) * 100)), 2);
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A table as the report model writes it: a title row over every column,
// one heading row, the body rows, a totals row, then the export banner.
struct Table {
  std::string html;
  std::set<std::string> words;  // every word of every cell

  Table(const std::string& title, const std::vector<std::string>& headings) {
    note(title);
    html = "<table id=\"tbTabela\"><tr><th class=\"Class_TituloCorFundo\" colspan='" +
           std::to_string(headings.size()) + "' align='center'><div>" + title + "</div></th></tr><tr Class='Class_TituloRel'>";
    for (const std::string& h : headings) {
      html += "<th align=\"center\">" + h + "</th>";
      note(h);
    }
    html += "</tr>";
  }
  void row(const std::vector<std::string>& cells, const char* tag = "td") {
    html += "<tr Class=\"Class_Relatorio\">";
    for (const std::string& c : cells) {
      html += std::string("<") + tag + " align=\"left\">" + c + "</" + tag + ">";
      if (c.find('<') == std::string::npos) note(c);
    }
    html += "</tr>";
  }
  std::string finish() {
    html += "</table><table><tr><td>VARELO LM - 01/02/2023 10:00:00 - relatorio</td></tr></table>";
    note("VARELO LM - 01/02/2023 10:00:00 - relatorio");
    return html;
  }
  void note(const std::string& text) {
    for (const std::string& w : words_of(text)) words.insert(w);
  }
};

// Every word pdftotext reads is a word of some cell: none was broken.
void expect_words_whole(const std::string& text, const std::set<std::string>& words) {
  size_t broken = 0;
  for (const std::string& w : words_of(text)) {
    if (!words.contains(w) && ++broken <= 5) ADD_FAILURE() << "broken or unknown word: \"" << w << "\"";
  }
  EXPECT_EQ(broken, 0u);
}

// Whether `piece` stands whole on one line of `text`.
bool on_one_line(const std::string& text, const std::string& piece) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(piece) != std::string::npos) return true;
  }
  return false;
}

class PdfWideTables : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing::make_temp_folder() + "/files/"; }
  std::string pdf_text_of(const std::string& html) {
    return testing::pdf_text(PdfExporter().save_html(html, "relatorio", folder_));
  }
  std::string folder_;
};

// The tender list of the portal, with objects of the length real ones have.
TEST_F(PdfWideTables, TenderListKeepsHeadingsDatesAndAmountsWhole) {
  Table t("Licitações", {"Unidade Gestora", "Nr do Processo", "Modalidade", "Nr da Modalidade", "Tipo",
                         "Situação do Processo", "Data de Julgamento", "Data de Homologação", "Objeto / Desc.",
                         "Valor", "Possui Anexo"});
  const char* units[] = {"Fundo Municipal de Assistência Social", "Prefeitura Municipal de Vale Verde"};
  const char* objects[] = {"Aquisição de materiais de expediente",
                           "Contratação de empresa especializada para a manutenção preventiva e corretiva dos "
                           "equipamentos de climatização das unidades básicas de saúde"};
  const long amounts[] = {123456, 1950000, 123456789, 0};
  std::vector<std::string> shown;
  long total = 0;
  for (int i = 0; i < 12; ++i) {
    std::string amount = money(amounts[i % 4]);
    shown.push_back(amount);
    total += amounts[i % 4];
    t.row({units[i % 2], std::to_string(i + 1) + "/2015", i % 3 ? "Concorrência" : "Pregão Presencial",
           std::to_string(i + 1) + "/2015", "Menor Preço", "Concluída", "02/03/2015", "20/03/2015", objects[i % 2],
           amount, i % 2 ? "<img border='0' src='Imagens/anexo.png' width='18px' height='18px'>" : " "});
  }
  t.row({"Totais", "", "", "", "", "", "", "", "", money(total), ""});
  shown.push_back(money(total));
  std::string text = pdf_text_of(t.finish());
  expect_words_whole(text, t.words);
  for (const std::string& amount : shown) EXPECT_TRUE(on_one_line(text, amount)) << amount;
  // The headings wrap between their words, if at all.
  EXPECT_TRUE(on_one_line(text, "Nr do") || on_one_line(text, "Nr do Processo"));
  EXPECT_TRUE(on_one_line(text, "Processo"));
  EXPECT_TRUE(on_one_line(text, "Possui"));
  EXPECT_TRUE(on_one_line(text, "Anexo"));
}

// The same list with short texts leaves the page room for its headings:
// each comes out whole on one line.
TEST_F(PdfWideTables, HeadingsOnOneLineWhereThePageHasRoom) {
  Table t("Licitações", {"Unidade Gestora", "Nr do Processo", "Modalidade", "Nr da Modalidade", "Tipo",
                         "Situação do Processo", "Data de Julgamento", "Data de Homologação", "Objeto / Desc.",
                         "Valor", "Possui Anexo"});
  for (int i = 0; i < 3; ++i) {
    t.row({"Prefeitura", "7/2015", "Convite", "7/2015", "Preço", "Concluída", "02/03/2015", "20/03/2015",
           "Aquisição de material escolar para as escolas municipais de ensino fundamental", money(123456), " "});
  }
  std::string text = pdf_text_of(t.finish());
  expect_words_whole(text, t.words);
  for (const char* heading : {"Possui Anexo", "Nr do Processo", "Nr da Modalidade"}) {
    EXPECT_TRUE(on_one_line(text, heading)) << heading;
  }
  EXPECT_TRUE(on_one_line(text, "R$ 1.234,56"));
}

// The payroll: six amounts a row; none wraps after its "R$".
TEST_F(PdfWideTables, PayrollAmountsStayWhole) {
  Table t("Salários por Colaborador", {"Matrícula", "Tipo da Folha", "Nome", "Cargo", "Vínculo Empregatício",
                                       "Salário Base", "Proventos", "Vantagens", "Vencimentos Totais", "Descontos",
                                       "Líquido"});
  std::vector<std::string> shown;
  for (int i = 0; i < 20; ++i) {
    std::vector<std::string> cells = {"000010" + std::to_string(10 + i) + " / 1", "Folha Mensal",
                                      i % 2 ? "CARLA BARBOSA SANTOS" : "ANA D'ÁVILA COSTA",
                                      i % 2 ? "PROFESSOR DE EDUCAÇÃO BÁSICA" : "AUXILIAR ADMINISTRATIVO",
                                      i % 3 ? "EFETIVOS" : "COMISSIONADOS"};
    for (long cents : {190550L + i, 199090L, 4762L, 199090L + 4762, -25150L, 173940L * (i + 1)}) {
      cells.push_back(money(cents));
      shown.push_back(money(cents));
    }
    t.row(cells);
  }
  std::string text = pdf_text_of(t.finish());
  expect_words_whole(text, t.words);
  for (const std::string& amount : shown) EXPECT_TRUE(on_one_line(text, amount)) << amount;
  EXPECT_TRUE(on_one_line(text, "R$ 1.905,50"));
}

// The active staff list in its thirteen proportions: words that need more
// than the page at the normal type take a smaller one, and stay whole.
TEST_F(PdfWideTables, StaffListInItsProportions) {
  const std::string title = "Tessaly - Quarvela - PREFEITURA MUNICIPAL DE VALE VERDE - 2015/10";
  std::string data =
      "Nome; Matrícula; Cargo; Lotação; Vínculo; Situação; Admissão; Salário Base; Proventos; Vantagens; Proventos "
      "Totais; Descontos; Líquido#";
  for (int i = 0; i < 30; ++i) {
    data += "ADRIANA NASCIMENTO FILHO; 000221" + std::to_string(10 + i) +
            " / 1; AUXILIAR ADMINISTRATIVO; ESCOLA MUNICIPAL MONTEIRO LOBATO; COMISSIONADOS; Em atividade; "
            "21/01/1995; 2409,00; 2409,00; 47,62; 2456,62; 264,99; 2191,63#";
  }
  std::set<std::string> words;
  std::string fields = title + " " + data;
  for (char& ch : fields) {
    if (ch == ';' || ch == '#') ch = ' ';
  }
  for (const std::string& w : words_of(fields)) words.insert(w);
  std::string pdf = PdfExporter({60, 20, 40, 40, 40, 40, 20, 20, 20, 20, 20, 20, 20}).save_list(title, data, folder_);
  std::string text = testing::pdf_text(pdf);
  expect_words_whole(text, words);
  EXPECT_TRUE(on_one_line(text, "21/01/1995"));
  EXPECT_TRUE(on_one_line(text, "ADMINISTRATIVO"));
}

// Forty columns of amounts: even the floor of the type is too large for
// their words, so the type is what they need, and nothing breaks.
TEST_F(PdfWideTables, TooManyColumnsForTheFloorType) {
  std::vector<std::string> headings;
  for (int c = 0; c < 40; ++c) headings.push_back("Mês " + std::to_string(c + 1));
  Table t("Receitas", headings);
  std::vector<std::string> shown;
  for (int r = 0; r < 5; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < 40; ++c) cells.push_back(money(12345678L * (c + 1) + r));
    shown.insert(shown.end(), cells.begin(), cells.end());
    t.row(cells);
  }
  std::string text = pdf_text_of(t.finish());
  expect_words_whole(text, t.words);
  for (const std::string& amount : shown) EXPECT_TRUE(on_one_line(text, amount)) << amount;
}

// Texts at the edges of the amount rule: a lone "R$", a sign, amounts in
// a sentence and after a line break, a no-break space. They come out as
// written, and each amount whole.
TEST_F(PdfWideTables, AmountsInsideTextAndOddCells) {
  Table t("Notas", {"Descrição", "Valor"});
  const std::vector<std::string> cells = {"R$", "R$ -", "R$ 5.", "-R$ 1,00", "R$ -1.234,50",
                                          "Pago R$ 2.500,00 em 2023, resta R$ 10,00.", "Linha um\nR$ 3,00"};
  for (const std::string& c : cells) t.row({c, "R$\xC2\xA0" "7,50"});
  std::string text = pdf_text_of(t.finish());
  for (const char* piece : {"R$ -1.234,50", "-R$ 1,00", "Pago R$ 2.500,00 em 2023, resta R$ 10,00.", "R$ 3,00",
                            "R$ 5."}) {
    EXPECT_TRUE(on_one_line(text, piece)) << piece;
  }
  EXPECT_TRUE(on_one_line(text, "R$ 7,50"));  // pdftotext reads a no-break space as a blank
}

}  // namespace
}  // namespace lumetra::exporter
