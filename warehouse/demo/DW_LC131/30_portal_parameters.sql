-- The entity's and the portal's parameters for the demo municipality, Vale
-- Verde (MG): the accounting parameters (source of funds in use, no
-- department split), the procurement state, and the portal's switches and
-- texts. The row with id_Parametros -1 is the warehouse's "not informed"
-- member, which the readers skip.
CREATE TABLE CP_Dim_Parametros(
  id_Parametros int PRIMARY KEY,
  id_UtilizaFonteRecurso smallint,
  id_UsaDepartamento char(1),
  ds_Departamento varchar(60),
  ds_UFPrefeitura char(2),
  ds_EstadoPrefeitura varchar(40),
  ds_CidadePrefeitura varchar(60));
INSERT INTO CP_Dim_Parametros VALUES
  (-1, 0, 'N', NULL, NULL, 'NÃO INFORMADO', 'NÃO INFORMADO'),
  (1, 1, 'N', 'Secretaria', 'MG', 'Minas Gerais', 'Vale Verde');

CREATE TABLE LC_Dim_Parametros(id_Parametros int PRIMARY KEY, sg_UF char(2));
INSERT INTO LC_Dim_Parametros VALUES (-1, NULL), (1, 'MG');

CREATE TABLE PARAMETRIZACOES_PORTAL(
  I_FROTA_TIPO_VEICULOS smallint,
  I_FROTA_SITUACAO_OPERACIONAL smallint,
  I_BENSPATRIMONIAIS smallint,
  FLAG_BOTAO_PUBLICACOES char(1),
  FLAG_BOTAO_LICITACOES char(1),
  FLAG_BOTAO_CONTRATOS char(1),
  FLAG_BOTAO_DESPESAS char(1),
  FLAG_BOTAO_RECEITAS char(1),
  FLAG_BOTAO_PESSOAL char(1),
  FLAG_CALAMIDADE_PUBLICA char(1),
  DS_CALAMIDADE_PUBLICA varchar(500),
  DS_DADOSABERTOSLINK varchar(200),
  B_MOS_DTA int,
  B_REC_INF_CONSOL varchar(10),
  DS_TITULO_GUIA_PORTAL varchar(100));
INSERT INTO PARAMETRIZACOES_PORTAL VALUES
  (1, 2, 1, 'S', 'S', 'S', 'S', 'S', 'S', 'N', NULL,
   'http://dados.valeverde.mg.gov.br/', 1, '0', 'Guia de Transparência de Vale Verde');
