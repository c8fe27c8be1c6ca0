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
 || 'WHERE date(m.dt_Movimento) BETWEEN @DataInicial AND @DataFinal AND m.ds_Tipo <> ''Programação Inicial'' '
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
 || 'AND date(m.dt_Movimento) BETWEEN @DataInicial AND @DataFinal AND @Tipo IN (0, 1) ORDER BY m.dt_Movimento'),
('Up_cp_transferencias_financeirasresumoitens', '@Transferencia, @FonteRecurso, @DataInicial, @DataFinal, @Tipo',
 'SELECT SUM(CASE WHEN m.ds_Tipo = ''Programação Inicial'' THEN m.vl_Movimento ELSE 0 END) / 100.0 AS "ProgramacaoInicial::money", '
 || '0 AS "ProgramacaoAdicional::money", 0 AS "ProgramacaoReduzida::money", '
 || 'SUM(CASE WHEN m.ds_Tipo = ''Concessão'' THEN m.vl_Movimento ELSE 0 END) / 100.0 AS "Concessoes::money", '
 || '-SUM(CASE WHEN m.ds_Tipo = ''Devolução'' THEN m.vl_Movimento ELSE 0 END) / 100.0 AS "Devolucoes::money", '
 || 'SUM(m.vl_Movimento) / 100.0 AS "Saldo::money" '
 || 'FROM CP_Fato_TransferenciaFinanceira t JOIN CP_Fato_MovimentoTransferencia m ON m.CD_TRANSFERENCIA = t.CD_TRANSFERENCIA '
 || 'WHERE t.CD_TRANSFERENCIA = @Transferencia AND t.CD_FONTE_RECURSO = @FonteRecurso '
 || 'AND date(m.dt_Movimento) BETWEEN @DataInicial AND @DataFinal AND @Tipo IN (0, 1)');

-- Agreements of 2014: 60 received by the municipality (so its list pages at
-- 50 a row) and a few granted by its units, with their celebration dates,
-- grantors, beneficiaries and objects (some long), and the list procedure:
-- @UnidadeGestora -1 for every unit, @DataFinal empty for no end, @Convenio
-- "R" for received, any other text for granted.
CREATE TABLE CP_Fato_Convenio(
  UNIDADE_GESTORA int, ANO_CONVENIO_INICIAL int, NUM_CONVENIO_INICIAL varchar(20), NUMERO_TIPO_CONVENIO int,
  tipo_convenio varchar(60), dt_Celebracao varchar(10), nome_orgao_concedente varchar(120),
  nome_beneficiario varchar(120), objeto varchar(400), recebido int);
INSERT INTO CP_Fato_Convenio
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
SELECT 1 + i % 3, 2014, printf('%03d/2014', i), CASE i % 3 WHEN 0 THEN 10 WHEN 1 THEN 7 ELSE 11 END,
       CASE i % 3 WHEN 0 THEN 'Convênio' WHEN 1 THEN 'Contrato de Repasse' ELSE 'Termo de Cooperação' END,
       printf('2014-%02d-%02d', 1 + i % 12, 1 + i % 28),
       CASE i % 4 WHEN 0 THEN 'Ministério da Saúde' WHEN 1 THEN 'Ministério da Educação'
            WHEN 2 THEN 'Secretaria de Estado de Obras' ELSE 'Fundo Nacional de Assistência Social' END,
       'Município de Vale Verde',
       CASE WHEN i % 5 = 0 THEN 'Execução de obras de pavimentação, drenagem e sinalização das vias urbanas do bairro '
                                || i || ', com acompanhamento técnico e fiscalização'
            ELSE 'Aquisição de equipamentos para a unidade ' || i END,
       1 FROM n
UNION ALL
SELECT 1, 2014, printf('C%02d/2014', i), 10, 'Convênio', printf('2014-%02d-15', i), 'Prefeitura Municipal de Vale Verde',
       'Associação Comunitária ' || i, 'Apoio a atividades culturais', 0 FROM n WHERE i <= 6;

INSERT INTO lumetra_procedures(name, params, body) VALUES
('up_CP_Convenio_Nivel1', '@UnidadeGestora, @AnoCelebracao, @DataInicial, @DataFinal, @Convenio',
 'SELECT u.ds_UnidadeGestora, strftime(''%d/%m/%Y'', c.dt_Celebracao) AS data_celebracao, c.nome_orgao_concedente, '
 || 'c.tipo_convenio, c.nome_beneficiario, c.objeto, c.UNIDADE_GESTORA, c.ANO_CONVENIO_INICIAL, '
 || 'c.NUM_CONVENIO_INICIAL, c.NUMERO_TIPO_CONVENIO '
 || 'FROM CP_Fato_Convenio c JOIN CP_Dim_UnidadeGestora u ON u.cd_UnidadeGestora = c.UNIDADE_GESTORA '
 || 'WHERE c.ANO_CONVENIO_INICIAL = @AnoCelebracao '
 || 'AND (CAST(@UnidadeGestora AS int) = -1 OR c.UNIDADE_GESTORA = CAST(@UnidadeGestora AS int)) '
 || 'AND date(c.dt_Celebracao) >= replace(@DataInicial, ''/'', ''-'') '
 || 'AND (@DataFinal = '''' OR date(c.dt_Celebracao) <= replace(@DataFinal, ''/'', ''-'')) '
 || 'AND c.recebido = CASE WHEN @Convenio = ''R'' THEN 1 ELSE 0 END '
 || 'ORDER BY c.dt_Celebracao, c.NUM_CONVENIO_INICIAL');

-- The amendments of every fourth agreement received, and the detail
-- procedures: the agreement by unit, year, number and type, and its
-- amendments (the dates are given empty).
CREATE TABLE CP_Fato_ConvenioTermoAditivo(
  UNIDADE_GESTORA int, ANO_CONVENIO_INICIAL int, NUM_CONVENIO_INICIAL varchar(20), NUM_TERMO_ADITIVO int,
  ANO_TERMO_ADITIVO int, DATA_CELEBRACAO varchar(10), ALTERACAO varchar(200), DATA_TERMINO varchar(10),
  VALOR_TERMO_ADITIVO int, ARQUIVO_TERMO varchar(200));
INSERT INTO CP_Fato_ConvenioTermoAditivo
SELECT UNIDADE_GESTORA, ANO_CONVENIO_INICIAL, NUM_CONVENIO_INICIAL, k, 2014 + k / 2, printf('%02d/%02d/2015', k, 3 + k),
       CASE k WHEN 1 THEN 'Prorrogação do prazo de vigência' ELSE 'Acréscimo de valor' END,
       printf('31/12/%d', 2015 + k), CASE k WHEN 1 THEN 0 ELSE 2500000 END,
       CASE k WHEN 1 THEN 'C:\Uploads\Aditivos\' || replace(NUM_CONVENIO_INICIAL, '/', '-') || '-1.pdf' END
FROM CP_Fato_Convenio, (SELECT 1 AS k UNION ALL SELECT 2)
WHERE recebido = 1 AND CAST(substr(NUM_CONVENIO_INICIAL, 1, 3) AS int) % 4 = 0;

INSERT INTO lumetra_procedures(name, params, body) VALUES
('up_CP_Convenio_Nivel2', '@UnidadeGestora, @AnoConvenioInicial, @NumConvenioInicial, @TipoConvenio',
 'SELECT c.nome_orgao_concedente AS NOME_ORGAO_CONCEDENTE, c.NUM_CONVENIO_INICIAL AS CONVENIO, '
 || 'c.tipo_convenio AS DESC_TIPO_CONVENIO, ''18715383000140'' AS CNPJ_BENEFICIARIO, '
 || 'c.nome_beneficiario AS NOME_BENEFICIARIO, strftime(''%d/%m/%Y'', c.dt_Celebracao) AS DATA_CELEBRACAO, '
 || 'CASE WHEN c.NUMERO_TIPO_CONVENIO = 7 THEN '' /0'' ELSE ''PA-'' || c.NUM_CONVENIO_INICIAL END AS PROCESSO, '
 || 'printf(''31/12/%d'', c.ANO_CONVENIO_INICIAL + 1) AS DATA_TERMINO, '
 || '(150000 + CAST(substr(c.NUM_CONVENIO_INICIAL, 1, 3) AS int) * 1250) AS "TOTAL_CONVENIO::money", '
 || '(7500 + CAST(substr(c.NUM_CONVENIO_INICIAL, 1, 3) AS int) * 10) AS "VALOR_CONTRA_PARTIDA::money", '
 || 'c.objeto AS OBJETO, ''C:\Uploads\Convenios\'' || replace(c.NUM_CONVENIO_INICIAL, ''/'', ''-'') || ''.pdf'' AS ARQUIVO_CONVENIO '
 || 'FROM CP_Fato_Convenio c WHERE c.UNIDADE_GESTORA = @UnidadeGestora AND c.ANO_CONVENIO_INICIAL = @AnoConvenioInicial '
 || 'AND c.NUM_CONVENIO_INICIAL = @NumConvenioInicial AND c.NUMERO_TIPO_CONVENIO = @TipoConvenio'),
('up_CP_Convenio_Termos_Aditivos_Nivel2', '@UnidadeGestora, @DataInicial, @DataFinal, @AnoConvenioInicial, @NumConvenioInicial',
 'SELECT NUM_TERMO_ADITIVO, ANO_TERMO_ADITIVO, DATA_CELEBRACAO, ALTERACAO, DATA_TERMINO, '
 || 'VALOR_TERMO_ADITIVO / 100.0 AS "VALOR_TERMO_ADITIVO::money", ARQUIVO_TERMO FROM CP_Fato_ConvenioTermoAditivo '
 || 'WHERE UNIDADE_GESTORA = @UnidadeGestora AND ANO_CONVENIO_INICIAL = @AnoConvenioInicial '
 || 'AND NUM_CONVENIO_INICIAL = @NumConvenioInicial AND COALESCE(@DataInicial, @DataFinal, '''') = '''' '
 || 'ORDER BY NUM_TERMO_ADITIVO');

-- Voluntary transfers received: the revenue of the transfer and agreement
-- sources (02 from the state, 05 from the Union), with the origin of each
-- receiving nature (the transfers of the Union or of the state it lies
-- under), also in 2018 (the last band of the list's procedures).
-- The list groups by origin and source (its nature id 0: every nature); a
-- source's detail by application code and category, whose levels the
-- multi-level revenue procedures list.
CREATE TABLE CP_Dim_OrigemTransferencia(id_NaturezaReceita int PRIMARY KEY, Origem varchar(40), cd_Origem int);
INSERT INTO CP_Dim_OrigemTransferencia VALUES (19, 'União', 1), (22, 'Estado', 2), (28, 'União', 1);
CREATE TEMP TABLE demo_transferencia_2018 AS
  SELECT * FROM CP_Fato_Receita WHERE nr_Ano = 2015 AND cd_FonteRecurso IN ('02', '05');
UPDATE demo_transferencia_2018 SET nr_Ano = 2018;
INSERT INTO CP_Fato_Receita SELECT * FROM demo_transferencia_2018;

-- Forecast amounts sit in month 0 and collections in months 1 to 12, so the
-- sixteen sums need no month test of their own.
INSERT INTO lumetra_procedures(name, params, body)
WITH campos(n) AS (VALUES ('vl_ReceitaPrevista'), ('vl_PrevDedFundeb'), ('vl_PrevDedRenuncia'),
    ('vl_PrevDedRestituicao'), ('vl_PrevDedDescontoConcedido'), ('vl_PrevDedCompensacao'),
    ('vl_PrevDedOutrasDeducoes'), ('vl_PrevDedRetificacao'), ('vl_ReceitaArrecadada'), ('vl_DedFundeb'),
    ('vl_DedRenuncia'), ('vl_DedRestituicao'), ('vl_DedDescontoConcedido'), ('vl_DedCompensacao'),
    ('vl_DedOutrasDeducoes'), ('vl_DedRetificacao')),
  valores(cols) AS (SELECT group_concat('SUM(f.' || n || ') / 100.0 AS "' || n || '::money"', ', ') FROM campos),
  origem(src) AS (SELECT
  ' FROM CP_Fato_Receita f JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora '
  || 'JOIN CP_Dim_NaturezaReceitaAcima oa ON oa.id_NaturezaReceita = f.id_NaturezaReceita '
  || 'JOIN CP_Dim_OrigemTransferencia o ON o.id_NaturezaReceita = oa.id_Acima '
  || 'JOIN CP_Dim_NaturezaReceitaAcima a ON a.id_NaturezaReceita = f.id_NaturezaReceita '
  || 'JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = a.id_Acima AND n.nr_Nivel = 1 '
  || 'WHERE f.nr_Ano = CAST(@Ano AS int) '
  || 'AND (f.nr_Mes = 0 OR f.nr_Mes BETWEEN CAST(@MesInicial AS int) AND CAST(@MesFinal AS int)) '
  || 'AND (CAST(@UnidadeGestora AS int) = -1 OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)) '),
  lista(p) AS (VALUES ('up_CP_TransferenciaVoluntaria_Recebido_ANTES_NBCASP'),
    ('up_CP_TransferenciaVoluntaria_Recebido_NBCASP'), ('up_CP_TransferenciaVoluntaria_Recebido_NBCASP_APOS_2017')),
  detalhe(p) AS (VALUES ('up_CP_TransferenciaVoluntariaRecebida_NBCASP_Detalhamento'),
    ('up_CP_TransferenciaVoluntariaRecebida_NBCASP_Detalhamento_APOS_2017'))
SELECT p, '@UnidadeGestora, @Ano, @MesInicial, @MesFinal, @Origem',
       'SELECT o.Origem, f.cd_FonteRecurso, (SELECT s.ds_FonteRecurso FROM CP_Dim_FonteRecurso s '
       || 'WHERE s.cd_FonteRecurso = f.cd_FonteRecurso) AS ds_FonteRecurso, '
       || '0 AS id_NaturezaReceitaNivel, '
       || (SELECT cols FROM valores) || (SELECT src FROM origem)
       || 'AND (CAST(@Origem AS int) = -1 OR o.cd_Origem = CAST(@Origem AS int)) '
       || 'GROUP BY o.cd_Origem, f.cd_FonteRecurso ORDER BY o.cd_Origem, f.cd_FonteRecurso'
FROM lista
UNION ALL
SELECT p, '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @cdFonteRecurso, @idNaturezaReceita, @Origem',
       'SELECT f.cd_FonteRecurso, f.cd_Aplicacao, (SELECT ap.nm_Aplicacao FROM CP_Dim_Aplicacao ap '
       || 'WHERE ap.cd_Aplicacao = f.cd_Aplicacao) AS nm_Aplicacao, n.id_NaturezaReceita, '
       || (SELECT cols FROM valores) || (SELECT src FROM origem)
       || 'AND f.cd_FonteRecurso = @cdFonteRecurso '
       || 'AND CAST(@idNaturezaReceita AS int) IN (0, n.id_NaturezaReceita) '
       || 'AND (CAST(@Origem AS int) IN (-1, 0) OR o.cd_Origem = CAST(@Origem AS int)) '
       || 'GROUP BY f.cd_Aplicacao, n.id_NaturezaReceita ORDER BY f.cd_Aplicacao, n.id_NaturezaReceita'
FROM detalhe;

-- The agreements' and their amendments' documents, as the detail page names them.
INSERT OR IGNORE INTO demo_upload_documents
SELECT 'Financeira/Convenios', replace(NUM_CONVENIO_INICIAL, '/', '-') || '.pdf' FROM CP_Fato_Convenio;
INSERT OR IGNORE INTO demo_upload_documents
SELECT 'Financeira/ConveniosTermosAditivos', replace(ARQUIVO_TERMO, 'C:\Uploads\Aditivos\', '')
FROM CP_Fato_ConvenioTermoAditivo WHERE ARQUIVO_TERMO <> '';
