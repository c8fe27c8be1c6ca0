// The supplier and product lists run as the host runs them against a small
// warehouse: golden middle pages, the page window, layouts, Nulls and
// escaping, the product totals, the filter rules and bound values, the
// no-rows results for a page and an export, the navigation origin, errors,
// hostile values and the two classes' interfaces.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <set>

#include "core/mod_basico.h"
#include "platform/hosting/registry.h"
#include "revenue/revenue_test_support.h"

namespace lumetra {
namespace {

using namespace testing;

// The screen configuration of the procurement area, `hidden` entries off.
std::string supplier_screens(const std::set<std::string>& hidden = {}) {
  // Pairs of screen code and title. The first pair is the supplier list and the second the screen
  // its rows link to; the third and fourth pairs play the same parts for products.
  static const char* const screens[][2] = {
      {"Tela_Fornecedores", "Fornecedores"},       {"Tela_FornecedoresItens", "Fornecedor"},
      {"Tela_ProdutosItens", "Produtos"},          {"Tela_ProdutosContratos", "Contratos"},
  };
  // One command whose filter screen holds the four screens as siblings. The lists take their table
  // titles and the decision to link rows from this document.
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Fornecedores</Codigo>"
                    "<Descricao>Fornecedores</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_FornecedoresFiltro"
                    "</Codigo><Titulo>Filtro</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir>"
                    "<SubTelas>";
  for (const auto& s : screens) {
    // A hidden screen keeps its entry and title and differs just in Exibir. That is not the same
    // as a missing entry, and ScreenEntries checks the two cases apart.
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + (hidden.count(s[0]) ? "false" : "true") + "</Exibir></Tela>";
  }
  return xml + "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
}

// The order here is the order of the bound values in the statement, so it fixes the indexes into
// `values` used by the tests further down.
const char* const kSupplierParams =
    "@AnoVigencia, @UnidadeGestora, @Estado, @Municipio, @NomeFornecedor, @NrCGCCPF, @TipoEmpresa";
// The year and the unit come before the dates here, while MontaProdutos takes the dates first.
// Arguments 1 and 2 of the method therefore end up as bound values 3 and 4.
const char* const kProductParams =
    "@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @DescricaoProduto, @TipoMaterial";

class ListsTest : public ::testing::Test {
 protected:
  // Declared before the two objects, so it is destroyed after them: members go in reverse order of
  // declaration.
  TestWarehouse wh;
  ObjectRef suppliers, products;

  void SetUp() override {
    // The screen XML is pasted into a single-quoted SQL literal, so titles and codes in
    // supplier_screens must not contain an apostrophe. The t_ tables start empty, which the
    // no-rows tests count on.
    wh.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + supplier_screens() + "', 0);"
              "CREATE TABLE t_forn(k int, nm_Fantasia text, nm_Fornecedor text, nr_CGCCPF text, sg_UF text,"
              " nm_Municipio text, ds_PorteEmpresa text, cd_Fornecedor int);"
              "CREATE TABLE t_prod(k int, ds_Material text, sg_UnidadeMedida text, desc_TpMaterial text,"
              " qt_Item real, vl_Item money, cd_Material int);");
    // The query ignores its parameters, so a filter never changes the rows in this fixture; filter
    // tests have to look at the values sent. ORDER BY k makes the contents of a page predictable.
    wh.add_procedure("DW_LC131", "up_LC_Fornecedores_Fornecedores", kSupplierParams,
                     "SELECT nm_Fantasia, nm_Fornecedor, nr_CGCCPF, sg_UF, nm_Municipio, ds_PorteEmpresa,"
                     " cd_Fornecedor FROM t_forn ORDER BY k");
    // The same holds for products: the rows come back whole and in order of k, whatever filters
    // were bound.
    wh.add_procedure("DW_LC131", "up_LC_Itens_Itens", kProductParams,
                     "SELECT ds_Material, sg_UnidadeMedida, desc_TpMaterial, qt_Item, vl_Item, cd_Material"
                     " FROM t_prod ORDER BY k");
    for (ObjectRef* o : {&suppliers, &products}) {
      *o = hosting::create(o == &suppliers ? "Lumetra.LCFornecedores" : "Lumetra.LCProdutos");
      hosting::set_property(**o, "strConn", Variant("SRV"));
      hosting::set_property(**o, "strData", Variant("DW_LC131"));
      hosting::set_property(**o, "caminhoAplicacao", Variant("C:\\inetpub\\wwwroot\\Quarvela\\"));
    }
    // The two base addresses differ so that a row link shows which list built it. Both carry
    // visao=2, while the paging links are expected with visao=1.
    hosting::set_property(*suppliers, "URLLink", Variant("/fornecedores?visao=2"));
    hosting::set_property(*products, "URLLink", Variant("/produtos?visao=2"));
  }
  // `n` suppliers 1..n, companies with a 14-digit number.
  void supplier_rows(int n) {
    // The recursive query counts from 1 and stops at n: for 3 it yields 1, 2, 3. The first SELECT
    // has no condition, so n = 0 would still insert one row. A second call adds rows with the same
    // k instead of replacing them.
    wh.exec("DW_LC131", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(n) + ") INSERT INTO t_forn SELECT i, 'Loja ' || i, 'Loja ' || i || ' Ltda',"
                            " '12345678000195', 'MG', 'Contagem', 'Pequena', i FROM n;");
  }
  // `n` products 1..n, quantity 2.5 and value k each.
  void product_rows(int n) {
    // The value is k and the code is 100 + k, so product 4 is worth 4 and has code 104. Totals and
    // links in the tests are worked out from this.
    wh.exec("DW_LC131", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(n) + ") INSERT INTO t_prod SELECT i, 'Papel ' || i, 'UN', 'Consumo', 2.5,"
                            " i, 100 + i FROM n;");
  }
  // Calls the list with usual arguments and replaces some of them through `f`, whose positions
  // count from 1 in the method's order: 1 and 2 are the layouts, 5 the state, 6 the town, 7 the
  // name, 8 the taxpayer number, 9 the company type.
  std::string supplier_list(int16_t page, int32_t size, int16_t tipoArquivo = 0,
                            std::vector<std::pair<int, Variant>> f = {}) {
    std::vector<Variant> args{Variant(int16_t(0)), Variant(int16_t(0)), Variant(int16_t(2021)), Variant(int16_t(1)),
                              Variant("MG"),       Variant("Contagem"), Variant(""),           Variant(""),
                              Variant("2"),        Variant(page),       Variant("h9"),         Variant(size),
                              Variant(tipoArquivo)};
    // Positions count from 1 and the vector from 0. There is no bounds check, so a position must
    // lie between 1 and 13.
    for (auto& [i, v] : f) args[i - 1] = v;
    return to_text(hosting::call(*suppliers, "MontaFornecedores", args));
  }
  // Same scheme as supplier_list with other positions: 1 and 2 are the dates, 5 the description, 6
  // the material type, and the valid range is 1 to 10.
  std::string product_list(int16_t page, int32_t size, int16_t tipoArquivo = 0,
                           std::vector<std::pair<int, Variant>> f = {}) {
    std::vector<Variant> args{Variant("01/01/2021"), Variant("31/12/2021"), Variant(int16_t(2021)),
                              Variant(int16_t(1)),   Variant("papel"),      Variant("2"),
                              Variant(page),         Variant("h9"),         Variant(size),
                              Variant(tipoArquivo)};
    for (auto& [i, v] : f) args[i - 1] = v;
    return to_text(hosting::call(*products, "MontaProdutos", args));
  }
};

// A middle page of each list: the position text, both paging links, row
// links with the page, Nulls and markup from the warehouse; the product
// list's totals of the page's rows.
TEST_F(ListsTest, MiddlePagesGolden) {
  // Seven rows at three a page make three pages, and page 2 holds rows 4 to 6. The rows changed
  // below, 4 and 5, are on it; row 6 keeps its 14-digit number for comparison.
  supplier_rows(7);
  wh.exec("DW_LC131",
          "UPDATE t_forn SET nm_Fantasia = NULL, sg_UF = NULL, nm_Municipio = NULL, ds_PorteEmpresa = NULL,"
          " nr_CGCCPF = NULL WHERE k = 4;"
          "UPDATE t_forn SET nm_Fornecedor = '<b>A</b> & \"B\"', nr_CGCCPF = '12345678901' WHERE k = 5;");
  std::string html = supplier_list(2, 3);
  expect_golden_in("procurement", "fornecedores_pagina_2", html);
  // rfind with start 0 can match only at the beginning, so a result of 0 means the output starts
  // with this text.
  EXPECT_EQ(html.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 3</div>", 0), 0u);
  EXPECT_EQ(header_captions(html),
            (std::vector<std::string>{"Nome Fantasia", "Razão Social", "CNPJ/CPF", "UF", "Município", "Porte"}));
  EXPECT_EQ(table_title(html), "Fornecedores");
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 3u);  // no money, no totals
  // A Null taxpayer number gives an empty cell, while the other Null texts give a dash.
  EXPECT_EQ(rows[0], (std::vector<std::string>{" - ", "Loja 4 Ltda", "", " - ", " - ", " - "}));
  // With layout 0, eleven digits are set out as a person's number and the fourteen of the next row
  // as a company's.
  EXPECT_EQ(rows[1][2], "123.456.789-01");
  EXPECT_EQ(rows[2][2], "12.345.678/0001-95");
  // Checked in both directions: the escaped form must be there and the raw tag must not.
  EXPECT_NE(html.find("&lt;b&gt;A&lt;/b&gt; &amp; &quot;B&quot;"), std::string::npos);
  EXPECT_EQ(html.find("<b>A</b>"), std::string::npos);
  auto links = row_links(html);
  ASSERT_EQ(links.size(), 3u);
  // A row link is the base address plus the row's code and the page it was opened from, here
  // supplier 4 on page 2.
  EXPECT_NE(links[0].find("/fornecedores?visao=2&forn=4&numpaghist=2"), std::string::npos);
  EXPECT_NE(html.find("visao=1&numpag=1"), std::string::npos);
  EXPECT_NE(html.find("visao=1&numpag=3"), std::string::npos);

  // Five products at two a page: page 2 of 3 holds products 3 and 4, the two rows changed next.
  product_rows(5);
  wh.exec("DW_LC131", "UPDATE t_prod SET ds_Material = NULL, sg_UnidadeMedida = NULL, desc_TpMaterial = NULL,"
                      " qt_Item = NULL, cd_Material = NULL WHERE k = 3;"
                      "UPDATE t_prod SET qt_Item = 1234.5, ds_Material = '<i>x</i>' WHERE k = 4;");
  std::string prod = product_list(2, 2);
  expect_golden_in("procurement", "produtos_pagina_2", prod);
  EXPECT_EQ(prod.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 3</div>", 0), 0u);
  EXPECT_EQ(header_captions(prod), (std::vector<std::string>{"Descrição", "Unidade de Medida", "Classificação",
                                                             "Quantidade Total", "Valor Total"}));
  EXPECT_EQ(table_title(prod), "Produtos");
  auto p = body_rows(prod);
  ASSERT_EQ(p.size(), 3u);  // two products and the totals
  // A Null quantity is written as zero with four decimals, unlike the Null texts beside it, which
  // become dashes. The value was not cleared and stays 3.
  EXPECT_EQ(p[0], (std::vector<std::string>{" - ", " - ", " - ", "0,0000", "R$ 3,00"}));
  EXPECT_EQ(p[1][3], "1.234,5000");
  EXPECT_EQ(p[2][0], "Totais");
  // The total covers the rows of the page, 3 + 4 = 7; all five products would give 15.
  EXPECT_EQ(p[2][4], "R$ 7,00");
  EXPECT_EQ(prod.find("<i>x</i>"), std::string::npos);
  auto plinks = row_links(prod);
  // A Null code still gives a link, with an empty produto value.
  EXPECT_NE(plinks.at(0).find("/produtos?visao=2&produto=&numpaghist=2"), std::string::npos);
  EXPECT_NE(plinks.at(1).find("/produtos?visao=2&produto=104&numpaghist=2"), std::string::npos);
}

// The taxpayer number by the visitor's layouts (kind 0: the length decides).
TEST_F(ListsTest, TaxpayerLayouts) {
  wh.exec("DW_LC131", "INSERT INTO t_forn VALUES (1, 'P', 'Pessoa', '12345678901', 'MG', 'C', 'P', 1),"
                      " (2, 'E', 'Empresa', '12345678000195', 'MG', 'C', 'P', 2);");
  struct Case {
    int16_t cpf, cnpj;
    const char *person, *company;
  } cases[] = {{0, 0, "123.456.789-01", "12.345.678/0001-95"},
               {2, 2, "PESSOA FÍSICA", "PESSOA JURÍDICA"},
               {1, 0, nullptr, "12.345.678/0001-95"}};
  // Arguments 1 and 2 are the layouts for persons and companies. The last case sets them
  // differently, 1 and 0, to show that each acts on its own kind of number.
  for (const Case& c : cases) {
    auto rows = body_rows(supplier_list(1, 0, 0, {{1, Variant(c.cpf)}, {2, Variant(c.cnpj)}}));
    ASSERT_EQ(rows.size(), 2u);
    if (c.person) {
      EXPECT_EQ(rows[0][2], c.person) << c.cpf;
    } else {
      // The exact mask is left open: the full number must not appear, but its digits 789 must.
      EXPECT_NE(rows[0][2], "123.456.789-01");  // partly masked
      EXPECT_NE(rows[0][2].find("789"), std::string::npos) << rows[0][2];
    }
    EXPECT_EQ(rows[1][2], c.company) << c.cnpj;
  }
}

// Page size 0 is 100; the last page, a page past the end, page 0; a result
// of one page has no bar and no position text; below 0 no position text.
TEST_F(ListsTest, PageWindow) {
  // 250 rows at 100 a page make three pages of 100, 100 and 50.
  supplier_rows(250);
  std::string two = supplier_list(2, 0);
  // Read after the call above, which asked for size 0: the shared page size must by then hold the
  // number actually used.
  EXPECT_EQ(items_per_page(), 100);
  auto rows = body_rows(two);
  ASSERT_EQ(rows.size(), 100u);
  // Page 2 starts after the first 100 rows, so it runs from 101 to 200.
  EXPECT_EQ(rows.front()[0], "Loja 101");
  EXPECT_EQ(rows.back()[0], "Loja 200");
  EXPECT_EQ(two.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 3</div>", 0), 0u);
  std::string last = supplier_list(3, 0);
  EXPECT_EQ(body_rows(last).size(), 50u);
  EXPECT_EQ(last.find("numpag=4"), std::string::npos);
  // A page past the end is not pulled back into range: it has no rows, its position text says 9 of
  // 3, and its backward link goes to page 8, which is past the end as well.
  std::string past = supplier_list(9, 0);
  EXPECT_TRUE(body_rows(past).empty());
  EXPECT_NE(past.find("numpag=8"), std::string::npos);
  EXPECT_EQ(past.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 9 de 3</div>", 0), 0u);
  // Page 0 is likewise empty, with a link forward to page 1.
  std::string zero = supplier_list(0, 0);
  EXPECT_TRUE(body_rows(zero).empty());
  EXPECT_NE(zero.find("numpag=1"), std::string::npos);
  // 300 a page takes in all 250 rows, so nothing is left to page through. The history code h9 must
  // be gone along with the bar.
  std::string whole = supplier_list(1, 300);
  EXPECT_EQ(whole.find("txtPaginacao"), std::string::npos);
  EXPECT_EQ(whole.find("numpag="), std::string::npos);
  EXPECT_EQ(whole.find("h9"), std::string::npos);
  EXPECT_EQ(supplier_list(2, 0, -1).find("txtPaginacao"), std::string::npos);
  // Every product page has its totals row.
  product_rows(5);
  // At two a page the five products split into 2, 2 and 1, so the last, shorter page is covered
  // too.
  for (int16_t page : {1, 2, 3}) EXPECT_EQ(body_rows(product_list(page, 2)).back()[0], "Totais") << page;
}

// No rows: the empty-result table for a page and an export alike, no file
// and no end-of-file marker; an export with rows writes the page asked for.
TEST_F(ListsTest, NoRowsAndExports) {
  // The lambdas hide the different argument lists so that one loop can check both lists. They
  // capture the fixture and are used within this test.
  const std::vector<std::pair<std::string, std::function<std::string(int16_t)>>> lists{
      {"Fornecedores", [&](int16_t k) { return supplier_list(1, 2, k); }},
      {"Produtos", [&](int16_t k) { return product_list(1, 2, k); }}};
  // This has to run before the inserts below, while both tables are still empty.
  for (const auto& [title, call] : lists) {
    // Kind 0 is the page; 1 and 2 are exports, which without rows must return the same table
    // instead of a file path.
    for (int16_t kind : {0, 1, 2}) {
      std::string none = call(kind);
      EXPECT_EQ(table_title(none), title);
      EXPECT_TRUE(header_captions(none).empty());
      EXPECT_NE(none.find(">Não há informações.<"), std::string::npos) << none;
      EXPECT_NE(none.find("colspan=\"8\""), std::string::npos) << none;
      EXPECT_EQ(none.find("fimarquivo"), std::string::npos);
    }
  }
  supplier_rows(3);
  product_rows(3);
  for (int16_t kind : {1, 2, 3}) {
    std::string path = supplier_list(1, 2, kind);
    // With rows, an export returns the path of a file in the warehouse's folder, so the content
    // has to be read from there.
    ASSERT_EQ(path.rfind(wh.files(), 0), 0u) << path;
    std::string text = read_file(path);
    // Two rows a page: Loja 2 is in the file and Loja 3 is not, so an export writes one page and
    // not the whole result.
    EXPECT_NE(text.find("Loja 2 Ltda"), std::string::npos);
    EXPECT_EQ(text.find("Loja 3 Ltda"), std::string::npos);
    EXPECT_EQ(text.find("txtPaginacao"), std::string::npos);
    std::string ppath = product_list(1, 5, kind);
    ASSERT_EQ(ppath.rfind(wh.files(), 0), 0u) << ppath;
    EXPECT_NE(read_file(ppath).find("Totais"), std::string::npos);
  }
}

// The navigation origin: the supplier list resets it; the product list sets
// 4 when rows come and keeps it without rows.
TEST_F(ListsTest, NavigationOrigin) {
  for (int16_t before : {0, 1, 2, 3}) {
    // The origin lives outside the two objects and carries over from call to call, so it is set
    // again at the start of each pass.
    set_lc_navigation_origin(before);
    product_list(1, 0);
    EXPECT_EQ(lc_navigation_origin(), before);
    supplier_list(1, 0);
    EXPECT_EQ(lc_navigation_origin(), 0);
  }
  product_rows(1);
  supplier_rows(1);
  // 4 is left out of the starting values, so finding 4 afterwards proves that the product list set
  // it.
  for (int16_t before : {0, 1, 2, 3}) {
    set_lc_navigation_origin(before);
    product_list(1, 0);
    EXPECT_EQ(lc_navigation_origin(), 4);
    set_lc_navigation_origin(before);
    supplier_list(1, 0);
    EXPECT_EQ(lc_navigation_origin(), 0);
  }
}

// The statements and their bound values under the blank rules; strSQL.
TEST_F(ListsTest, FilterRulesAndStatements) {
  supplier_rows(1);
  product_rows(1);
  // `in` overrides arguments by position from 1; `sent` lists the bound values in the procedure's
  // order. For suppliers a blank name or number becomes -1, while state, town and type go through
  // as given. For products blank dates and a blank or zero type become -1, while the description
  // is kept. Values that pass keep their spaces, as " 123 " does.
  struct Case {
    bool supplier;
    std::vector<std::pair<int, Variant>> in;
    std::vector<std::string> sent;
  } cases[] = {
      {true, {}, {"2021", "1", "MG", "Contagem", "-1", "-1", "2"}},
      {true, {{5, Variant("")}, {6, Variant("  ")}, {7, Variant("  ")}, {8, Variant(" 123 ")}, {9, Variant("")}},
       {"2021", "1", "", "  ", "-1", " 123 ", ""}},
      {true, {{7, Variant(" Ana ")}}, {"2021", "1", "MG", "Contagem", " Ana ", "-1", "2"}},
      {false, {}, {"2021", "1", "01/01/2021", "31/12/2021", "papel", "2"}},
      {false, {{1, Variant("")}, {2, Variant("   ")}, {5, Variant("")}, {6, Variant(" 0 ")}},
       {"2021", "1", "-1", "-1", "", "-1"}},
      {false, {{6, Variant("")}}, {"2021", "1", "01/01/2021", "31/12/2021", "papel", "-1"}},
      {false, {{6, Variant("  ")}, {5, Variant("  ")}}, {"2021", "1", "01/01/2021", "31/12/2021", "  ", "-1"}},
      {false, {{6, Variant(" 3 ")}}, {"2021", "1", "01/01/2021", "31/12/2021", "papel", " 3 "}},
  };
  for (const Case& c : cases) {
    // The scope is opened inside the loop, so the trace holds the calls of one case and exactly
    // one procedure call is expected.
    db::TraceScope trace;
    if (c.supplier) supplier_list(1, 0, 0, c.in); else product_list(1, 0, 0, c.in);
    auto sent = sent_calls(trace);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sql, c.supplier
                               ? "exec up_LC_Fornecedores_Fornecedores @AnoVigencia = ?, @UnidadeGestora = ?, "
                                 "@Estado = ?, @Municipio = ?, @NomeFornecedor = ?, @NrCGCCPF = ?, @TipoEmpresa = ?"
                               : "exec up_LC_Itens_Itens @AnoVigencia = ?, @UnidadeGestora = ?, @DataInicial = ?, "
                                 "@DataFinal = ?, @DescricaoProduto = ?, @TipoMaterial = ?");
    EXPECT_EQ(sent[0].values, c.sent);
    // strSQL keeps the statement with its placeholders; the filter values do not appear in it.
    EXPECT_EQ(to_text(hosting::get_property(c.supplier ? *suppliers : *products, "strSQL")), sent[0].sql);
  }
}

// Hidden next screens give rows without links; a missing title entry its
// code.
TEST_F(ListsTest, ScreenEntries) {
  supplier_rows(2);
  product_rows(2);
  // These are the screens the rows lead to, not the lists' own, so the lists still come out and
  // just their links go.
  wh.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" +
                          supplier_screens({"Tela_FornecedoresItens", "Tela_ProdutosContratos"}) + "';");
  for (const std::string& link : row_links(supplier_list(1, 0))) EXPECT_EQ(link, "");
  for (const std::string& link : row_links(product_list(1, 0))) EXPECT_EQ(link, "");
  // The configuration is read again on later calls: the same objects show the change at once.
  wh.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Nome>Q</Nome><Comandos/></Aplicacao>';");
  EXPECT_EQ(table_title(supplier_list(1, 0)), "Tela_Fornecedores");
  EXPECT_EQ(table_title(product_list(1, 0)), "Tela_ProdutosItens");
  // A next screen that is missing altogether does not switch the links off; an entry with Exibir
  // false does.
  EXPECT_NE(row_links(product_list(1, 0)).at(0), "");
}

// Hostile filters stay bound values; hostile keys are encoded in the row
// links; a missing procedure is the list's error text.
TEST_F(ListsTest, ErrorsAndHostileValues) {
  supplier_rows(1);
  product_rows(1);
  const std::string hostile = "x' OR 1=1; DROP TABLE t_forn; --";
  db::TraceScope trace;
  // Arguments 5 and 7, state and name, are bound values 3 and 5, hence the indexes 2 and 4 below.
  // The product description is argument 5 and also has index 4.
  supplier_list(1, 0, 0, {{7, Variant(hostile)}, {5, Variant(hostile)}});
  product_list(1, 0, 0, {{5, Variant(hostile)}});
  auto sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& s : sent) EXPECT_EQ(s.sql.find("DROP"), std::string::npos);
  EXPECT_EQ(sent[0].values[2], hostile);
  EXPECT_EQ(sent[0].values[4], hostile);
  EXPECT_EQ(sent[1].values[4], hostile);
  // The table still exists and has its one row, so the text was not run as SQL.
  EXPECT_EQ(wh.rows("DW_LC131", "SELECT count(*) FROM t_forn"), std::vector<std::string>{"1"});
  // The code column was an integer, so the table is rebuilt with a text code that can hold markup.
  // The procedure finds the new table by its name.
  wh.exec("DW_LC131", "ALTER TABLE t_forn RENAME TO t_old;"
                      "CREATE TABLE t_forn(k int, nm_Fantasia text, nm_Fornecedor text, nr_CGCCPF text, sg_UF text,"
                      " nm_Municipio text, ds_PorteEmpresa text, cd_Fornecedor text);"
                      "INSERT INTO t_forn VALUES (1, 'F', 'N', '1', 'MG', 'C', 'P', '7&visao=9\"><x');");
  std::string html = supplier_list(1, 0);
  const std::string link = row_links(html).at(0);
  // The ampersand inside the key must be percent-encoded; left raw, it would end the forn value
  // and add a second visao to the address.
  EXPECT_NE(link.find("&forn=7%"), std::string::npos) << link;
  EXPECT_EQ(link.find("&visao=9"), std::string::npos) << link;
  EXPECT_EQ(html.find("\"><x"), std::string::npos);
  // This removes both procedures at once. The failure then comes back as the method's return text,
  // starting with the list's title, and not as an exception.
  wh.exec("DW_LC131", "DELETE FROM lumetra_procedures;");
  EXPECT_EQ(supplier_list(1, 0).rfind("Um Erro Ocorreu: Fornecedores - ", 0), 0u);
  EXPECT_EQ(product_list(1, 0).rfind("Um Erro Ocorreu: Produtos - ", 0), 0u);
}

// Both interfaces: the five properties first, then the members in order.
TEST(SupplierProductInterfaces, MembersInOrder) {
  struct Case {
    const char* progid;
    std::vector<const char*> members;
  } cases[] = {{"Lumetra.LCFornecedores",
                {"URLLink", "strConn", "strData", "strSQL", "caminhoAplicacao", "MontaFornecedores"}},
               {"Lumetra.LCProdutos",
                {"URLLink", "strConn", "strData", "strSQL", "caminhoAplicacao", "MontaProdutos"}}};
  for (const Case& c : cases) {
    const hosting::ClassInfo* info = hosting::find_class(c.progid);
    ASSERT_NE(info, nullptr) << c.progid;
    for (size_t i = 0; i < c.members.size(); ++i) {
      const hosting::MemberInfo* m = info->find(c.members[i]);
      ASSERT_NE(m, nullptr) << c.members[i];
      // Positions count from 1, so the five properties take 1 to 5 and the list method 6.
      EXPECT_EQ(m->position, static_cast<int>(i + 1)) << c.members[i];
    }
  }
  // Arguments are passed by position, so this order is what callers and supplier_list above depend
  // on. A parameter moved here would shift values without any error at the call.
  const hosting::MemberInfo* list = hosting::find_class("Lumetra.LCFornecedores")->find("MontaFornecedores");
  std::vector<std::string> names;
  for (const auto& p : list->params) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"layoutCPF", "layoutCNPJ", "AnoVigencia", "UnidadeGestora", "Estado",
                                             "Municipio", "NomeFornecedor", "NrCGCCPF", "TipoEmpresa",
                                             "numeroPaginaAtual", "codigoHistorico", "itensPorPagina",
                                             "tipoArquivo"}));
}

}  // namespace
}  // namespace lumetra

namespace lumetra {
namespace {

// The demo warehouse: the 2021 suppliers page by the hundred and the
// filters narrow them; the products of the two years.
TEST(SupplierProductDemo, ListsOverTheDemo) {
  testing::TestWarehouse wh;
  wh.build_demo();
  ObjectRef s = hosting::create("Lumetra.LCFornecedores");
  ObjectRef p = hosting::create("Lumetra.LCProdutos");
  // caminhoAplicacao is left unset here, unlike in the fixture; the demo lists must come out
  // without it.
  for (ObjectRef* o : {&s, &p}) {
    hosting::set_property(**o, "strConn", Variant("SRV"));
    hosting::set_property(**o, "strData", Variant("DW_LC131"));
    hosting::set_property(**o, "URLLink", Variant("/x?visao=2"));
  }
  // Returns the number of table rows. A size of 1000 keeps the result on one page, so for up to
  // 1000 suppliers the count is the whole result.
  auto suppliers = [&](int16_t year, const char* name, const char* kind) {
    std::vector<Variant> args{Variant(int16_t(0)), Variant(int16_t(0)), Variant(year), Variant(int16_t(0)),
                              Variant(""),         Variant(""),         Variant(name), Variant(""),
                              Variant(kind),       Variant(int16_t(1)), Variant(""),   Variant(int32_t(1000)),
                              Variant(int16_t(0))};
    std::string html = to_text(hosting::call(*s, "MontaFornecedores", args));
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 300);
    return body_rows(html).size();
  };
  // Unlike the fixture's queries, the demo's apply the filters, so the counts here change with
  // year, name and type.
  EXPECT_GT(suppliers(2021, "", ""), 250u);
  EXPECT_EQ(suppliers(2020, "", ""), 5u);
  EXPECT_EQ(suppliers(2021, "Vale Verde", ""), 1u);
  EXPECT_LT(suppliers(2021, "", "4"), 100u);
  // Size 0 means 100 a page, and the count includes the totals row: more than 2 means at least two
  // products.
  auto products = [&](int16_t year) {
    std::vector<Variant> args{Variant(""), Variant(""), Variant(year), Variant(int16_t(0)), Variant(""), Variant(""),
                              Variant(int16_t(1)), Variant(""), Variant(int32_t(0)), Variant(int16_t(0))};
    std::string html = to_text(hosting::call(*p, "MontaProdutos", args));
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 300);
    return body_rows(html).size();
  };
  EXPECT_GT(products(2020), 2u);
  EXPECT_GT(products(2021), 2u);
}

}  // namespace
}  // namespace lumetra
