// The test warehouse of the financial transfer pages: a DW_LC131 with the
// version row, a screen-configuration document, the transfers of 2014 both
// ways (a Null unit name, a Null source), their movements and summaries,
// and the units' stored CNPJ texts (14 digits, 11 digits, zero, no point).
#pragma once

#include <set>
#include <string>

#include "support/test_warehouse.h"

namespace lumetra::testing {

// Builds an in-test database for the transfer pages and stubs the stored procedures they read. The
// constructor creates the tables in one script, embeds the screen document that transfer_screens()
// renders, then registers three procedures that select from those tables. A screen named in the
// hidden set keeps its code and title in the document but gets Exibir false. The document is
// spliced into single-quoted SQL both here and in hide(), so no title or code may contain an
// apostrophe.
inline std::string transfer_screens(const std::set<std::string>& hidden = {}) {
  static const char* const screens[][2] = {
      {"Tela_TransferenciasFinanceiras", "Transferências Financeiras"},
      {"Tela_TransferenciasFinanceirasDetalhes", "Detalhes da Transferência"},
      {"Tela_TransferenciasFinanceirasItens", "Movimentos da Transferência"},
  };
  std::string xml = "<Aplicacao><Comandos>";
  for (const auto& s : screens) {
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + (hidden.count(s[0]) ? "false" : "true") + "</Exibir></Tela>";
  }
  return xml + "</Comandos></Aplicacao>";
}

class TransfersWarehouse {
 public:
  TransfersWarehouse() {
    // Each odd value is an edge case. Transfer 16 has neither movements nor a summary. Movements
    // 21 and 22 have no row in t_transf and are reached by id alone. Movement 21 has a Null
    // granting unit, while 22 names unit '9', absent from CP_DIM_UNIDADEGESTORA, and unit '6',
    // whose CNPJ is Null. Transfer 20 has a Null reduction in its summary.
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + transfer_screens() + "', 0);"
              "CREATE TABLE t_transf(tipo int, dt varchar(10), ordem int, SG_UF varchar(2), IS_MOSTRAR_FONTE_RECURSO bit,"
              " CD_TRANSFERENCIA int, NM_UNIDADE_GESTORA_CONCESSORA varchar(80), NM_UNIDADE_GESTORA_RECEBEDORA varchar(80),"
              " ds_FonteRecurso varchar(80), VL_TRANSFERENCIA money, CD_FONTE_RECURSO int);"
              "INSERT INTO t_transf VALUES"
              " (0, '2014-03-10', 1, 'MG', 1, 15, 'Prefeitura Municipal', 'Fundo de Saúde & <Cia>', 'Recursos Próprios',"
              " 125000.5, 1),"
              " (0, '2014-04-02', 2, 'MG', 1, 16, NULL, '', NULL, 3000, 2),"
              " (1, '2014-05-20', 1, 'MG', 0, 20, 'Fundo de Saúde', 'Prefeitura Municipal', 'SUS', 50000, 14);"
              "CREATE TABLE t_mov(id int, fonte int, tipo int, ordem int, DT_MOVTO_TRANSFERENCIA varchar(10),"
              " DS_TP_TRANSFERENCIA varchar(60), cd_Aplicacao int, nm_Aplicacao varchar(60), VL_TRANSFERENCIA money,"
              " ds_NomePrefeitura varchar(60), CD_UNIDADE_GESTORA varchar(10), CD_UNIDADE_GESTORA_RECEBEDORA varchar(10),"
              " NM_UNIDADE_GESTORA_CONCESSORA varchar(60), NM_UNIDADE_GESTORA_RECEBEDORA varchar(60),"
              " NM_UNIDADE_ORCAMENTARIA_CONCESSORA varchar(60), NM_UNIDADE_ORCAMENTARIA_RECEBEDORA varchar(60),"
              " DS_FINALIDADE varchar(200));"
              "INSERT INTO t_mov VALUES"
              " (15, 1, 0, 1, '10/03/2014', 'Programação', 1100000, 'Geral', 100000, 'Vale Verde', '1', '2',"
              " 'Prefeitura Municipal', 'Fundo de Saúde', 'Gabinete', 'Fundo', 'Repasse <mensal>'),"
              " (15, 1, 0, 2, '15/03/2014', 'Concessão', 0, NULL, 25000.5, 'Vale Verde', '1', '2',"
              " 'Prefeitura Municipal', 'Fundo de Saúde', 'Gabinete', 'Fundo', 'Repasse <mensal>'),"
              " (20, 14, 1, 1, '20/05/2014', 'Recebimento', 25, 'SUS', 50000, 'Vale Verde', '3', '4',"
              " 'Fundo A', 'Fundo B', NULL, NULL, NULL),"
              " (21, 14, 1, 1, '21/05/2014', 'Recebimento', 25, 'SUS', 10, 'Vale Verde', NULL, '5',"
              " 'Fundo A', 'Fundo C', NULL, NULL, NULL),"
              " (22, 14, 1, 1, '22/05/2014', 'Recebimento', 25, 'SUS', 10, 'Vale Verde', '9', '6',"
              " 'Fundo A', 'Fundo D', NULL, NULL, NULL);"
              "CREATE TABLE t_resumo(id int, ProgramacaoInicial money, ProgramacaoAdicional money,"
              " ProgramacaoReduzida money, Concessoes money, Devolucoes money, Saldo money);"
              "INSERT INTO t_resumo VALUES (15, 125000.5, 0, 500, 125000.5, -1, 0), (20, 50000, 100, NULL, 50000, 0, 100);"
              "CREATE TABLE CP_DIM_UNIDADEGESTORA(CD_UNIDADEGESTORA varchar(10), nr_CNPJ varchar(30));"
              "INSERT INTO CP_DIM_UNIDADEGESTORA VALUES ('1', '12345678000195.00'), ('2', '98765432000110.00'),"
              " ('3', '12345678909.00'), ('4', '0.00'), ('5', '11222333000181'), ('6', NULL);");
    // The dates in t_transf are year-month-day text, so BETWEEN on strings follows the calendar:
    // '2014-03-10' falls inside '2014-01-01' to '2014-12-31'. Bounds written as day/month/year
    // would compare wrongly. Both ends are included.
    w_.add_procedure("DW_LC131", "up_CP_Transferencias_Financeiras", "@DataInicial, @DataFinal, @Tipo",
                     "SELECT SG_UF, IS_MOSTRAR_FONTE_RECURSO, CD_TRANSFERENCIA, NM_UNIDADE_GESTORA_CONCESSORA,"
                     " NM_UNIDADE_GESTORA_RECEBEDORA, ds_FonteRecurso, VL_TRANSFERENCIA, CD_FONTE_RECURSO FROM t_transf"
                     " WHERE tipo = @Tipo AND dt BETWEEN @DataInicial AND @DataFinal ORDER BY ordem");
    const char* five = "@Id, @Fonte, @Inicio, @Fim, @Tipo";
    // The period does not filter the movements, whose dates are day/month/year text. COALESCE only
    // makes the statement use both parameters, and rows vanish just when both are Null.
    w_.add_procedure("DW_LC131", "up_CP_Transferencias_FinanceirasItens", five,
                     "SELECT * FROM t_mov WHERE id = @Id AND fonte = @Fonte AND tipo = @Tipo"
                     " AND COALESCE(@Inicio, @Fim) IS NOT NULL ORDER BY ordem");
    // The summary is picked by id alone; the other four parameters matter only if all of them are
    // Null, which gives no row.
    w_.add_procedure("DW_LC131", "Up_cp_transferencias_financeirasresumoitens", five,
                     "SELECT * FROM t_resumo WHERE id = @Id AND COALESCE(@Fonte, @Inicio, @Fim, @Tipo) IS NOT NULL");
  }

  // Replaces the whole stored document, so calls do not add up: a second call shows again what the
  // first one hid, and an empty set shows all three screens.
  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + transfer_screens(hidden) + "';");
  }

  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

}  // namespace lumetra::testing
