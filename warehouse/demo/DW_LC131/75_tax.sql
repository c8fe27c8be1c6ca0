-- Tax assessment and collection of 2014: the accounting types, taxes and
-- load types of the tax administration, one fact of amounts by month,
-- accounting type, tax and load type (each split into the exercise, overdue
-- tax debt and judicial collection), the assessment entries by revenue
-- nature with their accounting dates and units, and the eight procedures
-- the tax revenue and assessed revenue pages call.
--
-- March has 130 accounting types, so its type page pages; load type 4
-- (cancelled) is one the pages do not sum. Some parts are missing (Null
-- sums), a few amounts are reversals. Amounts are kept in cents; the
-- procedures return reais as money fields.

CREATE TABLE AR_Dim_TipoContabil(cd_TipoContabil int PRIMARY KEY, ds_TipoContabil varchar(120));
INSERT INTO AR_Dim_TipoContabil VALUES
  (1, 'Lançamento Ordinário'), (2, 'Lançamento Complementar'), (3, 'Revisão de Lançamento'),
  (4, 'Parcelamento'), (5, 'Reparcelamento'), (6, 'Inscrição em Dívida Ativa'),
  (7, 'Cobrança Amigável'), (8, 'Execução Fiscal'), (9, 'Compensação'), (10, 'Restituição');
INSERT INTO AR_Dim_TipoContabil
WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n WHERE i < 130)
SELECT i, 'Lote de Lançamento ' || i FROM n;
-- A type without a name shows "&nbsp;".
INSERT INTO AR_Dim_TipoContabil VALUES (131, NULL);

CREATE TABLE AR_Dim_Tributo(id_Tributo int PRIMARY KEY, ds_Tributo varchar(120));
INSERT INTO AR_Dim_Tributo VALUES
  (1, 'IPTU - Imposto Predial e Territorial Urbano'), (2, 'ISS - Imposto Sobre Serviços'),
  (3, 'ITBI - Imposto de Transmissão de Bens Imóveis'), (4, 'Taxa de Coleta de Lixo'),
  (5, 'Taxa de Licença para Funcionamento'), (6, 'Contribuição de Melhoria');

CREATE TABLE AR_Dim_TipoCarga(id_TipoCarga int PRIMARY KEY, ds_TipoCarga varchar(60));
INSERT INTO AR_Dim_TipoCarga VALUES (1, 'Arrecadado'), (2, 'Lançado'), (3, 'Deduzido'), (4, 'Cancelado');

-- One row per month, accounting type, tax and load type; a Null part is a
-- part the load did not bring.
CREATE TABLE AR_Fato_Receita(
  nr_Ano int, nr_Mes int, cd_TipoContabil int, id_Tributo int, id_TipoCarga int,
  vl_Exercicio int, vl_DividaAtiva int, vl_Ajuizado int);
-- Every month: the first ten types, each tax, assessed, collected and deducted.
INSERT INTO AR_Fato_Receita
WITH RECURSIVE m(mes) AS (SELECT 1 UNION ALL SELECT mes + 1 FROM m WHERE mes < 12),
  t(tipo) AS (SELECT 1 UNION ALL SELECT tipo + 1 FROM t WHERE tipo < 10),
  x(tributo) AS (SELECT 1 UNION ALL SELECT tributo + 1 FROM x WHERE tributo < 6)
SELECT 2014, mes, tipo, tributo, 2, 1500000 + mes * 7300 + tipo * 1190 + tributo * 53, 210000 + tipo * 311,
       CASE WHEN tributo <= 2 THEN 45000 + mes * 17 ELSE 0 END FROM m, t, x
UNION ALL
SELECT 2014, mes, tipo, tributo, 1, 1180000 + mes * 6100 + tipo * 970 + tributo * 41, 96000 + tipo * 127,
       CASE WHEN tributo <= 2 THEN 12000 + mes * 9 ELSE 0 END FROM m, t, x
UNION ALL
SELECT 2014, mes, tipo, tributo, 3, 14500 + tipo * 35, 2100, 0 FROM m, t, x WHERE tributo IN (1, 2, 4);
-- March: 121 more types, collected only.
INSERT INTO AR_Fato_Receita
SELECT 2014, 3, cd_TipoContabil, 1 + cd_TipoContabil % 6, 1, 50000 + cd_TipoContabil * 113, 0, 0
FROM AR_Dim_TipoContabil WHERE cd_TipoContabil > 10;
-- Cancelled loads, a reversal and parts the load did not bring.
INSERT INTO AR_Fato_Receita VALUES
  (2014, 3, 1, 1, 4, 3000, 0, 0), (2014, 3, 2, 3, 4, 1200, 0, 0),
  (2014, 5, 1, 2, 3, -250000, 0, 0),
  (2014, 11, 4, 5, 2, 80000, NULL, NULL), (2014, 11, 4, 5, 1, NULL, 1000, NULL);

-- The sums of the nine amount fields over the rows of a group.
CREATE TEMP VIEW demo_nove(cols) AS SELECT
  'SUM(CASE WHEN f.id_TipoCarga = 2 THEN f.vl_Exercicio END) / 100.0 AS "vl_Lancado::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 2 THEN f.vl_DividaAtiva END) / 100.0 AS "vl_DividaAtivaLancado::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 2 THEN f.vl_Ajuizado END) / 100.0 AS "vl_AjuizadoLancado::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 1 THEN f.vl_Exercicio END) / 100.0 AS "vl_Arrecadado::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 1 THEN f.vl_DividaAtiva END) / 100.0 AS "vl_DividaAtivaArrecadado::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 1 THEN f.vl_Ajuizado END) / 100.0 AS "vl_AjuizadoArrecadado::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 3 THEN f.vl_Exercicio END) / 100.0 AS "vl_Deduzido::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 3 THEN f.vl_DividaAtiva END) / 100.0 AS "vl_DividaAtivaDeduzido::money", '
  || 'SUM(CASE WHEN f.id_TipoCarga = 3 THEN f.vl_Ajuizado END) / 100.0 AS "vl_AjuizadoDeduzido::money" ';

INSERT INTO lumetra_procedures(name, params, body)
SELECT 'up_AR_Receitas_Periodo', '@Ano',
       'SELECT f.nr_Mes, ' || cols || 'FROM AR_Fato_Receita f WHERE f.nr_Ano = CAST(@Ano AS int) '
       || 'GROUP BY f.nr_Mes ORDER BY f.nr_Mes' FROM demo_nove
UNION ALL
SELECT 'up_AR_Receitas_TipoContabil', '@Ano, @Mes',
       'SELECT t.ds_TipoContabil, t.cd_TipoContabil, ' || cols || 'FROM AR_Fato_Receita f '
       || 'JOIN AR_Dim_TipoContabil t ON t.cd_TipoContabil = f.cd_TipoContabil '
       || 'WHERE f.nr_Ano = CAST(@Ano AS int) AND f.nr_Mes = CAST(@Mes AS int) '
       || 'GROUP BY t.cd_TipoContabil ORDER BY t.cd_TipoContabil' FROM demo_nove
UNION ALL
SELECT 'up_AR_Receitas_Situacao', '@Ano, @Mes, @TipoContabil',
       'SELECT c.ds_TipoCarga, c.id_TipoCarga, ' || cols || 'FROM AR_Fato_Receita f '
       || 'JOIN AR_Dim_TipoCarga c ON c.id_TipoCarga = f.id_TipoCarga '
       || 'WHERE f.nr_Ano = CAST(@Ano AS int) AND f.nr_Mes = CAST(@Mes AS int) '
       || 'AND f.cd_TipoContabil = CAST(@TipoContabil AS int) '
       || 'GROUP BY c.id_TipoCarga ORDER BY c.id_TipoCarga' FROM demo_nove
UNION ALL
SELECT 'up_AR_Receitas_TipoTributo', '@Ano, @Mes, @TipoContabil, @TipoCarga',
       'SELECT x.ds_Tributo, ' || cols || 'FROM AR_Fato_Receita f '
       || 'JOIN AR_Dim_Tributo x ON x.id_Tributo = f.id_Tributo '
       || 'WHERE f.nr_Ano = CAST(@Ano AS int) AND f.nr_Mes = CAST(@Mes AS int) '
       || 'AND f.cd_TipoContabil = CAST(@TipoContabil AS int) AND f.id_TipoCarga = @TipoCarga '
       || 'GROUP BY x.id_Tributo ORDER BY x.id_Tributo' FROM demo_nove;

-- The assessed amounts alone, for the assessed-revenue drill-down.
CREATE TEMP VIEW demo_lancado(cols) AS SELECT
  'SUM(f.vl_Exercicio) / 100.0 AS "vl_Lancado::money", SUM(f.vl_DividaAtiva) / 100.0 AS "vl_DividaAtiva::money", '
  || 'SUM(f.vl_Ajuizado) / 100.0 AS "vl_Judicial::money" ';
INSERT INTO lumetra_procedures(name, params, body)
SELECT 'up_AR_Lancado_Tributo_DetalhamentoMes', '@Exercicio',
       'SELECT f.nr_Mes, ' || cols || 'FROM AR_Fato_Receita f WHERE f.id_TipoCarga = 2 AND f.nr_Ano = @Exercicio '
       || 'GROUP BY f.nr_Mes ORDER BY f.nr_Mes' FROM demo_lancado
UNION ALL
SELECT 'up_AR_Lancado_TipoContabil', '@Exercicio, @Mes',
       'SELECT t.cd_TipoContabil, t.ds_TipoContabil, ' || cols || 'FROM AR_Fato_Receita f '
       || 'JOIN AR_Dim_TipoContabil t ON t.cd_TipoContabil = f.cd_TipoContabil '
       || 'WHERE f.id_TipoCarga = 2 AND f.nr_Ano = @Exercicio AND f.nr_Mes = @Mes '
       || 'GROUP BY t.cd_TipoContabil ORDER BY t.cd_TipoContabil' FROM demo_lancado
UNION ALL
SELECT 'up_AR_Lancado_Tributo', '@Exercicio, @Mes, @TipoContabil',
       'SELECT x.ds_Tributo, ' || cols || 'FROM AR_Fato_Receita f JOIN AR_Dim_Tributo x ON x.id_Tributo = f.id_Tributo '
       || 'WHERE f.id_TipoCarga = 2 AND f.nr_Ano = @Exercicio AND f.nr_Mes = @Mes AND f.cd_TipoContabil = @TipoContabil '
       || 'GROUP BY x.id_Tributo ORDER BY x.id_Tributo' FROM demo_lancado;

-- The revenue natures of the assessments, one row per node of the seven
-- levels: its key (the code's digits, as many as its level) and its text.
CREATE TABLE AR_Dim_NaturezaLancada(nivel int, chave varchar(7), descricao varchar(200), PRIMARY KEY (nivel, chave));
INSERT INTO AR_Dim_NaturezaLancada VALUES
  (1, '1', '1.0.0.0.00.00 - Receitas Correntes'),
  (2, '11', '1.1.0.0.00.00 - Receita Tributária'),
  (2, '19', '1.9.0.0.00.00 - Outras Receitas Correntes'),
  (3, '111', '1.1.1.0.00.00 - Impostos'),
  (3, '112', '1.1.2.0.00.00 - Taxas'),
  (3, '191', '1.9.1.0.00.00 - Multas e Juros de Mora'),
  (4, '1112', '1.1.1.2.00.00 - Impostos sobre o Patrimônio e a Renda'),
  (4, '1113', '1.1.1.3.00.00 - Impostos sobre a Produção e a Circulação'),
  (4, '1121', '1.1.2.1.00.00 - Taxas pelo Exercício do Poder de Polícia'),
  (4, '1911', '1.9.1.1.00.00 - Multas e Juros de Mora dos Tributos'),
  (5, '11120', '1.1.1.2.0.0.00 - Impostos sobre o Patrimônio'),
  (5, '11130', '1.1.1.3.0.0.00 - Impostos sobre Serviços'),
  (5, '11210', '1.1.2.1.0.0.00 - Taxas de Fiscalização'),
  (5, '19110', '1.9.1.1.0.0.00 - Multas e Juros do IPTU'),
  (6, '111202', '1.1.1.2.0.2.00 - IPTU'),
  (6, '111208', '1.1.1.2.0.8.00 - ITBI'),
  (6, '111305', '1.1.1.3.0.5.00 - ISS'),
  (6, '112101', '1.1.2.1.0.1.00 - Taxa de Licença para Funcionamento'),
  (6, '191101', '1.9.1.1.0.1.00 - Multas e Juros de Mora do IPTU'),
  (7, '1112020', '1.1.1.2.0.2.0.0 - IPTU Lançamento Anual'),
  (7, '1112080', '1.1.1.2.0.8.0.0 - ITBI Transmissões Onerosas'),
  (7, '1113050', '1.1.1.3.0.5.0.0 - ISS Lançamento por Homologação'),
  (7, '1121010', '1.1.2.1.0.1.0.0 - Taxa de Licença Anual'),
  (7, '1911010', '1.9.1.1.0.1.0.0 - Multas do IPTU');

-- The assessment entries: the leaf nature, the accounting day, the unit.
-- Unit 3 has no movements in the financial warehouse, so it reads
-- "Consolidada"; one entry is a reversal.
CREATE TABLE AR_Fato_Lancamento(
  id_Lancamento INTEGER PRIMARY KEY, chave varchar(7), dt_Contabil date, cd_UnidadeGestora int, vl_Lancamento int);
INSERT INTO AR_Fato_Lancamento(chave, dt_Contabil, cd_UnidadeGestora, vl_Lancamento) VALUES
  ('1112020', '2014-01-15', 1, 185000000), ('1112020', '2014-02-14', 1, 2450000), ('1112020', '2014-06-30', 1, -380000),
  ('1112080', '2014-03-10', 1, 1270000), ('1112080', '2014-08-22', 1, 980050),
  ('1113050', '2014-02-05', 1, 4350075), ('1113050', '2014-05-06', 2, 125000), ('1113050', '2014-09-05', 1, 4410020),
  ('1121010', '2014-02-28', 1, 612000), ('1121010', '2014-04-01', 3, 35000),
  ('1911010', '2014-07-18', 1, 87530), ('1911010', '2014-11-03', 2, 12000);

-- Level @Nivel of the entries of @Ano within the dates (YYYY-MM-DD, both
-- empty for none), under the nature key @NumeNaturezaReceita ("" for all),
-- of unit @UnidadeGestora (999 and -1: every unit). The step back from level
-- 1 asks level 0, which answers as level 1.
INSERT INTO lumetra_procedures(name, params, body) VALUES ('UP_AR_RECEITAS_LANCADAS',
  '@Nivel, @Ano, @DataInicial, @DataFinal, @NumeNaturezaReceita, @UnidadeGestora',
  'SELECT q.code, CASE WHEN q.code = 7 THEN n.descricao END AS DESCRICAO_RECEITA_NIVEL1, '
  || 'CASE WHEN q.code = 6 THEN n.descricao END AS DESCRICAO_RECEITA_NIVEL2, '
  || 'CASE WHEN q.code = 5 THEN n.descricao END AS DESCRICAO_RECEITA_NIVEL3, '
  || 'CASE WHEN q.code = 4 THEN n.descricao END AS DESCRICAO_RECEITA_NIVEL4, '
  || 'CASE WHEN q.code = 3 THEN n.descricao END AS DESCRICAO_RECEITA_NIVEL5, '
  || 'CASE WHEN q.code = 2 THEN n.descricao END AS DESCRICAO_RECEITA_NIVEL6, '
  || 'CASE WHEN q.code = 1 THEN n.descricao END AS DESCRICAO_RECEITA_NIVEL7, '
  || 'q.DATA_CONTABIL, q.valor AS "valor::money", q.CODIGO_UNIDADE_GESTORA '
  || 'FROM (SELECT max(min(@Nivel, 7), 1) AS code, substr(l.chave, 1, max(min(@Nivel, 7), 1)) AS chave, '
  || 'CASE WHEN @Nivel >= 7 THEN strftime(''%d/%m/%Y'', l.dt_Contabil) END AS DATA_CONTABIL, '
  || 'CASE WHEN @Nivel >= 7 THEN l.cd_UnidadeGestora END AS CODIGO_UNIDADE_GESTORA, '
  || 'CASE WHEN @Nivel >= 7 THEN l.id_Lancamento END AS entrada, '
  || 'SUM(l.vl_Lancamento) / 100.0 AS valor '
  || 'FROM AR_Fato_Lancamento l WHERE CAST(strftime(''%Y'', l.dt_Contabil) AS int) = @Ano '
  || 'AND (@DataInicial = '''' OR date(l.dt_Contabil) BETWEEN @DataInicial AND @DataFinal) '
  || 'AND (@NumeNaturezaReceita = '''' OR l.chave LIKE @NumeNaturezaReceita || ''%'') '
  || 'AND (CAST(@UnidadeGestora AS int) IN (999, -1) OR l.cd_UnidadeGestora = CAST(@UnidadeGestora AS int)) '
  || 'GROUP BY 2, 5) q '
  || 'JOIN AR_Dim_NaturezaLancada n ON n.nivel = q.code AND n.chave = q.chave '
  || 'ORDER BY q.chave, q.entrada');
