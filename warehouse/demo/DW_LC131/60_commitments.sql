-- Commitments of the demo municipality, 2011 to 2015: the creditors
-- (persons and companies), one commitment dimension row per commitment with
-- its classification (unit, programme, action, economic category up to 2012
-- or nature of expense from 2013, and the slots of the other expense views),
-- its amounts, and the four procedures of the creditor and commitment
-- lists. Commitments follow the execution facts of 55_expense_classification
-- (three a year for each unit, action and nature); one creditor of the
-- school meals action gets 260 commitments of 2014, two or three a day.
--
-- Amounts are kept in cents; the procedures return reais as money fields.

CREATE TABLE CP_Dim_Fornecedor(
  id_Fornecedor INTEGER PRIMARY KEY, cd_Fornecedor int, nm_Fornecedor varchar(150), nr_CGCCPF varchar(14),
  cd_TipoFornecedor int);  -- 1 person (CPF), 2 company (CNPJ)
INSERT INTO CP_Dim_Fornecedor VALUES
  (1, 1501, 'Construtora Vale Verde Ltda', '04252011000110', 2),
  (2, 1502, 'Papelaria & Livraria Central Ltda', '11222333000181', 2),
  (3, 1503, 'Distribuidora de Alimentos Serra Azul Ltda', '07526557000100', 2),
  (4, 1504, 'Auto Posto Rota Sul Ltda', '22333444000172', 2),
  (5, 1505, 'Clínica Médica São Lucas S/S', '33444555000163', 2),
  (6, 1506, 'Tecnologia Horizonte Informática Eireli', '44555666000154', 2),
  (7, 1507, 'Companhia Municipal de Saneamento', '55666777000145', 2),
  (8, 1508, 'Ana Paula de Souza', '52998224725', 1),
  (9, 1509, 'João Carlos Pereira', '11144477735', 1),
  (10, 1510, 'Maria das Graças Oliveira', '39053344705', 1),
  (11, 1511, 'Instituto de Previdência dos Servidores', '66777888000136', 2),
  (12, 1512, 'Banco do Povo S.A.', '00000000000191', 2);

-- The other views' classification slots of a commitment (organ and budget
-- unit, department, sphere, resource source and its detail, function and
-- subfunction) are its action's, as the expense views classify it
-- (CP_Dim_ClassificacaoAcao of 56_expense_views.sql), so every view drills
-- down to the creditors of its own rows.

CREATE TABLE CP_Dim_Empenho(
  id_Empenho INTEGER PRIMARY KEY, nr_Empenho int, dt_AnoEmissao int, dt_EmissaoEmpenho datetime,
  id_UnidadeGestora int, id_Programa int, id_ProjetoAtividade int, id_CategoriaEconomica int,
  id_NaturezaDespesa int, cd_Orgao int, cd_Unidade int, cd_Departamento int, cd_Esfera int,
  cd_FonteRecurso int, cd_Detalhamento int, cd_Funcao int, cd_SubFuncao int, cd_TipoEmpenho int);
CREATE TABLE cp_Fato_EmpenhoDespesa(
  id_Empenho int, id_Fornecedor int, vl_Empenhado bigint, vl_EmLiquidacao bigint, vl_Liquidado bigint,
  vl_Pago bigint, vl_Anulado bigint);

CREATE TEMP TABLE demo_empenho(a int, ug int, prog int, acao int, cat int, nat int, fornecedor int, dia text,
  empenhado bigint, h int);
INSERT INTO demo_empenho
WITH RECURSIVE tres(r) AS (SELECT 0 UNION ALL SELECT r + 1 FROM tres WHERE r < 2),
  linhas AS (
    SELECT DISTINCT nr_Ano AS a, ID_UnidadeGestora AS ug, id_Programa AS prog, id_ProjetoAtividade AS acao,
           id_CategoriaEconomica AS cat, id_NaturezaDespesa AS nat
    FROM CP_Fato_ExecucaoDespesa),
  feitos AS (
    SELECT l.*, r, (acao * 37 + COALESCE(cat, nat) * 11 + a * 7 + r * 53) % 997 AS h FROM linhas l, tres)
SELECT a, ug, prog, acao, cat, nat, 1 + h % 12,
       printf('%04d-%02d-%02d', a, 1 + (r * 4 + h % 4) % 12, 1 + h % 28),
       (50000 + h * 4711) % 5000000 + 15000, h
FROM feitos;
-- The school meals supplier: 260 commitments of 2014, two or three a day.
INSERT INTO demo_empenho
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 259)
SELECT 2014, 1, 2, 6, NULL, 105, 3, date('2014-02-03', '+' || (i * 2 / 5) || ' days'),
       120000 + (i * 7919) % 900000, i
FROM n;

-- Each commitment's id in the order of issue; its number counts from 1 in
-- each year.
CREATE TEMP TABLE demo_numerado AS
SELECT ROW_NUMBER() OVER (ORDER BY a, dia, ug, acao, COALESCE(cat, nat), h, rowid) AS id,
       ROW_NUMBER() OVER (PARTITION BY a ORDER BY dia, ug, acao, COALESCE(cat, nat), h, rowid) AS nr, *
FROM demo_empenho;
INSERT INTO CP_Dim_Empenho
SELECT id, nr, a, dia, ug, e.prog, acao, cat, nat, k.cd_Orgao, k.cd_Unidade, k.cd_Departamento, k.cd_Esfera,
       k.cd_FonteRecurso, k.cd_Aplicacao, k.cd_Funcao, k.cd_SubFuncao, 1
FROM demo_numerado e JOIN CP_Dim_ClassificacaoAcao k ON k.id_ProjetoAtividade = e.acao;
INSERT INTO cp_Fato_EmpenhoDespesa
SELECT id, fornecedor, empenhado,
       CASE WHEN a > 2012 THEN empenhado * (h % 3) / 20 ELSE 0 END,
       empenhado * (80 + h % 21) / 100,
       empenhado * (80 + h % 21) / 100 * (85 + h % 16) / 100,
       CASE WHEN h % 11 = 0 THEN empenhado / 10 ELSE 0 END
FROM demo_numerado;

-- The four list procedures. A filter of "-1" (or empty) is not applied; the
-- months are those of the commitment's issue, "-1" for the whole year; the
-- dates take DD/MM/YYYY or YYYY-MM-DD. From 2013 @NaturezaDespesa is a
-- nature id (the demo's natures have a single level, so any @Nivel matches
-- the id itself). The department switch is accepted; the demo has no
-- departments.
CREATE TEMP TABLE demo_filtro(slot text, cond text);
INSERT INTO demo_filtro VALUES
  ('ano', 'e.dt_AnoEmissao = CAST(@Ano AS int)'),
  ('meses', '(COALESCE(@MesInicial, ''-1'') IN (''-1'', '''') OR CAST(strftime(''%m'', e.dt_EmissaoEmpenho) AS int) >= CAST(@MesInicial AS int))'
         || ' AND (COALESCE(@MesFinal, ''-1'') IN (''-1'', '''') OR CAST(strftime(''%m'', e.dt_EmissaoEmpenho) AS int) <= CAST(@MesFinal AS int))');

CREATE TEMP TABLE demo_slot(arg text, col text);
INSERT INTO demo_slot VALUES
  ('@Destino', 'pa.cd_Destino'), ('@Projeto', 'pa.cd_ProjetoAtividade'), ('@Orgao', 'e.cd_Orgao'),
  ('@Unidade', 'e.cd_Unidade'), ('@Departamento', 'e.cd_Departamento'), ('@Esfera', 'e.cd_Esfera'),
  ('@FonteRecurso', 'e.cd_FonteRecurso'), ('@Detalhamento', 'e.cd_Detalhamento'), ('@Funcao', 'e.cd_Funcao'),
  ('@SubFuncao', 'e.cd_SubFuncao'), ('@Programa', 'p.cd_Programa');

CREATE TEMP TABLE demo_sql(k text PRIMARY KEY, v text);
INSERT INTO demo_sql VALUES
  ('from', ' FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho'
        || ' JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor'
        || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
        || ' JOIN CP_Dim_Programa p ON p.id_Programa = e.id_Programa'
        || ' JOIN CP_Dim_ProjetoAtividade pa ON pa.id_ProjetoAtividade = e.id_ProjetoAtividade'
        || ' LEFT JOIN CP_Dim_CategoriaEconomica c ON c.id_CategoriaEconomica = e.id_CategoriaEconomica'),
  ('amounts', 'SUM(x.vl_Empenhado) / 100.0 AS "vl_Empenhado::money", SUM(x.vl_EmLiquidacao) / 100.0 AS "vl_EmLiquidacao::money",'
           || ' SUM(x.vl_Liquidado) / 100.0 AS "vl_Liquidado::money", SUM(x.vl_Pago) / 100.0 AS "vl_Pago::money",'
           || ' SUM(x.vl_Anulado) / 100.0 AS "vl_Anulado::money"'),
  ('row_amounts', 'x.vl_Empenhado / 100.0 AS "vl_Empenhado::money", x.vl_EmLiquidacao / 100.0 AS "vl_EmLiquidacao::money",'
           || ' x.vl_Liquidado / 100.0 AS "vl_Liquidado::money", x.vl_Pago / 100.0 AS "vl_Pago::money",'
           || ' x.vl_Anulado / 100.0 AS "vl_Anulado::money"'),
  ('old_nature', ' AND (COALESCE(@Categoria, ''-1'') IN (''-1'', '''') OR e.id_CategoriaEconomica = CAST(@Categoria AS int))'
        || ' AND (COALESCE(@Ni1, ''-1'') IN (''-1'', '''') OR c.cd_CategoriaNivel1 = CAST(@Ni1 AS int))'
        || ' AND (COALESCE(@Ni2, ''-1'') IN (''-1'', '''') OR c.cd_CategoriaNivel2 = CAST(@Ni2 AS int))'
        || ' AND (COALESCE(@Ni3, ''-1'') IN (''-1'', '''') OR c.cd_CategoriaNivel3 = CAST(@Ni3 AS int))'
        || ' AND (COALESCE(@Ni4, ''-1'') IN (''-1'', '''') OR c.cd_CategoriaNivel4 = CAST(@Ni4 AS int))'),
  ('new_nature', ' AND (COALESCE(@NaturezaDespesa, ''-1'') IN (''-1'', '''') OR e.id_NaturezaDespesa = CAST(@NaturezaDespesa AS int))'
        || ' AND COALESCE(@Nivel, '''') = COALESCE(@Nivel, '''')'),
  ('commitment_filters',
           ' AND (COALESCE(@Fornecedor, ''-1'') IN (''-1'', '''') OR f.cd_Fornecedor = CAST(@Fornecedor AS int))'
        || ' AND (COALESCE(@Empenho, ''-1'') IN (''-1'', '''') OR e.nr_Empenho = CAST(@Empenho AS int))'
        || ' AND (COALESCE(@NrCGCCPF, ''-1'') IN (''-1'', '''') OR f.nr_CGCCPF = @NrCGCCPF)'
        || ' AND (COALESCE(@NomeFornecedor, ''-1'') IN (''-1'', '''') OR f.nm_Fornecedor LIKE ''%'' || @NomeFornecedor || ''%'')'
        || ' AND (COALESCE(@DataInicial, ''-1'') IN (''-1'', '''') OR date(e.dt_EmissaoEmpenho) >= CASE WHEN @DataInicial LIKE ''__/__/____'''
        || ' THEN substr(@DataInicial, 7, 4) || ''-'' || substr(@DataInicial, 4, 2) || ''-'' || substr(@DataInicial, 1, 2) ELSE @DataInicial END)'
        || ' AND (COALESCE(@DataFinal, ''-1'') IN (''-1'', '''') OR date(e.dt_EmissaoEmpenho) <= CASE WHEN @DataFinal LIKE ''__/__/____'''
        || ' THEN substr(@DataFinal, 7, 4) || ''-'' || substr(@DataFinal, 4, 2) || ''-'' || substr(@DataFinal, 1, 2) ELSE @DataFinal END)');

-- The slots every list applies, then the unit under the name each takes.
CREATE TEMP TABLE demo_where(unit text, w text);
INSERT INTO demo_where
SELECT unit, ' WHERE ' || (SELECT cond FROM demo_filtro WHERE slot = 'ano') || ' AND '
       || (SELECT cond FROM demo_filtro WHERE slot = 'meses')
       || ' AND (COALESCE(' || unit || ', ''-1'') IN (''-1'', '''') OR u.cd_UnidadeGestora = CAST(' || unit || ' AS int))'
       || (SELECT group_concat(' AND (COALESCE(' || arg || ', ''-1'') IN (''-1'', '''') OR ' || col || ' = CAST(' || arg || ' AS int))', '')
           FROM demo_slot)
       || ' AND COALESCE(@UsaDepartamento, '''') = COALESCE(@UsaDepartamento, '''')'
FROM (SELECT '@UnidadeGestora' AS unit UNION ALL SELECT '@UnGestora');

INSERT INTO lumetra_procedures(name, params, body)
SELECT 'up_CP_Fornecedor_Fornecedor',
       '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera,'
       || ' @FonteRecurso, @Funcao, @SubFuncao, @Programa, @Categoria, @Ni1, @Ni2, @Ni3, @Ni4, @Detalhamento,'
       || ' @UsaDepartamento = ''N''',
       'SELECT f.cd_Fornecedor, f.nm_Fornecedor, f.nr_CGCCPF, ' || (SELECT v FROM demo_sql WHERE k = 'amounts')
       || (SELECT v FROM demo_sql WHERE k = 'from') || (SELECT w FROM demo_where WHERE unit = '@UnidadeGestora')
       || (SELECT v FROM demo_sql WHERE k = 'old_nature')
       || ' GROUP BY f.cd_Fornecedor, f.nm_Fornecedor, f.nr_CGCCPF ORDER BY f.nm_Fornecedor'
UNION ALL
SELECT 'up_CP_Fornecedor_Fornecedor_NBCASP',
       '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera,'
       || ' @FonteRecurso, @Funcao, @SubFuncao, @Programa, @NaturezaDespesa, @Nivel = ''-1'', @Detalhamento,'
       || ' @UsaDepartamento = ''N''',
       'SELECT f.cd_Fornecedor, f.nm_Fornecedor, f.nr_CGCCPF, ' || (SELECT v FROM demo_sql WHERE k = 'amounts')
       || (SELECT v FROM demo_sql WHERE k = 'from') || (SELECT w FROM demo_where WHERE unit = '@UnidadeGestora')
       || (SELECT v FROM demo_sql WHERE k = 'new_nature')
       || ' GROUP BY f.cd_Fornecedor, f.nm_Fornecedor, f.nr_CGCCPF ORDER BY f.nm_Fornecedor'
UNION ALL
SELECT 'up_CP_FornecedorUG_Empenho',
       '@Ano, @MesInicial, @MesFinal, @Fornecedor, @UnGestora, @Destino, @Projeto, @Ni1, @Ni2, @Ni3, @Ni4, @Orgao,'
       || ' @Unidade, @Departamento, @Esfera, @FonteRecurso, @Detalhamento, @Funcao, @SubFuncao, @Programa,'
       || ' @Categoria, @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal, @UsaDepartamento = ''N''',
       'SELECT e.dt_EmissaoEmpenho, e.nr_Empenho, e.dt_AnoEmissao, u.ds_UnidadeGestora, f.nm_Fornecedor,'
       || ' u.cd_UnidadeGestora, f.cd_Fornecedor, ' || (SELECT v FROM demo_sql WHERE k = 'row_amounts')
       || (SELECT v FROM demo_sql WHERE k = 'from') || (SELECT w FROM demo_where WHERE unit = '@UnGestora')
       || (SELECT v FROM demo_sql WHERE k = 'old_nature') || (SELECT v FROM demo_sql WHERE k = 'commitment_filters')
       || ' ORDER BY e.dt_EmissaoEmpenho, e.nr_Empenho'
UNION ALL
SELECT 'up_CP_FornecedorUG_Empenho_NBCASP',
       '@Ano, @MesInicial, @MesFinal, @Fornecedor, @UnGestora, @Destino, @Projeto, @Nivel, @Orgao, @Unidade,'
       || ' @Departamento, @Esfera, @FonteRecurso, @Detalhamento, @Funcao, @SubFuncao, @Programa, @NaturezaDespesa,'
       || ' @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal, @UsaDepartamento = ''N''',
       'SELECT e.dt_EmissaoEmpenho, e.nr_Empenho, e.dt_AnoEmissao, u.ds_UnidadeGestora, f.nm_Fornecedor,'
       || ' u.cd_UnidadeGestora, f.cd_Fornecedor, ' || (SELECT v FROM demo_sql WHERE k = 'row_amounts')
       || (SELECT v FROM demo_sql WHERE k = 'from') || (SELECT w FROM demo_where WHERE unit = '@UnGestora')
       || (SELECT v FROM demo_sql WHERE k = 'new_nature') || (SELECT v FROM demo_sql WHERE k = 'commitment_filters')
       || ' ORDER BY e.dt_EmissaoEmpenho, e.nr_Empenho';

DROP TABLE demo_where;
DROP TABLE demo_sql;
DROP TABLE demo_slot;
DROP TABLE demo_filtro;
DROP TABLE demo_numerado;
DROP TABLE demo_empenho;
