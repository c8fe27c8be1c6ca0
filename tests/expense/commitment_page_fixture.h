// The test warehouse of the commitment page: the screens of the programme
// view's page and the section switches, the entity's parameters, items and
// details of a 2012 and a 2014 commitment (every header field, Nulls in a
// third one), the nature-description tables with a superseded entry, the
// movements, documents and places of the 2012 one, trips and beneficiaries
// of a 2016 one and travel documents of a 2015 one, and every procedure the
// page calls (with the SQLite twin of the travel-document query). Every procedure reads
// each of its parameters, so each one is bound.
#pragma once

#include <set>
#include <string>

#include "expense/commitment_travel.h"
#include "expense/expense_fixture.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// Prepares a database in which the whole page can run, so a test drives the real page code and
// checks its output. page_screens renders the application XML with a set of hidden codes switched
// off; PageWarehouse stores that XML in Parametros, then creates the tables, their rows and the
// procedures that select from them. The constructor does all of this, so the warehouse is ready as
// soon as the object exists. After that, hide swaps the XML, and warehouse hands out the database
// itself for changes to rows, tables or procedures between two runs of the page.
inline std::string page_screens(const std::set<std::string>& hidden = {}) {
  // The titles are XML text, not plain text. The second one carries escaped markup, which an XML
  // reader turns into a title with real bold tags, so the pages built from it also show how such a
  // title is written out.
  static const char* const screens[][2] = {
      {"Tela_DespesaProgramaItensEmpenho", "Itens do Empenho"},
      {"Tela_DespesaProgramaDetalhesEmpenho", "Detalhes do &lt;b&gt;Empenho&lt;/b&gt;"},
      {"Tela_MovimentacaoDiariaDetalhesEmpenho", "Detalhes da Movimentação"},
  };
  // Screens and section switches share the one hidden set: it is passed on whole here, and the
  // loop below looks up its command codes in the same set, so a caller can mix both kinds of code.
  std::string xml = screen_document(screens, hidden);
  static const char* const commands[][2] = {
      {"Campo_Documentos_Comprobatorios", "Documentos Comprobatórios"}, {"grupo_Info_viagens", "Viagens"},
      {"grupo_Infor_Beneficiarios", "Beneficiários"}, {"grupo_Infor_Liquidacoes", "Liquidações"},
      {"grupo_Infor_Pagamentos", "Pagamentos"}, {"grupo_Infor_Retencao", "Retenções"}};
  std::string extra;
  for (const auto& c : commands) {
    // A code in hidden gets Exibir false, otherwise true: with hidden holding just
    // grupo_Info_viagens, that entry is false and the other five stay true. Code and title go in
    // unescaped, so a new entry must already be valid XML text.
    extra += std::string("<Comando><Codigo>") + c[0] + "</Codigo><Descricao>" + c[1] + "</Descricao><Exibir>" +
             (hidden.count(c[0]) ? "false" : "true") + "</Exibir></Comando>";
  }
  // The commands go in directly before the first screen whose code starts with Tela_Despesas. The
  // screens listed above do not match, because their codes go on with a capital P after Despesa,
  // so the anchor has to come from screen_document. Without it find returns npos and insert throws
  // std::out_of_range.
  xml.insert(xml.find("<Tela><Codigo>Tela_Despesas"), extra);
  return xml;
}

// Owns the warehouse for as long as a test needs it. The data is tied together by commitment
// number, managing unit and year, so a row changed in one table usually needs its partners changed
// too: an item without a detail row, for instance, gives the page a table but no header data.
class PageWarehouse {
 public:
  PageWarehouse() {
    // The XML is spliced into a quoted SQL literal, so no title in page_screens may contain an
    // apostrophe. The item rows of '000123' probe cell rules: a blank unit, a zero price, a Null
    // description and Null amounts, with totals of 101.01 + 49.49 = 150.50. Commitment '5' sets
    // five detail columns and leaves the rest Null. In the nature tables code '3' occurs twice:
    // entry 1 hangs on level 1 with id_NaturezaDespesaVigencia 2, entry 2 on level 11 with 1, and
    // both levels have nr_Nivel 1, so only the validity tells them apart.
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
    // Shared filter of the item and detail procedures. Unit and year are compared as numbers,
    // while the commitment number is compared as text, so '000123' must arrive with its leading
    // zeros and '123' finds nothing.
    const std::string key = " WHERE ug = CAST(@UnGestora AS int) AND nr = @Empenho AND ano = CAST(@AnoEmissao AS int)";
    // Ordering by rowid returns the items in the order they were inserted; the tests compare the
    // table row by row and depend on it.
    w_.add_procedure("DW_LC131", "up_CP_FornecedorUG_Item_Empenho", "@UnGestora, @Empenho, @AnoEmissao",
                     "SELECT ds_Item, qt_ItemEmpenho, un_Item, vl_ItemEmpenho, vl_TotalEmpenho FROM t_item" + key +
                         " ORDER BY rowid");
    // Both names get the same body and the same data. A test can therefore tell which one the page
    // chose for a year only from the statement sent, not from the page's content.
    for (const char* p : {"up_CP_Despesa_Detalhes_Empenho", "up_CP_Despesa_Detalhes_Empenho_NBCASP"}) {
      // The COALESCE condition filters nothing as long as one of the two months is not Null; it is
      // there so that the body mentions both. SELECT * makes the column names of t_detalhe the
      // names the page receives.
      w_.add_procedure("DW_LC131", p, "@MesInicial, @MesFinal, @UnGestora, @Empenho, @AnoEmissao",
                       "SELECT * FROM t_detalhe" + key + " AND COALESCE(@MesInicial, @MesFinal) IS NOT NULL");
    }
    // Only unit and number choose the row. The other thirteen parameters sit in the COALESCE,
    // which holds as soon as one of them is not Null, so a wrong value there changes nothing in
    // the result and has to be checked on the values sent. The justification text contains angle
    // brackets, so its escaping shows in the page.
    w_.add_procedure("DW_LC131", "up_CP_Credores_Empenhos_Diarias_NBCASP",
                     "@UnidadeGestora, @Empenho, @NomeFornecedor, @Ano, @MesInicial, @MesFinal, @TipoEmpenho,"
                     " @DataInicial, @DataFinal, @CdCatempenho, @UsaDepartamento, @Fornecedor, @NrCGCCPF,"
                     " @idsituacaoEmergencia, @FlagJustificativa",
                     "SELECT ds_Justificativa FROM t_justificativa WHERE ug = CAST(@UnidadeGestora AS int)"
                     " AND nr = @Empenho AND COALESCE(@NomeFornecedor, @Ano, @MesInicial, @MesFinal, @TipoEmpenho,"
                     " @DataInicial, @DataFinal, @CdCatempenho, @UsaDepartamento, @Fornecedor, @NrCGCCPF,"
                     " @idsituacaoEmergencia, @FlagJustificativa) IS NOT NULL");
    // The sections after the header: movements, the withholdings' look-up
    // table, the location, the documents, travel and beneficiaries.
    w_.exec("DW_LC131",
            "CREATE TABLE t_mov(kind text, nr varchar(20), dt_Movimento varchar(10), nr_Sequencia int,"
            " nr_SequenciaSistema int, ds_ComplHistorico varchar(200), v1 money, v2 money);"
            "INSERT INTO t_mov VALUES"
            " ('L', '000123', '10/03/2012', 1, NULL, 'Liquidação parcial <1>', 150, NULL),"
            " ('L', '000123', '11/03/2012', 2, NULL, 'Estorno | parcial', -150, NULL),"
            " ('L', '000123', '12/03/2012', 3, NULL, NULL, 0, NULL),"
            " ('P', '000123', '15/03/2012', 7, 1, 'Pagamento', 100, 0),"
            " ('P', '000123', '16/03/2012', 8, 1, 'Estorno', 0, 20),"
            " ('R', '000123', '15/03/2012', 21, 7, 'INSS', 11, 0),"
            " ('R', '000123', '15/03/2012', 22, 8, 'ISS', 5, 10),"
            " ('R', '000123', '15/03/2012', 23, 99, 'IRRF', 3, 2),"
            " ('R', '000123', '15/03/2012', 24, 8, 'Nula', NULL, -1);"
            "CREATE TABLE CP_Dim_LiquidacoesPagamentosEmpenhos(nr_sequencia int, cd_unidadegestora int,"
            " nr_empenho varchar(20), cd_Fornecedor int, nr_SequenciaSistema int);"
            "INSERT INTO CP_Dim_LiquidacoesPagamentosEmpenhos VALUES (7, 3, '000123', 501, 1), (8, 3, '000123', 501, 2),"
            " (2, 3, '000123', 501, 5);"
            "CREATE TABLE CP_Dim_Empenhos_Localizacao_Gastos(EMPENHO int, UNIDADE_GESTORA int, ANO_EMISSAO int,"
            " REGIAO varchar(60), BAIRRO varchar(60));"
            "INSERT INTO CP_Dim_Empenhos_Localizacao_Gastos VALUES (123, 3, 2012, 'Centro', 'Vila <Nova>'),"
            " (123, 3, 2012, 'Norte', NULL);"
            "CREATE TABLE t_doc(nr varchar(20), dt_liquidacao varchar(10), desc_tipo_documento varchar(40),"
            " num_documento varchar(20), serie_modelo_nota_fiscal varchar(10), desc_serie varchar(40),"
            " chave_acesso varchar(60), dt_emissao_documento varchar(10), valor_documento float,"
            " ARQUIVO_COMPROBATORIO varchar(200));"
            "INSERT INTO t_doc VALUES"
            " ('000123', '10/03/2012', 'Nota Fiscal', 'nf-12', '1', 'Única', "
            "'35120311222333000181550010000000121000000123', '09/03/2012', 100.5, 'C:\\docs\\nota 12.pdf'),"
            " ('000123', '11/03/2012', 'NFS-e', 'a1', '', '  ', 'ABC<x>', '', 0.004, ''),"
            " ('000123', '', '', '', '', '', '', '', NULL, NULL);"
            "CREATE TABLE t_viagem(nr varchar(20), ListaBeneficiarios varchar(400), LegislacaoAssociada varchar(40),"
            " AtoLegal varchar(40), ds_Tipo varchar(20), DataInicialViagem varchar(10), DataFinalViagem varchar(10),"
            " Destino varchar(60), MeioTransporte varchar(40), ObjetivoViagem varchar(200),"
            " QuantidadeDiasDiarias float, ValorDiaria money, ValorTotal money);"
            "CREATE TABLE CP_Dim_PR_DocumentosDiarias(nr_Empenho int, dt_AnoEmissao int, ds_Objetivo varchar(200),"
            " dt_AnoLei int, nr_lei int, dt_AnoAto int, nr_Ato int, ds_Destino varchar(60), dt_Inicio datetime,"
            " dt_Fim datetime, nr_Diarias float, vl_Diaria money);"
            "CREATE TABLE CP_Dim_Empenho(id_Empenho int, nr_Empenho int, dt_AnoEmissao int);"
            "CREATE TABLE cp_Fato_EmpenhoDespesa(id_Empenho int, id_Fornecedor int);"
            "CREATE TABLE CP_Dim_Fornecedor(id_Fornecedor int, nm_Fornecedor varchar(100));");
    // Builds one procedure per kind of movement over the shared table t_mov. Name, kind and field
    // list are constants joined into the SQL; the commitment number stays a parameter. The unit is
    // not compared with a column, so the rows are found by kind and number alone. The aliases in
    // fields give the neutral columns v1 and v2 the names that belong to the kind.
    auto movement = [&](const char* name, const char* kind, const char* fields) {
      w_.add_procedure("DW_LC131", name, "@Empenho, @UnidadeGestora, @DataInicial, @DataFinal, @cdFornecedor",
                       std::string("SELECT ") + fields + " FROM t_mov WHERE kind = '" + kind +
                           "' AND nr = @Empenho AND COALESCE(@UnidadeGestora, @DataInicial, @DataFinal, @cdFornecedor)"
                           " IS NOT NULL ORDER BY rowid");
    };
    // This kind has a single net amount, so a reversal is a negative v1: the rows are 150, -150
    // and 0, which add up to zero.
    movement("up_CP_EmpenhoLiquidacoes", "L",
             "dt_Movimento, nr_Sequencia, ds_ComplHistorico, v1 AS vl_LiquidadoMenosEstorno");
    // Here payment and reversal are separate columns: 100 paid and 20 reversed, a net of 80. Both
    // rows share nr_SequenciaSistema 1 and differ in nr_Sequencia, 7 and 8.
    movement("up_CP_EmpenhoPagamentos", "P",
             "dt_Movimento, nr_Sequencia, nr_SequenciaSistema, ds_ComplHistorico, v1 AS vl_Pago, v2 AS vl_EstornoPago");
    // The constants 3 and 501 repeat the unit and creditor of the 2012 detail row and of the
    // look-up table, and must change together with them. Of the withholding rows, those with
    // nr_SequenciaSistema 7 and 8 have an equal nr_sequencia in
    // CP_Dim_LiquidacoesPagamentosEmpenhos, while 99 has none. The last row adds a Null amount and
    // a negative reversal.
    movement("up_CP_EmpenhoRetencao", "R",
             "dt_Movimento, nr_Sequencia, nr_SequenciaSistema, 3 AS cd_unidadegestora, nr AS nr_empenho,"
             " 501 AS cd_Fornecedor, ds_ComplHistorico, v1 AS vl_Retencao, v2 AS vl_EstornoRetencao");
    // t_doc has no unit or year column, so a document belongs to a commitment by its number alone.
    // Its rows go from fully filled, through blank fields and an amount of 0.004, to one with
    // nothing but the number.
    w_.add_procedure("DW_LC131", "up_CP_Documentos_Comprobatorios_Empenho_Itens",
                     "@UnGestora, @Empenho, @AnoEmissao, @MesIni, @MesFinal, @TipoEmpenho",
                     "SELECT * FROM t_doc WHERE nr = @Empenho AND COALESCE(@UnGestora, @AnoEmissao, @MesIni,"
                     " @MesFinal, @TipoEmpenho) IS NOT NULL ORDER BY rowid");
    // The declared default of -1 keeps the unit test true when a caller leaves that parameter out.
    // Numbers are compared as integers here, unlike in the item filter, so leading zeros make no
    // difference.
    w_.add_procedure("DW_LC131", "up_CP_Despesa_Detalhes_Empenho_Geral", "@nrEmpenho, @unidadeGestora = -1",
                     "SELECT * FROM t_viagem WHERE CAST(nr AS int) = CAST(@nrEmpenho AS int)"
                     " AND @unidadeGestora IS NOT NULL ORDER BY rowid");
    // Stands in for the query kTravelDocumentsSql, so a column added there is needed here too. For
    // 901 the join on number and year pairs the documents of 2015 and of 2013, since the WHERE
    // tests the number alone. DISTINCT folds the two identical 2015 rows into one, with 2 * 150 =
    // 300 as total and 04/05/2015 as start. The 2013 row has no dt_AnoLei, and joining a Null with
    // || makes its whole LegislacaoAssociada Null.
    w_.add_statement("DW_LC131", kTravelDocumentsSql,
                     "SELECT DISTINCT d.ds_Objetivo AS ObjetivoViagem, d.dt_AnoLei || '-' || d.nr_lei AS"
                     " LegislacaoAssociada, d.dt_AnoAto || '-' || d.nr_Ato AS AtoLegal, '' AS ds_Tipo, d.ds_Destino AS"
                     " Destino, strftime('%d/%m/%Y', d.dt_Inicio) AS DataInicialViagem, strftime('%d/%m/%Y', d.dt_Fim)"
                     " AS DataFinalViagem, '' AS MeioTransporte, d.nr_Diarias AS QuantidadeDiasDiarias, d.vl_Diaria"
                     " AS \"ValorDiaria::money\", d.nr_Diarias * d.vl_Diaria AS \"ValorTotal::money\""
                     " FROM CP_Dim_Empenho e INNER JOIN CP_Dim_PR_DocumentosDiarias d ON d.nr_Empenho = e.nr_Empenho"
                     " AND d.dt_AnoEmissao = e.dt_AnoEmissao WHERE e.nr_Empenho = ?");
    // A commitment of 2016 with travel rows and beneficiary lists, and a
    // 2015 one that the state "PR" reads from the travel documents.
    w_.exec("DW_LC131",
            "INSERT INTO t_item VALUES (4, '900', 2016, 'Diárias', 3, 'un', 300, 900),"
            " (4, '901', 2015, 'Diárias', 2, 'un', 100, 200);"
            "INSERT INTO t_detalhe(ug, nr, ano, cd_Fornecedor, nr_Ano, cd_NaturezaDespesa, vl_Empenhado)"
            " VALUES (4, '900', 2016, 77, 2016, '3.3.90.14.00', 900), (4, '901', 2015, 78, 2015, '3.3.90.33.00', 200);"
            "INSERT INTO t_viagem VALUES"
            " ('900', 'Ana Souza*Motorista*123/Bruno Lima*Assessor/ */Caio*X*Y*Z', '2015-12', '2016-4', 'Portaria',"
            "  '01/02/2016', '03/02/2016', 'Curitiba <PR>', 'Ônibus', 'Curso | capacitação', 2.5, 1234.5, 0),"
            " ('900', NULL, ' ', '', NULL, '', NULL, NULL, NULL, NULL, 0.004, NULL, 900),"
            " ('900', '', 'x', 'y', 'z', 'a', 'b', 'c', 'd', 'e', 3, 300, 900);"
            "INSERT INTO CP_Dim_PR_DocumentosDiarias VALUES (901, 2015, 'Reunião', 2014, 12, 2015, 3, 'Londrina',"
            " '2015-05-04', '2015-05-06', 2, 150), (901, 2015, 'Reunião', 2014, 12, 2015, 3, 'Londrina',"
            " '2015-05-04', '2015-05-06', 2, 150), (901, 2013, 'Outro ano', NULL, 1, 2013, 1, 'Maringá',"
            " '2013-01-01', '2013-01-02', 1, 90);"
            "INSERT INTO CP_Dim_Empenho VALUES (1, 901, 2015), (2, 901, 2013);"
            "INSERT INTO cp_Fato_EmpenhoDespesa VALUES (1, 1), (2, 2);"
            "INSERT INTO CP_Dim_Fornecedor VALUES (1, 'Aldo Credor'), (2, 'Zeca Credor');");
  }

  // Replaces the stored XML as a whole: the codes given are the complete hidden set, not an
  // addition to an earlier call, and an empty set shows all entries again. It takes effect for a
  // page run after the call.
  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + page_screens(hidden) + "';");
  }

  // Gives write access on purpose of the tests' own SQL, such as an UPDATE of a discount or a DROP
  // TABLE. The reference is valid only while this object lives.
  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

}  // namespace lumetra::testing
