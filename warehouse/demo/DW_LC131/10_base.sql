-- The entity warehouse's own base tables: the schema versions by area (the
-- DW area at 52 keeps the screen-configuration document) and the parameter
-- row that holds the stored screen-configuration document (empty until the
-- portal stores one, so the file beside the component is read).
CREATE TABLE VERSAOBANCO(AREA varchar(10), VERSIONBANK int);
INSERT INTO VERSAOBANCO VALUES ('DW', 52), ('GP', 31), ('AR', 18);

CREATE TABLE Parametros(ds_aplicacaoXML text, ckAtualiza bit);
INSERT INTO Parametros VALUES ('', 0);
