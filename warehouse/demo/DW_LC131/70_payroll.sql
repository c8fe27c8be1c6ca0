-- The payroll of the demo municipality, Vale Verde: what each employee
-- contract was paid in October, November and December 2015, one row per
-- contract and payroll computation (the monthly payroll of every employee,
-- holidays, an advance, a complementary payroll for October paid in
-- November, two terminations, the 13th salary in its three parts, a
-- simulated payroll) and two emergency hires; the payroll items of each
-- computation with hidden and duplicate lines; the taxpayer numbers the
-- payslip masks. The salary list's procedure publishes what the entity's
-- release switches (MASTER_DW) let through.

ALTER TABLE GP_Dim_Pessoa ADD COLUMN nr_CPF varchar(14);
UPDATE GP_Dim_Pessoa SET nr_CPF = printf('%011d', (id_Pessoa * 2718281827 + 3141592653) % 99999999999);
-- Taxpayer numbers as the payroll system sometimes keeps them: with points
-- and a hyphen, or without the leading zeros.
UPDATE GP_Dim_Pessoa SET nr_CPF = substr(nr_CPF, 1, 3) || '.' || substr(nr_CPF, 4, 3) || '.' || substr(nr_CPF, 7, 3)
  || '-' || substr(nr_CPF, 10, 2) WHERE id_Pessoa % 10 = 3;
UPDATE GP_Dim_Pessoa SET nr_CPF = '0' || substr(nr_CPF, 2) WHERE id_Pessoa % 10 = 4;
UPDATE GP_Dim_Pessoa SET nr_CPF = CAST(CAST(nr_CPF AS int) AS text) WHERE id_Pessoa % 10 = 4;

-- The two emergency hires of the health department.
INSERT OR IGNORE INTO GP_Dim_Pessoa(id_Pessoa, cd_Pessoa, cd_Matricula, sq_Contrato, nm_Pessoa, cd_VinculoEmpregaticio,
  nr_CPF)
VALUES (991, 5991, 77001, 1, 'RENATA VIEIRA CAMPOS', 7, '31415926535'),
       (992, 5992, 77002, 1, 'SAMUEL DIAS PORTO', 7, '27182818284');

CREATE TABLE IF NOT EXISTS GP_Fato_FolhaPagamento(
  nr_AnoMes int, cd_Matricula int, sq_Contrato int, tp_Calculo int, dt_Competencia datetime, dt_Pagamento datetime,
  id_Pessoa int, nm_pessoa varchar(120), ds_cargo varchar(120), ds_lotacao varchar(120),
  ds_VinculoEmpregaticio varchar(60), in_Emergencia int, ds_situacaoEmergencia varchar(60),
  salario_base money, proventos money, vantagens money, vencimentos_totais money, descontos money, liquido money);

CREATE TEMP TABLE demo_folha AS
SELECT f.dt_Competencia / 100 AS anomes, p.id_Pessoa AS n, p.cd_Matricula, p.sq_Contrato, p.nm_Pessoa,
       c.ds_Cargo, l.nm_Lotacao,
       (SELECT MIN(v.ds_VinculoEmpregaticio) FROM GP_Dim_VinculoEmpregaticio v
        WHERE v.cd_VinculoEmpregaticio = p.cd_VinculoEmpregaticio) AS vinculo,
       substr(f.dt_Competencia, 1, 4) || '-' || substr(f.dt_Competencia, 5, 2) || '-' || substr(f.dt_Competencia, 7, 2)
         AS competencia,
       f.vl_Base AS base, f.vl_Proventos AS proventos, f.vl_Vantagens AS vantagens, f.vl_Descontos AS descontos
FROM GP_Fato_LC131 f JOIN GP_Dim_Pessoa p ON p.id_Pessoa = f.id_Pessoa
JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD JOIN GP_Dim_Lotacao l ON l.id_Lotacao = f.id_Lotacao
WHERE f.id_Empresa = 1;

-- Each computation: its type, the share of the month's pay it carries, and
-- who has it.
CREATE TEMP TABLE demo_calculo(tp int, anomes int, fator real, quem text);
INSERT INTO demo_calculo VALUES
  (9, 201510, 1, 'todos'), (9, 201511, 1, 'todos'), (9, 201512, 1, 'todos'),
  (8, 201510, 0.4, 'n % 13 = 0'), (3, 201511, 1.3333, 'n % 11 = 0'), (10, 201511, 0.15, 'n % 7 = 0'),
  (5, 201511, 0.5, 'n % 5 = 0'), (6, 201512, 1, 'n % 2 = 0'), (7, 201512, 0.5, 'n % 5 = 0'),
  (1, 201512, 0.8, 'n IN (11, 23)'), (2, 201512, 0.1, 'n = 11'), (11, 201512, 1, 'n = 3');

INSERT INTO GP_Fato_FolhaPagamento
SELECT d.anomes, f.cd_Matricula, f.sq_Contrato, d.tp,
       -- The complementary payroll of November makes up October.
       CASE WHEN d.tp = 10 THEN '2015-10-31' ELSE f.competencia END,
       CASE WHEN d.tp = 10 THEN '2015-11-20' ELSE date(f.competencia, '+5 days') END,
       f.n, f.nm_Pessoa, f.ds_Cargo, f.nm_Lotacao, f.vinculo, 0, NULL,
       round(f.base * d.fator, 2), round(f.proventos * d.fator, 2), round(f.vantagens * d.fator, 2),
       round((f.proventos + f.vantagens) * d.fator, 2), round(f.descontos * d.fator, 2),
       round((f.proventos + f.vantagens - f.descontos) * d.fator, 2)
FROM demo_folha f JOIN demo_calculo d ON d.anomes = f.anomes
WHERE d.quem = 'todos' OR (d.quem = 'n % 13 = 0' AND f.n % 13 = 0) OR (d.quem = 'n % 11 = 0' AND f.n % 11 = 0)
   OR (d.quem = 'n % 7 = 0' AND f.n % 7 = 0) OR (d.quem = 'n % 5 = 0' AND f.n % 5 = 0)
   OR (d.quem = 'n % 2 = 0' AND f.n % 2 = 0) OR (d.quem = 'n IN (11, 23)' AND f.n IN (11, 23))
   OR (d.quem = 'n = 11' AND f.n = 11) OR (d.quem = 'n = 3' AND f.n = 3);

INSERT INTO GP_Fato_FolhaPagamento
SELECT m.anomes, p.cd_Matricula, 1, 9, m.competencia, date(m.competencia, '+5 days'), p.id_Pessoa, p.nm_Pessoa,
       'TÉCNICO DE ENFERMAGEM', 'UNIDADE BÁSICA DE SAÚDE CENTRO', 'TEMPORARIOS', 1,
       CASE WHEN p.id_Pessoa = 992 AND m.anomes = 201512 THEN 'CONTRATO ENCERRADO' ELSE 'CONTRATO VIGENTE' END,
       2600, 2600, 0, 2600, 286, 2314
FROM GP_Dim_Pessoa p
JOIN (SELECT 201510 AS anomes, '2015-10-31' AS competencia UNION ALL SELECT 201511, '2015-11-30'
      UNION ALL SELECT 201512, '2015-12-31') m
WHERE p.id_Pessoa IN (991, 992);

-- The payroll items. The filter lists' file made the table with the payroll
-- periods (competence and type only); the items join them.
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN cd_Matricula int;
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN sq_Contrato int;
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN dt_Pagamento datetime;
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN tp_Categoria char(1);
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN inExibir char(1);
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN cd_Verba varchar(10);
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN ds_Verba varchar(120);
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN ds_Complemento varchar(120);
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN vl_BaseCalculo money;
ALTER TABLE GP_Dim_FolhaDetalhada ADD COLUMN vl_Mensal money;

INSERT INTO GP_Dim_FolhaDetalhada(dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, tp_Categoria,
  inExibir, cd_Verba, ds_Verba, ds_Complemento, vl_BaseCalculo, vl_Mensal)
SELECT dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, 'P', 'S', '0001', 'VENCIMENTO BASE',
       NULL, salario_base, salario_base FROM GP_Fato_FolhaPagamento
UNION ALL
SELECT dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, 'P', 'S', '0110',
       'GRATIFICAÇÃO DE DESEMPENHO', NULL, salario_base, round(proventos - salario_base, 2)
FROM GP_Fato_FolhaPagamento WHERE proventos > salario_base
UNION ALL
SELECT dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, 'V', 'S', '0500', 'SALÁRIO FAMÍLIA', '1 DEPENDENTE',
       salario_base, vantagens FROM GP_Fato_FolhaPagamento WHERE id_Pessoa % 3 = 0
UNION ALL
SELECT dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, 'D', 'S', '0901',
       'CONTRIBUIÇÃO PREVIDENCIÁRIA', NULL, proventos, round(descontos * 0.7, 2) FROM GP_Fato_FolhaPagamento
UNION ALL
SELECT dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, 'D', 'S', '0902',
       'IMPOSTO DE RENDA RETIDO NA FONTE', NULL, proventos, round(descontos - round(descontos * 0.7, 2), 2)
FROM GP_Fato_FolhaPagamento
-- A court-ordered deduction the entity does not publish.
UNION ALL
SELECT dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, 'D', 'N', '0950', 'PENSÃO ALIMENTÍCIA',
       'PROCESSO 0001234-56', proventos, 350 FROM GP_Fato_FolhaPagamento WHERE id_Pessoa % 6 = 0
-- The same line loaded twice: shown once.
UNION ALL
SELECT dt_Competencia, tp_Calculo, cd_Matricula, sq_Contrato, dt_Pagamento, 'P', 'S', '0001', 'VENCIMENTO BASE',
       NULL, salario_base, salario_base FROM GP_Fato_FolhaPagamento WHERE id_Pessoa = 1;

INSERT INTO lumetra_procedures(name, params, body) VALUES
('up_BuscaSalarioPorColaborador',
 '@Ano, @Mes, @Nome, @Cargo, @Lotacao, @Mensal, @Complementar, @Rescisao, @Decimo, @Emergencia',
 'SELECT cd_Matricula, sq_Contrato, tp_Calculo, dt_Competencia, nm_pessoa, ds_cargo, ds_VinculoEmpregaticio, '
 || 'ds_situacaoEmergencia, salario_base, proventos, vantagens, vencimentos_totais, descontos, liquido '
 || 'FROM GP_Fato_FolhaPagamento WHERE nr_AnoMes = @Ano * 100 + @Mes AND in_Emergencia = (@Emergencia = 1) '
 || 'AND (@Nome = '''' OR nm_pessoa LIKE ''%'' || @Nome || ''%'') '
 || 'AND (@Cargo = '''' OR ds_cargo LIKE ''%'' || @Cargo || ''%'') '
 || 'AND (@Lotacao = '''' OR ds_lotacao LIKE ''%'' || @Lotacao || ''%'') '
 || 'AND ((tp_Calculo IN (3, 8, 9, 11) AND @Mensal = 1) OR (tp_Calculo = 10 AND @Complementar = 1) '
 || 'OR (tp_Calculo IN (1, 2) AND @Rescisao = 1) OR (tp_Calculo IN (5, 6, 7) AND @Decimo = 1)) '
 || 'ORDER BY nm_pessoa, cd_Matricula, tp_Calculo');

DROP TABLE demo_folha;
DROP TABLE demo_calculo;

-- The employee data of the payslip come from the staff cards' record of each
-- person (62_personnel_cards.sql), which gains the name, department, post and
-- situation, and the persons of the payroll; the cards' procedure is the same
-- with those four columns more.
ALTER TABLE GP_Rel_FichaServidor ADD COLUMN Nome varchar(120);
ALTER TABLE GP_Rel_FichaServidor ADD COLUMN Lotacao varchar(120);
ALTER TABLE GP_Rel_FichaServidor ADD COLUMN Cargo varchar(120);
ALTER TABLE GP_Rel_FichaServidor ADD COLUMN in_SituacaoFuncional int;
UPDATE GP_Rel_FichaServidor SET
  Nome = (SELECT MIN(a.Nome) FROM GP_Rel_ServidoresAtivos a WHERE a.Matricula = GP_Rel_FichaServidor.Matricula),
  Lotacao = (SELECT MIN(a.Lotacao) FROM GP_Rel_ServidoresAtivos a WHERE a.Matricula = GP_Rel_FichaServidor.Matricula),
  Cargo = (SELECT MIN(a.Cargo) FROM GP_Rel_ServidoresAtivos a WHERE a.Matricula = GP_Rel_FichaServidor.Matricula),
  in_SituacaoFuncional = (SELECT MIN(a.in_SituacaoFuncional) FROM GP_Rel_ServidoresAtivos a
                          WHERE a.Matricula = GP_Rel_FichaServidor.Matricula);
INSERT INTO GP_Rel_FichaServidor(cd_pessoa, Matricula, Contrato, CPF, dt_Admissao, entrou_por_concurso,
  ds_VinculoEmpregaticio, cargaHoraria, Nm_entidade, existe_vinculo, Nome, Lotacao, Cargo, in_SituacaoFuncional)
SELECT p.cd_Pessoa, p.cd_Matricula, p.sq_Contrato, p.nr_CPF, CAST(MIN(f.dt_Admissao) AS text),
       CASE WHEN p.cd_VinculoEmpregaticio = 1 THEN 'Concurso Público' ELSE 'Livre nomeação' END,
       (SELECT MIN(v.ds_VinculoEmpregaticio) FROM GP_Dim_VinculoEmpregaticio v
        WHERE v.cd_VinculoEmpregaticio = p.cd_VinculoEmpregaticio),
       CASE WHEN MIN(c.cd_Cargo) BETWEEN 201 AND 299 THEN '20 horas semanais' ELSE '40 horas semanais' END,
       'PREFEITURA MUNICIPAL DE VALE VERDE', 'NÃO', p.nm_Pessoa, MIN(l.nm_Lotacao), MIN(c.ds_Cargo),
       CASE WHEN p.id_Pessoa % 19 = 0 THEN 1 WHEN p.id_Pessoa % 23 = 0 THEN 2 ELSE 0 END
FROM GP_Dim_Pessoa p JOIN GP_Fato_LC131 f ON f.id_Pessoa = p.id_Pessoa AND f.id_Empresa = 1
JOIN GP_Dim_Lotacao l ON l.id_Lotacao = f.id_Lotacao JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD
GROUP BY p.id_Pessoa;
-- The emergency hires: no admission date recorded yet.
INSERT INTO GP_Rel_FichaServidor(cd_pessoa, Matricula, Contrato, CPF, entrou_por_concurso, ds_VinculoEmpregaticio,
  cargaHoraria, Nm_entidade, existe_vinculo, Nome, Lotacao, Cargo, in_SituacaoFuncional)
SELECT cd_Pessoa, cd_Matricula, sq_Contrato, nr_CPF, 'Contratação emergencial', 'TEMPORARIOS', '40 horas semanais',
       'PREFEITURA MUNICIPAL DE VALE VERDE', 'NÃO', nm_Pessoa, 'UNIDADE BÁSICA DE SAÚDE CENTRO',
       'TÉCNICO DE ENFERMAGEM', 0
FROM GP_Dim_Pessoa WHERE id_Pessoa IN (991, 992);

DELETE FROM lumetra_procedures WHERE name = 'up_GP_LC131_Servidores_nivel2';
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_GP_LC131_Servidores_nivel2', '@CdPessoa, @Matricula, @Competencia1, @Competencia2, @Fim, @SeqContrato',
   'SELECT CPF, dt_Admissao, entrou_por_concurso, ds_VinculoEmpregaticio, cargaHoraria, dt_FimContrato, Matricula, '
   || 'Nm_entidade, NmCursoVinculadoAoEstagio, NmEntidadeConcedenteCurso, CargaHorariaTeorica, CargaHorariaPratica, '
   || 'Nome, Lotacao, Cargo, in_SituacaoFuncional '
   || 'FROM GP_Rel_FichaServidor WHERE cd_pessoa = CAST(@CdPessoa AS int) '
   || 'AND (@Matricula = ''0'' OR Matricula = CAST(@Matricula AS int)) '
   || 'AND (@SeqContrato = 0 OR Contrato = @SeqContrato) '
   || 'AND COALESCE(@Competencia1, @Competencia2, @Fim) IS NOT NULL ORDER BY Contrato LIMIT 1');
