-- Budget expense by classification, shared by the entity warehouses: the
-- programme, action, destination and nature dimensions, one monthly fact of
-- budget and execution amounts, and the stored procedures the expense
-- drill-down pages call (programme and action views). Each database's
-- 50_expense_entity.sql first gives its units (CP_Dim_UnidadeGestora), its
-- years (demo_anos), programmes (demo_programa), actions (demo_acao) and the
-- yearly budget of each action by nature (demo_acao_natureza). Up to 2012
-- the facts carry the old economic category; from 2013 the nature of
-- expense of the new accounting standard, read by the procedures named
-- *_NBCASP.
--
-- Amounts are kept in cents so that sums stay exact; the procedures return
-- reais as money fields (the "name::money" alias of the embedded engine).

CREATE TABLE CP_Dim_Programa(id_Programa INTEGER PRIMARY KEY, cd_Programa int, ds_Programa varchar(200));
INSERT INTO CP_Dim_Programa SELECT * FROM demo_programa;

-- The destination is the first digit of an action's code: 0 special
-- operations, 1 projects, 2 activities.
CREATE TABLE CP_Dim_Destino(cd_Destino int PRIMARY KEY, nm_Destino varchar(60));
INSERT INTO CP_Dim_Destino VALUES (0, 'Operações Especiais'), (1, 'Projetos'), (2, 'Atividades');

CREATE TABLE CP_Dim_ProjetoAtividade(
  id_ProjetoAtividade INTEGER PRIMARY KEY, cd_ProjetoAtividade int, ds_ProjetoAtividade varchar(200),
  cd_Destino int, id_Programa int, id_UnidadeGestora int);
INSERT INTO CP_Dim_ProjetoAtividade SELECT * FROM demo_acao;

-- Economic category of expense, the classification in force up to 2012.
CREATE TABLE CP_Dim_CategoriaEconomica(
  id_CategoriaEconomica INTEGER PRIMARY KEY, cd_CategoriaNivel1 int, cd_CategoriaNivel2 int,
  cd_CategoriaNivel3 int, cd_CategoriaNivel4 int, ds_CatEconomica varchar(200));
-- Nature of expense from 2013: the full code and its description.
CREATE TABLE CP_Dim_NaturezaDespesa(
  id_NaturezaDespesa INTEGER PRIMARY KEY, cd_NaturezaDespesa varchar(20), ds_NaturezaDespesa varchar(200));

-- One list of natures feeds both classifications, so the years compare.
CREATE TEMP TABLE demo_natureza(k INTEGER PRIMARY KEY, n1 int, n2 int, n3 int, n4 int, ds text);
INSERT INTO demo_natureza VALUES
  (1, 3, 1, 90, 1, 'Aposentadorias, Reserva Remunerada e Reformas'),
  (2, 3, 1, 90, 11, 'Vencimentos e Vantagens Fixas - Pessoal Civil'),
  (3, 3, 1, 90, 13, 'Obrigações Patronais'),
  (4, 3, 3, 50, 43, 'Subvenções Sociais'),
  (5, 3, 3, 90, 30, 'Material de Consumo'),
  (6, 3, 3, 90, 32, 'Material, Bem ou Serviço para Distribuição Gratuita'),
  (7, 3, 3, 90, 36, 'Outros Serviços de Terceiros - Pessoa Física'),
  (8, 3, 3, 90, 39, 'Outros Serviços de Terceiros - Pessoa Jurídica'),
  (9, 3, 3, 90, 47, 'Obrigações Tributárias e Contributivas'),
  (10, 4, 4, 90, 51, 'Obras e Instalações'),
  (11, 4, 4, 90, 52, 'Equipamentos e Material Permanente'),
  (12, 4, 6, 90, 71, 'Principal da Dívida Contratual Resgatado');
INSERT INTO CP_Dim_CategoriaEconomica SELECT k, n1, n2, n3, n4, ds FROM demo_natureza;
INSERT INTO CP_Dim_NaturezaDespesa
  SELECT 100 + k, n1 || '.' || n2 || '.' || printf('%02d', n3) || '.' || printf('%02d', n4) || '.00', ds FROM demo_natureza;

-- Monthly budget and execution. Up to 2012 a row names its economic
-- category, from 2013 its nature of expense. Budget amounts are accumulated
-- by the procedures up to the last month asked; execution amounts are summed
-- over the months asked. Some months carry reversals (negative amounts).
CREATE TABLE CP_Fato_ExecucaoDespesa(
  nr_Ano int, nr_Mes int, ID_UnidadeGestora int, id_Programa int, id_ProjetoAtividade int,
  id_CategoriaEconomica int, id_NaturezaDespesa int,
  vl_DotacaoInicial bigint, vl_CreditoAdicional bigint, vl_Empenhado bigint, vl_EmLiquidacao bigint,
  vl_Liquidado bigint, vl_Pago bigint);
INSERT INTO CP_Fato_ExecucaoDespesa
WITH RECURSIVE meses(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM meses WHERE m < 12),
  base AS (
    SELECT a, m, pa.id_UnidadeGestora AS ug, pa.id_Programa AS prog, pa.id_ProjetoAtividade AS acao, an.k,
           an.orcamento * (100 + 6 * (a - 2011)) AS anual,  -- cents: grows 6% a year
           (pa.id_ProjetoAtividade * 131 + an.k * 71 + a * 17 + m * 29) % 100 AS h
    FROM demo_anos, meses, demo_acao_natureza an JOIN CP_Dim_ProjetoAtividade pa USING (id_ProjetoAtividade)),
  valores AS (
    SELECT *,
      CASE WHEN h % 37 = 0 THEN -(anual / 60) ELSE anual * (85 + h % 20) / 1200 END AS empenhado
    FROM base)
SELECT a, m, ug, prog, acao,
  CASE WHEN a <= 2012 THEN k END, CASE WHEN a > 2012 THEN 100 + k END,
  CASE WHEN m = 1 THEN anual ELSE 0 END,
  CASE WHEN m IN (4, 9) THEN anual * (h % 21 - 6) / 100 ELSE 0 END,
  empenhado,
  CASE WHEN a > 2012 THEN empenhado * 4 / 100 ELSE 0 END,
  empenhado * (88 + h % 10) / 100,
  empenhado * (88 + h % 10) / 100 * (90 + h % 9) / 100
FROM valores;

-- The procedures. Each returns the seven amounts of the period (budget
-- accumulated up to @MesFinal, execution from @MesInicial to @MesFinal) by
-- the level's classification. "-1" in @UnidadeGestora means every unit. The
-- department switch is accepted; the demo has no departments.
INSERT INTO lumetra_procedures(name, params, body)
WITH valores(cols) AS (SELECT
  'SUM(f.vl_DotacaoInicial) / 100.0 AS "dotacaoInicial::money", '
  || 'SUM(f.vl_CreditoAdicional) / 100.0 AS "creditoAdicional::money", '
  || 'SUM(f.vl_DotacaoInicial + f.vl_CreditoAdicional) / 100.0 AS "dotacaoAtualizada::money", '
  || 'SUM(CASE WHEN f.nr_Mes >= CAST(@MesInicial AS int) THEN f.vl_Empenhado ELSE 0 END) / 100.0 AS "vl_Empenhado::money", '
  || 'SUM(CASE WHEN f.nr_Mes >= CAST(@MesInicial AS int) THEN f.vl_EmLiquidacao ELSE 0 END) / 100.0 AS "vl_EmLiquidacao::money", '
  || 'SUM(CASE WHEN f.nr_Mes >= CAST(@MesInicial AS int) THEN f.vl_Liquidado ELSE 0 END) / 100.0 AS "vl_Liquidado::money", '
  || 'SUM(CASE WHEN f.nr_Mes >= CAST(@MesInicial AS int) THEN f.vl_Pago ELSE 0 END) / 100.0 AS "vl_Pago::money" '),
  origem(src) AS (SELECT
  'FROM CP_Fato_ExecucaoDespesa f '
  || 'JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora '
  || 'JOIN CP_Dim_Programa p ON p.id_Programa = f.id_Programa '
  || 'JOIN CP_Dim_ProjetoAtividade pa ON pa.id_ProjetoAtividade = f.id_ProjetoAtividade '
  || 'JOIN CP_Dim_Destino d ON d.cd_Destino = pa.cd_Destino '
  || 'LEFT JOIN CP_Dim_CategoriaEconomica c ON c.id_CategoriaEconomica = f.id_CategoriaEconomica '
  || 'LEFT JOIN CP_Dim_NaturezaDespesa n ON n.id_NaturezaDespesa = f.id_NaturezaDespesa '
  || 'WHERE f.nr_Ano = CAST(@Ano AS int) AND f.nr_Mes <= CAST(@MesFinal AS int) '
  || 'AND (CAST(@UnidadeGestora AS int) = -1 OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)) '
  || 'AND COALESCE(@UsaDepartamento, '''') = COALESCE(@UsaDepartamento, '''') '),
  categoria(k) AS (SELECT 'c.id_CategoriaEconomica, c.cd_CategoriaNivel1, c.cd_CategoriaNivel2, c.cd_CategoriaNivel3, c.cd_CategoriaNivel4, c.ds_CatEconomica'),
  natureza(k) AS (SELECT 'n.id_NaturezaDespesa, n.cd_NaturezaDespesa, n.ds_NaturezaDespesa AS ds_CatEconomica'),
  porPrograma(w) AS (SELECT 'AND p.cd_Programa = CAST(@Programa AS int) '),
  porAcao(w) AS (SELECT 'AND pa.cd_ProjetoAtividade = CAST(@Projeto AS int) '),
  porDestino(w) AS (SELECT 'AND d.cd_Destino = CAST(@Destino AS int) '),
  niveis(name, params, keys, filtro, ordem) AS (
    SELECT 'up_CP_Despesa_Programa_Programa', '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento',
           'p.cd_Programa, p.ds_Programa', '', 'p.cd_Programa'
    UNION ALL SELECT 'up_CP_Despesa_Programa_Acao', '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Programa, @UsaDepartamento',
           'pa.cd_ProjetoAtividade, pa.cd_Destino, pa.ds_ProjetoAtividade', (SELECT w FROM porPrograma), 'pa.cd_ProjetoAtividade'
    UNION ALL SELECT 'up_CP_Despesa_Programa_CatEconomica',
           '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Programa, @Projeto, @Destino, @UsaDepartamento',
           (SELECT k FROM categoria), (SELECT w FROM porPrograma) || (SELECT w FROM porAcao) || (SELECT w FROM porDestino),
           'c.id_CategoriaEconomica'
    UNION ALL SELECT 'up_CP_Despesa_Programa_CatEconomica_NBCASP',
           '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Programa, @Projeto, @Destino, @UsaDepartamento',
           (SELECT k FROM natureza), (SELECT w FROM porPrograma) || (SELECT w FROM porAcao) || (SELECT w FROM porDestino),
           'n.cd_NaturezaDespesa'
    UNION ALL SELECT 'up_CP_Despesa_Acao_Destino', '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento',
           'd.cd_Destino, d.nm_Destino', '', 'd.cd_Destino'
    UNION ALL SELECT 'up_CP_Despesa_Acao_Projetos', '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @UsaDepartamento',
           'pa.cd_ProjetoAtividade, pa.ds_ProjetoAtividade', (SELECT w FROM porDestino), 'pa.cd_ProjetoAtividade'
    UNION ALL SELECT 'up_CP_Despesa_Acao_CatEconomica',
           '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @UsaDepartamento',
           (SELECT k FROM categoria), (SELECT w FROM porDestino) || (SELECT w FROM porAcao), 'c.id_CategoriaEconomica'
    UNION ALL SELECT 'up_CP_Despesa_Acao_CatEconomica_NBCASP',
           '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @UsaDepartamento',
           (SELECT k FROM natureza), (SELECT w FROM porDestino) || (SELECT w FROM porAcao), 'n.cd_NaturezaDespesa')
SELECT name, params, 'SELECT ' || keys || ', ' || cols || src || filtro || 'GROUP BY ' || replace(keys, ' AS ds_CatEconomica', '') || ' ORDER BY ' || ordem
FROM niveis, valores, origem;

DROP TABLE demo_acao_natureza;
DROP TABLE demo_acao;
DROP TABLE demo_programa;
DROP TABLE demo_anos;
DROP TABLE demo_natureza;
