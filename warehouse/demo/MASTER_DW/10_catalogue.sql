-- The catalogue of the demo installation: the warehouse databases of the
-- municipality of Vale Verde by area (1 personnel, 2 general
-- administration, 3 tax collection, 4 accounting), which of them are
-- configured, and the load schedules with the jobs that fill each database.
-- The entity warehouse DW_LC131 holds a copy (the same file), as the
-- catalogue look-ups read it in the database the host names.
CREATE TABLE DBDESTINO(
  ID_DBDESTINO int PRIMARY KEY, NM_DBDESTINO varchar(128), NM_PROPRIETARIO varchar(200),
  DT_ANOEXERCICIO int, TP_TIPODW int, ID_AREA int);
INSERT INTO DBDESTINO VALUES
  (1, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2015, 1, 4),
  (2, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2015, 1, 1),
  (3, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2015, 1, 3),
  (4, 'DW_LC131', 'PREFEITURA MUNICIPAL DE VALE VERDE', 2015, 1, 2);

CREATE TABLE CONFIGDB(ID_CONFIGDB int PRIMARY KEY, ID_DBDESTINO int);
INSERT INTO CONFIGDB VALUES (1, 1), (2, 2), (3, 3), (4, 4);

CREATE TABLE AGENDAMENTO(ID_AGENDAMENTO int PRIMARY KEY, EXERCICO_ANO int, ULTIMAEXECUCAO datetime);
INSERT INTO AGENDAMENTO VALUES
  (1, 2014, '2015-01-31 02:00:00'),
  (2, 2015, '2015-12-30 02:15:00');

CREATE TABLE TRABALHO(ID_TRABALHO int PRIMARY KEY, ID_DBDESTINO int);
INSERT INTO TRABALHO VALUES (1, 1), (2, 2), (3, 3), (4, 4);

CREATE TABLE CONFIG_TRABALHO_AGENDAMENTO(ID_AGENDAMENTO int, ID_TRABALHO int);
INSERT INTO CONFIG_TRABALHO_AGENDAMENTO VALUES (1, 1), (2, 1), (2, 2), (2, 3), (2, 4);
