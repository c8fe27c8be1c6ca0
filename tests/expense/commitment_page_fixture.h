// The test warehouse of the commitment page: the screens of the programme
// view's page and the section switches, the entity's parameters, items and
// details of a 2012 and a 2014 commitment (every header field, Nulls in a
// third one), the nature-description tables with a superseded entry, and
// the items, details and justification procedures. Every procedure reads
// each of its parameters, so each one is bound.
#pragma once

#include <set>
#include <string>

#include "expense/expense_fixture.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

inline std::string page_screens(const std::set<std::string>& hidden = {}) {
  static const char* const screens[][2] = {
      {"Tela_DespesaProgramaItensEmpenho", "Itens do Empenho"},
      {"Tela_DespesaProgramaDetalhesEmpenho", "Detalhes do &lt;b&gt;Empenho&lt;/b&gt;"},
      {"Tela_MovimentacaoDiariaDetalhesEmpenho", "Detalhes da Movimentação"},
  };
  return screen_document(screens, hidden);
}

class PageWarehouse {
 public:
  PageWarehouse() {
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + page_screens() + "', 0);"
              "CREATE TABLE CP_Dim_Parametros(id_Parametros int, ds_UFPrefeitura varchar(2), ds_EstadoPrefeitura"
              " varchar(40), ds_CidadePrefeitura varchar(60));"
              "INSERT INTO CP_Dim_Parametros VALUES (1, 'SP', 'São Paulo', 'Quarvela');"
              "CREATE TABLE t_item(ug int, nr varchar(20), ano int, ds_Item varchar(200), qt_ItemEmpenho float,"
              " un_Item varchar(10), vl_ItemEmpenho money, vl_TotalEmpenho money);"
              "INSERT INTO t_item VALUES"
              " (3, '000123', 2012, 'Papel A4 <75 g> & envelopes', 12, 'cx', 8.4175, 101.01),"
              " (3, '000123', 2012, 'Serviço de entrega', 0.6, '   ', 0, 49.49),"
              " (3, '000123', 2012, NULL, 0.5, 'ção', 10, 0),"
              " (3, '000123', 2012, 'Sem valores', NULL, NULL, NULL, NULL),"
              " (1, '77', 2014, 'Consultoria | fase 1', 1, 'h', 1000, 1000),"
              " (2, '5', 2013, 'Item', 1, 'un', 1, 1);"
              "CREATE TABLE t_detalhe(ug int, nr varchar(20), ano int, vl_Desconto money, cd_Fornecedor int,"
              " ds_NomePrefeitura varchar(100), nr_Ano int, ds_UnidadeGestora varchar(100), ds_TipoEmpenho varchar(40),"
              " cd_TipoEmpenho int, dt_EmissaoEmpenho datetime, ds_CatEmpenho varchar(40), ds_Orgao varchar(100),"
              " ds_Unidade varchar(100), id_UsaDepartamento varchar(3), ds_Departamento varchar(40),"
              " ds_UnidadeOrcamentaria varchar(100), cd_Funcao int, ds_Funcao varchar(60), cd_SubFuncao int,"
              " ds_SubFuncao varchar(60), cd_Programa int, ds_Programa varchar(100), cd_ProjetoAtividade int,"
              " ds_ProjetoAtividade varchar(100), ds_Esfera varchar(40), cd_CategoriaNivel1 int, cd_CategoriaNivel2 int,"
              " cd_CategoriaNivel3 int, cd_CategoriaNivel4 int, ds_CatEconomica varchar(100), cd_CatDesdobrNivel1 int,"
              " cd_CatDesdobrNivel2 int, cd_CatDesdobrNivel3 int, cd_CatDesdobrNivel4 int, cd_CatDesdobrNivel5 int,"
              " ds_CatEconomicaDetalhada varchar(100), cd_NaturezaDespesa varchar(20),"
              " id_NaturezaDespesaNivelDetalhada int, cd_NaturezaDespesaDetalhada varchar(30),"
              " ds_FonteRecurso varchar(100), cd_Aplicacao varchar(10), nm_Aplicacao varchar(100),"
              " nm_Fornecedor varchar(100), nr_CGCCPF varchar(14), nr_InscricaoEstadual varchar(20),"
              " ds_TipoLicitacao varchar(60), nr_Licitacao varchar(20), dt_AnoLicitacao int, dt_Homologacao datetime,"
              " nr_ProcessoCompra int, nr_AnoProcessoCompra int, nr_ProcessoAdministrativo int,"
              " nr_AnoProcessoAdministrativo int, nr_Contrato varchar(20), nr_Convenio varchar(20), dt_Convenio int,"
              " vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money);"
              "INSERT INTO t_detalhe VALUES"
              " (3, '000123', 2012, 0, 501, 'Prefeitura de Quarvela', 2012, 'Secretaria de Obras', 'Ordinário', 1,"
              "  '2012-03-05', NULL, 'Secretaria Municipal de Obras', 'Departamento de Vias', ' s ', ' Diretoria ',"
              "  'Diretoria de Pavimentação', 15, 'Urbanismo', 451, 'Infraestrutura Urbana', 26, 'Mobilidade Urbana',"
              "  1040, 'Pavimentação de Vias', 'Fiscal', 3, 3, 9, 30, 'Material de Consumo', 3, 3, 90, 30, 1,"
              "  'Material de expediente', NULL, NULL, NULL, 'Recursos Próprios', NULL, NULL,"
              "  'Papelaria \"Central\" & Cia', '11222333000181', ' ', 'Convite', ' 12 ', 2011, '2011-11-20',"
              "  NULL, NULL, NULL, NULL, '45/2011', NULL, NULL, 150.5, 0, 150.5, 100, 0),"
              " (1, '77', 2014, 0, 502, 'Prefeitura de Quarvela', 2014, 'Prefeitura Municipal', 'Global', 2,"
              "  '2014-06-10', 'Normal', 'Gabinete', 'Assessoria', 'N', 'Departamento', NULL, 4, 'Administração', 122,"
              "  'Administração Geral', 1, 'Gestão', 2001, 'Manutenção', 'Fiscal', NULL, NULL, NULL, NULL,"
              "  'Outros Serviços de Terceiros - PJ', NULL, NULL, NULL, NULL, NULL, 'Consultoria técnica',"
              "  '3.3.90.39.00', 6, '3.3.90.39.01.02.03.04', 'Tesouro', '1001', 'Recursos Ordinários',"
              "  'Maria da Silva', '12345678909', '123.456', 'Pregão', '7', 0, NULL, 33, 2014, 44, NULL,"
              "  '9/2014', '120', 2013, 1000, 250.25, 750, 700, 0);"
              "INSERT INTO t_detalhe(ug, nr, ano, nr_Ano, id_NaturezaDespesaNivelDetalhada) VALUES (2, '5', 2013, 2013, 9);"
              "CREATE TABLE CP_Dim_NaturezaDespesaNivel(id_NaturezaDespesaNivel int, nr_Nivel int,"
              " id_NaturezaDespesaVigencia int);"
              "INSERT INTO CP_Dim_NaturezaDespesaNivel VALUES (1, 1, 2), (11, 1, 1), (12, 2, 1), (13, 3, 1);"
              "CREATE TABLE CP_Dim_NaturezaDespesa(id_NaturezaDespesa int, cd_NaturezaDespesa varchar(20),"
              " id_NaturezaDespesaNivel int);"
              "INSERT INTO CP_Dim_NaturezaDespesa VALUES (1, '3', 1), (2, '3', 11), (3, '3.3', 12), (4, '3.3.90', 13),"
              " (5, '4', 11);"
              "CREATE TABLE CP_Dim_NaturezaDespesaOcorrencia(id_NaturezaDespesa int, ds_NaturezaDespesa varchar(100));"
              "INSERT INTO CP_Dim_NaturezaDespesaOcorrencia VALUES (1, 'Despesas Correntes (superada)'),"
              " (2, 'Despesas Correntes'), (3, 'Outras Despesas Correntes'), (4, 'Aplicações Diretas'),"
              " (5, 'Despesas de Capital');"
              "CREATE TABLE t_justificativa(ug int, nr varchar(20), ds_Justificativa varchar(200));"
              "INSERT INTO t_justificativa VALUES (3, '000123', 'Dispensa por valor <art. 24>');");
    const std::string key = " WHERE ug = CAST(@UnGestora AS int) AND nr = @Empenho AND ano = CAST(@AnoEmissao AS int)";
    w_.add_procedure("DW_LC131", "up_CP_FornecedorUG_Item_Empenho", "@UnGestora, @Empenho, @AnoEmissao",
                     "SELECT ds_Item, qt_ItemEmpenho, un_Item, vl_ItemEmpenho, vl_TotalEmpenho FROM t_item" + key +
                         " ORDER BY rowid");
    for (const char* p : {"up_CP_Despesa_Detalhes_Empenho", "up_CP_Despesa_Detalhes_Empenho_NBCASP"}) {
      w_.add_procedure("DW_LC131", p, "@MesInicial, @MesFinal, @UnGestora, @Empenho, @AnoEmissao",
                       "SELECT * FROM t_detalhe" + key + " AND COALESCE(@MesInicial, @MesFinal) IS NOT NULL");
    }
    w_.add_procedure("DW_LC131", "up_CP_Credores_Empenhos_Diarias_NBCASP",
                     "@UnidadeGestora, @Empenho, @NomeFornecedor, @Ano, @MesInicial, @MesFinal, @TipoEmpenho,"
                     " @DataInicial, @DataFinal, @CdCatempenho, @UsaDepartamento, @Fornecedor, @NrCGCCPF,"
                     " @idsituacaoEmergencia, @FlagJustificativa",
                     "SELECT ds_Justificativa FROM t_justificativa WHERE ug = CAST(@UnidadeGestora AS int)"
                     " AND nr = @Empenho AND COALESCE(@NomeFornecedor, @Ano, @MesInicial, @MesFinal, @TipoEmpenho,"
                     " @DataInicial, @DataFinal, @CdCatempenho, @UsaDepartamento, @Fornecedor, @NrCGCCPF,"
                     " @idsituacaoEmergencia, @FlagJustificativa) IS NOT NULL");
  }

  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + page_screens(hidden) + "';");
  }

  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

}  // namespace lumetra::testing
