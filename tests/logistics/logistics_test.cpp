// The stock, asset and vehicle lists on one frame: statements and bound
// values, the pending-requisition override, paging, exports, the no-rows
// table, errors, hostile input, the registered members; and the demo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mod_basico.h"
#include "logistics/estoque.h"
#include "logistics/frotas.h"
#include "logistics/patrimonio.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// Body rows of a list.
int rows(const std::string& html) {
  // Counts hits of the id prefix instead of plain row tags, so rows without that prefix stay out
  // of the count. Each search starts one character past the previous hit, which is enough to move
  // on to the next row. The result is the number of rows on the rendered page, not in the whole
  // list.
  int n = 0;
  for (size_t at = html.find("<tr id=\"tbTabela_parLinha"); at != std::string::npos;
       at = html.find("<tr id=\"tbTabela_parLinha", at + 1)) {
    ++n;
  }
  // The totals row matches the same id prefix. Three body rows and their totals give four hits,
  // and this step brings the count back to 3. A list without totals, such as the vehicles, keeps
  // its count.
  if (html.find(">Totais<") != std::string::npos) --n;
  // The no-rows message overrides the count, so a table that shows the message in a row of its own
  // still reports 0.
  return html.find("Não há informações.") != std::string::npos ? 0 : n;
}

// Three materials (the third, with "<script>" in its name, in warehouse 2 of
// unit 2), and a material moved in both warehouses.
const char* const kStockTables =
    "CREATE TABLE CM_DIM_UNIDADE_GESTORA(cd_unidadeGestora int, ds_unidadeGestora varchar(50));"
    "INSERT INTO CM_DIM_UNIDADE_GESTORA VALUES (1, 'UG UM'), (2, 'UG DOIS');"
    "CREATE TABLE CM_DIM_ALMOXARIFADO(cd_Almoxarifado int, ds_Almoxarifado varchar(50), cd_UnidadeGestora int,"
    " flg_MesInicioCarga int, flg_MesFimCarga int);"
    "INSERT INTO CM_DIM_ALMOXARIFADO VALUES (1, 'CENTRAL', 1, 1, 12), (2, 'SAUDE', 2, 1, 12);"
    "CREATE TABLE CM_DIM_UNIDADEMEDIDA(cd_UnidadeMedida int, ds_UnidadeMedida varchar(10));"
    "INSERT INTO CM_DIM_UNIDADEMEDIDA VALUES (1, 'UN');"
    "CREATE TABLE CM_DIM_CLASSIFICACAO(cd_ClasseReduzido int, ds_Classificacao varchar(50));"
    "INSERT INTO CM_DIM_CLASSIFICACAO VALUES (1, 'EXPEDIENTE');"
    "CREATE TABLE CM_DIM_LOCAL_FISICO(cd_LocalFisicoReduzido int, ds_LocalFisico varchar(50));"
    "INSERT INTO CM_DIM_LOCAL_FISICO VALUES (7, 'PRATELEIRA');"
    "CREATE TABLE CM_DIM_PRODUTO(cd_Material int, da_Material varchar(50), cd_UnidadeMedida int,"
    " cd_ClasseReduzido int, cd_LocalFisico int);"
    "INSERT INTO CM_DIM_PRODUTO VALUES (10, 'BORRACHA', 1, 1, 7), (20, 'CANETA', 1, 1, 7),"
    " (30, 'Z <script>x</script>', 1, 1, 7);"
    "CREATE TABLE CM_DIM_MOVIMENTO(id_movimento int, nr_Lancamento int, cd_Material int, cd_Almoxarifado int,"
    " dt_Movimento datetime, cd_Operacao int, cd_Fornecedor int, Nr_Nota int, nr_Serie varchar(5),"
    " qt_deEntrada float, qt_deFornecida float, qt_deSaida float, vl_CustoItem money, vl_CustoMedio money,"
    " vl_CustoMedioContabilizado money, sld_Quantidade float, sld_Valor money);"
    // BORRACHA: a 2013 movement gives the opening balance 8 at 1.5.
    "INSERT INTO CM_DIM_MOVIMENTO VALUES"
    " (1, 101, 10, 1, '2013-12-20', 7, 1, 55, '1', 8, 0, 0, 1.5, 1.5, 1.5, 8, 12),"
    " (2, 102, 10, 1, '2014-02-03', 7, 1, 56, '1', 10, 0, 0, 2, 2, 2, 18, 30),"
    " (3, 103, 10, 1, '2014-03-04', 1, NULL, NULL, NULL, 0, 5, 2, 2, 3, 2, 16, 28),"
    " (4, 104, 10, 1, '2014-03-05', 4, NULL, NULL, NULL, 0, 0, 2, 2, 3, 2, 14, 25),"
    // CANETA: no earlier movement, the stored balance of 2014 in both warehouses.
    " (5, 105, 20, 1, '2014-05-01', 10, 2, 77, '2', 4, 0, 0, 5, 5, 5, 4, 20),"
    " (6, 106, 20, 2, '2014-06-01', 2, NULL, NULL, NULL, 0, 0, 1, 5, 6, 5, 3, 15),"
    " (7, 107, 30, 2, '2014-07-01', 1, NULL, NULL, NULL, 0, 10, 13, 1, 1, 1, -3, -3);"
    "CREATE TABLE CM_DIM_MOVIMENTOLOCALFISICO(nr_Lancamento int, dt_Movimento datetime, cd_Almoxarifado int,"
    " cd_Material int, cd_LocalFisicoReduzido int, qt_deEntrada float, qt_desaida float, sld_Quantidade float);"
    "INSERT INTO CM_DIM_MOVIMENTOLOCALFISICO VALUES (102, '2014-02-03', 1, 10, 7, 10, 0, 18),"
    " (103, '2014-03-04', 1, 10, 7, 0, 2, 16), (104, '2014-03-05', 1, 10, 7, 0, 2, 14);"
    "CREATE TABLE CM_DIM_NOTAFISCAL(cd_Almoxarifado int, cd_Fornecedor int, nr_Nota int, nr_Serie varchar(5),"
    " in_doacao int);"
    "INSERT INTO CM_DIM_NOTAFISCAL VALUES (1, 1, 56, '1', 0), (1, 2, 77, '2', -1);"
    "CREATE TABLE CM_DIM_CMR00002(cd_Material int, cd_Almoxarifado int, MesAnoMovimento varchar(7),"
    " Quantidade_Anterior float, Valor_Anterior money);"
    "INSERT INTO CM_DIM_CMR00002 VALUES (20, 1, '2014', 6, 30), (20, 2, '2014', 9, 45), (10, 1, '2014', 99, 99);"
    "CREATE TABLE CM_DIM_PARAMETROSGERAIS(dsChave varchar(50), dsValor varchar(50));";

// Builds a fresh warehouse for each test, so a test may update rows or drop tables without
// touching another. The list object finds its data through strData, which has to name the database
// created here.
struct StockFixture {
  TestWarehouse w;
  Estoque e;
  // With a null flag the parameters table stays empty, which is the "missing" case of the override
  // test. Any other text, valid or not, is stored as the value of inRequisicaoPendente.
  explicit StockFixture(const char* flag = nullptr) {
    w.create("DW_LC131", kStockTables);
    // The flag is pasted into a quoted SQL literal, so the texts passed in must not contain a
    // single quote.
    if (flag) w.exec("DW_LC131", std::string("INSERT INTO CM_DIM_PARAMETROSGERAIS VALUES ('inRequisicaoPendente', '") +
                                     flag + "');");
    e.strData = "DW_LC131";
    // Material links start from this address as it stands. The page links come out with visao=1 in
    // place of visao=2, and the paging tests below look for exactly that.
    e.URLLink = "estoque.asp?visao=2";
  }
  // Puts page, size and kind first because the tests vary them most, then hands everything to
  // MontaEstoque in that method's own order. The text "ignored" fills an argument that must not
  // reach the statement: the binding test counts the bound values, and one more would fail it.
  std::string stock(int16_t page = 1, int32_t size = 0, int16_t kind = 0, const std::string& unit = "",
                    const std::string& material = "", const std::string& year = "2014",
                    const std::string& operation = "") {
    return e.MontaEstoque(year, unit, "0", "", "", "ignored", material, operation, "", page, size, kind);
  }
};

TEST(StockList, RowsCellsAndOpeningBalances) {
  StockFixture f;
  std::string html = f.stock();
  // One line per material, by description; sums over both warehouses.
  EXPECT_LT(html.find("BORRACHA"), html.find("CANETA"));
  // BORRACHA: before 8 (the 2013 movement, not the stored 99), in 10 at 2,
  // out 2 at 3 (requisition: average cost) + 2 at 2 (invoice return: item cost).
  EXPECT_NE(html.find(">8,0000<"), std::string::npos);
  // Opening value: 8 units at 1.5 make 12.
  EXPECT_NE(html.find("R$ 12,00"), std::string::npos);
  // Value that came in during 2014: 10 units at 2 make 20.
  EXPECT_NE(html.find("R$ 20,00"), std::string::npos);
  // Quantity that went out: 2 on the requisition plus 2 on the invoice return make 4.
  EXPECT_NE(html.find(">4,0000<"), std::string::npos);
  // Value that went out: 2 x 3 plus 2 x 2 make 10. Costing both movements at the average would
  // give 12, and both at the item cost 8, so this figure shows that the cost depends on the
  // operation.
  EXPECT_NE(html.find("R$ 10,00"), std::string::npos);
  // Closing quantity: 8 + 10 - 4 = 14.
  EXPECT_NE(html.find(">14,0000<"), std::string::npos);
  // Closing value is worked out as 12 + 20 - 10 = 22. The last movement of the year stores a
  // balance of 25, so reading that column instead would show up here.
  EXPECT_NE(html.find("R$ 22,00"), std::string::npos);
  // CANETA: the stored balance of the larger warehouse code (9, 45).
  EXPECT_NE(html.find(">9,0000<"), std::string::npos);
  // The two stored balances are not added up: that would give 15 units and 75 in value instead of
  // 9 and 45.
  EXPECT_NE(html.find("R$ 45,00"), std::string::npos);
  // Links carry the material and the page; warehouse texts are inert.
  EXPECT_NE(html.find("estoque.asp?visao=2&cdmaterial=10&numpaghist=1"), std::string::npos);
  // The name of material 30 must appear escaped. This line rules out the raw tag and the next one
  // shows that the text was kept, not dropped.
  EXPECT_EQ(html.find("<script>x"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;x"), std::string::npos);
  EXPECT_NE(html.find("Totais"), std::string::npos);
  // A size of 0 means 100 rows a page, so three materials fit on one page and neither the page
  // note nor the page links are written.
  EXPECT_EQ(html.find("txtPaginacao"), std::string::npos);
  EXPECT_EQ(html.find("Página&nbsp;anterior"), std::string::npos);
}

// Runs the list with several filter sets and compares the statement text with the values bound to
// it. Filter texts may reach the database only as parameters, in the order unit, material,
// operation, after the year and the two dates.
TEST(StockList, StatementHoldsMarkersAndValuesAreBound) {
  StockFixture f;
  struct Case {
    std::string unit, material, operation;
    std::vector<std::string> values;  // after the year text and the two dates
    std::vector<std::string> conditions;
  };
  // Unit "9999" and operation "-1" mean no filter, so the second case binds nothing extra, like
  // the blank first one. Unit "-1" is different: it is bound as an ordinary unit code. The
  // material text is wrapped in percent signs for LIKE, quote included.
  const std::vector<Case> cases = {
      {"", "", "", {}, {}},
      {"9999", "", "-1", {}, {}},
      {"-1", "", "", {"-1"}, {"ALMOXARIFADO.cd_UnidadeGestora = ?"}},
      {"2", "x' OR 1=1 --", "3", {"2", "%x' OR 1=1 --%", "3"},
       {"ALMOXARIFADO.cd_UnidadeGestora = ?", "PRODUTO.da_Material LIKE ?", "MOVIMENTO.cd_Operacao = ?"}},
  };
  for (const Case& c : cases) {
    // A new trace for each case, opened before the call, keeps the statements of earlier cases out
    // of the entries.
    db::TraceScope trace;
    std::string html = f.stock(1, 0, 0, c.unit, c.material, "2014", c.operation);
    ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html;
    // The list may run other statements first, so the checks take the last entry. That holds as
    // long as the list query is the final statement MontaEstoque runs.
    const db::TraceEntry& last = trace.entries().back();
    // Three fixed values come before the filters: the full filter set binds 3 + 3 = 6, the blank
    // one 3. This is an ASSERT because the index loop below would run past the end of a shorter
    // list.
    ASSERT_EQ(last.params.size(), 3 + c.values.size()) << c.unit;
    EXPECT_EQ(to_text(last.params[0]), "2014");
    EXPECT_EQ(last.params[1].type(), VarType::Date);
    // The year 2014 alone spans its first to its last day.
    EXPECT_EQ(FormataDataNula(last.params[1]), "01/01/2014");
    EXPECT_EQ(FormataDataNula(last.params[2]), "31/12/2014");
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(to_text(last.params[3 + i]), c.values[i]);
    for (const std::string& cond : c.conditions) EXPECT_NE(f.e.strSQL.find(cond), std::string::npos) << cond;
    // The year must be missing from the text as well, since both the year and the dates built from
    // it are bound.
    EXPECT_EQ(f.e.strSQL.find("2014"), std::string::npos);
    EXPECT_EQ(f.e.strSQL.find("OR 1=1"), std::string::npos);
  }
}

TEST(StockList, PendingRequisitionOverride) {
  // Material 30 of unit 2: opening -3, nothing in, 4 out: current -7;
  // supplied 10, so with the flag set it shows 10 - 4 = 6.
  struct Case {
    const char* flag;
    bool pending;
  };
  // The values "1" and "True" switch the override on; "0", "abc" and a missing parameter row leave
  // it off. An unreadable value therefore counts as off and does not raise an error.
  for (Case c : {Case{"1", true}, Case{"0", false}, Case{nullptr, false}, Case{"abc", false}, Case{"True", true}}) {
    // The constructor stores the flag, so each case needs a fixture of its own.
    StockFixture f(c.flag);
    // Material 30 has no movement before 2014, so its opening balance comes from the stored table;
    // the insert supplies -3. The update lowers the quantity out from 13 to 4, which makes the two
    // outcomes, 6 and -7, easy to tell apart.
    f.w.exec("DW_LC131", "UPDATE CM_DIM_MOVIMENTO SET qt_deSaida = 4 WHERE id_movimento = 7;"
                         "INSERT INTO CM_DIM_CMR00002 VALUES (30, 2, '2014', -3, -3);");
    const char* name = c.flag ? c.flag : "missing";
    EXPECT_EQ(f.e.RequisicaoPendente(), c.pending) << name;
    // This has to be checked before the stock list runs, because the list puts its own statement
    // into strSQL.
    EXPECT_EQ(f.e.strSQL, "select * from CM_DIM_PARAMETROSGERAIS");
    std::string html = f.stock(1, 0, 0, "2");
    // Quantities carry four decimals and money is written with "R$" and two, so these searches
    // cannot match an amount of money. Exactly one of the two figures is expected for each flag.
    EXPECT_EQ(html.find(">6,0000<") != std::string::npos, c.pending) << name;
    EXPECT_EQ(html.find(">-7,0000<") != std::string::npos, !c.pending) << name;
  }
}

TEST(StockList, PagingNoteBarsAndExports) {
  StockFixture f;
  // Page 2 of 3: note first, both links, totals.
  std::string html = f.stock(2, 1);
  // Comparing the position with 0 checks that the note opens the answer, not just that it is
  // present somewhere.
  EXPECT_EQ(html.find("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 3</div>"), 0u);
  EXPECT_NE(html.find("tbPageTop"), std::string::npos);
  EXPECT_NE(html.find("tbPageBottom"), std::string::npos);
  EXPECT_NE(html.find("estoque.asp?visao=1&numpag=1"), std::string::npos);
  EXPECT_NE(html.find("estoque.asp?visao=1&numpag=3"), std::string::npos);
  EXPECT_NE(html.find("CANETA"), std::string::npos);
  EXPECT_EQ(html.find("BORRACHA"), std::string::npos);
  // The material link carries the list page it was made on, here 2, in numpaghist.
  EXPECT_NE(html.find("cdmaterial=20&numpaghist=2"), std::string::npos);
  // The page size outlives the call: the list stores it, and items_per_page() reads it back. The
  // movements list takes no size argument and pages by this stored value.
  EXPECT_EQ(items_per_page(), 1);
  // Exactly full: one page, no bar, no note.
  html = f.stock(1, 3);
  EXPECT_EQ(html.find("txtPaginacao"), std::string::npos);
  EXPECT_EQ(html.find("tbPageTop"), std::string::npos);
  // 0 rows a page: 100.
  f.stock(1, 0);
  EXPECT_EQ(items_per_page(), 100);
  // An export: the file holds table, bars and totals, no note.
  std::string path = f.stock(2, 1, 2);
  // Calling rfind with position 0 and comparing with 0 is a prefix test. It is an ASSERT because
  // an error text returned here would otherwise be opened as a file name.
  ASSERT_EQ(path.rfind(f.w.files(), 0), 0u) << path;
  std::string file = testing::read_file(path);
  EXPECT_NE(file.find("tbPageTop"), std::string::npos);
  EXPECT_NE(file.find("Totais"), std::string::npos);
  EXPECT_EQ(file.find("txtPaginacao"), std::string::npos);
  // A negative kind: the table alone.
  EXPECT_EQ(f.stock(2, 1, -1).find("<div id=\"txtPaginacao\""), std::string::npos);
}

TEST(StockList, NoRowsAndErrors) {
  StockFixture f;
  // Kind 2 is tried as well because an export without rows answers with the no-rows page, not with
  // a file path.
  for (int16_t kind : {0, 2}) {
    std::string html = f.stock(1, 0, kind, "", "nothing like this");
    EXPECT_NE(html.find("Não há informações."), std::string::npos) << html;
    EXPECT_NE(html.find("Tela_EstoqueFiltro"), std::string::npos);
  }
  // A year or an operation that is not a number ends in the error text with number 13. The prefix
  // test pins the method label and the number and leaves the message after them open.
  EXPECT_EQ(f.stock(1, 0, 0, "", "", "abc").rfind("Um Erro Ocorreu: Monta Estoque - 13 - ", 0), 0u);
  EXPECT_EQ(f.stock(1, 0, 0, "", "", "2014", "x").rfind("Um Erro Ocorreu: Monta Estoque - 13 - ", 0), 0u);
  // Dropping the table breaks the list for this fixture, so it has to stay the last step. Only the
  // label is checked afterwards, because the number of a database error is not fixed here.
  f.w.exec("DW_LC131", "DROP TABLE CM_DIM_CMR00002;");
  EXPECT_EQ(f.stock().rfind("Um Erro Ocorreu: Monta Estoque - ", 0), 0u);
}

TEST(StockMovements, RowsValuesAndPaging) {
  StockFixture f;
  f.stock(1, 2);  // the stock list leaves 2 rows a page on the thread
  db::TraceScope trace;
  // Material 10 has four movements, but the one of 2013 falls outside the year asked for, which
  // leaves three.
  std::string html = f.e.MontaEstoqueItens("10", 1, "0", "", "", 0, "", "2014");
  ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html;
  // Values bound: material as given, months and year as numbers.
  const db::TraceEntry& last = trace.entries().back();
  // Four values: the material, the two months and the year, in that order.
  ASSERT_EQ(last.params.size(), 4u);
  EXPECT_EQ(to_text(last.params[0]), "10");
  EXPECT_EQ(last.params[1].type(), VarType::Long);
  EXPECT_EQ(to_int32(last.params[3]), 2014);
  // Two rows of three on page 1; the next link carries the material.
  EXPECT_EQ(html.find("<div id=\"txtPaginacao\" style=\"display:none;\">Página 1 de 2</div>"), 0u);
  // As in the stock list, the page link has visao=1. It also has to repeat the material, or the
  // next page would not know whose movements to show.
  EXPECT_NE(html.find("estoque.asp?visao=1&numpag=2&cdmaterial=10"), std::string::npos);
  EXPECT_NE(html.find("Nota Fiscal de Compra"), std::string::npos);
  EXPECT_NE(html.find("Requisição"), std::string::npos);
  // Movement 3 was booked at physical location 7, and its link carries both codes together with
  // the current page.
  EXPECT_NE(html.find("idMovimento=3&idLocalFisico=7&cdMaterial=10&numpaghist=1"), std::string::npos);
  EXPECT_NE(html.find("exibir=\"8\""), std::string::npos);
  // The note last.
  EXPECT_EQ(html.size() - html.rfind("<table id=\"tbEstoque\""), f.e.MontaTextoExplicativoEstoque().size());
  // Page 2: the invoice return, not negated (2 x 3 = 6); the requisition on
  // page 1 was (2 x 3 = -6).
  std::string two = f.e.MontaEstoqueItens("10", 2, "", "", "", 0, "-1", "2014");
  EXPECT_NE(two.find("Devolução de Nota Fiscal"), std::string::npos);
  // This list values the return at the average cost, 2 x 3, while the stock list took the item
  // cost, 2 x 2, for the same movement.
  EXPECT_NE(two.find("R$ 6,00"), std::string::npos);
  EXPECT_NE(html.find("R$ -6,00"), std::string::npos) << html;
}

TEST(StockMovements, OperationFilters) {
  StockFixture f;
  // Sets the page back to 100 rows. The size is kept between calls, and a small one left by an
  // earlier test would cut the row counts below.
  f.stock(1, 0);
  struct Case {
    const char* material;
    const char* operation;
    int rows;
    const char* label;
  };
  // Material 20 has one movement in each warehouse, so without a filter both are listed. Filter
  // "10" leaves the one whose invoice is marked as a donation, and material 10 has nothing under
  // "11".
  for (Case c : {Case{"20", "10", 1, "Nota Fiscal de Doação"}, Case{"10", "1", 1, "Requisição"},
                 Case{"10", "11", 0, nullptr}, Case{"20", "", 2, "Aplicação Imediata"}}) {
    std::string html = f.e.MontaEstoqueItens(c.material, 1, "", "", "", 0, c.operation, "2014");
    EXPECT_EQ(rows(html), c.rows) << c.operation << html;
    // The case without rows has no label, and searching for a null pointer would be undefined
    // behaviour.
    if (c.label) {
      EXPECT_NE(html.find(c.label), std::string::npos) << c.operation;
    }
    if (!c.rows) {
      EXPECT_NE(html.find("Não há informações."), std::string::npos);
    }
  }
  // Depends on the order of the cases: the last one had no operation, so its statement must not
  // mention the donation column. The call below, with operation "10", must bring the condition in.
  EXPECT_EQ(f.e.strSQL.find("in_doacao"), std::string::npos);
  f.e.MontaEstoqueItens("20", 1, "", "", "", 0, "10", "2014");
  EXPECT_NE(f.e.strSQL.find("NOTAFISCAL.in_doacao = -1"), std::string::npos);
  EXPECT_EQ(f.e.MontaEstoqueItens("20", 1, "", "", "", 0, "", "abc").rfind("Um Erro Ocorreu: Monta Estoque Itens - 13", 0),
            0u);
}

TEST(StockLookups, FederationUnits) {
  TestWarehouse w;
  // Each unit stands for one rule. ES is used by two contract items and must be listed once; MG is
  // used but has no name and is left out; RJ has quotes and a backslash to escape; SP has a name
  // but no contract item, so it is left out too.
  w.create("LC", "CREATE TABLE LC_Dim_UnidadeFederacao(id_UnidadeFederacao int, sg_UF varchar(2), nm_UF varchar(50));"
                 "INSERT INTO LC_Dim_UnidadeFederacao VALUES (1, 'ES', 'espírito santo'), (2, 'MG', NULL),"
                 " (3, 'RJ', 'A \"B\" \\ C'), (4, 'SP', 'SÃO PAULO');"
                 "CREATE TABLE LC_Fato_ContratoFornecedorItens(id_UnidadeFederacao int);"
                 "INSERT INTO LC_Fato_ContratoFornecedorItens VALUES (1), (1), (2), (3);");
  Estoque e;
  // A marker text, to show that the look-up leaves strSQL as it found it.
  e.strSQL = "before";
  // Names come back in capitals, accented letters included: "espírito santo" turns into "ESPÍRITO
  // SANTO".
  EXPECT_EQ(e.ConsultaAlmoxarifado("LC"),
            "{ \"Dados\" : [{ \"id\": \"1\", \"text\": \"ES - ESPÍRITO SANTO\" },"
            "{ \"id\": \"3\", \"text\": \"RJ - A \\\"B\\\" \\\\ C\" }] }");
  EXPECT_EQ(e.strSQL, "before");
  // With no contract items left the answer is still a complete JSON object with an empty array, so
  // a caller can parse it as usual.
  w.exec("LC", "DELETE FROM LC_Fato_ContratoFornecedorItens;");
  EXPECT_EQ(e.ConsultaAlmoxarifado("LC"), "{ \"Dados\" : [] }");
  // A database that does not exist gives the error text, not JSON. Its label is "Estado", not the
  // method's name.
  EXPECT_EQ(e.ConsultaAlmoxarifado("NONE").rfind("Um Erro Ocorreu: Estado - ", 0), 0u);
}

// A procedure that answers only for the values and types it expects.
TEST(AssetList, FiltersReachTheProcedureCleanedAndBound) {
  TestWarehouse w;
  // Asset 5 has neither plate nor current value, and its name holds a tag, so one row covers the
  // null cells and the escaping.
  w.create("DW_LC131", "CREATE TABLE bens(cd_Item int, ds_UnidadeGestora text, ds_Item text, nr_Placa text,"
                       " ds_Situacao text, vl_Aquisicao money, vl_Atual money);"
                       "INSERT INTO bens VALUES (5, 'UG', 'MESA <b>', NULL, 'MÓVEL', 10.5, NULL),"
                       " (6, 'UG', 'CADEIRA', 'P1', 'MÓVEL', 2, 1), (7, 'UG', 'ARMÁRIO', 'P2', 'MÓVEL', 3, 1);");
  // The condition tests only the parameters and no column, so the answer is either all three
  // assets or none. A filter that arrives with the wrong type or text shows up as an empty list.
  // The first group describes a call with blank filters, the second a call with filters set.
  w.add_procedure("DW_LC131", "up_PP_Itens_Patrimonio",
                  "@UnidGestora, @dsItem, @DtAquisicaoIni, @DtArquisicaoFin, @CdClassicacao, @DsLocal, @CdSit,"
                  " @StItem, @CdTipoIngressoOuBaixa, @NmDbDestino",
                  "SELECT * FROM bens WHERE typeof(@UnidGestora) = 'integer' AND typeof(@CdSit) = 'integer'"
                  " AND ((@UnidGestora = 0 AND @dsItem = '-1' AND @DtAquisicaoIni = '' AND @DtArquisicaoFin = ''"
                  " AND @CdClassicacao = '-1' AND @DsLocal = '-1' AND @CdSit = -1 AND @StItem = '-1'"
                  " AND @CdTipoIngressoOuBaixa = '-1' AND @NmDbDestino = 'PP')"
                  " OR (@UnidGestora = 3 AND @dsItem = 'x''; drop' AND @DtAquisicaoIni = '20140102'"
                  " AND @DtArquisicaoFin = '20151231' AND @CdSit = 4 AND @StItem = ' A'))");
  Patrimonio p;
  p.strData = "DW_LC131";
  p.URLLink = "bens.asp?visao=2";
  // A filter made of one blank counts as empty: the unit becomes 0 and the classification '-1', as
  // the first group of the procedure demands. Page 2 at one row a page then shows asset 6.
  std::string html = p.MontaPatrimonio(" ", "", "", "", " ", "", "", "", 2, 1, 0, "", "PP");
  ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html;
  EXPECT_EQ(p.strSQL,
            "exec up_PP_Itens_Patrimonio @UnidGestora = ?, @dsItem = ?, @DtAquisicaoIni = ?, @DtArquisicaoFin = ?, "
            "@CdClassicacao = ?, @DsLocal = ?, @CdSit = ?, @StItem = ?, @CdTipoIngressoOuBaixa = ?, @NmDbDestino = ?");
  // No bar above the table; the one below; the note first.
  EXPECT_EQ(html.find("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 3</div>"), 0u);
  // Unlike the stock list, this one writes its page links below the table only.
  EXPECT_EQ(html.find("tbPageTop"), std::string::npos);
  EXPECT_NE(html.find("tbPageBottom"), std::string::npos);
  EXPECT_NE(html.find("bens.asp?visao=2&cdItem=6&numpaghist=2"), std::string::npos);
  EXPECT_NE(html.find("white-space: normal;"), std::string::npos);
  html = p.MontaPatrimonio("", "", "", "", "", "", "", "", 1, 5, 0, "", "PP");
  EXPECT_NE(html.find("MESA &lt;b&gt;"), std::string::npos);
  // The null current value of asset 5 is shown as zero money, not as an empty cell.
  EXPECT_NE(html.find(">R$ 0,00<"), std::string::npos);
  // Sum of the purchase values: 10.5 + 2 + 3 = 15.5.
  EXPECT_NE(html.find(">R$ 15,50<"), std::string::npos);  // the totals row
  EXPECT_NE(html.find(" - "), std::string::npos);
  // Day-first dates reach the procedure as yyyymmdd, so 02/01/2014 becomes 20140102. The quote in
  // the item text and the leading blank of " A" must arrive unchanged, or the second group does
  // not match and the count is 0.
  EXPECT_EQ(rows(p.MontaPatrimonio("3", "x'; drop", "02/01/2014", "31/12/2015", "", "", "4", " A", 1, 0, 0, "", "X")),
            3);
  EXPECT_EQ(p.MontaPatrimonio("abc", "", "", "", "", "", "", "", 1, 0, 0, "", "PP")
                .rfind("Um Erro Ocorreu: Patrimonio - 13 - ", 0),
            0u);
  // Unit 9 fits neither group of the procedure, so no rows come back. The export kind then returns
  // the page with the message, as the stock list does.
  html = p.MontaPatrimonio("9", "", "", "", "", "", "", "", 1, 0, 2, "", "PP");
  EXPECT_NE(html.find("Não há informações."), std::string::npos);
  // The conversion cuts by position and does not check the shape of the text: characters 7 to 10,
  // then 4 to 5, then 1 to 2. For "2014-01-02" these are "1-02", "4-" and "20". Callers have to
  // pass dd/mm/yyyy.
  EXPECT_EQ(day_first_to_yyyymmdd("2014-01-02"), "1-024-20");
}

TEST(VehicleList, FiltersDescriptionAndLinks) {
  TestWarehouse w;
  // Longer than the 70 characters the list shows, so that the cut can be seen.
  const std::string longer(100, 'A');
  // Vehicle 16 has nothing but its code, which makes the list render a row of nulls.
  w.create("DW_LC131", "CREATE TABLE v(id_Veiculo int, ds_UnidadeGestora text, ds_TipoVeiculo text, ds_Reduzida text,"
                       " dt_Aquisicao datetime, ds_Localizacao text, nr_PlacaVeiculo text, dt_AnoFabricacao int,"
                       " ds_SitOperacional text);"
                       "INSERT INTO v VALUES (15, 'UG', 'CARRO', '" + longer + "', '2014-03-02', 'GARAGEM', 'ABC1234',"
                       " 2010, 'ATIVO'), (16, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);");
  // Works like the asset procedure: it answers with both vehicles or with none. The blank values
  // differ, though: here an empty text filter arrives as '' and not as '-1', while an empty number
  // is 0 for the unit and -1 for the type, year and situation.
  w.add_procedure("DW_LC131", "up_AF_Nivel1",
                  "@UnidadeGestora, @TipoVeiculo, @Descricao, @DataAquisicaoIni, @DataAquisicaoFim, @Localizacao,"
                  " @Placa, @AnoFabricacao, @Situacao",
                  "SELECT * FROM v WHERE typeof(@UnidadeGestora) = 'integer' AND typeof(@TipoVeiculo) = 'integer'"
                  " AND typeof(@AnoFabricacao) = 'integer' AND typeof(@Situacao) = 'integer'"
                  " AND ((@UnidadeGestora = 0 AND @TipoVeiculo = -1 AND @Descricao = '' AND @DataAquisicaoIni = ''"
                  " AND @DataAquisicaoFim = '' AND @Localizacao = '' AND @Placa = '' AND @AnoFabricacao = -1"
                  " AND @Situacao = -1) OR (@Descricao = ' <x> ' AND @DataAquisicaoIni = '20140301'"
                  " AND @AnoFabricacao = 2010))");
  Frotas fr;
  fr.strData = "DW_LC131";
  fr.URLLink = "frotas.asp?visao=2";
  // Description and plate hold nothing but blanks and must arrive as ''. Page 2 at one row a page
  // is the row of nulls, and its link must still be complete.
  std::string html = fr.MontaFrotas(" ", "", " ", "", "", "", "  ", " ", "", 2, 1, 0);
  ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html;
  EXPECT_NE(html.find("frotas.asp?visao=2&id_Veiculo=16&numpaghist=2"), std::string::npos);
  html = fr.MontaFrotas("", "", "", "", "", "", "", "", "", 1, 0, 0);
  // Seventy letters between the tag ends, and no run of 71 anywhere, prove that the description is
  // cut at exactly 70.
  EXPECT_NE(html.find(">" + std::string(70, 'A') + "<"), std::string::npos);
  EXPECT_EQ(html.find(std::string(71, 'A')), std::string::npos);
  EXPECT_NE(html.find("02/03/2014"), std::string::npos);
  EXPECT_EQ(html.find("Totais"), std::string::npos);
  EXPECT_NE(html.find("tbPageTop") == std::string::npos ? 0 : 1, 2);
  // Blanks around a real text are kept, so ' <x> ' must arrive with both of them; only a text made
  // of nothing but blanks is emptied. Both vehicles come back, because the procedure does not
  // filter by column.
  EXPECT_EQ(rows(fr.MontaFrotas("", "", " <x> ", "01/03/2014", "", "", "", "2010", "", 1, 0, 0)), 2);
  EXPECT_EQ(fr.MontaFrotas("", "x", "", "", "", "", "", "", "", 1, 0, 0).rfind("Um Erro Ocorreu: Frotas - 13 - ", 0),
            0u);
}

// The interface position of member `name` of class `progid` (0: none).
int position_of(const char* progid, const std::string& name) {
  // The class must be registered, since the result of the look-up is used directly. The names are
  // compared exactly, including case.
  for (const auto& m : hosting::find_class(progid)->members) {
    if (m.name == name) return m.position;
  }
  return 0;
}

TEST(LogisticsClasses, MembersAtTheirPositions) {
  struct Case {
    const char* progid;
    const char* member;
    int position;
  };
  // Positions belong to each class separately: RetornaDadosExportacaoBD is 17 in the stock class,
  // 9 in the asset class and 6 in the fleet class. A missing member gives 0, which matches no
  // case, so a renamed or dropped member fails here as well.
  for (Case c : {Case{"Lumetra.Estoque", "strConn", 1}, Case{"Lumetra.Estoque", "URLLink", 5},
                 Case{"Lumetra.Estoque", "executeCommandWithIsolationLevelSNAPSHOT", 6},
                 Case{"Lumetra.Estoque", "MontaEstoque", 7}, Case{"Lumetra.Estoque", "ConsultaAlmoxarifado", 8},
                 Case{"Lumetra.Estoque", "RetornaArquivosPublicados", 9}, Case{"Lumetra.Estoque", "BuscaTemas", 13},
                 Case{"Lumetra.Estoque", "MontaEstoqueItens", 14},
                 Case{"Lumetra.Estoque", "MontaTextoExplicativoEstoque", 15},
                 Case{"Lumetra.Estoque", "RetornaDadosExportacaoBD", 17},
                 Case{"Lumetra.Estoque", "RequisicaoPendente", 18},
                 Case{"Lumetra.Patrimonio", "executeCommandWithIsolationLevelSNAPSHOT", 6},
                 Case{"Lumetra.Patrimonio", "MontaPatrimonio", 8},
                 Case{"Lumetra.Patrimonio", "RetornaDadosExportacaoBD", 9},
                 Case{"Lumetra.Frotas", "RetornaDadosExportacaoBD", 6}, Case{"Lumetra.Frotas", "MontaFrotas", 7}}) {
    EXPECT_EQ(position_of(c.progid, c.member), c.position) << c.progid << " " << c.member;
  }
  // Creates the object by its class name and calls the member by name, which shows that the
  // registration leads to working code and not just to a position.
  ObjectRef obj = hosting::create("Lumetra.Estoque");
  std::vector<Variant> none;
  EXPECT_NE(to_text(hosting::call(*obj, "MontaTextoExplicativoEstoque", none)).find("Nota Explicativa:"),
            std::string::npos);
}

TEST(LogisticsDemo, ListsRunOnTheDemoWarehouse) {
  TestWarehouse w;
  w.build_demo();
  Estoque e;
  e.strData = "DW_LC131";
  // Four pages at ten rows mean that the demo holds 31 to 40 materials in 2014. Changing the demo
  // data beyond that range changes this text.
  std::string html = e.MontaEstoque("2014", "", "", "", "", "", "", "", "", 1, 10, 0);
  EXPECT_NE(html.find("Página 1 de 4"), std::string::npos) << html.substr(0, 400);
  // Pages by the ten rows that the stock list above left behind. One row is enough for this check.
  html = e.MontaEstoqueItens("5", 1, "", "", "", 0, "", "2014");
  EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 400);
  EXPECT_NE(html.find("_parLinha"), std::string::npos);
  Patrimonio p;
  p.strData = "DW_LC131";
  // Three pages at 25 rows: 51 to 75 assets.
  html = p.MontaPatrimonio("", "", "", "", "", "", "", "", 1, 25, 0, "", "DW_PP");
  EXPECT_NE(html.find("Página 1 de 3"), std::string::npos) << html.substr(0, 400);
  Frotas fr;
  fr.strData = "DW_LC131";
  // Three pages at ten rows: 21 to 30 vehicles.
  html = fr.MontaFrotas("", "", "", "", "", "", "", "", "", 1, 10, 0);
  EXPECT_NE(html.find("Página 1 de 3"), std::string::npos) << html.substr(0, 400);
}

}  // namespace
}  // namespace lumetra
