-- The published files of the portal: themes (the specific reports' theme 4,
-- the accounts, other publications, legislation, audits, competitions and an
-- inactive tax theme), the specific reports with their validity, and files of
-- areas 0 to 4 over 2014 and 2015 owned by the municipality (entity 1) or the
-- council (entity 7); the expense switch, the load years' procedure, and the
-- schedules' own key in CONFIG_TRABALHO_AGENDAMENTO, which the entity list
-- joins on.
CREATE TABLE ARQUIVOS_TEMAS(
  ID_TEMA int PRIMARY KEY, DS_NOME_TEMA varchar(200), DS_DESCRICAO_TEMA varchar(500), IN_ATIVO int, ID_AREA int,
  CD_TEMA_PADRAO_MENU varchar(50));
INSERT INTO ARQUIVOS_TEMAS VALUES
  (4, 'Relatórios da Lei de Responsabilidade Fiscal', 'Relatórios de gestão fiscal e de execução orçamentária', 1, 4, 'LRF'),
  (5, 'Prestação de Contas', 'Balanços e demonstrativos' || char(13) || char(10) || 'do exercício', 1, 4, 'PC'),
  (7, 'Auditorias e Inspeções do Controle Interno', NULL, 1, 2, 'AUD'),
  (8, 'Concursos Públicos', 'Editais e resultados', 1, 1, 'CON'),
  (9, 'Tributos', 'Tabelas de tributos', 0, 3, 'TRI'),
  (12, 'Outras Publicações', NULL, 1, 0, 'OUT'),
  (13, 'Legislação', 'Leis e decretos municipais', 1, 0, 'LEG');

CREATE TABLE ARQUIVOS_RELATORIOS_ESPECIFICOS(
  ID_RELATORIO int PRIMARY KEY, ID_RELATORIOS_ESPECIFICOS int, ID_TEMA int, ID_AREA int, DS_RELATORIO varchar(200),
  DS_OBJETIVO varchar(500), DT_VIGENCIA_INICIO datetime, DT_VIGENCIA_FIM datetime);
INSERT INTO ARQUIVOS_RELATORIOS_ESPECIFICOS VALUES
  (1, 1, 4, 4, 'Relatório de Gestão Fiscal', 'Demonstrar o cumprimento dos limites da despesa com pessoal e da dívida', '2010-01-01', NULL),
  (2, 2, 4, 4, 'Relatório Resumido da Execução Orçamentária', 'Demonstrar a execução do orçamento por bimestre', '2010-01-01', '2014-12-31');

CREATE TABLE ARQUIVOS_GERAIS(
  ID_ARQUIVOS_GERAIS int PRIMARY KEY, ID_TEMA int, ID_AREA int, DS_NOME_REDUZIDO varchar(200), IMG_ARQUIVO varchar(200),
  IN_RELATORIO_ESPECIFICO bit, ID_RELATORIOS_ESPECIFICOS int, DT_VIGENCIA int, DT_VIGENCIA_INICIO datetime,
  DT_VIGENCIA_FIM datetime, DS_DESCRICAO varchar(500), DT_INCLUSAOARQUIVO datetime, ID_UNIDADEGESTORA int,
  ID_ENTIDADE int);
INSERT INTO ARQUIVOS_GERAIS VALUES
  (1, 4, 4, '', 'rgf_2014_q1.pdf', 1, 1, NULL, '2014-01-01', '2014-04-30', '', '2014-05-30 09:15:00', -1, 1),
  (2, 4, 4, '', 'rgf_2014_q2.pdf', 1, 1, NULL, '2014-05-01', '2014-08-31', '', '2014-09-29 10:00:00', -1, 1),
  (3, 4, 4, '', 'rgf_2015_q1.pdf', 1, 1, NULL, '2015-01-01', '2015-04-30', '', '2015-05-29', -1, 1),
  (4, 4, 4, 'RREO 1º bimestre 2014', 'rreo_2014_b1.pdf', 1, 2, NULL, '2014-01-01', '2014-02-28', NULL, '2014-03-28', -1, 1),
  (5, 4, 4, 'RREO 1º bimestre 2015', 'rreo_2015_b1.pdf', 1, 2, NULL, '2015-01-01', '2015-02-28', NULL, '2015-03-30', -1, 1),
  (6, 5, 4, 'Balanço Geral 2014', 'balanco_2014.pdf', 0, NULL, 2014, '2014-01-01', '2014-12-31', 'Balanço orçamentário, financeiro e patrimonial', '2015-03-31 16:40:00', 1, 1),
  (7, 5, 4, 'Balancete de junho de 2015', 'balancete_2015_06.pdf', 0, NULL, 2015, '2015-06-01', '2015-06-30', 'Balancete mensal', '2015-07-15', 1, 1),
  (8, 5, 4, 'Parecer prévio do Tribunal de Contas', 'parecer_2013.pdf', 0, NULL, 2014, '2014-06-10', NULL, NULL, NULL, 9999, 1),
  (9, 5, 4, 'Contas da Câmara 2014', 'camara_contas_2014.pdf', 0, NULL, 2014, '2014-01-01', '2014-12-31', 'Prestação de contas do Legislativo', '2015-02-20', 1, 7),
  (10, 7, 2, 'Auditoria da folha de pagamento', 'auditoria_folha_2015.pdf', 0, NULL, 2015, '2015-03-01', '2015-03-31', 'Inspeção do controle interno', '2015-04-10', 1, 1),
  (11, 8, 1, 'Edital do concurso 01/2015', 'edital_concurso_01_2015.pdf', 0, NULL, 2015, '2015-02-01', NULL, 'Cargos do quadro efetivo', '2015-02-02', 1, 1),
  (12, 8, 1, 'Resultado final do concurso 01/2014', 'resultado_concurso_01_2014.pdf', 0, NULL, 2014, '2014-11-20', '2016-11-19', NULL, '2014-11-21', 1, 1),
  (13, 9, 3, 'Planta genérica de valores', 'planta_valores_2015.pdf', 0, NULL, 2015, '2015-01-01', '2015-12-31', NULL, '2015-01-05', 1, 1),
  (14, 12, 0, 'Plano Plurianual 2014-2017', 'ppa_2014_2017.pdf', 0, NULL, 0, '2014-01-01', '2017-12-31', 'Vale para todos os exercícios', '2013-12-20', -1, 1),
  (15, 12, 0, 'Carta de serviços ao cidadão', 'carta_servicos.pdf', 0, NULL, 0, NULL, NULL, 'Serviços, prazos e canais de atendimento', NULL, -1, 1),
  (16, 13, 0, 'Lei Orgânica do Município', 'lei_organica.pdf', 0, NULL, 0, '1990-04-05', NULL, 'Texto consolidado', '2014-01-10', -1, 1),
  (17, 13, 0, 'Lei 1.234/2015 - Diretrizes orçamentárias', 'ldo_2016.pdf', 0, NULL, 2015, '2015-07-01', '2015-12-31', 'LDO para 2016', '2015-07-02', 1, 1),
  (18, 13, 0, 'Decreto 55/2014', 'decreto_55_2014.pdf', 0, NULL, 2014, '2014-03-01', NULL, 'Regulamenta o acesso à informação', '2014-03-02', 1, 1);

ALTER TABLE PARAMETRIZACOES_PORTAL ADD COLUMN LIBERA_DESPESA varchar(10);
UPDATE PARAMETRIZACOES_PORTAL SET LIBERA_DESPESA = 'sim';

ALTER TABLE CONFIG_TRABALHO_AGENDAMENTO ADD COLUMN ID_CONFIG_TRABALHO_AGENDAMENTO int;
UPDATE CONFIG_TRABALHO_AGENDAMENTO SET ID_CONFIG_TRABALHO_AGENDAMENTO = ID_AGENDAMENTO;

INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_buscaAnoCargas', '', 'SELECT DISTINCT EXERCICO_ANO FROM AGENDAMENTO WHERE EXERCICO_ANO > 0 ORDER BY EXERCICO_ANO DESC');

-- The published files, in the upload folder of their area.
INSERT OR IGNORE INTO demo_upload_documents
SELECT CASE ID_AREA WHEN 1 THEN 'Gestao_de_Pessoal' WHEN 2 THEN 'Administracao_Geral' WHEN 3 THEN 'Arrecadacao'
                    WHEN 4 THEN 'Financeira' ELSE 'Outros' END, IMG_ARQUIVO
FROM ARQUIVOS_GERAIS WHERE IMG_ARQUIVO <> '';
