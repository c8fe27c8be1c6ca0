// The creditors view against a small warehouse: whole pages of the creditor
// list and of a creditor's commitments (golden files), the statements and
// values sent, the columns by view, year and screen entry, links, paging of
// each table, subtotals, exports, the detail door by commitment type, error
// texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include "expense/cp_credores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "expense/commitment_page_fixture.h"
#include "expense/credores_fixture.h"
#include "expense/empenho.h"
#include "expense/page_checks.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

using testing::count;
using testing::CreditorWarehouse;
using testing::expect_golden;
using testing::links;
using testing::sent_calls;

// Each report gets this as its URLLink, and the row links are expected to start with it unchanged.
// The commitment pager links do not: they carry visao=1, so their expected text is spelled out
// separately in the paging test.
const char* const kLink = "Credores.aspx?visao=2";

// Collects the header texts by matching the cell markup literally, two spaces after "th" included.
// A header written with other spacing, or with markup inside it, is not matched, so the counts and
// the .at(0) lookups in the tests depend on the exact form of the tag.
std::vector<std::string> captions(const std::string& html) {
  std::vector<std::string> out;
  std::regex th("<th  align=\"center\"[^>]*>([^<]*)</th>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), th); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

// The row links of commitments of type `type`.
size_t of_type(const std::string& html, const std::string& type) {
  // Each comparison adds 0 or 1. The test on the end of the link works because tipoempenho is its
  // last parameter; a parameter written after it would turn every count into 0.
  size_t n = 0;
  for (const auto& l : links(html)) n += l.ends_with("&tipoempenho=" + type);
  return n;
}

// The creditor list's arguments as the creditors view passes them.
struct Lista {
  // The defaults describe a whole year for unit 3, with "-1" standing for no filter.
  // SomaTipoEmpenho goes out unchanged as @TipoEmpenho, and itensPorPagina 0 selects pages of 100
  // rows. A test changes only the fields it is about.
  int16_t layoutCPF = 0, layoutCNPJ = 0;
  std::string Ano = "2012", mesInicial = "1", mesFinal = "12", UnidadeGestora = "3", Empenho = "-1",
              NrCGCCPF = "-1", NomeFornecedor = "-1", DataInicial = "-1", DataFinal = "-1", SomaTipoEmpenho = "7",
              UsaDepartamento = "N";
  int16_t numeroPaginaAtual = 1;
  std::string codigoHistorico = "HC", TipoDespesa = "0";
  int32_t itensPorPagina = 0;
  int16_t tipoArquivo = 0;
  std::string CargoBeneficiario = "", telaChamante = "Tela_CredoresFiltro";

  // The parameters are passed by position and many neighbours share a type, so two swapped
  // arguments would still compile. The order here has to follow the declaration of the method.
  std::string run(CPCredores& c) {
    return c.MontaCredoresFornecedorUG(layoutCPF, layoutCNPJ, Ano, mesInicial, mesFinal, UnidadeGestora, Empenho,
                                       NrCGCCPF, NomeFornecedor, DataInicial, DataFinal, SomaTipoEmpenho,
                                       UsaDepartamento, numeroPaginaAtual, codigoHistorico, TipoDespesa,
                                       itensPorPagina, tipoArquivo, CargoBeneficiario, telaChamante);
  }
};

// A creditor's commitments, as the list's links lead to them.
struct Empenhos {
  // Fornecedor and Id_fornecedor are separate values: the list writes them into its links as
  // forug=501 and IdFornecedor=71. The empty NomeFornecedor, NrCGCCPF and Empenho are expected to
  // reach the procedure as "-1".
  std::string Ano = "2012", mesInicial = "-1", mesFinal = "-1", UnidadeGestora = "3", Fornecedor = "501",
              DataInicial = "-1", DataFinal = "-1", TipoEmpenho = "-1", NomeFornecedor = "", NrCGCCPF = "",
              Empenho = "", UsaDepartamento = "N";
  // The pages belong to the first, second and third table shown, not to commitment types 1, 2 and
  // 3. Which type p1 pages depends on the types selected and on the order the type table returns
  // them.
  int16_t p1 = 1, p2 = 1, p3 = 1;
  std::string codigoHistorico = "HE";
  int16_t tipoArquivo = 0;
  int32_t Id_fornecedor = 71;
  int16_t TipoDespesa = 0;

  std::string run(CPCredores& c) {
    return c.MontaCredoresFornecedorUGEmpenho(Ano, mesInicial, mesFinal, UnidadeGestora, Fornecedor, DataInicial,
                                              DataFinal, TipoEmpenho, NomeFornecedor, NrCGCCPF, Empenho,
                                              UsaDepartamento, p1, p2, p3, codigoHistorico, tipoArquivo,
                                              Id_fornecedor, TipoDespesa);
  }
};

class CPCredoresTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so every test starts with its own
  // warehouse object and adds the rows it needs itself.
  CreditorWarehouse wh;
  // Returns a new object on every call, so strSQL and other state left by one run cannot reach the
  // next case. The four properties have to be set before a Monta method is called.
  std::shared_ptr<CPCredores> report() {
    auto r = std::make_shared<CPCredores>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  }
};

// "%P" holds the place of the procedure name, which depends on the year. The eleven placeholders
// pair with the first eleven values of the test below; what follows @UsaDepartamento varies and is
// appended from the case's tail.
const std::string kListCall =
    "exec %P @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @Empenho = ?, @NrCGCCPF = ?,"
    " @NomeFornecedor = ?, @DataInicial = ?, @DataFinal = ?, @TipoEmpenho = ?, @UsaDepartamento = ?";

// Between 2012 and 2013 the list changes procedure, parameters and column count together, so each
// case checks all three. A change that moves one of them to another year without the others fails
// here.
TEST_F(CPCredoresTest, CreditorListBeforeAndAfterTheSwitch) {
  struct Case {
    const char* year;
    const char* tipo;
    const char* tail;
    std::vector<std::string> extra;
    size_t columns;
  };
  // CargoBeneficiario is set in all cases but is expected only in the 2013 call. In 2012 nature
  // "0" leaves @TipoDespesa out and nature "1" sends it; in 2013 an empty nature is sent as "0".
  const Case cases[] = {
      {"2012", "0", ", @TelaChamante = ?", {}, 6},
      {"2012", "1", ", @TipoDespesa = ?, @TelaChamante = ?", {"1"}, 6},
      {"2013", "", ", @TipoDespesa = ?, @CargoBeneficiario = ?, @TelaChamante = ?", {"0", "Prefeito"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + " " + c.tipo);
    auto r = report();
    Lista a;
    a.Ano = c.year;
    a.TipoDespesa = c.tipo;
    a.CargoBeneficiario = "Prefeito";
    // The scope has to be open before the run, since the statements are read back from it
    // afterwards.
    db::TraceScope trace;
    std::string html = a.run(*r);
    // The golden file is named by year alone. The 2012 case of nature 1 would share the file of
    // nature 0, so it is compared by statement and values only.
    if (std::string(c.tipo) != "1") expect_golden(std::string("credores_lista_") + c.year, html);
    auto calls = sent_calls(trace);
    ASSERT_EQ(calls.size(), 1u);
    std::string sql = kListCall;
    sql.replace(sql.find("%P"), 2,
                std::string(c.year) == "2013" ? "up_CP_Credores_Fornecedores_NBCASP" : "up_CP_Credores_Fornecedores");
    sql += c.tail;
    EXPECT_EQ(calls[0].sql, sql);
    // strSQL keeps the text with its placeholders, the same text that was sent, and never the
    // values put into it.
    EXPECT_EQ(r->strSQL, sql);
    std::vector<std::string> values = {c.year, "1", "12", "3", "-1", "-1", "-1", "-1", "-1", "7", "N"};
    // The optional values sit between the eleven fixed ones and the calling screen, matching the
    // order of the names in the tail. For 2013 the list ends "N", "0", "Prefeito",
    // "Tela_CredoresFiltro".
    values.insert(values.end(), c.extra.begin(), c.extra.end());
    values.push_back("Tela_CredoresFiltro");
    EXPECT_EQ(calls[0].values, values);
    EXPECT_EQ(captions(html).size(), c.columns);
    std::string base = std::string(kLink) + "&ano=" + c.year +
                       "&mesinicial=1&mesfinal=12&unidadegestora=3&datainicial=-1&datafinal=-1&forug=";
    if (std::string(c.year) == "2012") {
      // The second creditor has no supplier id: its link keeps the parameter with an empty value
      // instead of dropping it. Both links carry numpaghist=1, the page of the list they were
      // opened from.
      EXPECT_EQ(links(html), (std::vector<std::string>{base + "501&numpaghist=1&IdFornecedor=71",
                                                       base + "502&numpaghist=1&IdFornecedor="}));
    }
  }
}

TEST_F(CPCredoresTest, CreditorListTaxpayerNumbersByKindAndLayout) {
  struct Case {
    int16_t cpf, cnpj;
    const char* company;
    const char* person;
  };
  // Layout 0 writes the number with its punctuation, and layout 2 puts the kind of person in place
  // of the number. Company and person have separate layout arguments, so each case checks one text
  // of either kind.
  const Case cases[] = {
      {0, 0, "12.345.678/0001-95", "123.456.789-09"},
      {2, 2, "PESSOA JURÍDICA", "PESSOA FÍSICA"},
  };
  for (const Case& c : cases) {
    auto r = report();
    Lista a;
    a.layoutCPF = c.cpf;
    a.layoutCNPJ = c.cnpj;
    std::string html = a.run(*r);
    EXPECT_NE(html.find(c.company), std::string::npos) << html;
    EXPECT_NE(html.find(c.person), std::string::npos) << html;
  }
  // A Null person kind is kind 0: the ten-digit number reads as a CPF.
  auto r = report();
  Lista a;
  a.Ano = "2013";
  std::string html = a.run(*r);
  // The view returns a failure as text starting with "Um Erro" instead of throwing, so a run that
  // merely returns proves nothing. Looking for that text is how the tests tell a page from an
  // error.
  EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html;
}

TEST_F(CPCredoresTest, CreditorListTransfersAndDailyViews) {
  struct Case {
    const char* tipo;
    const char* data;
    const char* title;
    const char* first_caption;
    const char* legend;
    const char* name;
  };
  // Nature "4" is the transfers view that puts a group text before the name and leaves the legend
  // empty; "41" has the same title but plain names. For nature "0" a start date other than "-1"
  // gives the daily title, and the empty string counts as such a date.
  const Case cases[] = {
      {"4", "-1", "Transferências Concedidas", "Transferência/Nome", "legenda=\"\"",
       "Contribuições/Construtora Alfa &amp; Filhos Ltda"},
      {"41", "-1", "Transferências Concedidas", "Nome", "Credor: ", ">Construtora Alfa &amp; Filhos Ltda<"},
      {"0", "01/03/2012", "Movimentação Diária - Credores", "Nome", "Credor: ", ">Maria &lt;da&gt; Silva<"},
      {"0", "", "Movimentação Diária - Credores", "Nome", "Credor: ", ">Maria &lt;da&gt; Silva<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.data);
    auto r = report();
    Lista a;
    a.TipoDespesa = c.tipo;
    a.DataInicial = c.data;
    std::string html = a.run(*r);
    EXPECT_NE(html.find(c.title), std::string::npos) << html;
    EXPECT_EQ(captions(html).at(0), c.first_caption);
    EXPECT_NE(html.find(c.name), std::string::npos) << html;
    auto l = links(html);
    ASSERT_EQ(l.size(), 2u);
    // An empty start date is left out of the link altogether, while "-1" is written as it is.
    if (std::string(c.data) == "") {
      EXPECT_EQ(l[0].find("datainicial"), std::string::npos) << l[0];
    } else {
      // A leading '0' picks out the case with a real date. Its slashes are encoded twice: "/"
      // becomes "%2F", and the "%" of that becomes "%25", which gives "%252F".
      EXPECT_NE(l[0].find(std::string("&datainicial=") + (c.data[0] == '0' ? "01%252F03%252F2012" : c.data)),
                std::string::npos)
          << l[0];
    }
  }
  // Nature 44 in the transfers view keeps the plain name.
  auto r = report();
  Lista a;
  a.TipoDespesa = "4";
  std::string html = a.run(*r);
  EXPECT_NE(html.find(">Maria &lt;da&gt; Silva<"), std::string::npos) << html;
}

TEST_F(CPCredoresTest, CreditorListPaging) {
  wh.add_creditors(2014, 25);
  struct Case {
    int32_t size;
    int16_t page;
    size_t rows;
    const char* position;  // "" none
  };
  // With 25 creditors and 10 a page there are three pages, and page 3 holds rows 21 to 25, hence 5
  // links. With 25 a page everything fits on page 1, so page 2 is empty and the bar is left out.
  const Case cases[] = {
      {10, 3, 5, "Página 3 de 3"},
      {25, 2, 0, ""},     // a full page, page 2 asked: nothing shown, no bar
      {0, 3, 25, ""},     // 100 a page: page 1 whatever was asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    auto r = report();
    Lista a;
    a.Ano = "2014";
    a.itensPorPagina = c.size;
    a.numeroPaginaAtual = c.page;
    std::string html = a.run(*r);
    EXPECT_EQ(links(html).size(), c.rows);
    // The test on the first character tells an empty position from a text; the bar must be there
    // exactly when the case names one.
    EXPECT_EQ(html.find("txtPaginacao") != std::string::npos, *c.position != 0);
    if (*c.position) {
      EXPECT_NE(html.find(std::string("<div id=\"txtPaginacao\" style=\"display:none;\">") + c.position + "</div>"),
                std::string::npos);
      // On the last page the bar leads back to page 2 but must not offer page 4. The row links
      // carry the current page as numpaghist.
      EXPECT_NE(html.find("&numpag=2"), std::string::npos);
      EXPECT_EQ(html.find("&numpag=4"), std::string::npos);
      EXPECT_NE(links(html)[0].find("&numpaghist=3"), std::string::npos);
    }
    if (c.size == 0) {
      // Page 3 was asked for, but the link carries page 1, the page really shown.
      EXPECT_NE(links(html)[0].find("&numpaghist=1"), std::string::npos);
    }
    EXPECT_NE(html.find("Nota Explicativa:"), std::string::npos);
  }
}

TEST_F(CPCredoresTest, CreditorListEmptyExportAndTable) {
  // The same message comes back whether a page (0) or a file (1) was asked for. An export without
  // rows must not leave a file behind.
  for (int16_t kind : {0, 1}) {
    auto r = report();
    Lista a;
    a.Ano = "2010";
    a.tipoArquivo = kind;
    std::string html = a.run(*r);
    EXPECT_NE(html.find("Não há informações de empenho para o filtro selecionado."), std::string::npos) << html;
    // The folder may not exist yet, and both states count as no file written. This check has to
    // come before the export further down, which does write one.
    EXPECT_TRUE(!std::filesystem::exists(wh.warehouse().files()) || std::filesystem::is_empty(wh.warehouse().files()));
  }
  auto r = report();
  Lista a;
  a.tipoArquivo = 1;
  std::string path = a.run(*r);
  // With tipoArquivo 1 the return value is the path of the file instead of HTML. rfind with
  // position 0 looks only at the start of the text, so comparing with 0 means "starts with".
  EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  std::string file = testing::read_file(path);
  EXPECT_NE(file.find("Construtora Alfa"), std::string::npos);
  EXPECT_EQ(file.find("Nota Explicativa"), std::string::npos);
  a.tipoArquivo = -1;
  std::string table = a.run(*r);
  // A few characters may come before the table, but its tag must begin within the first 40. A
  // missing tag also fails, because npos is far larger than 40.
  EXPECT_EQ(table.rfind("<table", 0) == 0 || table.find("<table") < 40, true) << table.substr(0, 80);
  EXPECT_EQ(table.find("Nota Explicativa"), std::string::npos);
}

TEST_F(CPCredoresTest, CreditorListErrorsAndHostileValues) {
  auto r = report();
  Lista a;
  // A year that is not a number ends in error text, and so does the nature "abc" further down. The
  // same object is used again after each failure, so an error must not spoil the next run.
  a.Ano = "SELECIONE";
  std::string html = a.run(*r);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Credor - 13 - ", 0), 0u) << html;
  a.Ano = "2012";
  a.TipoDespesa = "abc";
  html = a.run(*r);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Credor - 13 - ", 0), 0u) << html;

  // A name filter with markup is bound and written into links encoded.
  a.TipoDespesa = "0";
  a.NomeFornecedor = " a'><script> ";
  db::TraceScope trace;
  html = a.run(*r);
  // Index 6 is the seventh placeholder, @NomeFornecedor. The bound value keeps its outer spaces,
  // while the link below starts directly with "a": there the text is trimmed and then encoded
  // twice, so "'" becomes "%27" and then "%2527".
  EXPECT_EQ(sent_calls(trace).at(0).values.at(6), " a'><script> ");
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(links(html).at(0).find("&fornome=a%2527%253E%253Cscript%253E"), std::string::npos) << links(html).at(0);

  // A stored name cannot add an alignment or an attribute to its cell.
  a.Ano = "2013";
  a.NomeFornecedor = "-1";
  html = a.run(*r);
  // The name stored for 2013 holds double bars followed by an alignment word and an attribute.
  // Each "|" has to come out as "&#124;", so the whole name stays text inside the cell.
  EXPECT_NE(html.find("x&#124;&#124;right&#124;&#124;onclick=alert(1)"), std::string::npos) << html;
  EXPECT_EQ(html.find("onclick=alert(1)\""), std::string::npos);
}

// One text serves the calls of all types, and only the @TipoEmpenho value differs. The statement
// names the type before the two dates, although the method takes the dates first, so the value
// lists below follow the statement and not the arguments.
const std::string kCommitmentCall =
    "exec up_CP_Credores_Empenhos @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @Fornecedor = ?,"
    " @TipoEmpenho = ?, @DataInicial = ?, @DataFinal = ?, @Empenho = ?, @NrCGCCPF = ?, @NomeFornecedor = ?,"
    " @UsaDepartamento = ?, @id_fornecedor = ?, @TipoDespesa = ?";

TEST_F(CPCredoresTest, CommitmentsOfEveryType) {
  auto r = report();
  Empenhos a;
  db::TraceScope trace;
  std::string html = a.run(*r);
  expect_golden("credores_empenhos_2012", html);
  auto calls = sent_calls(trace);
  // TipoEmpenho "-1" selects all three types, and each is fetched by its own call, including type
  // 2, which finds no rows.
  ASSERT_EQ(calls.size(), 3u);
  // The types in the order the table returns them: 3, 1, 2.
  const char* order[] = {"3", "1", "2"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].sql, kCommitmentCall);
    // Only the sixth value changes from call to call. The table ids count positions, so type 3 is
    // tbTabela1, and the empty type 2 still gets tbTabela3.
    EXPECT_EQ(calls[i].values, (std::vector<std::string>{"2012", "-1", "-1", "3", "501", order[i], "-1", "-1", "-1",
                                                         "-1", "-1", "N", "71", "0"}));
    EXPECT_NE(html.find("id=\"tbTabela" + std::to_string(i + 1) + "\""), std::string::npos);
  }
  EXPECT_EQ(r->strSQL, kCommitmentCall);
  // Scans the trace for the query that reads the types. It must have no ORDER BY, because the
  // tables follow the order in which the rows come back, and no parameters, because the codes are
  // written into the text.
  bool type_lookup = false;
  for (const auto& e : trace.entries()) {
    if (e.sql.find("SELECT cd_TipoEmpenho, ds_TipoEmpenho FROM CP_Dim_TipoEmpenho WHERE cd_TipoEmpenho IN (1, 2, 3)") !=
        std::string::npos) {
      type_lookup = e.sql.find("ORDER BY") == std::string::npos && e.params.empty();
    }
  }
  EXPECT_TRUE(type_lookup);
  EXPECT_EQ(count(html, "Credores - Empenhos"), 1);  // the title on the first table only
  EXPECT_EQ(count(html, "Nota Explicativa:"), 1);
  // Type 2 has no rows in 2012: no header cells, no rows.
  EXPECT_EQ(html.find("Restos a Pagar"), std::string::npos);
  // The last link belongs to type 1, since type 2 comes after it but has no rows. It fixes the
  // order of the parameters, with the type at the end, where of_type looks for it.
  EXPECT_EQ(links(html).back(),
            std::string(kLink) + "&ano=2012&mesinicial=-1&mesfinal=-1&fornecedor=501&idFornecedor=71"
                                 "&unidadegestora=3&forug=501&anoemissao=2012&empenho=2012NE00020&tipoempenho=1");
}

// One golden page covers Null amounts and dates, and an empty UnidadeGestora for all units. Only
// type 2 is asked for, so the column counts below are those of a single table.
TEST_F(CPCredoresTest, CommitmentsOf2013WithNullsAllUnitsAndMonths) {
  auto r = report();
  Empenhos a;
  a.Ano = "2013";
  a.UnidadeGestora = "";
  a.TipoEmpenho = "2";
  std::string html = a.run(*r);
  expect_golden("credores_empenhos_2013", html);
  // Nine columns, the grouped cell over nine, labels over four; a Null
  // amount is R$ 0,00 and a Null date an empty cell.
  EXPECT_EQ(captions(html).size(), 10u);  // the grouped cell, then nine columns
  EXPECT_NE(html.find("colspan=\"9\""), std::string::npos);
  EXPECT_NE(html.find("colspan=\"4\" style=\"font-weight:bold;\""), std::string::npos);
  EXPECT_EQ(html.find("Um Erro"), std::string::npos);
  // Months given: no subtotal rows.
  a.mesInicial = "7";
  a.mesFinal = "8";
  html = a.run(*r);
  // The shorter text "Total do" matches both the day and the period subtotals, so neither may
  // appear once months are given. The closing "Totais" row takes their place.
  EXPECT_EQ(html.find("Total do"), std::string::npos);
  EXPECT_NE(html.find("Totais"), std::string::npos);
}

TEST_F(CPCredoresTest, CommitmentsPageAcrossTablesAndSubtotals) {
  // Type 2 gets 250 rows, three to a day, so that rows 100 to 102 share a date across the first
  // page break. Each row counts R$ 1,00, which makes every expected total equal to a number of
  // rows.
  wh.add_commitments(2014, 2, 250, 3);
  wh.add_commitments(2014, 3, 120, 4);
  auto r = report();
  Empenhos a;
  a.Ano = "2014";
  a.Fornecedor = "900";
  a.TipoEmpenho = "6";  // types 2 and 3, in the table's order: 3 first
  // At 100 rows a page, type 3 comes first with 120 rows and page 2 is its last; type 2 comes
  // second with 250 rows and page 3 is its last. There is no third table, so p3 only travels along
  // in the links.
  a.p1 = 2;
  a.p2 = 3;
  a.p3 = 5;
  std::string html = a.run(*r);
  // The pager follows the position: type 3 pages with "&numpag=", type 2 with "&numpag2=".
  const std::string stem = "Credores.aspx?visao=1&ano=2014&mesinicial=-1&mesfinal=-1&fornecedor=900&idFornecedor=71"
                           "&unidadegestora=3";
  // A pager link writes the pages of the other tables first and its own page last. Here the first
  // table goes back from page 2 to 1 while the second stays on 3; the next check is the same link
  // for the second table, from 3 to 2.
  EXPECT_NE(html.find(stem + "&numpag2=3&numpag3=5&numpag=1"), std::string::npos) << html;
  EXPECT_NE(html.find(stem + "&numpag=2&numpag3=5&numpag2=2"), std::string::npos);
  // Last pages: rows 101-120 and 201-250, each with its closing rows; the
  // period sums every row of its type.
  EXPECT_EQ(of_type(html, "3"), 20u);
  EXPECT_EQ(of_type(html, "2"), 50u);
  EXPECT_EQ(count(html, "Total do período"), 2);
  // Only 20 rows of type 3 are on this page, yet its period total is R$ 120,00. A total taken from
  // the visible rows would give R$ 20,00.
  EXPECT_NE(html.find("R$ 120,00"), std::string::npos);
  EXPECT_NE(html.find("R$ 250,00"), std::string::npos);

  // A type with fewer rows than a page shows page 1, and the tables after it
  // carry that page: type 1 (no rows) is second of "-1".
  a.TipoEmpenho = "-1";
  html = a.run(*r);
  // p2 was 3, but the second table is now type 1, which has no rows, so the third table's links
  // carry numpag2=1.
  EXPECT_NE(html.find(stem + "&numpag=2&numpag2=1&numpag3="), std::string::npos) << html;

  // Page 2 of type 2: no closing rows; row 101 continues the day of row 100,
  // whose total (rows 100 to 102) follows row 102.
  a.TipoEmpenho = "2";
  // With a single type selected its table is the first, so p1 now pages type 2, which p2 paged
  // before.
  a.p1 = 2;
  html = a.run(*r);
  EXPECT_EQ(html.find("Total do período"), std::string::npos);
  EXPECT_EQ(of_type(html, "2"), 100u);
  size_t day = html.find("Total do dia");
  ASSERT_NE(day, std::string::npos);
  // Exactly two rows, 101 and 102, stand before the first day total. The total still reads R$
  // 3,00, so it has to include row 100, which is on the page before.
  EXPECT_EQ(count(html.substr(0, day), "title=\"Mostrar Detalhes\">2014NE"), 2);
  EXPECT_EQ(html.substr(html.find("R$ ", day), 7), "R$ 3,00");

  // Page 0: the column headers, no rows, a next link to page 1.
  a.p1 = 0;
  html = a.run(*r);
  EXPECT_EQ(of_type(html, "2"), 0u);
  EXPECT_NE(html.find("Data Emissão Empenho"), std::string::npos);
  EXPECT_NE(html.find("&numpag=1"), std::string::npos);
}

TEST_F(CPCredoresTest, CommitmentsProceduresScreensAndMasks) {
  struct Case {
    int16_t tipo;
    const char* procedure;
    const char* title;
  };
  // Natures 1 and 41 both use the procedure for daily allowances and tickets, but only 41 changes
  // the title. Procedure and title are therefore chosen by separate rules.
  const Case cases[] = {
      {0, "up_CP_Credores_Empenhos", "Credores - Empenhos"},
      {1, "up_CP_Credores_Empenhos_DiariasPassagens", "Credores - Empenhos"},
      {41, "up_CP_Credores_Empenhos_DiariasPassagens", "Transferências Concedidas - Empenhos"},
  };
  for (const Case& c : cases) {
    auto r = report();
    Empenhos a;
    a.TipoEmpenho = "1";
    a.TipoDespesa = c.tipo;
    db::TraceScope trace;
    std::string html = a.run(*r);
    auto calls = sent_calls(trace);
    ASSERT_EQ(calls.size(), 1u);
    // Skips the five characters of "exec " and reads up to the next space, which leaves the bare
    // procedure name.
    EXPECT_EQ(calls[0].sql.substr(5, calls[0].sql.find(' ', 5) - 5), c.procedure);
    EXPECT_EQ(calls[0].values.back(), std::to_string(c.tipo));
    EXPECT_NE(html.find(c.title), std::string::npos);
  }
  struct Mask {
    const char* mask;
    const char* error;
  };
  // TipoEmpenho is a sum of 1, 2 and 4 for types 1, 2 and 3, so 6 means types 2 and 3. Neither "0"
  // nor "8" holds any of these, and "abc" is no number; all three must fail before the types are
  // looked up or a procedure is called.
  const Mask masks[] = {{"0", "-2147217900"}, {"8", "-2147217900"}, {"abc", "13"}};
  for (const Mask& m : masks) {
    auto r = report();
    Empenhos a;
    a.TipoEmpenho = m.mask;
    db::TraceScope trace;
    std::string html = a.run(*r);
    EXPECT_EQ(html.rfind(std::string("Um Erro Ocorreu: Credor - ") + m.error + " - ", 0), 0u) << html;
    for (const auto& e : trace.entries()) EXPECT_EQ(e.sql.find("CP_Dim_TipoEmpenho"), std::string::npos);
    EXPECT_TRUE(sent_calls(trace).empty());
  }
}

TEST_F(CPCredoresTest, CommitmentsExportList) {
  auto r = report();
  Empenhos a;
  a.tipoArquivo = 1;
  std::string list = a.run(*r);
  // The export returns one string in which "#" comes before each path, so every run of other
  // characters after a "#" is one file.
  std::regex entry("#([^#]+)");
  std::vector<std::string> paths;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it) {
    paths.push_back((*it)[1]);
  }
  ASSERT_EQ(paths.size(), 2u) << list;  // types 3 and 1; type 2 has no rows
  for (const auto& p : paths) EXPECT_EQ(p.rfind(wh.warehouse().files(), 0), 0u) << p;
  // The files follow the order of the tables, so the first one holds type 3.
  EXPECT_NE(testing::read_file(paths[0]).find("2012NE00031"), std::string::npos);
  a.tipoArquivo = -1;
  std::string tables = a.run(*r);
  EXPECT_EQ(tables.rfind("#", 0), 0u);
  // Counts "#<" and not "#" alone, so that a "#" inside the markup is not taken for the start of a
  // table.
  EXPECT_EQ(count(tables, "#<"), 2);
  EXPECT_EQ(tables.find("Nota Explicativa"), std::string::npos);
}

TEST_F(CPCredoresTest, DetailDoorByType) {
  auto r = report();
  // The type is compared as exact text: "01" and " 1" would equal 1 as numbers, but here they
  // select no page. An unknown type gives an empty string and sends nothing to the database.
  for (const char* tipo : {"5", "", "01", " 1"}) {
    db::TraceScope trace;
    EXPECT_EQ(r->MontaDetalhesCredores(0, 0, "2012", "1", "12", "3", "11", "2012", tipo, "-1", "-1", 0, 0, 0), "")
        << tipo;
    EXPECT_TRUE(trace.entries().empty());
  }
  // "2" is the remains-to-pay page, "3" and "4" the extra-budgetary one,
  // with the view's screens and the type passed on.
  r->caminhoAplicacao = "C:\\sites\\portal\\";
  for (const char* tipo : {"2", "3", "4"}) {
    std::string got = r->MontaDetalhesCredores(0, 0, "2012", "1", "12", "3", "11", "2012", tipo, "-1", "-1", 0, 0, 0);
    // Chooses the page method by pointer, so the same call can be made on either one. The door's
    // result must equal what that method returns when it gets the two screen names directly.
    auto page = std::string(tipo) == "2" ? &CPCredores::MontaDetalhesCredoresEmpenhosRestos
                                         : &CPCredores::MontaDetalhesCredoresEmpenhosExtra;
    std::string expected = ((*r).*page)(0, 0, Variant("Tela_CredoresItensEmpenho"),
                                        Variant("Tela_CredoresDetalhesEmpenho"), "2012", "1", "12", "3", "11", "2012",
                                        tipo, "-1", "-1", 0);
    // Without this check two empty strings would also pass the comparison.
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(got, expected) << tipo;
  }
  try {
    // A Null screen name leaves this method as a thrown Error, unlike the failures above that come
    // back as text. A normal return is reported as a failure.
    r->MontaDetalhesCredoresEmpenhosMontaFornecedorUGItemEmpenho(0, 0, Variant::null(), Variant("x"), "2012", "1",
                                                                  "12", "3", "11", "2012", "-1", "-1", 0, 0);
    ADD_FAILURE() << "a Null screen is an error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidNull);
  }
}

TEST_F(CPCredoresTest, RegisteredAtItsPositions) {
  auto obj = hosting::create("Lumetra.CPCredores");
  const auto* info = hosting::find_class("Lumetra.CPCredores");
  // Has to stop the test here, since the lines below read through the pointer.
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->find("MontaCredoresFornecedorUG")->position, 6);
  EXPECT_EQ(info->find("MontaCredoresFornecedorUGEmpenho")->position, 7);
  EXPECT_EQ(info->find("MontaDetalhesCredores")->position, 10);
  EXPECT_EQ(info->find("MontaDetalhesCredoresEmpenhosMontaFornecedorUGItemEmpenho")->position, 11);
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // Seventeen values for a method that takes nineteen: the supplier id and the nature are left out
  // at the end, and the call must still work. The pages and the file kind are given as text and
  // have to be converted on the way.
  std::vector<Variant> args = {Variant("2012"), Variant("-1"), Variant("-1"), Variant("3"), Variant("501"),
                               Variant("-1"),   Variant("-1"), Variant("1"),  Variant(""),  Variant(""),
                               Variant(""),     Variant("N"),  Variant("1"), Variant("1"), Variant("1"),
                               Variant(""),     Variant("0")};
  std::string html = to_text(hosting::call(*obj, "MontaCredoresFornecedorUGEmpenho", args));
  EXPECT_NE(html.find("2012NE00011"), std::string::npos) << html;
}

// The door's type "1" is Empenho's commitment page with the view's screen
// pair, and the nature look-up is the one Empenho uses.
class CPCredoresPageTest : public ::testing::Test {
 protected:
  testing::PageWarehouse wh;
  // Sets the same properties on either class, so a difference between the two pages compared below
  // cannot come from their configuration.
  template <class R> std::shared_ptr<R> make() {
    auto r = std::make_shared<R>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  }
};

// The two pages are built one after the other, so the minute may change in between. Only a date
// followed by a time is masked; a plain date such as 05/03/2012 is still compared.
std::string without_time(const std::string& html) {
  return std::regex_replace(html, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}"), "DD/MM/YYYY HH:mm");
}

TEST_F(CPCredoresPageTest, BudgetCommitmentOpensEmpenhosPageWithTheViewsScreens) {
  struct Case {
    int16_t tipo, carCD;
    const char* data;
    const char* items;
    const char* details;
  };
  // Natures 4 and 41 take the transfer screens, and carCD 1 does not change that. For nature 0,
  // carCD 1 leads to direct purchases even when a date is given. Without it, a date other than
  // "-1", the empty one included, leads to the daily screens.
  const Case cases[] = {
      {0, 0, "-1", "Tela_CredoresItensEmpenho", "Tela_CredoresDetalhesEmpenho"},
      {41, 0, "-1", "Tela_ConveniosConcedidosItens", "Tela_ConveniosConcedidosDetalhes"},
      {4, 1, "-1", "Tela_ConveniosConcedidosItens", "Tela_ConveniosConcedidosDetalhes"},
      {0, 1, "-1", "Tela_Compras_Diretas", "Detalhes de Compras Diretas"},
      {0, 1, "05/03/2012", "Tela_Compras_Diretas", "Detalhes de Compras Diretas"},
      {0, 0, "", "Tela_MovimentacaoDiariaItensEmpenho", "Tela_MovimentacaoDiariaDetalhesEmpenho"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.items) + " " + c.data);
    auto door = make<CPCredores>();
    std::string got = door->MontaDetalhesCredores(0, 0, "2012", "-1", "-1", "3", "000123", "2012", "1", c.data, "-1",
                                                  0, c.carCD, c.tipo);
    auto page = make<lumetra::Empenho>();
    std::string note = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";
    std::string expected = page->MontaFornecedorUGItemEmpenho(0, 0, c.items, c.details, "2012", "-1", "-1", "3",
                                                              "000123", "2012", c.data, "-1", note, 0, c.tipo);
    // If both pages failed in the same way their texts would still be equal, so an error has to be
    // ruled out first.
    EXPECT_EQ(got.find("Um Erro"), std::string::npos) << got;
    EXPECT_EQ(without_time(got), without_time(expected));
    EXPECT_TRUE(door->strSQL.empty()) << "the door leaves its own strSQL alone";
  }
}

TEST_F(CPCredoresPageTest, NatureDescription) {
  // Adds code 9 with a Null description. It must read as an empty text, like code 7, which finds
  // nothing.
  wh.warehouse().exec("DW_LC131",
                      "INSERT INTO CP_Dim_NaturezaDespesa VALUES (6, '9', 11);"
                      "INSERT INTO CP_Dim_NaturezaDespesaOcorrencia VALUES (6, NULL);");
  struct Case {
    const char* prefix;
    int16_t level;
    const char* text;
  };
  // "_._" returns a description because the prefix is matched as a pattern in which "_" stands for
  // any one character. The quote in "4'--" has to stay part of the value: it finds nothing and
  // raises no error.
  const Case cases[] = {{"3", 1, "Despesas Correntes"}, {"3.3", 3, "Aplicações Diretas"}, {"_._", 2, "Outras Despesas Correntes"},
                        {"7", 1, ""},                   {"9", 1, ""},   {"4'--", 1, ""}};
  for (const Case& c : cases) {
    auto r = make<CPCredores>();
    // Copies are passed so that the checks after the call can show that the method leaves its
    // arguments unchanged.
    std::string p = c.prefix;
    int16_t n = c.level;
    EXPECT_EQ(r->BuscaDescricaoDespesa(p, n), c.text) << c.prefix;
    EXPECT_EQ(p, c.prefix);
    EXPECT_EQ(n, c.level);
  }
  auto r = make<CPCredores>();
  std::string empty;
  int16_t one = 1;
  EXPECT_NE(r->BuscaDescricaoDespesa(empty, one), "");  // every code of the level
}

}  // namespace
}  // namespace lumetra
