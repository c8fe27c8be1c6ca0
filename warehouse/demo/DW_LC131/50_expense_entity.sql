-- Budget expense of the demo municipality by classification: its managing
-- units, programmes and actions, and the yearly budget of each action by
-- nature of expense, for 2011 to 2015. 55_expense_classification.sql builds
-- the dimensions, the monthly facts and the level procedures from them.

CREATE TABLE IF NOT EXISTS CP_Dim_UnidadeGestora(
  id_UnidadeGestora INTEGER PRIMARY KEY, cd_UnidadeGestora int, ds_UnidadeGestora varchar(120));
INSERT OR IGNORE INTO CP_Dim_UnidadeGestora(id_UnidadeGestora, cd_UnidadeGestora, ds_UnidadeGestora) VALUES
  (1, 1, 'PREFEITURA MUNICIPAL'),
  (2, 2, 'FUNDO MUNICIPAL DE SAÚDE'),
  (3, 3, 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL');

CREATE TEMP TABLE demo_anos(a int);
INSERT INTO demo_anos VALUES (2011), (2012), (2013), (2014), (2015);

CREATE TEMP TABLE demo_programa(id_Programa int, cd_Programa int, ds_Programa text);
INSERT INTO demo_programa VALUES
  (1, 1, 'Gestão e Manutenção Administrativa'),
  (2, 12, 'Educação Básica de Qualidade'),
  (3, 15, 'Saúde para Todos'),
  (4, 18, 'Saneamento e Meio Ambiente'),
  (5, 20, 'Assistência Social e Cidadania'),
  (6, 26, 'Mobilidade Urbana e Infraestrutura'),
  (7, 27, 'Cultura, Esporte e Lazer'),
  (8, 99, 'Encargos Especiais');

-- An action's code starts with its destination: 0 special operations,
-- 1 projects, 2 activities.
CREATE TEMP TABLE demo_acao(id_ProjetoAtividade int, cd_ProjetoAtividade int, ds_ProjetoAtividade text,
  cd_Destino int, id_Programa int, id_UnidadeGestora int);
INSERT INTO demo_acao VALUES
  (1, 2001, 'Manutenção da Secretaria de Administração', 2, 1, 1),
  (2, 2002, 'Gestão de Pessoal e Encargos Sociais', 2, 1, 1),
  (3, 1001, 'Modernização da Gestão Pública', 1, 1, 1),
  (4, 2010, 'Manutenção do Ensino Fundamental', 2, 2, 1),
  (5, 2011, 'Transporte Escolar', 2, 2, 1),
  (6, 2012, 'Alimentação Escolar', 2, 2, 1),
  (7, 1010, 'Construção e Ampliação de Escolas', 1, 2, 1),
  (8, 2020, 'Manutenção da Atenção Básica', 2, 3, 2),
  (9, 2021, 'Assistência Farmacêutica', 2, 3, 2),
  (10, 1020, 'Construção de Unidades Básicas de Saúde', 1, 3, 2),
  (11, 2060, 'Coleta e Destinação de Resíduos Sólidos', 2, 4, 1),
  (12, 1060, 'Ampliação da Rede de Esgoto', 1, 4, 1),
  (13, 2030, 'Proteção Social Básica', 2, 5, 3),
  (14, 2031, 'Proteção Social Especial', 2, 5, 3),
  (15, 1040, 'Pavimentação de Vias Urbanas', 1, 6, 1),
  (16, 2040, 'Manutenção da Iluminação Pública', 2, 6, 1),
  (17, 2050, 'Promoção de Eventos Culturais', 2, 7, 1),
  (18, 1050, 'Construção de Praças Esportivas', 1, 7, 1),
  (19, 1, 'Amortização da Dívida Pública', 0, 8, 1),
  (20, 2, 'Contribuição ao PASEP', 0, 8, 1);

-- The natures each action spends on (by their number in the shared list of
-- natures), with its yearly budget in reais.
CREATE TEMP TABLE demo_acao_natureza(id_ProjetoAtividade int, k int, orcamento int);
INSERT INTO demo_acao_natureza VALUES
  (1, 2, 1850000), (1, 5, 240000), (1, 8, 610000),
  (2, 1, 920000), (2, 3, 1310000), (2, 9, 85000),
  (3, 8, 380000), (3, 11, 450000),
  (4, 2, 9800000), (4, 3, 2350000), (4, 5, 720000), (4, 7, 130000),
  (5, 8, 1640000), (5, 5, 310000),
  (6, 5, 1450000), (6, 6, 260000),
  (7, 10, 3900000), (7, 11, 680000),
  (8, 2, 6200000), (8, 5, 910000), (8, 8, 1750000), (8, 7, 220000),
  (9, 6, 2100000), (9, 5, 340000),
  (10, 10, 2750000), (10, 11, 820000),
  (11, 8, 3300000), (11, 5, 190000),
  (12, 10, 4100000),
  (13, 4, 760000), (13, 2, 1180000), (13, 6, 410000),
  (14, 4, 530000), (14, 8, 640000),
  (15, 10, 5600000), (15, 5, 420000),
  (16, 8, 1980000), (16, 11, 250000),
  (17, 7, 360000), (17, 8, 510000),
  (18, 10, 1300000),
  (19, 12, 2400000),
  (20, 9, 470000);

