-- The time dimensions of the accounting and personnel areas: one row per
-- day of 2014 and 2015 (key YYYYMMDD, the date, year and month), and the
-- warehouse's "not informed" day -1. Facts name their day by its key.
CREATE TABLE IF NOT EXISTS CP_Dim_Tempo(
  id_DiaMesAno int PRIMARY KEY, dt_DiaMesAno datetime, nr_Ano int, nr_Mes int, nr_Dia int);
INSERT OR IGNORE INTO CP_Dim_Tempo
WITH RECURSIVE dias(d) AS (SELECT '2014-01-01' UNION ALL SELECT date(d, '+1 day') FROM dias WHERE d < '2015-12-31')
SELECT CAST(strftime('%Y%m%d', d) AS int), d, CAST(strftime('%Y', d) AS int), CAST(strftime('%m', d) AS int),
       CAST(strftime('%d', d) AS int)
FROM dias;
INSERT OR IGNORE INTO CP_Dim_Tempo VALUES (-1, NULL, NULL, NULL, NULL);

CREATE TABLE IF NOT EXISTS GP_Dim_Tempo(
  id_DiaMesAno int PRIMARY KEY, dt_DiaMesAno datetime, nr_Ano int, nr_Mes int, nr_Dia int);
INSERT OR IGNORE INTO GP_Dim_Tempo SELECT * FROM CP_Dim_Tempo;
