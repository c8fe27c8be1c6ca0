-- The portal's own content: the organisation structure (the municipality
-- with its secretariats and their departments, and the council as a second
-- root), the person responsible for the portal, the frequently asked
-- questions, the information-request texts, the favourite screens and the
-- stored screen document (the build writes the default one here too).
CREATE TABLE ESTRUTURA_ORGANIZACIONAL(
  ID_ESTRUTURA_ORGANIZACIONAL int PRIMARY KEY, ID_ENTIDADE_PAI int, DS_ENTIDADE_NOME varchar(200),
  IN_ENTIDADE_PRINCIPAL int, NR_ORDENACAO int, NR_SIC varchar(2), ANO_UNIDADEGESTORA int, CODIGO_UNIDADEGESTORA int,
  DS_ENTIDADE_SITE varchar(200), DS_ENTIDADE_ESTRUTURAORGANIZACIONAL_CAMINHO_ARQUIVO varchar(200),
  DS_ENTIDADE_COMPETENCIA varchar(1000), DS_ENTIDADE_LOGRADOURO varchar(200), DS_ENTIDADE_COMPLEMENTO varchar(100),
  DS_ENTIDADE_BAIRRO varchar(100), DS_ENTIDADE_CEP varchar(9), NR_ENTIDADE_TELEFONE varchar(20),
  NR_ENTIDADE_CELULAR varchar(20), NR_ENTIDADE_FAX varchar(20), DS_ENTIDADE_EMAIL_PRINCIPAL varchar(100),
  DS_ENTIDADE_HORARIO_ATENDIMENTO varchar(100), DS_ENTIDADE_CONTATO_ELETRONICO varchar(100),
  DS_RESPONSAVEL_NOME varchar(100), NR_RESPONSAVEL_TELEFONE varchar(20), NR_RESPONSAVEL_CELULAR varchar(20),
  DS_RESPONSAVEL_EMAIL varchar(100));
INSERT INTO ESTRUTURA_ORGANIZACIONAL VALUES
  (1, 0, 'Prefeitura Municipal de Vale Verde', 1, NULL, '1', 2015, 1, 'https://valeverde.exemplo', '/organograma.pdf',
   'Administrar o município' || char(13) || char(10) || 'e prestar os serviços públicos locais', 'Praça da Matriz, 1',
   NULL, 'Centro', '37000-000', '(35) 3333-1000', NULL, '(35) 3333-1001', 'gabinete@valeverde.exemplo',
   '8h às 17h', 'ouvidoria@valeverde.exemplo', 'Maria da Silva', '(35) 3333-1002', '(35) 99999-1002',
   'prefeita@valeverde.exemplo'),
  (2, 1, 'Secretaria Municipal de Saúde', 0, NULL, '1', 2015, 2, NULL, NULL,
   'Planejar e executar as ações de saúde', 'Rua das Flores, 200', 'Bloco B', 'Centro', '37000-010', '(35) 3333-2000',
   NULL, NULL, 'saude@valeverde.exemplo', '7h às 19h', 'saude@valeverde.exemplo', 'João Souza', '(35) 3333-2001', NULL,
   'joao@valeverde.exemplo'),
  (3, 1, 'Secretaria Municipal de Educação', 0, NULL, NULL, 2014, 1, NULL, NULL,
   'Manter as escolas municipais', 'Av. Brasil, 50', NULL, 'Jardim', '37000-020', '(35) 3333-3000', NULL, NULL, NULL,
   '8h às 17h', NULL, 'Ana Lima', NULL, NULL, NULL),
  (4, 1, 'Secretaria Municipal de Administração', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Praça da Matriz, 1',
   'Sala 5', 'Centro', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Carlos Pereira', NULL, NULL, NULL),
  (5, 2, 'Departamento de Vigilância Sanitária', 0, NULL, NULL, NULL, NULL, NULL, NULL,
   'Fiscalizar estabelecimentos', 'Rua das Flores, 210', NULL, 'Centro', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL),
  (6, 2, 'Departamento de Atenção Básica', 0, NULL, NULL, NULL, NULL, NULL, NULL, 'Unidades básicas de saúde', NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (7, 3, 'Departamento de Ensino Fundamental', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (8, 4, 'Departamento de Compras', 0, NULL, NULL, NULL, NULL, NULL, NULL, 'Licitações e contratos', NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (9, 0, 'Câmara Municipal de Vale Verde', 0, NULL, '1', NULL, NULL, 'https://camara.valeverde.exemplo', NULL,
   'Legislar e fiscalizar', 'Rua do Comércio, 10', NULL, 'Centro', '37000-030', '(35) 3333-4000', NULL, NULL, NULL,
   '12h às 18h', 'camara@valeverde.exemplo', 'Pedro Alves', NULL, NULL, NULL),
  (10, 9, 'Secretaria da Câmara', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (11, 0, 'Conselho Municipal (sem subordinados)', 0, 90, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

CREATE TABLE INFORMACOES_RESPONSAVEL_PORTAL(
  DS_NOME_RESPONSAVEL varchar(100), DS_LOGRADOURO varchar(200), DS_COMPLEMENTO varchar(100), DS_BAIRRO varchar(100),
  DS_CEP varchar(9), NR_TELEFONE varchar(20), DS_HORARIO_ATENDIMENTO varchar(100), DS_CONTATO_ELETRONICO varchar(100));
INSERT INTO INFORMACOES_RESPONSAVEL_PORTAL VALUES
  ('Controladoria Geral do Município', 'Praça da Matriz, 1', '2º andar', 'Centro', '37000-000', '(35) 3333-1010',
   'Segunda a sexta, das 8h às 17h', 'transparencia@valeverde.exemplo');

CREATE TABLE PERGUNTAS_FREQUENTES(
  ID_PERGUNTAS_FREQUENTES int PRIMARY KEY, DS_PERGUNTA varchar(500), DS_RESPOSTA varchar(2000),
  IN_PERGUNTA_PADRAO varchar(1), IN_VISIVEL_PORTAL int, IN_ORDEM_EXIBICAO int);
INSERT INTO PERGUNTAS_FREQUENTES VALUES
  (1, 'O que é o Portal da Transparência?', 'É o sítio em que o município publica suas receitas e despesas.' ||
   char(13) || char(10) || 'Os dados são atualizados diariamente.', 'S', 1, 1),
  (2, 'Como faço um pedido de informação?', 'Use o formulário "Pedido de Informação" do Serviço de Informação ao Cidadão.',
   'S', 1, 2),
  (3, 'Onde vejo os gastos com saúde?', 'No menu Despesas, escolha Função e depois Saúde.', 'N', 1, 3),
  (4, 'Pergunta em revisão', 'Texto ainda não publicado.', 'N', 0, 4);

ALTER TABLE PARAMETRIZACOES_PORTAL ADD COLUMN DS_PEDIDO_INFORMACAO varchar(2000);
ALTER TABLE PARAMETRIZACOES_PORTAL ADD COLUMN DS_ENDERECO_ELETRONICO_PEDIDO_INFORMACAO varchar(200);
UPDATE PARAMETRIZACOES_PORTAL SET
  DS_PEDIDO_INFORMACAO = 'Qualquer pessoa pode pedir informações ao município.' || char(13) || char(10) ||
    'A resposta vem em até 20 dias.',
  DS_ENDERECO_ELETRONICO_PEDIDO_INFORMACAO = ' https://sic.valeverde.exemplo ';

CREATE TABLE MENU_FAVORITOS(cd_codigo varchar(100), ds_descricao varchar(200), ds_link varchar(500));
INSERT INTO MENU_FAVORITOS VALUES
  ('Tela_LicitacoesFiltro', 'Licitações', '/licitacoes?visao=1'),
  ('Tela_ContratosFiltro', 'Contratos', '/contratos?visao=1'),
  ('Tela_EstoqueFiltro', 'Estoque', '/estoque?visao=1'),
  ('Tela_Inexistente', 'Sem tela', '/');
CREATE TABLE MENU_FAVORITOS_XML(cd_codigo varchar(100));
INSERT INTO MENU_FAVORITOS_XML VALUES ('Tela_LicitacoesFiltro'), ('Tela_ContratosFiltro'), ('Tela_ContratosFiltro');

CREATE TABLE Parametros(ds_aplicacaoXML text, ckAtualiza int);
INSERT INTO Parametros VALUES ('', 0);
