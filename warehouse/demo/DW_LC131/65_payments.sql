-- The payment side of expense: the chronological payment-order schedule's
-- orders (over four resource sources, the three units, payable and paid,
-- some without application or tender) and the tender types they name.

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
