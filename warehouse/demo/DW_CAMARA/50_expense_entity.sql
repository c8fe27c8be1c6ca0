-- Budget expense of the municipal council by classification, for the two
-- years the catalogue names its warehouse (2014 and 2015): its programmes
-- and actions, all of its one managing unit, and the yearly budget of each
-- action by nature of expense. 55_expense_classification.sql builds the
-- dimensions, the monthly facts and the level procedures from them.

CREATE TEMP TABLE demo_anos(a int);
INSERT INTO demo_anos VALUES (2014), (2015);

CREATE TEMP TABLE demo_programa(id_Programa int, cd_Programa int, ds_Programa text);
INSERT INTO demo_programa VALUES
  (1, 1, 'Ação Legislativa'),
  (2, 2, 'Gestão Administrativa da Câmara'),
  (3, 99, 'Encargos Especiais');

CREATE TEMP TABLE demo_acao(id_ProjetoAtividade int, cd_ProjetoAtividade int, ds_ProjetoAtividade text,
  cd_Destino int, id_Programa int, id_UnidadeGestora int);
INSERT INTO demo_acao VALUES
  (1, 2001, 'Manutenção das Atividades Legislativas', 2, 1, 1),
  (2, 2002, 'Subsídios dos Vereadores', 2, 1, 1),
  (3, 2003, 'Manutenção dos Serviços Administrativos', 2, 2, 1),
  (4, 1001, 'Reforma e Ampliação do Plenário', 1, 2, 1),
  (5, 2, 'Contribuição ao PASEP', 0, 3, 1);

-- The natures each action spends on (by their number in the shared list of
-- natures), with its yearly budget in reais.
CREATE TEMP TABLE demo_acao_natureza(id_ProjetoAtividade int, k int, orcamento int);
INSERT INTO demo_acao_natureza VALUES
  (1, 5, 95000), (1, 8, 310000), (1, 7, 42000),
  (2, 2, 1450000), (2, 3, 290000),
  (3, 2, 820000), (3, 3, 175000), (3, 5, 60000), (3, 8, 230000),
  (4, 10, 680000), (4, 11, 120000),
  (5, 9, 38000);
