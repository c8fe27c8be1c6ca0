-- The sections of a tender process on the processes of 83_tender_processes.sql
-- and the suppliers of 80_contracts.sql: the notice of every process (some
-- without an opening date or hour), lots and items with their bids and bid
-- history for the processes of 2019 to 2021 numbered up to 12, the ranking
-- of the proposals (processes numbered by a multiple of 3 were made in lots),
-- winners, participants and disqualified suppliers. Process 1/2021 holds
-- every case; 2/2021 has no bids at all.

ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN ds_Criterio varchar(60);
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN ds_justificativa varchar(400);
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN ds_PrazoExecucao varchar(60);
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN dt_JulgamentoProposta datetime;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN hr_JulgamentoProposta int;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN id_Forma int;

UPDATE LC_Dim_ProcessoLicitatorio
SET ds_Criterio = CASE cd_Tipo WHEN 1 THEN 'Menor Preço' WHEN 2 THEN 'Melhor Técnica' WHEN 3 THEN 'Técnica e Preço'
                               ELSE 'Maior Lance ou Oferta' END,
    ds_justificativa = CASE WHEN nr_Processo % 5 = 4 THEN NULL
                            ELSE 'Atender às necessidades das secretarias municipais no exercício de '
                                 || nr_AnoProcesso || '.' END,
    ds_PrazoExecucao = (3 + nr_Processo % 10) || ' meses',
    dt_JulgamentoProposta = CASE WHEN nr_Processo % 11 = 10 THEN NULL ELSE dt_Abertura END,
    hr_JulgamentoProposta = CASE WHEN nr_Processo % 7 = 6 THEN NULL ELSE 800 + (nr_Processo % 9) * 100 + 30 END,
    id_Forma = CASE WHEN nr_Processo % 3 = 0 THEN 1 ELSE 2 END;

ALTER TABLE LC_Dim_Fornecedor ADD COLUMN nm_Fantasia varchar(120);
UPDATE LC_Dim_Fornecedor
SET nm_Fantasia = CASE cd_Fornecedor WHEN 201 THEN 'Construtora Vale Verde' WHEN 202 THEN 'Papelaria Central'
                                     WHEN 203 THEN 'Maria Aparecida' WHEN 204 THEN 'Serra Azul Transportes'
                                     ELSE NULL END;

CREATE TABLE IF NOT EXISTS LC_Dim_Material(cd_Material int PRIMARY KEY, da_Material varchar(200));
INSERT OR IGNORE INTO LC_Dim_Material(cd_Material, da_Material) VALUES
  (501, 'Caderno universitário 200 folhas'), (502, 'Caneta esferográfica azul'), (503, 'Papel A4 75g (resma)'),
  (504, 'Cimento CP-II 50kg'), (505, 'Areia média (m³)'), (506, 'Brita nº 1 (m³)');

-- Two lots of three items for each process of 2019 to 2021 numbered up to 12
-- but 2/2021.
CREATE TABLE LC_Dim_ItemProcesso(
  nr_AnoProcesso smallint, nr_Processo int, nr_Lote int, ds_Lote varchar(120), nr_Item int, cd_Material int,
  qt_Item float, sg_UnidadeMedida varchar(10), ds_Situacao varchar(60));
INSERT INTO LC_Dim_ItemProcesso
WITH RECURSIVE l(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM l WHERE n < 2),
i(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM i WHERE n < 3)
SELECT p.nr_AnoProcesso, p.nr_Processo, l.n, CASE l.n WHEN 1 THEN 'Material escolar' ELSE 'Material de construção' END,
       i.n, 500 + (l.n - 1) * 3 + i.n, 10 * i.n + 2.5 * l.n, CASE l.n WHEN 1 THEN 'UN' ELSE 'SC' END,
       CASE WHEN i.n = 3 AND l.n = 2 THEN 'Fracassado' ELSE 'Arrematado' END
FROM LC_Dim_ProcessoLicitatorio p, l, i
WHERE p.id_ProcessoLicitatorio > 1000 AND p.nr_Processo <= 12 AND NOT (p.nr_AnoProcesso = 2021 AND p.nr_Processo = 2);

-- Three rounds of bids of three suppliers on every item; the last round
-- negotiated; one bid of 1/2021 has no value.
CREATE TABLE LC_Fato_Lance(
  nr_AnoProcesso smallint, nr_Processo int, nr_Lote int, nr_Item int, nr_Lance int, cd_Fornecedor int,
  vl_Unitario money, id_Negociacao varchar(3), porcentagem varchar(10));
INSERT INTO LC_Fato_Lance
WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3),
f(k, cd) AS (VALUES (1, 202), (2, 203), (3, 204))
SELECT t.nr_AnoProcesso, t.nr_Processo, t.nr_Lote, t.nr_Item, (r.n - 1) * 3 + f.k, f.cd,
       CASE WHEN t.nr_AnoProcesso = 2021 AND t.nr_Processo = 1 AND t.nr_Lote = 1 AND t.nr_Item = 1 AND r.n = 3
                 AND f.k = 3 THEN NULL
            ELSE round((t.cd_Material - 500) * 8.5 + t.nr_Processo * 0.35 - r.n * 0.6 + f.k * 0.45, 2) END,
       CASE WHEN r.n = 3 THEN 'Sim' ELSE 'Não' END,
       CASE WHEN r.n = 1 THEN '0' ELSE (r.n - 1) * 4 || '%' END
FROM LC_Dim_ItemProcesso t, r, f;

-- The ranking as the warehouse keeps it: per item, the lowest bid of the
-- last round ranks 1; the supplier without a value ranks 0 (not judged); a
-- proposal of -1 was withdrawn.
CREATE TABLE LC_DIM_CLASSIFICACAO_PROPOSTA(
  ANO_PROCESSO smallint, NUMERO_PROCESSO int, FORNECEDOR int, MATERIAL int, CLASSIFICACAO int, Lote int, ITEM int,
  valor_proposta money, QT_ITEM_PROPOSTA float);
INSERT INTO LC_DIM_CLASSIFICACAO_PROPOSTA
SELECT b.nr_AnoProcesso, b.nr_Processo, b.cd_Fornecedor, t.cd_Material,
       CASE WHEN b.vl_Unitario IS NULL THEN 0
            ELSE 1 + (SELECT count(*) FROM LC_Fato_Lance o
                      WHERE o.nr_AnoProcesso = b.nr_AnoProcesso AND o.nr_Processo = b.nr_Processo
                        AND o.nr_Lote = b.nr_Lote AND o.nr_Item = b.nr_Item AND o.nr_Lance > 6
                        AND o.vl_Unitario < b.vl_Unitario) END,
       b.nr_Lote, b.nr_Item, round(b.vl_Unitario * t.qt_Item, 2), t.qt_Item
FROM LC_Fato_Lance b JOIN LC_Dim_ItemProcesso t
  ON t.nr_AnoProcesso = b.nr_AnoProcesso AND t.nr_Processo = b.nr_Processo AND t.nr_Lote = b.nr_Lote
 AND t.nr_Item = b.nr_Item
WHERE b.nr_Lance > 6;
INSERT INTO LC_DIM_CLASSIFICACAO_PROPOSTA VALUES (2021, 1, 201, 501, -1, 1, 1, 999, 1);

CREATE TABLE LC_Fato_Participante(nr_AnoProcesso smallint, nr_Processo int, cd_Fornecedor int);
INSERT INTO LC_Fato_Participante
SELECT DISTINCT nr_AnoProcesso, nr_Processo, cd_Fornecedor FROM LC_Fato_Lance;
INSERT INTO LC_Fato_Participante VALUES (2021, 1, 201), (2021, 1, 205);

CREATE TABLE LC_Fato_Desclassificado(
  nr_AnoProcesso smallint, nr_Processo int, cd_Fornecedor int, cd_TipoDesclassificacao int, ds_Motivo varchar(300));
INSERT INTO LC_Fato_Desclassificado VALUES
  (2021, 1, 201, 1, 'Certidão negativa de débitos vencida'), (2021, 1, 205, 2, NULL),
  (2021, 3, 201, 2, 'Proposta acima do valor estimado de R$ 10.000,00'), (2020, 4, 205, NULL, 'Sem assinatura');

INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_LC_Processo_Vencedores', '@AnoProcesso, @NrProcesso',
   'SELECT f.nr_CGCCPF, f.nm_Fantasia, ''60 dias'' AS ds_ValidadeProposta, c.Lote AS nr_Lote, c.ITEM AS nr_Item,'
   || ' m.da_Material AS ds_Material, c.QT_ITEM_PROPOSTA AS QT_ITEM, t.sg_UnidadeMedida,'
   || ' round(c.valor_proposta / c.QT_ITEM_PROPOSTA, 2) AS VL_UNITARIO, c.valor_proposta'
   || ' FROM LC_DIM_CLASSIFICACAO_PROPOSTA c JOIN LC_Dim_Fornecedor f ON f.cd_Fornecedor = c.FORNECEDOR'
   || ' JOIN LC_Dim_Material m ON m.cd_Material = c.MATERIAL'
   || ' JOIN LC_Dim_ItemProcesso t ON t.nr_AnoProcesso = c.ANO_PROCESSO AND t.nr_Processo = c.NUMERO_PROCESSO'
   || '  AND t.nr_Lote = c.Lote AND t.nr_Item = c.ITEM'
   || ' WHERE c.ANO_PROCESSO = @AnoProcesso AND c.NUMERO_PROCESSO = @NrProcesso AND c.CLASSIFICACAO = 1'
   || '  AND t.ds_Situacao = ''Arrematado'''
   || ' ORDER BY c.Lote, c.ITEM'),
  ('up_LC_PregaoLances', '@AnoProcesso, @NrProcesso',
   'SELECT t.nr_Lote || '' - '' || t.ds_Lote AS lote_descricao, t.nr_Item, t.nr_Lote, m.da_Material AS descricao_Item,'
   || ' t.ds_Situacao AS situacao,'
   || ' (SELECT min(c.valor_proposta) FROM LC_DIM_CLASSIFICACAO_PROPOSTA c WHERE c.ANO_PROCESSO = t.nr_AnoProcesso'
   || '   AND c.NUMERO_PROCESSO = t.nr_Processo AND c.Lote = t.nr_Lote AND c.ITEM = t.nr_Item'
   || '   AND c.CLASSIFICACAO = 1) AS vl_Proposta'
   || ' FROM LC_Dim_ItemProcesso t LEFT JOIN LC_Dim_Material m ON m.cd_Material = t.cd_Material'
   || ' WHERE t.nr_AnoProcesso = @AnoProcesso AND t.nr_Processo = @NrProcesso ORDER BY t.nr_Lote, t.nr_Item'),
  ('up_LC_PregaoLances_Item', '@AnoProcesso, @NrProcesso, @NrLote, @NrItem',
   'SELECT b.nr_Lance, f.nm_Fornecedor, b.vl_Unitario, b.id_Negociacao, b.porcentagem'
   || ' FROM LC_Fato_Lance b LEFT JOIN LC_Dim_Fornecedor f ON f.cd_Fornecedor = b.cd_Fornecedor'
   || ' WHERE b.nr_AnoProcesso = @AnoProcesso AND b.nr_Processo = @NrProcesso AND b.nr_Lote = @NrLote'
   || '  AND b.nr_Item = @NrItem ORDER BY b.nr_Lance'),
  ('up_LC_Processo_Participantes', '@AnoProcesso, @NrProcesso',
   'SELECT f.nr_CGCCPF, f.nm_Fantasia FROM LC_Fato_Participante p'
   || ' JOIN LC_Dim_Fornecedor f ON f.cd_Fornecedor = p.cd_Fornecedor'
   || ' WHERE p.nr_AnoProcesso = @AnoProcesso AND p.nr_Processo = @NrProcesso ORDER BY f.nm_Fornecedor'),
  ('up_LC_Processo_FornecDesclassificados', '@AnoProcesso, @NrProcesso',
   'SELECT f.nr_CGCCPF, f.nm_Fantasia, d.cd_TipoDesclassificacao, d.ds_Motivo FROM LC_Fato_Desclassificado d'
   || ' JOIN LC_Dim_Fornecedor f ON f.cd_Fornecedor = d.cd_Fornecedor'
   || ' WHERE d.nr_AnoProcesso = @AnoProcesso AND d.nr_Processo = @NrProcesso ORDER BY f.nm_Fornecedor');
