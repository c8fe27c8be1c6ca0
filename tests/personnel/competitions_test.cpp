// The public competitions in progress and closed, their appointments and
// calls, and a competition's documents, run as the host runs them against a
// small warehouse: golden pages, the number-and-year and kind texts, the
// earliest dates, the download links' folder and names, error texts and
// hostile input.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"

namespace lumetra {
namespace {

using testing::count;
using testing::expect_golden;
using testing::PersonnelWarehouse;

// The hrefs of the download links.
std::vector<std::string> downloads(const std::string& html) {
  // The trailing download attribute sets these anchors apart from other links on the page; the
  // captured group is the address.
  return testing::matches(html, "<a href=\"([^\"]*)\" download>");
}

// Fixture for the competition lists, the appointments and the documents. A list row points to its
// documents through ID_ARQUIVO, which matches the ID of the document table, while an appointment
// refers to a post code, a registration and a contract. SetUp seeds rows that must appear next to
// rows that must be left out for one reason at a time, so a changed row can silently stop testing
// its rule.
class CompetitionsTest : public ::testing::Test {
 protected:
  PersonnelWarehouse wh;
  void SetUp() override {
    // NUMERO_ANO holds number and year run together: '12024' is shown as 1/2024 and '152024' as
    // 15/2024. Competition 4 has no homologation, one row has the key -1, and most of the others
    // differ in publication and validity dates.
    wh.warehouse().exec(
        "DW_LC131",
        "CREATE TABLE GP_DIM_CONCURSOS_PUBLICOS(ID_CONCURSOS_PUBLICOS int, TIPO_CONCURSO int, NUMERO_ANO varchar(10),"
        " LEI_DECRETO varchar(60), DATA_PUBLICACAO datetime, DATA_HOMOLOGACAO datetime, DATA_VALIDADE datetime,"
        " DATA_PRORROGACAO datetime, ID_ARQUIVO int);"
        "INSERT INTO GP_DIM_CONCURSOS_PUBLICOS VALUES"
        " (1, 0, '12024', 'Decreto 10/2024', '2024-01-10', '2024-03-01', '2099-03-01', NULL, 7),"
        " (2, 1, '152024', 'Lei <b>5</b>', '2024-02-01', '2024-04-01', '2026-04-01', '2027-04-01', 8),"
        " (3, NULL, '1232024', NULL, '2024-05-05', '2024-06-01', '2099-01-01', NULL, NULL),"
        " (4, 0, '123', 'Decreto 1', '2024-06-01', NULL, '2099-01-01', NULL, NULL),"
        " (5, 0, '22023', 'Decreto 2', '2023-01-01', -1, '2099-01-01', NULL, NULL),"
        " (-1, 0, NULL, NULL, '2024-01-01', '2024-01-01', '2099-01-01', NULL, NULL),"
        " (6, 0, NULL, 'Decreto 3', '2020-01-01', '2020-02-01', '2021-12-31', NULL, 9),"
        " (7, 2, '32019', 'Decreto 4', '2019-01-01', '2019-02-01', '2020-06-30', '2021-06-30', NULL),"
        " (8, 0, '42018', 'Decreto 5', '2018-01-01', '2018-02-01', '2099-06-30', NULL, NULL);"
        "CREATE TABLE GP_DIM_CONCURSOS_PUBLICOS_DOCUMENTOANEXO(ID int, NM_DIRETORIO_ARQUIVO varchar(255),"
        " NM_ARQUIVO varchar(120), DT_ARQUIVO datetime, DS_ARQUIVO varchar(255));"
        "INSERT INTO GP_DIM_CONCURSOS_PUBLICOS_DOCUMENTOANEXO VALUES"
        " (7, 'D:\\uploads\\concursos\\edital 1-2024.pdf', 'Edital', '2024-01-10 14:30:00', 'Edital de abertura'),"
        " (7, 'resultado.pdf', 'Resultado <b>final</b>', NULL, NULL),"
        " (7, '/srv/portal/upload/homologacao.pdf', NULL, '2024-03-01', 'Homologação R$ 0,00'),"
        " (8, 'D:\\x\\a\"b<c>.pdf', 'Aviso', '2024-02-01', 'Aviso'),"
        " (10, 'D:\\x\\..', 'Fuga', '2024-02-01', 'Fuga'),"
        " (11, NULL, 'Sem caminho', '2024-02-01', 'x'),"
        " (12, 'taxa.pdf', 'Taxa', '2024-02-01', 'Taxa de inscrição R$ 50,00');"
        "CREATE TABLE GP_Dim_CargoCAD(cd_Cargo int, ds_Cargo varchar(120));"
        "INSERT INTO GP_Dim_CargoCAD VALUES (10, 'PROFESSOR'), (20, 'ENFERMEIRO <i>II</i>');"
        "CREATE TABLE GP_Dim_Pessoa(cd_Pessoa int, cd_Matricula int, sq_Contrato int, nm_Pessoa varchar(120));"
        "INSERT INTO GP_Dim_Pessoa VALUES (1, 100, 1, 'A'), (2, 101, 1, 'B'), (3, 102, 1, 'C'), (4, 103, 2, 'D');"
        "CREATE TABLE GP_DIM_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES(ID_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES int,"
        " TIPO_CONCURSO int, NUMERO_ANO varchar(10), NOME varchar(120), INSCRICAO varchar(20), CARGO int,"
        " cdMatricula int, sqContrato int, dt_Nomeacao datetime, dt_admissao datetime, CLASSIFICACAO int,"
        " in_Concurso char(1));"
        "INSERT INTO GP_DIM_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES VALUES"
        // Two appointments of one person: the earlier dates; one before the start date takes no part.
        " (1, 0, '12024', 'MARIA <b>SILVA</b>', '0001', 10, 100, 1, '2024-05-10', '2024-06-01', 2, 'S'),"
        " (2, 0, '12024', 'MARIA <b>SILVA</b>', '0001', 10, 100, 1, '2024-04-02', '2024-07-01', 2, 'S'),"
        " (3, 0, '12024', 'MARIA <b>SILVA</b>', '0001', 10, 100, 1, '2023-12-31', '2023-12-31', 2, 'S'),"
        " (4, 1, '152024', 'JOSÉ', '0002', 20, 101, 1, '2024-04-05', NULL, 1, 'S'),"
        " (5, 1, '152024', 'ANA', '0003', 20, 102, 1, '2024-04-05', '2024-04-20', 2, 'S'),"
        " (6, 0, '12024', 'FORA', '0004', 10, 103, 2, '2024-04-05', '2024-04-20', 3, 'N'),"
        " (-1, 0, '12024', 'CHAVE', '0005', 10, 103, 2, '2024-04-05', '2024-04-20', 3, 'S'),"
        " (7, 0, '12024', 'SEM CARGO', '0006', 99, 103, 2, '2024-04-05', '2024-04-20', 3, 'S'),"
        " (8, 0, '12024', 'SEM PESSOA', '0007', 10, 999, 1, '2024-04-05', '2024-04-20', 3, 'S');");
  }

  // The application path has no closing backslash here, which decides the folder of the download
  // links: the text between the last two separators is "portal". With a closing separator it would
  // be "app".
  std::shared_ptr<GPClasse> gp() { return testing::personnel_gp("Concursos.aspx?visao=2", "C:\\inetpub\\portal\\app"); }
};

TEST_F(CompetitionsTest, InProgressAndClosedLists) {
  auto g = gp();
  // Kind 0 is the list in progress. The date is a lower limit on publication, so competitions from
  // 2018 to 2023 stay out.
  const std::string in_progress = g->GeraGestaoPessoas_Concursos("20240101", "", 0, 1, 0, 0);
  expect_golden("concursos_andamento", in_progress);
  // Homologated ones published since the date, in the order stored.
  EXPECT_LT(in_progress.find("1/2024"), in_progress.find("15/2024"));
  EXPECT_NE(in_progress.find("12/32024"), std::string::npos);  // seven digits: two, "/", five
  EXPECT_EQ(in_progress.find(">123<"), std::string::npos);     // no homologation
  // Competition 1 is the only one with document set 7, so all eight calls come from the cells of
  // its single row.
  EXPECT_EQ(count(in_progress, "montaURLDetalhamentoItem('Concursos.aspx?visao=2&idAnexoConcurso=7')"), 8);
  // Three different non-zero kinds must all give the closed list; the golden page is compared once
  // and the rest by their content.
  for (int16_t kind : {1, 2, -1}) {
    const std::string closed = g->GeraGestaoPessoas_Concursos("20190101", "", kind, 1, 0, 0);
    if (kind == 1) expect_golden("concursos_encerrados", closed);
    EXPECT_NE(closed.find("Concursos Públicos Encerrados"), std::string::npos);
    // Validity between the date and today: 6 and 7, not those valid until 2099.
    EXPECT_NE(closed.find("3/2019"), std::string::npos) << kind;
    // Competition 6 has no number and year to look for, so it is recognised by its decree.
    EXPECT_NE(closed.find("Decreto 3"), std::string::npos) << kind;
    EXPECT_EQ(closed.find("1/2024"), std::string::npos) << kind;
  }
}

TEST_F(CompetitionsTest, ListsPageAndEmptyResults) {
  auto g = gp();
  // The middle page shows both neighbours: its page links lead to pages 1 and 3 and carry
  // "visao=1", the list, where the row links keep "visao=2".
  const std::string page = g->GeraGestaoPessoas_Concursos("20180101", "", 0, 2, 2, 0);
  EXPECT_NE(page.find("Concursos.aspx?visao=1&numpag=1"), std::string::npos);
  EXPECT_NE(page.find("Concursos.aspx?visao=1&numpag=3"), std::string::npos);
  // The class occurs once per row, so the count is the page size of two.
  EXPECT_EQ(count(page, "Class_Relatorio"), 2);
  // No competition is published after 2099, and an empty list comes back as page text even when an
  // export is asked for.
  const std::string empty = g->GeraGestaoPessoas_Concursos("20990101", "", 0, 1, 0, 1);
  expect_golden("concursos_vazio", empty);
  EXPECT_NE(g->GeraGestaoPessoas_Nomeacao_Convocacao("20990101", "", 1, 0, 1).find("Nomeações e Convocações"),
            std::string::npos);
  const std::string path = g->GeraGestaoPessoas_Concursos("20180101", "", 0, 1, 2, 1);
  // The export holds the two rows of the page requested, not the whole list.
  EXPECT_EQ(count(testing::read_file(path), "Class_Relatorio"), 2);
  // Both pages want the date as YYYYMMDD and refuse one that does not exist: hyphens fail here, 31
  // February fails below.
  EXPECT_EQ(g->GeraGestaoPessoas_Concursos("2024-01-01", "", 0, 1, 0, 0)
                .rfind("Um Erro Ocorreu: Monta Consulta Concursos Publicos - 13 - ", 0),
            0u);
  EXPECT_EQ(g->GeraGestaoPessoas_Nomeacao_Convocacao("20240231", "", 1, 0, 0)
                .rfind("Um Erro Ocorreu: Monta Consulta Nomeações Convocações - 13 - ", 0),
            0u);
}

TEST_F(CompetitionsTest, AppointmentsTakeTheEarliestDatesInOrderOfClassification) {
  auto g = gp();
  const std::string html = g->GeraGestaoPessoas_Nomeacao_Convocacao("20240101", "", 1, 0, 0);
  expect_golden("nomeacoes", html);
  EXPECT_LT(html.find("JOSÉ"), html.find("ANA"));  // classification 1 before 2
  EXPECT_LT(html.find("ANA"), html.find("MARIA"));  // then by name
  // The two earliest dates are taken separately, so they come from different rows: the appointment
  // of 2 April from row 2 and the admission of 1 June from row 1. Row 3 lies before the start date
  // and would otherwise win both.
  EXPECT_NE(html.find("02/04/2024"), std::string::npos);
  EXPECT_NE(html.find("01/06/2024"), std::string::npos);
  EXPECT_EQ(html.find("31/12/2023"), std::string::npos);
  // Each name is missing for its own reason: FORA has in_Concurso 'N', CHAVE has the key -1, SEM
  // CARGO has post 99, which is not in the post table, and SEM PESSOA has a registration without a
  // person.
  for (const char* absent : {"FORA", "CHAVE", "SEM CARGO", "SEM PESSOA"}) EXPECT_EQ(html.find(absent), std::string::npos);
}

TEST_F(CompetitionsTest, DocumentsLinkIntoTheUploadFolder) {
  auto g = gp();
  const std::string html = to_text(g->GeraGestaoPessoas_Concursos_DocumentosAnexos("7"));
  expect_golden("concursos_documentos", html);
  // Whatever folder is stored, with backslashes, with slashes or none, only the file name is kept
  // and placed under the upload folder. The space in "edital 1-2024.pdf" becomes %20.
  EXPECT_EQ(downloads(html), (std::vector<std::string>{"/portal/upload/AdmPessoal/Concursos/edital%201-2024.pdf",
                                                       "/portal/upload/AdmPessoal/Concursos/resultado.pdf",
                                                       "/portal/upload/AdmPessoal/Concursos/homologacao.pdf"}));
  // Only a first row holding "R$ " makes the model total: here the third does.
  EXPECT_EQ(html.find("Totais"), std::string::npos);
  // The one row of set 12 has "R$ 50,00" in its description, and it is the first row.
  EXPECT_NE(to_text(g->GeraGestaoPessoas_Concursos_DocumentosAnexos("12")).find("Totais"), std::string::npos);
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {{"C:\\inetpub\\portal\\app\\", "app"}, {"/var/www/portal/app", "portal"}, {"/var/www/portal/app/", "app"}};
  for (const Case& k : cases) {
    // The path is changed on the same object between calls, so the folder has to be worked out
    // anew on each call.
    g->caminhoAplicacao = k.path;
    std::vector<std::string> hrefs = downloads(to_text(g->GeraGestaoPessoas_Concursos_DocumentosAnexos("7")));
    // Stops the test before hrefs[1] is read if a link is missing.
    ASSERT_EQ(hrefs.size(), 3u) << k.path;
    EXPECT_EQ(hrefs[1], std::string("/") + k.folder + "/upload/AdmPessoal/Concursos/resultado.pdf") << k.path;
  }
}

TEST_F(CompetitionsTest, DocumentsKeepHostileNamesInTheirFolder) {
  auto g = gp();
  std::vector<std::string> hrefs = downloads(to_text(g->GeraGestaoPessoas_Concursos_DocumentosAnexos("8")));
  // The quote and the angle brackets of the stored name are percent-encoded, so the name cannot
  // close the href attribute or open a tag.
  EXPECT_EQ(hrefs, (std::vector<std::string>{"/portal/upload/AdmPessoal/Concursos/a%22b%3Cc%3E.pdf"}));
  const std::string prefix = "Um Erro Ocorreu: Licitações Anexos - ";
  // Set 10 ends in "..", which is no file name, and set 11 has a Null path. Both give the error
  // text instead of a link.
  for (const char* id : {"10", "11"}) {
    EXPECT_EQ(to_text(g->GeraGestaoPessoas_Concursos_DocumentosAnexos(id)).rfind(prefix, 0), 0u) << id;
  }
  g->caminhoAplicacao = "semseparador";
  // A path without a separator leaves no folder to take, and the page ends in an error.
  EXPECT_EQ(to_text(g->GeraGestaoPessoas_Concursos_DocumentosAnexos("7")).rfind(prefix + "9 - ", 0), 0u);
  // No rows: the bare empty table, whatever the folder.
  expect_golden("concursos_documentos_vazio", to_text(g->GeraGestaoPessoas_Concursos_DocumentosAnexos("' OR 1=1 --")));
}

}  // namespace
}  // namespace lumetra
