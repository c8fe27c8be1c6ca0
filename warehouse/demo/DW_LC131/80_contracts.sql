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
