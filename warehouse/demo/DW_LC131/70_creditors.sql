-- The creditors view of the demo municipality: the commitment types, more
-- creditors (40 in all: companies, persons and the non-profit entities that
-- receive transfers), and commitments of the three types from 2012 to 2015
-- added to those of 60_commitments.sql. Each added commitment copies the
-- classification, items and details of an ordinary commitment of its year
-- (so every one opens a whole page); remains to pay are listed in the year
-- after their issue, transfers granted carry their element (41 to 45).
-- The four list procedures of the creditors view read them; the expense
-- views' lists keep to budget commitments.

CREATE TABLE CP_Dim_TipoEmpenho(cd_TipoEmpenho int, ds_TipoEmpenho varchar(60));
INSERT INTO CP_Dim_TipoEmpenho VALUES
  (1, 'Empenho Orçamentário'), (2, 'Restos a Pagar'), (3, 'Despesa Extraorçamentária');

INSERT INTO CP_Dim_Fornecedor VALUES
  (13, 1513, 'Gráfica e Editora Boa Vista Ltda', '12555666000177', 2),
  (14, 1514, 'Transportes Coletivos Rio Claro Ltda', '13666777000166', 2),
  (15, 1515, 'Farmácia Popular do Centro Ltda', '14777888000155', 2),
  (16, 1516, 'Engenharia e Pavimentação Norte S.A.', '15888999000144', 2),
  (17, 1517, 'Comercial de Materiais Elétricos Luz Ltda', '16999000000133', 2),
  (18, 1518, 'Laboratório de Análises Vida Ltda', '17000111000122', 2),
  (19, 1519, 'Uniformes Escolares Aquarela Ltda', '18111222000111', 2),
  (20, 1520, 'Segurança Patrimonial Vigia Ltda', '19222333000100', 2),
  (21, 1521, 'Companhia Estadual de Energia', '20333444000199', 2),
  (22, 1522, 'Operadora de Telefonia Conecta S.A.', '21444555000188', 2),
  (23, 1523, 'Mecânica e Autopeças Estrada Ltda', '22555666000177', 2),
  (24, 1524, 'Carlos Eduardo Ramos', '45317828791', 1),
  (25, 1525, 'Fernanda Lima Costa', '86288366757', 1),
  (26, 1526, 'José Roberto Almeida', '71428793860', 1),
  (27, 1527, 'Luciana Martins Ferreira', '25325658013', 1),
  (28, 1528, 'Paulo Henrique Santos', '68316758000', 1),
  (29, 1529, 'Renata Alves de Oliveira', '03368463009', 1),
  (30, 1530, 'Sebastião Gomes da Rocha', '95617548063', 1),
  (31, 1531, 'Tatiana Ribeiro Nunes', '52764148090', 1),
  (32, 1532, 'Vanessa Cristina Duarte', '81873573058', 1),
  (33, 1533, 'Wagner Luiz Teixeira', '30627735051', 1),
  (34, 1534, 'Sindicato dos Servidores Municipais', '23666777000166', 2),
  (35, 1535, 'Associação de Pais e Amigos dos Excepcionais', '24777888000155', 2),
  (36, 1536, 'Santa Casa de Misericórdia', '25888999000144', 2),
  (37, 1537, 'Associação Comunitária do Bairro Alto', '26999000000133', 2),
  (38, 1538, 'Liga Esportiva Municipal', '27000111000122', 2),
  (39, 1539, 'Instituto Cultural Raízes', '28111222000111', 2),
  (40, 1540, 'Cooperativa de Produtores Rurais Vale Fértil', '29222333000100', 2);

-- The year a commitment is listed in (remains to pay: a later year than the
-- issue; Null: the issue year) and the element of a transfer granted.
ALTER TABLE CP_Dim_Empenho ADD COLUMN nr_AnoExercicio int;
ALTER TABLE CP_Dim_Empenho ADD COLUMN cd_ElementoDespesa int;

-- The added commitments: the ordinary commitment each copies, its type, the
-- listing year, the creditor and the transfer element.
CREATE TEMP TABLE demo_base AS
SELECT ROW_NUMBER() OVER (PARTITION BY e.dt_AnoEmissao ORDER BY e.id_Empenho) AS k, e.id_Empenho AS id,
       e.dt_AnoEmissao AS a
FROM CP_Dim_Empenho e WHERE e.dt_AnoEmissao BETWEEN 2011 AND 2015 AND e.id_Empenho % 5 = 2;
CREATE TEMP TABLE demo_novo(modelo int, tipo int, ano int, fornecedor int, elemento int, emissao text);
-- Budget commitments of the creditors 13 to 33, 2012 to 2015.
INSERT INTO demo_novo
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
SELECT b.id, 1, b.a, 13 + (b.k * 7 + n.i) % 21, NULL, NULL
FROM demo_base b, n WHERE b.a BETWEEN 2012 AND 2015 AND (b.k + n.i) % 9 = 0;
-- Remains to pay: commitments of the year before, listed from 2012 to 2015.
INSERT INTO demo_novo
SELECT b.id, 2, b.a + 1, 1 + (b.k * 5) % 33, NULL, NULL FROM demo_base b WHERE b.a BETWEEN 2011 AND 2014 AND b.k % 2 = 0;
-- Extra-budgetary expense: withholdings and deposits passed on, dated within the year.
INSERT INTO demo_novo
SELECT b.id, 3, b.a, CASE WHEN b.k % 3 = 0 THEN 11 WHEN b.k % 3 = 1 THEN 34 ELSE 12 END, NULL, NULL
FROM demo_base b WHERE b.a BETWEEN 2012 AND 2015 AND b.k % 3 <> 2;
-- Transfers granted: the entities 35 to 40, each with its element, three a year.
INSERT INTO demo_novo
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 17)
SELECT b.id, 1, b.a, 35 + n.i % 6, CASE n.i % 6 WHEN 0 THEN 41 WHEN 1 THEN 43 WHEN 2 THEN 42 WHEN 3 THEN 41
                                                 WHEN 4 THEN 45 ELSE 42 END, NULL
FROM demo_base b JOIN n ON b.k = 3 + n.i * 2 WHERE b.a BETWEEN 2012 AND 2015;
-- The first remains to pay of 2014 on the school meals supplier: 120 of them.
INSERT INTO demo_novo
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 119)
SELECT (SELECT id FROM demo_base WHERE a = 2013 AND k = 1 + n.i % 20), 2, 2014, 3, NULL,
       date('2013-03-01', '+' || (n.i * 2) || ' days')
FROM n;

-- Ids after the last commitment, numbers from 5001 in each issue year.
CREATE TEMP TABLE demo_mapa AS
SELECT (SELECT MAX(id_Empenho) FROM CP_Dim_Empenho) + ROW_NUMBER() OVER (ORDER BY v.rowid) AS novo, v.*,
       5000 + ROW_NUMBER() OVER (PARTITION BY e.dt_AnoEmissao ORDER BY v.rowid) AS nr,
       COALESCE(v.emissao, e.dt_EmissaoEmpenho) AS dia
FROM demo_novo v JOIN CP_Dim_Empenho e ON e.id_Empenho = v.modelo;

CREATE TEMP TABLE demo_copia AS SELECT m.novo, m.nr, m.dia, m.tipo, m.ano, m.elemento, e.*
FROM demo_mapa m JOIN CP_Dim_Empenho e ON e.id_Empenho = m.modelo;
UPDATE demo_copia SET id_Empenho = novo, nr_Empenho = nr, dt_EmissaoEmpenho = dia, cd_TipoEmpenho = tipo,
  nr_AnoExercicio = CASE WHEN tipo = 2 THEN ano END, cd_ElementoDespesa = elemento;
ALTER TABLE demo_copia DROP COLUMN novo;
ALTER TABLE demo_copia DROP COLUMN nr;
ALTER TABLE demo_copia DROP COLUMN dia;
ALTER TABLE demo_copia DROP COLUMN tipo;
ALTER TABLE demo_copia DROP COLUMN ano;
ALTER TABLE demo_copia DROP COLUMN elemento;
INSERT INTO CP_Dim_Empenho SELECT * FROM demo_copia;
DROP TABLE demo_copia;

INSERT INTO cp_Fato_EmpenhoDespesa
SELECT m.novo, m.fornecedor, x.vl_Empenhado * (3 + m.novo % 5) / 4,
       CASE WHEN m.tipo = 1 THEN x.vl_EmLiquidacao * (3 + m.novo % 5) / 4 ELSE 0 END,
       x.vl_Liquidado * (3 + m.novo % 5) / 4, x.vl_Pago * (3 + m.novo % 5) / 4 * (m.tipo <> 2 OR m.novo % 4 > 0),
       x.vl_Anulado * (3 + m.novo % 5) / 4
FROM demo_mapa m JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = m.modelo;

CREATE TEMP TABLE demo_itens AS SELECT m.novo, i.* FROM demo_mapa m JOIN CP_Fato_ItemEmpenho i ON i.id_Empenho = m.modelo;
UPDATE demo_itens SET id_Empenho = novo;
ALTER TABLE demo_itens DROP COLUMN novo;
INSERT INTO CP_Fato_ItemEmpenho SELECT * FROM demo_itens;
DROP TABLE demo_itens;
CREATE TEMP TABLE demo_detalhes AS
SELECT m.novo, m.tipo, d.* FROM demo_mapa m JOIN CP_Dim_EmpenhoDetalhe d ON d.id_Empenho = m.modelo;
UPDATE demo_detalhes SET id_Empenho = novo,
  ds_TipoEmpenho = (SELECT ds_TipoEmpenho FROM CP_Dim_TipoEmpenho WHERE cd_TipoEmpenho = tipo);
ALTER TABLE demo_detalhes DROP COLUMN novo;
ALTER TABLE demo_detalhes DROP COLUMN tipo;
INSERT INTO CP_Dim_EmpenhoDetalhe SELECT * FROM demo_detalhes;
DROP TABLE demo_detalhes;
-- Their movements, documents and places, as the commitment each copies has
-- them.
CREATE TEMP TABLE demo_mov AS SELECT m.novo, v.* FROM demo_mapa m JOIN CP_Fato_MovimentoEmpenho v ON v.id_Empenho = m.modelo;
UPDATE demo_mov SET id_Empenho = novo;
-- Remains to pay are liquidated and paid in the year they are listed in.
UPDATE demo_mov SET dt_Movimento = date(dt_Movimento, '+1 year') WHERE novo IN (SELECT novo FROM demo_mapa WHERE tipo = 2);
ALTER TABLE demo_mov DROP COLUMN novo;
INSERT INTO CP_Fato_MovimentoEmpenho SELECT * FROM demo_mov;
DROP TABLE demo_mov;
CREATE TEMP TABLE demo_doc AS
SELECT m.novo, v.* FROM demo_mapa m JOIN CP_Fato_DocumentoComprobatorio v ON v.id_Empenho = m.modelo;
UPDATE demo_doc SET id_Empenho = novo;
ALTER TABLE demo_doc DROP COLUMN novo;
INSERT INTO CP_Fato_DocumentoComprobatorio SELECT * FROM demo_doc;
DROP TABLE demo_doc;
INSERT INTO CP_Dim_Empenhos_Localizacao_Gastos
SELECT m.nr, l.UNIDADE_GESTORA, l.ANO_EMISSAO, l.REGIAO, l.BAIRRO
FROM demo_mapa m JOIN CP_Dim_Empenho e ON e.id_Empenho = m.modelo
JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora
JOIN CP_Dim_Empenhos_Localizacao_Gastos l
  ON l.EMPENHO = e.nr_Empenho AND l.UNIDADE_GESTORA = u.cd_UnidadeGestora AND l.ANO_EMISSAO = e.dt_AnoEmissao;
DROP TABLE demo_mapa;
DROP TABLE demo_novo;
DROP TABLE demo_base;

-- The expense views list the budget commitments of their year.
UPDATE lumetra_procedures SET body = replace(body, ' WHERE e.dt_AnoEmissao = ', ' WHERE e.cd_TipoEmpenho = 1 AND e.dt_AnoEmissao = ')
WHERE name IN ('up_CP_Fornecedor_Fornecedor', 'up_CP_Fornecedor_Fornecedor_NBCASP', 'up_CP_FornecedorUG_Empenho',
               'up_CP_FornecedorUG_Empenho_NBCASP');

-- The procedures. A filter of "-1" (or empty) is not applied; months are
-- those of the issue, dates DD/MM/YYYY or YYYY-MM-DD; the commitment-type
-- selection of the creditor list is the mask of the commitment list (1, 2
-- and 4 select types 1, 2 and 3; "-1" all); an expense type of 4 keeps the
-- transfers granted, 41 to 45 one element, any other value every
-- commitment. The department switch, the calling screen and the
-- beneficiary's post are accepted; the demo has none of them.
CREATE TEMP TABLE demo_sql(k text PRIMARY KEY, v text);
INSERT INTO demo_sql VALUES
  ('from', ' FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho'
        || ' JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor'
        || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'),
  ('where', ' WHERE COALESCE(e.nr_AnoExercicio, e.dt_AnoEmissao) = CAST(@Ano AS int)'
        || ' AND (COALESCE(@MesInicial, ''-1'') IN (''-1'', '''') OR CAST(strftime(''%m'', e.dt_EmissaoEmpenho) AS int) >= CAST(@MesInicial AS int))'
        || ' AND (COALESCE(@MesFinal, ''-1'') IN (''-1'', '''') OR CAST(strftime(''%m'', e.dt_EmissaoEmpenho) AS int) <= CAST(@MesFinal AS int))'
        || ' AND (COALESCE(@UnidadeGestora, ''-1'') IN (''-1'', '''') OR u.cd_UnidadeGestora = CAST(@UnidadeGestora AS int))'
        || ' AND (COALESCE(@Empenho, ''-1'') IN (''-1'', '''') OR e.nr_Empenho = CAST(@Empenho AS int))'
        || ' AND (COALESCE(@NrCGCCPF, ''-1'') IN (''-1'', '''') OR f.nr_CGCCPF = @NrCGCCPF)'
        || ' AND (COALESCE(@NomeFornecedor, ''-1'') IN (''-1'', '''') OR f.nm_Fornecedor LIKE ''%'' || @NomeFornecedor || ''%'')'
        || ' AND (COALESCE(@DataInicial, ''-1'') IN (''-1'', '''') OR date(e.dt_EmissaoEmpenho) >= CASE WHEN @DataInicial LIKE ''__/__/____'''
        || ' THEN substr(@DataInicial, 7, 4) || ''-'' || substr(@DataInicial, 4, 2) || ''-'' || substr(@DataInicial, 1, 2) ELSE @DataInicial END)'
        || ' AND (COALESCE(@DataFinal, ''-1'') IN (''-1'', '''') OR date(e.dt_EmissaoEmpenho) <= CASE WHEN @DataFinal LIKE ''__/__/____'''
        || ' THEN substr(@DataFinal, 7, 4) || ''-'' || substr(@DataFinal, 4, 2) || ''-'' || substr(@DataFinal, 1, 2) ELSE @DataFinal END)'
        || ' AND (CAST(COALESCE(NULLIF(@TipoDespesa, ''''), 0) AS int) NOT IN (4, 41, 42, 43, 45)'
        || ' OR (CAST(@TipoDespesa AS int) = 4 AND e.cd_ElementoDespesa IS NOT NULL)'
        || ' OR e.cd_ElementoDespesa = CAST(@TipoDespesa AS int))'
        || ' AND COALESCE(@UsaDepartamento, '''') = COALESCE(@UsaDepartamento, '''')'),
  ('amounts', 'SUM(x.vl_Empenhado) / 100.0 AS "vl_Empenhado::money", SUM(x.vl_EmLiquidacao) / 100.0 AS "vl_EmLiquidacao::money",'
           || ' SUM(x.vl_Liquidado) / 100.0 AS "vl_Liquidado::money", SUM(x.vl_Pago) / 100.0 AS "vl_Pago::money",'
           || ' SUM(x.vl_Anulado) / 100.0 AS "vl_Anulado::money"'),
  ('row_amounts', 'x.vl_Empenhado / 100.0 AS "vl_Empenhado::money", x.vl_EmLiquidacao / 100.0 AS "vl_EmLiquidacao::money",'
           || ' x.vl_Liquidado / 100.0 AS "vl_Liquidado::money", x.vl_Pago / 100.0 AS "vl_Pago::money",'
           || ' x.vl_Anulado / 100.0 AS "vl_Anulado::money"'),
  ('mask', ' AND (COALESCE(@TipoEmpenho, ''-1'') IN (''-1'', '''')'
        || ' OR (CAST(@TipoEmpenho AS int) / CASE e.cd_TipoEmpenho WHEN 1 THEN 1 WHEN 2 THEN 2 ELSE 4 END) % 2 = 1)'
        || ' AND COALESCE(@TelaChamante, '''') = COALESCE(@TelaChamante, '''')'),
  ('list', 'SELECT f.cd_Fornecedor, f.id_Fornecedor AS id_fornecedor, f.nm_Fornecedor, f.nr_CGCCPF, f.cd_TipoFornecedor,'
        || ' e.cd_ElementoDespesa AS cd_NaturezaDespesa, ');

INSERT INTO lumetra_procedures(name, params, body)
SELECT 'up_CP_Credores_Fornecedores',
       '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal,'
       || ' @TipoEmpenho, @UsaDepartamento, @TipoDespesa = ''0'', @TelaChamante = ''''',
       (SELECT v FROM demo_sql WHERE k = 'list') || (SELECT v FROM demo_sql WHERE k = 'amounts')
       || (SELECT v FROM demo_sql WHERE k = 'from') || (SELECT v FROM demo_sql WHERE k = 'where')
       || (SELECT v FROM demo_sql WHERE k = 'mask')
       || ' GROUP BY f.cd_Fornecedor, f.id_Fornecedor, f.nm_Fornecedor, f.nr_CGCCPF, f.cd_TipoFornecedor, e.cd_ElementoDespesa'
       || ' ORDER BY f.nm_Fornecedor'
UNION ALL
SELECT 'up_CP_Credores_Fornecedores_NBCASP',
       '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal,'
       || ' @TipoEmpenho, @UsaDepartamento, @TipoDespesa = ''0'', @CargoBeneficiario = '''', @TelaChamante = ''''',
       (SELECT v FROM demo_sql WHERE k = 'list') || (SELECT v FROM demo_sql WHERE k = 'amounts')
       || (SELECT v FROM demo_sql WHERE k = 'from') || (SELECT v FROM demo_sql WHERE k = 'where')
       || (SELECT v FROM demo_sql WHERE k = 'mask')
       || ' AND COALESCE(@CargoBeneficiario, '''') = COALESCE(@CargoBeneficiario, '''')'
       || ' GROUP BY f.cd_Fornecedor, f.id_Fornecedor, f.nm_Fornecedor, f.nr_CGCCPF, f.cd_TipoFornecedor, e.cd_ElementoDespesa'
       || ' ORDER BY f.nm_Fornecedor';

INSERT INTO lumetra_procedures(name, params, body)
SELECT name,
       '@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Fornecedor, @TipoEmpenho, @DataInicial, @DataFinal, @Empenho,'
       || ' @NrCGCCPF, @NomeFornecedor, @UsaDepartamento, @id_fornecedor = 0, @TipoDespesa = 0',
       'SELECT e.dt_EmissaoEmpenho, e.nr_Empenho, e.dt_AnoEmissao, u.ds_UnidadeGestora, f.nm_Fornecedor,'
       || ' u.cd_UnidadeGestora, f.cd_Fornecedor, e.cd_TipoEmpenho, ' || (SELECT v FROM demo_sql WHERE k = 'row_amounts')
       || (SELECT v FROM demo_sql WHERE k = 'from') || (SELECT v FROM demo_sql WHERE k = 'where')
       || ' AND e.cd_TipoEmpenho = CAST(@TipoEmpenho AS int)'
       || ' AND (COALESCE(@Fornecedor, ''-1'') IN (''-1'', '''') OR f.cd_Fornecedor = CAST(@Fornecedor AS int))'
       || ' AND (COALESCE(@id_fornecedor, 0) = 0 OR f.id_Fornecedor = @id_fornecedor)'
       || ' ORDER BY e.dt_EmissaoEmpenho, e.nr_Empenho'
FROM (SELECT 'up_CP_Credores_Empenhos' AS name UNION ALL SELECT 'up_CP_Credores_Empenhos_DiariasPassagens');
DROP TABLE demo_sql;
