-- The municipal council's accounting warehouse, the demo's second entity:
-- its one managing unit and its revenue movements (transfers from the
-- municipality, monthly) in 2014 and 2015.
CREATE TABLE CP_Dim_UnidadeGestora(
  id_UnidadeGestora INTEGER PRIMARY KEY, cd_UnidadeGestora int, ds_UnidadeGestora varchar(120));
INSERT INTO CP_Dim_UnidadeGestora VALUES (-1, -1, 'NÃO INFORMADA'), (1, 1, 'CÂMARA MUNICIPAL DE VALE VERDE');

CREATE TABLE CP_Fato_MovimentoReceita(
  ID_UnidadeGestora int, id_NaturezaReceita int, dt_Movimento int, vl_Movimento money, dt_CriacaoBI datetime);
INSERT INTO CP_Fato_MovimentoReceita
SELECT 1, 1, id_DiaMesAno, 185000, '2016-01-04' FROM CP_Dim_Tempo WHERE nr_Dia = 20;
