-- The date of the last update of each area's data, which the last-update
-- bar above a report shows: procurement, stock, assets, fleet, tax, public
-- accounting and personnel. The council's warehouse holds the same file.
ALTER TABLE Parametros ADD COLUMN dt_Atualizacao_LC datetime;
ALTER TABLE Parametros ADD COLUMN dt_Atualizacao_CM datetime;
ALTER TABLE Parametros ADD COLUMN dt_Atualizacao_PP datetime;
ALTER TABLE Parametros ADD COLUMN dt_Atualizacao_AF datetime;
ALTER TABLE Parametros ADD COLUMN dt_Atualizacao_AR datetime;
ALTER TABLE Parametros ADD COLUMN dt_Atualizacao_CP datetime;
ALTER TABLE Parametros ADD COLUMN dt_Atualizacao_GP datetime;
UPDATE Parametros SET dt_Atualizacao_LC = '2016-01-31 23:30:00', dt_Atualizacao_CM = '2016-01-31 23:31:00',
  dt_Atualizacao_PP = '2016-01-31 23:32:00', dt_Atualizacao_AF = '2016-01-31 23:33:00',
  dt_Atualizacao_AR = '2016-01-31 23:10:00', dt_Atualizacao_CP = '2016-01-31 23:40:00',
  dt_Atualizacao_GP = '2016-01-31 23:20:00';
