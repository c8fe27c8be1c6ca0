// The test warehouse of the creditors view's own commitment pages: the
// screens and section switches, the entity's parameters, a remains-to-pay
// commitment of 2012 listed in 2013 (unit 3, number 00045) and an
// extra-budgetary one of 2015 (unit 1, number 9), their items, header rows,
// movements, withholding references, places and documents, and the
// procedures. Every procedure reads each of its parameters, so each one is
// bound.
#pragma once

#include <set>
#include <string>

#include "expense/expense_fixture.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// Builds the configuration XML in two steps: screen_document writes the screens, then one Comando
// element per section switch is spliced in. The same set drives both, so a code in it may name a
// screen or a section; an empty set leaves the four sections shown.
inline std::string detail_screens(const std::set<std::string>& hidden = {}) {
  static const char* const screens[][2] = {
      {"Tela_CredoresItensEmpenho", "Itens do Empenho"},
      {"Tela_CredoresDetalhesEmpenho", "Detalhes do Empenho"},
  };
  std::string xml = screen_document(screens, hidden);
  // Code and caption pairs. The code is what the hidden set is matched against, so it must be
  // spelled exactly as a test passes it to hide().
  static const char* const commands[][2] = {
      {"Campo_Documentos_Comprobatorios", "Documentos Comprobatórios"}, {"grupo_Infor_Liquidacoes", "Liquidações"},
      {"grupo_Infor_Pagamentos", "Pagamentos"}, {"grupo_Infor_Retencao", "Retenções"}};
  std::string extra;
  for (const auto& c : commands) {
    // Exibir is "false" just when the code is in the set: with {"grupo_Infor_Pagamentos"} that
    // section is written as false and the other three as true.
    extra += std::string("<Comando><Codigo>") + c[0] + "</Codigo><Descricao>" + c[1] + "</Descricao><Exibir>" +
             (hidden.count(c[0]) ? "false" : "true") + "</Exibir></Comando>";
  }
  // The sections go right before the first screen whose code starts with Tela_Despesas, which
  // screen_document has to supply. If that marker is missing, find returns npos and insert throws
  // std::out_of_range, so the fixture fails at once instead of running without its switches.
  xml.insert(xml.find("<Tela><Codigo>Tela_Despesas"), extra);
  return xml;
}

// The constructor creates the DW_LC131 tables first and then registers the procedures that select
// from the t_ tables. hide() can be called at any moment afterwards, since it changes only the
// stored XML.
class DetailWarehouse {
 public:
  DetailWarehouse() {
    // The XML is pasted into a quoted SQL literal, so captions must not contain a single quote.
    // The rows carry the edge cases: null amounts and totals, markup in names, padded texts, blank
    // document fields. The number is stored as '00045' in the t_ tables but as '45' or 45 in the
    // CP_Dim ones. The withholding with nr_SequenciaSistema 11 meets the reference row 11, whose
    // own 640 is the key of the second row, ending at 511; the one with 812 meets none.
    w_.create(
        "DW_LC131",
        "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
        "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
        "INSERT INTO Parametros VALUES('" + detail_screens() + "', 0);"
        "CREATE TABLE CP_Dim_Parametros(id_Parametros int, ds_UFPrefeitura varchar(2), ds_EstadoPrefeitura"
        " varchar(40), ds_CidadePrefeitura varchar(60));"
        "INSERT INTO CP_Dim_Parametros VALUES (1, 'SP', 'São Paulo', 'Santa Bárbara d''Oeste');"
        "CREATE TABLE t_item(ug varchar(20), nr varchar(20), ano int, kind int, ds_Item varchar(200),"
        " qt_ItemEmpenho float, vl_ItemEmpenho money, vl_TotalEmpenho money);"
        "INSERT INTO t_item VALUES"
        " ('3', '00045', 2012, 1, 'Cimento <CP II> & areia', 1.5, 100, 100),"
        " ('3', '00045', 2012, 1, 'Frete', 1, 0, 0),"
        " ('3', '00045', 2012, 1, NULL, 2, NULL, 50),"
        " ('3', '00045', 2012, 1, 'Sem total', 1, 10, NULL),"
        " ('1', '9', 2015, 2, 'Repasse de consignação', 1, 1000, 1000);"
        "CREATE TABLE t_detalhe(ug varchar(20), nr varchar(20), ano int, vl_Desconto money, cd_Fornecedor int,"
        " ds_NomePrefeitura varchar(100), nr_Ano int, ds_UnidadeGestora varchar(100), ds_TipoEmpenho varchar(40),"
        " dt_EmissaoEmpenho datetime, dsCatEmpenho varchar(40), ds_Orgao varchar(100), ds_Unidade varchar(100),"
        " id_UsaDepartamento varchar(3), ds_Departamento varchar(40), ds_UnidadeOrcamentaria varchar(100),"
        " cd_CategoriaNivel1 int, cd_CategoriaNivel2 int, cd_CategoriaNivel3 int, cd_CategoriaNivel4 int,"
        " ds_CatEconomicaDetalhada varchar(100), ds_FonteRecurso varchar(100), cd_ContaContabil varchar(20),"
        " ds_ContaContabil varchar(100), nm_Fornecedor varchar(100), nr_CGCCPF varchar(20),"
        " nr_InscricaoEstadual varchar(20), ds_TipoLicitacao varchar(40), nr_Licitacao varchar(20),"
        " dt_AnoLicitacao int, nr_ProcessoCompra int, nr_AnoProcessoCompra int, nr_ProcessoAdministrativo int,"
        " nr_AnoProcessoAdministrativo int, nr_Contrato varchar(20), dt_Convenio datetime, nr_Convenio varchar(20),"
        " ds_justificativa varchar(200), vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money,"
        " vl_Pago money, vl_Anulado money);"
        "INSERT INTO t_detalhe VALUES"
        " ('3', '00045', 2012, 25, 40000, 'Prefeitura de Quarvela', 2013, 'Fundo Municipal de Saúde',"
        "  'Restos a Pagar', '2012-11-05', 'Ordinário', NULL, 'Unidade 301', ' s ', ' Diretoria ',"
        "  'Diretoria de Obras', 3, 3, 90, 30, 'Material de Consumo', 'Recursos Próprios', NULL, NULL,"
        "  '<script>alert(1)</script> Ltda', '12345678000195', ' 123 ', 'Tomada de Preços', ' 12 ', 0, 77, 2012,"
        "  88, 2012, '5/2012', '2011-06-30', '3/2011', 'Compra direta por valor', 1000, 100, 800, 700, 0),"
        " ('1', '9', 2015, 0.5, 1511, 'Prefeitura de Quarvela', 2015, 'Prefeitura Municipal',"
        "  'Despesa Extraorçamentária', '2015-04-10', 'Ordinário', 'Órgão 2', 'Unidade 101', 'N', NULL, NULL,"
        "  NULL, NULL, NULL, NULL, NULL, 'Recursos Ordinários', '2.1.8.8', 'Consignações', 'Instituto de Previdência',"
        "  '66777888000136', NULL, 'Dispensa', '', NULL, 1, 2015, 2, 2015, NULL, NULL, NULL, NULL, 1000, 0, 1000,"
        "  1000, 0);"
        "CREATE TABLE t_mov(ug varchar(20), nr varchar(20), tipo text, dt_Movimento varchar(10), nr_Sequencia int,"
        " nr_SequenciaSistema int, ds_ComplHistorico varchar(100), vl money, vl_estorno money);"
        "INSERT INTO t_mov VALUES"
        " ('3', '00045', 'L', '10/01/2013', 1, NULL, 'Liquidação', 800, 0),"
        " ('3', '00045', 'L', '20/01/2013', 2, NULL, NULL, -80, 0),"
        " ('3', '00045', 'P', '25/01/2013', 11, 1, 'Pagamento', 700, 0),"
        " ('3', '00045', 'R', '25/01/2013', 21, 812, 'Retenção de ISS', 35, 0),"
        " ('3', '00045', 'R', '26/01/2013', 22, 11, 'Retenção de IR', 20, 5.5);"
        "CREATE TABLE CP_Dim_LiquidacoesPagamentosEmpenhos(nr_sequencia int, cd_unidadegestora int,"
        " nr_empenho varchar(20), cd_Fornecedor int, nr_SequenciaSistema int);"
        "INSERT INTO CP_Dim_LiquidacoesPagamentosEmpenhos VALUES (11, 3, '45', 40000, 640), (640, 3, '45', 40000, 511);"
        "CREATE TABLE CP_Dim_Empenhos_Localizacao_Gastos(EMPENHO int, UNIDADE_GESTORA int, ANO_EMISSAO int,"
        " REGIAO varchar(60), BAIRRO varchar(60));"
        "INSERT INTO CP_Dim_Empenhos_Localizacao_Gastos VALUES (45, 3, 2012, 'Centro', 'Vila \"Nova\"'),"
        " (45, 3, 2012, NULL, 'Jardim');"
        "CREATE TABLE t_doc(ug varchar(20), nr varchar(20), dt_liquidacao varchar(10), desc_tipo_documento varchar(60),"
        " num_documento varchar(20), serie_modelo_nota_fiscal varchar(10), desc_serie varchar(40),"
        " chave_acesso varchar(60), dt_emissao_documento varchar(10), valor_documento float,"
        " ARQUIVO_COMPROBATORIO varchar(200));"
        "INSERT INTO t_doc VALUES"
        " ('3', '00045', '10/01/2013', 'NF-e', 'nf-1', '1', 'Única',"
        "  ' 35130112345678000195550010000000451000000451 ', '08/01/2013', 500, 'D:\\Arquivos\\nota 45''s.pdf'),"
        " ('3', '00045', '11/01/2013', 'NFS-e', 'a-2', '', '', 'VRF''001', '09/01/2013', NULL, ''),"
        " ('3', '00045', '', '   ', NULL, NULL, NULL, NULL, NULL, 0, '/srv/docs/recibo.pdf');");
    // The number is compared as an integer, so "45" and "00045" find the same items, while the
    // unit is compared as text and has to be "3", not "03". The type selects too: 1 finds the 2012
    // items, 2 the 2015 one. Ordering by rowid returns the items as inserted.
    w_.add_procedure("DW_LC131", "up_CP_Credores_Item_Empenho", "@UnGestora, @Empenho, @AnoEmissao, @TipoEmpenho",
                     "SELECT ds_Item, qt_ItemEmpenho, vl_ItemEmpenho, vl_TotalEmpenho FROM t_item"
                     " WHERE ug = @UnGestora AND CAST(nr AS int) = CAST(@Empenho AS int)"
                     " AND ano = CAST(@AnoEmissao AS int) AND kind = CAST(@TipoEmpenho AS int) ORDER BY rowid");
    // COALESCE ends in '' and so is never null: the condition mentions the two months and the type
    // without filtering by them. Only unit, number and year choose the row, and a change of type
    // alone still finds it.
    w_.add_procedure("DW_LC131", "up_CP_Credores_Detalhes_Empenho",
                     "@MesInicial, @MesFinal, @UnGestora, @Empenho, @AnoEmissao, @TipoEmpenho",
                     "SELECT * FROM t_detalhe WHERE ug = @UnGestora AND CAST(nr AS int) = CAST(@Empenho AS int)"
                     " AND ano = CAST(@AnoEmissao AS int)"
                     " AND COALESCE(@MesInicial, @MesFinal, @TipoEmpenho, '') IS NOT NULL");
    // Shared by the three movement procedures. The number comes before the unit here, and the
    // unit's parameter is UnidadeGestora, not UnGestora as in the other procedures. There is no
    // year, so movements are found by unit and number alone.
    const char* movement = "@Empenho, @UnidadeGestora, @DataInicial, @DataFinal, @cdFornecedor";
    // Left open after "tipo = " for each procedure to append its own letter and order. It is a
    // std::string so that the literals around it can be joined with +.
    const std::string where =
        " FROM t_mov WHERE ug = @UnidadeGestora AND CAST(nr AS int) = CAST(@Empenho AS int)"
        " AND COALESCE(@DataInicial, @DataFinal, @cdFornecedor, '') IS NOT NULL AND tipo = ";
    // Returns vl unchanged under the net name: nothing is subtracted here, so the second
    // settlement arrives as -80 with a null history text.
    w_.add_procedure("DW_LC131", "up_CP_EmpenhoLiquidacoes", movement,
                     "SELECT dt_Movimento, nr_Sequencia, ds_ComplHistorico, vl AS vl_LiquidadoMenosEstorno" + where +
                         "'L' ORDER BY rowid");
    // Payments bring the reversal in a column of its own, next to the amount, along with
    // nr_SequenciaSistema, which the settlements do not return.
    w_.add_procedure("DW_LC131", "up_CP_EmpenhoPagamentos", movement,
                     "SELECT dt_Movimento, nr_Sequencia, nr_SequenciaSistema, ds_ComplHistorico, vl AS vl_Pago,"
                     " vl_estorno AS vl_EstornoPago" + where + "'P' ORDER BY rowid");
    // Casting to int and back to text turns '00045' into '45', the spelling used in
    // CP_Dim_LiquidacoesPagamentosEmpenhos. Together with the numeric unit and the fixed creditor
    // 40000 this gives the columns by which a withholding can be matched to that table; without
    // the casts the number would not be equal.
    w_.add_procedure("DW_LC131", "up_CP_EmpenhoRetencao", movement,
                     "SELECT dt_Movimento, nr_Sequencia, nr_SequenciaSistema, CAST(ug AS int) AS cd_unidadegestora,"
                     " CAST(CAST(nr AS int) AS text) AS nr_empenho, 40000 AS cd_Fornecedor, ds_ComplHistorico,"
                     " vl AS vl_Retencao, vl_estorno AS vl_EstornoRetencao" + where + "'R' ORDER BY rowid");
    // The year is only mentioned inside COALESCE, so the three documents of unit 3 come back for
    // whatever year is asked. The commitment of unit 1 has none and serves the empty case.
    w_.add_procedure("DW_LC131", "up_CP_Documentos_Comprobatorios_Empenho_Itens",
                     "@UnGestora, @Empenho, @AnoEmissao, @MesIni, @MesFinal, @TipoEmpenho",
                     "SELECT dt_liquidacao, desc_tipo_documento, num_documento, serie_modelo_nota_fiscal, desc_serie,"
                     " chave_acesso, dt_emissao_documento, valor_documento, ARQUIVO_COMPROBATORIO FROM t_doc"
                     " WHERE ug = @UnGestora AND CAST(nr AS int) = CAST(@Empenho AS int)"
                     " AND COALESCE(@AnoEmissao, @MesIni, @MesFinal, @TipoEmpenho, '') IS NOT NULL ORDER BY rowid");
  }

  // Replaces the whole XML, so calls do not add up: hiding one section and then another leaves
  // only the second hidden, and an empty set shows the four sections again. The update has no
  // WHERE because Parametros holds a single row.
  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + detail_screens(hidden) + "';");
  }

  // The reference points into this object and must not be kept after it is destroyed.
  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

}  // namespace lumetra::testing
