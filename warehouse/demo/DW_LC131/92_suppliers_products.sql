-- The supplier and product pages: the register of suppliers the list reads
-- (the five contract suppliers in every year, 260 more of 2021, persons and
-- companies), the supplier's contracts, the items of its contracts and
-- their authorised items, the products bought in 2020 and 2021 and the
-- instruments that bought each. Contracts 1, 2 and 3/2019 of supplier 201
-- share process 5/2019 and fold into one row; item 1 of 1/2019 is the
-- swapped form of the "MG" rule (unit value 1, the amount as quantity).
CREATE TABLE LC_Dim_FornecedorCadastro(
  cd_Fornecedor int PRIMARY KEY, nm_Fantasia varchar(120), nm_Fornecedor varchar(120), nr_CGCCPF varchar(14),
  sg_UF char(2), nm_Municipio varchar(60), ds_PorteEmpresa varchar(40), cd_PorteEmpresa int, nr_AnoVigencia smallint);
INSERT INTO LC_Dim_FornecedorCadastro VALUES
  (201, 'Vale Verde Construções', 'Construtora Vale Verde Ltda', '12345678000190', 'MG', 'Vale Verde', 'Grande', 3, NULL),
  (202, NULL, 'Papelaria Central & Cia', '98765432000110', 'MG', 'Vale Verde', 'Microempresa', 1, NULL),
  (203, NULL, 'Maria Aparecida dos Santos', '12345678901', 'MG', 'Contagem', NULL, NULL, NULL),
  (204, 'Serra Azul', 'Transportes Serra Azul S.A.', '45678912000133', 'SP', 'Campinas', 'Médio porte', 2, NULL),
  (205, NULL, 'João Carlos Pereira', '98765432100', 'MG', 'Betim', NULL, NULL, NULL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 260)
INSERT INTO LC_Dim_FornecedorCadastro
SELECT 1000 + i,
       CASE WHEN i % 3 = 0 THEN NULL ELSE 'Comercial ' || i END,
       CASE WHEN i % 4 = 0 THEN 'Fornecedor Pessoa ' || i ELSE 'Comercial ' || i || ' Ltda' END,
       CASE WHEN i % 4 = 0 THEN printf('%011d', 10000000000 + i) ELSE printf('%014d', 11000000000000 + i * 10001) END,
       CASE WHEN i % 5 = 0 THEN 'SP' ELSE 'MG' END,
       CASE WHEN i % 2 = 0 THEN 'Vale Verde' ELSE 'Contagem' END,
       CASE WHEN i % 4 = 0 THEN NULL WHEN i % 3 = 0 THEN 'Pequena' ELSE 'Microempresa' END,
       CASE WHEN i % 4 = 0 THEN NULL WHEN i % 3 = 0 THEN 4 ELSE 1 END,
       2021
FROM n;

-- Authorised items of the contracts (the deliveries ordered under them).
CREATE TABLE LC_Fato_ItemAutorizado(
  nr_Contrato int, nr_AnoContrato smallint, cd_Fornecedor int, dt_Entrega datetime, cd_produto varchar(20),
  ds_Material varchar(200), sg_UnidadeMedida varchar(10), tp_Compra int, qt_ItemContrato float,
  vl_CotacaoProposta float);
INSERT INTO LC_Fato_ItemAutorizado VALUES
  (1, 2019, 201, '2019-03-15', '1001', 'Cimento Portland CP II 50kg', 'SC', 2, 1200, 1),
  (1, 2019, 201, NULL, '1002', 'Areia média lavada', 'M3', 1, 40, 85.4),
  (13, 2020, 201, '2020-10-01', '1003', 'Pavimentação asfáltica', 'VB', 2, 1, 1475000);

-- The products and what each instrument bought of them.
CREATE TABLE LC_Dim_Produto(
  cd_Material int PRIMARY KEY, ds_Material varchar(200), sg_UnidadeMedida varchar(10), cd_TpMaterial int,
  desc_TpMaterial varchar(60));
INSERT INTO LC_Dim_Produto VALUES
  (1001, 'Cimento Portland CP II 50kg', 'SC', 1, 'Material de Consumo'),
  (1002, 'Areia média lavada', 'M3', 1, 'Material de Consumo'),
  (1003, 'Pavimentação asfáltica', 'VB', 3, 'Serviço'),
  (2001, 'Papel A4 75g', 'RM', 1, 'Material de Consumo'),
  (2002, 'Caneta esferográfica azul', 'UN', 1, 'Material de Consumo'),
  (3001, 'Computador desktop', 'UN', 2, 'Material Permanente'),
  (3002, 'Transporte escolar (km rodado)', 'KM', 3, 'Serviço');
CREATE TABLE LC_Fato_ProdutoInstrumento(
  cd_Material int, nr_Contrato int, nr_AnoContrato smallint, cd_Fornecedor int, qt_Item float, vl_Total money);
INSERT INTO LC_Fato_ProdutoInstrumento VALUES
  (1001, 1, 2019, 201, 3500, 3500), (1001, 2, 2019, 201, 800, 26400), (1001, 3, 2019, 201, 600, 19800),
  (1001, 13, 2020, 201, 250, 8250), (1002, 1, 2019, 201, 120.5, 10290.7),
  (1003, 13, 2020, 201, 1, 1475000),
  (2001, 1, 2020, 202, 150, 2917.65), (2001, 9, 2020, 202, 300, 5835.3), (2001, 31, 2020, 202, 200, 3890.2),
  (2002, 9, 2020, 202, 1000, 1290), (2002, 6, 2021, 205, 500, 700),
  (3001, 44, 2021, 205, 2, 9800), (3002, 2, 2021, 204, 12000, 312500), (3002, 12, 2019, 204, 9000, 264000);

INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_LC_Fornecedores_Fornecedores',
   '@AnoVigencia, @UnidadeGestora, @Estado, @Municipio, @NomeFornecedor, @NrCGCCPF, @TipoEmpresa',
   'SELECT nm_Fantasia, nm_Fornecedor, nr_CGCCPF, sg_UF, nm_Municipio, ds_PorteEmpresa, cd_Fornecedor'
   || ' FROM LC_Dim_FornecedorCadastro'
   || ' WHERE (@AnoVigencia IN (-1, 0) OR nr_AnoVigencia IS NULL OR nr_AnoVigencia = @AnoVigencia)'
   || ' AND (@Estado IN ('''', ''0'', ''-1'') OR sg_UF = @Estado)'
   || ' AND (@Municipio IN ('''', ''0'', ''-1'') OR nm_Municipio LIKE ''%'' || @Municipio || ''%'')'
   || ' AND (@NomeFornecedor = ''-1'' OR nm_Fornecedor LIKE ''%'' || @NomeFornecedor || ''%'''
   || ' OR nm_Fantasia LIKE ''%'' || @NomeFornecedor || ''%'')'
   || ' AND (@NrCGCCPF = ''-1'' OR nr_CGCCPF LIKE ''%'' || @NrCGCCPF || ''%'')'
   || ' AND (@TipoEmpresa IN ('''', ''0'', ''-1'') OR cd_PorteEmpresa = CAST(@TipoEmpresa AS int))'
   || ' ORDER BY nm_Fornecedor'),
  ('up_LC_Fornecedores_Contratos', '@Fornecedor',
   'SELECT i.tp_InstrumentoContratual, i.nr_InstrumentoContratual, i.nr_AnoInstrumentoContratual,'
   || ' f.nr_AnoContrato AS dt_AnoEmissao, fo.cd_Fornecedor, f.nr_Processo, f.nr_AnoProcesso, f.ds_UnidadeGestora,'
   || ' i.dt_InstrumentoContratual, i.desc_tpInstrumentoContratual, i.dt_Expiracao AS dt_TerminoContrato,'
   || ' i.desc_Tipo, f.vl_Contrato AS "VALORCONTRATO::money"'
   || ' FROM LC_Fato_ContratoProcessos f'
   || ' JOIN LC_Dim_InstrumentoContratual i ON i.id_InstrumentoContratual = f.id_InstrumentoContratual'
   || ' JOIN LC_Dim_Fornecedor fo ON fo.id_Fornecedor = f.id_Fornecedor'
   || ' WHERE fo.cd_Fornecedor = CAST(@Fornecedor AS int)'
   || ' ORDER BY i.nr_AnoInstrumentoContratual, f.nr_Processo, i.tp_InstrumentoContratual, i.nr_InstrumentoContratual'),
  ('up_LC_Fornecedores_ItensFornecedor', '@tpInstrumentoContratual, @Fornecedor, @NrContrato, @AnoContrato',
   'SELECT NULL AS dt_Entrega, t.ds_Material, t.cd_produto AS CD_PRODUTO, f.nr_Processo, f.nr_AnoProcesso,'
   || ' t.sg_UnidadeMedida, t.tp_Compra, t.qt_ItemContrato, t.vl_CotacaoProposta,'
   || ' t.qt_ItemContrato * t.vl_CotacaoProposta AS "vl_Total::money"'
   || ' FROM LC_Fato_ItemContrato t LEFT JOIN LC_Fato_ContratoProcessos f'
   || ' ON f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' WHERE @tpInstrumentoContratual = 1 AND t.cd_Fornecedor = @Fornecedor AND t.nr_Contrato = @NrContrato'
   || ' AND t.nr_AnoContrato = @AnoContrato'
   || ' UNION ALL SELECT a.dt_Entrega, a.ds_Material, a.cd_produto, f.nr_Processo, f.nr_AnoProcesso,'
   || ' a.sg_UnidadeMedida, a.tp_Compra, a.qt_ItemContrato, a.vl_CotacaoProposta,'
   || ' a.qt_ItemContrato * a.vl_CotacaoProposta'
   || ' FROM LC_Fato_ItemAutorizado a LEFT JOIN LC_Fato_ContratoProcessos f'
   || ' ON f.nr_Contrato = a.nr_Contrato AND f.nr_AnoContrato = a.nr_AnoContrato'
   || ' WHERE @tpInstrumentoContratual <> 1 AND a.cd_Fornecedor = @Fornecedor AND a.nr_Contrato = @NrContrato'
   || ' AND a.nr_AnoContrato = @AnoContrato'),
  ('up_LC_Itens_Itens', '@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @DescricaoProduto, @TipoMaterial',
   'SELECT p.ds_Material, p.sg_UnidadeMedida, p.desc_TpMaterial, SUM(x.qt_Item) AS qt_Item,'
   || ' SUM(x.vl_Total) AS "vl_Item::money", p.cd_Material'
   || ' FROM LC_Fato_ProdutoInstrumento x JOIN LC_Dim_Produto p ON p.cd_Material = x.cd_Material'
   || ' WHERE (@AnoVigencia IN (-1, 0) OR x.nr_AnoContrato = @AnoVigencia)'
   || ' AND (@DescricaoProduto = '''' OR p.ds_Material LIKE ''%'' || @DescricaoProduto || ''%'')'
   || ' AND (@TipoMaterial = ''-1'' OR p.cd_TpMaterial = CAST(@TipoMaterial AS int))'
   || ' GROUP BY p.cd_Material, p.ds_Material, p.sg_UnidadeMedida, p.desc_TpMaterial ORDER BY p.ds_Material'),
  ('up_LC_Itens_Contratos', '@DataInicial, @DataFinal, @Material',
   'SELECT i.tp_InstrumentoContratual, fo.cd_Fornecedor, fo.nm_Fornecedor, fo.nr_CGCCPF,'
   || ' i.nr_InstrumentoContratual, i.nr_AnoInstrumentoContratual, f.nr_Processo, f.nr_AnoProcesso,'
   || ' i.dt_InstrumentoContratual AS dt_DiaMesAno, f.ds_UnidadeGestora, i.desc_tpInstrumentoContratual,'
   || ' x.qt_Item, x.vl_Total AS "vl_Total::money"'
   || ' FROM LC_Fato_ProdutoInstrumento x'
   || ' JOIN LC_Fato_ContratoProcessos f ON f.nr_Contrato = x.nr_Contrato AND f.nr_AnoContrato = x.nr_AnoContrato'
   || ' JOIN LC_Dim_InstrumentoContratual i ON i.id_InstrumentoContratual = f.id_InstrumentoContratual'
   || ' JOIN LC_Dim_Fornecedor fo ON fo.id_Fornecedor = f.id_Fornecedor AND fo.cd_Fornecedor = x.cd_Fornecedor'
   || ' WHERE x.cd_Material = @Material'
   || ' AND (@DataInicial = ''-1'' OR date(i.dt_InstrumentoContratual) >= @DataInicial)'
   || ' AND (@DataFinal = ''-1'' OR date(i.dt_InstrumentoContratual) <= @DataFinal)'
   || ' ORDER BY fo.cd_Fornecedor, f.nr_AnoProcesso, f.nr_Processo, i.tp_InstrumentoContratual,'
   || ' i.nr_InstrumentoContratual');

-- The amendments of the contract lists carry the contract's process, for
-- the link to the contract's page (kept when a later file gave it already).
INSERT OR REPLACE INTO lumetra_procedures(name, params, body)
SELECT 'up_LC_Contratos_Aditivos', '@Fornecedor, @NrContrato, @AnoContrato, @SomenteComAnexos',
   'SELECT t.nr_TermoAditivo, t.dt_TermoAditivo, t.nm_Fiscal, t.dt_Expiracao, t.ds_TipoDeTermoAditivoMG,'
   || ' t.ds_TipoDeAlteracaoDeValorMG, t.TipoDeAtivoPR, t.ds_TipoOperacaoAditivoContrato, t.ds_TermoAditivo,'
   || ' t.vl_TermoAditivo AS "vl_TermoAditivo::money", t.percentual_reajuste, f.nr_Processo AS nr_processo,'
   || ' f.nr_AnoProcesso AS nr_anoprocesso FROM LC_Fato_TermoAditivo t'
   || ' LEFT JOIN LC_Fato_ContratoProcessos f ON f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' AND f.id_InstrumentoContratual IS NOT NULL'
   || ' WHERE t.cd_Fornecedor = CAST(@Fornecedor AS int) AND t.nr_Contrato = CAST(@NrContrato AS int)'
   || ' AND t.nr_AnoContrato = CAST(@AnoContrato AS int) AND (@SomenteComAnexos <> ''1'' OR t.possuiAnexo = 1)'
   || ' ORDER BY t.nr_TermoAditivo'
WHERE NOT EXISTS (SELECT 1 FROM lumetra_procedures WHERE name = 'up_LC_Contratos_Aditivos'
                  AND body LIKE '%nr_anoprocesso%');
