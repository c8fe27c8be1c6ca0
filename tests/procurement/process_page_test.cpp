// The process page and its contract sections against a small warehouse: the
// contracts section's merge and the contract list it fills, the event
// sections walking that list, budget and documents, the page's order,
// gates and export, the error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "contracts_fixture.h"
#include "core/mod_basico.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "procurement/lc_processos.h"
#include "revenue/revenue_test_support.h"

namespace lumetra {
namespace {

using namespace testing;

// The process page's screen entries, with their titles; `hidden` ones off.
std::string process_screens(const std::set<std::string>& hidden) {
  // The first text of a pair is the entry's code, the second the caption that the page shows,
  // which PageOrderGatesAndExport searches for. Lances and Fornecedores Classificados have no
  // entry here although that test expects both headings, so `hidden` cannot switch them off.
  static const char* const screens[][2] = {
      {"Tela_LicitacoesItens", "Processo Licitatório"},
      {"Tela_LicitacoesInformacoesEdital", "Informações do Edital"},
      {"Tela_LicitacoesParticipantes", "Participantes"},
      {"Tela_LicitacoesVencedores", "Vencedores"},
      {"Tela_LicitacoesFornecedoresDesclassificados", "Desclassificados"},
      {"Tela_LicitacoesDespesasOrcamentarias", "Despesas Orçamentárias"},
      {"Tela_LicitacoesContratosItem", "Contratos"},
      {"Tela_LicitacoesAditivosItem", "Aditivos"},
      {"Tela_LicitacoesReajustesItem", "Reajustes"},
      {"Tela_LicitacoesRescisoesItem", "Rescisões"},
      {"Tela_LicitacoesSuspensoesItem", "Suspensões"},
      {"Tela_LicitacoesAnexos", "Documentos"},
  };
  // Leaves SubTelas open so that the loop nests the section entries under one filter screen. The
  // return statement closes the elements opened here, so a change at one end needs the matching
  // change at the other.
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Licitacoes</Codigo>"
                    "<Descricao>Licitações</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_LicitacoesFiltro</Codigo>"
                    "<Titulo>Licitações</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir><SubTelas>";
  for (const auto& s : screens) {
    // A code in `hidden` keeps its entry and only turns Exibir to false. That differs from leaving
    // the entry out, which the page treats as shown. A code that the table lacks has no effect.
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + (hidden.count(s[0]) ? "false" : "true") + "</Exibir></Tela>";
  }
  return xml + "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
}

// The contracts procedure selects these columns by name, while contract() inserts by position. The
// order here, in t_contracts after `ordem`, and in the value lists of the tests must therefore
// stay the same.
const char* const kContractColumns =
    "nr_processo_contratoitem, tp_InstrumentoContratual, cd_Fornecedor, nm_Fornecedor, nr_InstrumentoContratual, "
    "dt_AnoEmissao, ds_UnidadeGestora, desc_tpInstrumentoContratual, nm_Fiscal, dt_Emissao, dt_Expiracao, desc_Tipo, "
    "VALORCONTRATO, nr_TermoAditivo";

// Each test gets a new warehouse and one LCProcessos object. The contracts section leaves its
// contract list in that object and the event sections read it from there, so a test can build a
// page first and then call a single section against the list it left.
class ProcessPageTest : public ::testing::Test {
 protected:
  TestWarehouse wh;
  LCProcessos p;

  void SetUp() override {
    // The navigation origin is set through a free function and not through the object, so a value
    // left by an earlier test could carry over. The contracts section changes it only while it is
    // 0, and tests that expect 2 depend on this reset.
    set_lc_navigation_origin(0);
    // The supplier, number and year columns of t_contracts have no declared type, which lets tests
    // store 'abc', 3000000000 or 40000 in them; two of the amendment columns are open in the same
    // way for dates, numbers and texts. LC_Dim_Parametros needs its row above 0: the page fails
    // without one, even though the -1 row is still there.
    wh.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + process_screens({}) + "', 0);"
              "CREATE TABLE LC_Dim_Parametros(id_Parametros int, sg_UF char(2));"
              "INSERT INTO LC_Dim_Parametros VALUES (-1, 'XX'), (1, 'MG');"
              "CREATE TABLE t_contracts(ordem int, nr_processo_contratoitem int, tp_InstrumentoContratual int,"
              " cd_Fornecedor, nm_Fornecedor TEXT, nr_InstrumentoContratual, dt_AnoEmissao,"
              " ds_UnidadeGestora TEXT, desc_tpInstrumentoContratual TEXT, nm_Fiscal TEXT, dt_Emissao datetime,"
              " dt_Expiracao datetime, desc_Tipo TEXT, VALORCONTRATO money, nr_TermoAditivo int);"
              "CREATE TABLE t_amend(c int, a int, f int, ordem int, nr_processo int, nr_anoprocesso int,"
              " nr_TermoAditivo int, dt_TermoAditivo datetime, nm_Fiscal TEXT, dt_Expiracao datetime,"
              " ds_TipoDeTermoAditivoMG TEXT, ds_TipoDeAlteracaoDeValorMG TEXT, TipoDeAtivoPR,"
              " ds_TipoOperacaoAditivoContrato, ds_TermoAditivo TEXT, vl_TermoAditivo money, percentual_reajuste float);"
              "CREATE TABLE t_adjust(c int, a int, f int, ordem int, nr_processo int, nr_anoprocesso int,"
              " nr_Autorizacao int, dt_Expedicao datetime, qt_ContratoIndiceReajuste float, ds_Motivo TEXT,"
              " vl_Reajustado money);"
              "CREATE TABLE t_resc(c int, a int, f int, nr_processo int, dt_anoprocesso int, dt_Rescisao datetime,"
              " ds_Motivo TEXT);"
              "CREATE TABLE t_susp(c int, a int, dt_Expedicao datetime, ds_Motivo TEXT);"
              "CREATE TABLE t_budget(ordem int, cdCategoriaEconomica TEXT, ds_UnidadeGestora TEXT, dt_AnoExercicio int,"
              " ds_OrgaoAbreviado TEXT, ds_Unidade TEXT, ds_Departamento TEXT, ds_FonteRecurso TEXT, ds_Despesa TEXT);"
              "CREATE TABLE t_docs(ordem int, nmDirArquivo TEXT, nmArquivo TEXT, dtArquivo datetime, dsArquivo TEXT);"
              // The process's own sections, without rows.
              "CREATE TABLE LC_Dim_ProcessoLicitatorio(nr_Processo int, nr_AnoProcesso int, id_Forma int,"
              " ds_Criterio TEXT, ds_justificativa TEXT, ds_PrazoExecucao TEXT, dt_JulgamentoProposta datetime,"
              " hr_JulgamentoProposta int);"
              "CREATE TABLE LC_Dim_Fornecedor(cd_Fornecedor int, nr_CGCCPF TEXT, nm_Fantasia TEXT);"
              "CREATE TABLE LC_Dim_Material(cd_Material int, da_Material TEXT);"
              "CREATE TABLE LC_DIM_CLASSIFICACAO_PROPOSTA(ANO_PROCESSO int, NUMERO_PROCESSO int, FORNECEDOR int,"
              " MATERIAL int, CLASSIFICACAO int, Lote int, ITEM int, valor_proposta money, QT_ITEM_PROPOSTA float);");
    // The condition 0 = 1 gives a result with a column and no rows, so these sections run their
    // procedure and show their heading without needing test data.
    for (const char* name : {"up_LC_Processo_Participantes", "up_LC_PregaoLances", "up_LC_Processo_Vencedores",
                             "up_LC_Processo_FornecDesclassificados"}) {
      wh.add_procedure("DW_LC131", name, "@AnoProcesso, @NrProcesso", "SELECT 1 AS nr_CGCCPF WHERE 0 = 1");
    }
    // The body ignores both parameters, so any process number returns all of t_contracts. The sort
    // by `ordem` matters because each row is compared with the row read just before it when
    // contracts are folded.
    wh.add_procedure("DW_LC131", "up_LC_Processos_ContratosProcessos", "@AnoProcesso, @NrProcesso",
                     std::string("SELECT ") + kContractColumns + " FROM t_contracts ORDER BY ordem");
    // Number and year select the events of a contract, and three of the procedures add the
    // supplier as a further condition. t_susp has no supplier column, so suspensions are found by
    // number and year alone.
    const char* keys = " WHERE c = @NrContrato AND a = @AnoContrato";
    wh.add_procedure("DW_LC131", "up_LC_Contratos_Aditivos", "@NrContrato, @AnoContrato, @Fornecedor, @SomenteComAnexos",
                     std::string("SELECT * FROM t_amend") + keys + " AND f = @Fornecedor ORDER BY ordem");
    wh.add_procedure("DW_LC131", "up_LC_Contratos_ReajusteContrato",
                     "@Fornecedor, @NrContrato, @AnoContrato, @SomenteComAnexos",
                     std::string("SELECT * FROM t_adjust") + keys + " AND f = @Fornecedor ORDER BY ordem");
    // There is no sort here or in the suspension procedure, so a test that stores several of these
    // events for one contract must not rely on their order.
    wh.add_procedure("DW_LC131", "up_LC_Contratos_Rescisao", "@Fornecedor, @NrContrato, @AnoContrato",
                     std::string("SELECT * FROM t_resc") + keys + " AND f = @Fornecedor");
    wh.add_procedure("DW_LC131", "up_LC_Contratos_Suspensao", "@NrContrato, @AnoContrato",
                     std::string("SELECT * FROM t_susp") + keys);
    wh.add_procedure("DW_LC131", "up_LC_Processos_DespesaOrcamentaria", "@AnoProcesso, @NrProcesso",
                     "SELECT * FROM t_budget ORDER BY ordem");
    // The parameters do not filter the result: every row of t_docs belongs to whichever process is
    // asked for. Tests check the bound values through the trace instead.
    wh.add_procedure("DW_LC131", "up_LC_Contratos_Anexos", "@AnoProcesso, @NrProcesso, @Contrato, @Aditivo",
                     "SELECT nmDirArquivo, nmArquivo, dtArquivo, dsArquivo FROM t_docs ORDER BY ordem");
    p.strConn = "SRV";
    p.strData = "DW_LC131";
    // The blank in the folder name tells two link forms apart: contract and supplier links drop it
    // (/portaldados/), while document links keep it encoded (/portal%20dados/).
    p.caminhoAplicacao = "D:\\sites\\portal dados\\";
  }
  void exec(const std::string& sql) { wh.exec("DW_LC131", sql); }
  // Replaces the whole configuration, so entries hidden by an earlier call are shown again unless
  // they are named once more. The next page built by the same object already follows the new text.
  void screens(const std::set<std::string>& hidden) {
    exec("UPDATE Parametros SET ds_aplicacaoXML = '" + process_screens(hidden) + "'");
  }
  // A contract row of the procedure, in kContractColumns order after `ordem`.
  void contract(int ordem, const std::string& values) {
    // `values` must hold all fourteen columns after `ordem`, with NULL written out where a cell is
    // empty, because the INSERT names no columns.
    exec("INSERT INTO t_contracts VALUES (" + std::to_string(ordem) + ", " + values + ")");
  }
  // A type-1 contract of `supplier`, number `nr` of 2020, with or without a
  // process item.
  void plain(int ordem, int supplier, int nr, bool item = false) {
    // The process item decides whether the row can fold. With NULL, plain(2, 7, 11) after plain(1,
    // 7, 10) disappears into the row above; with `item` true the row stays on its own and is
    // listed even for the same supplier.
    contract(ordem, std::string(item ? "1" : "NULL") + ", 1, " + std::to_string(supplier) + ", 'F" +
                        std::to_string(supplier) + "', " + std::to_string(nr) +
                        ", 2020, 'Prefeitura', 'Contrato', 'Ana', '2020-01-02', '2020-12-31', '1', 100, NULL");
  }
  // The page with every section hidden but those named.
  std::string page_with(const std::set<std::string>& shown, const std::string& tipo = "1",
                        int16_t tipoArquivo = 0) {
    // Works from the sections to show to the set to hide. Tela_LicitacoesItens is not among the
    // candidates, so the page's own entry stays on whatever is passed in.
    std::set<std::string> hidden;
    for (const char* s : {"Tela_LicitacoesInformacoesEdital", "Tela_LicitacoesParticipantes",
                          "Tela_LicitacoesVencedores", "Tela_LicitacoesFornecedoresDesclassificados",
                          "Tela_LicitacoesDespesasOrcamentarias", "Tela_LicitacoesContratosItem",
                          "Tela_LicitacoesAditivosItem", "Tela_LicitacoesReajustesItem",
                          "Tela_LicitacoesRescisoesItem", "Tela_LicitacoesSuspensoesItem", "Tela_LicitacoesAnexos"}) {
      if (!shown.count(s)) hidden.insert(s);
    }
    screens(hidden);
    // SetUp creates only DW_LC131, and the rows still come from there, so the third argument does
    // not choose the database that these sections read.
    return p.MontaProcessoItens("2020", "15", "DW_OUTRO", tipo, tipoArquivo);
  }
  // Writes each entry as number/year/supplier, including the 0/0/0 entry that a page build puts
  // first. Call it only after a page has been built, since entries() is null until then.
  std::vector<std::string> list() const {
    std::vector<std::string> out;
    for (const typContratos& e : *p.contratos().entries()) {
      out.push_back(std::to_string(e.nr_Contrato) + "/" + std::to_string(e.nr_AnoContrato) + "/" +
                    std::to_string(e.cd_Fornecedor));
    }
    return out;
  }
};

// The page with its contracts alone: the fold into the row above, its
// tooltip, the kinds, the dashes of Null cells, the links; the list holds
// the shown type-1 rows.
TEST_F(ProcessPageTest, ContractsGolden) {
  // Rows 1 to 3 share supplier 7 and become one shown row, 10/2020, with 11 and 12 in its tooltip.
  // Row 4 has type 2 and is shown, row 5 folds into it, and row 6 is shown because its supplier is
  // Null. That makes three contract rows from six records.
  plain(1, 7, 10);
  plain(2, 7, 11);
  contract(3, "NULL, 1, 7, 'F7', 12, NULL, NULL, NULL, NULL, NULL, NULL, ' 4 ', 1234.5, -1");  // folded, Null year
  contract(4, "NULL, 2, 7, 'F7 <b>', 5, 2020, 'Fundo', 'Carta Contrato', NULL, NULL, NULL, '9', NULL, 0");
  contract(5, "NULL, 1, 7, 'F7', 13, 2020, 'Fundo', 'Contrato', 'Bia', NULL, NULL, NULL, 10, 3");  // folds into type 2
  contract(6, "NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '5', NULL, NULL");  // Null keys: shown
  std::string html = page_with({"Tela_LicitacoesContratosItem"});
  expect_contract_golden("processo_contratos", html);
  auto rows = body_rows(html);
  ASSERT_EQ(rows.size(), 4u) << html;  // the page row, then three contract rows
  // The tooltip lists folded contracts in reading order. Slashes are written as &#47; and the Null
  // year of contract 12 becomes the usual dash between blanks.
  EXPECT_NE(html.find("<span title='Contratos adicionais: 11&#47;2020, 12&#47; - '>&nbsp;*&nbsp;</span>"),
            std::string::npos);
  EXPECT_NE(html.find("<span title='Contratos adicionais: 13&#47;2020'>&nbsp;*&nbsp;</span>"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"/portaldados/index.asp?acao=1&item=1&visao=2&contrato=10&cdforn=7&anocontrato=2020"
                      "&nrproc=15&anoproc=2020&numpaghist=1\" title=\"Clique aqui, para ser direcionado(a) a tela de "
                      "Contratos!\"  > 10/2020</a>"),
            std::string::npos);
  EXPECT_NE(html.find("<a href=\"/portaldados/index.asp?acao=1&item=3&visao=2&forn=7&numpaghist=1\" title=\"Clique "
                      "aqui, para ser direcionado(a) a tela de Fornecedores!\"  > F7 &lt;b&gt;</a>"),
            std::string::npos);
  // Row 6 still gets a link although its keys are Null: the dash shown for a Null cell is encoded
  // into each parameter, blanks included.
  EXPECT_NE(html.find("contrato=%20-%20&cdforn=%20-%20&anocontrato=%20-%20"), std::string::npos);
  // Only row 1 adds an entry after the reset entry. Rows 2, 3 and 5 were folded, row 4 has type 2,
  // and row 6 has type 1 but no usable keys.
  EXPECT_EQ(list(), (std::vector<std::string>{"0/0/0", "10/2020/7"}));
  EXPECT_EQ(lc_navigation_origin(), 2);
  EXPECT_EQ(html.find(">Totais<"), std::string::npos);
}

// The fold and the list, case by case: the keys tested are the process item
// (Null), the type (1) and the supplier of the row read before.
TEST_F(ProcessPageTest, FoldAndListCases) {
  // Being shown and being listed are separate outcomes. A year of 40000 or a supplier of
  // 3000000000, beyond the signed 16-bit and 32-bit ranges, still gives a row but no list entry.
  // Two rows with that supplier do not fold either. Only the row just before counts, so suppliers
  // 7, 8, 7 give three rows, and the second 7 is listed again.
  const struct {
    const char* name;
    std::vector<std::string> rows;  // after `ordem`
    // Counts contract rows only; the check below adds one for the page's own row.
    size_t shown;
    // Leaves out the 0/0/0 entry, which the loop puts in front of the expected list.
    std::vector<std::string> list;
  } cases[] = {
      {"three of one supplier", {"NULL, 1, 7, 'F', 10, 2020", "NULL, 1, 7, 'F', 11, 2020", "NULL, 1, 7, 'F', 12, 2020"},
       1, {"10/2020/7"}},
      {"a process item on the second", {"NULL, 1, 7, 'F', 10, 2020", "3, 1, 7, 'F', 11, 2020", "NULL, 1, 7, 'F', 12, 2020"},
       2, {"10/2020/7", "11/2020/7"}},
      {"type 2 then type 1", {"NULL, 2, 7, 'F', 10, 2020", "NULL, 1, 7, 'F', 11, 2020"}, 1, {}},
      {"suppliers in turn", {"NULL, 1, 7, 'F', 10, 2020", "NULL, 1, 8, 'F', 10, 2020", "NULL, 1, 7, 'F', 10, 2020"},
       3, {"10/2020/7", "10/2020/8", "10/2020/7"}},
      {"the same instrument twice", {"1, 1, 7, 'F', 10, 2020", "1, 1, 7, 'F', 10, 2020"}, 2, {"10/2020/7", "10/2020/7"}},
      {"first row of supplier -1", {"NULL, 1, -1, 'F', 10, 2020"}, 1, {"10/2020/-1"}},
      {"Null supplier never folds", {"NULL, 1, NULL, 'F', 10, 2020", "NULL, 1, NULL, 'F', 11, 2020"}, 2, {}},
      {"year out of range", {"NULL, 1, 7, 'F', 10, 40000"}, 1, {}},
      {"supplier out of range", {"NULL, 1, 3000000000, 'F', 10, 2020", "NULL, 1, 3000000000, 'F', 11, 2020"}, 2, {}},
      {"Null number", {"NULL, 1, 7, 'F', NULL, 2020", "NULL, 1, 8, 'F', 4, 2020"}, 2, {"4/2020/8"}},
  };
  for (const auto& c : cases) {
    exec("DELETE FROM t_contracts");
    int ordem = 0;
    // Each case gives the first six columns, and the eight NULLs added here complete the fourteen
    // that contract() needs.
    for (const std::string& r : c.rows) contract(++ordem, r + ", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL");
    std::string html = page_with({"Tela_LicitacoesContratosItem"});
    EXPECT_EQ(body_rows(html).size(), c.shown + 1) << c.name << "\n" << html;
    // Every page build starts the list again from the reset entry, so the contracts of the
    // previous case must not appear although the object is the same.
    std::vector<std::string> expected{"0/0/0"};
    expected.insert(expected.end(), c.list.begin(), c.list.end());
    EXPECT_EQ(list(), expected) << c.name;
  }
  // A supplier that is no number ends the section, in its place on the page.
  exec("DELETE FROM t_contracts");
  // The error is searched for inside the page and not at its start, because a section that fails
  // puts its text where its table would have stood and the rest of the page is still built.
  contract(1, "NULL, 1, 'abc', 'F', 10, 2020, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL");
  std::string html = page_with({"Tela_LicitacoesContratosItem"});
  EXPECT_NE(html.find("Um Erro Ocorreu: Contrato Itens - 13 - "), std::string::npos) << html;
}

// Kinds, amendment flags, values and dates; the text form of exports 1 and 3.
TEST_F(ProcessPageTest, ContractCellsAndExportKinds) {
  // Blanks around a known kind are ignored (' 3' gives Obra), but an unknown kind is shown exactly
  // as stored, so ' 9 ' keeps its blanks. The amendment flag is Não for NULL and -1 and Sim from 0
  // upwards, so 0 counts as an amendment number. A NULL amount is shown as zero.
  const struct {
    const char* kind;
    const char* term;
    const char* value;
    const char* kind_text;
    const char* term_text;
    const char* value_text;
  } cells[] = {{"'1'", "NULL", "1234.5", "Compra", "Não", "R$ 1.234,50"},
               {"'2'", "-1", "NULL", "Serviço", "Não", "R$ 0,00"},
               {"' 3'", "0", "0", "Obra", "Sim", "R$ 0,00"},
               {"'4'", "3", "1", "Serviço de Engenharia", "Sim", "R$ 1,00"},
               {"'5 '", "3", "1", "Concessão", "Sim", "R$ 1,00"},
               {"' 9 '", "3", "1", " 9 ", "Sim", "R$ 1,00"},
               {"NULL", "3", "1", " - ", "Sim", "R$ 1,00"}};
  int ordem = 0;
  for (const auto& c : cells) {
    // Process item 1 keeps these rows from folding although all have the same supplier. Type 2
    // keeps them out of the contract list, which matters because the section is called here
    // without a page that has reset that list.
    contract(++ordem, "1, 2, 7, 'F', 10, 2020, NULL, NULL, NULL, NULL, '2021-03-04', " + std::string(c.kind) + ", " +
                          c.value + ", " + c.term);
  }
  std::string page = p.MontaProcessoContratosProcessos("Contratos", "2020", "15", 0);
  auto rows = body_rows(page);
  // A direct call returns the section alone, so there is no page row to add to the count, unlike
  // in the tests that go through page_with.
  ASSERT_EQ(rows.size(), std::size(cells));
  for (size_t i = 0; i < rows.size(); ++i) {
    // A Null cell is not shown the same way in every column: columns 0 and 4 give a dash between
    // blanks, column 3 an empty text.
    EXPECT_EQ(rows[i][0], " - ");
    EXPECT_EQ(rows[i][3], "");
    EXPECT_EQ(rows[i][4], " - ");
    EXPECT_EQ(rows[i][5], "04/03/2021");
    EXPECT_EQ(rows[i][6], cells[i].kind_text) << i;
    EXPECT_EQ(rows[i][8], cells[i].value_text) << i;
    EXPECT_EQ(rows[i][9], cells[i].term_text) << i;
  }
  // Kinds 2, 4 and 5 must match the screen text exactly. Only 1 and 3 change the number into the
  // ="10/2020" form.
  for (int16_t kind : {2, 4, 5}) EXPECT_EQ(p.MontaProcessoContratosProcessos("Contratos", "2020", "15", kind), page);
  for (int16_t kind : {1, 3}) {
    std::string text = p.MontaProcessoContratosProcessos("Contratos", "2020", "15", kind);
    // The text form applies to the visible number alone. The link parameters keep the plain 10 and
    // 2020, otherwise the address would carry quotes and an equals sign.
    EXPECT_NE(text.find("title=\"Clique aqui, para ser direcionado(a) a tela de Contratos!\"  > =\"10/2020\"</a>"),
              std::string::npos);
    EXPECT_NE(text.find("contrato=10&cdforn=7&anocontrato=2020&nrproc=15&anoproc=2020&numpaghist=1\""),
              std::string::npos);
  }
}

// The event sections over the list the page filled: the rows of each
// contract in list order, the contract links, the state's columns, totals.
TEST_F(ProcessPageTest, EventSectionsGolden) {
  plain(1, 7, 10);
  plain(2, 8, 11);
  // The process item keeps this row from folding, so contract 10/2020 enters the list twice and
  // its events are read, shown and added up twice.
  plain(3, 7, 10, true);  // the first contract again
  // The second record has only its keys and order filled, which tests how each amendment column
  // shows Null. The contract keys have to be present, since the procedure filters by them.
  exec("INSERT INTO t_amend VALUES"
       " (10, 2020, 7, 1, 15, 2020, 1, '2020-05-06', 'Ana', '2021-01-01', 'Prazo', 'Acréscimo', '2020-07-08', 'Soma',"
       "  'Mais <prazo>', 1000, 12.5),"
       " (10, 2020, 7, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
       " (11, 2020, 8, 1, 15, 2020, 2, '2020-09-10', 'Bia', NULL, NULL, NULL, 'texto', 44000, NULL, 250.25, 3)");
  exec("INSERT INTO t_adjust VALUES (11, 2020, 8, 1, 15, 2020, 4, '2020-10-01', 2.5, 'Índice', 500),"
       " (11, 2020, 8, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL), (10, 2020, 7, 1, 15, 2020, 5, NULL, 0.25, NULL, 1)");
  exec("INSERT INTO t_resc VALUES (11, 2020, 8, 15, 2020, '2020-12-01', 'Acordo'), (10, 2020, 7, NULL, NULL, NULL, NULL)");
  exec("INSERT INTO t_susp VALUES (11, 2020, '2020-11-01', NULL)");
  // The returned page is not needed. The call is made for the contract list it leaves in the
  // object, which the section calls below walk.
  page_with({"Tela_LicitacoesContratosItem"});
  ASSERT_EQ(list(), (std::vector<std::string>{"0/0/0", "10/2020/7", "11/2020/8", "10/2020/7"}));

  std::string mg = p.MontaProcessoAditivos("Aditivos", "MG");
  expect_contract_golden("processo_aditivos_mg", mg);
  EXPECT_EQ(header_captions(mg),
            (std::vector<std::string>{"Aditivos", "Número do Contrato", "Fiscal do Contrato", "Número do Aditivo",
                                      "Data de Emissão", "Data de Expiração", "Tipo de Termo Aditivo",
                                      "Tipo de Alteração de Valor", "Justificativa", "Valor Aditivado",
                                      "% Em Relação ao Contrato"}));
  // The table spans ten columns while eleven captions are read, because the section title is
  // counted as the first caption.
  EXPECT_NE(mg.find("colspan=\"10\""), std::string::npos);
  auto rows = body_rows(mg);
  ASSERT_EQ(rows.size(), 6u);  // 2 + 1 + 2 (the first contract again) and the totals
  EXPECT_EQ(rows[0][0], " 10/2020");
  EXPECT_EQ(rows[2][0], " 11/2020");
  EXPECT_EQ(rows[3][0], " 10/2020");
  EXPECT_EQ(rows[1][2], " - /");
  EXPECT_EQ(rows[5].back(), "");
  // 1000 for contract 10, 250.25 for contract 11 and 1000 again for the repeated contract 10 make
  // 2250.25. The Null amount adds nothing.
  EXPECT_NE(mg.find(">R$ 2.250,25<"), std::string::npos);
  // The process number and year in this link come from the amendment row and not from the page's
  // arguments: the Null pair gives encoded dashes although the page was built for 15/2020.
  EXPECT_NE(mg.find("contrato=10&cdforn=7&anocontrato=2020&nrproc=%20-%20&anoproc=%20-%20&numpaghist=1"),
            std::string::npos);

  std::string pr = p.MontaProcessoAditivos("Aditivos", "PR");
  expect_contract_golden("processo_aditivos_pr", pr);
  EXPECT_NE(pr.find(">08/07/2020<"), std::string::npos);  // a date through the date formatter
  EXPECT_NE(pr.find(">Soma<"), std::string::npos);        // a text unchanged
  // The state is compared exactly, so "mg" does not get the columns of "MG". These values fall
  // back to the general table, which has two columns fewer.
  for (const char* uf : {"mg", "SP", ""}) {
    std::string other = p.MontaProcessoAditivos("Aditivos", uf);
    EXPECT_EQ(header_captions(other).size(), 9u) << uf;
    EXPECT_NE(other.find("colspan=\"8\""), std::string::npos) << uf;
  }

  // Contract 11 was inserted first, but the rows follow the contract list, so the first row
  // belongs to contract 10.
  std::string adjust = p.MontaProcessoReajustesContrato("Reajustes");
  expect_contract_golden("processo_reajustes", adjust);
  rows = body_rows(adjust);
  ASSERT_EQ(rows.size(), 5u);  // 1 + 2 + 1 and the totals
  // A Null date leaves nothing after the slash that follows the adjustment number.
  EXPECT_EQ(rows[0][1], "5/");
  // The index is written with four decimals and a comma, and without a zero in front when it is
  // below 1: 0.25 gives ",2500 %" and 2.5 gives "2,5000 %".
  EXPECT_EQ(rows[0][3], ",2500 %");
  EXPECT_EQ(rows[1][3], "2,5000 %");
  EXPECT_EQ(rows[2][3], "-");
  // The total is 1 + 500 + 1, as the adjustment of contract 10 is read twice and the Null amount
  // adds nothing.
  EXPECT_NE(adjust.find(">R$ 502,00<"), std::string::npos);
  EXPECT_NE(adjust.find("<td style=\"white-space: normal;\" style=\"white-space: nowrap;\" align=\"left\">Índice<"),
            std::string::npos);

  std::string resc = p.MontaProcessoRescisaoContrato("Rescisões");
  expect_contract_golden("processo_rescisoes", resc);
  // One rescission for each of the three list entries; this section has no totals row.
  EXPECT_EQ(body_rows(resc).size(), 3u);
  EXPECT_NE(resc.find("contrato=11&cdforn=8&anocontrato=2020&nrproc=15&anoproc=2020&numpaghist=1"), std::string::npos);
  std::string susp = p.MontaProcessoSuspensaoContrato("Suspensões");
  expect_contract_golden("processo_suspensoes", susp);
  EXPECT_EQ(header_captions(susp),
            (std::vector<std::string>{"Suspensões", "Número do Contrato", "Data da Suspensão/Cancelamento", "Motivo"}));
  EXPECT_EQ(body_rows(susp), (std::vector<std::vector<std::string>>{{"11/2020", "01/11/2020", " - "}}));
}

// The walks bind each listed contract in list order, every pass on one
// connection; strSQL keeps the last one; a list of 256 is walked whole.
TEST_F(ProcessPageTest, WalksBindTheListedKeys) {
  // Suppliers 1001 to 1256 all differ, so no row folds and each of the 256 contracts gets its own
  // list entry.
  for (int i = 1; i <= 256; ++i) plain(i, 1000 + i, i);
  {
    db::TraceScope trace;
    std::string html = page_with({"Tela_LicitacoesContratosItem", "Tela_LicitacoesAditivosItem",
                                  "Tela_LicitacoesReajustesItem", "Tela_LicitacoesRescisoesItem",
                                  "Tela_LicitacoesSuspensoesItem"});
    EXPECT_EQ(html.find("Um Erro Ocorreu"), std::string::npos);
    std::vector<SentCall> calls = sent_calls(trace);
    // One call for the contracts and 256 for each of the four event sections, 1025 in all. The
    // reset entry at the head of the list sends no call, or each section would have one more.
    ASSERT_EQ(calls.size(), 1u + 4 * 256);
    EXPECT_EQ(calls[0].sql, "exec up_LC_Processos_ContratosProcessos @AnoProcesso = ?, @NrProcesso = ?");
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"2020", "15"}));
    EXPECT_EQ(calls[1].sql,
              "exec up_LC_Contratos_Aditivos @NrContrato = ?, @AnoContrato = ?, @Fornecedor = ?, @SomenteComAnexos = ?");
    // The sections follow one another in blocks: amendments at 1 to 256, adjustments from 257,
    // rescissions from 513 and suspensions from 769. Amendments bind number, year, supplier;
    // adjustments bind the supplier first, so the two value lists are not interchangeable.
    EXPECT_EQ(calls[1].values, (std::vector<std::string>{"1", "2020", "1001", "0"}));
    EXPECT_EQ(calls[256].values, (std::vector<std::string>{"256", "2020", "1256", "0"}));
    EXPECT_EQ(calls[257].sql,
              "exec up_LC_Contratos_ReajusteContrato @Fornecedor = ?, @NrContrato = ?, @AnoContrato = ?, "
              "@SomenteComAnexos = ?");
    EXPECT_EQ(calls[257].values, (std::vector<std::string>{"1001", "1", "2020", "0"}));
    EXPECT_EQ(calls[513].sql, "exec up_LC_Contratos_Rescisao @Fornecedor = ?, @NrContrato = ?, @AnoContrato = ?");
    EXPECT_EQ(calls[769].sql, "exec up_LC_Contratos_Suspensao @NrContrato = ?, @AnoContrato = ?");
    EXPECT_EQ(calls.back().values, (std::vector<std::string>{"256", "2020"}));
  }
  EXPECT_EQ(p.strSQL, "exec up_LC_Contratos_Suspensao @NrContrato = ?, @AnoContrato = ?");
  // The count leaves out the reset entry, so it is one less than the number of entries that list()
  // would write.
  EXPECT_EQ(p.contratos().contracts(), 256u);
  EXPECT_EQ(lc_navigation_origin(), 2);
  // The origin is set only while it is 0.
  set_lc_navigation_origin(3);
  p.MontaProcessoContratosProcessos("Contratos", "2020", "15", 0);
  EXPECT_EQ(lc_navigation_origin(), 3);
}

// The sections in the page's order, each with its arguments in its order;
// "1024" (exactly) leaves out the budget; a hidden contracts entry leaves the
// event sections the reset entry alone; an entry missing from the screens
// counts as shown under its code.
TEST_F(ProcessPageTest, PageOrderGatesAndExport) {
  plain(1, 7, 10);
  exec("INSERT INTO t_susp VALUES (10, 2020, '2020-11-01', 'Chuva')");
  exec("INSERT INTO t_budget VALUES (1, '339030010000', 'Prefeitura', 2020, 'Obras', 'Unidade', 'Depto', 'Fonte', 'X')");
  exec("INSERT INTO t_docs VALUES (1, 'a\\edital.pdf', 'Edital', '2020-02-03', 'Aviso')");
  db::TraceScope trace;
  std::string html = p.MontaProcessoItens("2020", "15", "", "1", 0);
  const char* titles[] = {"Informações do Edital", "Despesas Orçamentárias", "Participantes", "Lances",
                          "Fornecedores Classificados", "Vencedores", "Desclassificados", "Contratos", "Aditivos",
                          "Reajustes", "Rescisões", "Suspensões", "Documentos"};
  // The search for each title starts where the previous one was found, so the loop proves the
  // order of the sections as well as their presence.
  size_t at = 0;
  for (const char* t : titles) {
    size_t found = html.find(std::string(">") + t + "</th>", at);
    ASSERT_NE(found, std::string::npos) << t << "\n" << html;
    at = found;
  }
  EXPECT_EQ(table_title(html), "Processo Licitatório");
  std::vector<SentCall> calls = sent_calls(trace);
  std::vector<std::string> names;
  // Skips the five characters of "exec " and takes the text up to the next blank, which leaves the
  // procedure name without its parameters.
  for (const SentCall& c : calls) names.push_back(c.sql.substr(5, c.sql.find(' ', 5) - 5));
  // Eleven procedures stand behind thirteen headings: Informações do Edital and Fornecedores
  // Classificados appear on the page without a procedure call in this trace.
  EXPECT_EQ(names, (std::vector<std::string>{"up_LC_Processos_DespesaOrcamentaria", "up_LC_Processo_Participantes",
                                             "up_LC_PregaoLances", "up_LC_Processo_Vencedores",
                                             "up_LC_Processo_FornecDesclassificados", "up_LC_Processos_ContratosProcessos",
                                             "up_LC_Contratos_Aditivos", "up_LC_Contratos_ReajusteContrato",
                                             "up_LC_Contratos_Rescisao", "up_LC_Contratos_Suspensao",
                                             "up_LC_Contratos_Anexos"}));
  EXPECT_EQ(calls[0].values, (std::vector<std::string>{"2020", "15"}));
  EXPECT_EQ(calls.back().values, (std::vector<std::string>{"2020", "15", "0", "0"}));
  EXPECT_EQ(calls.back().sql, "exec up_LC_Contratos_Anexos @AnoProcesso = ?, @NrProcesso = ?, @Contrato = ?, @Aditivo = ?");
  EXPECT_NE(html.find("<td style=\"padding: 0;\" style=\"white-space: nowrap;\" align=\"left\"><table"), std::string::npos);
  EXPECT_EQ(occurrences(html, "Class_TituloCorFundo"), 1);  // the page's title row alone

  // The comparison with "1024" is exact. The same digits after a blank count as another value and
  // the budget section stays.
  EXPECT_EQ(p.MontaProcessoItens("2020", "15", "", "1024", 0).find("Despesas Orçamentárias"), std::string::npos);
  EXPECT_NE(p.MontaProcessoItens("2020", "15", "", " 1024", 0).find("Despesas Orçamentárias"), std::string::npos);

  // Contracts hidden: the reset entry alone is walked; nothing listed stays.
  std::string hidden = page_with({"Tela_LicitacoesSuspensoesItem"});
  EXPECT_EQ(hidden.find("Chuva"), std::string::npos);
  EXPECT_NE(hidden.find(">Suspensões</th>"), std::string::npos);
  EXPECT_EQ(p.contratos().contracts(), 0u);
  // Every entry hidden: the title row and the classified suppliers alone.
  std::string none = page_with({});
  EXPECT_NE(none.find(">Fornecedores Classificados</th>"), std::string::npos);
  EXPECT_EQ(occurrences(none, "Class_TDSilver"), 1) << none;
  // A missing entry counts as shown, titled with its code.
  exec("UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao/>'");
  std::string bare = p.MontaProcessoItens("2020", "15", "", "1", 0);
  EXPECT_NE(bare.find(">Tela_LicitacoesAnexos</th>"), std::string::npos);
  EXPECT_NE(bare.find("Tela_LicitacoesItens"), std::string::npos);

  // An export: a file whose contracts carry the text form of their numbers.
  screens({});
  // With an export kind the method returns the path of the written file and not the HTML, so the
  // test checks that the path starts in the warehouse's file folder before reading it.
  std::string file = p.MontaProcessoItens("2020", "15", "", "1", 3);
  ASSERT_EQ(file.rfind(wh.files(), 0), 0u) << file;
  std::string text = read_file(file);
  EXPECT_NE(text.find("  > =\"10/2020\"</a>"), std::string::npos);
  EXPECT_EQ(p.strSQL, "exec up_LC_Contratos_Anexos @AnoProcesso = ?, @NrProcesso = ?, @Contrato = ?, @Aditivo = ?");
}

// Budget and documents: the allocations as the contract page shows them; the
// documents of the process linked into the upload folder, the folder's
// blanks kept.
TEST_F(ProcessPageTest, BudgetAndDocuments) {
  exec("INSERT INTO t_budget VALUES (1, '339030010000', 'Prefeitura', 2020, 'Obras', 'Unidade', NULL, 'Fonte', NULL)");
  std::string budget = p.MontaProcessoDespesasOrcamentarias("Despesas", "2020", "15");
  expect_contract_golden("processo_despesas", budget);
  // The twelve digits are split as 1, 1, 2, 2, 2, 2 and 2: 339030010000 becomes
  // 3.3.90.30.01.00.00. The separator is kept when the description is Null, so the cell ends right
  // after it.
  EXPECT_NE(budget.find(">3.3.90.30.01.00.00 - <"), std::string::npos);
  // Only the name after the last separator goes into the link, whether the stored path uses
  // backslashes or slashes. The third name holds a quote, a greater-than sign and an apostrophe,
  // which must all be encoded to stay inside the href.
  exec("INSERT INTO t_docs VALUES (1, 'arquivos\\editais\\edital 1.pdf', 'Edital', '2020-02-03', NULL),"
       " (2, 'edital.pdf', NULL, NULL, 'Aviso <b>'), (3, 'x/q\"u>o''s.pdf', 'Q', NULL, NULL)");
  // This method takes the process number before the year, the reverse of the budget section. The
  // web folder is the last part of the path passed here, blank included.
  std::string docs = p.MontaProcessoAnexos("Documentos", "15", "2020", "D:\\sites\\portal dados\\");
  expect_contract_golden("processo_anexos", docs);
  EXPECT_NE(docs.find("<a href=\"/portal%20dados/upload/licitacoes/edital%201.pdf\" download>"), std::string::npos);
  EXPECT_NE(docs.find("<a href=\"/portal%20dados/upload/licitacoes/edital.pdf\" download>"), std::string::npos);
  EXPECT_NE(docs.find("/upload/licitacoes/q%22u%3Eo%27s.pdf\" download>"), std::string::npos) << docs;
  EXPECT_NE(docs.find("Aviso &lt;b&gt;"), std::string::npos);
  EXPECT_EQ(occurrences(docs, "tbTabela_parLinha"), 3);
}

// Errors: a list never reset, a folder without separator, no parameter row,
// a missing procedure; each section's own text, in its place on the page.
TEST_F(ProcessPageTest, Errors) {
  plain(1, 7, 10);
  const std::string nine = "Um Erro Ocorreu: Contrato Itens - 9 - ";
  // No page has been built yet, so the list does not exist. The contracts section fails when it
  // has a type-1 contract to store, and the event sections fail when they start to walk.
  EXPECT_EQ(p.MontaProcessoContratosProcessos("C", "2020", "15", 0).rfind(nine, 0), 0u);
  EXPECT_EQ(p.MontaProcessoAditivos("A", "MG").rfind(nine, 0), 0u);
  EXPECT_EQ(p.MontaProcessoReajustesContrato("R").rfind(nine, 0), 0u);
  EXPECT_EQ(p.MontaProcessoRescisaoContrato("R").rfind(nine, 0), 0u);
  EXPECT_EQ(p.MontaProcessoSuspensaoContrato("S").rfind(nine, 0), 0u);
  // The failed calls above must not have created a list on their own; only a page build does that.
  EXPECT_EQ(p.contratos().entries(), nullptr);

  // Creates the list, so that the errors that follow come from the folder and no longer from a
  // missing list.
  p.MontaProcessoItens("2020", "15", "", "1", 0);
  p.caminhoAplicacao = "portal";
  EXPECT_EQ(p.MontaProcessoContratosProcessos("C", "2020", "15", 0).rfind(nine, 0), 0u);
  // t_amend, t_adjust and t_resc are empty in this test, so the folder is needed before any event
  // row is shown. The suspension section makes no contract links and works without it.
  EXPECT_EQ(p.MontaProcessoAditivos("A", "MG").rfind(nine, 0), 0u);
  EXPECT_EQ(p.MontaProcessoReajustesContrato("R").rfind(nine, 0), 0u);
  EXPECT_EQ(p.MontaProcessoRescisaoContrato("R").rfind(nine, 0), 0u);
  EXPECT_EQ(p.MontaProcessoSuspensaoContrato("S").find("Um Erro"), std::string::npos);
  EXPECT_EQ(p.MontaProcessoAnexos("D", "15", "2020", "portal").rfind("Um Erro Ocorreu: Licitações Anexos - 9 - ", 0), 0u);
  // A stored name of '..' is refused with error 5 although the folder passed in is well formed, so
  // the document name is checked separately from the folder.
  exec("INSERT INTO t_docs VALUES (1, '..', 'x', NULL, NULL)");
  EXPECT_EQ(p.MontaProcessoAnexos("D", "15", "2020", "a\\b\\").rfind("Um Erro Ocorreu: Licitações Anexos - 5 - ", 0), 0u);

  // A missing procedure fails its section only.
  exec("DELETE FROM lumetra_procedures WHERE name = 'up_LC_Contratos_ReajusteContrato'");
  p.caminhoAplicacao = "D:\\sites\\portal\\";
  std::string page = p.MontaProcessoItens("2020", "15", "", "1", 0);
  // The '..' document is still stored, so the count looks for the label of the contract sections
  // and not for error texts in general.
  EXPECT_EQ(occurrences(page, "Um Erro Ocorreu: Contrato Itens - "), 1) << page;
  EXPECT_NE(page.find(">Suspensões</th>"), std::string::npos);
  // No parameter row above 0: the page's own error text.
  exec("DELETE FROM LC_Dim_Parametros WHERE id_Parametros > 0");
  EXPECT_EQ(p.MontaProcessoItens("2020", "15", "", "1", 0).rfind("Um Erro Ocorreu: Contrato Itens - 3021 - ", 0), 0u);
}

// Hostile values: a process number in the links stays one encoded value;
// database markup is inert.
TEST_F(ProcessPageTest, HostileValues) {
  // Type 2 keeps the row out of the contract list, so the section can be called directly without a
  // page having reset the list.
  contract(1, "NULL, 2, 7, '<script>x</script>', 10, 2020, 'U\" onclick=\"x', NULL, NULL, NULL, NULL, NULL, NULL, NULL");
  std::string html = p.MontaProcessoContratosProcessos("<i>T</i>", "2020", "15 title=x&a=\"><script>", 0);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  // The blank, equals sign, ampersand, quote and angle brackets of the process number are all
  // percent-encoded, so the value cannot end the attribute or add a parameter before anoproc.
  EXPECT_NE(html.find("&nrproc=15%20title%3Dx%26a%3D%22%3E%3Cscript%3E&anoproc=2020&numpaghist=1\""), std::string::npos)
      << html;
  EXPECT_NE(html.find("U&quot; onclick=&quot;x"), std::string::npos);
}

// Through the host: the members at their places with their argument orders.
TEST_F(ProcessPageTest, HostInterface) {
  ObjectRef obj = hosting::create("Lumetra.LCProcessos");
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  hosting::set_property(*obj, "caminhoAplicacao", Variant("D:\\sites\\portal\\"));
  plain(1, 7, 10);
  exec("INSERT INTO t_susp VALUES (10, 2020, '2020-11-01', 'Chuva')");
  // The export kind is passed as the text "0" although the direct calls pass a number, so this
  // also covers the conversion made on the way through the host.
  std::vector<Variant> args{Variant("2020"), Variant("15"), Variant(""), Variant("1"), Variant("0")};
  std::string page = to_text(hosting::call(*obj, "MontaProcessoItens", args));
  EXPECT_NE(page.find(">Chuva<"), std::string::npos);
  // The suspension section takes only its title. It finds contract 10 because the host keeps the
  // same object, with the list that the page call above has filled.
  std::vector<Variant> one{Variant("Suspensões")};
  EXPECT_NE(to_text(hosting::call(*obj, "MontaProcessoSuspensaoContrato", one)).find(">Chuva<"), std::string::npos);
  std::vector<Variant> docs{Variant("D"), Variant("15"), Variant("2020"), Variant("a\\b\\")};
  EXPECT_EQ(to_text(hosting::call(*obj, "MontaProcessoAnexos", docs)).find("Um Erro"), std::string::npos);
}

}  // namespace
}  // namespace lumetra

namespace lumetra {
namespace {

// The demo warehouse: process 8/2021 with its folded contract, the events
// of its two listed contracts and its documents; the contract list still
// pages as before.
TEST(ProcessPageDemo, ProcessEightOf2021) {
  testing::TestWarehouse wh;
  wh.build_demo();
  LCProcessos p;
  p.strConn = "SRV";
  p.strData = "DW_LC131";
  p.caminhoAplicacao = "D:\\sites\\portal\\";
  std::string html = p.MontaProcessoItens("2021", "8", "", "1", 0);
  EXPECT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 2000);
  // Contract 21 was folded into the row of contract 20, so it shows up only in this tooltip and is
  // missing from the list checked below.
  EXPECT_NE(html.find("<span title='Contratos adicionais: 21&#47;2021'>"), std::string::npos);
  ASSERT_NE(p.contratos().entries(), nullptr);
  std::vector<std::string> listed;
  for (const typContratos& e : *p.contratos().entries()) {
    listed.push_back(std::to_string(e.nr_Contrato) + "/" + std::to_string(e.nr_AnoContrato) + "/" +
                     std::to_string(e.cd_Fornecedor));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"0/0/0", "20/2021/202", "22/2021/204"}));
  // The first four texts come from the amendment, adjustment, rescission and suspension sections
  // and show that each one found events for the listed contracts. The rest cover the documents,
  // the contract cells and the process keys in the links.
  for (const char* text : {"Prorrogação por seis meses", "Reajuste anual pelo IPCA", "Rescisão unilateral",
                           "Suspensão cautelar", "Edital do Pregão 8/2021", ">Carta Contrato<",
                           "Serviço de Engenharia", "nrproc=8&anoproc=2021&numpaghist=1"}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace lumetra
