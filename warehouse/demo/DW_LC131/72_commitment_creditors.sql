-- No two commitments of different years share their number, unit and
-- creditor. Numbers restart each year, and the commitment page's movement
-- sections find a commitment's liquidations, payments and withholdings by
-- its number, unit and creditor alone (a period of months carries no year),
-- so commitments that shared all three showed each other's movements.
--
-- Year by year, a commitment whose number and unit a commitment of an
-- earlier year (or of the ones kept as they are) has with the same creditor
-- takes the next creditor, among those its kind of commitment goes to, that
-- none of them has (any free creditor when its kind has none left). Kept as they are: the school meals supplier's
-- commitments listed in 2014 (its long lists) and the commitments of 2016.

-- The kinds: budget commitments, transfers granted, remains to pay and
-- extra-budgetary expense each go to their own creditors.
CREATE TEMP TABLE demo_credor_compromisso AS
SELECT e.id_Empenho AS id, e.nr_Empenho AS nr, e.id_UnidadeGestora AS ug, e.dt_AnoEmissao AS a,
       COALESCE(e.cd_TipoEmpenho, 1) * 10 + (e.cd_ElementoDespesa IS NOT NULL) AS grupo, x.id_Fornecedor AS fornecedor,
       (e.dt_AnoEmissao >= 2016 OR (x.id_Fornecedor = 3 AND COALESCE(e.nr_AnoExercicio, e.dt_AnoEmissao) = 2014))
         AS fixo
FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho;
CREATE TEMP TABLE demo_credor_opcao AS
SELECT grupo, fornecedor, ROW_NUMBER() OVER (PARTITION BY grupo ORDER BY fornecedor) - 1 AS pos,
       COUNT(*) OVER (PARTITION BY grupo) AS n
FROM (SELECT DISTINCT grupo, fornecedor FROM demo_credor_compromisso);
CREATE TEMP TABLE demo_credor_passo(k int);
INSERT INTO demo_credor_passo WITH RECURSIVE p(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM p WHERE k < 63) SELECT k FROM p;

-- One year at a time, in order: each inserted year moves that year's
-- commitments.
CREATE TEMP TABLE demo_credor_ano(a int);
CREATE TEMP TRIGGER demo_credor_por_ano AFTER INSERT ON demo_credor_ano BEGIN
  UPDATE demo_credor_compromisso SET fornecedor = COALESCE((
    SELECT o2.fornecedor
    FROM demo_credor_opcao o1 JOIN demo_credor_passo p ON p.k < o1.n
    JOIN demo_credor_opcao o2 ON o2.grupo = o1.grupo AND o2.pos = (o1.pos + p.k) % o1.n
    WHERE o1.grupo = demo_credor_compromisso.grupo AND o1.fornecedor = demo_credor_compromisso.fornecedor
      AND NOT EXISTS (SELECT 1 FROM demo_credor_compromisso o
                      WHERE o.nr = demo_credor_compromisso.nr AND o.ug = demo_credor_compromisso.ug AND o.a <> demo_credor_compromisso.a
                        AND (o.a < demo_credor_compromisso.a OR o.fixo) AND o.fornecedor = o2.fornecedor)
    ORDER BY p.k LIMIT 1), (
    -- A kind with too few creditors for its years borrows the first free one.
    SELECT f.id_Fornecedor FROM CP_Dim_Fornecedor f
    WHERE NOT EXISTS (SELECT 1 FROM demo_credor_compromisso o
                      WHERE o.nr = demo_credor_compromisso.nr AND o.ug = demo_credor_compromisso.ug
                        AND o.a <> demo_credor_compromisso.a AND (o.a < demo_credor_compromisso.a OR o.fixo)
                        AND o.fornecedor = f.id_Fornecedor)
    ORDER BY f.id_Fornecedor LIMIT 1))
  WHERE a = NEW.a AND NOT fixo;
END;
INSERT INTO demo_credor_ano SELECT DISTINCT a FROM demo_credor_compromisso ORDER BY a;

UPDATE cp_Fato_EmpenhoDespesa SET id_Fornecedor = (SELECT c.fornecedor FROM demo_credor_compromisso c WHERE c.id = id_Empenho)
WHERE id_Fornecedor <> (SELECT c.fornecedor FROM demo_credor_compromisso c WHERE c.id = id_Empenho);
-- The liquidation a payment or withholding belongs to, which names the
-- creditor too: payment 11 to liquidation 1, and its reversal sequence 12
-- to 11.
INSERT INTO CP_Dim_LiquidacoesPagamentosEmpenhos
SELECT s.seq, u.cd_UnidadeGestora, CAST(e.nr_Empenho AS text), f.cd_Fornecedor, s.liq
FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho
JOIN CP_Dim_Fornecedor f ON f.id_Fornecedor = x.id_Fornecedor
JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora,
(SELECT 11 AS seq, 1 AS liq UNION ALL SELECT 1, 1) s;

DROP TABLE demo_credor_ano;
DROP TABLE demo_credor_passo;
DROP TABLE demo_credor_opcao;
DROP TABLE demo_credor_compromisso;
