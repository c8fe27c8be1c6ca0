-- The staff cards of Vale Verde's active staff: every person of the active
-- list opens a card. The legal acts of each registration under the act type
-- codes of MASTER_DW's parameter row (10 admission, 11 appointment, 12
-- dismissal, 13 detailing of posts, 14 loan), the salary structure of most
-- registrations (every fifth has none), the working hours (two shifts or
-- one), the interns' courses, and the card procedures, which read the
-- persons of the active list.

CREATE TEMP TABLE demo_card_pessoa AS
SELECT DISTINCT Matricula, Contrato, cd_pessoa, Vinculo, dt_Admissao, dt_Rescisao, Cargo, cd_Cedencia,
       (Matricula - 20000) / 7 AS n
FROM GP_Rel_ServidoresAtivos;

CREATE TABLE IF NOT EXISTS GP_Dim_AtoLegalServidor(
  nr_Matricula int, cd_TipoAto varchar(20), nr_AnoFundamentoLegal int, nr_FundamentoLegal varchar(20),
  dt_nomeacao varchar(8), dt_FinalValidade varchar(8), ds_cargo varchar(120));
-- Admission acts of the permanent, commissioned and apprentice staff.
INSERT INTO GP_Dim_AtoLegalServidor
SELECT Matricula, '10', CAST(substr(dt_Admissao, 7, 4) AS int), CAST(1 + n % 90 AS text),
       substr(dt_Admissao, 7, 4) || substr(dt_Admissao, 4, 2) || substr(dt_Admissao, 1, 2), NULL, NULL
FROM demo_card_pessoa WHERE Vinculo IN ('EFETIVOS', 'COMISSIONADOS', 'MENOR APRENDIZ');
-- Appointments of every other commissioned person, the dismissal of the
-- terminated ones and the acts detailing their posts.
INSERT INTO GP_Dim_AtoLegalServidor
SELECT Matricula, '11', 2013 + n % 3, CAST(100 + n % 50 AS text), printf('%04d%02d%02d', 2013 + n % 3, 1 + n % 12, 1 + n % 28),
       NULL, NULL
FROM demo_card_pessoa WHERE Vinculo = 'COMISSIONADOS' AND n % 20 = 0;
INSERT INTO GP_Dim_AtoLegalServidor
SELECT Matricula, '12', 2015, CAST(200 + n % 50 AS text), NULL, dt_Rescisao, NULL
FROM demo_card_pessoa WHERE Vinculo = 'COMISSIONADOS' AND dt_Rescisao IS NOT NULL;
INSERT INTO GP_Dim_AtoLegalServidor
SELECT Matricula, '13', 2012, CAST(300 + n % 50 AS text), NULL, NULL, Cargo
FROM demo_card_pessoa WHERE Vinculo = 'COMISSIONADOS' OR cd_Cedencia IS NOT NULL;
-- The acts of the loans.
INSERT INTO GP_Dim_AtoLegalServidor
SELECT Matricula, '14', 2014, CAST(1 + n % 40 AS text), NULL, NULL, NULL
FROM demo_card_pessoa WHERE cd_Cedencia IS NOT NULL;

CREATE TABLE IF NOT EXISTS GP_Dim_HorarioTrabalho(
  nr_Matricula int, hr_Entrada varchar(5), hr_InicioIntervalo varchar(5), hr_FimIntervalo varchar(5),
  hr_Saida varchar(5));
INSERT INTO GP_Dim_HorarioTrabalho
SELECT Matricula, CASE WHEN n % 2 = 0 THEN '08:00' ELSE '07:00' END, CASE WHEN n % 2 = 0 THEN '12:00' ELSE '' END,
       CASE WHEN n % 2 = 0 THEN '13:00' ELSE '' END, CASE WHEN n % 2 = 0 THEN '17:00' ELSE '13:00' END
FROM demo_card_pessoa;

-- The salary structure: four posts of the career plan, three bands each.
CREATE TABLE IF NOT EXISTS GP_Dim_PlanoCargosSalarios(
  nr_Matricula int, sq_contrato int, cd_Cargo int, cd_Faixa varchar(20));
INSERT INTO GP_Dim_PlanoCargosSalarios
SELECT Matricula, Contrato, 1 + n % 4, printf('%02d%02d', 1 + n % 4, 1 + n % 3)
FROM demo_card_pessoa WHERE n % 5 <> 0 AND COALESCE(Vinculo, '') NOT IN ('ESTAGIARIOS');
CREATE TABLE IF NOT EXISTS GP_Dim_Tabela_Remuneracao_Cargos_Funcoes(
  CODIGO_CARGO int, CODIGO_FAIXA_SALARIAL varchar(20), CODIGO_ESTRUTURA_SALARIAL varchar(20),
  DESCRICAO_ESTRUTURA_SALARIAL varchar(120), DESCRICAO_MASCARA varchar(20), DESCRICAO_FAIXA_SALARIAL varchar(120),
  DESCRICAO_NIVEL_SALARIAL varchar(120), NIVEL_FAIXA_SALARIAL varchar(20));
INSERT INTO GP_Dim_Tabela_Remuneracao_Cargos_Funcoes
SELECT c.cargo, printf('%02d%02d', c.cargo, f.faixa), 'PCCS-' || c.cargo,
       CASE c.cargo WHEN 1 THEN 'Plano de Carreira do Magistério' WHEN 2 THEN 'Plano de Carreira da Saúde'
                    WHEN 3 THEN 'Plano de Carreira Administrativa' ELSE 'Plano de Cargos em Comissão' END,
       'XX.XX', 'Faixa ' || f.faixa || ' - Referência ' || char(64 + f.faixa),
       CASE WHEN c.cargo = 1 THEN 'Nível Superior' ELSE 'Nível Médio' END, CASE WHEN c.cargo = 1 THEN 'III' ELSE 'II' END
FROM (SELECT 1 AS cargo UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) c
JOIN (SELECT 1 AS faixa UNION ALL SELECT 2 UNION ALL SELECT 3) f;

CREATE TABLE IF NOT EXISTS GP_Dim_CursoEstagiario(cd_pessoa int, ds_nivel varchar(120));
INSERT INTO GP_Dim_CursoEstagiario
SELECT cd_pessoa, CASE n % 3 WHEN 0 THEN 'Ensino Superior - Administração' WHEN 1 THEN 'Ensino Superior - Pedagogia'
                             ELSE 'Ensino Médio Técnico - Informática' END
FROM demo_card_pessoa WHERE Vinculo = 'ESTAGIARIOS' AND n % 7 <> 1;

CREATE TABLE IF NOT EXISTS GP_Rel_FichaServidor(
  cd_pessoa int, Matricula int, Contrato int, CPF varchar(14), dt_Admissao varchar(8), entrou_por_concurso varchar(60),
  ds_VinculoEmpregaticio varchar(60), cargaHoraria varchar(20), dt_FimContrato varchar(8), Nm_entidade varchar(120),
  NmCursoVinculadoAoEstagio varchar(120), NmEntidadeConcedenteCurso varchar(120), CargaHorariaTeorica int,
  CargaHorariaPratica int, existe_vinculo varchar(3));
INSERT INTO GP_Rel_FichaServidor
SELECT cd_pessoa, Matricula, Contrato,
       -- Some numbers lost their leading zero on the way into the warehouse.
       CAST((cd_pessoa * 104729 + n * 7) % 99999999999 AS text),
       substr(dt_Admissao, 7, 4) || substr(dt_Admissao, 4, 2) || substr(dt_Admissao, 1, 2),
       CASE WHEN Vinculo = 'EFETIVOS' THEN 'Concurso Público' WHEN Vinculo = 'COMISSIONADOS' THEN 'Livre nomeação'
            ELSE 'Processo seletivo' END,
       COALESCE(Vinculo, 'NÃO INFORMADO'),
       CASE n % 3 WHEN 0 THEN '40 horas semanais' WHEN 1 THEN '30 horas semanais' ELSE '20 horas semanais' END,
       CASE WHEN Vinculo = 'TEMPORARIOS' AND n % 4 <> 2 THEN printf('%04d%02d%02d', 2016 + n % 2, 1 + n % 12, 1 + n % 28) END,
       'PREFEITURA MUNICIPAL DE VALE VERDE',
       CASE WHEN Vinculo IN ('MENOR APRENDIZ', 'ESTAGIARIOS') THEN 'Assistente Administrativo' END,
       CASE WHEN Vinculo IN ('MENOR APRENDIZ', 'ESTAGIARIOS') THEN 'Centro de Integração Empresa-Escola' END,
       CASE WHEN Vinculo = 'MENOR APRENDIZ' THEN 400 END, CASE WHEN Vinculo = 'MENOR APRENDIZ' THEN 800 END,
       CASE WHEN n % 3 = 0 THEN 'SIM' ELSE 'NÃO' END
FROM demo_card_pessoa;
DROP TABLE demo_card_pessoa;

-- The card procedures. Each reads every parameter it is given.
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_BuscaLotacaoNivel', '@Matricula, @Lotacao',
   'SELECT COALESCE(s.nm_Lotacao || '' / '', '''') || COALESCE(d.nm_Lotacao || '' / '', '''') || @Lotacao AS Lotacao '
   || 'FROM (SELECT 1) x LEFT JOIN GP_Dim_Lotacao l ON l.nm_Lotacao = @Lotacao AND l.nr_Nivel = 3 '
   || 'LEFT JOIN GP_Dim_Lotacao d ON d.cd_Lotacao = substr(l.cd_Lotacao, 1, 4) AND d.nr_Nivel = 2 '
   || 'LEFT JOIN GP_Dim_Lotacao s ON s.cd_Lotacao = substr(l.cd_Lotacao, 1, 2) AND s.nr_Nivel = 1 '
   || 'WHERE EXISTS (SELECT 1 FROM GP_Rel_FichaServidor f WHERE f.Matricula = CAST(@Matricula AS int))'),
  ('up_BuscaMovimentacaoAtosLegais', '@Matricula, @TipoAto',
   'SELECT nr_AnoFundamentoLegal, nr_FundamentoLegal, dt_nomeacao, dt_FinalValidade, ds_cargo '
   || 'FROM GP_Dim_AtoLegalServidor WHERE nr_Matricula = CAST(@Matricula AS int) AND cd_TipoAto = @TipoAto'),
  ('up_BuscaMovimentacaoFuncao', '@Matricula, @Data',
   'SELECT existe_vinculo FROM GP_Rel_FichaServidor WHERE Matricula = CAST(@Matricula AS int) '
   || 'AND @Data IS NOT NULL LIMIT 1'),
  ('up_GP_LC131_Servidores_nivel2', '@CdPessoa, @Matricula, @Competencia1, @Competencia2, @Fim, @SeqContrato',
   'SELECT CPF, dt_Admissao, entrou_por_concurso, ds_VinculoEmpregaticio, cargaHoraria, dt_FimContrato, Matricula, '
   || 'Nm_entidade, NmCursoVinculadoAoEstagio, NmEntidadeConcedenteCurso, CargaHorariaTeorica, CargaHorariaPratica '
   || 'FROM GP_Rel_FichaServidor WHERE cd_pessoa = CAST(@CdPessoa AS int) '
   || 'AND (@Matricula = ''0'' OR Matricula = CAST(@Matricula AS int)) '
   || 'AND (@SeqContrato = 0 OR Contrato = @SeqContrato) '
   || 'AND COALESCE(@Competencia1, @Competencia2, @Fim) IS NOT NULL ORDER BY Contrato LIMIT 1'),
  ('up_GP_LC131_Servidores_cedidos_recebidos_nivel2', '@Matricula, @Inicio, @Vazio, @Fim, @Direcao, @NumeroAto',
   'SELECT CASE a.cd_Cedencia WHEN 0 THEN ''GOVERNO DO ESTADO'' ELSE ''MUNICÍPIO DE SERRA AZUL'' END '
   || 'AS Identif_Origem_decencia, COALESCE(a.Vinculo, ''EFETIVOS'') AS desc_vinculoempregaticio, '
   || '''40 horas semanais'' AS cargaHoraria, a.cd_Cedencia AS in_pagamento, '
   || 'CASE a.cd_Cedencia WHEN 0 THEN ''Ônus para o cedente'' ELSE ''Ônus para o cessionário'' END AS onus_pagamento, '
   || 'CASE a.cd_Cedencia WHEN 0 THEN ''GOVERNO DO ESTADO'' ELSE ''MUNICÍPIO DE SERRA AZUL'' END AS nm_Entidade, '
   || '''01/03/2015'' AS prazo_cessao_inicio, CASE WHEN a.Matricula % 2 = 0 THEN ''31/12/2016'' END AS prazo_cessao '
   || 'FROM GP_Rel_ServidoresAtivos a WHERE a.Matricula = CAST(@Matricula AS int) AND a.cd_Cedencia IS NOT NULL '
   || 'AND (@Direcao = -1 OR a.cd_Cedencia = @Direcao) '
   || 'AND COALESCE(@Inicio, @Vazio, @Fim, @NumeroAto) IS NOT NULL LIMIT 1'),
  ('up_BuscaDescricaoCursoEstagiario', '@CdPessoa',
   'SELECT ds_nivel FROM GP_Dim_CursoEstagiario WHERE cd_pessoa = CAST(@CdPessoa AS int)'),
  ('up_BuscaCargaHorariaPorMatricula', '@Matricula',
   'SELECT hr_Entrada, hr_InicioIntervalo, hr_FimIntervalo, hr_Saida FROM GP_Dim_HorarioTrabalho '
   || 'WHERE nr_Matricula = CAST(@Matricula AS int)');
