-- What the portal's filter controls list for the demo municipality: the
-- revenue movements and financial transfers by day, commitment categories,
-- the states, municipalities, organs and managing units of procurement, the
-- units, warehouses and kinds of the stock, asset and fleet areas, the
-- units with assessed taxes, the payroll periods, and the procedures that
-- list the units of the financial databases, the nature levels and the
-- budget functions. 2014 and 2015; rows with key -1 are the warehouse's
-- "not informed" members, which the lists leave out.

-- Revenue by day: the municipality every month on the 5th, the health fund
-- from March on the 15th, the social fund in even months on the 25th.
CREATE TABLE IF NOT EXISTS CP_Fato_MovimentoReceita(
  ID_UnidadeGestora int, id_NaturezaReceita int, dt_Movimento int, vl_Movimento money, dt_CriacaoBI datetime);
INSERT INTO CP_Fato_MovimentoReceita
SELECT 1, 1, id_DiaMesAno, 350000 + 1000 * nr_Mes, '2016-01-04' FROM CP_Dim_Tempo WHERE nr_Dia = 5
UNION ALL
SELECT 2, 3, id_DiaMesAno, 120000 + 500 * nr_Mes, '2016-01-04' FROM CP_Dim_Tempo WHERE nr_Dia = 15 AND nr_Mes >= 3
UNION ALL
SELECT 3, 4, id_DiaMesAno, 45000, '2016-01-04' FROM CP_Dim_Tempo WHERE nr_Dia = 25 AND nr_Mes % 2 = 0;

CREATE TABLE IF NOT EXISTS CP_DIM_CATEGORIA_EMPENHO(CD_CATEMPENHO int PRIMARY KEY, DS_CATEMPENHO varchar(60));
INSERT OR IGNORE INTO CP_DIM_CATEGORIA_EMPENHO VALUES
  (-1, 'Não informado'), (1, 'Ordinário'), (2, 'Estimativo'), (3, 'Global');

CREATE TABLE IF NOT EXISTS CP_FATO_TRANSFERENCIA_FINANCEIRA(
  DT_MOVTO_TRANSFERENCIA datetime, ID_UnidadeGestora int, VL_TRANSFERENCIA money);
INSERT INTO CP_FATO_TRANSFERENCIA_FINANCEIRA VALUES
  ('2014-01-20', 1, 185000), ('2014-06-20', 1, 185000), ('2014-12-19', 1, 210000),
  ('2015-01-20', 1, 192000), ('2015-02-20', 1, 192000), ('2015-07-20', 1, 192000), ('2015-11-20', 1, 220000);

-- Procurement: where the contracted items go, the organs and the units.
CREATE TABLE IF NOT EXISTS LC_Dim_UnidadeFederacao(
  id_UnidadeFederacao int PRIMARY KEY, sg_UF char(2), nm_UF varchar(40));
INSERT OR IGNORE INTO LC_Dim_UnidadeFederacao VALUES
  (-1, '--', NULL), (13, 'MG', 'Minas Gerais'), (25, 'SP', 'São Paulo'), (19, 'RJ', 'Rio de Janeiro');
CREATE TABLE IF NOT EXISTS LC_Dim_Municipio(id_Municipio int PRIMARY KEY, nm_Municipio varchar(60), id_UnidadeFederacao int);
INSERT OR IGNORE INTO LC_Dim_Municipio VALUES
  (-1, 'Não informado', -1), (3170701, 'Vale Verde', 13), (3106200, 'Belo Horizonte', 13),
  (3118601, 'Contagem', 13), (3550308, 'São Paulo', 25), (3509502, 'Campinas', 25);
CREATE TABLE IF NOT EXISTS LC_Fato_ContratoFornecedorItens(
  nr_Contrato int, nr_AnoContrato smallint, cd_Fornecedor int, id_UnidadeFederacao int, id_Municipio int);
INSERT INTO LC_Fato_ContratoFornecedorItens VALUES
  (12, 2014, 101, 13, 3170701), (12, 2014, 101, 13, 3170701), (27, 2014, 102, 13, 3106200),
  (3, 2015, 103, 13, 3118601), (8, 2015, 104, 25, 3550308), (15, 2015, 105, 25, 3509502), (21, 2015, 106, 13, -1);
CREATE TABLE IF NOT EXISTS LC_Dim_Orgao(
  id_Orgao int, ds_OrgaoAbreviado varchar(60), dt_Ano int, nr_Nivel int);
INSERT INTO LC_Dim_Orgao
SELECT -1, 'NÃO INFORMADO', a, 1 FROM (SELECT 2014 AS a UNION ALL SELECT 2015)
UNION ALL SELECT 1, 'Gabinete do Prefeito', a, 1 FROM (SELECT 2014 AS a UNION ALL SELECT 2015)
UNION ALL SELECT 2, 'Secretaria de Educação', a, 1 FROM (SELECT 2014 AS a UNION ALL SELECT 2015)
UNION ALL SELECT 3, 'Secretaria de Saúde', a, 1 FROM (SELECT 2014 AS a UNION ALL SELECT 2015)
UNION ALL SELECT 4, 'Secretaria de Obras', 2015, 1
UNION ALL SELECT 21, 'Escolas Municipais', a, 2 FROM (SELECT 2014 AS a UNION ALL SELECT 2015);
CREATE TABLE IF NOT EXISTS LC_Dim_UnidadeGestora(
  cdUnidadeGestora int, ds_UnidadeGestora varchar(120), ano int, DT_VIGENCIA datetime, id_Situacao int);
INSERT INTO LC_Dim_UnidadeGestora VALUES
  (1, 'Prefeitura Municipal', 2014, '2014-01-01', 0), (1, 'Prefeitura Municipal de Vale Verde', 2015, '2015-01-01', 0),
  (2, 'Fundo Municipal de Saúde', 2014, '2014-01-01', 0), (2, 'Fundo Municipal de Saúde', 2015, '2015-01-01', 0),
  (3, 'Fundo Municipal de Assistência Social', 2015, '2016-12-31', 1);
CREATE TABLE IF NOT EXISTS LC_Dim_ProcessoLicitatorio(
  id_ProcessoLicitatorio int PRIMARY KEY, nr_Processo int, nr_AnoProcesso smallint, id_UnidadeGestora int);
INSERT OR IGNORE INTO LC_Dim_ProcessoLicitatorio VALUES
  (1, 4, 2014, 1), (2, 9, 2014, 2), (3, 2, 2015, 1), (4, 7, 2015, 3);
CREATE TABLE IF NOT EXISTS LC_Fato_ContratoProcessos(nr_Contrato int, nr_AnoContrato smallint, dt_Emissao int);
INSERT INTO LC_Fato_ContratoProcessos VALUES (12, 2014, 20140212), (27, 2014, 20140903), (3, 2015, 20150127),
  (8, 2015, 20150415), (15, 2015, 20150722), (21, 2015, 20151104);
CREATE TABLE IF NOT EXISTS LC_Fato_ProcessoContratos(
  id_ProcessoLicitatorio int, dt_Expedicao bigint, id_situacaoEmergencia int);
INSERT INTO LC_Fato_ProcessoContratos VALUES (1, 20140120, 0), (2, 20140605, 1), (3, 20150110, 0), (4, 20150302, 1);

-- Stock, assets and fleet.
CREATE TABLE IF NOT EXISTS PP_Dim_UnidadeGestora(
  cd_unidadeGestora int, ds_unidadeGestora varchar(120), DT_VIGENCIA datetime, id_Situacao int);
INSERT INTO PP_Dim_UnidadeGestora VALUES
  (1, 'PREFEITURA MUNICIPAL', '2014-01-01', 0), (2, 'FUNDO MUNICIPAL DE SAÚDE', '2014-01-01', 0),
  (3, 'AUTARQUIA DE ÁGUA E ESGOTO (EXTINTA)', '2014-01-01', 1);
CREATE TABLE IF NOT EXISTS CM_DIM_UNIDADE_GESTORA(
  cd_unidadeGestora int, ds_unidadeGestora varchar(120), DT_VIGENCIA datetime, id_Situacao int);
INSERT INTO CM_DIM_UNIDADE_GESTORA VALUES
  (1, 'PREFEITURA MUNICIPAL', '2014-01-01', 0), (2, 'FUNDO MUNICIPAL DE SAÚDE', '2014-01-01', NULL),
  (3, 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL', '2016-12-31', 1);
CREATE TABLE IF NOT EXISTS AF_Dim_UnidadeGestora(
  ID_UNIDADEGESTORA int PRIMARY KEY, cd_unidadeGestora int, ds_unidadeGestora varchar(120));
INSERT OR IGNORE INTO AF_Dim_UnidadeGestora VALUES
  (-1, -1, 'NÃO INFORMADA'), (1, 1, 'PREFEITURA MUNICIPAL'), (2, 2, 'FUNDO MUNICIPAL DE SAÚDE');
CREATE TABLE IF NOT EXISTS CM_DIM_ALMOXARIFADO(
  cd_Almoxarifado int PRIMARY KEY, ds_Almoxarifado varchar(120), cd_UnidadeGestora int);
INSERT OR IGNORE INTO CM_DIM_ALMOXARIFADO VALUES
  (1, 'Almoxarifado Central', 1), (2, 'Almoxarifado da Educação', 1), (3, 'Farmácia Básica', 2);
CREATE TABLE IF NOT EXISTS CM_DIM_TIPO_OPERACAO(cd_TipoOperacao int PRIMARY KEY, ds_TipoOperacao varchar(60));
INSERT OR IGNORE INTO CM_DIM_TIPO_OPERACAO VALUES
  (0, 'Saldo inicial'), (1, 'Entrada por compra'), (2, 'Saída por requisição'), (3, 'Transferência');
CREATE TABLE IF NOT EXISTS AF_Dim_TipoVeiculo(Cd_TipoVeiculo int PRIMARY KEY, Ds_TipoVeiculo varchar(60));
INSERT OR IGNORE INTO AF_Dim_TipoVeiculo VALUES (1, 'Automóvel'), (2, 'Caminhão'), (3, 'Ônibus'), (4, '');
CREATE TABLE IF NOT EXISTS PP_Dim_TipoIngresso(Cd_TpIngresso int PRIMARY KEY, Ds_TpIngresso varchar(60));
INSERT OR IGNORE INTO PP_Dim_TipoIngresso VALUES (1, 'Compra'), (2, 'Doação'), (3, 'Incorporação');
CREATE TABLE IF NOT EXISTS PP_Dim_TipoBaixa(Cd_TpBaixa int PRIMARY KEY, Ds_TpBaixa varchar(60));
INSERT OR IGNORE INTO PP_Dim_TipoBaixa VALUES (1, 'Alienação'), (2, 'Inservível'), (3, 'Furto ou roubo');

-- Tax collection: the units that assessed taxes.
CREATE TABLE IF NOT EXISTS AR_DIMENSAO_RECEITA_LANCADA(CODIGO_UNIDADE_GESTORA int, ANO_LANCAMENTO int);
INSERT INTO AR_DIMENSAO_RECEITA_LANCADA VALUES (1, 2014), (1, 2015), (2, 2015);

-- Payroll periods: the monthly payroll on the last day of each month, the
-- thirteenth salary on 20 December (kind 2), and a kind-10 calculation
-- that is never listed.
CREATE TABLE IF NOT EXISTS GP_Dim_FolhaDetalhada(dt_Competencia datetime, tp_Calculo int);
INSERT INTO GP_Dim_FolhaDetalhada
SELECT date(dt_DiaMesAno, 'start of month', '+1 month', '-1 day'), 1 FROM CP_Dim_Tempo WHERE nr_Dia = 1
UNION ALL SELECT '2014-12-20', 2 UNION ALL SELECT '2015-12-18', 2 UNION ALL SELECT '2015-06-30', 10;
CREATE TABLE IF NOT EXISTS GP_Fato_LC131(dt_Competencia int, id_Servidor int);
INSERT INTO GP_Fato_LC131
SELECT CAST(strftime('%Y%m%d', dt_Competencia) AS int), 1 FROM GP_Dim_FolhaDetalhada WHERE tp_Calculo = 1;

-- The procedures.
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_BuscaTdasUgsFinanceira', '',
   'SELECT cd_UnidadeGestora AS cd_unidadegestora, ds_UnidadeGestora AS ds_unidadegestora, ''DW_LC131'' AS nm_dbdestino
      FROM CP_Dim_UnidadeGestora WHERE id_UnidadeGestora > 0
    UNION ALL SELECT 1, ''CÂMARA MUNICIPAL DE VALE VERDE'', ''DW_CAMARA'''),
  ('up_EstruturaNiveisReceita', '',
   'SELECT 1 AS nr_nivel, ''Categoria Econômica'' AS ds_Nivel UNION ALL SELECT 2, ''Origem''
    UNION ALL SELECT 3, ''Espécie'' UNION ALL SELECT 4, ''Rubrica'' UNION ALL SELECT 5, ''Alínea''
    UNION ALL SELECT 6, ''Subalínea'''),
  ('up_EstruturaNiveisDespesa', '',
   'SELECT 1 AS nr_nivel, ''Categoria Econômica'' AS ds_Nivel UNION ALL SELECT 2, ''Grupo de Natureza''
    UNION ALL SELECT 3, ''Modalidade de Aplicação'' UNION ALL SELECT 4, ''Elemento de Despesa'''),
  ('up_CP_Busca_Funcoes', '',
   'SELECT ''04'' AS cd_Funcao, ''Administração'' AS ds_Funcao UNION ALL SELECT ''08'', ''Assistência Social''
    UNION ALL SELECT ''10'', ''Saúde'' UNION ALL SELECT ''12'', ''Educação'' UNION ALL SELECT ''15'', ''Urbanismo''
    UNION ALL SELECT ''28'', ''Encargos Especiais''');
