-- The creditors view's own commitment pages (remains to pay, extra-budgetary
-- expense): the items and the header procedures over the commitments of
-- 70_creditors.sql, whose items, details, movements, documents and places
-- copy those of an ordinary commitment. The extra-budgetary expense carries
-- the accounting account it is passed through.

CREATE TABLE CP_Dim_ContaExtraorcamentaria(cd_Fornecedor int, cd_ContaContabil varchar(20), ds_ContaContabil varchar(120));
INSERT INTO CP_Dim_ContaExtraorcamentaria VALUES
  (1511, '2.1.8.8.1.01.01', 'Consignações - Contribuição ao Regime Próprio de Previdência'),
  (1512, '2.1.8.8.1.01.15', 'Consignações - Empréstimos e Financiamentos'),
  (1534, '2.1.8.8.1.01.99', 'Consignações - Contribuições Sindicais');

INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_CP_Credores_Item_Empenho', '@UnGestora, @Empenho, @AnoEmissao, @TipoEmpenho',
   'SELECT i.ds_Item, i.qt_ItemEmpenho, i.vl_ItemEmpenho, i.vl_TotalEmpenho'
   || ' FROM CP_Fato_ItemEmpenho i JOIN CP_Dim_Empenho e ON e.id_Empenho = i.id_Empenho'
   || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
   || ' WHERE u.cd_UnidadeGestora = CAST(@UnGestora AS int) AND e.nr_Empenho = CAST(@Empenho AS int)'
   || ' AND e.dt_AnoEmissao = CAST(@AnoEmissao AS int)'
   || ' AND (CASE WHEN e.cd_TipoEmpenho = 3 THEN 2 ELSE 1 END) = CAST(@TipoEmpenho AS int) ORDER BY i.nr_Item'),
  ('up_CP_Credores_Detalhes_Empenho', '@MesInicial, @MesFinal, @UnGestora, @Empenho, @AnoEmissao, @TipoEmpenho',
   'SELECT d.vl_Desconto, f.cd_Fornecedor,'
   || ' (SELECT ds_CidadePrefeitura FROM CP_Dim_Parametros WHERE id_Parametros <> -1) AS ds_NomePrefeitura,'
   || ' COALESCE(e.nr_AnoExercicio, e.dt_AnoEmissao) AS nr_Ano, u.ds_UnidadeGestora, d.ds_TipoEmpenho,'
   || ' e.dt_EmissaoEmpenho, d.ds_CatEmpenho AS dsCatEmpenho, d.ds_Orgao, d.ds_Unidade, d.id_UsaDepartamento,'
   || ' d.ds_Departamento, d.ds_UnidadeOrcamentaria,'
   || ' COALESCE(c.cd_CategoriaNivel1, CAST(substr(n.cd_NaturezaDespesa, 1, 1) AS int)) AS cd_CategoriaNivel1,'
   || ' COALESCE(c.cd_CategoriaNivel2, CAST(substr(n.cd_NaturezaDespesa, 3, 1) AS int)) AS cd_CategoriaNivel2,'
   || ' COALESCE(c.cd_CategoriaNivel3, CAST(substr(n.cd_NaturezaDespesa, 5, 2) AS int)) AS cd_CategoriaNivel3,'
   || ' COALESCE(c.cd_CategoriaNivel4, CAST(substr(n.cd_NaturezaDespesa, 8, 2) AS int)) AS cd_CategoriaNivel4,'
   || ' COALESCE(d.ds_CatEconomicaDetalhada, c.ds_CatEconomica, n.ds_NaturezaDespesa, '''') AS ds_CatEconomicaDetalhada,'
   || ' d.ds_FonteRecurso, k.cd_ContaContabil, COALESCE(k.ds_ContaContabil, ''Depósitos e Cauções'') AS ds_ContaContabil,'
   || ' f.nm_Fornecedor, f.nr_CGCCPF, d.nr_InscricaoEstadual, d.ds_TipoLicitacao, d.nr_Licitacao, d.dt_AnoLicitacao,'
   || ' d.nr_ProcessoCompra, d.nr_AnoProcessoCompra, d.nr_ProcessoAdministrativo, d.nr_AnoProcessoAdministrativo,'
   || ' d.nr_Contrato, CASE WHEN d.dt_Convenio IS NOT NULL THEN printf(''%04d-06-30'', d.dt_Convenio) END AS dt_Convenio,'
   || ' d.nr_Convenio, d.ds_Justificativa AS ds_justificativa,'
   || ' x.vl_Empenhado / 100.0 AS "vl_Empenhado::money", x.vl_EmLiquidacao / 100.0 AS "vl_EmLiquidacao::money",'
   || ' x.vl_Liquidado / 100.0 AS "vl_Liquidado::money", x.vl_Pago / 100.0 AS "vl_Pago::money",'
   || ' x.vl_Anulado / 100.0 AS "vl_Anulado::money"'
   || ' FROM CP_Dim_Empenho e JOIN CP_Dim_EmpenhoDetalhe d ON d.id_Empenho = e.id_Empenho'
   || ' JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho'
   || ' JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor'
   || ' JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora'
   || ' LEFT JOIN CP_Dim_CategoriaEconomica c ON c.id_CategoriaEconomica = e.id_CategoriaEconomica'
   || ' LEFT JOIN CP_Dim_NaturezaDespesa n ON n.id_NaturezaDespesa = e.id_NaturezaDespesa'
   || ' LEFT JOIN CP_Dim_ContaExtraorcamentaria k ON k.cd_Fornecedor = f.cd_Fornecedor'
   || ' WHERE u.cd_UnidadeGestora = CAST(@UnGestora AS int) AND e.nr_Empenho = CAST(@Empenho AS int)'
   || ' AND e.dt_AnoEmissao = CAST(@AnoEmissao AS int)'
   || ' AND (CAST(@TipoEmpenho AS int) = e.cd_TipoEmpenho OR (CAST(@TipoEmpenho AS int) = 4 AND e.cd_TipoEmpenho = 3))'
   || ' AND COALESCE(@MesInicial, @MesFinal, '''') IS NOT NULL');
