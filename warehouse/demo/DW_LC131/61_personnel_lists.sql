-- The personnel lists of the demo municipality, Vale Verde: the bond
-- versions of the competences, 300 active persons over October to December
-- 2015 in every bond kind (terminations, leaves, loans out and in, rows
-- without a bond name), the created and filled posts by post and regime with
-- the laws that created them, and a dozen retired persons with their pay
-- (one without pay in the competence, one paid for two posts, Null
-- 13th-salary values). The procedures of the active list, its export and
-- the retired list read them.

-- Admission days before 2014 (the retired persons' pay reads them).
INSERT OR IGNORE INTO GP_Dim_Tempo
WITH RECURSIVE dias(d) AS (SELECT '1975-01-01' UNION ALL SELECT date(d, '+1 day') FROM dias WHERE d < '2013-12-31')
SELECT CAST(strftime('%Y%m%d', d) AS int), d, CAST(strftime('%Y', d) AS int), CAST(strftime('%m', d) AS int),
       CAST(strftime('%d', d) AS int)
FROM dias;

CREATE TABLE IF NOT EXISTS GP_Dim_VinculoEmpregaticio(
  cd_VinculoEmpregaticio int, ds_VinculoEmpregaticio varchar(60), nr_Ano int, nr_Mes int);
INSERT INTO GP_Dim_VinculoEmpregaticio
SELECT v.cd, v.ds, 2015, m.mes
FROM (SELECT 1 AS cd, 'EFETIVOS' AS ds UNION ALL SELECT 2, 'COMISSIONADOS' UNION ALL SELECT 6, 'ESTAGIARIOS'
      UNION ALL SELECT 7, 'TEMPORARIOS' UNION ALL SELECT 8, 'AGENTE POLITICO' UNION ALL SELECT 9, 'MENOR APRENDIZ'
      UNION ALL SELECT 10, 'APOSENTADO') v
JOIN (SELECT 10 AS mes UNION ALL SELECT 11 UNION ALL SELECT 12) m;

-- The staffing table: the law of each post and its posts by regime.
ALTER TABLE GP_Dim_CargoCAD ADD COLUMN nr_LeiCargo varchar(20);
ALTER TABLE GP_Dim_CargoCAD ADD COLUMN dt_LeiCargo datetime;
UPDATE GP_Dim_CargoCAD SET nr_LeiCargo = 'Lei ' || (1200 + cd_Cargo % 97) || '/' || (1990 + cd_Cargo % 23),
  dt_LeiCargo = printf('%04d-%02d-%02d', 1990 + cd_Cargo % 23, 1 + cd_Cargo % 12, 1 + cd_Cargo % 28)
WHERE id_CargoCAD > 0;
-- The law of one post was never recorded.
UPDATE GP_Dim_CargoCAD SET nr_LeiCargo = NULL, dt_LeiCargo = NULL WHERE cd_Cargo = 304;

CREATE TABLE IF NOT EXISTS GP_Dim_QuadroVagas(
  dt_competencia int, cd_cargo int, ds_TipoCargo varchar(60), nr_vagasCriadas int, nr_vagasPreenchidas int);
INSERT INTO GP_Dim_QuadroVagas
SELECT c.dt, g.cd_Cargo, CASE WHEN g.cd_Cargo = 203 THEN 'COMISSIONADO' WHEN g.cd_Cargo = 304 THEN NULL ELSE 'EFETIVO' END,
       (SELECT COUNT(*) FROM GP_Fato_LC131 f WHERE f.id_CargoCAD = g.id_CargoCAD AND f.dt_Competencia = c.dt) + 1 + g.cd_Cargo % 4,
       (SELECT COUNT(*) FROM GP_Fato_LC131 f WHERE f.id_CargoCAD = g.id_CargoCAD AND f.dt_Competencia = c.dt)
FROM GP_Dim_CargoCAD g JOIN (SELECT 20151031 AS dt UNION ALL SELECT 20151130 UNION ALL SELECT 20151231) c
WHERE g.id_CargoCAD > 0;
-- Temporary posts, created by the same law as the permanent ones.
INSERT INTO GP_Dim_QuadroVagas SELECT dt_competencia, cd_cargo, 'TEMPORÁRIO', 2, 1 FROM GP_Dim_QuadroVagas
WHERE cd_cargo IN (201, 303) AND ds_TipoCargo = 'EFETIVO';

-- The retired persons: outside the department tree and the entity's totals.
INSERT OR IGNORE INTO GP_Dim_Lotacao VALUES (90, '90', 'INATIVOS E PENSIONISTAS', NULL, NULL, -1);
CREATE TABLE IF NOT EXISTS GP_Dim_Aposentadoria(
  id_Pessoa int, id_CargoCAD int, dt_Aposentadoria datetime, ds_RegimeAposentadoria varchar(60));
CREATE TEMP TABLE demo_aposentado(n int, nome text, cargo int, dt text, regime text);
INSERT INTO demo_aposentado VALUES
  (1, 'ANTÔNIO CARLOS PEREIRA', 5, '2010-03-01', 'Regime Próprio de Previdência'),
  (2, 'BENEDITA SOUZA LIMA', 8, '2008-07-15', 'Regime Próprio de Previdência'),
  (3, 'CLÁUDIO MORAES', 1, '2012-01-10', 'Regime Geral de Previdência'),
  (4, 'DORALICE FERREIRA', 9, '2009-11-30', 'Regime Próprio de Previdência'),
  (5, 'EDSON RIBEIRO', 12, '2011-05-02', 'Regime Geral de Previdência'),
  (6, 'FÁTIMA D''AVILA NUNES', 5, '2014-02-01', 'Regime Próprio de Previdência'),
  (7, 'GERALDO MATOS', 3, '2007-09-09', 'Regime Próprio de Previdência'),
  (8, 'HELENA CASTRO', 6, '2013-08-20', NULL),
  (9, 'IVO BATISTA', 10, NULL, 'Regime Geral de Previdência'),
  (10, 'JOSEFA ALMEIDA', 2, '2015-06-30', 'Regime Próprio de Previdência'),
  (11, 'LUIZ GONZAGA TEIXEIRA', 4, '2006-04-18', 'Regime Próprio de Previdência'),
  (12, 'MARIA APARECIDA ROCHA', 11, '2005-12-01', 'Regime Geral de Previdência');
INSERT OR IGNORE INTO GP_Dim_Pessoa
SELECT 900 + n, 9000 + n, 90000 + n * 13, 1, nome, 10 FROM demo_aposentado;
INSERT INTO GP_Dim_Aposentadoria SELECT 900 + n, cargo, dt, regime FROM demo_aposentado;
-- Pay of the three competences; person 12 has none above 0, person 2 is
-- paid for two posts, person 5 has Null 13th-salary values.
INSERT INTO GP_Fato_LC131(dt_Competencia, id_Pessoa, id_Lotacao, id_CargoCAD, id_Empresa, dt_Admissao, vl_Base,
  vl_Base13, vl_Proventos, vl_Proventos13, vl_Vantagens, vl_Vantagens13, vl_Descontos, vl_Descontos13, vl_Liquido,
  vl_Liquido13)
SELECT c.dt, 900 + a.n, 90, a.cargo, NULL, (1975 + a.n) * 10000 + 301,
       CASE WHEN a.n = 12 THEN 0 ELSE 2100 + a.n * 150 END, CASE WHEN a.n = 5 THEN NULL ELSE 0 END,
       CASE WHEN a.n = 12 THEN 0 ELSE 2100 + a.n * 150 END, CASE WHEN a.n = 5 THEN NULL ELSE 0 END,
       CASE WHEN a.n % 4 = 0 AND a.n <> 12 THEN 120.5 ELSE 0 END, CASE WHEN a.n = 5 THEN NULL ELSE 0 END,
       CASE WHEN a.n = 12 THEN 0 ELSE round((2100 + a.n * 150) * 0.11, 2) END, CASE WHEN a.n = 5 THEN NULL ELSE 0 END,
       CASE WHEN a.n = 12 THEN 0 ELSE round((2100 + a.n * 150) * 0.89 + (a.n % 4 = 0) * 120.5, 2) END,
       CASE WHEN a.n = 5 THEN NULL ELSE 0 END
FROM demo_aposentado a JOIN (SELECT 20151031 AS dt UNION ALL SELECT 20151130 UNION ALL SELECT 20151231) c;
INSERT INTO GP_Fato_LC131(dt_Competencia, id_Pessoa, id_Lotacao, id_CargoCAD, id_Empresa, dt_Admissao, vl_Base,
  vl_Base13, vl_Proventos, vl_Proventos13, vl_Vantagens, vl_Vantagens13, vl_Descontos, vl_Descontos13, vl_Liquido,
  vl_Liquido13)
SELECT dt, 902, 90, 1, NULL, 19770301, 900, 0, 900, 0, 0, 0, 99, 0, 801, 0
FROM (SELECT 20151031 AS dt UNION ALL SELECT 20151130 UNION ALL SELECT 20151231);
DROP TABLE demo_aposentado;

-- The active staff as the list procedures deliver them: 300 persons, one
-- row per person and competence, some admitted in November, some
-- terminated in November, on leave, loaned out or received.
CREATE TABLE IF NOT EXISTS GP_Rel_ServidoresAtivos(
  dt_Competencia varchar(8), Nome varchar(120), Matricula int, Contrato int, cd_pessoa int, Cargo varchar(120),
  Lotacao varchar(120), in_SituacaoFuncional int, dt_Rescisao varchar(8), Vinculo varchar(60), dt_Admissao varchar(10),
  vl_Base money, vl_Proventos money, vl_Vantagens money, vl_Descontos money, vl_Liquido money, cd_Cedencia int);
CREATE TEMP TABLE demo_prenome(i int, nome text);
INSERT INTO demo_prenome VALUES
  (0, 'ADRIANA'), (1, 'BEATRIZ'), (2, 'CAIO'), (3, 'DÉBORA'), (4, 'EDUARDO'), (5, 'FLÁVIA'), (6, 'GUSTAVO'),
  (7, 'HELOÍSA'), (8, 'IGOR'), (9, 'JÚLIA'), (10, 'LEONARDO'), (11, 'MARIANA'), (12, 'NICOLAS'), (13, 'OLÍVIA'),
  (14, 'PEDRO'), (15, 'RENATA'), (16, 'SAMUEL'), (17, 'TATIANE'), (18, 'VINÍCIUS'), (19, 'YASMIN');
CREATE TEMP TABLE demo_familia(i int, nome text);
INSERT INTO demo_familia VALUES
  (0, 'ARAÚJO'), (1, 'BARROS'), (2, 'CARVALHO'), (3, 'DIAS'), (4, 'ESTEVES'), (5, 'FONSECA'), (6, 'GOMES'),
  (7, 'MENDES'), (8, 'NASCIMENTO'), (9, 'OLIVEIRA'), (10, 'PINTO'), (11, 'RAMOS'), (12, 'SANTANA'), (13, 'TAVARES'),
  (14, 'VIEIRA');
CREATE TEMP TABLE demo_lotacao(i int, nome text);
INSERT INTO demo_lotacao SELECT ROW_NUMBER() OVER (ORDER BY id_Lotacao) - 1, nm_Lotacao FROM GP_Dim_Lotacao WHERE nr_Nivel = 3;
CREATE TEMP TABLE demo_cargo(i int, nome text, salario real);
INSERT INTO demo_cargo SELECT ROW_NUMBER() OVER (ORDER BY id_CargoCAD) - 1, ds_Cargo, 1500 + cd_Cargo * 9 FROM GP_Dim_CargoCAD
WHERE id_CargoCAD > 0;
INSERT INTO GP_Rel_ServidoresAtivos
WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 300),
  pessoa AS (
    SELECT n, (SELECT nome FROM demo_prenome WHERE i = n % 20) || ' ' || (SELECT nome FROM demo_familia WHERE i = (n / 20) % 15)
             || CASE WHEN n > 150 THEN ' FILHO' ELSE '' END AS nome,
           CASE n % 10 WHEN 0 THEN 'COMISSIONADOS' WHEN 1 THEN 'ESTAGIARIOS' WHEN 2 THEN 'TEMPORARIOS'
                       WHEN 3 THEN CASE WHEN n % 30 = 3 THEN 'AGENTE POLITICO' ELSE 'EFETIVOS' END
                       WHEN 4 THEN CASE WHEN n % 20 = 4 THEN 'MENOR APRENDIZ' ELSE 'EFETIVOS' END
                       WHEN 9 THEN CASE WHEN n % 50 = 49 THEN NULL ELSE 'EFETIVOS' END
                       ELSE 'EFETIVOS' END AS vinculo,
           CASE WHEN n % 23 = 0 THEN 1 WHEN n % 29 = 0 THEN 2 ELSE 0 END AS situacao,
           CASE WHEN n % 29 = 0 THEN 0 WHEN n % 31 = 0 THEN 1 ELSE NULL END AS cedencia,
           (SELECT nome FROM demo_lotacao WHERE i = n % (SELECT COUNT(*) FROM demo_lotacao)) AS lotacao,
           (SELECT nome FROM demo_cargo WHERE i = n % 12) AS cargo,
           (SELECT salario FROM demo_cargo WHERE i = n % 12) AS salario
    FROM k),
  competencia(dt, mes) AS (SELECT '20151031', 10 UNION ALL SELECT '20151130', 11 UNION ALL SELECT '20151231', 12)
SELECT c.dt, p.nome, 20000 + p.n * 7, 1 + (p.n % 13 = 0), 7000 + p.n, p.cargo, p.lotacao,
       CASE WHEN p.cedencia = 1 THEN 0 ELSE p.situacao END,
       CASE WHEN p.n % 37 = 0 THEN '20151115' END,
       p.vinculo,
       printf('%02d/%02d/%04d', 1 + p.n % 28, 1 + p.n % 12, CASE WHEN p.n % 41 = 0 THEN 2015 ELSE 1995 + p.n % 20 END),
       round(p.salario * (1 + (p.n % 5) * 0.02), 2),
       round(p.salario * (1 + (p.n % 5) * 0.02) + (p.n % 3) * 75.3, 2),
       CASE WHEN p.n % 6 = 0 THEN 47.62 ELSE 0 END,
       round((p.salario * (1 + (p.n % 5) * 0.02) + (p.n % 3) * 75.3) * 0.11, 2),
       round((p.salario * (1 + (p.n % 5) * 0.02) + (p.n % 3) * 75.3) * 0.89 + CASE WHEN p.n % 6 = 0 THEN 47.62 ELSE 0 END, 2),
       p.cedencia
FROM pessoa p JOIN competencia c
-- Admitted in November 2015: no October row; terminated in November: no December row.
WHERE NOT (p.n % 41 = 0 AND c.mes = 10) AND NOT (p.n % 37 = 0 AND c.mes = 12);
DROP TABLE demo_prenome;
DROP TABLE demo_familia;
DROP TABLE demo_lotacao;
DROP TABLE demo_cargo;

-- The list procedures. The bond lists are the parameter row's; the demo's
-- rows carry their bond name, which the filter compares.
INSERT INTO lumetra_procedures(name, params, body)
WITH campos(c) AS (SELECT
  'dt_Competencia, Nome, Matricula, Contrato, cd_pessoa, Cargo, Lotacao, in_SituacaoFuncional, dt_Rescisao, Vinculo, '
  || 'dt_Admissao, vl_Base, vl_Proventos, vl_Vantagens, vl_Descontos, vl_Liquido '),
  filtro(f) AS (SELECT
  'FROM GP_Rel_ServidoresAtivos WHERE dt_Competencia BETWEEN @Inicio AND @Fim '
  || 'AND (COALESCE(@Nome, '''') = '''' OR Nome LIKE ''%'' || @Nome || ''%'') '
  || 'AND (COALESCE(@Vinculo, '''') IN ('''', ''TODOS'') OR Vinculo = @Vinculo) '
  || 'AND (COALESCE(@LotacaoCargo, '''') = '''' OR (@iLotacaoCargo = 1 AND Lotacao = @LotacaoCargo) '
  || 'OR (@iLotacaoCargo = 2 AND Cargo = @LotacaoCargo)) '
  || 'AND COALESCE(@Unidade, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, @Agentes, '''') IS NOT NULL ')
SELECT 'up_GP_LC131_Servidores_Ativo',
  '@Unidade, @Inicio, @Nome, @Vinculo, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, @Aprendizes, @Agentes, '
  || '@LotacaoCargo, @iLotacaoCargo, @Fim',
  'SELECT ' || c || f || 'AND COALESCE(@Aprendizes, '''') IS NOT NULL ORDER BY Nome, Matricula, dt_Competencia'
FROM campos, filtro
UNION ALL SELECT 'up_GP_LC131_Servidores_cedidos_recebidos', '@Inicio, @Fim, @Nome, @Direcao',
  'SELECT ' || c || 'FROM GP_Rel_ServidoresAtivos WHERE dt_Competencia BETWEEN @Inicio AND @Fim '
  || 'AND cd_Cedencia IS NOT NULL AND (@Direcao = -1 OR cd_Cedencia = @Direcao) '
  || 'AND (COALESCE(@Nome, '''') = '''' OR Nome LIKE ''%'' || @Nome || ''%'') ORDER BY Nome, dt_Competencia'
FROM campos
UNION ALL SELECT 'up_GP_LC131_Servidores_Ativo_Obtem_Dados_Relatorio',
  '@Unidade, @Inicio, @Nome, @Vinculo, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, @Agentes, '
  || '@LotacaoCargo, @iLotacaoCargo',
  'SELECT group_concat(linha, '''') AS report_result FROM (SELECT Nome || '';'' || printf(''%08d'', Matricula) '
  || '|| '' / '' || Contrato || '';'' || Cargo || '';'' || Lotacao || '';'' || COALESCE(Vinculo, ''NÃO INFORMADO'') '
  || '|| '';'' || CASE WHEN in_SituacaoFuncional = 1 THEN ''Licença/Afastamento'' WHEN in_SituacaoFuncional = 2 '
  || 'THEN ''Cedência'' ELSE ''Em atividade'' END || '';'' || dt_Admissao || '';'' '
  || '|| replace(printf(''%.2f'', vl_Base), ''.'', '','') || '';'' || replace(printf(''%.2f'', vl_Proventos), ''.'', '','') '
  || '|| '';'' || replace(printf(''%.2f'', vl_Vantagens), ''.'', '','') || '';'' '
  || '|| replace(printf(''%.2f'', vl_Proventos + vl_Vantagens), ''.'', '','') || '';'' '
  || '|| replace(printf(''%.2f'', vl_Descontos), ''.'', '','') || '';'' || replace(printf(''%.2f'', vl_Liquido), ''.'', '','') '
  || '|| ''#'' AS linha FROM GP_Rel_ServidoresAtivos WHERE dt_Competencia = (SELECT MIN(dt_Competencia) '
  || 'FROM GP_Rel_ServidoresAtivos WHERE dt_Competencia >= @Inicio) '
  || 'AND (COALESCE(@Nome, '''') = '''' OR Nome LIKE ''%'' || @Nome || ''%'') '
  || 'AND (COALESCE(@Vinculo, '''') IN ('''', ''TODOS'') OR Vinculo = @Vinculo) '
  || 'AND (COALESCE(@LotacaoCargo, '''') = '''' OR (@iLotacaoCargo = 1 AND Lotacao = @LotacaoCargo) '
  || 'OR (@iLotacaoCargo = 2 AND Cargo = @LotacaoCargo)) '
  || 'AND COALESCE(@Unidade, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, @Agentes, '''') IS NOT NULL '
  || 'ORDER BY Nome, Matricula)'
FROM campos
UNION ALL SELECT 'up_GP_LC131_QuadroVagas', '@in_Data',
  'SELECT ds_TipoCargo AS Regime, SUM(nr_vagasCriadas) AS VagasCriadas, SUM(nr_vagasPreenchidas) AS VagasPreenchidas '
  || 'FROM GP_Dim_QuadroVagas WHERE dt_competencia = CAST(@in_Data AS int) GROUP BY ds_TipoCargo ORDER BY ds_TipoCargo'
FROM campos
UNION ALL SELECT 'up_GP_LC131_Servidores_Inativos', '@Unidade, @in_Data, @Nome',
  'SELECT p.cd_Matricula AS Matricula, p.nm_Pessoa AS Nome, p.sq_Contrato AS Contrato, c.ds_Cargo AS Cargo, '
  || 'a.dt_Aposentadoria AS DataAposentadoria, a.ds_RegimeAposentadoria AS RegimeAposentadoria '
  || 'FROM GP_Dim_Aposentadoria a JOIN GP_Dim_Pessoa p ON p.id_Pessoa = a.id_Pessoa '
  || 'LEFT JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = a.id_CargoCAD '
  || 'WHERE date(COALESCE(a.dt_Aposentadoria, ''1900-01-01'')) <= substr(@in_Data, 1, 4) || ''-'' || substr(@in_Data, 5, 2) || ''-'' || substr(@in_Data, 7, 2) '
  || 'AND (COALESCE(@Nome, '''') = '''' OR p.nm_Pessoa LIKE ''%'' || @Nome || ''%'') AND COALESCE(@Unidade, '''') IS NOT NULL '
  || 'ORDER BY p.nm_Pessoa'
FROM campos;
