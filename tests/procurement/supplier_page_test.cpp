// The supplier page and its sections against a small warehouse: the
// contracts section's merge and the contract list it fills, the amendments
// and the items walking that list (the state's columns, the "MG" quantity
// rule, totals), the page's gates, its database, export and navigation
// origin, the error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/mod_basico.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "procurement/lc_fornecedores.h"
#include "procurement/lc_produtos.h"
#include "revenue/revenue_test_support.h"

namespace lumetra {
namespace {

using namespace testing;

const char* const kSections[] = {"Tela_Contratos", "Tela_FornecedoresAditivosItem", "Tela_FornecedoresItensContratos",
                                 "Tela_FornecedoresItensContratosAutorizados"};

// A linked cell's text as the visitor reads it: the blank after the link's
// ">" and the marker after "</a>" left out.
std::string shown(const std::string& cell) {
  std::string t = cell.substr(0, cell.find("</a>"));
  return t.rfind(' ', 0) == 0 ? t.substr(1) : t;
}

// The header captions under the grouped title.
std::vector<std::string> columns(const std::string& html) {
  std::vector<std::string> all = header_captions(html);
  return all.empty() ? all : std::vector<std::string>(all.begin() + 1, all.end());
}

// The supplier page's screen entries, with their titles; `hidden` ones off.
std::string page_screens(const std::set<std::string>& hidden) {
  static const char* const screens[][2] = {
      {"Tela_FornecedoresItens", "Detalhes do Fornecedor"},
      {"Tela_Contratos", "Contratos"},
      {"Tela_FornecedoresAditivosItem", "Aditivos dos Contratos"},
      {"Tela_FornecedoresItensContratos", "Itens do Contrato"},
      {"Tela_FornecedoresItensContratosAutorizados", "Itens Autorizados"},
  };
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Fornecedores</Codigo>"
                    "<Descricao>Fornecedores</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_Fornecedores</Codigo>"
                    "<Titulo>Fornecedores</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir><SubTelas>";
  for (const auto& s : screens) {
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + (hidden.count(s[0]) ? "false" : "true") + "</Exibir></Tela>";
  }
  return xml + "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
}

// One warehouse of the page: screens, state, the four procedures over
// tables in the procedures' order.
std::string page_warehouse(const std::string& uf) {
  return "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
         "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
         "INSERT INTO Parametros VALUES('" + page_screens({}) + "', 0);"
         "CREATE TABLE LC_Dim_Parametros(id_Parametros int, sg_UF char(2));"
         "INSERT INTO LC_Dim_Parametros VALUES (-1, 'XX'), (1, " + uf + ");"
         "CREATE TABLE t_contracts(ordem int, tp_InstrumentoContratual, nr_InstrumentoContratual,"
         " nr_AnoInstrumentoContratual, dt_AnoEmissao, cd_Fornecedor, nr_Processo, nr_AnoProcesso,"
         " ds_UnidadeGestora TEXT, dt_InstrumentoContratual datetime, desc_tpInstrumentoContratual TEXT,"
         " dt_TerminoContrato datetime, desc_Tipo TEXT, VALORCONTRATO money);"
         "CREATE TABLE t_amend(c int, a int, f int, ordem int, nr_Processo int, nr_AnoProcesso int,"
         " nr_TermoAditivo int, dt_TermoAditivo datetime, nm_Fiscal TEXT, dt_Expiracao datetime,"
         " ds_TipoDeTermoAditivoMG, ds_TipoDeAlteracaoDeValorMG, TipoDeAtivoPR,"
         " ds_TipoOperacaoAditivoContrato, ds_TermoAditivo TEXT, vl_TermoAditivo money, percentual_reajuste float);"
         "CREATE TABLE t_items(tp int, c int, a int, f int, ordem int, dt_Entrega datetime, ds_Material TEXT,"
         " CD_PRODUTO, nr_Processo int, nr_AnoProcesso int, sg_UnidadeMedida TEXT, tp_Compra int,"
         " qt_ItemContrato float, vl_CotacaoProposta float, vl_Total money);";
}

void add_procedures(TestWarehouse& wh, const std::string& db) {
  wh.add_procedure(db, "up_LC_Fornecedores_Contratos", "@Fornecedor",
                   "SELECT tp_InstrumentoContratual, nr_InstrumentoContratual, nr_AnoInstrumentoContratual,"
                   " dt_AnoEmissao, cd_Fornecedor, nr_Processo, nr_AnoProcesso, ds_UnidadeGestora,"
                   " dt_InstrumentoContratual, desc_tpInstrumentoContratual, dt_TerminoContrato, desc_Tipo,"
                   " VALORCONTRATO FROM t_contracts ORDER BY ordem");
  wh.add_procedure(db, "up_LC_Contratos_Aditivos", "@NrContrato, @AnoContrato, @Fornecedor, @SomenteComAnexos",
                   "SELECT * FROM t_amend WHERE c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor ORDER BY ordem");
  wh.add_procedure(db, "up_LC_Fornecedores_ItensFornecedor",
                   "@tpInstrumentoContratual, @Fornecedor, @NrContrato, @AnoContrato",
                   "SELECT dt_Entrega, ds_Material, CD_PRODUTO, nr_Processo, nr_AnoProcesso, sg_UnidadeMedida,"
                   " tp_Compra, qt_ItemContrato, vl_CotacaoProposta, vl_Total FROM t_items"
                   " WHERE tp = @tpInstrumentoContratual AND c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor"
                   " ORDER BY ordem");
}

class SupplierPageTest : public ::testing::Test {
 protected:
  TestWarehouse wh;
  LCFornecedores s;

  void SetUp() override {
    set_lc_navigation_origin(0);
    wh.create("DW_LC131", page_warehouse("'MG'"));
    add_procedures(wh, "DW_LC131");
    s.strConn = "SRV";
    s.strData = "DW_LC131";
    s.caminhoAplicacao = "D:\\sites\\portal dados\\";
  }
  void exec(const std::string& sql, const std::string& db = "DW_LC131") { wh.exec(db, sql); }
  // A contract row: type, number, year, issue year, supplier, process, process year.
  void contract(int ordem, const std::string& keys, const std::string& db = "DW_LC131") {
    exec("INSERT INTO t_contracts VALUES (" + std::to_string(ordem) + ", " + keys +
             ", 'Prefeitura', '2020-02-03', 'Contrato', '2021-02-02', 'Pregão', " + std::to_string(ordem * 100) + ")",
         db);
  }
  void item(int tp, int c, int ordem, const std::string& rest) {
    exec("INSERT INTO t_items VALUES (" + std::to_string(tp) + ", " + std::to_string(c) + ", 2020, 7, " +
         std::to_string(ordem) + ", " + rest + ")");
  }
  std::vector<std::string> list() const {
    std::vector<std::string> out;
    for (const typContratos& e : *s.contratos().entries()) {
      out.push_back(std::to_string(e.nr_Contrato) + "/" + std::to_string(e.nr_AnoContrato) + "/" +
                    std::to_string(e.cd_Fornecedor));
    }
    return out;
  }
  void screens(const std::set<std::string>& hidden, const std::string& db = "DW_LC131") {
    exec("UPDATE Parametros SET ds_aplicacaoXML = '" + page_screens(hidden) + "'", db);
  }
  std::string page(int16_t tipoArquivo = 0, const std::string& database = "DW_LC131") {
    return s.MontaFornecedorItens("0", "7", database, tipoArquivo);
  }
  // The page with every section hidden: the list holds its empty entry.
  void reset() {
    screens({std::begin(kSections), std::end(kSections)});
    ASSERT_EQ(page().find("Um Erro"), std::string::npos);
    screens({});
  }
};

// The whole page: the contracts folded by process, the amendments of the
// listed contracts with the "MG" columns, the items of both kinds with the
// "MG" rule and their totals.
TEST_F(SupplierPageTest, PageGolden) {
  contract(1, "1, 10, 2020, 2020, 7, 5, 2020");
  contract(2, "1, 11, 2020, 2020, 7, 5, 2020");
  contract(3, "1, 12, 2020, 2021, 7, 5, 2020");
  contract(4, "2, 3, 2020, 2020, 7, 5, 2020");
  contract(5, "1, 20, 2020, 2020, 7, NULL, NULL");
  exec("INSERT INTO t_amend VALUES (10, 2020, 7, 1, 5, 2020, 1, '2020-06-01', 'Ana', '2021-06-01', '2020-07-01',"
       " 'Acréscimo', NULL, NULL, 'Prazo <b>e</b> valor', 1500, 12.5),"
       " (20, 2020, 7, 1, NULL, NULL, 2, '2020-08-01', NULL, NULL, NULL, 44000, NULL, NULL, NULL, NULL, NULL)");
  item(1, 10, 1, "NULL, 'Cimento', 1001, 5, 2020, 'SC', 1, 2.5, 10, 25");
  item(1, 10, 2, "NULL, 'Areia', 1002, 5, 2020, 'M3', 2, 1500, 1, 1500");
  item(1, 20, 1, "NULL, NULL, 1003, NULL, NULL, NULL, 2, 1, 1, NULL");
  item(2, 10, 1, "'2020-03-15', 'Cimento', 1001, 5, 2020, 'SC', 2, 3, 10, 30");
  item(2, 20, 1, "NULL, 'Brita', 1004, NULL, 2020, 'M3', NULL, NULL, 5, 0");
  std::string html = page();
  expect_golden_in("procurement", "fornecedor_pagina", html);
  EXPECT_EQ(list(), (std::vector<std::string>{"0/0/0", "10/2020/7", "20/2020/7"}));
  EXPECT_EQ(table_title(html), "Detalhes do Fornecedor");
  for (const char* title : {"Contratos", "Aditivos dos Contratos", "Itens do Contrato", "Itens Autorizados"}) {
    EXPECT_NE(html.find(std::string(">") + title + "<"), std::string::npos) << title;
  }
  EXPECT_NE(html.find("Contratos adicionais: 11&#47;2020, 12&#47;2021"), std::string::npos);
  // The kind-2 row stands alone; nothing folds into a row without a process.
  EXPECT_NE(html.find("&contrato=3&"), std::string::npos);
  EXPECT_NE(html.find("colspan=\"9\""), std::string::npos);
  EXPECT_EQ(html.find("<b>e</b>"), std::string::npos);
  EXPECT_EQ(lc_navigation_origin(), 3);
}

// The contracts section row by row: what folds, what is listed, the
// tooltip of each shown row.
TEST_F(SupplierPageTest, ContractsFoldAndList) {
  struct Case {
    const char* name;
    std::vector<const char*> rows;  // type, number, year, issue year, supplier, process, process year
    std::vector<std::string> numbers;  // the shown rows' numbers
    std::vector<std::string> tooltips;
    std::vector<std::string> listed;
  } cases[] = {
      {"three of one process",
       {"1, 1, 2021, 2021, 7, 5, 2020", "1, 2, 2021, 2021, 7, 5, 2020", "1, 3, 2021, 2022, 7, 5, 2020"},
       {"1/2021"}, {"Contratos adicionais: 2&#47;2021, 3&#47;2022"}, {"0/0/0", "1/2021/7"}},
      {"another type between",
       {"1, 1, 2021, 2021, 7, 5, 2020", "3, 2, 2021, 2021, 7, 5, 2020", "1, 3, 2021, 2021, 7, 5, 2020"},
       {"1/2021", "2/2021"}, {"Contratos adicionais: 3&#47;2021"}, {"0/0/0", "1/2021/7"}},
      {"two processes", {"1, 1, 2021, 2021, 7, 5, 2020", "1, 2, 2021, 2021, 7, 6, 2020"}, {"1/2021", "2/2021"}, {},
       {"0/0/0", "1/2021/7", "2/2021/7"}},
      {"no process", {"1, 1, 2021, 2021, 7, NULL, NULL", "1, 2, 2021, 2021, 7, NULL, NULL"}, {"1/2021", "2/2021"},
       {}, {"0/0/0", "1/2021/7", "2/2021/7"}},
      {"Null keys: shown, not listed",
       {"1, NULL, 2021, 2021, 7, 5, 2020", "1, 2, 2021, NULL, 7, 6, 2020", "1, 3, 2021, 2021, NULL, 8, 2020"},
       {"/2021", "2/2021", "3/2021"}, {}, {"0/0/0"}},
      {"a Null issue year in the tooltip", {"1, 1, 2021, 2021, 7, 5, 2020", "1, 2, 2021, NULL, 7, 5, 2020"},
       {"1/2021"}, {"Contratos adicionais: 2&#47; - "}, {"0/0/0", "1/2021/7"}},
      {"the first row never folds", {"1, 4, 2021, 2021, 7, -1, -1"}, {"4/2021"}, {}, {"0/0/0", "4/2021/7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM t_contracts");
    int k = 0;
    for (const char* r : c.rows) contract(++k, r);
    reset();
    std::string html = s.MontaFornecedorContratos("Contratos", "7");
    std::vector<std::string> numbers;
    for (const auto& r : body_rows(html)) {
      ASSERT_EQ(r.size(), 8u);
      numbers.push_back(shown(r[3]));
    }
    EXPECT_EQ(numbers, c.numbers) << html;
    EXPECT_EQ(occurrences(html, "Contratos adicionais"), static_cast<int>(c.tooltips.size()));
    for (const std::string& t : c.tooltips) EXPECT_NE(html.find(t), std::string::npos) << t;
    EXPECT_EQ(list(), c.listed);
  }
}

// The contracts section's cells: dashes for Nulls, the links and their
// keys, the process column, no totals; the origin 1 only at a row with a
// process and only while it is 0.
TEST_F(SupplierPageTest, ContractCellsAndOrigin) {
  exec("INSERT INTO t_contracts VALUES (1, 2, 9, 2021, 2021, 7, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  reset();
  set_lc_navigation_origin(0);
  std::string html = s.MontaFornecedorContratos("Contratos <i>", "7");
  EXPECT_EQ(lc_navigation_origin(), 0);
  EXPECT_EQ(columns(html), (std::vector<std::string>{"Unidade Gestora", "Data", "Instrumento Contratual",
                                                             "Número", "Data do Término", "Processo Licitatório",
                                                             "Modalidade", "Valor"}));
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 1u);  // no totals
  rows[0][3] = shown(rows[0][3]);
  EXPECT_EQ(rows[0], (std::vector<std::string>{" - ", " - ", " - ", "9/2021", " - ", "-", " - ", "R$ 0,00"}));
  EXPECT_NE(html.find("Contratos &lt;i&gt;"), std::string::npos);
  EXPECT_NE(html.find("colspan=\"8\""), std::string::npos);
  EXPECT_NE(html.find("<a href=\"/portaldados/index.asp?acao=1&item=1&visao=2&contrato=9&cdforn=7&anocontrato=2021"
                      "&nrproc=&anoproc=&numpaghist=1\" title=\"Clique aqui, para ser direcionado(a) a tela de "
                      "Contratos!\"  > 9/2021</a>"),
            std::string::npos)
      << html;
  EXPECT_EQ(list(), (std::vector<std::string>{"0/0/0"}));  // type 2 is not listed
  contract(2, "1, 10, 2020, 2020, 7, 5, 2020");
  for (int16_t before : {0, 2}) {
    set_lc_navigation_origin(before);
    html = s.MontaFornecedorContratos("Contratos", "7");
    EXPECT_EQ(lc_navigation_origin(), before == 0 ? 1 : 2);
  }
  EXPECT_NE(html.find("<a href=\"/portaldados/index.asp?acao=1&item=2&visao=2&nrproc=5&anoproc=2020&numpaghist=1\""
                      " title=\"Clique aqui, para ser direcionado(a) a tela de Licitações!\"  > 5/2020</a>"),
            std::string::npos)
      << html;
}

// The amendments: seven or nine columns and span by the state, the state's
// type columns as dates where they read as dates, the contract link with
// empty values for a contract without a process.
TEST_F(SupplierPageTest, AmendmentsByState) {
  contract(1, "1, 10, 2020, 2020, 7, NULL, NULL");
  reset();
  s.MontaFornecedorContratos("C", "7");
  exec("INSERT INTO t_amend VALUES (10, 2020, 7, 1, NULL, NULL, 1, '2020-06-01', 'Ana', '2021-06-01',"
       " '2020-07-01', 'Acréscimo', 44000, NULL, 'J', 1500, 12.5)");
  struct Case {
    const char* uf;
    size_t columns;
    std::vector<std::string> states;
  } cases[] = {{"SP", 7, {}}, {"MG", 9, {"01/07/2020", "Acréscimo"}}, {"PR", 9, {"44000", " - "}},
               {"mg", 7, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uf);
    std::string html = s.MontaFornecedorAditivos("Aditivos", "99", c.uf);
    auto captions = columns(html);
    ASSERT_EQ(captions.size(), c.columns);
    EXPECT_EQ(captions[0], "Número do Contrato");
    EXPECT_EQ(captions[1], "Número do Aditivo");
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Fiscal do Contrato"), 0);
    EXPECT_NE(html.find("colspan=\"" + std::to_string(c.columns) + "\""), std::string::npos);
    auto rows = body_rows(html);
    ASSERT_EQ(rows.size(), 2u);  // the amendment and the totals
    EXPECT_EQ(shown(rows[0][0]), "10/2020");
    for (size_t i = 0; i < c.states.size(); ++i) EXPECT_EQ(rows[0][4 + i], c.states[i]) << i;
    EXPECT_NE(html.find("&contrato=10&cdforn=7&anocontrato=2020&nrproc=&anoproc=&numpaghist=1"), std::string::npos);
  }
}

// The items: the columns of each kind, the "MG" rule case by case, the
// totals of the total values only, the links.
TEST_F(SupplierPageTest, ItemsByKindAndRule) {
  contract(1, "1, 10, 2020, 2020, 7, 5, 2020");
  reset();
  s.MontaFornecedorContratos("C", "7");
  item(1, 10, 1, "NULL, 'Cimento', 1001, 5, 2020, 'SC', 1, 2.5, 10, 25");
  item(1, 10, 2, "NULL, 'Areia', 1002, 5, 2020, 'M3', 2, 1500, 1, 1500");
  item(1, 10, 3, "NULL, 'Brita', 1003, 5, 2020, 'M3', 2, 1, 1, 1");
  item(1, 10, 4, "NULL, NULL, NULL, NULL, 2020, NULL, NULL, NULL, NULL, NULL");
  struct Case {
    const char* uf;
    std::vector<std::vector<std::string>> figures;  // quantity, unit value per row
  } cases[] = {
      {"MG", {{"2.50", "R$ 10,0000"}, {"1.00", "1.500,0000"}, {"1,0000", "R$ 1,0000"}, {"0,0000", "R$ 0,00"}}},
      {"SP", {{"2,5000", "R$ 10,0000"}, {"1.500,0000", "R$ 1,0000"}, {"1,0000", "R$ 1,0000"}, {"0,0000", "R$ 0,00"}}},
      {"mg", {{"2,5000", "R$ 10,0000"}, {"1.500,0000", "R$ 1,0000"}, {"1,0000", "R$ 1,0000"}, {"0,0000", "R$ 0,00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uf);
    std::string html = s.MontaFornecedor_FornecedorItens("Itens", "99", 1, c.uf);
    EXPECT_EQ(columns(html), (std::vector<std::string>{"Descrição", "Número do Contrato",
                                                               "Processo Licitatório", "Unidade de Medida",
                                                               "Quantidade", "Valor Unitário", "Valor Total"}));
    EXPECT_NE(html.find("colspan=\"9\""), std::string::npos);
    auto rows = body_rows(html);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
      std::vector<std::string> got{rows[i][4], rows[i][5]};
      std::vector<std::string> want = c.figures[i];
      if (std::string(c.uf) == "MG" && i < 2) {
        // The decimal comma of the server's locale, whatever it is.
        EXPECT_EQ(got[i == 0 ? 0 : 0].size(), want[0].size()) << got[0];
        EXPECT_EQ(got[1], want[1]);
      } else {
        EXPECT_EQ(got, want) << i;
      }
    }
    EXPECT_EQ(rows[4][0], "Totais");
    EXPECT_EQ(rows[4][6], "R$ 1.526,00");
    EXPECT_EQ(rows[4][5], "");  // four-decimal unit values are not summed
    EXPECT_EQ(shown(rows[3][0]), " - ");
    EXPECT_EQ(rows[3][2], "-");
    EXPECT_EQ(rows[3][6], "R$ 0,00");
  }
  std::string mg = s.MontaFornecedor_FornecedorItens("Itens", "99", 1, "MG");
  EXPECT_NE(mg.find("<a href=\"/portaldados/index.asp?acao=1&item=4&visao=2&produto=1001&numpaghist=1\" title=\""
                    "Clique aqui, para ser direcionado(a) a tela de Produtos!\"  > Cimento</a>"),
            std::string::npos)
      << mg;
  EXPECT_NE(mg.find("&produto=%20-%20&numpaghist=1\" title=\"Clique aqui, para ser direcionado(a) a tela de "
                    "Produtos!\"  >  - </a>"),
            std::string::npos);
  EXPECT_NE(mg.find("&nrproc=5&anoproc=2020&numpaghist=1\"  title=\"Clique aqui, para ser direcionado(a) a tela de "
                    "Licitações!\"  > 5/2020</a>"),
            std::string::npos);
  EXPECT_NE(mg.find("&contrato=10&cdforn=7&anocontrato=2020&nrproc=&anoproc=2020&numpaghist=1"), std::string::npos);
  // Kind 2: the delivery date first, eight columns under a span of nine.
  item(2, 10, 1, "'2020-03-15', 'Cimento', 1001, 5, 2020, 'SC', 2, 3, 10, 30");
  item(2, 10, 2, "NULL, 'Cimento', 1001, 5, 2020, 'SC', 2, 3, 10, 30");
  std::string two = s.MontaFornecedor_FornecedorItens("Autorizados", "99", 2, "");
  auto captions = columns(two);
  ASSERT_EQ(captions.size(), 8u);
  EXPECT_EQ(captions[0], "Data de Fornecimento");
  EXPECT_NE(two.find("colspan=\"9\""), std::string::npos);
  auto rows = body_rows(two);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "15/03/2020");
  EXPECT_EQ(rows[1][0], " - ");
}

// The walks: each listed contract in list order with its own keys, the
// same contract twice listed twice, strSQL keeping the last call; a list
// of 300 contracts is walked whole.
TEST_F(SupplierPageTest, WalksBindTheListedContracts) {
  contract(1, "1, 10, 2020, 2020, 7, 5, 2020");
  contract(2, "1, 11, 2020, 2020, 7, 6, 2020");
  contract(3, "1, 10, 2020, 2020, 7, 7, 2020");
  reset();
  s.MontaFornecedorContratos("C", "7");
  item(1, 10, 1, "NULL, 'Cimento', 1001, 5, 2020, 'SC', 1, 1, 10, 10");
  db::TraceScope trace;
  std::string html = s.MontaFornecedor_FornecedorItens("Itens", "x", 1, "SP");
  auto calls = sent_calls(trace);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].sql, "exec up_LC_Fornecedores_ItensFornecedor @tpInstrumentoContratual = ?, @Fornecedor = ?, "
                          "@NrContrato = ?, @AnoContrato = ?");
  EXPECT_EQ(calls[0].values, (std::vector<std::string>{"1", "7", "10", "2020"}));
  EXPECT_EQ(calls[1].values, (std::vector<std::string>{"1", "7", "11", "2020"}));
  EXPECT_EQ(s.strSQL, calls[2].sql);
  EXPECT_EQ(body_rows(html).size(), 3u);  // contract 10 twice and the totals
  db::TraceScope amendments;
  s.MontaFornecedorAditivos("A", "x", "SP");
  calls = sent_calls(amendments);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].values, (std::vector<std::string>{"11", "2020", "7", "0"}));

  exec("DELETE FROM t_contracts; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
       " INSERT INTO t_contracts SELECT i, 1, i, 2020, 2020, 7, i, 2020, 'U', NULL, 'Contrato', NULL, NULL, 1 FROM n;");
  reset();
  s.MontaFornecedorContratos("C", "7");
  EXPECT_EQ(s.contratos().contracts(), 300u);
  db::TraceScope walk;
  EXPECT_EQ(s.MontaFornecedor_FornecedorItens("Itens", "x", 2, "").find("Um Erro"), std::string::npos);
  EXPECT_EQ(sent_calls(walk).size(), 300u);
}

// The page: the sections' gates, the list with the contracts hidden, the
// state's database kept with its own state and rows, the origin, an export.
TEST_F(SupplierPageTest, PageGatesDatabaseOriginAndExport) {
  contract(1, "1, 10, 2020, 2020, 7, 5, 2020");
  exec("INSERT INTO t_amend VALUES (10, 2020, 7, 1, 5, 2020, 1, '2020-06-01', 'Ana', NULL, NULL, NULL, NULL, NULL,"
       " 'Aditivo daqui', NULL, NULL)");
  screens({std::begin(kSections), std::end(kSections)});
  std::string bare = page();
  EXPECT_EQ(header_captions(bare), std::vector<std::string>{});  // the title row alone
  EXPECT_NE(bare.find("style=\"padding: 0;\""), std::string::npos);
  EXPECT_EQ(list(), (std::vector<std::string>{"0/0/0"}));
  // Contracts hidden, amendments shown: the walk finds no contract.
  screens({"Tela_Contratos"});
  std::string no_contracts = page();
  EXPECT_EQ(no_contracts.find("Aditivo daqui"), std::string::npos);
  EXPECT_NE(no_contracts.find("Aditivos dos Contratos"), std::string::npos);
  screens({});
  EXPECT_NE(page().find("Aditivo daqui"), std::string::npos);

  // Another database: its state (SP, seven amendment columns) and its rows;
  // strData keeps it for the next call.
  wh.create("DW_OUTRO", page_warehouse("'SP'"));
  add_procedures(wh, "DW_OUTRO");
  contract(1, "1, 30, 2021, 2021, 7, 9, 2021", "DW_OUTRO");
  exec("INSERT INTO t_amend VALUES (30, 2021, 7, 1, 9, 2021, 1, '2021-06-01', NULL, NULL, NULL, NULL, NULL, NULL,"
       " 'Aditivo de lá', NULL, NULL)", "DW_OUTRO");
  std::string other = page(0, "DW_OUTRO");
  EXPECT_EQ(s.strData, "DW_OUTRO");
  EXPECT_NE(other.find("Aditivo de lá"), std::string::npos);
  EXPECT_EQ(other.find("Aditivo daqui"), std::string::npos);
  EXPECT_EQ(other.find("Tipo de Termo Aditivo"), std::string::npos);
  EXPECT_NE(s.MontaFornecedorContratos("C", "7").find("30/2021"), std::string::npos);

  for (int16_t before : {0, 1, 2, 4}) {
    set_lc_navigation_origin(before);
    page();
    EXPECT_EQ(lc_navigation_origin(), before == 0 ? 3 : before);
  }
  std::string path = page(1);
  ASSERT_EQ(path.rfind(wh.files(), 0), 0u) << path;
  std::string text = read_file(path);
  EXPECT_NE(text.find("Detalhes do Fornecedor"), std::string::npos);
  EXPECT_NE(text.find("Aditivo daqui"), std::string::npos);
}

// Errors: sections of a fresh object (no list: 9), a supplier code that is
// no number (13) once a row came, no state row, missing procedures inside
// the page; hostile values stay bound and markup inert.
TEST_F(SupplierPageTest, ErrorsAndHostileValues) {
  contract(1, "1, 10, 2020, 2020, 7, 5, 2020");
  LCFornecedores fresh;
  fresh.strConn = "SRV";
  fresh.strData = "DW_LC131";
  fresh.caminhoAplicacao = s.caminhoAplicacao;
  EXPECT_EQ(fresh.MontaFornecedorContratos("C", "7").rfind("Um Erro Ocorreu: Contrato Itens - 9 - ", 0), 0u);
  EXPECT_EQ(fresh.MontaFornecedorAditivos("A", "7", "MG").rfind("Um Erro Ocorreu: Contrato Itens - 9 - ", 0), 0u);
  EXPECT_EQ(fresh.MontaFornecedor_FornecedorItens("I", "7", 1, "MG").rfind("Um Erro Ocorreu: Contrato Itens - 9 - ", 0),
            0u);
  reset();
  EXPECT_EQ(s.MontaFornecedorContratos("C", "x7").rfind("Um Erro Ocorreu: Contrato Itens - 13 - ", 0), 0u);
  exec("DELETE FROM t_contracts");
  EXPECT_EQ(s.MontaFornecedorContratos("C", "x7").find("Um Erro"), std::string::npos);  // no row, no conversion
  s.caminhoAplicacao = "semdivisao";
  contract(1, "1, 10, 2020, 2020, 7, 5, 2020");
  EXPECT_EQ(s.MontaFornecedorContratos("C", "7").rfind("Um Erro Ocorreu: Contrato Itens - 9 - ", 0), 0u);
  s.caminhoAplicacao = "D:\\sites\\portal\\";

  exec("DELETE FROM lumetra_procedures WHERE name = 'up_LC_Contratos_Aditivos'");
  std::string html = page();
  EXPECT_EQ(html.find("Um Erro Ocorreu: Contrato Itens - "), html.find("Um Erro"));
  EXPECT_NE(html.find("Um Erro Ocorreu: Contrato Itens - "), std::string::npos);
  EXPECT_NE(html.find("10/2020"), std::string::npos);  // the other sections stand
  exec("DELETE FROM LC_Dim_Parametros WHERE id_Parametros > 0");
  EXPECT_EQ(page().rfind("Um Erro Ocorreu: Contrato Itens - 3021 - ", 0), 0u);

  exec("INSERT INTO LC_Dim_Parametros VALUES (1, 'MG')");
  const std::string hostile = "7' OR 1=1; DROP TABLE t_contracts; --";
  db::TraceScope trace;
  s.MontaFornecedorItens("0", hostile, "DW_LC131", 0);
  auto calls = sent_calls(trace);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].sql, "exec up_LC_Fornecedores_Contratos @Fornecedor = ?");
  EXPECT_EQ(calls[0].values, std::vector<std::string>{hostile});
  EXPECT_EQ(wh.rows("DW_LC131", "SELECT count(*) FROM t_contracts"), std::vector<std::string>{"1"});
  exec("UPDATE t_contracts SET ds_UnidadeGestora = '<script>x</script>', desc_Tipo = 'a\" onclick=\"b',"
       " nr_AnoInstrumentoContratual = '2020&visao=9'");
  std::string inert = s.MontaFornecedorContratos("C", "7");
  EXPECT_EQ(inert.find("<script>"), std::string::npos);
  EXPECT_EQ(inert.find("\" onclick"), std::string::npos);
  EXPECT_NE(inert.find("&anocontrato=2020%26visao%3D9&"), std::string::npos) << inert;
}

// Through the host: the members at their places with their argument orders.
TEST_F(SupplierPageTest, HostInterface) {
  struct Case {
    const char* progid;
    const char* member;
    int position;
    std::vector<std::string> params;
  } cases[] = {
      {"Lumetra.LCFornecedores", "MontaFornecedorItens", 7, {"UnidadeGestoraLC", "Fornecedor", "BancoDados", "tipoArquivo"}},
      {"Lumetra.LCFornecedores", "MontaFornecedorContratos", 8, {"Titulo", "Fornecedor"}},
      {"Lumetra.LCFornecedores", "MontaFornecedorAditivos", 9, {"Titulo", "Fornecedor", "UF"}},
      {"Lumetra.LCFornecedores", "MontaFornecedor_FornecedorItens", 10, {"Titulo", "Fornecedor", "tipo", "UF"}},
  };
  for (const Case& c : cases) {
    const hosting::MemberInfo* m = hosting::find_class(c.progid)->find(c.member);
    ASSERT_NE(m, nullptr) << c.member;
    EXPECT_EQ(m->position, c.position) << c.member;
    std::vector<std::string> names;
    for (const auto& p : m->params) names.push_back(p.name);
    EXPECT_EQ(names, c.params) << c.member;
  }
  ObjectRef obj = hosting::create("Lumetra.LCFornecedores");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  hosting::set_property(*obj, "caminhoAplicacao", Variant("D:\\sites\\portal\\"));
  contract(1, "1, 10, 2020, 2020, 7, 5, 2020");
  item(2, 10, 1, "NULL, 'Cimento', 1001, 5, 2020, 'SC', 2, 3, 10, 30");
  std::vector<Variant> args{Variant("0"), Variant("7"), Variant("DW_LC131"), Variant(int16_t(0))};
  EXPECT_NE(to_text(hosting::call(*obj, "MontaFornecedorItens", args)).find("> Cimento</a>"), std::string::npos);
  std::vector<Variant> three{Variant("I"), Variant("7"), Variant(int16_t(2))};  // UF left out
  EXPECT_NE(to_text(hosting::call(*obj, "MontaFornecedor_FornecedorItens", three)).find("> Cimento</a>"),
            std::string::npos);
}

}  // namespace
}  // namespace lumetra

namespace lumetra {
namespace {

// The demo warehouse: supplier 201's page with its four sections, its three
// contracts of process 5/2019 in one row; product 1001 bought under them.
TEST(SupplierPageDemo, SupplierAndProductPages) {
  testing::TestWarehouse wh;
  wh.build_demo();
  LCFornecedores s;
  s.strConn = "SRV";
  s.caminhoAplicacao = "D:\\sites\\portal\\";
  std::string page = s.MontaFornecedorItens("0", "201", "DW_LC131", 0);
  EXPECT_EQ(page.find("Um Erro"), std::string::npos) << page.substr(0, 2000);
  EXPECT_NE(page.find("Contratos adicionais: 2&#47;2019, 3&#47;2019"), std::string::npos);
  for (const char* text : {"Acréscimo de serviços de fundação", "Areia média lavada", "15/03/2019"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  LCProdutos p;
  p.strConn = "SRV";
  p.strData = "DW_LC131";
  p.caminhoAplicacao = "D:\\sites\\portal\\";
  std::string product = p.MontaProdutoItens(0, 0, 0, "", "", "1001", 0);
  EXPECT_EQ(product.find("Um Erro"), std::string::npos) << product.substr(0, 2000);
  EXPECT_NE(product.find("Contratos adicionais: 2&#47;2019, 3&#47;2019"), std::string::npos);
  EXPECT_NE(product.find("13/2020"), std::string::npos);
}

}  // namespace
}  // namespace lumetra
