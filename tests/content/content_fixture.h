// The catalogue of the publications tests: themes, specific reports, files of
// areas 0 to 4 and 7 over two years, entities with their load schedules, the
// portal's users and a financial database for the functions menu.
#pragma once

#include <string>

#include "support/test_warehouse.h"

namespace lumetra::testing {

// The literals join into one script. The INSERTs name no columns, so a new column in a table
// breaks its rows here and those that tests add, such as the search test's themes and files. The
// rows mix full values with edge cases: null and empty names, units 9999 and -1, a null or zero
// year, line breaks and markup. Tests count on them: a search for "balan" must find exactly files
// 1 and 2, so another row with that text would break it. Destinations 12 and 13 are rows only;
// build_publications creates no database for them.
inline const char* const kPublicationsCatalogue =
    "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
    "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int); INSERT INTO Parametros VALUES('', 0);"
    "CREATE TABLE ARQUIVOS_TEMAS(ID_TEMA int, DS_NOME_TEMA varchar(100), DS_DESCRICAO_TEMA varchar(200), IN_ATIVO int,"
    " ID_AREA int, CD_TEMA_PADRAO_MENU varchar(20));"
    "INSERT INTO ARQUIVOS_TEMAS VALUES (5, 'Contas Públicas', 'Prestação' || char(13) || char(10) || char(9) ||"
    " 'de contas', 1, 4, 'M5'), (4, 'Relatórios Específicos', NULL, 1, 4, 'M4'),"
    " (12, 'Outros Documentos', NULL, 0, 0, NULL), (7, 'Auditorias e Inspeções do Controle Interno', NULL, 1, 2, NULL),"
    " (13, 'Leis', 'Leis <municipais>', 1, 0, 'M13');"
    "CREATE TABLE ARQUIVOS_RELATORIOS_ESPECIFICOS(ID_RELATORIO int, ID_RELATORIOS_ESPECIFICOS int, ID_TEMA int,"
    " ID_AREA int, DS_RELATORIO varchar(100), DS_OBJETIVO varchar(200), DT_VIGENCIA_INICIO datetime,"
    " DT_VIGENCIA_FIM datetime);"
    "INSERT INTO ARQUIVOS_RELATORIOS_ESPECIFICOS VALUES (1, 1, 4, 4, 'RGF', 'Gestão fiscal', '2020-01-01', NULL),"
    " (2, 2, 4, 4, 'RREO', 'Execução', '2020-01-01', '2023-12-31');"
    "CREATE TABLE ARQUIVOS_GERAIS(ID_ARQUIVOS_GERAIS int, ID_TEMA int, ID_AREA int, DS_NOME_REDUZIDO varchar(100),"
    " IMG_ARQUIVO varchar(100), IN_RELATORIO_ESPECIFICO bit, ID_RELATORIOS_ESPECIFICOS int, DT_VIGENCIA int,"
    " DT_VIGENCIA_INICIO datetime, DT_VIGENCIA_FIM datetime, DS_DESCRICAO varchar(200), DT_INCLUSAOARQUIVO datetime,"
    " ID_UNIDADEGESTORA int, ID_ENTIDADE int);"
    "INSERT INTO ARQUIVOS_GERAIS VALUES"
    " (1, 5, 4, 'Balanço 2023', 'balanco.pdf', 0, NULL, 2023, '2023-01-01', '2023-12-31', 'Balanço anual',"
    "  '2024-02-01 10:30:00', 1, 10),"
    " (2, 5, 4, 'Balancete', 'balancete.pdf', 0, NULL, 2024, '2024-03-01', NULL, NULL, NULL, 9999, 10),"
    " (3, 4, 4, '', 'rgf1.pdf', 1, 1, NULL, '2024-01-01', '2024-04-30', '', NULL, -1, 10),"
    " (4, 4, 4, 'RREO antigo', 'rreo.pdf', 1, 2, NULL, '2024-02-01', NULL, NULL, '2024-02-02', 1, 10),"
    " (5, 12, 0, 'Lei <b>x</b>', '../segredo.txt', 0, NULL, 0, NULL, NULL, NULL, NULL, 9999, 11),"
    " (6, 13, 7, 'Lei orgânica', 'lei.pdf', 0, NULL, 2024, '2024-05-10', NULL, 'Texto' || char(13) || char(10) ||"
    "  'consolidado', '2024-05-11', 2, 11),"
    " (7, 5, 4, 'Sem exercício', 'sem.pdf', 0, NULL, NULL, NULL, NULL, NULL, NULL, 1, 10);"
    "CREATE TABLE DBDESTINO(ID_DBDESTINO int, NM_DBDESTINO varchar(50), NM_PROPRIETARIO varchar(80), TP_TIPODW int,"
    " ID_AREA int, DT_ANOEXERCICIO int);"
    "INSERT INTO DBDESTINO VALUES (10, 'DW_FC_2024', 'Prefeitura de Quarvela', 1, 4, 2024),"
    " (11, 'DW_AG_2024', 'Câmara de Quarvela', 1, 2, 2024), (12, 'DW_FC_2023', 'Prefeitura de Quarvela', 1, 4, 2023),"
    " (13, 'DW_GP', 'Pessoal', 1, 1, 2024);"
    "CREATE TABLE CONFIGDB(ID_DBDESTINO int); INSERT INTO CONFIGDB VALUES (10), (12);"
    "CREATE TABLE AGENDAMENTO(ID_AGENDAMENTO int, EXERCICO_ANO int);"
    "INSERT INTO AGENDAMENTO VALUES (1, 2024), (2, 2024), (3, 0), (4, 2024);"
    "CREATE TABLE CONFIG_TRABALHO_AGENDAMENTO(ID_CONFIG_TRABALHO_AGENDAMENTO int, ID_TRABALHO int);"
    "INSERT INTO CONFIG_TRABALHO_AGENDAMENTO VALUES (1, 1), (2, 1), (3, 2), (4, 3);"
    "CREATE TABLE TRABALHO(ID_TRABALHO int, ID_DBDESTINO int); INSERT INTO TRABALHO VALUES (1, 10), (2, 11), (3, 13);"
    "CREATE TABLE PARAMETRIZACOES_PORTAL(LIBERA_DESPESA varchar(10)); INSERT INTO PARAMETRIZACOES_PORTAL VALUES ('sim');"
    "CREATE TABLE USUARIOS(USUARIO varchar(50), SENHA varchar(128));";

// Builds the catalogue, a financial and a purchasing database and the load
// years' procedure.
inline void build_publications(TestWarehouse& w) {
  // The catalogue comes first because the procedure is added to the database it creates. The two
  // databases after it must carry the names of destinations 10 and 11 in DBDESTINO.
  w.create("MASTER_DW", kPublicationsCatalogue);
  w.add_procedure("MASTER_DW", "up_buscaAnoCargas", "", "SELECT 2024 AS EXERCICO_ANO UNION ALL SELECT 2022");
  // Function 1 has two facts, so a list that forgets to fold duplicates shows it twice; function 4
  // has a description of blanks only, and unit -1 is a row with a negative code. The structure
  // test adds columns to these tables and then inserts facts by position, so a column added here
  // must be matched there.
  w.create("DW_FC_2024",
           "CREATE TABLE CP_Dim_UnidadeGestora(cd_UnidadeGestora int, ds_UnidadeGestora varchar(50));"
           "INSERT INTO CP_Dim_UnidadeGestora VALUES (-1, 'X'), (1, 'Secretaria de Saúde'), (2, 'Gabinete');"
           "CREATE TABLE CP_Dim_Funcao(id_Funcao int, cd_funcao varchar(4), ds_funcao varchar(50));"
           "INSERT INTO CP_Dim_Funcao VALUES (1, '04', 'ADMINISTRAÇÃO'), (2, '12', 'EDUCAÇÃO'), (3, '10', 'SAÚDE'),"
           " (4, '99', '   ');"
           "CREATE TABLE cp_Fato_EmpenhoDespesa(id_Funcao int);"
           "INSERT INTO cp_Fato_EmpenhoDespesa VALUES (1), (1), (2), (3), (4);");
  // The purchasing side spells its key cdUnidadeGestora, without the underscore the financial
  // table has, and one unit has a null code to exercise that case.
  w.create("DW_AG_2024",
           "CREATE TABLE LC_Dim_UnidadeGestora(cdUnidadeGestora int, ds_UnidadeGestora varchar(50));"
           "INSERT INTO LC_Dim_UnidadeGestora VALUES (3, 'Compras centrais'), (NULL, 'sem código');");
}

}  // namespace lumetra::testing
