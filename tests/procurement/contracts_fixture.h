// The test warehouse of the contract pages: a DW_LC131 with the version row,
// a screen-configuration document (every contract screen shown but those
// asked hidden), the emergency facts, the suppliers and the list's
// procedure over a table of rows in the procedure's order.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/golden.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// Builds the document that ContractWarehouse stores in Parametros. A code in `hidden` has an
// effect only when it equals one of the codes below exactly, and the outer Tela_ContratosFiltro
// stays shown whatever the set holds. `list_title` goes unescaped into the XML and then into a
// single-quoted SQL literal, so it must hold neither an apostrophe nor markup characters.
inline std::string contract_screens(const std::set<std::string>& hidden = {},
                                    const std::string& list_title = "Contratos") {
  // Pairs of screen code and title, written out in this order. The null title marks the one screen
  // whose title comes from `list_title`.
  static const char* const screens[][2] = {
      {"Tela_Contratos", nullptr},
      {"Tela_ContratosItens", "Contratos"},
      {"Tela_ContratosProcessosObjeto", "Processo Licitatório (Objeto)"},
      {"Tela_ContratosProcessosItem", "Processo Licitatório (Itens)"},
      {"Tela_ContratosDespesasOrcamentarias", "Despesas Orçamentárias"},
      {"Tela_ContratosAditivosItem", "Aditivos do Contrato"},
      {"Tela_ContratosReajustesItem", "Reajustes do Contrato"},
      {"Tela_ContratosRescisoesItem", "Rescisão do Contrato"},
      {"Tela_ContratosSuspensoesItem", "Suspensão/Cancelamento do Contrato"},
      {"Tela_ContratosAnexos", "Documentos do Contrato"},
      {"Tela_ContratosAnexosAditivo", "Documentos do Aditivo"},
      {"Tela_SituacaoObra", "Situação Obra"},
      {"Tela_ContratosInstrumentoContratualOrdemServico", "Instrumento"},
  };
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Contratos</Codigo>"
                    "<Descricao>Contratos</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_ContratosFiltro</Codigo>"
                    "<Titulo>Contratos</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir><SubTelas>";
  for (const auto& s : screens) {
    std::string title = s[1] ? s[1] : list_title;
    // With hidden = {"Tela_ContratosAnexos"}, that screen gets Exibir false and the other twelve
    // get true.
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + title + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + (hidden.count(s[0]) ? "false" : "true") + "</Exibir></Tela>";
  }
  xml += "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
  return xml;
}

// The list's columns, in the procedure's order.
inline const char* kListColumns =
    "cd_Fornecedor, nr_Processo_ContratoItem, tp_InstrumentoContratual, nr_Processo, nr_AnoProcesso, "
    "nr_InstrumentoContratual, nr_AnoInstrumentoContratual, ds_UnidadeGestora, dt_InstrumentoContratual, "
    "desc_tpInstrumentoContratual, dt_Expiracao, desc_Tipo, nm_Fornecedor, nr_CGCCPF, nr_TermoAditivo, "
    "VALORCONTRATO, possuiAnexo";

// Holds one DW_LC131 for the length of a test. The list's procedure is a plain SELECT that uses
// none of its parameters, so every row comes back whatever filters are sent: tests can check the
// values passed, but not any filtering by them.
class ContractWarehouse {
 public:
  explicit ContractWarehouse(const std::set<std::string>& hidden = {}, const std::string& list_title = "Contratos") {
    // The seed rows carry cases the tests count on. Of the facts flagged as emergency, the
    // earliest is 20180302, so 2018 is the emergency year; the older 20170101 is unflagged and
    // must not win. Supplier 1 has kind 2, supplier 2 has kind 1, supplier 3 a NULL kind, and any
    // other number has no row at all.
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + contract_screens(hidden, list_title) + "', 0);"
              "CREATE TABLE LC_Fato_ProcessoContratos(id_ProcessoLicitatorio int, dt_Expedicao bigint,"
              " id_situacaoEmergencia int);"
              "INSERT INTO LC_Fato_ProcessoContratos VALUES (1, 20170101, 0), (2, 20190605, 1), (3, 20180302, 1);"
              "CREATE TABLE LC_Dim_Fornecedor(cd_Fornecedor int, in_PessoaFisicaJuridica smallint);"
              "INSERT INTO LC_Dim_Fornecedor VALUES (1, 2), (2, 1), (3, NULL);"
              "CREATE TABLE t_list(ordem int, cd_Fornecedor int, nr_Processo_ContratoItem int,"
              " tp_InstrumentoContratual int, nr_Processo int, nr_AnoProcesso int, nr_InstrumentoContratual int,"
              " nr_AnoInstrumentoContratual int, ds_UnidadeGestora varchar(120), dt_InstrumentoContratual datetime,"
              " desc_tpInstrumentoContratual varchar(60), dt_Expiracao datetime, desc_Tipo varchar(60),"
              " nm_Fornecedor varchar(120), nr_CGCCPF varchar(14), nr_TermoAditivo int, VALORCONTRATO money,"
              " possuiAnexo int);");
    // The parameter names have to match those the list statement sends. `ordem` sorts the rows but
    // is left out of the SELECT, so the caller gets just the columns of kListColumns.
    w_.add_procedure("DW_LC131", "up_LC_Contratos_Contrato_Orgao",
                     "@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoCompra, @NrContrato, "
                     "@NrAnoContrato, @TipoContrato, @ValorInicial, @ValorFinal, @NomeFornecedor, "
                     "@InstrumentoContratual, @SomenteComAnexos, @Orgao, @IdSituacaoEmergencia",
                     std::string("SELECT ") + kListColumns + " FROM t_list ORDER BY ordem");
  }
  // One list row: `values` in kListColumns order, as SQL literals.
  void row(int ordem, const std::string& values) {
    // The INSERT names no columns, so `values` must supply all 17 in order; t_list therefore has
    // to keep `ordem` first and the rest in step with kListColumns.
    w_.exec("DW_LC131", "INSERT INTO t_list VALUES (" + std::to_string(ordem) + ", " + values + ");");
  }
  // The reference is to the member itself and must not outlive this object.
  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

// Compares `html` with the golden file `name`, or rewrites it when
// LUMETRA_UPDATE_GOLDEN is set.
inline void expect_contract_golden(const std::string& name, const std::string& html) {
  expect_golden_in("procurement", name, html);
}

}  // namespace lumetra::testing
