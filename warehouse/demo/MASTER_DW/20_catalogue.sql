-- More of the catalogue, for the filter lists of entities, years and
-- databases: the year 2014 beside 2015, a second entity (the municipal
-- council, with its own warehouse DW_CAMARA), and the municipality's
-- consolidated financial database DW_LC131_FC, which the tax pages' unit
-- list finds by name. Shared with DW_LC131, like the file before it.
INSERT INTO DBDESTINO VALUES
  (5, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2014, 1, 4),
  (6, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2014, 1, 1),
  (7, 'DW_CAMARA', 'CÂMARA MUNICIPAL DE VALE VERDE', 2015, 1, 4),
  (8, 'DW_CAMARA', 'CÂMARA MUNICIPAL DE VALE VERDE', 2014, 1, 4),
  (9, 'DW_CAMARA', 'CÂMARA MUNICIPAL DE VALE VERDE', 2015, 1, 1),
  (10, 'DW_LC131_FC', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2015, 2, 3),
  (11, 'DW_LC131_FC', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2014, 2, 3);
INSERT INTO CONFIGDB VALUES (5, 5), (6, 6), (7, 7), (8, 8), (9, 9), (10, 10), (11, 11);
-- The council's warehouse is filled by one job in both years' schedules.
INSERT INTO TRABALHO VALUES (5, 7);
INSERT INTO CONFIG_TRABALHO_AGENDAMENTO VALUES (1, 5), (2, 5);
