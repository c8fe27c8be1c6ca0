-- Personnel of the demo municipality, Vale Verde: the entity, its department
-- tree in three levels (secretariats, departments, divisions), a dozen
-- posts, the staff placed in the divisions and their monthly pay for the
-- competences October, November and December 2015 (each named by
-- its last day, as the payroll periods are), and the procedures of
-- the headcount and pay totals from the entity down to the staff of a post.
-- A department's totals cover its whole subtree (codes extend their
-- parent's code by two digits). Amounts are reais; the procedures return
-- them as money fields.

CREATE TABLE IF NOT EXISTS GP_Dim_Empresa(id_Empresa int PRIMARY KEY, Nm_Empresa varchar(200));
INSERT OR IGNORE INTO GP_Dim_Empresa VALUES (-1, 'NÃO INFORMADO'), (1, 'PREFEITURA MUNICIPAL DE VALE VERDE');

CREATE TABLE IF NOT EXISTS GP_Dim_Lotacao(
  id_Lotacao int PRIMARY KEY, cd_Lotacao varchar(20), nm_Lotacao varchar(120), nr_Nivel int, ds_Nivel varchar(40),
  id_Empresa int);
INSERT OR IGNORE INTO GP_Dim_Lotacao VALUES
  (-1, '-1', 'NÃO INFORMADO', NULL, NULL, -1),
  (1, '01', 'SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO', 1, 'Secretaria', 1),
  (2, '02', 'SECRETARIA MUNICIPAL DE EDUCAÇÃO', 1, 'Secretaria', 1),
  (3, '03', 'SECRETARIA MUNICIPAL DE SAÚDE', 1, 'Secretaria', 1),
  (4, '04', 'SECRETARIA MUNICIPAL DE MEIO AMBIENTE', 1, 'Secretaria', 1),
  (11, '0101', 'DEPARTAMENTO DE RECURSOS HUMANOS', 2, 'Departamento', 1),
  (12, '0102', 'DEPARTAMENTO DE FINANÇAS', 2, 'Departamento', 1),
  (21, '0201', 'DEPARTAMENTO DE ENSINO FUNDAMENTAL', 2, 'Departamento', 1),
  (22, '0202', 'DEPARTAMENTO DE EDUCAÇÃO INFANTIL', 2, 'Departamento', 1),
  (23, '0203', 'DEPARTAMENTO DE ENSINO TÉCNICO', 2, 'Departamento', 1),
  (31, '0301', 'DEPARTAMENTO DE ATENÇÃO BÁSICA', 2, 'Departamento', 1),
  (32, '0302', 'DEPARTAMENTO DE VIGILÂNCIA EM SAÚDE', 2, 'Departamento', 1),
  (41, '0401', 'DEPARTAMENTO DE PARQUES E JARDINS', 2, 'Departamento', 1),
  (111, '010101', 'DIVISÃO DE FOLHA DE PAGAMENTO', 3, 'Divisão', 1),
  (112, '010102', 'DIVISÃO DE CADASTRO FUNCIONAL', 3, 'Divisão', 1),
  (121, '010201', 'DIVISÃO DE CONTABILIDADE', 3, 'Divisão', 1),
  (122, '010202', 'DIVISÃO DE TESOURARIA', 3, 'Divisão', 1),
  (211, '020101', 'ESCOLA MUNICIPAL MONTEIRO LOBATO', 3, 'Divisão', 1),
  (212, '020102', 'ESCOLA MUNICIPAL CECÍLIA MEIRELES', 3, 'Divisão', 1),
  (221, '020201', 'CRECHE MUNICIPAL PEQUENO PRÍNCIPE', 3, 'Divisão', 1),
  (231, '020301', 'CENTRO DE FORMAÇÃO PROFISSIONAL', 3, 'Divisão', 1),
  (311, '030101', 'UNIDADE BÁSICA DE SAÚDE CENTRO', 3, 'Divisão', 1),
  (312, '030102', 'UNIDADE BÁSICA DE SAÚDE VILA NOVA', 3, 'Divisão', 1),
  (321, '030201', 'DIVISÃO DE VIGILÂNCIA SANITÁRIA', 3, 'Divisão', 1),
  (411, '040101', 'DIVISÃO DE ARBORIZAÇÃO URBANA', 3, 'Divisão', 1);

CREATE TABLE IF NOT EXISTS GP_Dim_CargoCAD(id_CargoCAD int PRIMARY KEY, cd_Cargo int, ds_Cargo varchar(120));
INSERT OR IGNORE INTO GP_Dim_CargoCAD VALUES
  (-1, -1, 'NÃO INFORMADO'),
  (1, 101, 'AUXILIAR ADMINISTRATIVO'),
  (2, 102, 'ASSISTENTE ADMINISTRATIVO'),
  (3, 103, 'CONTADOR'),
  (4, 104, 'TESOUREIRO'),
  (5, 201, 'PROFESSOR DE EDUCAÇÃO BÁSICA'),
  (6, 202, 'MONITOR DE CRECHE'),
  (7, 203, 'DIRETOR ESCOLAR'),
  (8, 301, 'MÉDICO'),
  (9, 302, 'ENFERMEIRO'),
  (10, 303, 'TÉCNICO DE ENFERMAGEM'),
  (11, 304, 'AGENTE COMUNITÁRIO DE SAÚDE'),
  (12, 401, 'JARDINEIRO');

CREATE TABLE IF NOT EXISTS GP_Dim_Pessoa(
  id_Pessoa int PRIMARY KEY, cd_Pessoa int, cd_Matricula int, sq_Contrato int, nm_Pessoa varchar(120),
  cd_VinculoEmpregaticio int);

-- The pay facts: the filter lists' file made the table with the months the
-- payroll was loaded (which keep no pay); the pay of each person and
-- competence joins them.
ALTER TABLE GP_Fato_LC131 ADD COLUMN id_Pessoa int;
ALTER TABLE GP_Fato_LC131 ADD COLUMN id_Lotacao int;
ALTER TABLE GP_Fato_LC131 ADD COLUMN id_CargoCAD int;
ALTER TABLE GP_Fato_LC131 ADD COLUMN id_Empresa int;
ALTER TABLE GP_Fato_LC131 ADD COLUMN dt_Admissao int;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Base money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Base13 money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Proventos money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Proventos13 money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Vantagens money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Vantagens13 money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Descontos money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Descontos13 money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Liquido money;
ALTER TABLE GP_Fato_LC131 ADD COLUMN vl_Liquido13 money;

-- How many persons hold each post in each division, and the post's pay.
CREATE TEMP TABLE demo_quadro(id_Lotacao int, id_CargoCAD int, quantidade int, salario real);
INSERT INTO demo_quadro VALUES
  (111, 1, 2, 1850), (111, 2, 2, 2400), (112, 1, 1, 1850), (112, 2, 1, 2400),
  (121, 3, 2, 5200), (121, 2, 1, 2400), (122, 4, 1, 4100), (122, 1, 1, 1850),
  (211, 5, 6, 3300), (211, 7, 1, 5600), (211, 1, 1, 1850), (212, 5, 5, 3300), (212, 7, 1, 5600),
  (221, 6, 4, 1950), (221, 5, 1, 3300),
  (311, 8, 2, 11500), (311, 9, 2, 4800), (311, 10, 3, 2600), (311, 11, 3, 1650),
  (312, 8, 1, 11500), (312, 9, 1, 4800), (312, 10, 2, 2600), (312, 11, 2, 1650),
  (321, 9, 1, 4800), (321, 2, 1, 2400), (411, 12, 3, 1720);

CREATE TEMP TABLE demo_nome(i int, nome text);
INSERT INTO demo_nome VALUES
  (0, 'ANA'), (1, 'BRUNO'), (2, 'CARLA'), (3, 'DANIEL'), (4, 'ELISA'), (5, 'FERNANDO'), (6, 'GABRIELA'),
  (7, 'HENRIQUE'), (8, 'ISABEL'), (9, 'JOÃO'), (10, 'LARISSA'), (11, 'MARCOS'), (12, 'NATÁLIA'), (13, 'OTÁVIO'),
  (14, 'PATRÍCIA'), (15, 'RAFAEL'), (16, 'SÍLVIA');
CREATE TEMP TABLE demo_sobrenome(i int, nome text);
INSERT INTO demo_sobrenome VALUES (0, 'ALVES DA SILVA'), (1, 'BARBOSA SANTOS'), (2, 'D''ÁVILA COSTA');

-- One person per place of the table above, numbered in division and post
-- order; every seventeenth person was admitted in November 2015.
CREATE TEMP TABLE demo_servidor AS
WITH RECURSIVE vagas(id_Lotacao, id_CargoCAD, salario, k, quantidade) AS (
  SELECT id_Lotacao, id_CargoCAD, salario, 1, quantidade FROM demo_quadro
  UNION ALL SELECT id_Lotacao, id_CargoCAD, salario, k + 1, quantidade FROM vagas WHERE k < quantidade)
SELECT ROW_NUMBER() OVER (ORDER BY id_Lotacao, id_CargoCAD, k) AS n, id_Lotacao, id_CargoCAD, salario FROM vagas;

INSERT OR IGNORE INTO GP_Dim_Pessoa
SELECT s.n, 5000 + s.n, 1000 + s.n * 37, 1 + (s.n % 9 = 0),
       (SELECT nome FROM demo_nome WHERE i = (s.n - 1) % 17) || ' ' ||
       (SELECT nome FROM demo_sobrenome WHERE i = ((s.n - 1) / 17) % 3),
       CASE WHEN s.id_CargoCAD = 7 THEN 2 ELSE 1 END
FROM demo_servidor s;

CREATE TEMP TABLE demo_competencia(dt int);
INSERT INTO demo_competencia VALUES (20151031), (20151130), (20151231);

INSERT INTO GP_Fato_LC131(dt_Competencia, id_Pessoa, id_Lotacao, id_CargoCAD, id_Empresa, dt_Admissao, vl_Base,
  vl_Base13, vl_Proventos, vl_Proventos13, vl_Vantagens, vl_Vantagens13, vl_Descontos, vl_Descontos13, vl_Liquido,
  vl_Liquido13)
SELECT c.dt, s.n, s.id_Lotacao, s.id_CargoCAD, 1, a.admissao,
       a.base, CASE WHEN c.dt = 20151231 THEN a.base ELSE 0 END,
       a.proventos, CASE WHEN c.dt = 20151231 THEN a.base ELSE 0 END,
       a.vantagens, 0,
       a.descontos, CASE WHEN c.dt = 20151231 THEN round(a.base * 0.11, 2) ELSE 0 END,
       round(a.proventos + a.vantagens - a.descontos, 2),
       CASE WHEN c.dt = 20151231 THEN round(a.base * 0.89, 2) ELSE 0 END
FROM demo_servidor s
JOIN (SELECT n,
             CASE WHEN n % 17 = 0 THEN 20151105 ELSE (1994 + n % 21) * 10000 + (1 + n % 12) * 100 + 1 + n % 27 END
               AS admissao,
             round(salario * (1 + 0.03 * (n % 4)), 2) AS base,
             round(salario * (1 + 0.03 * (n % 4)) + (n % 5) * 85.4, 2) AS proventos,
             CASE WHEN n % 3 = 0 THEN 47.62 ELSE 0 END AS vantagens,
             round((salario * (1 + 0.03 * (n % 4)) + (n % 5) * 85.4) * 0.11 + (n % 4) * 32.5, 2) AS descontos
      FROM demo_servidor) a ON a.n = s.n
JOIN demo_competencia c ON c.dt >= a.admissao;

-- The totals procedures. Amounts of a department include its subtree.
INSERT INTO lumetra_procedures(name, params, body)
WITH somas(cols) AS (SELECT
  'SUM(f.vl_Base) AS "vl_base::money", SUM(f.vl_Vantagens) AS "vl_vantagens::money", '
  || 'SUM(f.vl_Proventos) AS "vl_proventos::money", SUM(f.vl_Descontos) AS "vl_descontos::money", '
  || 'SUM(f.vl_Liquido) AS "vl_liquido::money" ')
SELECT 'up_GP_LC131_Periodo', '@in_Data',
  'SELECT e.Nm_Empresa AS nm_Lotacao, COUNT(DISTINCT f.id_Pessoa) AS qt_servidores, ' || cols
  || 'FROM GP_Dim_Empresa e LEFT JOIN GP_Fato_LC131 f ON f.id_Empresa = e.id_Empresa '
  || 'AND f.dt_Competencia = CAST(@in_Data AS int) WHERE e.id_Empresa > 0 '
  || 'GROUP BY e.id_Empresa, e.Nm_Empresa ORDER BY e.Nm_Empresa' FROM somas
UNION ALL SELECT 'up_GP_LC131_MaiorNivelLotacao', '@Lotacao',
  'SELECT MAX(nr_Nivel) AS MaiorNivel FROM GP_Dim_Lotacao WHERE id_Lotacao > 0 '
  || 'AND cd_Lotacao LIKE trim(COALESCE(@Lotacao, '''')) || ''%''' FROM somas
UNION ALL SELECT 'up_GP_LC131_Lotacao', '@in_Data, @Nivel, @Lotacao',
  'SELECT l.ds_Nivel AS DESC_NIVEL, l.cd_Lotacao AS cd_lotacao, l.nm_Lotacao AS nm_Lotacao, '
  || '(SELECT COUNT(DISTINCT f.id_Pessoa) FROM GP_Fato_LC131 f JOIN GP_Dim_Lotacao s ON s.id_Lotacao = f.id_Lotacao '
  || 'WHERE f.dt_Competencia = CAST(@in_Data AS int) AND s.cd_Lotacao LIKE l.cd_Lotacao || ''%'') AS qt_servidores '
  || 'FROM GP_Dim_Lotacao l WHERE l.id_Lotacao > 0 AND l.nr_Nivel = @Nivel '
  || 'AND l.cd_Lotacao LIKE trim(COALESCE(@Lotacao, '''')) || ''%'' ORDER BY l.cd_Lotacao' FROM somas
UNION ALL SELECT 'up_GP_LC131_Lotacao_Nivel', '@in_Data, @Lotacao, @Cargo',
  'SELECT ' || cols || 'FROM GP_Fato_LC131 f JOIN GP_Dim_Lotacao s ON s.id_Lotacao = f.id_Lotacao '
  || 'JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD WHERE f.dt_Competencia = CAST(@in_Data AS int) '
  || 'AND s.cd_Lotacao LIKE @Lotacao || ''%'' AND (@Cargo = -1 OR c.cd_Cargo = @Cargo) HAVING COUNT(*) > 0'
  FROM somas
UNION ALL SELECT 'up_GP_LC131_Cargo', '@in_Data, @in_lotacao',
  'SELECT (SELECT nm_Lotacao FROM GP_Dim_Lotacao WHERE cd_Lotacao = @in_lotacao) AS nm_Lotacao, '
  || 'c.ds_Cargo AS ds_cargo, c.cd_Cargo AS cd_cargo, COUNT(DISTINCT f.id_Pessoa) AS qt_servidores, ' || cols
  || 'FROM GP_Fato_LC131 f JOIN GP_Dim_Lotacao s ON s.id_Lotacao = f.id_Lotacao '
  || 'JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD WHERE f.dt_Competencia = CAST(@in_Data AS int) '
  || 'AND s.cd_Lotacao LIKE @in_lotacao || ''%'' GROUP BY c.cd_Cargo, c.ds_Cargo ORDER BY c.ds_Cargo' FROM somas
UNION ALL SELECT 'up_GP_LC131_Servidor', '@in_Data, @in_lotacao, @in_Cargo',
  'SELECT p.nm_Pessoa, p.cd_Matricula, p.sq_Contrato, '
  || 'substr(f.dt_Admissao, 1, 4) || ''-'' || substr(f.dt_Admissao, 5, 2) || ''-'' || substr(f.dt_Admissao, 7, 2) '
  || 'AS "dt_admissao::datetime", f.vl_Base AS "vl_base::money", f.vl_Proventos AS "vl_proventos::money", '
  || 'f.vl_Vantagens AS "vl_vantagens::money", f.vl_Descontos AS "vl_descontos::money", '
  || 'f.vl_Liquido AS "vl_liquido::money" FROM GP_Fato_LC131 f JOIN GP_Dim_Pessoa p ON p.id_Pessoa = f.id_Pessoa '
  || 'JOIN GP_Dim_Lotacao s ON s.id_Lotacao = f.id_Lotacao JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD '
  || 'WHERE f.dt_Competencia = CAST(@in_Data AS int) AND s.cd_Lotacao LIKE @in_lotacao || ''%'' '
  || 'AND c.cd_Cargo = CAST(@in_Cargo AS int) ORDER BY p.nm_Pessoa, p.cd_Matricula' FROM somas
UNION ALL SELECT 'up_GP_LC131_GestaoPessoas_Cargos', '@in_Data',
  'SELECT c.ds_Cargo AS ds_Cargo, c.cd_Cargo AS cd_Cargo, COUNT(DISTINCT f.id_Pessoa) AS qt_servidores, ' || cols
  || 'FROM GP_Fato_LC131 f JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD '
  || 'WHERE f.dt_Competencia = CAST(@in_Data AS int) AND f.id_Empresa > 0 GROUP BY c.cd_Cargo, c.ds_Cargo '
  || 'ORDER BY c.ds_Cargo' FROM somas
UNION ALL SELECT 'up_GP_LC131_GestaoPessoas_Lotacoes', '@cargo, @in_Data, @Nivel, @Lotacao',
  'SELECT l.ds_Nivel AS DESC_NIVEL, l.cd_Lotacao AS cd_lotacao, l.nm_Lotacao AS nm_Lotacao, '
  || 'COUNT(DISTINCT f.id_Pessoa) AS qt_servidores FROM GP_Dim_Lotacao l '
  || 'JOIN GP_Dim_Lotacao s ON s.cd_Lotacao LIKE l.cd_Lotacao || ''%'' '
  || 'JOIN GP_Fato_LC131 f ON f.id_Lotacao = s.id_Lotacao AND f.dt_Competencia = CAST(@in_Data AS int) '
  || 'JOIN GP_Dim_CargoCAD c ON c.id_CargoCAD = f.id_CargoCAD AND c.cd_Cargo = @cargo '
  || 'WHERE l.id_Lotacao > 0 AND l.nr_Nivel = @Nivel AND l.cd_Lotacao LIKE trim(COALESCE(@Lotacao, '''')) || ''%'' '
  || 'GROUP BY l.cd_Lotacao, l.nm_Lotacao, l.ds_Nivel ORDER BY l.cd_Lotacao' FROM somas;

DROP TABLE demo_quadro;
DROP TABLE demo_nome;
DROP TABLE demo_sobrenome;
DROP TABLE demo_servidor;
DROP TABLE demo_competencia;
