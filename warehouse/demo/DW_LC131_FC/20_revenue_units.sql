-- The municipality's consolidated financial database: the managing units,
-- the revenue natures each unit collects and the revenue movements, which
-- the tax pages' unit list reads (a unit with movements and natures).
CREATE TABLE CP_Dim_UnidadeGestora(
  id_UnidadeGestora INTEGER PRIMARY KEY, cd_unidadeGestora int, ds_unidadeGestora varchar(120));
INSERT INTO CP_Dim_UnidadeGestora VALUES
  (-1, -1, 'NÃO INFORMADA'),
  (1, 1, 'PREFEITURA MUNICIPAL'),
  (2, 2, 'FUNDO MUNICIPAL DE SAÚDE'),
  (3, 3, 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL');

CREATE TABLE CP_Dim_NaturezaReceita(
  id_NaturezaReceita INTEGER PRIMARY KEY, cd_NaturezaReceita varchar(20), ds_NaturezaReceita varchar(200),
  cd_UnidadeGestora int);
INSERT INTO CP_Dim_NaturezaReceita VALUES
  (-1, NULL, 'NÃO INFORMADA', NULL),
  (1, '1.1.1.2.02.00', 'Imposto sobre a Propriedade Predial e Territorial Urbana', 1),
  (2, '1.1.1.3.05.00', 'Imposto sobre Serviços de Qualquer Natureza', 1),
  (3, '1.7.2.1.33.00', 'Transferências do SUS', 2);

CREATE TABLE CP_Fato_MovimentoReceita(
  ID_UnidadeGestora int, id_NaturezaReceita int, dt_Movimento int, vl_Movimento money, dt_CriacaoBI datetime);
INSERT INTO CP_Fato_MovimentoReceita VALUES
  (1, 1, 20140310, 412500.35, '2015-01-05'), (1, 2, 20140415, 98210.10, '2015-01-05'),
  (2, 3, 20140520, 250000, '2015-01-05'), (1, 1, 20150310, 438900.00, '2016-01-04'),
  (1, 2, 20150415, 102340.55, '2016-01-04'), (2, 3, 20150520, 265000, '2016-01-04'),
  (3, -1, 20150601, 1200, NULL);
