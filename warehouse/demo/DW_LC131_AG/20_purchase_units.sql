-- The municipality's purchasing database: its managing units, which the
-- publications page's unit list reads for a database named with "AG".
CREATE TABLE LC_Dim_UnidadeGestora(cdUnidadeGestora int, ds_UnidadeGestora varchar(120));
INSERT INTO LC_Dim_UnidadeGestora VALUES
  (-1, 'NÃO INFORMADA'), (1, 'Prefeitura Municipal'), (5, 'Central de Compras'), (NULL, 'sem código');
