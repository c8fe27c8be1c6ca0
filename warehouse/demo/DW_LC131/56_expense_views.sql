-- The other five expense views over the facts of 55_expense_classification.sql:
-- each action's sphere, source of funds and application detail, function and
-- subfunction, organ and budget unit (no departments, so the institutional
-- drill-down skips that level), the nature-of-expense tree with parent ids
-- over the existing natures, and the stored procedures of the economic
-- nature, sphere, source, functional and institutional level pages.
-- Shared by the entity warehouses: the municipal council's actions are told
-- apart by their managing unit.

CREATE TABLE CP_Dim_Esfera(cd_Esfera int PRIMARY KEY, ds_Esfera varchar(60));
INSERT INTO CP_Dim_Esfera VALUES (1, 'Fiscal'), (2, 'Seguridade Social');

CREATE TABLE CP_Dim_FonteRecursoDespesa(cd_FonteRecurso int PRIMARY KEY, ds_FonteRecurso varchar(120));
INSERT INTO CP_Dim_FonteRecursoDespesa VALUES
  (1, 'Recursos Ordinários'), (2, 'Receitas de Impostos - Educação'), (3, 'Transferências do SUS'),
  (4, 'Transferências do FNAS');

-- Application details of the sources: 0 and -1 show as no detail; the others
-- have four to eight digits.
CREATE TABLE CP_Dim_AplicacaoDespesa(cd_Aplicacao int PRIMARY KEY, nm_Aplicacao varchar(120));
INSERT INTO CP_Dim_AplicacaoDespesa VALUES
  (0, 'Geral'), (-1, 'Não Informado'), (1001, 'Ensino Fundamental'), (11010, 'Obras do Ensino'),
  (310000, 'Assistência Farmacêutica Básica'), (1500000, 'Saneamento Básico'), (15000001, 'Atenção Básica - Bloco de Custeio');

CREATE TABLE CP_Dim_Funcao(cd_Funcao int PRIMARY KEY, ds_Funcao varchar(120));
INSERT INTO CP_Dim_Funcao VALUES
  (1, 'Legislativa'), (4, 'Administração'), (8, 'Assistência Social'), (10, 'Saúde'), (12, 'Educação'),
  (13, 'Cultura'), (15, 'Urbanismo'), (17, 'Saneamento'), (28, 'Encargos Especiais');

CREATE TABLE CP_Dim_SubFuncao(cd_SubFuncao int PRIMARY KEY, ds_SubFuncao varchar(120));
INSERT INTO CP_Dim_SubFuncao VALUES
  (31, 'Ação Legislativa'), (122, 'Administração Geral'), (126, 'Tecnologia da Informação'),
  (244, 'Assistência Comunitária'), (301, 'Atenção Básica'), (303, 'Suporte Profilático e Terapêutico'),
  (306, 'Alimentação e Nutrição'), (361, 'Ensino Fundamental'), (392, 'Difusão Cultural'),
  (451, 'Infraestrutura Urbana'), (512, 'Saneamento Básico Urbano'), (812, 'Desporto Comunitário'),
  (843, 'Serviço da Dívida Interna'), (846, 'Outros Encargos Especiais');

CREATE TABLE CP_Dim_Orgao(cd_Orgao int PRIMARY KEY, ds_Orgao varchar(120));
INSERT INTO CP_Dim_Orgao VALUES
  (1, 'Câmara Municipal'), (2, 'Secretaria Municipal de Administração'), (3, 'Secretaria Municipal de Educação'),
  (4, 'Secretaria Municipal de Saúde'), (5, 'Secretaria Municipal de Obras e Serviços Urbanos'),
  (6, 'Secretaria Municipal de Assistência Social');

CREATE TABLE CP_Dim_UnidadeOrcamentaria(cd_Unidade int PRIMARY KEY, cd_Orgao int, ds_UnidadeOrcamentaria varchar(120));
INSERT INTO CP_Dim_UnidadeOrcamentaria VALUES
  (101, 1, 'Câmara Municipal'), (201, 2, 'Gabinete e Administração Geral'), (202, 2, 'Encargos Gerais do Município'),
  (301, 3, 'Fundo Municipal de Educação'), (302, 3, 'Secretaria Municipal de Educação'), (303, 3, 'Cultura e Esporte'),
  (401, 4, 'Fundo Municipal de Saúde'), (501, 5, 'Saneamento e Meio Ambiente'), (502, 5, 'Serviços Urbanos'),
  (601, 6, 'Fundo Municipal de Assistência Social');

-- Departments of the budget units: none in the demo.
CREATE TABLE CP_Dim_Departamento(cd_Departamento int PRIMARY KEY, cd_Unidade int, ds_UnidadeOrcamentaria varchar(120));

-- Each action's classification, by its programme (and for a few actions by
-- their own code); the council's by its managing unit.
CREATE TEMP TABLE demo_classe(cd_Programa int, cd_ProjetoAtividade int, cd_Esfera int, cd_FonteRecurso int,
  cd_Aplicacao int, cd_Funcao int, cd_SubFuncao int, cd_Unidade int);
INSERT INTO demo_classe VALUES
  (1, NULL, 1, 1, 0, 4, 122, 201), (1, 2002, 1, 1, -1, 4, 122, 201), (1, 1001, 1, 1, 0, 4, 126, 201),
  (12, NULL, 1, 2, 1001, 12, 361, 301), (12, 2012, 1, 2, 1001, 12, 306, 301), (12, 1010, 1, 2, 11010, 12, 361, 302),
  (15, NULL, 2, 3, 15000001, 10, 301, 401), (15, 2021, 2, 3, 310000, 10, 303, 401),
  (18, NULL, 1, 1, 1500000, 17, 512, 501),
  (20, NULL, 2, 4, -1, 8, 244, 601),
  (26, NULL, 1, 1, 0, 15, 451, 502),
  (27, NULL, 1, 1, 0, 13, 392, 303), (27, 1050, 1, 1, 0, 13, 812, 303),
  (99, NULL, 1, 1, 0, 28, 843, 202), (99, 2, 1, 1, 0, 28, 846, 202);

CREATE TABLE CP_Dim_ClassificacaoAcao(
  id_ProjetoAtividade int PRIMARY KEY, cd_Esfera int, cd_FonteRecurso int, cd_Aplicacao int, cd_Funcao int,
  cd_SubFuncao int, cd_Orgao int, cd_Unidade int, cd_Departamento int);
INSERT INTO CP_Dim_ClassificacaoAcao
SELECT pa.id_ProjetoAtividade,
  CASE WHEN camara THEN 1 ELSE k.cd_Esfera END, CASE WHEN camara THEN 1 ELSE k.cd_FonteRecurso END,
  CASE WHEN camara THEN 0 ELSE k.cd_Aplicacao END,
  CASE WHEN camara AND p.cd_Programa = 99 THEN 28 WHEN camara THEN 1 ELSE k.cd_Funcao END,
  CASE WHEN camara AND p.cd_Programa = 99 THEN 846 WHEN camara THEN 31 ELSE k.cd_SubFuncao END,
  (SELECT cd_Orgao FROM CP_Dim_UnidadeOrcamentaria WHERE cd_Unidade = CASE WHEN camara THEN 101 ELSE k.cd_Unidade END),
  CASE WHEN camara THEN 101 ELSE k.cd_Unidade END, NULL
FROM (SELECT pa.*, COALESCE(u.ds_UnidadeGestora LIKE 'CÂMARA%', 0) AS camara
      FROM CP_Dim_ProjetoAtividade pa LEFT JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = pa.id_UnidadeGestora) pa
JOIN CP_Dim_Programa p ON p.id_Programa = pa.id_Programa
LEFT JOIN demo_classe k ON k.cd_Programa = p.cd_Programa
  AND k.cd_ProjetoAtividade IS (SELECT d.cd_ProjetoAtividade FROM demo_classe d
                                WHERE d.cd_Programa = p.cd_Programa AND d.cd_ProjetoAtividade = pa.cd_ProjetoAtividade);
DROP TABLE demo_classe;

-- The nature-of-expense tree: categories (level 1), groups (2), modalities
-- (3) and the elements of CP_Dim_NaturezaDespesa (4), each with its parent
-- and its four level codes (0 below its own level). Up to 2012 a fact's
-- category k is the element 100 + k.
CREATE TABLE CP_Dim_NaturezaNivel(
  id_NaturezaDespesa INTEGER PRIMARY KEY, id_Pai int, nr_Nivel int, cd_NaturezaDespesa varchar(20),
  cd_CategoriaNivel1 int, cd_CategoriaNivel2 int, cd_CategoriaNivel3 int, cd_CategoriaNivel4 int,
  ds_CatEconomica varchar(200));
INSERT INTO CP_Dim_NaturezaNivel VALUES
  (3, 0, 1, '3.0.00.00.00', 3, 0, 0, 0, 'Despesas Correntes'),
  (4, 0, 1, '4.0.00.00.00', 4, 0, 0, 0, 'Despesas de Capital'),
  (31, 3, 2, '3.1.00.00.00', 3, 1, 0, 0, 'Pessoal e Encargos Sociais'),
  (33, 3, 2, '3.3.00.00.00', 3, 3, 0, 0, 'Outras Despesas Correntes'),
  (44, 4, 2, '4.4.00.00.00', 4, 4, 0, 0, 'Investimentos'),
  (46, 4, 2, '4.6.00.00.00', 4, 6, 0, 0, 'Amortização da Dívida'),
  (3190, 31, 3, '3.1.90.00.00', 3, 1, 90, 0, 'Aplicações Diretas'),
  (3350, 33, 3, '3.3.50.00.00', 3, 3, 50, 0, 'Transferências a Instituições Privadas sem Fins Lucrativos'),
  (3390, 33, 3, '3.3.90.00.00', 3, 3, 90, 0, 'Aplicações Diretas'),
  (4490, 44, 3, '4.4.90.00.00', 4, 4, 90, 0, 'Aplicações Diretas'),
  (4690, 46, 3, '4.6.90.00.00', 4, 6, 90, 0, 'Aplicações Diretas');
INSERT INTO CP_Dim_NaturezaNivel
SELECT 100 + c.id_CategoriaEconomica, c.cd_CategoriaNivel1 * 1000 + c.cd_CategoriaNivel2 * 100 + c.cd_CategoriaNivel3, 4,
  n.cd_NaturezaDespesa, c.cd_CategoriaNivel1, c.cd_CategoriaNivel2, c.cd_CategoriaNivel3, c.cd_CategoriaNivel4,
  c.ds_CatEconomica
FROM CP_Dim_CategoriaEconomica c JOIN CP_Dim_NaturezaDespesa n ON n.id_NaturezaDespesa = 100 + c.id_CategoriaEconomica;

-- Each element with its ancestors, so a node sums the facts below it.
CREATE TABLE CP_Dim_NaturezaArvore(id_Elemento INTEGER PRIMARY KEY, id_Nivel1 int, id_Nivel2 int, id_Nivel3 int);
INSERT INTO CP_Dim_NaturezaArvore
SELECT e.id_NaturezaDespesa, g.id_Pai, m.id_Pai, e.id_Pai
FROM CP_Dim_NaturezaNivel e JOIN CP_Dim_NaturezaNivel m ON m.id_NaturezaDespesa = e.id_Pai
JOIN CP_Dim_NaturezaNivel g ON g.id_NaturezaDespesa = m.id_Pai WHERE e.nr_Nivel = 4;

-- The procedures, as those of 55: the seven amounts of the period by the
-- level's classification; "-1" in a code is no filter. The department
-- switch is accepted.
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
  || 'JOIN CP_Dim_ClassificacaoAcao k ON k.id_ProjetoAtividade = f.id_ProjetoAtividade '
  || 'JOIN CP_Dim_Esfera e ON e.cd_Esfera = k.cd_Esfera '
  || 'JOIN CP_Dim_FonteRecursoDespesa fr ON fr.cd_FonteRecurso = k.cd_FonteRecurso '
  || 'JOIN CP_Dim_AplicacaoDespesa ap ON ap.cd_Aplicacao = k.cd_Aplicacao '
  || 'JOIN CP_Dim_Funcao fn ON fn.cd_Funcao = k.cd_Funcao '
  || 'JOIN CP_Dim_SubFuncao sf ON sf.cd_SubFuncao = k.cd_SubFuncao '
  || 'JOIN CP_Dim_Orgao o ON o.cd_Orgao = k.cd_Orgao '
  || 'JOIN CP_Dim_UnidadeOrcamentaria uo ON uo.cd_Unidade = k.cd_Unidade '
  || 'LEFT JOIN CP_Dim_Departamento dp ON dp.cd_Departamento = k.cd_Departamento '
  || 'LEFT JOIN CP_Dim_CategoriaEconomica c ON c.id_CategoriaEconomica = f.id_CategoriaEconomica '
  || 'LEFT JOIN CP_Dim_NaturezaDespesa n ON n.id_NaturezaDespesa = f.id_NaturezaDespesa '
  || 'JOIN CP_Dim_NaturezaArvore t ON t.id_Elemento = COALESCE(f.id_NaturezaDespesa, 100 + f.id_CategoriaEconomica) '),
  onde(w) AS (SELECT 'WHERE f.nr_Ano = CAST(@Ano AS int) AND f.nr_Mes <= CAST(@MesFinal AS int) '
  || 'AND (CAST(@UnidadeGestora AS int) = -1 OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)) '),
  -- A code filter: "-1" (or no value) is every code.
  filtro(param, col) AS (VALUES
    ('@Esfera', 'k.cd_Esfera'), ('@FonteRecurso', 'k.cd_FonteRecurso'), ('@Detalhamento', 'k.cd_Aplicacao'),
    ('@Funcao', 'k.cd_Funcao'), ('@SubFuncao', 'k.cd_SubFuncao'), ('@Programa', 'p.cd_Programa'),
    ('@Orgao', 'k.cd_Orgao'), ('@Unidade', 'k.cd_Unidade'), ('@Departamento', 'k.cd_Departamento'),
    ('@Ni1', 'x.cd_CategoriaNivel1'), ('@Ni2', 'x.cd_CategoriaNivel2'), ('@Ni3', 'x.cd_CategoriaNivel3')),
  por(param, w) AS (SELECT param, 'AND (COALESCE(CAST(' || param || ' AS int), -1) = -1 OR ' || col || ' = CAST(' || param || ' AS int)) ' FROM filtro),
  categoria(k, g) AS (SELECT 'c.id_CategoriaEconomica, c.cd_CategoriaNivel1, c.cd_CategoriaNivel2, c.cd_CategoriaNivel3, c.cd_CategoriaNivel4, c.ds_CatEconomica',
                             'c.id_CategoriaEconomica'),
  natureza(k, g) AS (SELECT 'n.id_NaturezaDespesa, n.cd_NaturezaDespesa, n.ds_NaturezaDespesa AS ds_CatEconomica', 'n.id_NaturezaDespesa'),
  -- The node of the tree a fact falls under at the node's own level.
  no(j) AS (SELECT 'JOIN CP_Dim_NaturezaNivel x ON x.id_NaturezaDespesa = CASE x.nr_Nivel WHEN 1 THEN t.id_Nivel1 '
                   || 'WHEN 2 THEN t.id_Nivel2 WHEN 3 THEN t.id_Nivel3 ELSE t.id_Elemento END '),
  arvore(k) AS (SELECT 'x.id_NaturezaDespesa, x.cd_NaturezaDespesa, x.cd_CategoriaNivel1, x.cd_CategoriaNivel2, '
                       || 'x.cd_CategoriaNivel3, x.cd_CategoriaNivel4, x.ds_CatEconomica'),
  -- The children of @iidNaturezaDespesa (0: the categories); an element
  -- asked for itself comes back alone.
  filhos(w) AS (SELECT 'AND (x.id_Pai = CAST(@iidNaturezaDespesa AS int) '
                       || 'OR (x.nr_Nivel = 4 AND x.id_NaturezaDespesa = CAST(@iidNaturezaDespesa AS int))) '),
  f4 AS (SELECT '@Ano, @MesInicial, @MesFinal, @UnidadeGestora' AS p),
  niveis(name, params, keys, grupo, extra, filtro, ordem) AS (
    SELECT 'up_CP_Despesa_Esfera', (SELECT p FROM f4) || ', @UsaDepartamento', 'e.cd_Esfera, e.ds_Esfera', 'e.cd_Esfera', '', '', 'e.cd_Esfera'
    UNION ALL SELECT 'up_CP_Despesa_Esfera_CatEconomica', (SELECT p FROM f4) || ', @Esfera, @UsaDepartamento',
           (SELECT k FROM categoria), (SELECT g FROM categoria), '', (SELECT w FROM por WHERE param = '@Esfera'), 'c.id_CategoriaEconomica'
    UNION ALL SELECT 'up_CP_Despesa_Esfera_CatEconomica_NBCASP', (SELECT p FROM f4) || ', @Esfera, @UsaDepartamento',
           (SELECT k FROM natureza), (SELECT g FROM natureza), '', (SELECT w FROM por WHERE param = '@Esfera'), 'n.cd_NaturezaDespesa'
    UNION ALL SELECT 'up_CP_Despesa_Fonte_Categoria_FoRecurso', (SELECT p FROM f4), 'fr.cd_FonteRecurso, fr.ds_FonteRecurso',
           'fr.cd_FonteRecurso', '', '', 'fr.cd_FonteRecurso'
    UNION ALL SELECT 'up_CP_Despesa_Fonte_Categoria_FoRecurso_NBCASP', (SELECT p FROM f4), 'fr.cd_FonteRecurso, fr.ds_FonteRecurso',
           'fr.cd_FonteRecurso', '', '', 'fr.cd_FonteRecurso'
    UNION ALL SELECT 'up_CP_Despesa_Fonte_Categoria_Detalhamento', (SELECT p FROM f4) || ', @FonteRecurso',
           'ap.cd_Aplicacao, ap.nm_Aplicacao', 'ap.cd_Aplicacao', '', (SELECT w FROM por WHERE param = '@FonteRecurso'), 'ap.cd_Aplicacao'
    UNION ALL SELECT 'up_CP_Despesa_Fonte_CatEconomica', (SELECT p FROM f4) || ', @FonteRecurso, @Detalhamento',
           (SELECT k FROM categoria), (SELECT g FROM categoria), '',
           (SELECT group_concat(w, '') FROM por WHERE param IN ('@FonteRecurso', '@Detalhamento')), 'c.id_CategoriaEconomica'
    UNION ALL SELECT 'up_CP_Despesa_Fonte_CatEconomica_NBCASP', (SELECT p FROM f4) || ', @FonteRecurso, @Detalhamento',
           (SELECT k FROM natureza), (SELECT g FROM natureza), '',
           (SELECT group_concat(w, '') FROM por WHERE param IN ('@FonteRecurso', '@Detalhamento')), 'n.cd_NaturezaDespesa'
    UNION ALL SELECT 'up_CP_Despesa_Funcional_Funcao', (SELECT p FROM f4) || ', @UsaDepartamento, @FuncaoSelecionada = -1',
           'fn.cd_Funcao, fn.ds_Funcao', 'fn.cd_Funcao', '',
           'AND (CAST(@FuncaoSelecionada AS int) <= 0 OR k.cd_Funcao = CAST(@FuncaoSelecionada AS int)) ', 'fn.cd_Funcao'
    UNION ALL SELECT 'up_CP_Despesa_Funcional_Funcao_NBCASP', (SELECT p FROM f4) || ', @UsaDepartamento, @FuncaoSelecionada = -1',
           'fn.cd_Funcao, fn.ds_Funcao', 'fn.cd_Funcao', '',
           'AND (CAST(@FuncaoSelecionada AS int) <= 0 OR k.cd_Funcao = CAST(@FuncaoSelecionada AS int)) ', 'fn.cd_Funcao'
    UNION ALL SELECT 'up_CP_Despesa_Funcional_SubFuncao', (SELECT p FROM f4) || ', @Funcao, @UsaDepartamento',
           'sf.cd_SubFuncao, sf.ds_SubFuncao', 'sf.cd_SubFuncao', '', (SELECT w FROM por WHERE param = '@Funcao'), 'sf.cd_SubFuncao'
    UNION ALL SELECT 'up_CP_Despesa_Funcional_Programa', (SELECT p FROM f4) || ', @Funcao, @UsaDepartamento',
           'p.cd_Programa, p.ds_Programa', 'p.cd_Programa', '', (SELECT w FROM por WHERE param = '@Funcao'), 'p.cd_Programa'
    UNION ALL SELECT 'up_CP_Despesa_Funcional_Programa_NBCASP', (SELECT p FROM f4) || ', @Funcao, @UsaDepartamento, @id_NaturezaDespesa = -1',
           'p.cd_Programa, p.ds_Programa', 'p.cd_Programa', '',
           (SELECT w FROM por WHERE param = '@Funcao')
           || 'AND (CAST(@id_NaturezaDespesa AS int) = -1 OR f.id_NaturezaDespesa = CAST(@id_NaturezaDespesa AS int)) ', 'p.cd_Programa'
    UNION ALL SELECT 'up_CP_Despesa_Funcional_CatEconomica', (SELECT p FROM f4) || ', @Funcao, @SubFuncao, @Programa, @UsaDepartamento',
           (SELECT k FROM categoria), (SELECT g FROM categoria), '',
           (SELECT group_concat(w, '') FROM por WHERE param IN ('@Funcao', '@SubFuncao', '@Programa')), 'c.id_CategoriaEconomica'
    UNION ALL SELECT 'up_CP_Despesa_Funcional_CatEconomica_NBCASP', (SELECT p FROM f4) || ', @Funcao, @SubFuncao, @Programa, @UsaDepartamento',
           (SELECT k FROM natureza), (SELECT g FROM natureza), '',
           (SELECT group_concat(w, '') FROM por WHERE param IN ('@Funcao', '@SubFuncao', '@Programa')), 'n.cd_NaturezaDespesa'
    UNION ALL SELECT 'up_CP_Despesa_Classificacao_Institucional_Orgao', (SELECT p FROM f4) || ', @UsaDepartamento',
           'o.cd_Orgao, o.ds_Orgao AS ds_UnidadeOrcamentaria', 'o.cd_Orgao', '', '', 'o.cd_Orgao'
    UNION ALL SELECT 'up_CP_Despesa_Classificacao_Institucional_Unidade', (SELECT p FROM f4) || ', @Orgao, @UsaDepartamento',
           'uo.cd_Unidade, uo.ds_UnidadeOrcamentaria', 'uo.cd_Unidade', '', (SELECT w FROM por WHERE param = '@Orgao'), 'uo.cd_Unidade'
    UNION ALL SELECT 'up_CP_Despesa_Classificacao_Institucional_Departamento', (SELECT p FROM f4) || ', @Orgao, @Unidade',
           'dp.cd_Departamento, dp.ds_UnidadeOrcamentaria', 'dp.cd_Departamento', '',
           'AND dp.cd_Departamento IS NOT NULL ' || (SELECT group_concat(w, '') FROM por WHERE param IN ('@Orgao', '@Unidade')),
           'dp.cd_Departamento'
    UNION ALL SELECT 'up_CP_Despesa_Classificacao_Institucional_CatEconomica',
           (SELECT p FROM f4) || ', @Orgao, @Unidade, @Departamento, @UsaDepartamento',
           (SELECT k FROM categoria), (SELECT g FROM categoria), '',
           (SELECT group_concat(w, '') FROM por WHERE param IN ('@Orgao', '@Unidade', '@Departamento')), 'c.id_CategoriaEconomica'
    UNION ALL SELECT 'up_CP_Despesa_Classificacao_Institucional_CatEconomica_NBCASP',
           (SELECT p FROM f4) || ', @Orgao, @Unidade, @Departamento, @UsaDepartamento',
           (SELECT k FROM natureza), (SELECT g FROM natureza), '',
           (SELECT group_concat(w, '') FROM por WHERE param IN ('@Orgao', '@Unidade', '@Departamento')), 'n.cd_NaturezaDespesa'
    -- The nature hierarchy up to 2012: a level by the codes chosen above.
    UNION ALL SELECT 'up_CP_Despesa_Categoria_Nivel1', (SELECT p FROM f4), (SELECT k FROM arvore), 'x.id_NaturezaDespesa',
           (SELECT j FROM no), 'AND x.nr_Nivel = 1 ', 'x.cd_NaturezaDespesa'
    UNION ALL SELECT 'up_CP_Despesa_Categoria_Nivel2', (SELECT p FROM f4) || ', @Ni1', (SELECT k FROM arvore), 'x.id_NaturezaDespesa',
           (SELECT j FROM no), 'AND x.nr_Nivel = 2 ' || (SELECT w FROM por WHERE param = '@Ni1'), 'x.cd_NaturezaDespesa'
    UNION ALL SELECT 'up_CP_Despesa_Categoria_Nivel4', (SELECT p FROM f4) || ', @Ni1, @Ni2, @Ni3', (SELECT k FROM arvore),
           'x.id_NaturezaDespesa', (SELECT j FROM no),
           'AND x.nr_Nivel = 4 ' || (SELECT group_concat(w, '') FROM por WHERE param IN ('@Ni1', '@Ni2', '@Ni3')), 'x.cd_NaturezaDespesa'
    -- Level 3 up to 2012 (by codes) and the single level (by parent id and
    -- level number) share this one procedure, each with its own list.
    UNION ALL SELECT 'up_CP_Despesa_Categoria_NiveL3',
           (SELECT p FROM f4) || ', @Ni1 = -1, @Ni2 = -1, @iidNaturezaDespesa = NULL, @Nivel = NULL',
           (SELECT k FROM arvore), 'x.id_NaturezaDespesa', (SELECT j FROM no),
           'AND ((@Nivel IS NULL AND x.nr_Nivel = 3 ' || (SELECT group_concat(w, '') FROM por WHERE param IN ('@Ni1', '@Ni2'))
           || ') OR (@Nivel IS NOT NULL ' || (SELECT w FROM filhos) || ')) ', 'x.cd_NaturezaDespesa'
    -- From 2013 every level of the hierarchy, and level 4's re-read.
    UNION ALL SELECT 'up_CP_DespesaNaturezaNiveis',
           '@Ano, @UnidadeGestora, @MesInicial, @MesFinal, @iidNaturezaDespesa, @Nivel',
           (SELECT k FROM arvore), 'x.id_NaturezaDespesa', (SELECT j FROM no),
           'AND COALESCE(@Nivel, 0) = COALESCE(@Nivel, 0) ' || (SELECT w FROM filhos), 'x.cd_NaturezaDespesa')
SELECT name, params,
  'SELECT ' || keys || ', ' || cols || src || extra || w || filtro
  || CASE WHEN instr(params, '@UsaDepartamento') > 0
          THEN 'AND COALESCE(@UsaDepartamento, '''') = COALESCE(@UsaDepartamento, '''') ' ELSE '' END
  || 'GROUP BY ' || grupo || ' ORDER BY ' || ordem
FROM niveis, valores, origem, onde;
