-- The municipality's accounting warehouse also holds the years 2011 to 2013,
-- so the expense pages compare the years before and after the accounting
-- standard changed in 2013. Shared with DW_LC131, like the catalogue files.
INSERT INTO DBDESTINO VALUES
  (101, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2013, 1, 4),
  (102, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2012, 1, 4),
  (103, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2011, 1, 4);
INSERT INTO CONFIGDB VALUES (101, 101), (102, 102), (103, 103);
