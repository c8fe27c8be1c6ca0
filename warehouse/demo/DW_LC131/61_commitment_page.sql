-- The commitment page of the demo's commitments (60_commitments.sql): one to
-- three items each, the details row of each commitment with every header
-- field (classification names, creditor, procurement facts, discount), the
-- justification of the direct purchases, and the nature-of-expense
-- description tables of the years from 2013 (levels 1 to 3, one superseded
-- entry). The procedures: items, the two details procedures and the
-- justification statement's procedure.

-- Items: the commitment's amount split over its items.
CREATE TABLE CP_Fato_ItemEmpenho(
  id_Empenho int, nr_Item int, ds_Item varchar(200), qt_ItemEmpenho float, un_Item varchar(10),
  vl_ItemEmpenho money, vl_TotalEmpenho money);
CREATE TEMP TABLE demo_material(k int PRIMARY KEY, ds text, un text);
INSERT INTO demo_material VALUES
  (0, 'Papel sulfite A4, caixa com 10 resmas', 'cx'), (1, 'Cartucho de toner para impressora laser', 'un'),
  (2, 'Gênero alimentício: arroz tipo 1, pacote de 5 kg', 'pct'), (3, 'Óleo diesel S10', 'l'),
  (4, 'Serviço de manutenção predial', 'sv'), (5, 'Consulta médica especializada', 'un'),
  (6, 'Licença de software de gestão', 'un'), (7, 'Cimento Portland CP II, saco de 50 kg', 'sc'),
  (8, 'Serviço de coleta de resíduos', 'mês'), (9, 'Medicamento: dipirona 500 mg', 'cp'),
  (10, 'Hora técnica de consultoria', 'h'), (11, 'Material de limpeza diverso', '   ');
INSERT INTO CP_Fato_ItemEmpenho
WITH RECURSIVE tres(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM tres WHERE i < 3),
  linhas AS (
    SELECT e.id_Empenho AS id, x.vl_Empenhado AS total, 1 + e.id_Empenho % 3 AS n, i
    FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho, tres
    WHERE i <= 1 + e.id_Empenho % 3),
  partes AS (
    SELECT id, i, n, 1 + (id * 7 + i * 3) % 40 AS qt,
           CASE WHEN i < n THEN total / n ELSE total - (n - 1) * (total / n) END AS parte
    FROM linhas)
SELECT id, i, m.ds, qt, m.un, parte / 100.0 / qt, parte / 100.0
FROM partes JOIN demo_material m ON m.k = (id + i * 5) % 12;
DROP TABLE demo_material;

-- The details row of each commitment: every field the page's header reads.
CREATE TABLE CP_Dim_EmpenhoDetalhe(
  id_Empenho INTEGER PRIMARY KEY, vl_Desconto money, ds_TipoEmpenho varchar(40), ds_CatEmpenho varchar(40),
  ds_Orgao varchar(120), ds_Unidade varchar(120), id_UsaDepartamento varchar(1), ds_Departamento varchar(40),
  ds_UnidadeOrcamentaria varchar(120), ds_Funcao varchar(60), ds_SubFuncao varchar(60), ds_Esfera varchar(40),
  cd_CatDesdobrNivel5 int, ds_CatEconomicaDetalhada varchar(120), id_NaturezaDespesaNivelDetalhada int,
  cd_NaturezaDespesaDetalhada varchar(30), ds_FonteRecurso varchar(120), cd_Aplicacao varchar(10),
  nm_Aplicacao varchar(120), nr_InscricaoEstadual varchar(20), ds_TipoLicitacao varchar(60),
  nr_Licitacao varchar(20), dt_AnoLicitacao int, dt_Homologacao datetime, nr_ProcessoCompra int,
  nr_AnoProcessoCompra int, nr_ProcessoAdministrativo int, nr_AnoProcessoAdministrativo int,
  nr_Contrato varchar(20), nr_Convenio varchar(20), dt_Convenio int, ds_Justificativa varchar(300));
CREATE TEMP TABLE demo_nome(tipo text, cd int, ds text);
INSERT INTO demo_nome VALUES
  ('funcao', 4, 'Administração'), ('funcao', 8, 'Assistência Social'), ('funcao', 10, 'Saúde'),
  ('funcao', 12, 'Educação'), ('funcao', 13, 'Cultura'), ('funcao', 15, 'Urbanismo'), ('funcao', 17, 'Saneamento'),
  ('funcao', 28, 'Encargos Especiais'), ('sub', 122, 'Administração Geral'), ('sub', 244, 'Assistência Comunitária'),
  ('sub', 301, 'Atenção Básica'), ('sub', 361, 'Ensino Fundamental'), ('sub', 392, 'Difusão Cultural'),
  ('sub', 451, 'Infraestrutura Urbana'), ('sub', 512, 'Saneamento Básico Urbano'),
  ('sub', 843, 'Serviço da Dívida Interna'), ('fonte', 1, 'Recursos Ordinários'),
  ('fonte', 101, 'Receitas de Impostos - Educação'), ('fonte', 102, 'Receitas de Impostos - Saúde'),
  ('licitacao', 0, 'Convite'), ('licitacao', 1, 'Tomada de Preços'), ('licitacao', 2, 'Pregão Presencial'),
  ('licitacao', 3, 'Pregão Eletrônico'), ('licitacao', 4, 'Dispensa'), ('licitacao', 5, 'Inexigibilidade');
INSERT INTO CP_Dim_EmpenhoDetalhe
SELECT e.id_Empenho,
       CASE WHEN e.id_Empenho % 9 = 0 THEN x.vl_Empenhado / 100.0 / 50 ELSE 0 END,
       'Empenho Orçamentário', CASE WHEN e.dt_AnoEmissao > 2012 THEN 'Ordinário' END,
       'Órgão ' || e.cd_Orgao || ' - ' || u.ds_UnidadeGestora, 'Unidade ' || e.cd_Unidade,
       'N', 'Secretaria', NULL,
       (SELECT ds FROM demo_nome WHERE tipo = 'funcao' AND cd = e.cd_Funcao),
       (SELECT ds FROM demo_nome WHERE tipo = 'sub' AND cd = e.cd_SubFuncao),
       CASE e.cd_Esfera WHEN 2 THEN 'Seguridade Social' ELSE 'Fiscal' END,
       1 + e.id_Empenho % 3,
       CASE WHEN e.id_Empenho % 4 = 0 THEN NULL ELSE 'Desdobramento ' || (1 + e.id_Empenho % 3) END,
       5 + e.id_Empenho % 3,
       CASE WHEN e.dt_AnoEmissao > 2012 THEN n.cd_NaturezaDespesa || '.' || printf('%02d', 1 + e.id_Empenho % 3) || '.01.02' END,
       (SELECT ds FROM demo_nome WHERE tipo = 'fonte' AND cd = e.cd_FonteRecurso),
       printf('%04d', e.cd_FonteRecurso * 10 + e.cd_Detalhamento),
       CASE WHEN e.cd_Detalhamento = 1 THEN 'MDE - Manutenção e Desenvolvimento do Ensino' ELSE 'Geral' END,
       CASE WHEN f.cd_TipoFornecedor = 2 THEN printf('%03d.%03d.%03d', e.id_Empenho % 1000, 17, 42) ELSE '' END,
       l.ds, CASE WHEN e.id_Empenho % 6 = 4 THEN NULL ELSE printf('%d/%d', 1 + e.id_Empenho % 40, e.dt_AnoEmissao) END,
       CASE WHEN e.id_Empenho % 6 = 4 THEN 0 ELSE e.dt_AnoEmissao END,
       CASE WHEN e.id_Empenho % 6 = 4 THEN NULL ELSE date(e.dt_EmissaoEmpenho, '-10 days') END,
       100 + e.id_Empenho % 300, e.dt_AnoEmissao, 2000 + e.id_Empenho % 500,
       CASE WHEN e.id_Empenho % 2 = 0 THEN e.dt_AnoEmissao END,
       printf('%d/%d', 1 + e.id_Empenho % 70, e.dt_AnoEmissao),
       CASE WHEN e.id_Empenho % 5 = 0 THEN printf('%d', 800 + e.id_Empenho % 50) END,
       CASE WHEN e.id_Empenho % 10 = 0 THEN e.dt_AnoEmissao - 1 END,
       CASE WHEN e.id_Empenho % 6 = 4 THEN 'Compra direta por dispensa de licitação em razão do valor (art. 24, II).' END
FROM CP_Dim_Empenho e
JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho
JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor
JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora
LEFT JOIN CP_Dim_NaturezaDespesa n ON n.id_NaturezaDespesa = e.id_NaturezaDespesa
JOIN demo_nome l ON l.tipo = 'licitacao' AND l.cd = CASE WHEN e.id_Empenho % 6 = 4 THEN 4 ELSE e.id_Empenho % 4 END;
DROP TABLE demo_nome;

-- Nature-of-expense descriptions by level, from 2013: the levels of the
-- codes (level 4 the existing natures), their vigências (1 in force) and
-- one description per entry; the category "3" also has a superseded entry.
CREATE TABLE CP_Dim_NaturezaDespesaNivel(
  id_NaturezaDespesaNivel INTEGER PRIMARY KEY, nr_Nivel int, id_NaturezaDespesaVigencia int);
INSERT INTO CP_Dim_NaturezaDespesaNivel VALUES (1, 1, 1), (2, 2, 1), (3, 3, 1), (4, 4, 1), (11, 1, 0);
ALTER TABLE CP_Dim_NaturezaDespesa ADD COLUMN id_NaturezaDespesaNivel int;
UPDATE CP_Dim_NaturezaDespesa SET id_NaturezaDespesaNivel = 4;
CREATE TABLE CP_Dim_NaturezaDespesaOcorrencia(id_NaturezaDespesa int, ds_NaturezaDespesa varchar(200));
INSERT INTO CP_Dim_NaturezaDespesaOcorrencia SELECT id_NaturezaDespesa, ds_NaturezaDespesa FROM CP_Dim_NaturezaDespesa;
CREATE TEMP TABLE demo_nivel(id int, cd text, nivel int, ds text);
INSERT INTO demo_nivel VALUES
  (9001, '3', 11, 'Despesas Correntes (classificação anterior)'),
  (9002, '3', 1, 'Despesas Correntes'), (9003, '4', 1, 'Despesas de Capital'),
  (9011, '3.1', 2, 'Pessoal e Encargos Sociais'), (9012, '3.3', 2, 'Outras Despesas Correntes'),
  (9013, '4.4', 2, 'Investimentos'), (9014, '4.6', 2, 'Amortização da Dívida'),
  (9021, '3.1.90', 3, 'Aplicações Diretas'), (9022, '3.3.50', 3, 'Transferências a Instituições Privadas sem Fins Lucrativos'),
  (9023, '3.3.90', 3, 'Aplicações Diretas'), (9024, '4.4.90', 3, 'Aplicações Diretas'),
  (9025, '4.6.90', 3, 'Aplicações Diretas');
INSERT INTO CP_Dim_NaturezaDespesa(id_NaturezaDespesa, cd_NaturezaDespesa, ds_NaturezaDespesa, id_NaturezaDespesaNivel)
  SELECT id, cd, ds, nivel FROM demo_nivel;
INSERT INTO CP_Dim_NaturezaDespesaOcorrencia SELECT id, ds FROM demo_nivel;
DROP TABLE demo_nivel;

-- The procedures. The details return the commitment's own amounts; the
-- month parameters are accepted (the demo keeps no movements by month).
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_CP_FornecedorUG_Item_Empenho', '@UnGestora, @Empenho, @AnoEmissao',
   'SELECT i.ds_Item, i.qt_ItemEmpenho, i.un_Item, i.vl_ItemEmpenho, i.vl_TotalEmpenho'
   || ' FROM CP_Fato_ItemEmpenho i JOIN CP_Dim_Empenho e ON e.id_Empenho = i.id_Empenho'
   || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
   || ' WHERE u.cd_UnidadeGestora = CAST(@UnGestora AS int) AND e.nr_Empenho = CAST(@Empenho AS int)'
   || ' AND e.dt_AnoEmissao = CAST(@AnoEmissao AS int) ORDER BY i.nr_Item');
INSERT INTO lumetra_procedures(name, params, body)
SELECT name, '@MesInicial, @MesFinal, @UnGestora, @Empenho, @AnoEmissao',
  'SELECT d.vl_Desconto, f.cd_Fornecedor, (SELECT ds_CidadePrefeitura FROM CP_Dim_Parametros WHERE id_Parametros <> -1)'
  || ' AS ds_NomePrefeitura, e.dt_AnoEmissao AS nr_Ano, u.ds_UnidadeGestora, d.ds_TipoEmpenho, e.cd_TipoEmpenho,'
  || ' e.dt_EmissaoEmpenho, d.ds_CatEmpenho, d.ds_Orgao, d.ds_Unidade, d.id_UsaDepartamento, d.ds_Departamento,'
  || ' d.ds_UnidadeOrcamentaria, e.cd_Funcao, d.ds_Funcao, e.cd_SubFuncao, d.ds_SubFuncao, p.cd_Programa,'
  || ' p.ds_Programa, pa.cd_ProjetoAtividade, pa.ds_ProjetoAtividade, d.ds_Esfera, c.cd_CategoriaNivel1,'
  || ' c.cd_CategoriaNivel2, c.cd_CategoriaNivel3, c.cd_CategoriaNivel4, COALESCE(c.ds_CatEconomica,'
  || ' n.ds_NaturezaDespesa) AS ds_CatEconomica, c.cd_CategoriaNivel1 AS cd_CatDesdobrNivel1,'
  || ' c.cd_CategoriaNivel2 AS cd_CatDesdobrNivel2, c.cd_CategoriaNivel3 AS cd_CatDesdobrNivel3,'
  || ' c.cd_CategoriaNivel4 AS cd_CatDesdobrNivel4, d.cd_CatDesdobrNivel5, d.ds_CatEconomicaDetalhada,'
  || ' n.cd_NaturezaDespesa, d.id_NaturezaDespesaNivelDetalhada, d.cd_NaturezaDespesaDetalhada, d.ds_FonteRecurso,'
  || ' d.cd_Aplicacao, d.nm_Aplicacao, f.nm_Fornecedor, f.nr_CGCCPF, d.nr_InscricaoEstadual, d.ds_TipoLicitacao,'
  || ' d.nr_Licitacao, d.dt_AnoLicitacao, d.dt_Homologacao, d.nr_ProcessoCompra, d.nr_AnoProcessoCompra,'
  || ' d.nr_ProcessoAdministrativo, d.nr_AnoProcessoAdministrativo, d.nr_Contrato, d.nr_Convenio, d.dt_Convenio,'
  || ' x.vl_Empenhado / 100.0 AS "vl_Empenhado::money", x.vl_EmLiquidacao / 100.0 AS "vl_EmLiquidacao::money",'
  || ' x.vl_Liquidado / 100.0 AS "vl_Liquidado::money", x.vl_Pago / 100.0 AS "vl_Pago::money",'
  || ' x.vl_Anulado / 100.0 AS "vl_Anulado::money"'
  || ' FROM CP_Dim_Empenho e JOIN CP_Dim_EmpenhoDetalhe d ON d.id_Empenho = e.id_Empenho'
  || ' JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho'
  || ' JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor'
  || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
  || ' JOIN CP_Dim_Programa p ON p.id_Programa = e.id_Programa'
  || ' JOIN CP_Dim_ProjetoAtividade pa ON pa.id_ProjetoAtividade = e.id_ProjetoAtividade'
  || ' LEFT JOIN CP_Dim_CategoriaEconomica c ON c.id_CategoriaEconomica = e.id_CategoriaEconomica'
  || ' LEFT JOIN CP_Dim_NaturezaDespesa n ON n.id_NaturezaDespesa = e.id_NaturezaDespesa'
  || ' WHERE u.cd_UnidadeGestora = CAST(@UnGestora AS int) AND e.nr_Empenho = CAST(@Empenho AS int)'
  || ' AND e.dt_AnoEmissao = CAST(@AnoEmissao AS int) AND COALESCE(@MesInicial, @MesFinal, '''') IS NOT NULL'
FROM (SELECT 'up_CP_Despesa_Detalhes_Empenho' AS name UNION ALL SELECT 'up_CP_Despesa_Detalhes_Empenho_NBCASP');
-- The justification of a direct purchase, the one column the commitment
-- page reads of the daily movement's procedure; the daily-expense demo
-- replaces it with the whole procedure.
INSERT OR IGNORE INTO lumetra_procedures(name, params, body) VALUES
  ('up_CP_Credores_Empenhos_Diarias_NBCASP',
   '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Fornecedor, @TipoEmpenho, @DataInicial, @DataFinal, @Empenho,'
   || ' @NrCGCCPF, @NomeFornecedor, @UsaDepartamento, @CdCatempenho, @idsituacaoEmergencia, @FlagJustificativa',
   'SELECT d.ds_Justificativa FROM CP_Dim_Empenho e JOIN CP_Dim_EmpenhoDetalhe d ON d.id_Empenho = e.id_Empenho'
   || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
   || ' WHERE u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int) AND e.nr_Empenho = CAST(@Empenho AS int)'
   || ' AND e.dt_AnoEmissao = CAST(@Ano AS int) AND d.ds_Justificativa IS NOT NULL'
   || ' AND COALESCE(@MesInicial, @MesFinal, @Fornecedor, @TipoEmpenho, @DataInicial, @DataFinal, @NrCGCCPF,'
   || ' @NomeFornecedor, @UsaDepartamento, @CdCatempenho, @idsituacaoEmergencia, @FlagJustificativa, '''') IS NOT NULL');
