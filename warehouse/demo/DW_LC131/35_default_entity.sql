-- The portal's default entity in the entity warehouse's copy of the portal
-- parameters (see MASTER_DW/30_default_entity.sql).
ALTER TABLE PARAMETRIZACOES_PORTAL ADD COLUMN ENTIDADE_PADRAO varchar(200);
UPDATE PARAMETRIZACOES_PORTAL SET ENTIDADE_PADRAO = 'PREFEITURA MUNICIPAL DE VALE VERDE';
