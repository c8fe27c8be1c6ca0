-- The organisation structure lists each body's programmes and projects from
-- the commitments of its managing unit: the commitments fact gets the unit,
-- programme and project of its commitment.
ALTER TABLE cp_Fato_EmpenhoDespesa ADD COLUMN ID_UnidadeGestora int;
ALTER TABLE cp_Fato_EmpenhoDespesa ADD COLUMN id_Programa int;
ALTER TABLE cp_Fato_EmpenhoDespesa ADD COLUMN id_ProjetoAtividade int;
UPDATE cp_Fato_EmpenhoDespesa SET
  ID_UnidadeGestora = (SELECT e.id_UnidadeGestora FROM CP_Dim_Empenho e WHERE e.id_Empenho = cp_Fato_EmpenhoDespesa.id_Empenho),
  id_Programa = (SELECT e.id_Programa FROM CP_Dim_Empenho e WHERE e.id_Empenho = cp_Fato_EmpenhoDespesa.id_Empenho),
  id_ProjetoAtividade = (SELECT e.id_ProjetoAtividade FROM CP_Dim_Empenho e WHERE e.id_Empenho = cp_Fato_EmpenhoDespesa.id_Empenho);
