-- The payroll-publication parameters of the demo entity: the monthly,
-- complementary and termination payrolls are released, in the salary list
-- and in detail; the 13th salary is not. The notice stands under every
-- payslip.
CREATE TABLE PARAMETROS_FOLHA_PAGAMENTO(
  LIBERA_FOLHA_MENSAL int, LIBERA_FOLHA_COMPLEMENTAR int, LIBERA_FOLHA_RESCISAO int, LIBERA_FOLHA_13_SALARIO int,
  LIBERA_FOLHA_MENSAL_DETALHADA int, LIBERA_FOLHA_COMPLEMENTAR_DETALHADA int, LIBERA_FOLHA_RESCISAO_DETALHADA int,
  LIBERA_FOLHA_13_SALARIO_DETALHADA int, MENSAGEM_FOLHA varchar(2000));
INSERT INTO PARAMETROS_FOLHA_PAGAMENTO VALUES
  (1, 1, 1, 0, 1, 1, 1, 0,
   'Os valores publicados seguem a <b>Lei de Acesso à Informação</b>. Dúvidas sobre a folha de pagamento: '
   || 'Departamento de Recursos Humanos, telefone (00) 0000-0000.');
