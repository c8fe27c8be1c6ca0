// The contract sections and the detail page: each section's columns and
// rules (the "MG" rule, the type columns by state, both masks, the kinds of
// instrument, the works-status exits, the web-folder forms), their error
// texts, and the page's order, gating, cut contract number, failing section
// in place and export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts_fixture.h"
#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/item.h"
#include "core/tabela.h"
#include "core/mod_basico.h"
#include "platform/db/connection.h"
#include "procurement/contract_section.h"
#include "procurement/contract_sections.h"
#include "procurement/lc_contratos.h"

namespace lumetra {
namespace {

using namespace testing;

// Moves on by one character after a match, so overlapping matches are counted too.
size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

class ContractSectionsTest : public ::testing::Test {
 protected:
  ContractWarehouse wh;
  LCContratos c;

  void SetUp() override {
    c.strConn = "SRV";
    c.strData = "DW_LC131";
    // The final "\" matters: the last folder name, "portal", becomes the first part of the web
    // links checked below.
    c.caminhoAplicacao = "D:\\sites\\portal\\";
    TestWarehouse& w = wh.warehouse();
    // The t_ tables carry an ordem column that the procedures sort by, so the row order in the
    // HTML is fixed.
    w.exec("DW_LC131",
           "CREATE TABLE LC_Dim_Parametros(id_Parametros int, sg_UF char(2));"
           "INSERT INTO LC_Dim_Parametros VALUES (-1, NULL), (1, 'MG');"
           "CREATE TABLE t_items(ordem int, ds_unidadegestora TEXT, nr_Lote int, nr_Item int, cd_produto TEXT,"
           " ds_Material TEXT, tp_Compra int, qt_ItemContrato float, vl_CotacaoProposta float, sg_UnidadeMedida TEXT,"
           " vl_Total money, nm_fiscal TEXT, ds_objeto TEXT);"
           "CREATE TABLE t_budget(ordem int, cdCategoriaEconomica TEXT, ds_UnidadeGestora TEXT, dt_AnoExercicio int,"
           " ds_OrgaoAbreviado TEXT, ds_Unidade TEXT, ds_Departamento TEXT, ds_FonteRecurso TEXT, ds_Despesa TEXT);"
           "CREATE TABLE t_amend(ordem int, nr_TermoAditivo int, dt_TermoAditivo datetime, nm_Fiscal TEXT,"
           " dt_Expiracao datetime, ds_TipoDeTermoAditivoMG TEXT, ds_TipoDeAlteracaoDeValorMG TEXT,"
           " TipoDeAtivoPR TEXT, ds_TipoOperacaoAditivoContrato TEXT, ds_TermoAditivo TEXT, vl_TermoAditivo money,"
           " percentual_reajuste float);"
           "CREATE TABLE t_adjust(ordem int, nr_Autorizacao int, dt_Expedicao datetime,"
           " qt_ContratoIndiceReajuste float, ds_Motivo TEXT, vl_Reajustado money);"
           "CREATE TABLE t_end(ordem int, kind TEXT, dt_Rescisao datetime, dt_Expedicao datetime, ds_Motivo TEXT);"
           "CREATE TABLE t_docs(ordem int, aditivo int, nmDirArquivo TEXT, nmArquivo TEXT, dtArquivo TEXT,"
           " dsArquivo TEXT);"
           "CREATE TABLE LC_Dim_Contrato(nrContrato int, anoContrato int, dtSituacaoObra datetime,"
           " dsSituacaoObra TEXT, dtMedicao datetime, percentualMedicao float);"
           "CREATE TABLE LC_Fato_ContratoProcessos(id_Fornecedor int, id_InstrumentoContratual int);"
           "CREATE TABLE LC_Dim_InstrumentoContratual(id_InstrumentoContratual int, tp_InstrumentoContratual int,"
           " nr_InstrumentoContratual int, nr_AnoInstrumentoContratual int, ds_Observacao TEXT, dt_Entrega datetime);"
           "ALTER TABLE LC_Dim_Fornecedor ADD COLUMN id_Fornecedor int;");
    // The body names none of its parameters, so the filters passed do not narrow the rows; what
    // was passed is checked through the trace.
    w.add_procedure("DW_LC131", "up_LC_Contratos_ProcessoLicitatorio",
                    "@DataInicial, @DataFinal, @TipoCompra, @ValorInicial, @ValorFinal, @Fornecedor, @NrContrato, "
                    "@AnoContrato, @NrProcesso",
                    "SELECT * FROM t_items ORDER BY ordem");
    w.add_procedure("DW_LC131", "up_LC_Processos_DespesaOrcamentaria", "@AnoProcesso, @NrProcesso",
                    "SELECT * FROM t_budget ORDER BY ordem");
    w.add_procedure("DW_LC131", "up_LC_Contratos_Aditivos", "@Fornecedor, @NrContrato, @AnoContrato, @SomenteComAnexos",
                    "SELECT * FROM t_amend ORDER BY ordem");
    w.add_procedure("DW_LC131", "up_LC_Contratos_ReajusteContrato",
                    "@Fornecedor, @NrContrato, @AnoContrato, @SomenteComAnexos", "SELECT * FROM t_adjust ORDER BY ordem");
    // Rescission and suspension share t_end and are told apart by kind. The suspension procedure
    // takes no supplier.
    w.add_procedure("DW_LC131", "up_LC_Contratos_Rescisao", "@Fornecedor, @NrContrato, @AnoContrato",
                    "SELECT * FROM t_end WHERE kind = 'R' ORDER BY ordem");
    w.add_procedure("DW_LC131", "up_LC_Contratos_Suspensao", "@NrContrato, @AnoContrato",
                    "SELECT * FROM t_end WHERE kind = 'S' ORDER BY ordem");
    // Here the parameter does count: aditivo 0 marks the papers of the contract itself, and 1
    // those of an amendment in these tests.
    w.add_procedure("DW_LC131", "up_LC_Contratos_Anexos", "@AnoProcesso, @NrProcesso, @Contrato, @Aditivo",
                    "SELECT * FROM t_docs WHERE aditivo = @Aditivo ORDER BY ordem");
  }
  void exec(const std::string& sql) { wh.warehouse().exec("DW_LC131", sql); }
  // Fixes the supplier, the contract and the process, so that two calls differ only in the state.
  // The blanks around 15 are deliberate.
  std::string items(const std::string& uf) {
    return c.MontaContratoProcessoLicitatorio("Itens", "", "", "", "", "", "1", "5", "2019", " 15 ", "2019", uf);
  }
};

TEST_F(ContractSectionsTest, ProcessItemsAndTheMgRule) {
  // Type 1 with 12.5 units at 30.25, which makes the total of 378.125; the material holds angle
  // brackets to prove the escaping.
  exec("INSERT INTO t_items VALUES"
       " (1, 'Prefeitura', 1, 1, 'P1', 'Cimento <50kg>', 1, 12.5, 30.25, 'SC', 378.125, 'Ana', 'Obra')");
  // Nulls in the text columns and type 2 with quantity 3500 and unit value 1, so the decimals can
  // be followed by value. The third row has 1 for both.
  exec("INSERT INTO t_items VALUES (2, NULL, NULL, 2, NULL, NULL, 2, 3500, 1, 'UN', 3500, NULL, NULL)");
  exec("INSERT INTO t_items VALUES (3, 'P', 1, 3, 'P3', 'Areia', 2, 1, 1, 'M3', 1, NULL, NULL)");
  std::string sp = items("SP");
  // The golden fixes the whole section; the searches after it name the details that matter, so a
  // failure tells which rule broke.
  expect_contract_golden("secao_itens_sp", sp);
  // Not "MG": four-decimal quantities and "R$ " unit values, whatever the row.
  EXPECT_NE(sp.find(">12,5000<"), std::string::npos);
  EXPECT_NE(sp.find(">3.500,0000<"), std::string::npos);
  EXPECT_NE(sp.find(">R$ 1,0000<"), std::string::npos);
  std::string mg = items("MG");
  expect_contract_golden("secao_itens_mg", mg);
  // 12.5 appears here as "12,50"; for "SP" the same quantity was "12,5000".
  EXPECT_NE(mg.find("align=\"center\">12,50<"), std::string::npos) << mg;        // type 1: two decimals
  EXPECT_NE(mg.find("align=\"right\">1,00<"), std::string::npos);                // figures traded
  EXPECT_NE(mg.find("align=\"center\">3.500,0000<"), std::string::npos);
  EXPECT_NE(mg.find(">1,0000<"), std::string::npos);                             // unit value 1, quantity 1
  // The product link: quoted, values encoded, text escaped; a Null code.
  EXPECT_NE(mg.find("<a href=\"/portal/index.asp?acao=1&item=4&visao=2&produto=P1&numpaghist=1\" title=\"Clique aqui, "
                    "para ser direcionado(a) a tela de Produtos!\"  > Cimento &lt;50kg&gt;</a>"),
            std::string::npos);
  // A Null product code leaves produto= empty and a Null material leaves the link without text,
  // but the link is still written.
  EXPECT_NE(mg.find("produto=&numpaghist=1\" title=\"Clique aqui, para ser direcionado(a) a tela de Produtos!\"  > </a>"),
            std::string::npos);
  // A single totals line for the three rows, not one per row.
  EXPECT_EQ(count(mg, ">Totais<"), 1u);
  // Building the section also sets this value, which is read through a free function and not from
  // the object or its HTML.
  EXPECT_EQ(lc_navigation_origin(), 1);
}

TEST_F(ContractSectionsTest, ProcessDefaultsAndEmpty) {
  // Must exist before the call, since it records the statements run while it is in scope.
  db::TraceScope trace;
  std::string html = c.MontaContratoProcessoLicitatorio("Itens", "  ", "", "", " ", "", "1", "5", "2019", "15", "x", "SP");
  // The class of the data rows: its absence means the table was drawn with no row.
  EXPECT_EQ(html.find("tbTabela_parLinha"), std::string::npos);
  EXPECT_NE(html.find("colspan=\"8\""), std::string::npos);
  for (const auto& e : trace.entries()) {
    if (e.sql.find("up_LC_Contratos_ProcessoLicitatorio") == std::string::npos) continue;
    std::vector<std::string> v;
    for (const Variant& p : e.params) v.push_back(to_text(p));
    // Blank or empty dates are sent as "-1", and an empty purchase type or value bound as "0".
    // Text made only of blanks counts as empty. The "x" passed after the process number is not
    // among the parameters.
    EXPECT_EQ(v, (std::vector<std::string>{"-1", "-1", "0", "0", "0", "1", "5", "2019", "15"}));
  }
  c.caminhoAplicacao = "portal";
  // The error comes back as text in place of the HTML and is not raised. rfind with position 0
  // yields 0 only when the string starts with the text. Error 9 comes from a path that has no "\"
  // to cut a folder name from.
  EXPECT_EQ(items("SP").rfind("Um Erro Ocorreu: Contrato Itens - 9 - ", 0), 0u);
}

TEST_F(ContractSectionsTest, ObjectShowsTheFirstRow) {
  std::string none = c.MontaContratoObjeto("Objeto", "", "", "", "", "", "1", "5", "2019", "15", "2021");
  EXPECT_EQ(none.find("tbTabela_parLinha"), std::string::npos);
  // With no row the label is still written, with nothing after it.
  EXPECT_NE(none.find("Fiscal do Contrato: "), std::string::npos);
  // The first row holds Nulls and the second real values, so a section that skipped to the first
  // filled row would show "Bruno".
  exec("INSERT INTO t_items(ordem, nm_fiscal, ds_objeto) VALUES (1, NULL, NULL), (2, 'Bruno', 'Outro')");
  std::string html = c.MontaContratoObjeto("Objeto", "", "", "", "", "", "1", "5", "2019", " 15 ", "2021");
  expect_contract_golden("secao_objeto", html);
  EXPECT_EQ(count(html, "tbTabela_parLinha"), 1u);
  // The process number loses its blanks and the year is the last argument, 2021, not the
  // contract's 2019. The two Nulls leave only the " - " between them as the link's text.
  EXPECT_NE(html.find("&anoproc=2021&nrproc=15&numpaghist=1\" title=\"Clique aqui, para ser direcionado(a) a tela de "
                      "Licitações!\"  >  - </a>"),
            std::string::npos);
  EXPECT_EQ(html.find("Bruno"), std::string::npos);
  std::string omitted = c.MontaContratoObjeto("Objeto", "", "", "", "", "", "1", "5", "2019", "15", "");
  // An empty process year stays empty in the link; the contract's year does not take its place.
  EXPECT_NE(omitted.find("anoproc=&nrproc=15"), std::string::npos);
}

TEST_F(ContractSectionsTest, OrderKinds) {
  // Two instruments share the number 31/2020 and the supplier 7 and differ only in type, 3 and 4,
  // so only the kind can select the right one.
  exec("INSERT INTO LC_Dim_Fornecedor VALUES (7, NULL, 7);"
       "INSERT INTO LC_Fato_ContratoProcessos VALUES (7, 1), (7, 2);"
       "INSERT INTO LC_Dim_InstrumentoContratual VALUES (1, 3, 31, 2020, 'Entregar <já>', '2020-05-04'),"
       " (2, 4, 31, 2020, NULL, NULL);");
  const struct {
    const char* kind;
    // Null where the title is not checked.
    const char* title;
    const char* column;
    // The number of data rows; no instrument of type 5 was inserted, hence 0.
    int rows;
  } cases[] = {{"3", "Detalhes da Autorização de Compras", "Data de Entrega", 1},
               {"4", "Detalhes da Ordem de Execução de Serviço", "Data da Execução", 1},
               {"5", nullptr, "Data da Execução", 0}};
  for (const auto& k : cases) {
    std::string html = c.MontaContratoInstrumentoOUOrdem("Qualquer", "", "", "", "", "", "7", "31", "2020", "", "", k.kind);
    if (k.title) {
      EXPECT_NE(html.find(std::string(k.title) + "</th>"), std::string::npos) << html;
    }
    // The title passed in is not used: the kind decides it.
    EXPECT_EQ(html.find("Qualquer"), std::string::npos);
    EXPECT_NE(html.find(std::string(">") + k.column + "<"), std::string::npos) << k.kind;
    // Kind 5 still draws its table and its date column, only without rows.
    EXPECT_EQ(count(html, "tbTabela_parLinha"), static_cast<size_t>(k.rows)) << k.kind;
  }
  std::string three = c.MontaContratoInstrumentoOUOrdem("", "", "", "", "", "", "7", "31", "2020", "", "", "3");
  EXPECT_NE(three.find("Entregar &lt;já&gt;"), std::string::npos);
  std::string four = c.MontaContratoInstrumentoOUOrdem("", "", "", "", "", "", "7", "31", "2020", "", "", "4");
  expect_contract_golden("secao_ordem", four);
  // An empty kind cannot be read as a number, which is error 13, a type mismatch; it comes back as
  // text that names "Contrato Objeto".
  EXPECT_EQ(c.MontaContratoInstrumentoOUOrdem("", "", "", "", "", "", "7", "31", "2020", "", "", "")
                .rfind("Um Erro Ocorreu: Contrato Objeto - 13 - ", 0),
            0u);
}

TEST_F(ContractSectionsTest, BudgetMask) {
  // The mask has groups of 1, 1, 2, 2, 2, 2 and 2 digits, twelve in all, filled from the right.
  // "3390" is padded to 000000003390 and reads 0.0.00.00.00.33.90. With thirteen digits the extra
  // one stays in the first group, giving 13.
  const struct {
    const char* code;
    const char* shown;
  } masks[] = {{"339030010000", "3.3.90.30.01.00.00"}, {"3390", "0.0.00.00.00.33.90"}, {"1339030010000", "13.3.90.30.01.00.00"}};
  for (const auto& m : masks) EXPECT_EQ(expense_mask(Variant(m.code)), m.shown) << m.code;
  // A number is masked like its digits as text.
  EXPECT_EQ(expense_mask(Variant(3390)), "0.0.00.00.00.33.90");
  // Null gives an empty string, not a mask of zeros.
  EXPECT_EQ(expense_mask(Variant::null()), "");
  exec("INSERT INTO t_budget VALUES (1, '339030010000', 'Prefeitura', 2020, 'Obras', 'Unidade', 'Depto', 'Fonte', "
       "'Material'), (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  std::string html = c.MontaContratoDespesasOrcamentarias("", "2020", "5");
  expect_contract_golden("secao_despesas", html);
  // The masked code and the name of the expense share one cell.
  EXPECT_NE(html.find(">3.3.90.30.01.00.00 - Material<"), std::string::npos);
  // The title cell spans the seven columns.
  EXPECT_NE(html.find("colspan=\"7\""), std::string::npos);
  EXPECT_EQ(html.find(">Totais<"), std::string::npos);
}

TEST_F(ContractSectionsTest, AmendmentColumnsByState) {
  // One full row and one almost wholly Null, so that the form of each value and its replacement
  // for Null are seen in one table.
  exec("INSERT INTO t_amend VALUES (1, 3, '2015-04-15', NULL, '2016-04-15', 'Prazo', 'Acréscimo', 'Valor', 'Soma',"
       " 'Mais <prazo>', 1000, 12.5), (2, NULL, NULL, 'Ana', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  // The state is compared exactly: "mg" and "MG " get the seven columns of the other states, while
  // "MG" and "PR" get nine.
  const struct {
    const char* uf;
    int span;
    // The heading that tells the two nine-column forms apart; null where there is none.
    const char* sixth;
  } states[] = {{"MG", 9, "Tipo de Termo Aditivo"}, {"PR", 9, "Tipo de Aditivo"}, {"SP", 7, nullptr},
                {"", 7, nullptr}, {"mg", 7, nullptr}, {"MG ", 7, nullptr}};
  for (const auto& s : states) {
    std::string html = c.MontaContratoAditivosContrato("Aditivos", "1", "5", "2019", s.uf, "0");
    EXPECT_NE(html.find("colspan=\"" + std::to_string(s.span) + "\""), std::string::npos) << s.uf;
    // One header cell per column and one more for the title above them, so nine columns make ten.
    EXPECT_EQ(count(html, "<th "), static_cast<size_t>(s.span + 1)) << s.uf;
    if (s.sixth) {
      EXPECT_NE(html.find(s.sixth), std::string::npos) << s.uf;
    }
  }
  std::string mg = c.MontaContratoAditivosContrato("Aditivos", "1", "5", "2019", "MG", "1");
  expect_contract_golden("secao_aditivos_mg", mg);
  // The amendment's number and the year of its date: 3 and 2015-04-15.
  EXPECT_NE(mg.find(">3/2015<"), std::string::npos);
  // Number and date are both Null: a dash stands for the number and nothing for the year, with the
  // slash kept.
  EXPECT_NE(mg.find("> - /<"), std::string::npos);
  EXPECT_NE(mg.find(">R$ 1.000,00<"), std::string::npos);
  // A Null amount is shown as zero, not as a dash.
  EXPECT_NE(mg.find(">R$ 0,00<"), std::string::npos);
  EXPECT_EQ(count(mg, ">Totais<"), 1u);
}

TEST_F(ContractSectionsTest, AdjustmentIndex) {
  const struct {
    Variant value;
    const char* shown;
  } cases[] = {{Variant(5.0), "5,0000 %"}, {Variant(0.25), ",2500 %"}, {Variant(1234.5), "1.234,5000 %"}, {Variant::null(), "-"}};
  // Four decimals with grouping, then " %". A value below one has no leading zero, so 0.25 is
  // ",2500 %", and Null is a dash with no percent sign.
  for (const auto& k : cases) EXPECT_EQ(adjustment_index(k.value), k.shown);
  exec("INSERT INTO t_adjust VALUES (1, 7, '2016-03-02', 5, 'IPCA', 110.5), (2, 8, NULL, NULL, NULL, NULL)");
  std::string html = c.MontaContratoReajustesContrato("Reajustes", "1", "5", "2019", "0");
  expect_contract_golden("secao_reajustes", html);
  // The authorisation's number with the year of its issue date; the second row has no date, so its
  // slash ends the text.
  EXPECT_NE(html.find(">7/2016<"), std::string::npos);
  EXPECT_NE(html.find(">8/<"), std::string::npos);
  EXPECT_NE(html.find(">-<"), std::string::npos);
}

TEST_F(ContractSectionsTest, WorksStatusExits) {
  // With no row for the contract the section is an empty string, not a table without rows.
  EXPECT_EQ(c.MontaContratoSituacaoObra("Situação da Obra", "5", "2019"), "");
  // The first row has a measurement but neither a status date nor a status text. That alone leaves
  // the section out, although the second row has both.
  exec("INSERT INTO LC_Dim_Contrato VALUES (5, 2019, NULL, NULL, '2019-05-01', 40), (5, 2019, '2019-06-01', 'Em obra', NULL, NULL)");
  EXPECT_EQ(c.MontaContratoSituacaoObra("Situação da Obra", "5", "2019"), "");
  // Here the first row has a status text without a date, which is enough for the section to be
  // shown; the second row, wholly Null but for its key, is then drawn too.
  exec("INSERT INTO LC_Dim_Contrato VALUES (6, 2019, NULL, 'Parada', NULL, 12.5), (6, 2019, NULL, NULL, NULL, NULL)");
  std::string html = c.MontaContratoSituacaoObra("Situação da Obra", "6", "2019");
  expect_contract_golden("secao_situacao_obra", html);
  EXPECT_EQ(count(html, "tbTabela_parLinha"), 2u);
  // The contract's number and year are bound as parameters, not written into the statement.
  EXPECT_EQ(c.strSQL, "SELECT * FROM LC_Dim_Contrato WHERE nrContrato = ? AND anoContrato = ?");
}

TEST_F(ContractSectionsTest, RescissionAndSuspension) {
  exec("INSERT INTO t_end VALUES (1, 'R', '2020-01-10', NULL, 'Inadimplência'), (2, 'R', NULL, NULL, NULL),"
       " (3, 'R', NULL, NULL, ''), (4, 'S', NULL, '2020-02-11', 'Chuvas')");
  std::string r = c.MontaContratoRescisaoContrato("Rescisão", "1", "5", "2019");
  expect_contract_golden("secao_rescisao", r);
  // Rows whose date and reason are Null or empty are still drawn.
  EXPECT_EQ(count(r, "tbTabela_parLinha"), 3u);
  std::string s1 = c.MontaContratoSuspensaoContrato("Suspensão", "1", "5", "2019");
  std::string s2 = c.MontaContratoSuspensaoContrato("Suspensão", "", "5", "2019");
  // The supplier makes no difference here, as the suspension procedure does not receive one.
  EXPECT_EQ(s1, s2);
  EXPECT_NE(s1.find("Data de Suspensão/Cancelamento"), std::string::npos);
  // The stored 2020-02-11 is shown day first.
  EXPECT_NE(s1.find(">11/02/2020<"), std::string::npos);
}

TEST_F(ContractSectionsTest, DocumentsAndFolderForms) {
  // A path with folders, a bare file name with a blank in it and an empty title, and a paper that
  // belongs to amendment 1.
  exec("INSERT INTO t_docs VALUES (1, 0, 'D:\\docs\\contract12.pdf', 'Contrato <12>', '2020-01-02', NULL),"
       " (2, 0, 'plano obra.pdf', '', NULL, 'Plano'), (3, 1, 'D:\\docs\\aditivo1.pdf', 'Aditivo', NULL, NULL)");
  std::string html = c.MontaContratoAnexos("Documentos", "5", "2019", "1", "D:\\sites\\portal\\");
  expect_contract_golden("secao_anexos", html);
  // Only the name after the last "\" is kept from the stored path; it is placed under the web
  // folder taken from the application path.
  EXPECT_NE(html.find("<a href=\"/portal/upload/licitacoes/contract12.pdf\" download><img  border='0' "
                      "src='Imagens/download.png' width='18px' height='18px'></a>"),
            std::string::npos);
  EXPECT_NE(html.find("/portal/upload/licitacoes/plano%20obra.pdf"), std::string::npos);
  EXPECT_NE(html.find("Contrato &lt;12&gt;"), std::string::npos);
  // The paper of amendment 1 is not listed with the contract's own; the next call, for the
  // amendments, lists it.
  EXPECT_EQ(html.find("aditivo1"), std::string::npos);
  EXPECT_NE(c.MontaContratoAnexosAditivos("Documentos", "5", "2019", "1", "D:\\sites\\portal\\").find("aditivo1.pdf"),
            std::string::npos);
  // Without the final "\" the folder above; a folder keeps its blanks here.
  EXPECT_NE(c.MontaContratoAnexos("", "5", "2019", "1", "D:\\sites\\portal").find("/sites/upload/"), std::string::npos);
  EXPECT_NE(c.MontaContratoAnexos("", "5", "2019", "1", "D:\\my site\\").find("/my%20site/upload/"), std::string::npos);
  // Neither of these has a "\", so no folder can be cut out, which is error 9.
  for (const char* bad : {"portal", ""}) {
    EXPECT_EQ(c.MontaContratoAnexos("", "5", "2019", "1", bad).rfind("Um Erro Ocorreu: Contrato Anexos - 9 - ", 0), 0u);
  }
  // Stored values that leave no usable file name: Null, empty, "..", and a path that ends at its
  // folder. Each gives error 5 in place of the section.
  for (const char* stored : {"NULL", "''", "'D:\\docs\\..'", "'D:\\docs\\'"}) {
    // The table is emptied first, so the faulty row is the only one the section reads.
    exec(std::string("DELETE FROM t_docs; INSERT INTO t_docs VALUES (1, 0, ") + stored + ", 'x', NULL, NULL)");
    EXPECT_EQ(c.MontaContratoAnexos("", "5", "2019", "1", "D:\\sites\\portal\\").rfind("Um Erro Ocorreu: Contrato Anexos - 5 - ", 0),
              0u)
        << stored;
  }
}

// Adds nothing to the fixture; it only reports the tests of the whole page under a name of their
// own.
class ContractPageTest : public ContractSectionsTest {};

TEST_F(ContractPageTest, OrderGatingAndTheCutNumber) {
  // Stored under 123, so the works section has something to show only if the page cuts "123/2020"
  // before it looks the contract up.
  exec("INSERT INTO LC_Dim_Contrato VALUES (123, 2020, '2020-06-01', 'Em obra', NULL, NULL)");
  db::TraceScope trace;
  std::string html = c.MontaContratoItens("", "", "", "", "", "1", "123/2020", "2020", "2019", "5",
                                          "Autorização de Compras", "qualquer", 0, 1);
  const char* order[] = {"Detalhes da Autorização de Compras", "Processo Licitatório (Objeto)",
                         "Processo Licitatório (Itens)", "Despesas Orçamentárias", "Aditivos do Contrato",
                         "Reajustes do Contrato", "Rescisão do Contrato", "Suspensão/Cancelamento do Contrato",
                         "Documentos do Contrato", "Documentos do Aditivo", "Situação da Obra"};
  // Each search starts where the previous title was found, so the loop proves the order as well as
  // the presence.
  size_t at = 0;
  for (const char* title : order) {
    size_t next = html.find(title, at);
    ASSERT_NE(next, std::string::npos) << title;
    at = next;
  }
  size_t state_reads = 0;
  for (const auto& e : trace.entries()) {
    if (e.sql.find("LC_Dim_Parametros") != std::string::npos) ++state_reads;
    if (e.sql.find("up_LC_Contratos_Aditivos") != std::string::npos) {
      // The second parameter is the contract number, cut at the slash; the fourth repeats the
      // page's last argument.
      EXPECT_EQ(to_text(e.params[1]), "123");
      EXPECT_EQ(to_text(e.params[3]), "1");
    }
  }
  // The state is read once for the page, although both the items and the amendments depend on it.
  EXPECT_EQ(state_reads, 1u);
  EXPECT_EQ(html.find("Situação Obra"), std::string::npos);  // the works section's title is fixed
  EXPECT_EQ(html.rfind("<table id=\"tbTabela\"", 0), 0u);

  // A service order under either name; any other kind has no first section.
  for (const char* kind : {"Ordem Execução de Serviço", "Ordem de Execução de Serviço"}) {
    // Both spellings lead to the same section title.
    EXPECT_NE(c.MontaContratoItens("", "", "", "", "", "1", "123", "2020", "2019", "5", kind, "", 0, 0)
                  .find("Detalhes da Ordem de Execução de Serviço"),
              std::string::npos)
        << kind;
  }
  // The kind is matched by its exact letters: in lower case the same words select no first
  // section.
  EXPECT_EQ(c.MontaContratoItens("", "", "", "", "", "1", "123", "2020", "2019", "5", "autorização de compras", "", 0, 0)
                .find("Detalhes da"),
            std::string::npos);
}

TEST_F(ContractPageTest, SectionsJoinAsTheOneCellOfTheTableModel) {
  // Whatever the sections write, the page is the table model's one-row
  // table with their texts joined as its cell ("||" in a text included).
  auto model = [&](const std::string& joined) {
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = CarregaTela(true, "Tela_ContratosItens", c.caminhoAplicacao).Titulo;
    tabela t;
    t.CabecalhoTabela = header;
    auto row = std::make_shared<item>();
    // The cell's text, alignment and style are separated by "||". A section text that itself holds
    // "||" therefore shifts the parts, and the page must give the same result as the model even
    // then.
    row->Dados.push_back(joined + "||left||style=\"padding: 0;\"");
    t.Items.push_back(row);
    return t.MontaTabela(true, false, true, false);
  };
  // The separator also arises where texts meet: "a|" and "|b" join to "a||b", and "ends|" runs
  // into the model's own "||left". The empty list stands for a page without sections.
  const std::vector<std::vector<std::string>> cases = {
      {"<table>R$ 1,00</table>", "", "<p>b</p>"}, {"a||b", "<i>c</i>"}, {"a|", "", "|b"}, {"ends|"}, {}, {"\x01", "x"}};
  for (const auto& texts : cases) {
    std::vector<DetailSection> sections;
    std::string joined;
    for (const std::string& t : texts) {
      sections.push_back({"Tela_ContratosItens", false, [t](const std::string&) { return t; }});
      joined += t;
    }
    // A section with a null screen name is skipped: its text is not added to joined, so the model
    // does not contain it.
    sections.push_back({nullptr, false, [](const std::string&) { return std::string("left out"); }});
    EXPECT_EQ(render_detail_page(c, "Contrato Itens", "Tela_ContratosItens", 0, [] {}, sections), model(joined))
        << joined;
  }
}

TEST_F(ContractPageTest, FailingSectionEntriesOffAndExport) {
  // A failing section stands in place between its neighbours.
  exec("DELETE FROM lumetra_procedures WHERE name = 'up_LC_Contratos_ReajusteContrato'");
  // The procedure behind the adjustments is gone, so that section fails while the page goes on.
  std::string html = c.MontaContratoItens("", "", "", "", "", "1", "5", "2019", "2019", "5", "Contrato", "", 0, 0);
  size_t amend = html.find("Aditivos do Contrato"), error = html.find("Um Erro Ocorreu: Contrato Itens - "),
         rescission = html.find("Rescisão do Contrato");
  // Checked before the comparisons because npos is the largest size_t, and amend < error would
  // hold even with no error text in the page.
  ASSERT_NE(error, std::string::npos);
  EXPECT_LT(amend, error);
  EXPECT_LT(error, rescission);

  // A second warehouse built with the section screens listed by name. The calls below still go
  // through c, yet the export path lies under this warehouse's files, so it is the one that now
  // answers.
  ContractWarehouse off({"Tela_ContratosInstrumentoContratualOrdemServico", "Tela_ContratosProcessosObjeto",
                         "Tela_ContratosProcessosItem", "Tela_ContratosDespesasOrcamentarias",
                         "Tela_ContratosAditivosItem", "Tela_ContratosReajustesItem", "Tela_ContratosRescisoesItem",
                         "Tela_ContratosSuspensoesItem", "Tela_ContratosAnexos", "Tela_ContratosAnexosAditivo",
                         "Tela_SituacaoObra"});
  // The new warehouse needs its own parameters table, as the fixture's SetUp filled only the
  // first. Its state is Null, which the page must accept.
  off.warehouse().exec("DW_LC131", "CREATE TABLE LC_Dim_Parametros(id_Parametros int, sg_UF char(2));"
                                   "INSERT INTO LC_Dim_Parametros VALUES (1, NULL);");
  // With the sections off, what remains is the page's own table.
  expect_contract_golden("detalhe_vazio", c.MontaContratoItens("", "", "", "", "", "1", "5", "2019", "2019", "5",
                                                                "Autorização de Compras", "", 0, 0));
  // With 1 as the export argument the result is the path of the written file and not HTML; -1,
  // below, gives the page again.
  std::string path = c.MontaContratoItens("", "", "", "", "", "1", "5", "2019", "2019", "5", "", "", 1, 0);
  EXPECT_EQ(path.rfind(off.warehouse().files(), 0), 0u) << path;
  EXPECT_EQ(c.MontaContratoItens("", "", "", "", "", "1", "5", "2019", "2019", "5", "", "", -1, 0).rfind("<table", 0), 0u);
  // With no parameters row the state cannot be read. Error 3021 then replaces the whole page,
  // unlike a failing section, which only fills its own place.
  off.warehouse().exec("DW_LC131", "DELETE FROM LC_Dim_Parametros");
  EXPECT_EQ(c.MontaContratoItens("", "", "", "", "", "1", "5", "2019", "2019", "5", "", "", 0, 0)
                .rfind("Um Erro Ocorreu: Contrato Itens - 3021 - ", 0),
            0u);
}

}  // namespace
}  // namespace lumetra
