// The contract list: golden pages (rows folded into the row before them,
// totals per instrument type, the paging bar and hidden text), the title
// rule, the empty result, exports, the statement's values after the blank
// defaults and the emergency year, the supplier look-ups, error texts and
// hostile values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts_fixture.h"
#include "core/mod_basico.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "procurement/lc_contratos.h"

namespace lumetra {
namespace {

using namespace testing;

// A list row, its values as SQL literals in the procedure's column order.
std::string list_row(const std::string& supplier, const std::string& items_process, int type,
                     const std::string& process, const std::string& number, const std::string& type_name,
                     const std::string& name, const std::string& taxpayer, const std::string& term,
                     const std::string& value, int attached, const std::string& unit = "'Prefeitura Municipal'") {
  // The process number and its year go together: the text NULL for the process makes the year NULL
  // too, otherwise the year is 2019.
  std::string year = process == "NULL" ? "NULL" : "2019";
  // Arguments are pasted in as they come, so text values must bring their own quotes and a missing
  // value is the bare word NULL. The instrument year, both dates and 'Obras' are the same for
  // every row.
  return supplier + ", " + items_process + ", " + std::to_string(type) + ", " + process + ", " + year + ", " + number +
         ", 2019, " + unit + ", '2019-02-11', " + type_name + ", '2020-02-10', 'Obras', " + name + ", " + taxpayer +
         ", " + term + ", " + value + ", " + std::to_string(attached);
}

// `wh` is declared before `c`, so the database exists before the object under test is built and is
// destroyed after it.
class ContractListTest : public ::testing::Test {
 protected:
  ContractWarehouse wh;
  LCContratos c;

  void SetUp() override {
    c.strConn = "SRV";
    // Has to be the name ContractWarehouse creates, since `c` reaches the test data by name and
    // holds no reference to `wh`.
    c.strData = "DW_LC131";
    c.caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela\\";
    c.URLLink = "Contratos.aspx?visao=2&ano=2019";
  }
  // Nine rows: 2 and 3 fold into 1; 4 matches the keys but has an items
  // process; then runs of the other three types.
  void nine_rows() {
    const std::string contrato = "'Contrato'";
    // The name holds & and < so that the golden page also covers escaping. Rows 1 to 3 share
    // supplier 1, type 1, process 5/2019 and a NULL items process, which is what lets them fold.
    wh.row(1, list_row("1", "NULL", 1, "5", "1", contrato, "'Construtora & Filhos <Ltda>'", "'12345678000190'", "1",
                       "850000", 1, "'Prefeitura Municipal de Vale Verde - Secretaria de Obras'"));
    wh.row(2, list_row("1", "NULL", 1, "5", "2", contrato, "'Construtora'", "'12345678000190'", "NULL", "120000", 0));
    wh.row(3, list_row("1", "NULL", 1, "5", "3", contrato, "'Construtora'", "'12345678000190'", "-1", "95000", 0));
    wh.row(4, list_row("1", "11", 1, "5", "4", contrato, "'Construtora'", "'12345678000190'", "2", "1000.5", 0));
    wh.row(5, list_row("2", "NULL", 1, "8", "9", contrato, "'Maria da Silva'", "'12345678901'", "NULL", "2000", 0));
    // Supplier 2 and process 8 both differ from the rows above, so this begins a new row. With a
    // page size of 4 it is also the first row of page 2.
    wh.row(6, list_row("3", "12", 2, "NULL", "1", "'Carta Contrato'", "NULL", "'98765432100'", "3", "300", 0));
    wh.row(7, list_row("9", "NULL", 3, "4", "31", "'Autorização de Compras'", "'Papelaria'", "'45678912000133'",
                       "NULL", "40", 1));
    // Rows 8 and 9 share type 4 and process 6/2019 but have different suppliers.
    wh.row(8, list_row("2", "NULL", 4, "6", "8", "'Ordem de Execução de Serviço'", "'Maria'", "'12345678901'", "NULL",
                       "15.25", 0));
    wh.row(9, list_row("1", "NULL", 4, "6", "11", "'Ordem de Execução de Serviço'", "'Construtora'",
                       "'12345678000190'", "NULL", "10", 0));
  }
  std::string list(int16_t page, int32_t size = 4, int16_t tipo = 0, const std::string& somente = "",
                   int16_t ano = 2019, int16_t emergencia = 0, const std::string& historico = "h7") {
    // Fills the long positional list with blanks and leaves open only what the tests vary.
    // `somente` is the thirteenth argument, right before the page; `tipo` 0 asks for a page, 1 and
    // 2 for a file, and -1 for the bare table.
    return c.MontaContratos(ano, "", 0, 0, "", "", "", "", "", "", "", "", somente, page, historico, size, tipo, "",
                            "", "0", emergencia);
  }
};

TEST_F(ContractListTest, GoldenPages) {
  nine_rows();
  // Page 1: rows 2 and 3 folded into row 1, runs of two types, the note and
  // paging bars with the history code.
  expect_contract_golden("lista_pagina_1", list(1));
  // Page 2 starts at row 5 again: its first rows repeat, four types.
  expect_contract_golden("lista_pagina_2", list(2));
  // The page size passed to the call, 4, is what items_per_page reports afterwards.
  EXPECT_EQ(items_per_page(), 4);
}

TEST_F(ContractListTest, FoldingAndItsPlace) {
  nine_rows();
  std::string one = list(1);
  // Rows 2 and 3 appear only as numbers in the tooltip of row 1's asterisk, with the slash written
  // as an entity.
  EXPECT_NE(one.find("<span title='Contratos adicionais: 2&#47;2019, 3&#47;2019'>&nbsp;*&nbsp;</span>"),
            std::string::npos);
  EXPECT_EQ(one.find("Contratos adicionais: 4"), std::string::npos);  // an items process: its own row
  EXPECT_NE(one.find("Totais de Contratos por Página"), std::string::npos);
  EXPECT_NE(one.find("Totais de Cartas Contrato por Página"), std::string::npos);
  // The page count goes by rows before folding: nine rows at 4 a page give 3 pages, whereas the
  // seven rows left after folding would give 2.
  EXPECT_NE(one.find("<div id=\"txtPaginacao\" style=\"display:none;\">Página 1 de 3</div>"), std::string::npos);
  std::string two = list(2);
  // Page 2 covers rows 5 to 8, which hold one row of each type, so each plural must have its own
  // totals line.
  for (const char* plural : {"Contratos", "Cartas Contrato", "Autorizações de Compras", "Ordens de Execução de Serviço"}) {
    EXPECT_NE(two.find(std::string("Totais de ") + plural + " por Página"), std::string::npos) << plural;
  }
  // Past the last page: no rows, no next link; page 0 shows none either.
  for (int16_t page : {int16_t(0), int16_t(9)}) {
    std::string none = list(page);
    EXPECT_EQ(none.find("tbTabela_parLinha"), std::string::npos) << page;
  }
}

// Only the exact stored title "Contratos" is replaced. A different case or a longer title
// containing the word is shown as stored.
TEST_F(ContractListTest, TitleRule) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"Contratos", "Instrumentos Contratuais"}, {"contratos", "contratos"}, {"Meus Contratos", "Meus Contratos"}};
  for (const auto& k : cases) {
    // `c` finds its data by name alone, so this relies on `other` taking over DW_LC131 from `wh`.
    // It goes out of scope at the end of each pass, before the next title is set up.
    ContractWarehouse other({}, k.stored);
    other.row(1, list_row("1", "NULL", 1, "5", "1", "'Contrato'", "'A'", "'1'", "NULL", "1", 0));
    std::string html = list(1);
    // The surrounding > and < make the title match as the whole text of an element, so a longer
    // title that merely contains it does not pass.
    EXPECT_NE(html.find(std::string(">") + k.shown + "<"), std::string::npos) << k.stored << "\n" << html;
  }
}

TEST_F(ContractListTest, EmptyResult) {
  expect_contract_golden("lista_vazia", list(1));
  // With no rows, a page is still rendered, but the file kinds and the bare table return this
  // marker word in place of a path or markup.
  for (int16_t tipo : {int16_t(1), int16_t(2), int16_t(-1)}) EXPECT_EQ(list(1, 4, tipo), "fimarquivo") << tipo;
}

TEST_F(ContractListTest, ExportsAndTheNegativeKind) {
  nine_rows();
  // Supplier 5 has no row in LC_Dim_Fornecedor, and its number '1' has neither 11 nor 14 digits,
  // so the exports also meet a value that fits neither layout.
  wh.row(10, list_row("5", "NULL", 4, "7", "12", "'Ordem de Execução de Serviço'", "'Q'", "'1'", "NULL", "1", 0));
  for (int16_t tipo : {int16_t(1), int16_t(2)}) {
    std::string path = list(1, 4, tipo);
    // For kinds 1 and 2 the result is a path under the warehouse's files folder. The ASSERT stops
    // here if an error text or markup came back, before it is opened as a file.
    ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
    std::string file = read_file(path);
    EXPECT_EQ(file.find("txtPaginacao"), std::string::npos);
    // Kind 1 writes contract and process numbers as ="1/2019", which a spreadsheet evaluates to
    // text; kind 2 writes the plain number. Each check therefore has to flip with the kind.
    bool formula = tipo == 1;
    EXPECT_EQ(file.find("=&quot;1/2019&quot;") != std::string::npos, formula) << tipo;
    EXPECT_EQ(file.find("=&quot;5/2019&quot;") != std::string::npos, formula) << tipo;
    EXPECT_EQ(file.find(">1/2019<") != std::string::npos || file.find(">1/2019&") != std::string::npos, !formula);
  }
  // -1: the table alone, as for a page.
  std::string table = list(1, 4, -1);
  // The result is markup itself and not a path, and it has rows but no paging bar.
  EXPECT_EQ(table.rfind("<", 0), 0u);
  EXPECT_EQ(table.find("txtPaginacao"), std::string::npos);
  EXPECT_NE(table.find("tbTabela_parLinha"), std::string::npos);
}

TEST_F(ContractListTest, StatementValuesAndLookUps) {
  nine_rows();
  {
    db::TraceScope trace;
    // Mixes empty strings with strings of spaces, since both must fall back to the same defaults,
    // and passes 2021 with the emergency switch on so that a replaced year shows.
    c.MontaContratos(2021, "  ", 0, 0, "", " ", "", "", "", "", "", "", "31", 1, "", 4, 0, "", "", " ", 1);
    const auto& e = trace.entries();
    // The size serves as "not found", which the ASSERT below rejects before the index is used.
    // Without a break, the last matching statement wins.
    size_t list_at = e.size();
    for (size_t i = 0; i < e.size(); ++i) {
      if (e[i].sql.find("up_LC_Contratos_Contrato_Orgao") != std::string::npos) list_at = i;
    }
    ASSERT_LT(list_at, e.size());
    EXPECT_NE(e[list_at].sql.find("exec up_LC_Contratos_Contrato_Orgao @AnoVigencia = ?, @UnidadeGestora = ?, "
                                  "@DataInicial = ?, @DataFinal = ?, @TipoCompra = ?, @NrContrato = ?, "
                                  "@NrAnoContrato = ?, @TipoContrato = ?, @ValorInicial = ?, @ValorFinal = ?, "
                                  "@NomeFornecedor = ?, @InstrumentoContratual = ?, @SomenteComAnexos = ?, "
                                  "@Orgao = ?, @IdSituacaoEmergencia = ?"),
              std::string::npos)
        << e[list_at].sql;
    // Values are compared as text, so the type each was bound with does not matter. In parameter
    // order, the year 2021 becomes 2018, the zero dates become -1, and @SomenteComAnexos, given
    // "31", is expected as -1.
    std::vector<std::string> values;
    for (const Variant& v : e[list_at].params) values.push_back(to_text(v));
    // The emergency year (earliest 2018), the blank defaults, "31" as "0".
    EXPECT_EQ(values, (std::vector<std::string>{"2018", "0", "-1", "-1", "0", "-1", "-1", "0", "0", "0", "-1", "0",
                                                "-1", "0", "1"}));
    // One supplier look-up per row read: six rows for page 1 (two folded).
    size_t lookups = 0;
    // Counting starts at the list statement, so earlier statements are left out. Rows 2 and 3 are
    // looked up although they get no row of their own: rows 1, 4, 5 and 6 fill the page, which
    // makes six reads.
    for (size_t i = list_at; i < e.size(); ++i) {
      if (e[i].sql.find("SELECT in_PessoaFisicaJuridica FROM LC_Dim_Fornecedor WHERE cd_Fornecedor = ?") !=
          std::string::npos) {
        ++lookups;
      }
    }
    EXPECT_EQ(lookups, 6u);
    // strSQL keeps the last statement run, here a supplier look-up and not the list's own
    // statement.
    EXPECT_EQ(c.strSQL, "SELECT in_PessoaFisicaJuridica FROM LC_Dim_Fornecedor WHERE cd_Fornecedor = ?");
  }
  // -1 is sent as it is, and without the emergency switch the caller's year.
  const struct {
    int16_t ano;
    int16_t emergencia;
    const char* sent;
  } years[] = {{-1, 1, "-1"}, {2021, 0, "2021"}};
  for (const auto& y : years) {
    db::TraceScope trace;
    list(1, 4, 0, "", y.ano, y.emergencia);
    for (const auto& e : trace.entries()) {
      if (e.sql.find("up_LC_Contratos_Contrato_Orgao") != std::string::npos) {
        // The first parameter is @AnoVigencia. A year of -1 survives the emergency switch, where
        // 2021 was replaced by 2018 above.
        EXPECT_EQ(to_text(e.params[0]), y.sent);
      }
    }
  }
}

TEST_F(ContractListTest, SupplierKindAndErrors) {
  // Supplier 3 has a Null kind and 9 no row: both laid out by length.
  wh.row(1, list_row("3", "NULL", 1, "5", "1", "'Contrato'", "'A'", "'12345678901'", "NULL", "1", 0));
  wh.row(2, list_row("9", "NULL", 1, "6", "2", "'Contrato'", "'B'", "'12345678000190'", "NULL", "1", 0));
  std::string html = list(1);
  // Without a known kind, 11 digits are laid out as a CPF and 14 as a CNPJ: 12345678901 becomes
  // 123.456.789-01.
  EXPECT_NE(html.find("123.456.789-01"), std::string::npos) << html;
  EXPECT_NE(html.find("12.345.678/0001-90"), std::string::npos);
  // A failure comes back as text in place of the page and is not thrown, so callers have to look
  // at the start of the result.
  std::string bad = list(1, 4, 0, "abc");
  EXPECT_EQ(bad.rfind("Um Erro Ocorreu: Contratos - 13 - ", 0), 0u) << bad;
  // Emptying this table leaves the list's procedure unknown, so the list statement itself fails.
  // This must come last, as no later list call in this test could succeed.
  wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures");
  EXPECT_EQ(list(1).rfind("Um Erro Ocorreu: Contratos - ", 0), 0u);
}

TEST_F(ContractListTest, HostileValuesAreBoundAndInert) {
  // The stored type name, supplier and unit all carry markup, so escaping is checked on data from
  // the database as well as on the filters passed below.
  wh.row(1, list_row("1", "NULL", 1, "5", "1", "'<b>Contrato</b>'", "'<script>x</script>'", "'1'", "NULL", "1", 0,
                     "'<img src=x>'"));
  db::TraceScope trace;
  std::string html = c.MontaContratos(-1, "1' OR '1'='1", 0, 0, "x'; DROP TABLE t_list;--", "", "<b>", "", "", "",
                                      "", "", "", 1, "", 4, 0, "", "", "0", 0);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_EQ(html.find("<img src=x>"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
  // The filter holding DROP may travel only as a bound parameter, so the word must not turn up in
  // the text of any recorded statement.
  for (const auto& e : trace.entries()) EXPECT_EQ(e.sql.find("DROP"), std::string::npos);
  // The table still being there with its single row shows that the filter text was not executed.
  EXPECT_EQ(wh.warehouse().rows("DW_LC131", "SELECT COUNT(*) FROM t_list"), std::vector<std::string>{"1"});
  // The link carries the values encoded.
  EXPECT_NE(html.find("dsTipoContrato=%253Cb%253EContrato%253C%252Fb%253E"), std::string::npos) << html;
}

TEST_F(ContractListTest, HostCallsByPosition) {
  ObjectRef obj = hosting::create("Lumetra.LCContratos");
  // A write followed by a read shows that the property can be reached by name through the
  // registry, on an object separate from the fixture's `c`.
  hosting::set_property(*obj, "strSQLClassProp", Variant("x"));
  EXPECT_EQ(to_text(hosting::get_property(*obj, "strSQLClassProp")), "x");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // Nineteen arguments, two fewer than `list` passes: the last two, sent there as "0" and the
  // emergency switch, are left to their defaults. Kind 1 over an empty t_list must then give the
  // same marker as the direct call.
  std::vector<Variant> args = {Variant(int16_t(-1)), Variant(""), Variant(int16_t(0)), Variant(int16_t(0)), Variant(""),
                               Variant(""), Variant(""), Variant(""), Variant(""), Variant(""), Variant(""),
                               Variant(""), Variant(""), Variant(int16_t(1)), Variant(""), Variant(int32_t(0)),
                               Variant(int16_t(1)), Variant(""), Variant("")};
  EXPECT_EQ(to_text(hosting::call(*obj, "MontaContratos", args)), "fimarquivo");
}

}  // namespace
}  // namespace lumetra
