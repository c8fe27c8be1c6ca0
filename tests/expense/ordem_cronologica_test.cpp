// The payment-order schedule against a small warehouse and catalogue: whole
// pages with some, all and no optional columns (golden files), every filter
// alone and together as statement and bound values, the page window and its
// links, the export, the tender look-ups, the typed amounts and the failures.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/mod_basico.h"
#include "expense/cp_despesa_acao.h"
#include "expense/page_checks.h"
#include "platform/amount/amount_text.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "platform/variant/error.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::expect_golden;
using testing::TestWarehouse;

// Holds visao=3, while the page links expected in PageWindowAndLinks hold visao=2; the other pair,
// ug=2, is carried over as it is.
const char* const kLink = "OrdemCronologica.aspx?visao=3&ug=2";

// Fifteen names, and set_flags gives its values in this order. The constructor turns the list into
// column definitions by replacing commas, so no name may contain one and the last must not be
// followed by one.
const char* const kFlags =
    "IN_VISIBLE_NR_EMPENHO, IN_VISIBLE_DT_LIQUIDACAO, IN_VISIBLE_DT_VENCIMENTO, IN_VISIBLE_DT_PAGAMENTO,"
    " IN_VISIBLE_NR_CPF_CNPJ, IN_VISIBLE_NM_RAZAO_SOCIAL, IN_VISIBLE_DS_HISTORICO_EMPENHO, IN_VISIBLE_NM_CONTRATO,"
    " IN_VISIBLE_DS_DOCUMENTO_FISCAL, IN_VISIBLE_NR_VALOR, IN_VISIBLE_ST_SITUACAO, IN_VISIBLE_PROCESSO_LICITATORIO,"
    " IN_VISIBLE_NR_PROCESSO_COMPRA, IN_VISIBLE_NR_PROCESSO_ADMINISTRATIVO, IN_VISIBLE_NR_PROCESSO_PAGAMENTO";

// Both the rows of the constructor and those of add_orders are inserted by this list, so a change
// in its order has to be made in the values of both.
const char* const kColumns =
    "ID_ORDEM_CRONOLOGICA_PAGAMENTO, DATA_LIQUIDACAO, DATA_VENCIMENTO, CODIGO_UNIDADE_GESTORA, DATA_PAGAMENTO,"
    " NUMERO_CGCCPF, DESCRICAO_RAZAO_SOCIAL, DESCRICAO_HISTORICO_EMPENHO, DATA_ANO_CONTRATO, NUMERO_EMPENHO,"
    " NUMERO_CONTRATO, NUMERO_DOCUMENTO_FISCAL, VALOR_PAGAMENTO, VALOR_PAGAR, DATA_DIAS_VENCIMENTO,"
    " DATA_ANO_PROCESSO_COMPRA, NUMERO_PROCESSO_COMPRA, NUMERO_PROCESSO_COMPRA_FORMATADO,"
    " DATA_ANO_PROCESSO_ADMINISTRATIVO, NUMERO_PROCESSO_ADMINISTRATIVO, NUMERO_PROCESSO_ADMINISTRATIVO_FORMATADO,"
    " NUMERO_SEQUENCIAL_LIQUIDACAO, NUMERO_SEQUENCIAL_PAGAMENTO, NUMERO_PROCESSO_PAGAMENTO_FORMATADO,"
    " CODIGO_FONTE_RECURSO, DESCRICAO_FONTE_RECURSO, NUMERO_APLICACAO, CODIGO_APLICACAO,"
    " CODIGO_APLICACAO_FORMATADO, ANO_LICITACAO, NUMERO_LICITACAO, CODIGO_TIPO_LICITACAO";

// Each test gets its own pair of databases: MASTER_DW with the column switches and DW_LC131 with
// the orders and the tender types. Tests change the switches or add orders before they run the
// report.
class ScheduleTest : public ::testing::Test {
 protected:
  TestWarehouse w;
  ScheduleTest() {
    w.create("MASTER_DW", std::string("CREATE TABLE PARAMETROS_FINANCEIRA(ID int, ") +
                              std::regex_replace(kFlags, std::regex(","), " bit,") + " bit);");
    // Needs the table created just above. Seven columns are on here: commitment number,
    // liquidation date, payment date, history, situation, tender and purchase process.
    set_flags("1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0");
    // The row with ID -1 is the one the report's own condition leaves out. The four orders cover
    // the branches: days to due of 0, 4, -2 and 9, tender years 2014, 0, 2013 and 2014, a tender
    // type without an entry (9) and one with a Null name (2).
    w.create("DW_LC131",
             std::string("CREATE TABLE CP_Dim_TipoLicitacao(cd_TipoLicitacao int, ds_TipoLicitacao varchar(60));"
                         "INSERT INTO CP_Dim_TipoLicitacao VALUES (1, 'Pregão <Eletrônico>'), (2, NULL);"
                         "CREATE TABLE CP_ORDEM_CRONOLOGICA_PAGAMENTO(ID_ORDEM_CRONOLOGICA_PAGAMENTO int,"
                         " DATA_LIQUIDACAO varchar(10), DATA_VENCIMENTO datetime, CODIGO_UNIDADE_GESTORA varchar(10),"
                         " DATA_PAGAMENTO varchar(10), NUMERO_CGCCPF varchar(14), DESCRICAO_RAZAO_SOCIAL varchar(150),"
                         " DESCRICAO_HISTORICO_EMPENHO varchar(400), DATA_ANO_CONTRATO int, NUMERO_EMPENHO int,"
                         " NUMERO_CONTRATO varchar(20), NUMERO_DOCUMENTO_FISCAL varchar(20), VALOR_PAGAMENTO money,"
                         " VALOR_PAGAR money, DATA_DIAS_VENCIMENTO int, DATA_ANO_PROCESSO_COMPRA int,"
                         " NUMERO_PROCESSO_COMPRA int, NUMERO_PROCESSO_COMPRA_FORMATADO varchar(20),"
                         " DATA_ANO_PROCESSO_ADMINISTRATIVO int, NUMERO_PROCESSO_ADMINISTRATIVO int,"
                         " NUMERO_PROCESSO_ADMINISTRATIVO_FORMATADO varchar(20), NUMERO_SEQUENCIAL_LIQUIDACAO int,"
                         " NUMERO_SEQUENCIAL_PAGAMENTO int, NUMERO_PROCESSO_PAGAMENTO_FORMATADO varchar(20),"
                         " CODIGO_FONTE_RECURSO int, DESCRICAO_FONTE_RECURSO varchar(120),"
                         " NUMERO_APLICACAO varchar(120), CODIGO_APLICACAO int, CODIGO_APLICACAO_FORMATADO varchar(10),"
                         " ANO_LICITACAO int, NUMERO_LICITACAO int, CODIGO_TIPO_LICITACAO int);"
                         "INSERT INTO CP_ORDEM_CRONOLOGICA_PAGAMENTO(") +
                 kColumns +
                 ") VALUES"
                 " (-1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
                 "  NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 'NÃO INFORMADO', NULL, NULL, NULL, NULL, NULL, NULL),"
                 " (1, '2014-03-02', '2014-03-10', '1', '2014-03-11', '04252011000110', 'Construtora <Vale> & Cia',"
                 "  'Obra da escola', 2014, 101, '12/2014', 'NF-1', 1500.5, 0, 0, 2014, 33, '33/2014', 2013, 7, '7/2013',"
                 "  1, 1, 'PP-1/2014', 1, 'RECURSOS ORDINÁRIOS', NULL, 0, '0', 2014, 15, 1),"
                 " (2, NULL, '2014-03-15', '2', NULL, '52998224725', NULL, NULL, 2014, 102, NULL, NULL, 800, NULL,"
                 "  4, NULL, NULL, NULL, NULL, NULL, NULL, 2, 2, NULL, 1, 'RECURSOS ORDINÁRIOS', 'Sem aplicação',"
                 "  0, '0', 0, NULL, 1),"
                 " (3, '2014-03-05', '2014-03-12', '1', '2014-03-20', '11222333000181', 'Papelaria Central', 'Papel',"
                 "  2014, 103, NULL, 'NF-3', 230.25, 0, -2, 2014, 40, '40/2014', NULL, NULL, NULL, 3, 3, 'PP-3/2014',"
                 "  101, 'RECEITAS DE IMPOSTOS - EDUCAÇÃO', 'MANUTENÇÃO DO ENSINO', 1101, '1101', 2013, 8, 9),"
                 " (4, '2014-03-06', '2014-03-20', '3', NULL, '07526557000100', 'Alimentos Serra', 'Merenda', 2014, 104,"
                 "  NULL, NULL, NULL, NULL, 9, NULL, NULL, NULL, NULL, NULL, NULL, 4, 4, NULL, 101,"
                 "  'RECEITAS DE IMPOSTOS - EDUCAÇÃO', 'MANUTENÇÃO DO ENSINO', 1101, '1101', 2014, 9, 2);");
  }

  // Deletes first, so the table holds one row however often a test switches. `values` must list
  // fifteen entries; the ID is added here.
  void set_flags(const std::string& values) {
    w.exec("MASTER_DW", "DELETE FROM PARAMETROS_FINANCEIRA; INSERT INTO PARAMETROS_FINANCEIRA VALUES (1, " + values +
                            ");");
  }
  // `count` payable orders of unit 5, source 7, due from 2015-01-01 on, one a day.
  void add_orders(int count) {
    // The recursive query counts from 1 to `count` and makes one order for each number, with i as
    // its commitment number and amount. It yields its first row before it tests the limit, so a
    // count of 0 would still add one order. Source 7 sorts after source 1 and before source 101,
    // which decides where these rows fall on a page.
    w.exec("DW_LC131", std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                           std::to_string(count) + ") INSERT INTO CP_ORDEM_CRONOLOGICA_PAGAMENTO(" + kColumns +
                           ") SELECT 100 + i, '2015-01-01', date('2015-01-01', '+' || i || ' days'), '5', NULL, '1',"
                           " 'Ordem ' || i, NULL, 2015, i, NULL, NULL, i, i, 1, NULL, NULL, NULL, NULL, NULL, NULL, i,"
                           " i, NULL, 7, 'FONTE SETE', NULL, 0, '0', 2015, i, 1 FROM n;");
  }

  std::shared_ptr<CPDespesaAcao> report() {
    auto r = std::make_shared<CPDespesaAcao>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    return r;
  }

  struct Call {
    // The defaults ask for everything: "-1" is no choice of unit and the empty texts set no
    // filter. Callers name single members, and designated initializers must follow the order of
    // declaration.
    std::string ug = "-1", dt1 = "", dt2 = "", v1 = "", v2 = "", situacao = "", fonte = "", aplicacao = "";
    int16_t page = 1, tipo = 0;
  };
  // Takes the caller's object, for tests that look at strSQL or the connection afterwards; the
  // overload below makes a new one for each call.
  std::string run(CPDespesaAcao& r, const Call& c) {
    return r.Gera_Despesas_Ordem_Cronologica_Cronograma(c.ug, c.dt1, c.dt2, c.v1, c.v2, c.situacao, c.fonte,
                                                        c.aplicacao, c.page, c.tipo);
  }
  std::string run(const Call& c) {
    auto r = report();
    return run(*r, c);
  }
};

size_t rows(const std::string& html) {
  size_t n = 0;
  // Counts the rows by their class attribute, with its capital "C" as the page writes it. Each
  // search starts one character after the last match, so the same row is not found twice.
  for (size_t at = html.find("Class=\"Class_Relatorio\""); at != std::string::npos;
       at = html.find("Class=\"Class_Relatorio\"", at + 1)) {
    ++n;
  }
  return n;
}

// The report statement and its values as the trace saw them.
testing::Sent report_statement(const db::TraceScope& trace) {
  // The trace also holds other statements, such as the tender look-ups, so the first one with the
  // report's column list is taken.
  for (const auto& e : trace.entries()) {
    size_t at = e.sql.find("SELECT DATA_LIQUIDACAO");
    if (at == std::string::npos) continue;
    // Drops whatever stands before the SELECT, so that a test can compare the statement itself.
    testing::Sent s{e.sql.substr(at), {}};
    for (const Variant& v : e.params) s.values.push_back(to_text(v));
    return s;
  }
  // An empty result means the report statement was never sent; the filter test stops on that
  // before it compares anything.
  return {};
}

TEST_F(ScheduleTest, GoldenPagesBySwitchedColumns) {
  expect_golden("ordem_cronologica_alguns", run({}));
  set_flags("1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1");
  expect_golden("ordem_cronologica_todos", run({}));
  // Off is anything but a set bit; no row at all leaves only the source.
  set_flags("0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL");
  // Fourteen switches are 0 and the last is Null, so this page also shows that Null counts as off.
  // It is then compared with the page made when the settings table has no row.
  std::string none = run({});
  w.exec("MASTER_DW", "DELETE FROM PARAMETROS_FINANCEIRA;");
  EXPECT_EQ(run({}), none);
  expect_golden("ordem_cronologica_nenhum", none);
}

TEST_F(ScheduleTest, EachFilterIsAFixedFragmentWithItsValueBound) {
  const std::string base = std::string("SELECT DATA_LIQUIDACAO");
  struct Case {
    Call call;
    const char* where;  // after "<> -1"
    // As text, in the order of the question marks. Amounts read as they were understood and not as
    // typed: "R$ 1.234,5" arrives as "1234,5", and "2.000" as "2000".
    std::vector<std::string> values;
    const char* order;
  };
  // "-1" and an empty unit set no filter, while "0" is a unit like any other. Only the exact text
  // "APagar" asks for payable orders: "apagar" falls to the other branch, which wants zero days
  // and sorts by payment date. In the last case all filters are set, which fixes the order of the
  // fragments and of their values.
  const Case cases[] = {
      {{}, "", {}, "DATA_VENCIMENTO"},
      {{.ug = ""}, "", {}, "DATA_VENCIMENTO"},
      {{.ug = "0"}, " AND CODIGO_UNIDADE_GESTORA = ?", {"0"}, "DATA_VENCIMENTO"},
      {{.dt1 = "01/03/2014"}, " AND DATA_VENCIMENTO >= ?", {"01/03/2014"}, "DATA_VENCIMENTO"},
      {{.dt2 = "29/02/2016"}, " AND DATA_VENCIMENTO <= ?", {"29/02/2016"}, "DATA_VENCIMENTO"},
      {{.v1 = "R$ 1.234,5"}, " AND VALOR_PAGAMENTO >= ?", {"1234,5"}, "DATA_VENCIMENTO"},
      {{.v2 = " 800 "}, " AND VALOR_PAGAMENTO <= ?", {"800"}, "DATA_VENCIMENTO"},
      {{.situacao = "APagar"}, " AND DATA_DIAS_VENCIMENTO > 0", {}, "DATA_VENCIMENTO"},
      {{.situacao = "apagar"}, " AND DATA_DIAS_VENCIMENTO = 0", {}, "DATA_PAGAMENTO"},
      {{.fonte = "educ"},
       " AND UPPER(DESCRICAO_FONTE_RECURSO) COLLATE Latin1_General_CI_AI LIKE UPPER(?)",
       {"%educ%"},
       "DATA_VENCIMENTO"},
      {{.aplicacao = "ensino"},
       " AND UPPER(NUMERO_APLICACAO) COLLATE Latin1_General_CI_AI LIKE UPPER(?)",
       {"%ensino%"},
       "DATA_VENCIMENTO"},
      {{"1", "01/01/2014", "31/12/2014", "1", "2.000", "Pago", "r", "s"},
       " AND CODIGO_UNIDADE_GESTORA = ? AND DATA_VENCIMENTO >= ? AND DATA_VENCIMENTO <= ?"
       " AND VALOR_PAGAMENTO >= ? AND VALOR_PAGAMENTO <= ? AND DATA_DIAS_VENCIMENTO = 0"
       " AND UPPER(DESCRICAO_FONTE_RECURSO) COLLATE Latin1_General_CI_AI LIKE UPPER(?)"
       " AND UPPER(NUMERO_APLICACAO) COLLATE Latin1_General_CI_AI LIKE UPPER(?)",
       {"1", "01/01/2014", "31/12/2014", "1", "2000", "%r%", "%s%"},
       "DATA_PAGAMENTO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto r = report();
    db::TraceScope trace;
    std::string html = run(*r, c.call);
    EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html;
    testing::Sent s = report_statement(trace);
    ASSERT_FALSE(s.sql.empty());
    // Compares from the table name on; the list of columns before it is left open.
    EXPECT_TRUE(s.sql.ends_with(std::string("FROM CP_ORDEM_CRONOLOGICA_PAGAMENTO WHERE ID_ORDEM_CRONOLOGICA_PAGAMENTO "
                                            "<> -1") +
                                c.where + " ORDER BY CODIGO_FONTE_RECURSO, " + c.order))
        << s.sql;
    EXPECT_EQ(s.values, c.values);
  }
  // The due dates travel as dates, the amounts as money.
  db::TraceScope trace;
  // The comparison above turned the values into text, which hides their types. This run sets one
  // date and one amount, to look at the bound values themselves.
  run({.dt1 = "05/03/2014", .v1 = "10,5"});
  for (const auto& e : trace.entries()) {
    if (e.sql.find("DATA_LIQUIDACAO") == std::string::npos) continue;
    ASSERT_EQ(e.params.size(), 2u);
    EXPECT_EQ(e.params[0].type(), VarType::Date);
    EXPECT_EQ(e.params[1].type(), VarType::Currency);
  }
}

TEST_F(ScheduleTest, FiltersSelectTheirOrders) {
  // The orders' numbers (column "Empenho") a call lists, in order.
  auto listed = [&](const Call& c) {
    std::string html = run(c);
    std::vector<std::string> out;
    // Finds the commitment cell by its width of 7% and captures the digits. The column has to be
    // switched on, as it is by default; otherwise each list would be empty.
    std::regex number("width:7%\"[^>]*>([0-9]+)</td>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), number); it != std::sregex_iterator(); ++it) {
      out.push_back((*it)[1]);
    }
    return out;
  };
  using V = std::vector<std::string>;
  // The source decides the order first and the date second: orders 101 and 102 belong to source 1,
  // 103 and 104 to source 101.
  EXPECT_EQ(listed({}), (V{"101", "102", "103", "104"}));
  EXPECT_EQ(listed({.ug = "1"}), (V{"101", "103"}));
  // Order 103 is due on the 12th and 102 on the 15th, yet 102 comes first because its source has
  // the lower code.
  EXPECT_EQ(listed({.dt1 = "12/03/2014", .dt2 = "15/03/2014"}), (V{"102", "103"}));  // both bounds inclusive
  EXPECT_EQ(listed({.dt1 = "15/03/2014"}), (V{"102", "104"}));
  // 1500.5 and 800 lie on the two bounds and are both kept. 230.25 is below, and the Null amount
  // of order 104 fails any comparison in SQL.
  EXPECT_EQ(listed({.v1 = "800", .v2 = "R$ 1.500,50"}), (V{"101", "102"}));
  EXPECT_EQ(listed({.situacao = "APagar"}), (V{"102", "104"}));
  EXPECT_EQ(listed({.situacao = "Pago"}), (V{"101"}));  // negative days only without a situation
  // Typed in lower case and without accents, it still finds "EDUCAÇÃO"; the collation in the
  // statement ignores both differences.
  EXPECT_EQ(listed({.fonte = "educacao"}), (V{"103", "104"}));
  EXPECT_EQ(listed({.fonte = "ordin_rios"}), (V{"101", "102"}));  // the visitor's wildcards stay wildcards
  EXPECT_EQ(listed({.aplicacao = "Manutencao"}), (V{"103", "104"}));
  // The quote is part of the bound search text, so the condition stays one comparison and matches
  // no source.
  EXPECT_EQ(listed({.fonte = "' OR 1=1 --"}), V{});
}

TEST_F(ScheduleTest, CellsOfTheSpecialColumns) {
  set_flags("1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1");
  std::string html = run({});
  // Without application (Null text or code 0) and with one.
  EXPECT_NE(html.find(">1-RECURSOS ORDINÁRIOS</td>"), std::string::npos);
  // With an application, both codes are joined by a point and the application's name takes the
  // place of the source's name.
  EXPECT_NE(html.find(">101.1101 - MANUTENÇÃO DO ENSINO</td>"), std::string::npos);
  // Row 2 has no liquidation date after a row that had one; Null creditor.
  EXPECT_NE(html.find("02/03/2014</td>"), std::string::npos);
  EXPECT_NE(html.find("width:16%\" style=\"white-space: nowrap;\" align=\"left\"> - </td>"), std::string::npos);
  // Payable shows the amount payable (Null as R$ 0,00), paid the payment.
  EXPECT_NE(html.find(">R$ 1.500,50</td>"), std::string::npos);
  EXPECT_NE(html.find(">A Pagar</td>"), std::string::npos);
  // Tender: type name (escaped; missing type or Null name empty), number and year; year 0 empty and centred.
  EXPECT_NE(html.find(">Pregão &lt;Eletrônico&gt; - 15/2014</td>"), std::string::npos);
  // Type 9 has no entry and type 2 has a Null name. In both cases the name stays empty while the
  // separator, number and year are still shown.
  EXPECT_NE(html.find("> - 8/2013</td>"), std::string::npos);
  EXPECT_NE(html.find("> - 9/2014</td>"), std::string::npos);
  EXPECT_NE(html.find("width:8%\" style=\"white-space: nowrap;\" align=\"center\"></td>"), std::string::npos);
  EXPECT_NE(html.find("Construtora &lt;Vale&gt; &amp; Cia"), std::string::npos);
  EXPECT_NE(html.find(">33/2014</td>"), std::string::npos);
  EXPECT_NE(html.find("> - / - </td>"), std::string::npos);
}

TEST_F(ScheduleTest, OneTenderLookUpPerShownRowWithATenderYear) {
  auto r = report();
  db::TraceScope trace;
  run(*r, {});
  size_t lookups = 0;
  // Adds true as 1, so this counts the statements that read the tender type table.
  for (const auto& e : trace.entries()) lookups += e.sql.find("CP_Dim_TipoLicitacao") != std::string::npos;
  EXPECT_EQ(lookups, 3u);  // four rows, one of year 0
  // strSQL keeps the statement run last, which here is a look-up made while the rows were written.
  EXPECT_EQ(r->strSQL, "SELECT ds_TipoLicitacao FROM CP_Dim_TipoLicitacao WHERE cd_TipoLicitacao = ?");
  // Column off: no look-up, strSQL the report statement.
  set_flags("1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0");
  // Drops the three look-ups of the first run, so the count below belongs to the second run alone.
  // The switches set above differ from the default only in the twelfth, the tender column.
  trace.clear();
  run(*r, {});
  lookups = 0;
  for (const auto& e : trace.entries()) lookups += e.sql.find("CP_Dim_TipoLicitacao") != std::string::npos;
  EXPECT_EQ(lookups, 0u);
  EXPECT_TRUE(r->strSQL.starts_with("SELECT DATA_LIQUIDACAO"));
}

TEST_F(ScheduleTest, PageWindowAndLinks) {
  // With pages of 50, the 120 rows make two full pages and a third with 20.
  add_orders(116);  // 120 with the fixture's four
  std::string page2 = run({.page = 2});
  EXPECT_EQ(rows(page2), 50u);
  // Source 1 holds rows 1 and 2, so row 51 is the 49th of source 7.
  EXPECT_EQ(page2.find(">48</td>"), std::string::npos);
  // The running number starts again with each source. Page 1 ends with the 48th order of source 7
  // (50 - 2), so page 2 runs from 49 to 98.
  EXPECT_NE(page2.find(">49</td>"), std::string::npos);   // row 51
  EXPECT_NE(page2.find(">98</td>"), std::string::npos);   // row 100
  EXPECT_EQ(page2.find(">99</td>"), std::string::npos);
  // The link keeps the host's pairs, with visao=3 turned into visao=2, and adds the page number at
  // the end.
  EXPECT_NE(page2.find("'OrdemCronologica.aspx?visao=2&ug=2&numpag=1';\">Página&nbsp;anterior"), std::string::npos);
  EXPECT_NE(page2.find("'OrdemCronologica.aspx?visao=2&ug=2&numpag=3';\">Próxima&nbsp;página"), std::string::npos);
  EXPECT_NE(page2.find("&nbsp;2&nbsp;"), std::string::npos);
  EXPECT_EQ(page2.find("txtPaginacao"), std::string::npos);
  EXPECT_EQ(items_per_page(), 50);

  // Past the last page: no row, a link back to the page before the asked one, none ahead.
  std::string past = run({.page = 5});
  EXPECT_EQ(rows(past), 0u);
  // The link goes to 5 - 1 = 4, although the last page with rows is 3: it is worked out from the
  // page asked and not from the number of rows.
  EXPECT_NE(past.find("numpag=4';\">Página&nbsp;anterior"), std::string::npos);
  EXPECT_EQ(past.find("Próxima"), std::string::npos);

  // An export holds every row, and keeps the previous link of the page asked.
  std::string path = run({.page = 2, .tipo = 1});
  // On failure the result would be an error text, so the test stops here before it reads the file.
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  std::string file = testing::read_file(path);
  EXPECT_EQ(rows(file), 120u);
  // (the file is Windows-1252: the texts of the bar are matched up to their first accent)
  EXPECT_NE(file.find("numpag=1';\">P"), std::string::npos);
  // The unaccented start "Pr" belongs to the link to the next page, which an export does not have.
  EXPECT_EQ(file.find("';\">Pr"), std::string::npos);
}

TEST_F(ScheduleTest, ExactlyOnePageHasNoPaging) {
  // 46 and the fixture's four make exactly 50, the last count that fits on one page.
  add_orders(46);
  std::string html = run({});
  EXPECT_EQ(rows(html), 50u);
  EXPECT_EQ(html.find("numpag="), std::string::npos);
  std::string beyond = run({.page = 2});
  EXPECT_EQ(rows(beyond), 0u);
  // With a single page there is no bar at all, not even a link back from a page past the end.
  EXPECT_EQ(beyond.find("numpag="), std::string::npos);
}

TEST_F(ScheduleTest, EmptyResultForAPageAndAnExport) {
  std::string empty = run({.ug = "77"});
  EXPECT_NE(empty.find("Ordem Cronológica de Pagamentos"), std::string::npos);
  EXPECT_NE(empty.find("Não há informações."), std::string::npos);
  // An export without rows returns the page text itself and not a path.
  EXPECT_EQ(run({.ug = "77", .tipo = 1}), empty);
}

TEST_F(ScheduleTest, FailuresAreTheErrorTextAndCloseTheConnection) {
  struct Case {
    Call call;
    const char* starts;
  } cases[] = {
      {{.dt1 = "2014-03-01"}, "Um Erro Ocorreu: Ordem Cronológica de Pagamento - 13 - "},
      {{.dt2 = "31/02/2014"}, "Um Erro Ocorreu: Ordem Cronológica de Pagamento - 13 - "},
      {{.dt1 = "1/3/2014"}, "Um Erro Ocorreu: Ordem Cronológica de Pagamento - 13 - "},
      {{.v1 = "abc"}, "Um Erro Ocorreu: Ordem Cronológica de Pagamento - 13 - "},
      {{.v2 = "1; DROP TABLE x"}, "Um Erro Ocorreu: Ordem Cronológica de Pagamento - 13 - "},
  };
  // Two texts in the wrong date form, a day that does not exist (31 February), and two amounts
  // that are not numbers: each ends in error 13, with the connection closed.
  for (const Case& c : cases) {
    auto r = report();
    std::string text = run(*r, c.call);
    EXPECT_TRUE(text.starts_with(c.starts)) << text;
    EXPECT_FALSE(r->conexao().connBanco);
  }
  // A report database that does not open fails at its first statement.
  auto r = report();
  r->strData = "NADA";
  // The prefix stops before the number, so any cause of the failed open is accepted. The second
  // run in the message takes place only when the check fails.
  EXPECT_TRUE(run(*r, {}).starts_with("Um Erro Ocorreu: Ordem Cronológica de Pagamento - ")) << run(*r, {});
  // A hostile unit stays a bound value.
  EXPECT_NE(run({.ug = "1; DROP TABLE x"}).find("Não há informações."), std::string::npos);
  // Four orders and the row with ID -1 make five, so the table is still there and whole after the
  // call.
  EXPECT_EQ(w.rows("DW_LC131", "SELECT COUNT(*) FROM CP_ORDEM_CRONOLOGICA_PAGAMENTO"),
            std::vector<std::string>{"5"});
}

TEST_F(ScheduleTest, RegisteredAtItsPosition) {
  const auto* info = hosting::find_class("Lumetra.CPDespesaAcao");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->find("Gera_Despesas_Ordem_Cronologica_Cronograma")->position, 6);
  auto obj = hosting::create("Lumetra.CPDespesaAcao");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // Page and kind arrive as texts, as the portal passes them.
  std::vector<Variant> args = {Variant("1"), Variant(""), Variant(""), Variant(""), Variant(""),
                               Variant(""),  Variant(""), Variant(""), Variant("1"), Variant("0")};
  std::string html = to_text(hosting::call(*obj, "Gera_Despesas_Ordem_Cronologica_Cronograma", args));
  EXPECT_NE(html.find(">1-RECURSOS ORDINÁRIOS</td>"), std::string::npos) << html;
  // Argument 9 is the kind. A text that is no number makes the call itself throw, instead of
  // returning the page's error text.
  args[9] = Variant("abc");
  EXPECT_THROW(hosting::call(*obj, "Gera_Despesas_Ordem_Cronologica_Cronograma", args), Error);
}

// Amounts are held as whole ten-thousandths: "1.234,56" is 1234.56, times 10,000 gives 12345600.
// Points and blanks between digits are dropped as grouping, and the comma marks the decimals.
// "0,00005" is half of the smallest unit and becomes 0.
TEST(AmountText, ReadsWhatAVisitorTypes) {
  struct Case {
    const char* typed;
    int64_t scaled;  // ten-thousandths
  } cases[] = {
      {"1.234,56", 12345600}, {"R$ 1.234,56", 12345600}, {" R$1 234,5 ", 12345000},
      {"10", 100000},        {"-3,25", -32500},          {"0,00005", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(read_amount_text(c.typed).scaled, c.scaled) << c.typed;
  // A text with no digits, with two decimal commas or with other characters is refused with error
  // 13, not read as 0 or up to the first character that does not fit.
  for (const char* bad : {"", "  ", "R$", "abc", "1,2,3", "1; DROP TABLE x"}) {
    try {
      read_amount_text(bad);
      // Reached only when nothing was thrown, which would mean the text was accepted.
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 13) << bad;
    }
  }
}

}  // namespace
}  // namespace lumetra
