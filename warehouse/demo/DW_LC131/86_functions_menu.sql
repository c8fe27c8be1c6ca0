-- The functions menu reads the functions by their id and the functions that
-- commitments used from the commitments fact: both get the column, the fact
-- from its commitment's function.
ALTER TABLE CP_Dim_Funcao ADD COLUMN id_Funcao int;
UPDATE CP_Dim_Funcao SET id_Funcao = cd_Funcao;
ALTER TABLE cp_Fato_EmpenhoDespesa ADD COLUMN id_Funcao int;
UPDATE cp_Fato_EmpenhoDespesa SET id_Funcao =
  (SELECT e.cd_Funcao FROM CP_Dim_Empenho e WHERE e.id_Empenho = cp_Fato_EmpenhoDespesa.id_Empenho);
