-- The payment side of expense: the chronological payment-order schedule's
-- orders (over four resource sources, the three units, payable and paid,
-- some without application or tender) and the tender types they name; the
-- daily movement's and direct purchases' procedures and the commitments
-- payable, both over the commitments of 60_commitments.

CREATE TABLE CP_Dim_TipoLicitacao(cd_TipoLicitacao int, ds_TipoLicitacao varchar(60));
INSERT INTO CP_Dim_TipoLicitacao VALUES
  (1, 'Pregão Eletrônico'), (2, 'Tomada de Preços'), (3, 'Concorrência'), (4, 'Convite');

CREATE TABLE CP_ORDEM_CRONOLOGICA_PAGAMENTO(
  ID_ORDEM_CRONOLOGICA_PAGAMENTO int, DATA_LIQUIDACAO varchar(10), DATA_VENCIMENTO datetime,
  CODIGO_UNIDADE_GESTORA varchar(10), DATA_PAGAMENTO varchar(10), NUMERO_CGCCPF varchar(14),
  DESCRICAO_RAZAO_SOCIAL varchar(150), DESCRICAO_HISTORICO_EMPENHO varchar(400), DATA_ANO_CONTRATO int,
  NUMERO_EMPENHO int, NUMERO_CONTRATO varchar(20), NUMERO_DOCUMENTO_FISCAL varchar(20), VALOR_PAGAMENTO money,
  VALOR_PAGAR money, DATA_DIAS_VENCIMENTO int, DATA_ANO_PROCESSO_COMPRA int, NUMERO_PROCESSO_COMPRA int,
  NUMERO_PROCESSO_COMPRA_FORMATADO varchar(20), DATA_ANO_PROCESSO_ADMINISTRATIVO int,
  NUMERO_PROCESSO_ADMINISTRATIVO int, NUMERO_PROCESSO_ADMINISTRATIVO_FORMATADO varchar(20),
  NUMERO_SEQUENCIAL_LIQUIDACAO int, NUMERO_SEQUENCIAL_PAGAMENTO int, NUMERO_PROCESSO_PAGAMENTO_FORMATADO varchar(20),
  CODIGO_FONTE_RECURSO int, DESCRICAO_FONTE_RECURSO varchar(120), NUMERO_APLICACAO varchar(120),
  CODIGO_APLICACAO int, CODIGO_APLICACAO_FORMATADO varchar(10), ANO_LICITACAO int, NUMERO_LICITACAO int,
  CODIGO_TIPO_LICITACAO int);
-- The dimension's "no order" row, never listed.
INSERT INTO CP_ORDEM_CRONOLOGICA_PAGAMENTO(ID_ORDEM_CRONOLOGICA_PAGAMENTO, CODIGO_FONTE_RECURSO,
  DESCRICAO_FONTE_RECURSO) VALUES (-1, 0, 'NÃO INFORMADO');

CREATE TEMP TABLE demo_fonte(k int, cd int, ds text, aplicacao text, cd_aplicacao int);
INSERT INTO demo_fonte VALUES
  (0, 1, 'RECURSOS ORDINÁRIOS', NULL, 0),
  (1, 101, 'RECEITAS DE IMPOSTOS - EDUCAÇÃO', 'MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO', 1101),
  (2, 102, 'RECEITAS DE IMPOSTOS - SAÚDE', 'AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE', 1102),
  (3, 300, 'TRANSFERÊNCIAS DE CONVÊNIOS - ASSISTÊNCIA SOCIAL', 'PROTEÇÃO SOCIAL BÁSICA', 0);

-- 136 orders of 2014: every fourth payable (due in the days after the
-- demo's reference date), the others paid; some with a past due date and no
-- payment yet counted as paid late (negative days).
INSERT INTO CP_ORDEM_CRONOLOGICA_PAGAMENTO
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 136)
SELECT i,
       date('2014-01-06', '+' || (i * 2) || ' days'),
       date('2014-01-20', '+' || (i * 2 + i % 9) || ' days'),
       CAST(1 + i % 3 AS text),
       CASE WHEN i % 4 = 0 THEN NULL ELSE date('2014-01-20', '+' || (i * 2 + i % 5) || ' days') END,
       f.nr_CGCCPF, f.nm_Fornecedor,
       'Pagamento referente ao empenho ' || i || ' - ' ||
         CASE i % 3 WHEN 0 THEN 'material de consumo' WHEN 1 THEN 'serviços de terceiros' ELSE 'obras' END,
       2014, 1000 + i,
       CASE WHEN i % 5 = 0 THEN NULL ELSE printf('%03d/2014', i % 40 + 1) END,
       printf('NF-%05d', 7000 + i),
       (15000 + (i * 7919) % 900000) / 100.0,
       CASE WHEN i % 4 = 0 THEN (15000 + (i * 7919) % 900000) / 100.0 ELSE 0 END,
       CASE WHEN i % 4 = 0 THEN 1 + i % 30 WHEN i % 11 = 0 THEN -3 ELSE 0 END,
       2014, 200 + i, printf('%d/2014', 200 + i), 2014, 500 + i, printf('%d/2014', 500 + i),
       i, i, printf('PP-%04d/2014', i),
       s.cd, s.ds, s.aplicacao, s.cd_aplicacao, CAST(s.cd_aplicacao AS text),
       CASE WHEN i % 3 = 0 THEN 0 ELSE 2014 - i % 2 END,
       CASE WHEN i % 3 = 0 THEN NULL ELSE 10 + i % 25 END,
       1 + i % 4
FROM n
JOIN demo_fonte s ON s.k = i % 4
JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = 1 + i % 12;

-- The daily movement's and the direct purchases' procedure, over the
-- commitments of 60_commitments: a year's commitments by day with their
-- amounts (reais), type, unit, creditor and justification. Replaces the
-- justification-only stand-in of 61_commitment_page; the commitment page's
-- call (one commitment, its justification) is one of its filters. Period
-- bounds may come as DD/MM/YYYY, YYYY/MM/DD, YYYY-MM-DD or YYYYMMDD ("-1":
-- none). @FlagJustificativa 1 keeps the justified commitments (the direct
-- purchases), 0 the others, -1 every one.
DELETE FROM lumetra_procedures WHERE name = 'up_CP_Credores_Empenhos_Diarias_NBCASP';
CREATE TEMP TABLE demo_sql_diarias(sql text);
INSERT INTO demo_sql_diarias VALUES (
  'WITH p AS (SELECT'
  || ' CASE WHEN substr(@DataInicial, 3, 1) = ''/'' THEN substr(@DataInicial, 7, 4) || ''-'' || substr(@DataInicial, 4, 2)'
  || ' || ''-'' || substr(@DataInicial, 1, 2) WHEN length(@DataInicial) = 8 THEN substr(@DataInicial, 1, 4) || ''-'''
  || ' || substr(@DataInicial, 5, 2) || ''-'' || substr(@DataInicial, 7, 2) ELSE replace(@DataInicial, ''/'', ''-'') END AS d1,'
  || ' CASE WHEN substr(@DataFinal, 3, 1) = ''/'' THEN substr(@DataFinal, 7, 4) || ''-'' || substr(@DataFinal, 4, 2)'
  || ' || ''-'' || substr(@DataFinal, 1, 2) WHEN length(@DataFinal) = 8 THEN substr(@DataFinal, 1, 4) || ''-'''
  || ' || substr(@DataFinal, 5, 2) || ''-'' || substr(@DataFinal, 7, 2) ELSE replace(@DataFinal, ''/'', ''-'') END AS d2)'
  || ' SELECT e.dt_EmissaoEmpenho, e.nr_Empenho, e.dt_AnoEmissao, t.ds_TipoEmpenho,'
  || ' e.cd_TipoEmpenho AS cd_TipoEmpenhoOriginal, u.cd_UnidadeGestora, u.ds_UnidadeGestora, f.cd_Fornecedor,'
  || ' f.nm_Fornecedor, x.vl_Empenhado / 100.0 AS "vl_Empenhado::money",'
  || ' x.vl_EmLiquidacao / 100.0 AS "vl_EmLiquidacao::money", x.vl_Liquidado / 100.0 AS "vl_Liquidado::money",'
  || ' x.vl_Pago / 100.0 AS "vl_Pago::money", x.vl_Anulado / 100.0 AS "vl_Anulado::money", d.ds_Justificativa'
  || ' FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho'
  || ' JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor'
  || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
  || ' LEFT JOIN CP_Dim_TipoEmpenho t ON t.cd_TipoEmpenho = e.cd_TipoEmpenho'
  || ' LEFT JOIN CP_Dim_EmpenhoDetalhe d ON d.id_Empenho = e.id_Empenho, p'
  || ' WHERE e.dt_AnoEmissao = CAST(@Ano AS int)'
  || ' AND (@MesInicial = ''-1'' OR CAST(strftime(''%m'', e.dt_EmissaoEmpenho) AS int) >= CAST(@MesInicial AS int))'
  || ' AND (@MesFinal = ''-1'' OR CAST(strftime(''%m'', e.dt_EmissaoEmpenho) AS int) <= CAST(@MesFinal AS int))'
  || ' AND (@UnidadeGestora = ''-1'' OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int))'
  || ' AND (@Fornecedor = ''-1'' OR f.cd_Fornecedor = CAST(@Fornecedor AS int))'
  || ' AND (@TipoEmpenho = ''-1'' OR e.cd_TipoEmpenho = CAST(@TipoEmpenho AS int))'
  || ' AND (p.d1 = ''-1'' OR date(e.dt_EmissaoEmpenho) >= p.d1) AND (p.d2 = ''-1'' OR date(e.dt_EmissaoEmpenho) <= p.d2)'
  || ' AND (@Empenho = ''-1'' OR e.nr_Empenho = CAST(@Empenho AS int))'
  || ' AND (@NrCGCCPF = ''-1'' OR f.nr_CGCCPF = @NrCGCCPF)'
  || ' AND (@NomeFornecedor = ''-1'' OR f.nm_Fornecedor LIKE ''%'' || @NomeFornecedor || ''%'')'
  || ' AND (CAST(@FlagJustificativa AS int) = -1 OR (CAST(@FlagJustificativa AS int) = 1) = (d.ds_Justificativa IS NOT NULL))'
  || ' AND COALESCE(@UsaDepartamento, @CdCatempenho, @idsituacaoEmergencia, '''') IS NOT NULL'
  || ' ORDER BY e.dt_EmissaoEmpenho, e.nr_Empenho');
INSERT INTO lumetra_procedures(name, params, body)
SELECT name,
       '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Fornecedor, @TipoEmpenho, @DataInicial, @DataFinal, @Empenho,'
       || ' @NrCGCCPF, @NomeFornecedor, @UsaDepartamento, @CdCatempenho, @idsituacaoEmergencia, ' || flag,
       (SELECT sql FROM demo_sql_diarias)
FROM (SELECT 'up_CP_Credores_Empenhos_Diarias' AS name, '@FlagJustificativa = -1' AS flag
      UNION ALL SELECT 'up_CP_Credores_Empenhos_Diarias_NBCASP', '@FlagJustificativa');

-- The commitments payable: what is left to pay of each commitment (committed
-- less paid and annulled) by due date, per supplier and unit, and the
-- commitments of one supplier; the demo's due date is the commitment's date.
CREATE TEMP TABLE demo_sql_pagar(sql text);
INSERT INTO demo_sql_pagar VALUES (
  'WITH p AS (SELECT'
  || ' CASE WHEN substr(@DataInicial, 3, 1) = ''/'' THEN substr(@DataInicial, 7, 4) || ''-'' || substr(@DataInicial, 4, 2)'
  || ' || ''-'' || substr(@DataInicial, 1, 2) ELSE replace(@DataInicial, ''/'', ''-'') END AS d1,'
  || ' CASE WHEN substr(@DataFinal, 3, 1) = ''/'' THEN substr(@DataFinal, 7, 4) || ''-'' || substr(@DataFinal, 4, 2)'
  || ' || ''-'' || substr(@DataFinal, 1, 2) ELSE replace(@DataFinal, ''/'', ''-'') END AS d2)'
  || ' SELECT %COLUMNS% FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho'
  || ' JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor'
  || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
  || ' LEFT JOIN CP_Dim_TipoEmpenho t ON t.cd_TipoEmpenho = e.cd_TipoEmpenho'
  || ' LEFT JOIN CP_Dim_EmpenhoDetalhe d ON d.id_Empenho = e.id_Empenho, p'
  || ' WHERE x.vl_Empenhado - x.vl_Pago - x.vl_Anulado > 0'
  || ' AND (@UnidadeGestora = ''-1'' OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int))'
  || ' AND (p.d1 = ''-1'' OR date(e.dt_EmissaoEmpenho) >= p.d1) AND (p.d2 = ''-1'' OR date(e.dt_EmissaoEmpenho) <= p.d2)'
  || ' %FILTERS%');
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_CP_Credores_Empenhos_Pagar_Consolidado', '@UnidadeGestora, @DataInicial, @DataFinal, @NrCGCCPF, @NomeFornecedor',
   replace(replace((SELECT sql FROM demo_sql_pagar), '%COLUMNS%',
     'e.dt_EmissaoEmpenho, f.nm_Fornecedor,'
     || ' SUM(x.vl_Empenhado - x.vl_Pago - x.vl_Anulado) / 100.0 AS "vl_Total_pagar::money", f.id_Fornecedor,'
     || ' u.cd_UnidadeGestora'),
     '%FILTERS%',
     'AND (@NrCGCCPF = ''-1'' OR f.nr_CGCCPF = @NrCGCCPF)'
     || ' AND (@NomeFornecedor = ''-1'' OR f.nm_Fornecedor LIKE ''%'' || @NomeFornecedor || ''%'')'
     || ' GROUP BY e.dt_EmissaoEmpenho, f.id_Fornecedor, u.cd_UnidadeGestora'
     || ' ORDER BY e.dt_EmissaoEmpenho, f.nm_Fornecedor, u.cd_UnidadeGestora')),
  ('up_CP_Credores_Empenhos_Pagar_Detalhado', '@UnidadeGestora, @DataInicial, @DataFinal, @IdFornecedor',
   replace(replace((SELECT sql FROM demo_sql_pagar), '%COLUMNS%',
     'e.dt_EmissaoEmpenho AS dt_emissaoempenho, e.nr_Empenho, t.ds_TipoEmpenho, d.ds_FonteRecurso,'
     || ' (SELECT i.ds_Item FROM CP_Fato_ItemEmpenho i WHERE i.id_Empenho = e.id_Empenho ORDER BY i.nr_Item LIMIT 1)'
     || ' AS ds_Item, d.nr_Licitacao, x.vl_Empenhado / 100.0 AS "vl_Empenhado::money",'
     || ' (x.vl_Empenhado - x.vl_Pago - x.vl_Anulado) / 100.0 AS "vl_Total_Pagar::money", f.nm_Fornecedor'),
     '%FILTERS%',
     'AND (@IdFornecedor = ''-1'' OR f.id_Fornecedor = CAST(@IdFornecedor AS int))'
     || ' ORDER BY e.dt_EmissaoEmpenho, e.nr_Empenho'));
