-- The careers and competitions of the demo municipality, Vale Verde: the
-- career and salary plan of October to December 2014 and 2015 over the
-- demo's staff (each person in a band of their post, three bands a post,
-- some in the interns', temporaries' and political agents' bonds, a few
-- loaned out or received, one row that is no row: key -1), a CPF for the
-- persons without one, the pay table of the posts and functions (bands
-- superseded by a later validity, one deactivated), the public competitions
-- in progress and closed, with and without documents, and their appointments
-- and calls.

-- The payroll's demo gave most persons a CPF; the others get one here.
UPDATE GP_Dim_Pessoa SET nr_CPF = CASE WHEN id_Pessoa % 13 = 0 THEN printf('%d', 100000000 + id_Pessoa * 7919)
                                       ELSE printf('%011d', 10000000000 + id_Pessoa * 104729) END
WHERE id_Pessoa > 0 AND nr_CPF IS NULL;

CREATE TABLE IF NOT EXISTS GP_Dim_Cedencia(cd_Matricula int, in_cedido int);
INSERT INTO GP_Dim_Cedencia
SELECT cd_Matricula, id_Pessoa % 2 FROM GP_Dim_Pessoa WHERE id_Pessoa > 0 AND id_Pessoa % 8 = 0;

-- The staff cards made the plan and pay tables with the columns they read;
-- the plan and the salary tables read the rest.
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN id_PlanoCargosSalarios int;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN cd_Pessoa int;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN cd_Lotacao varchar(20);
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN nr_LeiCargo varchar(40);
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN vl_SalarioFaixa money;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN cd_VinculoEmpregaticio int;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN ds_MascaraSalarial varchar(20);
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN dt_Competencia datetime;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN nr_Ano int;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN nr_Mes int;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN dt_Admissao datetime;
ALTER TABLE GP_Dim_PlanoCargosSalarios ADD COLUMN dt_InicioCargo datetime;
ALTER TABLE GP_Dim_Tabela_Remuneracao_Cargos_Funcoes ADD COLUMN DESCRICAO_CARGO varchar(120);
ALTER TABLE GP_Dim_Tabela_Remuneracao_Cargos_Funcoes ADD COLUMN DATA_INICIO_VALIDADE datetime;
ALTER TABLE GP_Dim_Tabela_Remuneracao_Cargos_Funcoes ADD COLUMN DATA_DESATIVACAO datetime;
ALTER TABLE GP_Dim_Tabela_Remuneracao_Cargos_Funcoes ADD COLUMN VALOR_FAIXA_SALARIAL money;

-- Each person's band: 1 to 3 by person; its salary by post and band. The
-- 2014 competences repeat 2015's a year earlier.
INSERT INTO GP_Dim_PlanoCargosSalarios(id_PlanoCargosSalarios, nr_Matricula, sq_contrato, cd_Pessoa, cd_Lotacao,
  cd_Cargo, nr_LeiCargo, cd_Faixa, vl_SalarioFaixa, cd_VinculoEmpregaticio, ds_MascaraSalarial, dt_Competencia,
  nr_Ano, nr_Mes, dt_Admissao, dt_InicioCargo)
SELECT 1000 + y.k * 1000 + f.rowid, p.cd_Matricula, p.sq_Contrato, p.cd_Pessoa, l.cd_Lotacao, c.cd_Cargo,
       c.nr_LeiCargo, printf('%03d%d', c.cd_Cargo, 1 + p.id_Pessoa % 3),
       1000 + c.cd_Cargo * 5 + (1 + p.id_Pessoa % 3) * 150 - y.k * 50.5,
       CASE p.id_Pessoa % 11 WHEN 3 THEN 6 WHEN 5 THEN 7 WHEN 7 THEN 8 ELSE p.cd_VinculoEmpregaticio END,
       'XXX.X',
       printf('%04d-%s-01', f.dt_Competencia / 10000 - y.k, substr(f.dt_Competencia, 5, 2)),
       f.dt_Competencia / 10000 - y.k, CAST(substr(f.dt_Competencia, 5, 2) AS int),
       printf('%s-%s-%s', substr(f.dt_Admissao, 1, 4), substr(f.dt_Admissao, 5, 2), substr(f.dt_Admissao, 7, 2)),
       printf('%04d-%s-%s', substr(f.dt_Admissao, 1, 4) + p.id_Pessoa % 4, substr(f.dt_Admissao, 5, 2),
              substr(f.dt_Admissao, 7, 2))
FROM GP_Fato_LC131 f
JOIN GP_Dim_Pessoa p ON p.id_Pessoa = f.id_Pessoa
JOIN GP_Dim_Lotacao l ON l.id_Lotacao = f.id_Lotacao
JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD
JOIN (SELECT 0 AS k UNION ALL SELECT 1) y
WHERE f.id_Pessoa > 0 AND f.dt_Admissao IS NOT NULL;
-- A row the warehouse keeps for no one: never listed, counted in its band.
INSERT INTO GP_Dim_PlanoCargosSalarios(id_PlanoCargosSalarios, nr_Matricula, sq_contrato, cd_Pessoa, cd_Lotacao,
  cd_Cargo, nr_LeiCargo, cd_Faixa, vl_SalarioFaixa, cd_VinculoEmpregaticio, ds_MascaraSalarial, dt_Competencia,
  nr_Ano, nr_Mes)
VALUES (-1, -1, 1, -1, '-1', 101, NULL, '1012', 1805, 1, 'XXX.X', '2015-10-01', 2015, 10);

-- Three bands a post and two levels, valid from 2014; from July 2015 a new
-- table raises the first level's values; the jardineiro's third band was
-- deactivated in March 2015, and the post itself ends in December 2015.
INSERT INTO GP_Dim_Tabela_Remuneracao_Cargos_Funcoes(CODIGO_CARGO, DESCRICAO_CARGO, DATA_INICIO_VALIDADE,
  DATA_DESATIVACAO, CODIGO_ESTRUTURA_SALARIAL, DESCRICAO_ESTRUTURA_SALARIAL, NIVEL_FAIXA_SALARIAL,
  DESCRICAO_NIVEL_SALARIAL, CODIGO_FAIXA_SALARIAL, DESCRICAO_MASCARA, DESCRICAO_FAIXA_SALARIAL, VALOR_FAIXA_SALARIAL)
SELECT c.cd_Cargo, c.ds_Cargo, v.inicio,
       CASE WHEN c.cd_Cargo = 401 AND b.b = 3 THEN '2015-03-31' WHEN c.cd_Cargo = 401 THEN '2015-12-31' END,
       'E' || (c.cd_Cargo / 100), CASE c.cd_Cargo / 100 WHEN 1 THEN 'ADMINISTRATIVA' WHEN 2 THEN 'MAGISTÉRIO'
                                                       WHEN 3 THEN 'SAÚDE' ELSE 'SERVIÇOS GERAIS' END,
       n.n, CASE n.n WHEN 'I' THEN 'NÍVEL INICIAL' ELSE 'NÍVEL SUPERIOR' END,
       printf('%03d%d', c.cd_Cargo, b.b), 'XXX.X', 'Faixa ' || b.b,
       1000 + c.cd_Cargo * 5 + b.b * 150 + (n.n = 'II') * 400 + (v.inicio = '2015-07-01') * 120
FROM GP_Dim_CargoCAD c
JOIN (SELECT 1 AS b UNION ALL SELECT 2 UNION ALL SELECT 3) b
JOIN (SELECT 'I' AS n UNION ALL SELECT 'II') n
JOIN (SELECT '2014-01-01' AS inicio UNION ALL SELECT '2015-07-01') v
WHERE c.cd_Cargo > 0 AND (v.inicio = '2014-01-01' OR n.n = 'I');

CREATE TABLE IF NOT EXISTS GP_DIM_CONCURSOS_PUBLICOS(
  ID_CONCURSOS_PUBLICOS int, TIPO_CONCURSO int, NUMERO_ANO varchar(10), LEI_DECRETO varchar(120),
  DATA_PUBLICACAO datetime, DATA_HOMOLOGACAO datetime, DATA_VALIDADE datetime, DATA_PRORROGACAO datetime,
  ID_ARQUIVO int);
INSERT INTO GP_DIM_CONCURSOS_PUBLICOS VALUES
  (-1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (1, 0, '12013', 'Decreto nº 1.210/2013', '2013-02-04', '2013-06-28', '2015-06-28', '2017-06-28', 1),
  (2, 1, '22014', 'Decreto nº 1.388/2014', '2014-03-10', '2014-05-30', '2015-05-30', NULL, NULL),
  (3, 0, '12015', 'Decreto nº 1.502/2015', '2015-03-02', '2015-08-14', '2099-08-14', NULL, 3),
  (4, 1, '32015', 'Edital nº 3/2015 - Saúde', '2015-09-01', '2015-11-20', '2099-11-20', NULL, 4),
  (5, 0, '122015', 'Decreto nº 1.530/2015', '2015-10-05', NULL, '2099-10-05', NULL, NULL),
  (6, 1, '42015', 'Edital nº 4/2015 - Educação', '2015-10-15', '2015-12-10', '2099-12-10', NULL, NULL);

CREATE TABLE IF NOT EXISTS GP_DIM_CONCURSOS_PUBLICOS_DOCUMENTOANEXO(
  ID int, NM_DIRETORIO_ARQUIVO varchar(255), NM_ARQUIVO varchar(120), DT_ARQUIVO datetime, DS_ARQUIVO varchar(255));
INSERT INTO GP_DIM_CONCURSOS_PUBLICOS_DOCUMENTOANEXO VALUES
  (1, 'D:\Portal\upload\AdmPessoal\Concursos\edital_1_2013.pdf', 'Edital 1/2013', '2013-02-04', 'Edital de abertura do concurso público 1/2013'),
  (1, 'D:\Portal\upload\AdmPessoal\Concursos\homologacao_1_2013.pdf', 'Homologação 1/2013', '2013-06-28 10:15:00', 'Resultado final e homologação'),
  (3, 'D:\Portal\upload\AdmPessoal\Concursos\edital_1_2015.pdf', 'Edital 1/2015', '2015-03-02', 'Edital de abertura do concurso público 1/2015'),
  (3, 'D:\Portal\upload\AdmPessoal\Concursos\resultado_1_2015.pdf', 'Resultado 1/2015', '2015-08-14', NULL);

CREATE TABLE IF NOT EXISTS GP_DIM_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES(
  ID_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES int, TIPO_CONCURSO int, NUMERO_ANO varchar(10), NOME varchar(120),
  INSCRICAO varchar(20), CARGO int, cdMatricula int, sqContrato int, dt_Nomeacao datetime, dt_admissao datetime,
  CLASSIFICACAO int, in_Concurso char(1));
-- The first staff members were appointed from the competitions: one called
-- twice (the earlier dates show), one appointment outside any competition.
INSERT INTO GP_DIM_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES
SELECT p.id_Pessoa, CASE WHEN p.id_Pessoa % 3 = 0 THEN 1 ELSE 0 END,
       CASE WHEN p.id_Pessoa % 3 = 0 THEN '22014' WHEN p.id_Pessoa % 2 = 0 THEN '12015' ELSE '12013' END,
       p.nm_Pessoa, printf('%05d', 100 + p.id_Pessoa * 3), c.cd_Cargo, p.cd_Matricula, p.sq_Contrato,
       printf('2015-%02d-%02d', 1 + p.id_Pessoa % 12, 1 + p.id_Pessoa % 27),
       printf('2015-%02d-%02d', 1 + p.id_Pessoa % 12, 2 + p.id_Pessoa % 27), 1 + (p.id_Pessoa - 1) / 3,
       CASE WHEN p.id_Pessoa = 20 THEN 'N' ELSE 'S' END
FROM GP_Dim_Pessoa p
JOIN GP_Fato_LC131 f ON f.id_Pessoa = p.id_Pessoa AND f.dt_Competencia = 20151231
JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD
WHERE p.id_Pessoa BETWEEN 1 AND 30;
INSERT INTO GP_DIM_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES
SELECT 100 + ID_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES, TIPO_CONCURSO, NUMERO_ANO, NOME, INSCRICAO, CARGO,
       cdMatricula, sqContrato, date(dt_Nomeacao, '+20 days'), date(dt_admissao, '+25 days'), CLASSIFICACAO,
       in_Concurso
FROM GP_DIM_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES WHERE ID_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES = 4;

-- The competitions' documents, for their download links.
INSERT OR IGNORE INTO demo_upload_documents
SELECT 'AdmPessoal/Concursos', replace(NM_DIRETORIO_ARQUIVO, 'D:\Portal\upload\AdmPessoal\Concursos\', '')
FROM GP_DIM_CONCURSOS_PUBLICOS_DOCUMENTOANEXO;
