-- The process page: the contracts of a process with their inspector and kind
-- of object, the contract events' procedures returning the process of each
-- contract, and process 8/2021 with a folded run (21/2021 into 20/2021, which
-- has a process item), a letter contract of another supplier, a second
-- listed contract, their amendments (the MG and PR fields), adjustment,
-- rescission and suspension, budget allocations and its own documents.
-- The federation unit is LC_Dim_Parametros' "MG" (30_portal_parameters.sql).

ALTER TABLE LC_Dim_InstrumentoContratual ADD COLUMN nm_Fiscal varchar(120);
ALTER TABLE LC_Dim_InstrumentoContratual ADD COLUMN cd_TipoObjeto varchar(2);
UPDATE LC_Dim_InstrumentoContratual
SET cd_TipoObjeto = CASE desc_Tipo WHEN 'Compras' THEN '1' WHEN 'Serviços' THEN '2' WHEN 'Obras' THEN '3' END,
    nm_Fiscal = CASE WHEN id_InstrumentoContratual % 3 = 0 THEN NULL ELSE 'Carlos Menezes' END;

INSERT INTO LC_Dim_InstrumentoContratual(id_InstrumentoContratual, tp_InstrumentoContratual,
  desc_tpInstrumentoContratual, nr_InstrumentoContratual, nr_AnoInstrumentoContratual, dt_InstrumentoContratual,
  dt_Expiracao, desc_Tipo, ds_Observacao, dt_Entrega, nm_Fiscal, cd_TipoObjeto) VALUES
  (17, 1, 'Contrato', 20, 2021, '2021-05-03', '2022-05-02', 'Serviços', NULL, NULL, 'Renata Lopes', '4'),
  (18, 1, 'Contrato', 21, 2021, '2021-05-03', '2022-05-02', 'Serviços', NULL, NULL, 'Renata Lopes', '4'),
  (19, 2, 'Carta Contrato', 7, 2021, '2021-05-10', '2021-11-09', 'Compras', NULL, NULL, NULL, '1'),
  (20, 1, 'Contrato', 22, 2021, '2021-05-12', '2022-05-11', 'Serviços', NULL, NULL, 'Paulo Reis', '5');
INSERT INTO LC_Fato_ContratoProcessos(nr_Contrato, nr_AnoContrato, dt_Emissao, id_InstrumentoContratual, id_Fornecedor,
  nr_Processo, nr_AnoProcesso, nr_Processo_ContratoItem, ds_UnidadeGestora, nr_TermoAditivo, vl_Contrato, possuiAnexo)
VALUES
  (20, 2021, 20210503, 17, 2, 8, 2021, 8, 'Prefeitura Municipal de Vale Verde', 1, 184000.00, 0),
  (21, 2021, 20210503, 18, 2, 8, 2021, NULL, 'Prefeitura Municipal de Vale Verde', NULL, 26500.00, 0),
  (7, 2021, 20210510, 19, 3, 8, 2021, NULL, 'Fundo Municipal de Saúde', NULL, 3120.00, 0),
  (22, 2021, 20210512, 20, 4, 8, 2021, NULL, 'Fundo Municipal de Saúde', -1, 97300.00, 0);

INSERT INTO LC_Fato_TermoAditivo VALUES
  (20, 2021, 202, 1, '2021-09-01', 'Renata Lopes', '2022-11-02', 'Prazo', NULL, '2021-09-01', 'Prorrogação',
   'Prorrogação por seis meses', NULL, NULL, 0),
  (20, 2021, 202, 2, '2021-12-06', 'Renata Lopes', '2022-11-02', 'Valor', 'Acréscimo', NULL, 'Acréscimo',
   'Acréscimo de 25% dos serviços', 46000, 25, 0),
  (22, 2021, 204, 1, '2021-08-16', NULL, '2022-08-11', 'Prazo e valor', 'Supressão', NULL, NULL,
   'Supressão de itens', -9730, -10, 0);
INSERT INTO LC_Fato_ReajusteContrato VALUES
  (20, 2021, 202, 3, '2022-05-03', 10.06, 'Reajuste anual pelo IPCA', 18510.4, 0);
INSERT INTO LC_Fato_RescisaoContrato VALUES (22, 2021, 204, '2021-11-30', 'Rescisão unilateral por inexecução');
INSERT INTO LC_Fato_SuspensaoContrato VALUES (22, 2021, '2021-10-04', 'Suspensão cautelar do serviço');
INSERT INTO LC_Fato_DespesaProcesso VALUES
  (8, 2021, '339039790000', 'Prefeitura Municipal de Vale Verde', 2021, 'Secretaria de Administração',
   'Administração Geral', 'Departamento de Serviços Gerais', 'Recursos Ordinários', 'Serviço de Apoio Administrativo'),
  (8, 2021, '339039790000', 'Fundo Municipal de Saúde', 2021, 'Secretaria de Saúde', 'Fundo Municipal de Saúde',
   NULL, 'Recursos do SUS', NULL);
INSERT INTO LC_Fato_AnexoContrato VALUES
  (8, 2021, 0, 0, 'D:\Portal\upload\licitacoes\edital_8_2021.pdf', 'Edital do Pregão 8/2021', '2021-03-15',
   'Edital e anexos'),
  (8, 2021, 0, 0, 'D:\Portal\upload\licitacoes\ata_8_2021.pdf', 'Ata da sessão', '2021-04-20', NULL);

-- The process of a contract, for the event procedures.
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_LC_Processos_ContratosProcessos', '@AnoProcesso, @NrProcesso',
   'SELECT f.nr_Processo_ContratoItem AS nr_processo_contratoitem, i.tp_InstrumentoContratual, fo.cd_Fornecedor,'
   || ' fo.nm_Fornecedor, i.nr_InstrumentoContratual, i.nr_AnoInstrumentoContratual AS dt_AnoEmissao,'
   || ' f.ds_UnidadeGestora, i.desc_tpInstrumentoContratual, i.nm_Fiscal, i.dt_InstrumentoContratual AS dt_Emissao,'
   || ' i.dt_Expiracao, i.cd_TipoObjeto AS desc_Tipo, f.vl_Contrato AS "VALORCONTRATO::money", f.nr_TermoAditivo'
   || ' FROM LC_Fato_ContratoProcessos f'
   || ' JOIN LC_Dim_InstrumentoContratual i ON i.id_InstrumentoContratual = f.id_InstrumentoContratual'
   || ' JOIN LC_Dim_Fornecedor fo ON fo.id_Fornecedor = f.id_Fornecedor'
   || ' WHERE f.nr_AnoProcesso = CAST(@AnoProcesso AS int) AND f.nr_Processo = CAST(@NrProcesso AS int)'
   || ' ORDER BY i.dt_InstrumentoContratual, i.nr_InstrumentoContratual');

UPDATE lumetra_procedures SET body =
   'SELECT (SELECT f.nr_Processo FROM LC_Fato_ContratoProcessos f JOIN LC_Dim_Fornecedor fo'
   || ' ON fo.id_Fornecedor = f.id_Fornecedor WHERE f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' AND fo.cd_Fornecedor = t.cd_Fornecedor) AS nr_processo,'
   || ' (SELECT f.nr_AnoProcesso FROM LC_Fato_ContratoProcessos f JOIN LC_Dim_Fornecedor fo'
   || ' ON fo.id_Fornecedor = f.id_Fornecedor WHERE f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' AND fo.cd_Fornecedor = t.cd_Fornecedor) AS nr_anoprocesso,'
   || ' nr_TermoAditivo, dt_TermoAditivo, nm_Fiscal, dt_Expiracao, ds_TipoDeTermoAditivoMG,'
   || ' ds_TipoDeAlteracaoDeValorMG, TipoDeAtivoPR, ds_TipoOperacaoAditivoContrato, ds_TermoAditivo,'
   || ' vl_TermoAditivo AS "vl_TermoAditivo::money", percentual_reajuste FROM LC_Fato_TermoAditivo t'
   || ' WHERE cd_Fornecedor = CAST(@Fornecedor AS int) AND nr_Contrato = CAST(@NrContrato AS int)'
   || ' AND nr_AnoContrato = CAST(@AnoContrato AS int) AND (@SomenteComAnexos <> ''1'' OR possuiAnexo = 1)'
   || ' ORDER BY nr_TermoAditivo'
WHERE name = 'up_LC_Contratos_Aditivos';
UPDATE lumetra_procedures SET body =
   'SELECT (SELECT f.nr_Processo FROM LC_Fato_ContratoProcessos f JOIN LC_Dim_Fornecedor fo'
   || ' ON fo.id_Fornecedor = f.id_Fornecedor WHERE f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' AND fo.cd_Fornecedor = t.cd_Fornecedor) AS nr_processo,'
   || ' (SELECT f.nr_AnoProcesso FROM LC_Fato_ContratoProcessos f JOIN LC_Dim_Fornecedor fo'
   || ' ON fo.id_Fornecedor = f.id_Fornecedor WHERE f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' AND fo.cd_Fornecedor = t.cd_Fornecedor) AS nr_anoprocesso,'
   || ' nr_Autorizacao, dt_Expedicao, qt_ContratoIndiceReajuste, ds_Motivo,'
   || ' vl_Reajustado AS "vl_Reajustado::money" FROM LC_Fato_ReajusteContrato t'
   || ' WHERE cd_Fornecedor = CAST(@Fornecedor AS int) AND nr_Contrato = CAST(@NrContrato AS int)'
   || ' AND nr_AnoContrato = CAST(@AnoContrato AS int) AND (@SomenteComAnexos <> ''1'' OR possuiAnexo = 1)'
WHERE name = 'up_LC_Contratos_ReajusteContrato';
UPDATE lumetra_procedures SET body =
   'SELECT (SELECT f.nr_Processo FROM LC_Fato_ContratoProcessos f JOIN LC_Dim_Fornecedor fo'
   || ' ON fo.id_Fornecedor = f.id_Fornecedor WHERE f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' AND fo.cd_Fornecedor = t.cd_Fornecedor) AS nr_processo,'
   || ' (SELECT f.nr_AnoProcesso FROM LC_Fato_ContratoProcessos f JOIN LC_Dim_Fornecedor fo'
   || ' ON fo.id_Fornecedor = f.id_Fornecedor WHERE f.nr_Contrato = t.nr_Contrato AND f.nr_AnoContrato = t.nr_AnoContrato'
   || ' AND fo.cd_Fornecedor = t.cd_Fornecedor) AS dt_anoprocesso,'
   || ' dt_Rescisao, ds_Motivo FROM LC_Fato_RescisaoContrato t WHERE cd_Fornecedor = CAST(@Fornecedor AS int)'
   || ' AND nr_Contrato = CAST(@NrContrato AS int) AND nr_AnoContrato = CAST(@AnoContrato AS int)'
WHERE name = 'up_LC_Contratos_Rescisao';

-- The contract and process documents, for the sections' download links.
INSERT OR IGNORE INTO demo_upload_documents
SELECT 'licitacoes', replace(nmDirArquivo, 'D:\Portal\upload\licitacoes\', '') FROM LC_Fato_AnexoContrato;
