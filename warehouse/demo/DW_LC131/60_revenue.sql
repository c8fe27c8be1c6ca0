-- Revenue of the demo municipality by nature and by source of funds, 2011 to
-- 2015: the revenue-nature tree (level codes, used up to 2012, and ids with
-- parent ids, used from 2013), the sources of funds with their application
-- codes, the yearly forecast and the monthly collection with their FUNDEB
-- and other deductions (some months reverse a refund), and the procedures of
-- the revenue pages. Amounts are kept in cents so that sums stay exact; the
-- procedures return reais as money fields.

-- The revenue natures. A node's level is the number of its level codes;
-- cd_NaturezaReceita is the full code shown from 2013, ds_Nivel the name of
-- the node's level. Roots have the parent id 0.
CREATE TABLE CP_Dim_NaturezaReceita(
  id_NaturezaReceita INTEGER PRIMARY KEY, id_NaturezaReceitaPai int, nr_Nivel int,
  cd_CategoriaNivel1 int, cd_CategoriaNivel2 int, cd_CategoriaNivel3 int, cd_CategoriaNivel4 int,
  cd_CategoriaNivel5 int, cd_CategoriaNivel6 int, cd_CategoriaNivel7 int, cd_CategoriaNivel8 int,
  cd_NaturezaReceita varchar(30), ds_NaturezaReceita varchar(200));
CREATE TABLE CP_Dim_NivelReceita(nr_Nivel int PRIMARY KEY, ds_Nivel varchar(60));
INSERT INTO CP_Dim_NivelReceita VALUES
  (1, 'Categoria Econômica'), (2, 'SubCategoria Econômica'), (3, 'Fonte'), (4, 'Rubrica'), (5, 'Alínea'),
  (6, 'Subalínea'), (7, 'Detalhamento'), (8, 'Detalhamento');

-- id, parent, codes of levels 1 to 6 (Null below the node's level), name.
CREATE TEMP TABLE demo_natureza(id int, pai int, n1 int, n2 int, n3 int, n4 int, n5 int, n6 int, ds text);
INSERT INTO demo_natureza VALUES
  (1, 0, 1, NULL, NULL, NULL, NULL, NULL, 'RECEITAS CORRENTES'),
  (2, 1, 1, 1, NULL, NULL, NULL, NULL, 'RECEITA TRIBUTÁRIA'),
  (3, 2, 1, 1, 1, NULL, NULL, NULL, 'IMPOSTOS'),
  (4, 3, 1, 1, 1, 2, NULL, NULL, 'Impostos sobre o Patrimônio e a Renda'),
  (5, 4, 1, 1, 1, 2, 2, NULL, 'Imposto sobre a Propriedade Predial e Territorial Urbana'),
  (6, 5, 1, 1, 1, 2, 2, 0, 'IPTU - Principal'),
  (7, 4, 1, 1, 1, 2, 4, NULL, 'Imposto sobre a Renda Retido na Fonte'),
  (8, 7, 1, 1, 1, 2, 4, 31, 'IRRF sobre Rendimentos do Trabalho'),
  (9, 7, 1, 1, 1, 2, 4, 34, 'IRRF sobre Outros Rendimentos'),
  (10, 3, 1, 1, 1, 3, NULL, NULL, 'Impostos sobre a Produção e a Circulação'),
  (11, 10, 1, 1, 1, 3, 5, NULL, 'Imposto sobre Serviços de Qualquer Natureza'),
  (12, 11, 1, 1, 1, 3, 5, 0, 'ISS - Principal'),
  (13, 2, 1, 1, 2, NULL, NULL, NULL, 'TAXAS'),
  (14, 13, 1, 1, 2, 1, NULL, NULL, 'Taxas pelo Exercício do Poder de Polícia'),
  (15, 14, 1, 1, 2, 1, 25, NULL, 'Taxa de Licença para Funcionamento'),
  (16, 15, 1, 1, 2, 1, 25, 0, 'Taxa de Licença - Principal'),
  (17, 1, 1, 7, NULL, NULL, NULL, NULL, 'TRANSFERÊNCIAS CORRENTES'),
  (18, 17, 1, 7, 2, NULL, NULL, NULL, 'Transferências Intergovernamentais'),
  (19, 18, 1, 7, 2, 1, NULL, NULL, 'Transferências da União'),
  (20, 19, 1, 7, 2, 1, 1, NULL, 'Participação na Receita da União'),
  (21, 20, 1, 7, 2, 1, 1, 2, 'Cota-Parte do Fundo de Participação dos Municípios'),
  (22, 18, 1, 7, 2, 2, NULL, NULL, 'Transferências dos Estados'),
  (23, 22, 1, 7, 2, 2, 1, NULL, 'Participação na Receita dos Estados'),
  (24, 23, 1, 7, 2, 2, 1, 1, 'Cota-Parte do ICMS'),
  (25, 0, 2, NULL, NULL, NULL, NULL, NULL, 'RECEITAS DE CAPITAL'),
  (26, 25, 2, 4, NULL, NULL, NULL, NULL, 'TRANSFERÊNCIAS DE CAPITAL'),
  (27, 26, 2, 4, 2, NULL, NULL, NULL, 'Transferências Intergovernamentais'),
  (28, 27, 2, 4, 2, 1, NULL, NULL, 'Transferências da União'),
  (29, 28, 2, 4, 2, 1, 1, NULL, 'Convênios da União'),
  (30, 29, 2, 4, 2, 1, 1, 99, 'Outros Convênios da União');
INSERT INTO CP_Dim_NaturezaReceita
SELECT id, pai,
       (n1 IS NOT NULL) + (n2 IS NOT NULL) + (n3 IS NOT NULL) + (n4 IS NOT NULL) + (n5 IS NOT NULL) + (n6 IS NOT NULL),
       n1, n2, n3, n4, n5, n6, NULL, NULL,
       n1 || '.' || IFNULL(n2, 0) || '.' || IFNULL(n3, 0) || '.' || IFNULL(n4, 0) || '.' || printf('%02d', IFNULL(n5, 0))
         || '.' || printf('%02d', IFNULL(n6, 0)),
       ds
FROM demo_natureza;

-- Each node with itself and every node above it, for sums by level.
CREATE TABLE CP_Dim_NaturezaReceitaAcima(id_NaturezaReceita int, id_Acima int);
INSERT INTO CP_Dim_NaturezaReceitaAcima
WITH RECURSIVE acima(id, acima) AS (
  SELECT id_NaturezaReceita, id_NaturezaReceita FROM CP_Dim_NaturezaReceita
  UNION ALL SELECT a.id, n.id_NaturezaReceitaPai FROM acima a JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = a.acima
  WHERE n.id_NaturezaReceitaPai <> 0)
SELECT id, acima FROM acima;

-- Sources of funds and their application codes (0: no application code).
CREATE TABLE CP_Dim_FonteRecurso(cd_FonteRecurso varchar(10) PRIMARY KEY, ds_FonteRecurso varchar(200));
INSERT INTO CP_Dim_FonteRecurso VALUES
  ('01', 'TESOURO'), ('02', 'TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS - VINCULADOS'),
  ('05', 'TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS - VINCULADOS');
CREATE TABLE CP_Dim_Aplicacao(cd_Aplicacao int PRIMARY KEY, nm_Aplicacao varchar(200));
INSERT INTO CP_Dim_Aplicacao VALUES
  (0, 'SEM APLICAÇÃO'), (1100000, 'GERAL'), (2200000, 'ENSINO - FUNDEB'), (3100000, 'SAÚDE - RECURSOS PRÓPRIOS'),
  (1234567, 'CONVÊNIO DE PAVIMENTAÇÃO');

-- The leaves that receive revenue: unit, source, application code, the
-- yearly net forecast and the monthly net collection (in cents, 2011), the
-- FUNDEB share (percent) and the other deduction (percent) the leaf bears.
CREATE TEMP TABLE demo_receita(id int, ug int, fonte text, aplicacao int, previsto int, mensal int, fundeb int,
  outras int);
INSERT INTO demo_receita VALUES
  (6, 1, '01', 1100000, 420000000, 31000000, 0, 5),
  (8, 1, '01', 0, 96000000, 7800000, 0, 2),
  (9, 1, '01', 1100000, 18000000, 1400000, 0, 0),
  (12, 1, '01', 1100000, 360000000, 29500000, 0, 1),
  (16, 1, '01', 3100000, 24000000, 1900000, 0, 0),
  (21, 1, '05', 2200000, 840000000, 70000000, 20, 0),
  (24, 2, '02', 2200000, 610000000, 50500000, 20, 0),
  (30, 3, '05', 1234567, 150000000, 9000000, 0, 0);

-- One fact table: month 0 carries the year's forecast, months 1 to 12 the
-- collection. Amounts grow 6% a year; the forecast FUNDEB and other
-- deductions are the leaf's shares; in March the IPTU refunds are reversed
-- (a negative refund deduction).
CREATE TABLE CP_Fato_Receita(
  nr_Ano int, nr_Mes int, nr_Dia int, ID_UnidadeGestora int, id_NaturezaReceita int, cd_FonteRecurso varchar(10),
  cd_Aplicacao int,
  vl_ReceitaPrevista int, vl_PrevDedFundeb int, vl_PrevDedRenuncia int, vl_PrevDedRestituicao int,
  vl_PrevDedDescontoConcedido int, vl_PrevDedCompensacao int, vl_PrevDedOutrasDeducoes int, vl_PrevDedRetificacao int,
  vl_ReceitaArrecadada int, vl_DedFundeb int, vl_DedRenuncia int, vl_DedRestituicao int, vl_DedDescontoConcedido int,
  vl_DedCompensacao int, vl_DedOutrasDeducoes int, vl_DedRetificacao int);
CREATE TEMP TABLE demo_mes(m int);
INSERT INTO demo_mes VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12);
CREATE TEMP TABLE demo_ano(a int, fator real);
INSERT INTO demo_ano VALUES (2011, 1.0), (2012, 1.06), (2013, 1.1236), (2014, 1.191), (2015, 1.2625);
INSERT INTO CP_Fato_Receita
SELECT a.a, m.m, CASE WHEN m.m = 0 THEN 1 ELSE 5 + (r.id % 20) END, r.ug, r.id, r.fonte, r.aplicacao,
       -- forecast (month 0 only)
       CASE WHEN m.m = 0 THEN CAST(r.previsto * a.fator AS int) ELSE 0 END,
       CASE WHEN m.m = 0 THEN CAST(r.previsto * a.fator * r.fundeb / (100 - r.fundeb) AS int) ELSE 0 END,
       CASE WHEN m.m = 0 AND r.id = 6 THEN CAST(r.previsto * a.fator * r.outras / 100 AS int) ELSE 0 END,
       CASE WHEN m.m = 0 AND r.id <> 6 THEN CAST(r.previsto * a.fator * r.outras / 100 AS int) ELSE 0 END,
       CASE WHEN m.m = 0 AND r.id = 6 THEN 150000 ELSE 0 END, 0, 0, 0,
       -- collection (months 1 to 12)
       CASE WHEN m.m > 0 THEN CAST(r.mensal * a.fator * (0.9 + 0.02 * m.m) AS int) ELSE 0 END,
       CASE WHEN m.m > 0 THEN CAST(r.mensal * a.fator * (0.9 + 0.02 * m.m) * r.fundeb / (100 - r.fundeb) AS int) ELSE 0 END,
       CASE WHEN m.m > 0 AND r.id = 6 THEN CAST(r.mensal * a.fator * r.outras / 100 AS int) ELSE 0 END,
       CASE WHEN m.m = 3 AND r.id = 6 THEN -1250050
            WHEN m.m > 0 AND r.id <> 6 THEN CAST(r.mensal * a.fator * r.outras / 100 AS int) ELSE 0 END,
       CASE WHEN m.m > 0 AND r.id = 12 THEN 45000 ELSE 0 END, 0, 0,
       CASE WHEN m.m = 7 AND r.id = 8 THEN -30000 ELSE 0 END
FROM demo_receita r CROSS JOIN demo_ano a CROSS JOIN demo_mes m;

-- The revenue procedures. Each reads the facts of the year asked: the
-- forecast of the year, the collection of the months asked, of one unit or
-- (-1) of all, and of one source of funds or (-1) of all.
INSERT INTO lumetra_procedures(name, params, body)
WITH valores(cols) AS (SELECT
  'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_ReceitaPrevista ELSE 0 END) / 100.0 AS "vl_ReceitaPrevista::money", '
  || 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_PrevDedFundeb ELSE 0 END) / 100.0 AS "vl_PrevDedFundeb::money", '
  || 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_PrevDedRenuncia ELSE 0 END) / 100.0 AS "vl_PrevDedRenuncia::money", '
  || 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_PrevDedRestituicao ELSE 0 END) / 100.0 AS "vl_PrevDedRestituicao::money", '
  || 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_PrevDedDescontoConcedido ELSE 0 END) / 100.0 AS "vl_PrevDedDescontoConcedido::money", '
  || 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_PrevDedCompensacao ELSE 0 END) / 100.0 AS "vl_PrevDedCompensacao::money", '
  || 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_PrevDedOutrasDeducoes ELSE 0 END) / 100.0 AS "vl_PrevDedOutrasDeducoes::money", '
  || 'SUM(CASE WHEN f.nr_Mes = 0 THEN f.vl_PrevDedRetificacao ELSE 0 END) / 100.0 AS "vl_PrevDedRetificacao::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_ReceitaArrecadada ELSE 0 END) / 100.0 AS "vl_ReceitaArrecadada::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_DedFundeb ELSE 0 END) / 100.0 AS "vl_DedFundeb::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_DedRenuncia ELSE 0 END) / 100.0 AS "vl_DedRenuncia::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_DedRestituicao ELSE 0 END) / 100.0 AS "vl_DedRestituicao::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_DedDescontoConcedido ELSE 0 END) / 100.0 AS "vl_DedDescontoConcedido::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_DedCompensacao ELSE 0 END) / 100.0 AS "vl_DedCompensacao::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_DedOutrasDeducoes ELSE 0 END) / 100.0 AS "vl_DedOutrasDeducoes::money", '
  || 'SUM(CASE WHEN f.nr_Mes > 0 THEN f.vl_DedRetificacao ELSE 0 END) / 100.0 AS "vl_DedRetificacao::money" '),
  filtro(w) AS (SELECT
  'f.nr_Ano = CAST(@Ano AS int) AND (f.nr_Mes = 0 OR f.nr_Mes BETWEEN CAST(@MesInicial AS int) AND CAST(@MesFinal AS int)) '
  || 'AND (CAST(@UnidadeGestora AS int) = -1 OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)) '),
  fonte(w) AS (SELECT 'AND (TRIM(@FonteRecurso) = ''-1'' OR f.cd_FonteRecurso = @FonteRecurso) '),
  origem(src) AS (SELECT
  'FROM CP_Fato_Receita f JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora '
  || 'JOIN CP_Dim_NaturezaReceitaAcima a ON a.id_NaturezaReceita = f.id_NaturezaReceita '
  || 'JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = a.id_Acima '
  || 'JOIN CP_Dim_NivelReceita l ON l.nr_Nivel = n.nr_Nivel '),
  chaves(k) AS (SELECT
  'n.cd_CategoriaNivel1, n.cd_CategoriaNivel2, n.cd_CategoriaNivel3, n.cd_CategoriaNivel4, n.cd_CategoriaNivel5, '
  || 'n.cd_CategoriaNivel6, n.cd_CategoriaNivel7, n.cd_CategoriaNivel8, n.ds_NaturezaReceita AS ds_CatEconomica, '
  || 'l.ds_Nivel, n.id_NaturezaReceita, n.cd_NaturezaReceita'),
  -- Up to 2012 a level's parent is named by the codes above it; from 2013
  -- by the id the last of them carries.
  codigos(w) AS (SELECT
  '(@N1 IS NULL OR n.cd_CategoriaNivel1 = CAST(@N1 AS int)) AND (@N2 IS NULL OR n.cd_CategoriaNivel2 = CAST(@N2 AS int)) '
  || 'AND (@N3 IS NULL OR n.cd_CategoriaNivel3 = CAST(@N3 AS int)) AND (@N4 IS NULL OR n.cd_CategoriaNivel4 = CAST(@N4 AS int)) '
  || 'AND (@N5 IS NULL OR n.cd_CategoriaNivel5 = CAST(@N5 AS int)) AND (@N6 IS NULL OR n.cd_CategoriaNivel6 = CAST(@N6 AS int)) '
  || 'AND (@N7 IS NULL OR n.cd_CategoriaNivel7 = CAST(@N7 AS int)) '),
  pai(w) AS (SELECT
  '(CAST(@Nivel AS int) = 1 OR n.id_NaturezaReceitaPai = CAST(COALESCE(@N7, @N6, @N5, @N4, @N3, @N2, @N1) AS int)) ')
SELECT 'up_CP_ReceitaCategoriaNiveis',
       '@Ano, @Nivel, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @N1 = NULL, @N2 = NULL, @N3 = NULL, '
       || '@N4 = NULL, @N5 = NULL, @N6 = NULL, @N7 = NULL',
       -- Up to 2012 a level below the first opens with its parent's row.
       'SELECT 0 AS ordem, ' || (SELECT k FROM chaves) || ', ' || (SELECT cols FROM valores) || (SELECT src FROM origem)
       || 'WHERE ' || (SELECT w FROM filtro) || (SELECT w FROM fonte)
       || 'AND CAST(@Ano AS int) <= 2012 AND CAST(@Nivel AS int) > 1 AND n.nr_Nivel = CAST(@Nivel AS int) - 1 AND '
       || (SELECT w FROM codigos) || 'GROUP BY n.id_NaturezaReceita '
       || 'UNION ALL SELECT 1 AS ordem, ' || (SELECT k FROM chaves) || ', ' || (SELECT cols FROM valores)
       || (SELECT src FROM origem) || 'WHERE ' || (SELECT w FROM filtro) || (SELECT w FROM fonte)
       || 'AND n.nr_Nivel = CAST(@Nivel AS int) AND (CASE WHEN CAST(@Ano AS int) <= 2012 THEN '
       || (SELECT w FROM codigos) || 'ELSE ' || (SELECT w FROM pai) || 'END) '
       || 'GROUP BY n.id_NaturezaReceita ORDER BY ordem, cd_NaturezaReceita'
UNION ALL
-- The multi-level listings: the children of node @idNatureza (0: the
-- categories), with whether each has a level below; the detailed listing
-- by unit and day of collection.
SELECT 'up_CP_ReceitaNaturezaNiveis_NBCASP',
       '@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @idNatureza',
       'SELECT ' || (SELECT k FROM chaves) || ', '
       || 'EXISTS (SELECT 1 FROM CP_Dim_NaturezaReceita c WHERE c.id_NaturezaReceitaPai = n.id_NaturezaReceita) AS "haProximo::bit", '
       || 'n.nr_Nivel + 1 AS nrNivelSeguinte, MAX(u.ds_UnidadeGestora) AS ds_UnidadeGestora, '
       || 'MAX(printf(''%04d%02d%02d'', f.nr_Ano, f.nr_Mes, f.nr_Dia)) AS dt_Arrecadada, ' || (SELECT cols FROM valores)
       || (SELECT src FROM origem) || 'WHERE ' || (SELECT w FROM filtro) || (SELECT w FROM fonte)
       || 'AND n.id_NaturezaReceitaPai = CAST(@idNatureza AS int) AND @Nivel IS NOT NULL '
       || 'GROUP BY n.id_NaturezaReceita ORDER BY n.cd_NaturezaReceita'
UNION ALL
SELECT 'up_CP_ReceitaNaturezaNiveis_NBCASP_Detalhada',
       '@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @idNatureza',
       'SELECT ' || (SELECT k FROM chaves) || ', '
       || 'EXISTS (SELECT 1 FROM CP_Dim_NaturezaReceita c WHERE c.id_NaturezaReceitaPai = n.id_NaturezaReceita) AS "haProximo::bit", '
       || 'n.nr_Nivel + 1 AS nrNivelSeguinte, u.ds_UnidadeGestora, '
       || 'printf(''%04d%02d%02d'', f.nr_Ano, MAX(f.nr_Mes, 1), f.nr_Dia) AS dt_Arrecadada, ' || (SELECT cols FROM valores)
       || (SELECT src FROM origem) || 'WHERE ' || (SELECT w FROM filtro) || (SELECT w FROM fonte)
       || 'AND f.nr_Mes > 0 AND n.id_NaturezaReceitaPai = CAST(@idNatureza AS int) AND @Nivel IS NOT NULL '
       || 'GROUP BY n.id_NaturezaReceita, u.cd_UnidadeGestora, f.nr_Mes, f.nr_Dia '
       || 'ORDER BY n.cd_NaturezaReceita, u.cd_UnidadeGestora, f.nr_Mes'
UNION ALL
SELECT 'up_CP_ReceitaNaturezaNiveis_NBCASP_Historico',
       '@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @idNatureza',
       'SELECT id_NaturezaReceitaPai FROM CP_Dim_NaturezaReceita WHERE id_NaturezaReceita = CAST(@idNatureza AS int) '
       || 'AND COALESCE(@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, 0) IS NOT NULL'
UNION ALL
-- By source of funds: the same rows up to 2012 and from 2013 (the two
-- procedures differ in the warehouse only); the detail by application code
-- and category, linking to the category's origins.
SELECT p.name, '@Ano, @MesInicial, @MesFinal, @UnidadeGestora',
       'SELECT s.cd_FonteRecurso, s.ds_FonteRecurso, ' || (SELECT cols FROM valores)
       || 'FROM CP_Fato_Receita f JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora '
       || 'JOIN CP_Dim_FonteRecurso s ON s.cd_FonteRecurso = f.cd_FonteRecurso '
       || 'WHERE ' || (SELECT w FROM filtro) || 'GROUP BY s.cd_FonteRecurso ORDER BY s.cd_FonteRecurso'
FROM (SELECT 'up_CP_ReceitaCategoriaFoRecurso' AS name UNION ALL SELECT 'up_CP_ReceitaCategoriaFoRecurso_NBCASP') p
UNION ALL
SELECT 'up_CP_ReceitaCategoriaFoRecurso_NBCASP_Detalhamento', '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @cdFonteRecurso',
       'SELECT f.cd_FonteRecurso, f.cd_Aplicacao, ap.nm_Aplicacao, n.id_NaturezaReceita, n.nr_Nivel + 1 AS nr_nivel, '
       || (SELECT cols FROM valores)
       || 'FROM CP_Fato_Receita f JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora '
       || 'JOIN CP_Dim_Aplicacao ap ON ap.cd_Aplicacao = f.cd_Aplicacao '
       || 'JOIN CP_Dim_NaturezaReceitaAcima a ON a.id_NaturezaReceita = f.id_NaturezaReceita '
       || 'JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = a.id_Acima AND n.nr_Nivel = 1 '
       || 'WHERE ' || (SELECT w FROM filtro) || 'AND f.cd_FonteRecurso = @cdFonteRecurso '
       || 'GROUP BY f.cd_Aplicacao, n.id_NaturezaReceita ORDER BY f.cd_Aplicacao, n.id_NaturezaReceita';
