-- The sections of the demo's commitment pages after the items: the
-- liquidations, payments and withholdings of every commitment (with the
-- liquidation numbers of the withholdings' look-up table), the supporting
-- documents of the liquidations (invoice and service keys, stored files),
-- the location of expenses, and a few commitments of 2016 with their trips
-- and beneficiaries; the travel documents of the state "PR" with the SQLite
-- twin of their query. Amounts are kept in cents.

-- Commitments of 2016 of the school transport and the administration, with
-- items and details as 61_commitment_page.sql gives the others.
INSERT INTO CP_Dim_Empenho(id_Empenho, nr_Empenho, dt_AnoEmissao, dt_EmissaoEmpenho, id_UnidadeGestora, id_Programa,
  id_ProjetoAtividade, id_CategoriaEconomica, id_NaturezaDespesa, cd_Orgao, cd_Unidade, cd_Departamento, cd_Esfera,
  cd_FonteRecurso, cd_Detalhamento, cd_Funcao, cd_SubFuncao, cd_TipoEmpenho)
VALUES (5001, 1, 2016, '2016-03-14', 1, 1, 1, NULL, 107, 2, 101, NULL, 1, 1, 0, 4, 122, 1),
       (5002, 2, 2016, '2016-04-20', 1, 2, 5, NULL, 105, 2, 101, NULL, 1, 101, 1, 12, 361, 1);
INSERT INTO cp_Fato_EmpenhoDespesa VALUES (5001, 9, 360000, 0, 360000, 360000, 0), (5002, 2, 125000, 25000, 100000, 90000, 0);
INSERT INTO CP_Fato_ItemEmpenho VALUES (5001, 1, 'Diárias de viagem a serviço', 4, 'un', 900, 3600),
  (5002, 1, 'Material escolar', 50, 'kit', 25, 1250);
INSERT INTO CP_Dim_EmpenhoDetalhe(id_Empenho, vl_Desconto, ds_TipoEmpenho, ds_CatEmpenho, ds_Orgao, ds_Unidade,
  id_UsaDepartamento, ds_Funcao, ds_SubFuncao, ds_Esfera, ds_FonteRecurso, cd_Aplicacao, nm_Aplicacao,
  ds_TipoLicitacao, dt_AnoLicitacao, nr_Contrato)
VALUES (5001, 0, 'Empenho Orçamentário', 'Ordinário', 'Órgão 2 - PREFEITURA MUNICIPAL', 'Unidade 101', 'N',
        'Administração', 'Administração Geral', 'Fiscal', 'Recursos Ordinários', '0010', 'Geral', 'Dispensa', 0, NULL),
       (5002, 0, 'Empenho Orçamentário', 'Ordinário', 'Órgão 2 - PREFEITURA MUNICIPAL', 'Unidade 101', 'N',
        'Educação', 'Ensino Fundamental', 'Fiscal', 'Receitas de Impostos - Educação', '1011', 'MDE', 'Pregão Eletrônico',
        2016, '12/2016');

-- Movements: one liquidation per commitment (two, the second a reversal,
-- for every seventh), a payment per liquidation, withholdings on some.
CREATE TABLE CP_Fato_MovimentoEmpenho(
  id_Empenho int, tipo text, nr_Sequencia int, nr_SequenciaSistema int, dt_Movimento datetime,
  ds_ComplHistorico varchar(200), vl_Valor bigint, vl_Estorno bigint);
INSERT INTO CP_Fato_MovimentoEmpenho
SELECT e.id_Empenho, 'L', 1, NULL, date(e.dt_EmissaoEmpenho, '+12 days'), 'Liquidação da nota fiscal ' || e.id_Empenho,
       x.vl_Liquidado, 0
FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho
UNION ALL
SELECT e.id_Empenho, 'L', 2, NULL, date(e.dt_EmissaoEmpenho, '+20 days'), 'Estorno de liquidação', -(x.vl_Liquidado / 10), 0
FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho WHERE e.id_Empenho % 7 = 0
UNION ALL
SELECT e.id_Empenho, 'P', 11, 1, date(e.dt_EmissaoEmpenho, '+25 days'), 'Pagamento por transferência bancária',
       x.vl_Pago, CASE WHEN e.id_Empenho % 13 = 0 THEN x.vl_Pago / 20 ELSE 0 END
FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho
UNION ALL
SELECT e.id_Empenho, 'R', 21, 11, date(e.dt_EmissaoEmpenho, '+25 days'), 'Retenção de ISS',
       x.vl_Liquidado / 20, CASE WHEN e.id_Empenho % 5 = 0 THEN x.vl_Liquidado / 100 ELSE 0 END
FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho WHERE e.id_Empenho % 3 = 0;
-- The liquidation a payment or withholding belongs to (filled for every
-- commitment by 72_commitment_creditors.sql, once the creditors are final).
CREATE TABLE CP_Dim_LiquidacoesPagamentosEmpenhos(
  nr_sequencia int, cd_unidadegestora int, nr_empenho varchar(20), cd_Fornecedor int, nr_SequenciaSistema int);

-- Supporting documents of the liquidations: an electronic invoice, a
-- service invoice with its verification code, a receipt without key.
CREATE TABLE CP_Fato_DocumentoComprobatorio(
  id_Empenho int, dt_liquidacao varchar(10), desc_tipo_documento varchar(60), num_documento varchar(20),
  serie_modelo_nota_fiscal varchar(10), desc_serie varchar(40), chave_acesso varchar(60),
  dt_emissao_documento varchar(10), valor_documento float, ARQUIVO_COMPROBATORIO varchar(200));
INSERT INTO CP_Fato_DocumentoComprobatorio
SELECT e.id_Empenho, strftime('%d/%m/%Y', date(e.dt_EmissaoEmpenho, '+12 days')),
       CASE e.id_Empenho % 3 WHEN 0 THEN 'Nota Fiscal Eletrônica' WHEN 1 THEN 'Nota Fiscal de Serviços' ELSE 'Recibo' END,
       'nf-' || (1000 + e.id_Empenho), CASE WHEN e.id_Empenho % 3 = 2 THEN '' ELSE '1' END,
       CASE WHEN e.id_Empenho % 3 = 0 THEN 'Única' ELSE '' END,
       CASE e.id_Empenho % 3
         WHEN 0 THEN '31' || substr(CAST(e.dt_AnoEmissao AS text), 3, 2) || '03' || f.nr_CGCCPF || '55' || '001'
                     || printf('%09d', e.id_Empenho) || '1' || printf('%09d', e.id_Empenho * 7)
         WHEN 1 THEN 'VRF' || printf('%06d', e.id_Empenho)
         ELSE '' END,
       strftime('%d/%m/%Y', date(e.dt_EmissaoEmpenho, '+10 days')), x.vl_Liquidado / 100.0,
       CASE WHEN e.id_Empenho % 4 = 0 THEN '' ELSE 'D:\Portal\Arquivos\nota_' || e.id_Empenho || '.pdf' END
FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho
JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor;

-- Where the money is spent: one or two places for the works and services.
CREATE TABLE CP_Dim_Empenhos_Localizacao_Gastos(
  EMPENHO int, UNIDADE_GESTORA int, ANO_EMISSAO int, REGIAO varchar(60), BAIRRO varchar(60));
INSERT INTO CP_Dim_Empenhos_Localizacao_Gastos
SELECT e.nr_Empenho, u.cd_UnidadeGestora, e.dt_AnoEmissao, r.regiao, r.bairro
FROM CP_Dim_Empenho e JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora,
(SELECT 'Centro' AS regiao, 'Vila Nova' AS bairro, 0 AS k UNION ALL SELECT 'Zona Norte', 'Jardim das Flores', 1) r
WHERE e.id_Empenho % 2 = 0 AND (r.k = 0 OR e.id_Empenho % 4 = 0);

-- Trips and beneficiaries of the 2016 commitments.
CREATE TABLE CP_Fato_ViagemEmpenho(
  id_Empenho int, ListaBeneficiarios varchar(400), LegislacaoAssociada varchar(40), AtoLegal varchar(40),
  ds_Tipo varchar(20), DataInicialViagem varchar(10), DataFinalViagem varchar(10), Destino varchar(60),
  MeioTransporte varchar(40), ObjetivoViagem varchar(200), QuantidadeDiasDiarias float, ValorDiaria money,
  ValorTotal money);
INSERT INTO CP_Fato_ViagemEmpenho VALUES
  (5001, 'João Carlos Pereira*Secretário de Administração*1024/Maria das Graças Oliveira*Assessora', '2013-45',
   '2016-112', 'Portaria', '14/03/2016', '17/03/2016', 'Belo Horizonte - MG', 'Veículo oficial',
   'Participação em curso de gestão pública', 4, 900, 3600),
  (5002, NULL, '2013-45', '2016-130', 'Portaria', '20/04/2016', '20/04/2016', 'Capital', 'Ônibus',
   'Entrega de material escolar', 1, 0, 0);

-- Travel documents as the state "PR" keeps them before 2016.
CREATE TABLE CP_Dim_PR_DocumentosDiarias(
  nr_Empenho int, dt_AnoEmissao int, ds_Objetivo varchar(200), dt_AnoLei int, nr_lei int, dt_AnoAto int, nr_Ato int,
  ds_Destino varchar(60), dt_Inicio datetime, dt_Fim datetime, nr_Diarias float, vl_Diaria money);
INSERT INTO CP_Dim_PR_DocumentosDiarias VALUES
  (3, 2015, 'Reunião na Secretaria de Estado', 2013, 45, 2015, 12, 'Curitiba', '2015-05-04', '2015-05-06', 2.5, 320);

-- The procedures. A period text that is a date (YYYY/MM/DD) bounds the
-- movement dates; any other text ("1//", "-1", "//") applies no bound.
INSERT INTO lumetra_procedures(name, params, body)
SELECT p.name, '@Empenho, @UnidadeGestora, @DataInicial, @DataFinal, @cdFornecedor',
  'SELECT strftime(''%d/%m/%Y'', m.dt_Movimento) AS dt_Movimento, m.nr_Sequencia, ' || p.cols
  || ' FROM CP_Fato_MovimentoEmpenho m JOIN CP_Dim_Empenho e ON e.id_Empenho = m.id_Empenho'
  || ' JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho'
  || ' JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor'
  || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
  || ' WHERE m.tipo = ''' || p.tipo || ''' AND e.nr_Empenho = CAST(@Empenho AS int)'
  || ' AND u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)'
  || ' AND (CAST(@cdFornecedor AS int) = 0 OR f.cd_Fornecedor = CAST(@cdFornecedor AS int))'
  || ' AND (@DataInicial NOT LIKE ''____/__/__'' OR date(m.dt_Movimento) >= replace(@DataInicial, ''/'', ''-''))'
  || ' AND (@DataFinal NOT LIKE ''____/__/__'' OR date(m.dt_Movimento) <= replace(@DataFinal, ''/'', ''-''))'
  || ' ORDER BY m.dt_Movimento, m.nr_Sequencia'
FROM (SELECT 'up_CP_EmpenhoLiquidacoes' AS name, 'L' AS tipo,
             'm.ds_ComplHistorico, m.vl_Valor / 100.0 AS "vl_LiquidadoMenosEstorno::money"' AS cols
      UNION ALL SELECT 'up_CP_EmpenhoPagamentos', 'P',
             'm.nr_SequenciaSistema, m.ds_ComplHistorico, m.vl_Valor / 100.0 AS "vl_Pago::money",'
             || ' m.vl_Estorno / 100.0 AS "vl_EstornoPago::money"'
      UNION ALL SELECT 'up_CP_EmpenhoRetencao', 'R',
             'm.nr_SequenciaSistema, u.cd_UnidadeGestora AS cd_unidadegestora, CAST(e.nr_Empenho AS text) AS nr_empenho,'
             || ' f.cd_Fornecedor, m.ds_ComplHistorico, m.vl_Valor / 100.0 AS "vl_Retencao::money",'
             || ' m.vl_Estorno / 100.0 AS "vl_EstornoRetencao::money"') p;
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_CP_Documentos_Comprobatorios_Empenho_Itens', '@UnGestora, @Empenho, @AnoEmissao, @MesIni, @MesFinal, @TipoEmpenho',
   'SELECT d.dt_liquidacao, d.desc_tipo_documento, d.num_documento, d.serie_modelo_nota_fiscal, d.desc_serie,'
   || ' d.chave_acesso, d.dt_emissao_documento, d.valor_documento, d.ARQUIVO_COMPROBATORIO'
   || ' FROM CP_Fato_DocumentoComprobatorio d JOIN CP_Dim_Empenho e ON e.id_Empenho = d.id_Empenho'
   || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
   || ' WHERE u.cd_UnidadeGestora = CAST(@UnGestora AS int) AND e.nr_Empenho = CAST(@Empenho AS int)'
   || ' AND e.dt_AnoEmissao = CAST(@AnoEmissao AS int)'
   || ' AND (CAST(@TipoEmpenho AS int) = 0 OR e.cd_TipoEmpenho = CAST(@TipoEmpenho AS int))'
   || ' AND COALESCE(@MesIni, @MesFinal, '''') IS NOT NULL'),
  ('up_CP_Despesa_Detalhes_Empenho_Geral', '@nrEmpenho, @unidadeGestora = -1',
   'SELECT v.ListaBeneficiarios, v.LegislacaoAssociada, v.AtoLegal, v.ds_Tipo, v.DataInicialViagem,'
   || ' v.DataFinalViagem, v.Destino, v.MeioTransporte, v.ObjetivoViagem, v.QuantidadeDiasDiarias, v.ValorDiaria,'
   || ' v.ValorTotal FROM CP_Fato_ViagemEmpenho v JOIN CP_Dim_Empenho e ON e.id_Empenho = v.id_Empenho'
   || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
   || ' WHERE e.nr_Empenho = CAST(@nrEmpenho AS int) AND e.dt_AnoEmissao >= 2016'
   || ' AND (CAST(@unidadeGestora AS int) = -1 OR u.cd_UnidadeGestora = CAST(@unidadeGestora AS int))');

-- The travel-document query of the commitment page, as SQLite runs it.
INSERT INTO lumetra_statements(tsql, sqlite) VALUES (
  'SELECT DISTINCT d.ds_Objetivo AS ObjetivoViagem,'
  || ' CONVERT(varchar(10), d.dt_AnoLei) + ''-'' + CONVERT(varchar(20), d.nr_lei) AS LegislacaoAssociada,'
  || ' CONVERT(varchar(10), d.dt_AnoAto) + ''-'' + CONVERT(varchar(20), d.nr_Ato) AS AtoLegal, '''' AS ds_Tipo,'
  || ' d.ds_Destino AS Destino, CONVERT(varchar(10), d.dt_Inicio, 103) AS DataInicialViagem,'
  || ' CONVERT(varchar(10), d.dt_Fim, 103) AS DataFinalViagem, '''' AS MeioTransporte,'
  || ' d.nr_Diarias AS QuantidadeDiasDiarias, dbo.fn_ConverteMoedaReal(d.vl_Diaria) AS ValorDiaria,'
  || ' dbo.fn_ConverteMoedaReal(d.nr_Diarias * d.vl_Diaria) AS ValorTotal'
  || ' FROM CP_Dim_Empenho e INNER JOIN CP_Dim_PR_DocumentosDiarias d'
  || ' ON d.nr_Empenho = e.nr_Empenho AND d.dt_AnoEmissao = e.dt_AnoEmissao WHERE e.nr_Empenho = ?',
  'SELECT DISTINCT d.ds_Objetivo AS ObjetivoViagem, d.dt_AnoLei || ''-'' || d.nr_lei AS LegislacaoAssociada,'
  || ' d.dt_AnoAto || ''-'' || d.nr_Ato AS AtoLegal, '''' AS ds_Tipo, d.ds_Destino AS Destino,'
  || ' strftime(''%d/%m/%Y'', d.dt_Inicio) AS DataInicialViagem, strftime(''%d/%m/%Y'', d.dt_Fim) AS DataFinalViagem,'
  || ' '''' AS MeioTransporte, d.nr_Diarias AS QuantidadeDiasDiarias, d.vl_Diaria AS "ValorDiaria::money",'
  || ' d.nr_Diarias * d.vl_Diaria AS "ValorTotal::money"'
  || ' FROM CP_Dim_Empenho e INNER JOIN CP_Dim_PR_DocumentosDiarias d'
  || ' ON d.nr_Empenho = e.nr_Empenho AND d.dt_AnoEmissao = e.dt_AnoEmissao WHERE e.nr_Empenho = ?');

-- The first commitment of 2016 shows every section: a place and a service
-- invoice beside its generated documents.
INSERT INTO CP_Dim_Empenhos_Localizacao_Gastos VALUES (1, 1, 2016, 'Centro', 'Centro Histórico');
INSERT INTO CP_Fato_DocumentoComprobatorio VALUES
  (5001, '26/03/2016', 'Nota Fiscal de Serviços', 'nfs-77', '', '', 'VRF005001', '25/03/2016', 150.0, '');

-- The supporting documents, for the commitment pages' download links.
INSERT OR IGNORE INTO demo_upload_documents
SELECT 'Financeira/DocumentoLiquidacao', replace(ARQUIVO_COMPROBATORIO, 'D:\Portal\Arquivos\', '')
FROM CP_Fato_DocumentoComprobatorio WHERE ARQUIVO_COMPROBATORIO <> '';
