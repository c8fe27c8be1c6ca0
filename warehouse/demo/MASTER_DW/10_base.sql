-- The catalogue database's own schema version (the DW area at 52 lets the
-- screen-configuration document be read and stored).
CREATE TABLE VERSAOBANCO(AREA varchar(10), VERSIONBANK int);
INSERT INTO VERSAOBANCO VALUES ('DW', 52);
