-- The portal's default entity, whose databases the lists of configured
-- databases put first within a year.
CREATE TABLE IF NOT EXISTS PARAMETRIZACOES_PORTAL(ENTIDADE_PADRAO varchar(200));
INSERT INTO PARAMETRIZACOES_PORTAL(ENTIDADE_PADRAO) VALUES ('PREFEITURA MUNICIPAL DE VALE VERDE');
