-- The columns of Parametros that the version report and the "Valor Em
-- Liquidação" setting read, beside the stored screen-configuration document
-- of the base script: the warehouse's version, its creation date and the
-- last load of each area's module.
ALTER TABLE Parametros ADD COLUMN tp_EmLiquidacao varchar(10);
ALTER TABLE Parametros ADD COLUMN cd_Versao varchar(20);
ALTER TABLE Parametros ADD COLUMN dt_Criacao datetime;
ALTER TABLE Parametros ADD COLUMN dt_Modulo_AR datetime;
ALTER TABLE Parametros ADD COLUMN dt_Modulo_GP datetime;
ALTER TABLE Parametros ADD COLUMN dt_Modulo_LC datetime;
ALTER TABLE Parametros ADD COLUMN dt_Modulo_CP datetime;
UPDATE Parametros SET tp_EmLiquidacao = '1', cd_Versao = '5.2.0', dt_Criacao = '2015-01-05 08:30:00',
  dt_Modulo_AR = '2016-01-31 23:10:00', dt_Modulo_GP = '2016-01-31 23:20:00',
  dt_Modulo_LC = '2016-01-31 23:30:00', dt_Modulo_CP = '2016-01-31 23:40:00';
