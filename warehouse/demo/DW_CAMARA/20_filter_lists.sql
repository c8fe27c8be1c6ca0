-- What the portal's filter controls list for the council: the managing
-- units of the financial databases, its own first (the municipality's
-- warehouse lists the same units the other way round).
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_BuscaTdasUgsFinanceira', '',
   'SELECT cd_UnidadeGestora AS cd_unidadegestora, ds_UnidadeGestora AS ds_unidadegestora, ''DW_CAMARA'' AS nm_dbdestino
      FROM CP_Dim_UnidadeGestora WHERE id_UnidadeGestora > 0
    UNION ALL SELECT 1, ''PREFEITURA MUNICIPAL'', ''DW_LC131''
    UNION ALL SELECT 2, ''FUNDO MUNICIPAL DE SAÚDE'', ''DW_LC131''
    UNION ALL SELECT 3, ''FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL'', ''DW_LC131''');
