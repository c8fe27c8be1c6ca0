-- Financial transfers between the municipality's managing units in 2014 and
-- 2015, granted and received: each transfer by source of funds, its
-- movements (programming, grants, returns) and its summary, the units' CNPJ
-- numbers, and the three procedures the transfer list and the transfer page
-- call (with positional parameters: dates as YYYY-MM-DD texts, the kind 0
-- for granted and 1 for received).

ALTER TABLE CP_Dim_UnidadeGestora ADD COLUMN nr_CNPJ varchar(30);
UPDATE CP_Dim_UnidadeGestora SET nr_CNPJ = CASE cd_UnidadeGestora
  WHEN 1 THEN '18715383000140.00' WHEN 2 THEN '11562312000150.00' WHEN 3 THEN '14532145000172.00' END;

CREATE TABLE CP_Fato_TransferenciaFinanceira(
  CD_TRANSFERENCIA int, CD_FONTE_RECURSO int, ds_FonteRecurso varchar(120), cd_Aplicacao int,
  nm_Aplicacao varchar(120), CD_UNIDADE_GESTORA int, CD_UNIDADE_GESTORA_RECEBEDORA int,
  DS_FINALIDADE varchar(200));
INSERT INTO CP_Fato_TransferenciaFinanceira VALUES
  (101, 1, 'Recursos Ordinários', 1100000, 'Recursos Ordinários - Geral', 1, 2, 'Complemento da folha de pagamento da saúde'),
  (102, 14, 'Transferências do SUS', 1140000, 'Atenção Básica', 1, 2, 'Repasse para a atenção básica'),
  (103, 1, 'Recursos Ordinários', 1100000, 'Recursos Ordinários - Geral', 1, 3, 'Manutenção dos centros de assistência social'),
  (104, 29, 'Assistência Social', 1290000, 'Fundo Nacional de Assistência Social', 3, 1, 'Devolução de saldo não aplicado'),
  (105, 14, 'Transferências do SUS', 1140000, 'Atenção Básica', 2, 1, 'Devolução de recursos do exercício anterior');

-- The movements: a programming, monthly grants, and a return on some.
CREATE TABLE CP_Fato_MovimentoTransferencia(
  CD_TRANSFERENCIA int, dt_Movimento varchar(10), ds_Tipo varchar(60), vl_Movimento int);
INSERT INTO CP_Fato_MovimentoTransferencia
WITH RECURSIVE m(mes) AS (SELECT 1 UNION ALL SELECT mes + 1 FROM m WHERE mes < 12),
  anos(a) AS (VALUES (2014), (2015))
SELECT t.CD_TRANSFERENCIA, printf('%d-%02d-10', a, mes), 'Concessão', 1500000 + t.CD_TRANSFERENCIA * 1000 + mes * 35
FROM CP_Fato_TransferenciaFinanceira t, m, anos WHERE t.CD_TRANSFERENCIA <= 103
UNION ALL
SELECT t.CD_TRANSFERENCIA, printf('%d-01-02', a), 'Programação Inicial', 19000000 FROM CP_Fato_TransferenciaFinanceira t, anos
WHERE t.CD_TRANSFERENCIA <= 103
UNION ALL
SELECT t.CD_TRANSFERENCIA, printf('%d-%02d-20', a, 3 + t.CD_TRANSFERENCIA % 5), 'Devolução', -(250000 + t.CD_TRANSFERENCIA * 10)
FROM CP_Fato_TransferenciaFinanceira t, anos;

INSERT INTO lumetra_procedures(name, params, body) VALUES
('up_CP_Transferencias_Financeiras', '@DataInicial, @DataFinal, @Tipo',
 'SELECT ''MG'' AS SG_UF, 1 AS "IS_MOSTRAR_FONTE_RECURSO::bit", t.CD_TRANSFERENCIA, c.ds_UnidadeGestora AS NM_UNIDADE_GESTORA_CONCESSORA, '
 || 'r.ds_UnidadeGestora AS NM_UNIDADE_GESTORA_RECEBEDORA, t.ds_FonteRecurso, '
 || 'SUM(m.vl_Movimento) / 100.0 AS "VL_TRANSFERENCIA::money", t.CD_FONTE_RECURSO '
 || 'FROM CP_Fato_TransferenciaFinanceira t JOIN CP_Fato_MovimentoTransferencia m ON m.CD_TRANSFERENCIA = t.CD_TRANSFERENCIA '
 || 'JOIN CP_Dim_UnidadeGestora c ON c.cd_UnidadeGestora = t.CD_UNIDADE_GESTORA '
 || 'JOIN CP_Dim_UnidadeGestora r ON r.cd_UnidadeGestora = t.CD_UNIDADE_GESTORA_RECEBEDORA '
 || 'WHERE m.dt_Movimento BETWEEN @DataInicial AND @DataFinal AND m.ds_Tipo <> ''Programação Inicial'' '
 || 'AND (@Tipo = 0) = (t.CD_UNIDADE_GESTORA = 1) '
 || 'GROUP BY t.CD_TRANSFERENCIA, t.CD_FONTE_RECURSO ORDER BY t.CD_TRANSFERENCIA'),
('up_CP_Transferencias_FinanceirasItens', '@Transferencia, @FonteRecurso, @DataInicial, @DataFinal, @Tipo',
 'SELECT strftime(''%d/%m/%Y'', m.dt_Movimento) AS DT_MOVTO_TRANSFERENCIA, m.ds_Tipo AS DS_TP_TRANSFERENCIA, '
 || 't.cd_Aplicacao, t.nm_Aplicacao, m.vl_Movimento / 100.0 AS "VL_TRANSFERENCIA::money", '
 || '''Prefeitura Municipal de Vale Verde'' AS ds_NomePrefeitura, t.CD_UNIDADE_GESTORA, t.CD_UNIDADE_GESTORA_RECEBEDORA, '
 || 'c.ds_UnidadeGestora AS NM_UNIDADE_GESTORA_CONCESSORA, r.ds_UnidadeGestora AS NM_UNIDADE_GESTORA_RECEBEDORA, '
 || 'c.ds_UnidadeGestora AS NM_UNIDADE_ORCAMENTARIA_CONCESSORA, r.ds_UnidadeGestora AS NM_UNIDADE_ORCAMENTARIA_RECEBEDORA, '
 || 't.DS_FINALIDADE '
 || 'FROM CP_Fato_TransferenciaFinanceira t JOIN CP_Fato_MovimentoTransferencia m ON m.CD_TRANSFERENCIA = t.CD_TRANSFERENCIA '
 || 'JOIN CP_Dim_UnidadeGestora c ON c.cd_UnidadeGestora = t.CD_UNIDADE_GESTORA '
 || 'JOIN CP_Dim_UnidadeGestora r ON r.cd_UnidadeGestora = t.CD_UNIDADE_GESTORA_RECEBEDORA '
 || 'WHERE t.CD_TRANSFERENCIA = @Transferencia AND t.CD_FONTE_RECURSO = @FonteRecurso '
 || 'AND m.dt_Movimento BETWEEN @DataInicial AND @DataFinal AND @Tipo IN (0, 1) ORDER BY m.dt_Movimento'),
('Up_cp_transferencias_financeirasresumoitens', '@Transferencia, @FonteRecurso, @DataInicial, @DataFinal, @Tipo',
 'SELECT SUM(CASE WHEN m.ds_Tipo = ''Programação Inicial'' THEN m.vl_Movimento ELSE 0 END) / 100.0 AS "ProgramacaoInicial::money", '
 || '0 AS "ProgramacaoAdicional::money", 0 AS "ProgramacaoReduzida::money", '
 || 'SUM(CASE WHEN m.ds_Tipo = ''Concessão'' THEN m.vl_Movimento ELSE 0 END) / 100.0 AS "Concessoes::money", '
 || '-SUM(CASE WHEN m.ds_Tipo = ''Devolução'' THEN m.vl_Movimento ELSE 0 END) / 100.0 AS "Devolucoes::money", '
 || 'SUM(m.vl_Movimento) / 100.0 AS "Saldo::money" '
 || 'FROM CP_Fato_TransferenciaFinanceira t JOIN CP_Fato_MovimentoTransferencia m ON m.CD_TRANSFERENCIA = t.CD_TRANSFERENCIA '
 || 'WHERE t.CD_TRANSFERENCIA = @Transferencia AND t.CD_FONTE_RECURSO = @FonteRecurso '
 || 'AND m.dt_Movimento BETWEEN @DataInicial AND @DataFinal AND @Tipo IN (0, 1)');
