// The product page against a small warehouse: the merge chain and its
// breaks, Null keys, the cells and links, the export kinds (the text form of
// kinds 1 and 3), an empty export, the filter rules, the navigation origin,
// errors and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mod_basico.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "procurement/lc_produtos.h"
#include "revenue/revenue_test_support.h"

namespace lumetra {
namespace {

using namespace testing;

// A linked cell's text as the visitor reads it: the blank after the link's
// ">" and the marker after "</a>" left out.
std::string shown(const std::string& cell) {
  std::string t = cell.substr(0, cell.find("</a>"));
  return t.rfind(' ', 0) == 0 ? t.substr(1) : t;
}

class ProductPageTest : public ::testing::Test {
 protected:
  TestWarehouse wh;
  LCProdutos p;

  void SetUp() override {
    set_lc_navigation_origin(0);
    wh.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE t_bought(ordem int, tp_InstrumentoContratual, cd_Fornecedor, nm_Fornecedor TEXT,"
              " nr_CGCCPF TEXT, nr_InstrumentoContratual, nr_AnoInstrumentoContratual, nr_Processo, nr_AnoProcesso,"
              " dt_DiaMesAno datetime, ds_UnidadeGestora TEXT, desc_tpInstrumentoContratual TEXT, qt_Item float,"
              " vl_Total money);");
    wh.add_procedure("DW_LC131", "up_LC_Itens_Contratos", "@DataInicial, @DataFinal, @Material",
                     "SELECT tp_InstrumentoContratual, cd_Fornecedor, nm_Fornecedor, nr_CGCCPF,"
                     " nr_InstrumentoContratual, nr_AnoInstrumentoContratual, nr_Processo, nr_AnoProcesso,"
                     " dt_DiaMesAno, ds_UnidadeGestora, desc_tpInstrumentoContratual, qt_Item, vl_Total"
                     " FROM t_bought ORDER BY ordem");
    p.strConn = "SRV";
    p.strData = "DW_LC131";
    p.caminhoAplicacao = "D:\\sites\\portal\\";
  }
  void exec(const std::string& sql) { wh.exec("DW_LC131", sql); }
  // type, supplier, number, year, process, process year
  void bought(int ordem, const std::string& keys) {
    exec("INSERT INTO t_bought(ordem, tp_InstrumentoContratual, cd_Fornecedor, nr_InstrumentoContratual,"
         " nr_AnoInstrumentoContratual, nr_Processo, nr_AnoProcesso, nm_Fornecedor, nr_CGCCPF, dt_DiaMesAno,"
         " ds_UnidadeGestora, desc_tpInstrumentoContratual, qt_Item, vl_Total) VALUES (" +
         std::to_string(ordem) + ", " + keys + ", 'Loja', '12345678000195', '2021-03-04', 'Prefeitura', 'Contrato', " +
         std::to_string(ordem) + ", " + std::to_string(ordem * 10) + ")");
  }
  std::string page(int16_t tipoArquivo = 0, const std::string& inicial = "2021-01-01") {
    return p.MontaProdutoItens(0, 0, 0, inicial, "2021-12-31", "1001", tipoArquivo);
  }
};

// A page: the chain of one supplier's contracts of one process in one row's
// tooltip, a row between breaking it, the cells and the two links.
TEST_F(ProductPageTest, PageGolden) {
  bought(1, "1, 10, 1, 2021, 5, 2020");
  bought(2, "1, 10, 2, 2021, 5, 2020");
  bought(3, "1, 10, 3, 2021, 5, 2020");
  bought(4, "1, 11, 4, 2021, 5, 2020");
  bought(5, "1, 10, 5, 2021, 5, 2020");
  bought(6, "1, 10, 6, 2021, 5, 2020");
  exec("UPDATE t_bought SET nm_Fornecedor = '<b>Ana</b>', nr_CGCCPF = '12345678901', dt_DiaMesAno = NULL,"
       " ds_UnidadeGestora = NULL, desc_tpInstrumentoContratual = NULL, qt_Item = NULL, vl_Total = NULL WHERE ordem = 4");
  std::string html = page();
  expect_golden_in("procurement", "produto_pagina", html);
  EXPECT_EQ(table_title(html), "Tela_ProdutosContratos");
  EXPECT_EQ(header_captions(html), (std::vector<std::string>{"Fornecedor", "CNPJ/CPF", "Data do Contrato",
                                                             "Unidade Gestora", "Instrumento Contratual", "Número",
                                                             "Quantidade", "Valor Total"}));
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 3u);  // no totals row
  EXPECT_EQ(rows[0][1], "12.345.678/0001-95");
  EXPECT_EQ(rows[0][2], "04/03/2021");
  EXPECT_EQ(rows[0][6], "1,0000");
  EXPECT_EQ(rows[0][7], "R$ 10,00");  // the first contract's figures alone
  rows[1][0] = shown(rows[1][0]);
  rows[1][5] = shown(rows[1][5]);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"&lt;b&gt;Ana&lt;/b&gt;", "123.456.789-01", " - ", " - ", " - ",
                                               "4/2021", "0,0000", "R$ 0,00"}));
  EXPECT_NE(html.find("Contratos adicionais: 2&#47;2021, 3&#47;2021"), std::string::npos);
  EXPECT_NE(html.find("Contratos adicionais: 6&#47;2021"), std::string::npos);
  EXPECT_EQ(html.find("<b>Ana</b>"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"/portal/index.asp?acao=1&item=3&visao=2&forn=10&numpaghist=1\" title=\"Clique aqui,"
                      " para ser direcionado(a) a tela de Fornecedores!\"  > Loja</a>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<a href=\"/portal/index.asp?acao=1&item=1&visao=2&contrato=1&cdforn=10&anocontrato=2021"
                      "&nrproc=5&anoproc=2020&numpaghist=1\" title=\"Clique aqui, para ser direcionado(a) a tela de "
                      "Contratos!\"  > 1/2021</a>"),
            std::string::npos);
}

// What folds: kind 1 into the row before of one supplier and process, a
// kind-1 row into a kind-2 row, never a kind-2 row, never with a Null key.
TEST_F(ProductPageTest, MergeCases) {
  struct Case {
    const char* name;
    std::vector<const char*> rows;  // type, supplier, number, year, process, process year
    size_t shown;
    int tooltips;
  } cases[] = {
      {"chain", {"1, 10, 1, 2021, 5, 2020", "1, 10, 2, 2021, 5, 2020", "1, 10, 3, 2021, 5, 2020"}, 1, 1},
      {"kind 1 into kind 2", {"2, 10, 1, 2021, 5, 2020", "1, 10, 2, 2021, 5, 2020"}, 1, 1},
      {"kind 2 after kind 1", {"1, 10, 1, 2021, 5, 2020", "2, 10, 2, 2021, 5, 2020"}, 2, 0},
      {"Null process", {"1, 10, 1, 2021, NULL, 2020", "1, 10, 2, 2021, NULL, 2020"}, 2, 0},
      {"Null supplier", {"1, NULL, 1, 2021, 5, 2020", "1, NULL, 2, 2021, 5, 2020"}, 2, 0},
      {"another process year", {"1, 10, 1, 2021, 5, 2020", "1, 10, 2, 2021, 5, 2021"}, 2, 0},
      {"keys of -1 on the first row", {"1, -1, 1, 2021, -1, -1"}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM t_bought");
    int k = 0;
    for (const char* r : c.rows) bought(++k, r);
    std::string html = page();
    EXPECT_EQ(body_rows(html).size(), c.shown);
    EXPECT_EQ(occurrences(html, "Contratos adicionais"), c.tooltips);
  }
}

// Exports: kinds 1 and 3 write the numbers as text formulas, the others
// plainly; an export without rows still writes its file.
TEST_F(ProductPageTest, Exports) {
  bought(1, "1, 10, 7, 2021, 5, 2020");
  for (int16_t kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE(kind);
    std::string path = page(kind);
    ASSERT_EQ(path.rfind(wh.files(), 0), 0u) << path;
    std::string text = read_file(path);
    const bool formula = kind == 1 || kind == 3;
    EXPECT_EQ(text.find("=\"7/2021\"") != std::string::npos, formula) << text.substr(0, 400);
    EXPECT_NE(text.find("7/2021"), std::string::npos);
  }
  exec("DELETE FROM t_bought");
  std::string none = page(2);
  ASSERT_EQ(none.rfind(wh.files(), 0), 0u) << none;
  EXPECT_NE(read_file(none).find("Fornecedor"), std::string::npos);
  std::string empty = page();
  EXPECT_TRUE(body_rows(empty).empty());
  EXPECT_EQ(header_captions(empty).size(), 8u);
  EXPECT_EQ(empty.find("Não há informações"), std::string::npos);
  EXPECT_EQ(empty.find("fimarquivo"), std::string::npos);
}

// The bound values under the blank rules; the origin 4 only while 0, rows
// or none.
TEST_F(ProductPageTest, FiltersAndOrigin) {
  struct Case {
    const char* inicial;
    const char* final_;
    std::vector<std::string> sent;
  } cases[] = {{"2021-01-01", "2021-12-31", {"2021-01-01", "2021-12-31", "1001"}},
               {"   ", "", {"-1", "-1", "1001"}},
               {" 2021 ", "x", {" 2021 ", "x", "1001"}}};
  for (const Case& c : cases) {
    db::TraceScope trace;
    p.MontaProdutoItens(0, 0, 0, c.inicial, c.final_, "1001", 0);
    auto calls = sent_calls(trace);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sql, "exec up_LC_Itens_Contratos @DataInicial = ?, @DataFinal = ?, @Material = ?");
    EXPECT_EQ(calls[0].values, c.sent);
    EXPECT_EQ(p.strSQL, calls[0].sql);
  }
  for (int16_t before : {0, 2}) {
    set_lc_navigation_origin(before);
    page();
    EXPECT_EQ(lc_navigation_origin(), before == 0 ? 4 : 2);
  }
}

// Errors and hostile values: a product code that is no number (13), a path
// without a web folder, a missing procedure; hostile dates stay bound;
// hostile keys are encoded in the links.
TEST_F(ProductPageTest, ErrorsAndHostileValues) {
  EXPECT_EQ(p.MontaProdutoItens(0, 0, 0, "", "", "1001; DROP TABLE t_bought", 0)
                .rfind("Um Erro Ocorreu: Contrato Itens - 13 - ", 0),
            0u);
  p.caminhoAplicacao = "portal";
  EXPECT_EQ(page().rfind("Um Erro Ocorreu: Contrato Itens - 9 - ", 0), 0u);
  p.caminhoAplicacao = "D:\\sites\\portal\\";
  const std::string hostile = "2021' OR 1=1; DROP TABLE t_bought; --";
  db::TraceScope trace;
  p.MontaProdutoItens(0, 0, 0, hostile, "", "1001", 0);
  auto calls = sent_calls(trace);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].values[0], hostile);
  EXPECT_EQ(wh.rows("DW_LC131", "SELECT count(*) FROM t_bought"), std::vector<std::string>{"0"});
  bought(1, "1, 10, 1, '2021&visao=9', 5, 2020");
  std::string html = page();
  EXPECT_NE(html.find("&anocontrato=2021%26visao%3D9&nrproc="), std::string::npos) << html;
  // A supplier code that is no number cannot be a key.
  exec("UPDATE t_bought SET cd_Fornecedor = '10&visao=9'");
  EXPECT_EQ(page().rfind("Um Erro Ocorreu: Contrato Itens - 13 - ", 0), 0u);
  exec("DELETE FROM lumetra_procedures");
  EXPECT_EQ(page().rfind("Um Erro Ocorreu: Contrato Itens - ", 0), 0u);
}

// Through the host: the member at its place with its argument order.
TEST_F(ProductPageTest, HostInterface) {
  const hosting::MemberInfo* m = hosting::find_class("Lumetra.LCProdutos")->find("MontaProdutoItens");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->position, 7);
  std::vector<std::string> names;
  for (const auto& a : m->params) names.push_back(a.name);
  EXPECT_EQ(names, (std::vector<std::string>{"UnidadeGestoraLC", "layoutCPF", "layoutCNPJ", "DataInicial",
                                             "DataFinal", "Produto", "tipoArquivo"}));
  ObjectRef obj = hosting::create("Lumetra.LCProdutos");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  hosting::set_property(*obj, "caminhoAplicacao", Variant("D:\\sites\\portal\\"));
  bought(1, "1, 10, 7, 2021, 5, 2020");
  std::vector<Variant> args{Variant(int16_t(0)), Variant(int16_t(2)), Variant(int16_t(2)), Variant(""), Variant(""),
                            Variant("1001"), Variant(int16_t(0))};
  EXPECT_NE(to_text(hosting::call(*obj, "MontaProdutoItens", args)).find("PESSOA JURÍDICA"), std::string::npos);
}

}  // namespace
}  // namespace lumetra
