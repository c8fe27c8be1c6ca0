-- The personnel parameters of the demo's personnel database DW_LC131: the
-- bond codes of each bond kind (1 permanent, 2 commissioned, 6 interns,
-- 7 temporary, 8 political agents, 9 young apprentices; the codes of the
-- warehouse's bond dimension), the pay-item codes and texts of the payroll,
-- and the type codes under which the warehouse records each kind of legal
-- act; and the portal's staffing-table switch.
CREATE TABLE PAR_FOL_PAG_GES_PES(
  ID_PAR_FOL_PAG_GES_PES int PRIMARY KEY, ID_PAR_FOL_PAG_GES_PES_BAN int, DSC_NOM_BAN varchar(128),
  COD_VER_DSC_FOL_MEN varchar(20), COD_VER_DSC_FOL_DEC_TER_SAL varchar(20), DSC_VER_DESCONT varchar(500),
  DSC_VER_SAL_LIQ varchar(500), COD_VIN_EFETIVOS varchar(100), COD_VIN_COMISSIONADOS varchar(100),
  COD_VIN_ESTAGIARIOS varchar(100), COD_VIN_TEMPORARIOS varchar(100), COD_ATO_ADMISSAO varchar(20),
  COD_ATO_NOMEACAO varchar(20), COD_ATO_EXONERACAO varchar(20), COD_ATO_CESSAO varchar(20),
  COD_ATO_DETAL_CARGOS varchar(20), COD_VIN_AG_POLITICOS varchar(100), COD_VIN_MENOR_APRENDIZ varchar(100));
INSERT INTO PAR_FOL_PAG_GES_PES VALUES
  (1, 2, 'DW_LC131', '1156', '1156',
   'É composto pela soma dos descontos de encargos (exemplo: Imposto de Renda Retido na Fonte e Contribuição Previdenciária), os convênios de empréstimos, plano de saúde e outros.',
   'É o resultado da subtração dos vencimentos totais com os descontos totais.',
   '1', '2', '6', '7', '10', '11', '12', '14', '13', '8', '9');

-- The portal's staffing-table switch: the detailed form, by post and regime.
ALTER TABLE PARAMETRIZACOES_PORTAL ADD COLUMN B_QUADRO_VAGAS_DETALHES int;
UPDATE PARAMETRIZACOES_PORTAL SET B_QUADRO_VAGAS_DETALHES = 1;
