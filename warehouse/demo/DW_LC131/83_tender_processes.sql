-- Tender processes of 2019 to 2021 (over 250 in 2021) on the processes of
-- 20_filter_lists.sql: every modality, type, status and procurement form,
-- some with documents, some emergency ones (the emergency year is 2019).
-- The list procedure honours every filter; "-1" (0 for the unit, the
-- modality, the type and the forms) is not applied, modality 16 asks for
-- the forms whose flags are set.

ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN nr_Modalidade int;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN cd_Modalidade int;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN cd_Tipo int;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN in_Credenciamento int;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN cd_Situacao int;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN dt_Abertura text;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN dt_Julgamento text;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN dt_Homologacao text;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN ds_Objeto varchar(400);
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN vl_CotacaoProposta numeric(18, 2);
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN possuiAnexo int;
ALTER TABLE LC_Dim_ProcessoLicitatorio ADD COLUMN id_Orgao int;

CREATE TABLE LC_Dim_Modalidade(cd_Modalidade int, ds_Modalidade varchar(60));
INSERT INTO LC_Dim_Modalidade VALUES
  (1, 'Convite'), (2, 'Tomada de Preços'), (3, 'Concorrência'), (4, 'Pregão Presencial'), (5, 'Pregão Eletrônico'),
  (6, 'Dispensa de Licitação'), (7, 'Inexigibilidade'), (8, 'Leilão'), (9, 'Concurso');
CREATE TABLE LC_Dim_TipoLicitacao(cd_Tipo int, ds_Tipo varchar(60));
INSERT INTO LC_Dim_TipoLicitacao VALUES
  (1, 'Menor Preço'), (2, 'Melhor Técnica'), (3, 'Técnica e Preço'), (4, 'Maior Lance ou Oferta');
CREATE TABLE LC_Dim_SituacaoProcesso(cd_Situacao int, ds_Situacao varchar(60));
INSERT INTO LC_Dim_SituacaoProcesso VALUES
  (1, 'Em andamento'), (2, 'Concluída'), (3, 'Anulada'), (4, 'Revogada'), (5, 'Deserta'), (6, 'Fracassada');

UPDATE LC_Dim_ProcessoLicitatorio
SET nr_Modalidade = nr_Processo, cd_Modalidade = 3, cd_Tipo = 1, in_Credenciamento = 0, cd_Situacao = 2,
    dt_Abertura = nr_AnoProcesso || '-02-10', dt_Julgamento = nr_AnoProcesso || '-03-02',
    dt_Homologacao = nr_AnoProcesso || '-03-20', ds_Objeto = 'Aquisição de materiais de expediente',
    vl_CotacaoProposta = 12500 + nr_Processo * 1000, possuiAnexo = 1, id_Orgao = 1;

-- 30 processes of 2019, 40 of 2020, 260 of 2021; the forms: credenciamento
-- (1), chamamento público (3) and carona (4) among the plain ones.
INSERT INTO LC_Dim_ProcessoLicitatorio
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 330),
p AS (SELECT i, CASE WHEN i <= 30 THEN 2019 WHEN i <= 70 THEN 2020 ELSE 2021 END AS a,
             CASE WHEN i <= 30 THEN i WHEN i <= 70 THEN i - 30 ELSE i - 70 END AS nr FROM n)
SELECT 1000 + i, nr, a, 1 + i % 3, 1 + nr / 3, 1 + i % 9, 1 + i % 4,
       CASE i % 17 WHEN 5 THEN 1 WHEN 9 THEN 3 WHEN 13 THEN 4 WHEN 15 THEN 2 ELSE 0 END,
       1 + i % 6,
       date(a || '-01-05', '+' || (nr % 300) || ' days'),
       CASE WHEN i % 11 = 0 THEN NULL ELSE date(a || '-01-25', '+' || (nr % 300) || ' days') END,
       CASE WHEN i % 6 IN (1, 2, 3) THEN date(a || '-02-10', '+' || (nr % 300) || ' days') END,
       CASE i % 5 WHEN 0 THEN 'Aquisição de gêneros alimentícios para a merenda escolar'
                  WHEN 1 THEN 'Contratação de empresa para pavimentação de vias urbanas'
                  WHEN 2 THEN 'Aquisição de medicamentos para a rede municipal de saúde'
                  WHEN 3 THEN 'Locação de veículos para o transporte escolar'
                  ELSE 'Serviços de manutenção predial das escolas municipais' END || ' (' || nr || '/' || a || ')',
       CASE WHEN i % 23 = 0 THEN NULL ELSE 1500 + (i * 7919) % 480000 + (i % 100) / 100.0 END,
       CASE WHEN i % 4 = 0 THEN 1 ELSE 0 END,
       1 + i % 4
FROM p;

-- Emergency contracts: the first of them issued in 2019.
INSERT INTO LC_Fato_ProcessoContratos
SELECT id_ProcessoLicitatorio, CAST(strftime('%Y%m%d', dt_Abertura) AS int), CASE WHEN nr_Processo % 7 = 0 THEN 1 ELSE 0 END
FROM LC_Dim_ProcessoLicitatorio WHERE id_ProcessoLicitatorio > 1000;

INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_LC_Processos_Processo_Orgao',
   '@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoFiltro, @Objeto, @NrProcesso, @NrAnoProcesso,'
   || ' @NrModalidade, @SomenteComAnexos, @TipoModalidade, @TipoLicitacao, @SituacaoProcesso, @Credenciamento,'
   || ' @Carona, @Chamamento, @Orgao, @IdSituacaoEmergencia',
   'SELECT (SELECT u.ds_UnidadeGestora FROM LC_Dim_UnidadeGestora u WHERE u.cdUnidadeGestora = p.id_UnidadeGestora'
   || ' ORDER BY u.ano DESC LIMIT 1) AS ds_UnidadeGestora, p.nr_Processo, p.nr_AnoProcesso, p.in_Credenciamento,'
   || ' m.ds_Modalidade AS desc_Modalidade, p.nr_Modalidade, t.ds_Tipo AS desc_Tipo, s.ds_Situacao AS situacaoDoProcesso,'
   || ' p.dt_Julgamento, p.dt_Homologacao, p.ds_Objeto, p.vl_CotacaoProposta, p.possuiAnexo'
   || ' FROM LC_Dim_ProcessoLicitatorio p LEFT JOIN LC_Dim_Modalidade m ON m.cd_Modalidade = p.cd_Modalidade'
   || ' LEFT JOIN LC_Dim_TipoLicitacao t ON t.cd_Tipo = p.cd_Tipo'
   || ' LEFT JOIN LC_Dim_SituacaoProcesso s ON s.cd_Situacao = p.cd_Situacao'
   || ' WHERE (@IdSituacaoEmergencia = 1 AND (@AnoVigencia = -1 OR p.nr_AnoProcesso >= @AnoVigencia)'
   || '        AND p.id_ProcessoLicitatorio IN (SELECT c.id_ProcessoLicitatorio FROM LC_Fato_ProcessoContratos c'
   || '                                         WHERE c.id_situacaoEmergencia = 1)'
   || '     OR @IdSituacaoEmergencia <> 1 AND (@AnoVigencia = -1 OR p.nr_AnoProcesso = @AnoVigencia))'
   || ' AND (@UnidadeGestora = 0 OR p.id_UnidadeGestora = @UnidadeGestora)'
   || ' AND (@TipoFiltro = -1 OR date(CASE CAST(@TipoFiltro AS int) WHEN 2 THEN p.dt_Julgamento WHEN 3 THEN p.dt_Homologacao'
   || '      ELSE p.dt_Abertura END) BETWEEN'
   || '      (CASE WHEN @DataInicial = ''-1'' THEN ''0000-00-00'' WHEN instr(@DataInicial, ''/'') = 3'
   || '            THEN substr(@DataInicial, 7, 4) || ''-'' || substr(@DataInicial, 4, 2) || ''-'' || substr(@DataInicial, 1, 2)'
   || '            ELSE @DataInicial END)'
   || '      AND (CASE WHEN @DataFinal = ''-1'' THEN ''9999-99-99'' WHEN instr(@DataFinal, ''/'') = 3'
   || '            THEN substr(@DataFinal, 7, 4) || ''-'' || substr(@DataFinal, 4, 2) || ''-'' || substr(@DataFinal, 1, 2)'
   || '            ELSE @DataFinal END))'
   || ' AND (@Objeto = ''-1'' OR p.ds_Objeto LIKE ''%'' || @Objeto || ''%'')'
   || ' AND (@NrProcesso = -1 OR p.nr_Processo = @NrProcesso)'
   || ' AND (@NrAnoProcesso = -1 OR p.nr_AnoProcesso = @NrAnoProcesso)'
   || ' AND (@NrModalidade = -1 OR p.nr_Modalidade = @NrModalidade)'
   || ' AND (@SomenteComAnexos <> 1 OR p.possuiAnexo = 1)'
   || ' AND (@TipoModalidade = 0 OR @TipoModalidade = 16 AND (CAST(@Credenciamento AS int) = 1'
   || '      AND p.in_Credenciamento IN (-1, 1, 2) OR CAST(@Chamamento AS int) = 1 AND p.in_Credenciamento = 3'
   || '      OR CAST(@Carona AS int) = 1 AND p.in_Credenciamento = 4)'
   || '      OR @TipoModalidade NOT IN (0, 16) AND p.cd_Modalidade = @TipoModalidade)'
   || ' AND (@TipoLicitacao = 0 OR p.cd_Tipo = @TipoLicitacao)'
   || ' AND (@SituacaoProcesso = -1 OR p.cd_Situacao = @SituacaoProcesso)'
   || ' AND (@Orgao = -1 OR p.id_Orgao = @Orgao)'
   || ' ORDER BY p.nr_AnoProcesso DESC, p.nr_Processo DESC');
