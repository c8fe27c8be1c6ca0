-- Revenue below the sub-items and by day, for the demo municipality: the
-- natures of levels 7 and 8 under two sub-items of 60_revenue.sql (the FPM
-- share and the income tax withheld on salaries), whose facts move down to
-- them; the procedure of the revenue page by level and nature id; and the
-- daily collections of January and February of 2012 and 2014 with the two
-- daily revenue procedures.

INSERT INTO CP_Dim_NaturezaReceita(id_NaturezaReceita, id_NaturezaReceitaPai, nr_Nivel, cd_CategoriaNivel1,
  cd_CategoriaNivel2, cd_CategoriaNivel3, cd_CategoriaNivel4, cd_CategoriaNivel5, cd_CategoriaNivel6,
  cd_CategoriaNivel7, cd_CategoriaNivel8, cd_NaturezaReceita, ds_NaturezaReceita) VALUES
  (31, 21, 7, 1, 7, 2, 1, 1, 2, 1, NULL, '1.7.2.1.01.02.01', 'FPM - Cota Mensal'),
  (32, 21, 7, 1, 7, 2, 1, 1, 2, 2, NULL, '1.7.2.1.01.02.02', 'FPM - Cota Extra de Dezembro'),
  (33, 31, 8, 1, 7, 2, 1, 1, 2, 1, 1, '1.7.2.1.01.02.01.01', 'Cota Mensal - Principal'),
  (34, 31, 8, 1, 7, 2, 1, 1, 2, 1, 2, '1.7.2.1.01.02.01.02', 'Cota Mensal - Ajustes Trimestrais'),
  (35, 32, 8, 1, 7, 2, 1, 1, 2, 2, 1, '1.7.2.1.01.02.02.01', 'Cota Extra - Principal'),
  (36, 8, 7, 1, 1, 1, 2, 4, 31, 1, NULL, '1.1.1.2.04.31.01', 'IRRF - Servidores Ativos'),
  (37, 8, 7, 1, 1, 1, 2, 4, 31, 2, NULL, '1.1.1.2.04.31.02', 'IRRF - Inativos e Pensionistas'),
  (38, 36, 8, 1, 1, 1, 2, 4, 31, 1, 1, '1.1.1.2.04.31.01.01', 'Servidores Ativos - Principal'),
  (39, 37, 8, 1, 1, 1, 2, 4, 31, 2, 1, '1.1.1.2.04.31.02.01', 'Inativos e Pensionistas - Principal');

INSERT INTO CP_Dim_NaturezaReceitaAcima
WITH RECURSIVE acima(id, acima) AS (
  SELECT id_NaturezaReceita, id_NaturezaReceita FROM CP_Dim_NaturezaReceita WHERE id_NaturezaReceita >= 31
  UNION ALL SELECT a.id, n.id_NaturezaReceitaPai FROM acima a JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = a.acima
  WHERE n.id_NaturezaReceitaPai <> 0)
SELECT id, acima FROM acima;

-- The FPM share: the forecast and the monthly quota on its principal, every
-- third month's adjustment apart, December's extra quota; the income tax:
-- active staff in even months (and the forecast), the retired in odd ones.
UPDATE CP_Fato_Receita SET id_NaturezaReceita = CASE
    WHEN id_NaturezaReceita = 21 AND nr_Mes = 12 THEN 35
    WHEN id_NaturezaReceita = 21 AND nr_Mes > 0 AND nr_Mes % 3 = 0 THEN 34
    WHEN id_NaturezaReceita = 21 THEN 33
    WHEN nr_Mes % 2 = 0 THEN 38
    ELSE 39 END
WHERE id_NaturezaReceita IN (21, 8);

-- The page by level and nature id: the natures of level @Nivel below the
-- nature @iidNaturezaReceita (0: below none), in every year alike.
INSERT INTO lumetra_procedures(name, params, body)
SELECT 'up_CP_ReceitaNaturezaNiveis', '@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @iidNaturezaReceita',
       'SELECT n.id_NaturezaReceita AS Id_NaturezaReceita, n.cd_NaturezaReceita, n.ds_NaturezaReceita AS ds_CatEconomica, '
       || substr(body, instr(body, 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_ReceitaPrevista'),
                 instr(body, ' FROM CP_Fato_Receita') - instr(body, 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_ReceitaPrevista'))
       || ' FROM CP_Fato_Receita f JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora '
       || 'JOIN CP_Dim_NaturezaReceitaAcima a ON a.id_NaturezaReceita = f.id_NaturezaReceita '
       || 'JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = a.id_Acima '
       || 'WHERE f.nr_Ano = CAST(@Ano AS int) AND (f.nr_Mes = 0 OR f.nr_Mes BETWEEN CAST(@MesInicial AS int) AND CAST(@MesFinal AS int)) '
       || 'AND (CAST(@UnidadeGestora AS int) = -1 OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)) '
       || 'AND (TRIM(@FonteRecurso) = ''-1'' OR f.cd_FonteRecurso = @FonteRecurso) '
       || 'AND n.nr_Nivel = CAST(@Nivel AS int) AND (CAST(@iidNaturezaReceita AS int) = 0 OR EXISTS (SELECT 1 FROM '
       || 'CP_Dim_NaturezaReceitaAcima b WHERE b.id_NaturezaReceita = n.id_NaturezaReceita '
       || 'AND b.id_Acima = CAST(@iidNaturezaReceita AS int))) '
       || 'GROUP BY n.id_NaturezaReceita ORDER BY n.cd_NaturezaReceita'
FROM lumetra_procedures WHERE name = 'up_CP_ReceitaCategoriaFoRecurso';

-- Daily collections: every day of January and February of 2012 and 2014,
-- five natures a day in their units and sources (gross, deductions, net in
-- cents); the FPM quota bears the FUNDEB deduction, the IPTU a refund that
-- is reversed on the 10th.
CREATE TABLE CP_Fato_ReceitaDiaria(
  dt_Arrecadacao date, ID_UnidadeGestora int, id_NaturezaReceita int, cd_FonteRecurso varchar(10), cd_Aplicacao int,
  vl_Bruto int, vl_Deducao int);
CREATE TEMP TABLE demo_diaria(id int, ug int, fonte text, aplicacao int, bruto int, deducao int);
INSERT INTO demo_diaria VALUES
  (6, 1, '01', 1100000, 1450000, 72500),
  (12, 1, '01', 1100000, 980050, 9800),
  (24, 2, '02', 2200000, 1680000, 336000),
  (33, 1, '05', 2200000, 2310000, 462000),
  (38, 1, '01', 0, 255025, 0);
INSERT INTO CP_Fato_ReceitaDiaria
WITH RECURSIVE dias(d) AS (
  SELECT '2012-01-01' UNION ALL SELECT date(d, '+1 day') FROM dias WHERE d < '2014-02-28')
SELECT d, r.ug, r.id, r.fonte, r.aplicacao,
       r.bruto + 1000 * CAST(strftime('%d', d) AS int),
       CASE WHEN r.id = 6 AND strftime('%d', d) = '10' THEN -r.deducao ELSE r.deducao END
FROM dias CROSS JOIN demo_diaria r
WHERE strftime('%m', d) IN ('01', '02') AND strftime('%Y', d) IN ('2012', '2014');

INSERT INTO lumetra_procedures(name, params, body)
WITH origem(src) AS (SELECT
  'FROM CP_Fato_ReceitaDiaria f JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora '
  || 'JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = f.id_NaturezaReceita '
  || 'JOIN CP_Dim_FonteRecurso s ON s.cd_FonteRecurso = f.cd_FonteRecurso '
  || 'JOIN CP_Dim_Aplicacao ap ON ap.cd_Aplicacao = f.cd_Aplicacao '
  -- The host writes the dates DD/MM/YYYY; -1 leaves an end open.
  || 'WHERE (TRIM(@DataInicial) = ''-1'' OR date(f.dt_Arrecadacao) >= substr(@DataInicial, 7, 4) || ''-'' || substr(@DataInicial, 4, 2) || ''-'' || substr(@DataInicial, 1, 2)) '
  || 'AND (TRIM(@DataFinal) = ''-1'' OR date(f.dt_Arrecadacao) <= substr(@DataFinal, 7, 4) || ''-'' || substr(@DataFinal, 4, 2) || ''-'' || substr(@DataFinal, 1, 2)) '
  || 'AND (CAST(@UnidadeGestora AS int) = -1 OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)) '
  || 'AND @IdSituacaoEmergencia IS NOT NULL '),
  valores(cols) AS (SELECT
  'f.vl_Bruto / 100.0 AS "vlReceitaArrecadadaBruta::money", f.vl_Deducao / 100.0 AS "vlDedTotal::money", '
  || '(f.vl_Bruto - f.vl_Deducao) / 100.0 AS "vlReceitaArrecadadaLiquida::money" ')
SELECT 'up_CP_ReceitaDiaria', '@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia = ''-1''',
       'SELECT f.dt_Arrecadacao AS "dt_DiaMesAno::datetime", n.cd_CategoriaNivel1, n.cd_CategoriaNivel2, '
       || 'n.cd_CategoriaNivel3, n.cd_CategoriaNivel4, IFNULL(n.cd_CategoriaNivel5, 0) AS cd_CategoriaNivel5, '
       || 'IFNULL(n.cd_CategoriaNivel6, 0) AS cd_CategoriaNivel6, IFNULL(n.cd_CategoriaNivel7, 0) AS cd_CategoriaNivel7, '
       || 'IFNULL(n.cd_CategoriaNivel8, 0) AS cd_CategoriaNivel8, n.ds_NaturezaReceita AS ds_CatEconomica, '
       || 'u.ds_UnidadeGestora, ' || (SELECT cols FROM valores) || (SELECT src FROM origem)
       || 'AND date(f.dt_Arrecadacao) < ''2013-01-01'' ORDER BY f.dt_Arrecadacao, n.cd_NaturezaReceita, u.cd_UnidadeGestora'
UNION ALL
SELECT 'up_CP_ReceitaDiaria_NBCASP', '@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia = ''-1''',
       'SELECT f.dt_Arrecadacao AS "dt_DiaMesAno::datetime", n.cd_NaturezaReceita, n.ds_NaturezaReceita AS ds_CatEconomica, '
       || 'u.ds_UnidadeGestora, s.ds_FonteRecurso, 1 AS vaiMostrarColuna, ap.nm_Aplicacao, ' || (SELECT cols FROM valores)
       || (SELECT src FROM origem)
       || 'AND date(f.dt_Arrecadacao) >= ''2013-01-01'' ORDER BY f.dt_Arrecadacao, n.cd_NaturezaReceita, u.cd_UnidadeGestora';
