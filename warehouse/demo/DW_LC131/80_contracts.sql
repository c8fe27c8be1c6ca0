-- The contract pages: suppliers, the contractual instruments of 2019 to 2021
-- in their four types, and the list's procedure. Contracts 2/2019 and
-- 3/2019 share the process and supplier of 1/2019 and fold into its row; the
-- list returns the instruments type by type, so each type is one run.
CREATE TABLE IF NOT EXISTS LC_Dim_Fornecedor(
  id_Fornecedor int PRIMARY KEY, cd_Fornecedor int, nm_Fornecedor varchar(120), nr_CGCCPF varchar(14),
  in_PessoaFisicaJuridica smallint);
INSERT OR IGNORE INTO LC_Dim_Fornecedor VALUES
  (1, 201, 'Construtora Vale Verde Ltda', '12345678000190', 2),
  (2, 202, 'Papelaria Central & Cia', '98765432000110', 2),
  (3, 203, 'Maria Aparecida dos Santos', '12345678901', 1),
  (4, 204, 'Transportes Serra Azul S.A.', '45678912000133', 2),
  (5, 205, 'João Carlos Pereira', '98765432100', NULL);

CREATE TABLE IF NOT EXISTS LC_Dim_InstrumentoContratual(
  id_InstrumentoContratual int PRIMARY KEY, tp_InstrumentoContratual smallint,
  desc_tpInstrumentoContratual varchar(60), nr_InstrumentoContratual int, nr_AnoInstrumentoContratual smallint,
  dt_InstrumentoContratual datetime, dt_Expiracao datetime, desc_Tipo varchar(60), ds_Observacao varchar(300),
  dt_Entrega datetime);
INSERT OR IGNORE INTO LC_Dim_InstrumentoContratual VALUES
  (1, 1, 'Contrato', 1, 2019, '2019-02-11', '2020-02-10', 'Obras', NULL, NULL),
  (2, 1, 'Contrato', 2, 2019, '2019-02-11', '2020-02-10', 'Obras', NULL, NULL),
  (3, 1, 'Contrato', 3, 2019, '2019-02-12', '2020-02-11', 'Obras', NULL, NULL),
  (4, 1, 'Contrato', 7, 2019, '2019-05-20', '2019-12-31', 'Compras', NULL, NULL),
  (5, 1, 'Contrato', 12, 2019, '2019-08-01', '2020-07-31', 'Serviços', NULL, NULL),
  (6, 1, 'Contrato', 4, 2020, '2020-03-02', '2021-03-01', 'Serviços', NULL, NULL),
  (7, 1, 'Contrato', 9, 2020, '2020-06-15', '2020-12-31', 'Compras', NULL, NULL),
  (8, 1, 'Contrato', 13, 2020, '2020-09-10', '2021-09-09', 'Obras', NULL, NULL),
  (9, 1, 'Contrato', 2, 2021, '2021-01-18', '2022-01-17', 'Serviços', NULL, NULL),
  (10, 1, 'Contrato', 6, 2021, '2021-04-05', '2021-12-31', 'Compras', NULL, NULL),
  (11, 2, 'Carta Contrato', 1, 2020, '2020-02-03', '2020-08-02', 'Compras', NULL, NULL),
  (12, 2, 'Carta Contrato', 5, 2021, '2021-03-22', '2021-09-21', 'Serviços', NULL, NULL),
  (13, 3, 'Autorização de Compras', 31, 2020, '2020-04-14', '2020-05-14', 'Compras',
   'Entrega no almoxarifado central, das 8h às 17h.', '2020-05-04'),
  (14, 3, 'Autorização de Compras', 44, 2021, '2021-06-01', '2021-07-01', 'Compras', NULL, '2021-06-21'),
  (15, 4, 'Ordem de Execução de Serviço', 8, 2020, '2020-10-05', '2020-11-05', 'Serviços',
   'Manutenção das bombas da estação de tratamento.', '2020-10-19'),
  (16, 4, 'Ordem de Execução de Serviço', 11, 2021, '2021-08-09', '2021-09-09', 'Serviços', NULL, '2021-08-23');

-- The facts of the filter lists, extended with the instrument, its supplier,
-- process, unit, amendment, value and attachments.
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN id_InstrumentoContratual int;
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN id_Fornecedor int;
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN nr_Processo int;
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN nr_AnoProcesso smallint;
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN nr_Processo_ContratoItem int;
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN ds_UnidadeGestora varchar(120);
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN nr_TermoAditivo int;
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN vl_Contrato money;
ALTER TABLE LC_Fato_ContratoProcessos ADD COLUMN possuiAnexo int;
INSERT INTO LC_Fato_ContratoProcessos(nr_Contrato, nr_AnoContrato, dt_Emissao, id_InstrumentoContratual, id_Fornecedor,
  nr_Processo, nr_AnoProcesso, nr_Processo_ContratoItem, ds_UnidadeGestora, nr_TermoAditivo, vl_Contrato, possuiAnexo)
VALUES
  (1, 2019, 20190211, 1, 1, 5, 2019, NULL, 'Prefeitura Municipal de Vale Verde', 1, 850000.00, 1),
  (2, 2019, 20190211, 2, 1, 5, 2019, NULL, 'Prefeitura Municipal de Vale Verde', NULL, 120000.00, 0),
  (3, 2019, 20190212, 3, 1, 5, 2019, NULL, 'Prefeitura Municipal de Vale Verde', -1, 95000.00, 0),
  (7, 2019, 20190520, 4, 2, 11, 2019, 11, 'Prefeitura Municipal de Vale Verde', NULL, 18450.75, 0),
  (12, 2019, 20190801, 5, 4, 14, 2019, NULL, 'Fundo Municipal de Saúde', 2, 264000.00, 1),
  (4, 2020, 20200302, 6, 3, 3, 2020, NULL, 'Fundo Municipal de Assistência Social', NULL, 36000.00, 0),
  (9, 2020, 20200615, 7, 2, 8, 2020, 8, 'Prefeitura Municipal de Vale Verde', 1, 22310.40, 1),
  (13, 2020, 20200910, 8, 1, 17, 2020, NULL, 'Prefeitura Municipal de Vale Verde', NULL, 1475000.00, 1),
  (2, 2021, 20210118, 9, 4, 1, 2021, NULL, 'Fundo Municipal de Saúde', NULL, 312500.00, 0),
  (6, 2021, 20210405, 10, 5, 6, 2021, NULL, 'Prefeitura Municipal de Vale Verde', NULL, 9800.00, 0),
  (1, 2020, 20200203, 11, 2, 2, 2020, NULL, 'Prefeitura Municipal de Vale Verde', NULL, 7650.00, 0),
  (5, 2021, 20210322, 12, 3, NULL, NULL, NULL, 'Fundo Municipal de Assistência Social', NULL, 4200.00, 0),
  (31, 2020, 20200414, 13, 2, 4, 2020, 4, 'Prefeitura Municipal de Vale Verde', NULL, 3890.20, 1),
  (44, 2021, 20210601, 14, 5, 9, 2021, 9, 'Fundo Municipal de Saúde', NULL, 1250.00, 0),
  (8, 2020, 20201005, 15, 4, 12, 2020, 12, 'Prefeitura Municipal de Vale Verde', NULL, 15800.00, 0),
  (11, 2021, 20210809, 16, 4, 15, 2021, 15, 'Fundo Municipal de Saúde', NULL, 6420.00, 1);

-- Emergency procurement facts of the contract years.
INSERT INTO LC_Fato_ProcessoContratos VALUES (5, 20190115, 0), (6, 20200312, 1), (7, 20210208, 1);

INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_LC_Contratos_Contrato_Orgao',
   '@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoCompra, @NrContrato, @NrAnoContrato, @TipoContrato,'
   || ' @ValorInicial, @ValorFinal, @NomeFornecedor, @InstrumentoContratual, @SomenteComAnexos, @Orgao,'
   || ' @IdSituacaoEmergencia',
   'SELECT fo.cd_Fornecedor, f.nr_Processo_ContratoItem, i.tp_InstrumentoContratual, f.nr_Processo, f.nr_AnoProcesso,'
   || ' i.nr_InstrumentoContratual, i.nr_AnoInstrumentoContratual, f.ds_UnidadeGestora, i.dt_InstrumentoContratual,'
   || ' i.desc_tpInstrumentoContratual, i.dt_Expiracao, i.desc_Tipo, fo.nm_Fornecedor, fo.nr_CGCCPF,'
   || ' f.nr_TermoAditivo, f.vl_Contrato AS "VALORCONTRATO::money", f.possuiAnexo'
   || ' FROM LC_Fato_ContratoProcessos f'
   || ' JOIN LC_Dim_InstrumentoContratual i ON i.id_InstrumentoContratual = f.id_InstrumentoContratual'
   || ' JOIN LC_Dim_Fornecedor fo ON fo.id_Fornecedor = f.id_Fornecedor'
   || ' WHERE (@AnoVigencia = -1 OR i.nr_AnoInstrumentoContratual >= @AnoVigencia)'
   || ' AND (@NomeFornecedor = ''-1'' OR fo.nm_Fornecedor LIKE ''%'' || @NomeFornecedor || ''%'')'
   || ' AND (CAST(@InstrumentoContratual AS int) = 0 OR i.tp_InstrumentoContratual = CAST(@InstrumentoContratual AS int))'
   || ' AND (CAST(@NrContrato AS int) = -1 OR i.nr_InstrumentoContratual = CAST(@NrContrato AS int))'
   || ' AND (CAST(@NrAnoContrato AS int) = -1 OR i.nr_AnoInstrumentoContratual = CAST(@NrAnoContrato AS int))'
   || ' AND (@SomenteComAnexos <> ''1'' OR f.possuiAnexo = 1)'
   || ' ORDER BY i.tp_InstrumentoContratual, i.nr_AnoInstrumentoContratual, f.nr_Processo, i.nr_InstrumentoContratual');

-- The detail page's sections: items and object of the processes, budget
-- allocations, amendments, adjustments, rescissions, suspensions, documents
-- (their files in the upload folder) and the works status.
CREATE TABLE LC_Fato_ItemContrato(
  nr_Contrato int, nr_AnoContrato smallint, cd_Fornecedor int, ds_unidadegestora varchar(120), nr_Lote int,
  nr_Item int, cd_produto varchar(20), ds_Material varchar(200), tp_Compra int, qt_ItemContrato float,
  vl_CotacaoProposta float, sg_UnidadeMedida varchar(10), nm_fiscal varchar(120), ds_objeto varchar(300));
INSERT INTO LC_Fato_ItemContrato VALUES
  (1, 2019, 201, 'Prefeitura Municipal de Vale Verde', 1, 1, '1001', 'Cimento Portland CP II 50kg', 2, 3500, 1, 'SC',
   'Carlos Menezes', 'Construção da creche municipal do bairro Jardim das Flores'),
  (1, 2019, 201, 'Prefeitura Municipal de Vale Verde', 1, 2, '1002', 'Areia média lavada', 1, 120.5, 85.4, 'M3',
   'Carlos Menezes', 'Construção da creche municipal do bairro Jardim das Flores'),
  (13, 2020, 201, 'Prefeitura Municipal de Vale Verde', 1, 1, '1003', 'Pavimentação asfáltica', 2, 1, 1475000, 'VB',
   'Renata Lopes', 'Pavimentação da Avenida Central'),
  (31, 2020, 202, 'Prefeitura Municipal de Vale Verde', 1, 1, '2001', 'Papel A4 75g', 1, 200, 19.451, 'RM',
   NULL, 'Material de expediente');
CREATE TABLE LC_Fato_DespesaProcesso(
  nr_Processo int, nr_AnoProcesso smallint, cdCategoriaEconomica varchar(12), ds_UnidadeGestora varchar(120),
  dt_AnoExercicio int, ds_OrgaoAbreviado varchar(60), ds_Unidade varchar(60), ds_Departamento varchar(60),
  ds_FonteRecurso varchar(60), ds_Despesa varchar(120));
INSERT INTO LC_Fato_DespesaProcesso VALUES
  (5, 2019, '449051010000', 'Prefeitura Municipal de Vale Verde', 2019, 'Secretaria de Obras', 'Obras Públicas',
   NULL, 'Recursos Ordinários', 'Obras e Instalações'),
  (5, 2019, '339030240000', 'Prefeitura Municipal de Vale Verde', 2019, 'Secretaria de Obras', 'Obras Públicas',
   NULL, 'Recursos Ordinários', 'Material para Manutenção de Bens Imóveis');
CREATE TABLE LC_Fato_TermoAditivo(
  nr_Contrato int, nr_AnoContrato smallint, cd_Fornecedor int, nr_TermoAditivo int, dt_TermoAditivo datetime,
  nm_Fiscal varchar(120), dt_Expiracao datetime, ds_TipoDeTermoAditivoMG varchar(60),
  ds_TipoDeAlteracaoDeValorMG varchar(60), TipoDeAtivoPR varchar(60), ds_TipoOperacaoAditivoContrato varchar(60),
  ds_TermoAditivo varchar(300), vl_TermoAditivo money, percentual_reajuste float, possuiAnexo int);
INSERT INTO LC_Fato_TermoAditivo VALUES
  (1, 2019, 201, 1, '2019-11-04', 'Carlos Menezes', '2020-08-10', 'Prazo e valor', 'Acréscimo', NULL, NULL,
   'Acréscimo de serviços de fundação', 106250, 12.5, 1),
  (12, 2019, 204, 1, '2020-01-15', NULL, '2020-12-31', 'Prazo', NULL, NULL, NULL, 'Prorrogação', NULL, NULL, 0),
  (12, 2019, 204, 2, '2020-07-20', NULL, '2021-07-31', 'Prazo', NULL, NULL, NULL, 'Nova prorrogação', NULL, NULL, 0);
CREATE TABLE LC_Fato_ReajusteContrato(
  nr_Contrato int, nr_AnoContrato smallint, cd_Fornecedor int, nr_Autorizacao int, dt_Expedicao datetime,
  qt_ContratoIndiceReajuste float, ds_Motivo varchar(300), vl_Reajustado money, possuiAnexo int);
INSERT INTO LC_Fato_ReajusteContrato VALUES
  (1, 2019, 201, 7, '2020-02-03', 4.31, 'Reajuste anual pelo INCC', 36635, 0),
  (12, 2019, 204, 3, '2020-08-01', 0.25, 'Reajuste pelo IPCA', 660, 0);
CREATE TABLE LC_Fato_RescisaoContrato(
  nr_Contrato int, nr_AnoContrato smallint, cd_Fornecedor int, dt_Rescisao datetime, ds_Motivo varchar(300));
INSERT INTO LC_Fato_RescisaoContrato VALUES (9, 2020, 202, '2020-11-30', 'Rescisão amigável a pedido da contratada');
CREATE TABLE LC_Fato_SuspensaoContrato(
  nr_Contrato int, nr_AnoContrato smallint, dt_Expedicao datetime, ds_Motivo varchar(300));
INSERT INTO LC_Fato_SuspensaoContrato VALUES (13, 2020, '2021-01-11', 'Período chuvoso');
CREATE TABLE LC_Fato_AnexoContrato(
  nr_Processo int, nr_AnoProcesso smallint, nr_Contrato int, in_Aditivo int, nmDirArquivo varchar(260),
  nmArquivo varchar(120), dtArquivo datetime, dsArquivo varchar(200));
INSERT INTO LC_Fato_AnexoContrato VALUES
  (5, 2019, 1, 0, 'D:\Portal\upload\licitacoes\contrato_1_2019.pdf', 'Contrato 1/2019', '2019-02-11',
   'Instrumento assinado'),
  (5, 2019, 1, 1, 'D:\Portal\upload\licitacoes\aditivo_1_contrato_1_2019.pdf', 'Primeiro termo aditivo', '2019-11-04',
   NULL);
CREATE TABLE LC_Dim_Contrato(
  nrContrato int, anoContrato smallint, dtSituacaoObra datetime, dsSituacaoObra varchar(200), dtMedicao datetime,
  percentualMedicao float);
INSERT INTO LC_Dim_Contrato VALUES
  (1, 2019, '2020-06-30', 'Em execução', '2020-06-30', 62.5),
  (13, 2020, '2021-01-11', 'Paralisada', '2020-12-15', 48),
  (12, 2019, NULL, NULL, NULL, NULL);

INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_LC_Contratos_ProcessoLicitatorio',
   '@DataInicial, @DataFinal, @TipoCompra, @ValorInicial, @ValorFinal, @Fornecedor, @NrContrato, @AnoContrato,'
   || ' @NrProcesso',
   'SELECT ds_unidadegestora, nr_Lote, nr_Item, cd_produto, ds_Material, tp_Compra, qt_ItemContrato,'
   || ' vl_CotacaoProposta, sg_UnidadeMedida, qt_ItemContrato * vl_CotacaoProposta AS "vl_Total::money",'
   || ' nm_fiscal, ds_objeto FROM LC_Fato_ItemContrato'
   || ' WHERE cd_Fornecedor = CAST(@Fornecedor AS int) AND nr_Contrato = CAST(@NrContrato AS int)'
   || ' AND nr_AnoContrato = CAST(@AnoContrato AS int) ORDER BY nr_Lote, nr_Item'),
  ('up_LC_Processos_DespesaOrcamentaria', '@AnoProcesso, @NrProcesso',
   'SELECT cdCategoriaEconomica, ds_UnidadeGestora, dt_AnoExercicio, ds_OrgaoAbreviado, ds_Unidade,'
   || ' ds_Departamento, ds_FonteRecurso, ds_Despesa FROM LC_Fato_DespesaProcesso'
   || ' WHERE nr_AnoProcesso = CAST(@AnoProcesso AS int) AND nr_Processo = CAST(@NrProcesso AS int)'),
  ('up_LC_Contratos_Aditivos', '@Fornecedor, @NrContrato, @AnoContrato, @SomenteComAnexos',
   'SELECT nr_TermoAditivo, dt_TermoAditivo, nm_Fiscal, dt_Expiracao, ds_TipoDeTermoAditivoMG,'
   || ' ds_TipoDeAlteracaoDeValorMG, TipoDeAtivoPR, ds_TipoOperacaoAditivoContrato, ds_TermoAditivo,'
   || ' vl_TermoAditivo AS "vl_TermoAditivo::money", percentual_reajuste FROM LC_Fato_TermoAditivo'
   || ' WHERE cd_Fornecedor = CAST(@Fornecedor AS int) AND nr_Contrato = CAST(@NrContrato AS int)'
   || ' AND nr_AnoContrato = CAST(@AnoContrato AS int) AND (@SomenteComAnexos <> ''1'' OR possuiAnexo = 1)'
   || ' ORDER BY nr_TermoAditivo'),
  ('up_LC_Contratos_ReajusteContrato', '@Fornecedor, @NrContrato, @AnoContrato, @SomenteComAnexos',
   'SELECT nr_Autorizacao, dt_Expedicao, qt_ContratoIndiceReajuste, ds_Motivo,'
   || ' vl_Reajustado AS "vl_Reajustado::money" FROM LC_Fato_ReajusteContrato'
   || ' WHERE cd_Fornecedor = CAST(@Fornecedor AS int) AND nr_Contrato = CAST(@NrContrato AS int)'
   || ' AND nr_AnoContrato = CAST(@AnoContrato AS int) AND (@SomenteComAnexos <> ''1'' OR possuiAnexo = 1)'),
  ('up_LC_Contratos_Rescisao', '@Fornecedor, @NrContrato, @AnoContrato',
   'SELECT dt_Rescisao, ds_Motivo FROM LC_Fato_RescisaoContrato WHERE cd_Fornecedor = CAST(@Fornecedor AS int)'
   || ' AND nr_Contrato = CAST(@NrContrato AS int) AND nr_AnoContrato = CAST(@AnoContrato AS int)'),
  ('up_LC_Contratos_Suspensao', '@NrContrato, @AnoContrato',
   'SELECT dt_Expedicao, ds_Motivo FROM LC_Fato_SuspensaoContrato WHERE nr_Contrato = CAST(@NrContrato AS int)'
   || ' AND nr_AnoContrato = CAST(@AnoContrato AS int)'),
  ('up_LC_Contratos_Anexos', '@AnoProcesso, @NrProcesso, @Contrato, @Aditivo',
   'SELECT nmDirArquivo, nmArquivo, dtArquivo, dsArquivo FROM LC_Fato_AnexoContrato'
   || ' WHERE nr_AnoProcesso = CAST(@AnoProcesso AS int) AND nr_Processo = CAST(@NrProcesso AS int)'
   || ' AND nr_Contrato = CAST(@Contrato AS int) AND in_Aditivo = @Aditivo');

-- The contract and process documents, for the sections' download links.
INSERT OR IGNORE INTO demo_upload_documents
SELECT 'licitacoes', replace(nmDirArquivo, 'D:\Portal\upload\licitacoes\', '') FROM LC_Fato_AnexoContrato;
