// The payroll pages run as the host runs them against a small warehouse: the
// salary list (pages, the emergency view, empty results, exports, the release
// switches and the statement sent), the payroll blocks and the notice, and
// the detailed payslip (blocks per type and flag, the employee table, CPF
// cases, exports), with their error texts and hostile input.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <regex>

#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

using testing::count;
using testing::expect_golden;
using testing::links;
using testing::PersonnelWarehouse;
using testing::read_file;
using testing::sent;

// Columns returned by the salary procedure defined in SetUp, in the order they have in t_salarios
// after its three filter columns.
const char* kSalaryFields =
    "cd_Matricula, sq_Contrato, tp_Calculo, dt_Competencia, nm_pessoa, ds_cargo, ds_VinculoEmpregaticio, "
    "ds_situacaoEmergencia, salario_base, proventos, vantagens, vencimentos_totais, descontos, liquido";

const char* kScreen =
    "<Tela><Codigo>Tela_ConsultaSalarioColaboradorFiltro</Codigo><Titulo>Salários por Colaborador</Titulo>"
    "<Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela>";

// Fixture for the salary list, the payroll blocks and the payslip. Two stored procedures are
// defined as plain SELECTs over seeded tables, and the release switches live in a parameter row
// that a test can replace. list() and payslip() supply defaults for the May 2023 cases, so a test
// names only the argument it varies. Most tests also check that both connections, warehouse and
// parameters, are closed once a page is done.
class PayrollTest : public ::testing::Test {
 protected:
  PersonnelWarehouse wh;
  void SetUp() override {
    auto& w = wh.warehouse();
    wh.screens({}, kScreen);
    // nr_CPF is declared without a type, so SQLite keeps values as they are written: text for most
    // people and a number for registration 1234567890, which loses its leading zero. Contract,
    // post, name and competence date are Null in separate rows to reach the empty cells of the
    // list. The payslip lines all belong to registration 123, contract 2.
    w.exec("DW_LC131",
           std::string("CREATE TABLE t_salarios(ano int, mes int, emergencia int, cd_Matricula int, sq_Contrato int,"
                       " tp_Calculo int, dt_Competencia datetime, nm_pessoa varchar(100), ds_cargo varchar(100),"
                       " ds_VinculoEmpregaticio varchar(100), ds_situacaoEmergencia varchar(100),"
                       " salario_base money, proventos money, vantagens money, vencimentos_totais money,"
                       " descontos money, liquido money);"
                       "INSERT INTO t_salarios VALUES"
                       " (2023, 5, 0, 123, 2, 9, '2023-05-31', 'ANA <b>LIMA</b>', 'PROFESSOR', 'EFETIVO', NULL,"
                       "  3000, 3100, 50, 3150, 341, 2809),"
                       " (2023, 5, 0, 1234567890, 1, 10, '2023-05-01', 'BRUNO D''ÁVILA', NULL, 'COMISSIONADO', NULL,"
                       "  1234567.891, NULL, 0, 1234567.89, 100, 1234467.89),"
                       " (2023, 5, 0, 77, NULL, 4, '2023-05-31', NULL, 'AUXILIAR | GERAL', NULL, NULL,"
                       "  800, 800, 0, 800, 0, 800),"
                       " (2023, 5, 0, 5, 1, 6, '2023-05-31', 'DANIEL', 'JARDINEIRO', 'TEMPORÁRIO', NULL,"
                       "  1700, 1700, 0, 1700, 187, 1513),"
                       " (2023, 5, 0, 6, 1, NULL, NULL, 'ELISA', 'VEREADORA', 'AGENTE POLÍTICO', NULL,"
                       "  12000, 12000, 0, 12000, 1320, 10680),"
                       " (2023, 5, 1, 900, 1, 9, '2023-05-31', 'FÁBIO', 'ENFERMEIRO', 'TEMPORÁRIO',"
                       "  'CONTRATADO <i>EMERGENCIAL</i>', 4000, 4000, 0, 4000, 440, 3560),"
                       " (2023, 5, 1, 901, 1, 3, '2023-05-31', 'GISELE', 'MÉDICA', 'TEMPORÁRIO', NULL,"
                       "  9000, 9000, 0, 9000, 990, 8010);"
                       // The payslip's sources.
                       "CREATE TABLE GP_Dim_Pessoa(cd_pessoa int, cd_Matricula int, sq_Contrato int, nr_CPF);"
                       "INSERT INTO GP_Dim_Pessoa VALUES (501, 123, 2, '12345678901'), (502, 1234567890, 1, 1234567890),"
                       " (503, 77, 1, NULL), (504, 5, 1, '123.456.789-01'), (505, 6, 1, '123456789012');"
                       "CREATE TABLE GP_Dim_Empresa(id_Empresa int, nm_Empresa varchar(100));"
                       "INSERT INTO GP_Dim_Empresa VALUES (-1, 'NÃO INFORMADO'), (1, 'PREFEITURA DE <b>TESTE</b>');"
                       "CREATE TABLE t_nivel2(cd_pessoa text, Nome varchar(100), Matricula int, dt_Admissao text,"
                       " Lotacao varchar(100), Cargo varchar(100), cargaHoraria varchar(20), in_SituacaoFuncional int,"
                       " ds_vinculoEmpregaticio varchar(100), sq_Contrato int);"
                       "INSERT INTO t_nivel2 VALUES"
                       " ('501', 'ANA <b>LIMA</b>', 123, '20100201', 'ESCOLA A & B', 'PROFESSOR', '40', 0, 'EFETIVO', 2),"
                       " ('502', 'BRUNO D''ÁVILA', 1234567890, NULL, NULL, NULL, NULL, 1, NULL, 1),"
                       " ('503', 'CARLA', 77, '19991231', 'UBS', 'AUXILIAR', '20', 2, 'EFETIVO', 1),"
                       " ('504', 'DANIEL', 5, '20200115', 'PARQUES', 'JARDINEIRO', '44', 3, 'TEMPORÁRIO', 1);"
                       "CREATE TABLE GP_Dim_FolhaDetalhada(tp_Calculo int, cd_Matricula int, sq_Contrato int,"
                       " dt_Competencia datetime, dt_Pagamento datetime, tp_Categoria char(1), inExibir char(1),"
                       " cd_Verba varchar(10), ds_Verba varchar(100), ds_Complemento varchar(100),"
                       " vl_BaseCalculo money, vl_Mensal money);"
                       "INSERT INTO GP_Dim_FolhaDetalhada VALUES"
                       // Monthly: earnings, a duplicate, a hidden line, advantages, deductions, 0 and Null.
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'D', 'S', '901', 'INSS', NULL, 3100, 341),"
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '001', 'SALÁRIO <BASE>', NULL, 0, 3000),"
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '001', 'SALÁRIO <BASE>', NULL, 0, 3000),"
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'P', 'N', '002', 'OCULTA', NULL, 0, 999),"
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '003', 'HORAS EXTRAS', NULL, 0, 100),"
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'V', 'S', '050', 'SALÁRIO FAMÍLIA', NULL, 0, 50),"
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'D', 'S', '902', 'DESCONTO ZERO', NULL, 0, 0),"
                       " (9, 123, 2, '2023-05-31', '2023-06-05', 'D', 'S', NULL, NULL, NULL, 0, NULL),"
                       " (9, 123, 2, '2023-04-30', '2023-05-05', 'P', 'S', '001', 'ABRIL', NULL, 0, 2900),"
                       // Complementary: one competence day paid in May, another day, another payment month.
                       " (10, 123, 2, '2023-04-01', '2023-05-20', 'P', 'S', '010', 'DIFERENÇA', NULL, 0, 120),"
                       " (10, 123, 2, '2023-03-01', '2023-05-20', 'P', 'S', '011', 'OUTRO DIA', NULL, 0, 130),"
                       " (10, 123, 2, '2023-04-01', '2023-06-20', 'P', 'S', '012', 'OUTRO MÊS', NULL, 0, 140),"
                       // Rescission and its complement; the 13th salary in three parts.
                       " (1, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '100', 'SALDO', NULL, 0, 500),"
                       " (2, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '200', 'COMPLEMENTO', NULL, 0, 60),"
                       " (5, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '500', 'ADIANTAMENTO', NULL, 0, 1500),"
                       " (7, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '700', 'FINAL', NULL, 0, 1500),"
                       " (3, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '300', 'FÉRIAS', NULL, 0, 4000),"
                       " (8, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '800', 'ADIANT', NULL, 0, 1000),"
                       " (11, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '110', 'SIMULADO', NULL, 0, 3000),"
                       " (4, 123, 2, '2023-05-31', '2023-06-05', 'P', 'S', '400', 'SEM NOME', NULL, 0, 10);"));
    // Filters by year, month, view and name alone. The COALESCE merely mentions the other
    // parameters, so post, workplace and switches do not change the rows; whether they are passed
    // correctly is checked through the statement trace. ORDER BY rowid keeps the seeding order,
    // which the expected links depend on.
    w.add_procedure("DW_LC131", "up_BuscaSalarioPorColaborador",
                    "@Ano, @Mes, @Nome, @Cargo, @Lotacao, @Mensal, @Complementar, @Rescisao, @Decimo, @Emergencia",
                    std::string("SELECT ") + kSalaryFields +
                        " FROM t_salarios WHERE ano = @Ano AND mes = @Mes AND emergencia = @Emergencia"
                        " AND (@Nome = '' OR nm_pessoa LIKE '%' || @Nome || '%')"
                        " AND COALESCE(@Cargo, @Lotacao, @Mensal, @Complementar, @Rescisao, @Decimo) IS NOT NULL"
                        " ORDER BY rowid");
    // Returns a row only if the third argument is empty and the start and end periods are equal,
    // so a call with the arguments in the wrong places shows up as a missing employee table.
    w.add_procedure("DW_LC131", "up_GP_LC131_Servidores_nivel2", "@Pessoa, @Matricula, @Vazio, @Inicio, @Fim, @Contrato",
                    "SELECT Nome, Matricula, dt_Admissao, Lotacao, Cargo, cargaHoraria, in_SituacaoFuncional,"
                    " ds_vinculoEmpregaticio FROM t_nivel2 WHERE cd_pessoa = @Pessoa AND Matricula = @Matricula"
                    " AND sq_Contrato = @Contrato AND @Vazio = '' AND @Inicio = @Fim");
    // The first four values are the switches of the salary list, the next four those of the
    // payslip blocks. All payslip blocks start out released, while the list has its complementary
    // and 13th-salary switches off.
    parameters("1, 0, 1, NULL, 1, 1, 1, 1, 'Consulte o <b>RH</b>.'");
  }

  // Replaces the payroll parameters with one row of `values` (none for "").
  void parameters(const std::string& values) {
    // The text is placed in the statement as SQL literals, nine of them in column order. The DROP
    // lets a test call this again after SetUp. LIBERA_FOLHA_COMPLEMENTAR has no type, so it can
    // hold text such as 'x'.
    wh.warehouse().exec("MASTER_DW",
                        "DROP TABLE IF EXISTS PARAMETROS_FOLHA_PAGAMENTO;"
                        "CREATE TABLE PARAMETROS_FOLHA_PAGAMENTO(LIBERA_FOLHA_MENSAL int, LIBERA_FOLHA_COMPLEMENTAR,"
                        " LIBERA_FOLHA_RESCISAO int, LIBERA_FOLHA_13_SALARIO int, LIBERA_FOLHA_MENSAL_DETALHADA int,"
                        " LIBERA_FOLHA_COMPLEMENTAR_DETALHADA int, LIBERA_FOLHA_RESCISAO_DETALHADA int,"
                        " LIBERA_FOLHA_13_SALARIO_DETALHADA int, MENSAGEM_FOLHA text);" +
                            (values.empty() ? std::string()
                                            : "INSERT INTO PARAMETROS_FOLHA_PAGAMENTO VALUES (" + values + ");"));
  }

  std::shared_ptr<GPClasse> gp() { return testing::personnel_gp("Folha.aspx?visao=2"); }

  std::string list(GPClasse& g, int16_t page = 1, int32_t per_page = 0, int16_t tipo = 0,
                   const std::string& emergencia = "0", const std::string& vigencia = "202305",
                   const std::string& nome = "") {
    // The name is the fourth argument of the method but comes first among the texts sent to the
    // procedure. Post and workplace stay empty here.
    return g.MontaConsultaSalariosColaboradores(vigencia, "", "", nome, page, per_page, tipo, emergencia);
  }

  std::string payslip(GPClasse& g, int16_t tipo, int16_t tipoArquivo = 0, const std::string& date = "01/04/2023",
                      int32_t matricula = 123, int16_t contrato = 2) {
    // The period is fixed at May 2023; date is the competence day, which the complementary block
    // uses.
    return g.MontaConsultaSalariosColaboradores_Detalhado(matricula, contrato, tipo, date, "202305", tipoArquivo);
  }
};

TEST_F(PayrollTest, SalaryPagesToTheCharacter) {
  struct Case {
    const char* golden;
    int16_t page;
    // Zero leaves the page size to the method. Two a page split the five ordinary rows of May 2023
    // into three pages.
    int32_t per_page;
    // 0 is the page with its note box; 1 and -1 are other outputs, and they differ from 0 when
    // nothing is found, as the end of this test shows.
    int16_t tipo;
    // "1" selects the emergency view, which has one column more; "0" and an empty text select the
    // ordinary one.
    const char* emergencia;
    const char* vigencia;
  };
  const Case cases[] = {
      {"salarios_pagina_2_de_3", 2, 2, 0, "0", "202305"},  // both bars, page totals, note box
      {"salarios_pagina_1", 1, 0, 0, "", "202305"},        // registration, type 10, unnamed types
      {"salarios_emergencia", 1, 0, 0, "1", "202305"},
      {"salarios_vazio", 1, 0, 0, "0", "202306"},          // 11 columns
      {"salarios_vazio_emergencia", 1, 0, 0, "1", "202306"},  // 12 columns
      {"salarios_sem_nota", 1, 0, -1, "0", "202305"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    auto g = gp();
    expect_golden(c.golden, list(*g, c.page, c.per_page, c.tipo, c.emergencia, c.vigencia));
    // Both connections must be closed after every page, with or without rows.
    EXPECT_FALSE(g->conexao().connBanco);
    EXPECT_FALSE(g->conexao_parametros().connBanco);
  }
  auto g = gp();
  // Outside the normal page an empty result is this bare word instead of a table.
  EXPECT_EQ(list(*g, 1, 0, 1, "0", "202306"), "fimarquivo");
  EXPECT_EQ(list(*g, 1, 0, -1, "0", "202306"), "fimarquivo");
}

TEST_F(PayrollTest, SalaryRowsAndLinks) {
  auto g = gp();
  std::string html = list(*g);
  // The page script decodes the link once: "%2F" is written "%252F".
  EXPECT_EQ(links(html),
            (std::vector<std::string>{
                "Folha.aspx?visao=2&CdMatricula=123&sqContrato=2&tpCalculo=9&dtCompetencia=31%252F05%252F2023",
                "Folha.aspx?visao=2&CdMatricula=1234567890&sqContrato=1&tpCalculo=10&dtCompetencia=01%252F05%252F2023",
                "Folha.aspx?visao=2&CdMatricula=77&sqContrato=&tpCalculo=4&dtCompetencia=31%252F05%252F2023",
                "Folha.aspx?visao=2&CdMatricula=5&sqContrato=1&tpCalculo=6&dtCompetencia=31%252F05%252F2023",
                "Folha.aspx?visao=2&CdMatricula=6&sqContrato=1&tpCalculo=&dtCompetencia="}));
  // The registration is brought to eight digits: 123 is filled with zeros on the left, and
  // 1234567890 loses its first two.
  EXPECT_NE(html.find(">00000123 / 2<"), std::string::npos);
  EXPECT_NE(html.find(">34567890 / 1<"), std::string::npos) << "the last eight of ten digits";
  EXPECT_NE(html.find(">00000077 / <"), std::string::npos);
  // Type 10 adds the month of its competence date to the name; the row of type 9 has no such need.
  EXPECT_NE(html.find(">Folha Complementar (05/2023)<"), std::string::npos);
  EXPECT_NE(html.find(">13° Salário Anual<"), std::string::npos);
  EXPECT_EQ(html.find("<b>LIMA</b>"), std::string::npos) << "names are inert";
  EXPECT_NE(html.find("ANA &lt;b&gt;LIMA&lt;/b&gt;"), std::string::npos);
}

TEST_F(PayrollTest, ReleaseSwitchesAndTheStatement) {
  struct Case {
    const char* what;
    // Parameter row as SQL literals, in the order of the table's columns; empty for no row at all.
    std::string row;
    // Expected values of the four list switches. Only a value equal to 1 releases a payroll type:
    // '1' and 1.0 count as on, while 2, 'x', 0 and Null count as off, and so does a missing row.
    const char* switches;
  };
  const Case cases[] = {
      {"1, 2, Null, 1", "1, 2, NULL, 1, 0, 0, 0, 0, NULL", "1 0 0 1"},
      {"text columns", "'1', 'x', 0, 1.0, 0, 0, 0, 0, NULL", "1 0 0 1"},
      {"no row", "", "0 0 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row has to be replaced before the page runs, because the switches are read during the
    // call.
    parameters(c.row);
    auto g = gp();
    db::TraceScope trace;
    list(*g, 1, 0, 0, "1");
    std::vector<std::string> s = sent(trace, "exec up_BuscaSalarioPorColaborador");
    ASSERT_EQ(s.size(), 1u);
    // Ten markers: year and month, three texts, four switches and the view. The three texts are
    // empty, so they leave just the type name in the trace.
    std::string expected = "exec up_BuscaSalarioPorColaborador ?, ?, ?, ?, ?, ?, ?, ?, ?, ? | Long 2023 | Long 5 | "
                           "String  | String  | String ";
    // Turns "1 0 0 1" into four bound integers, skipping the spaces.
    for (char on : std::string(c.switches)) {
      if (on != ' ') expected += std::string(" | Integer ") + on;
    }
    expected += " | Long 1";
    EXPECT_EQ(s[0], expected);
    EXPECT_EQ(sent(trace, "SELECT * FROM PARAMETROS_FOLHA_PAGAMENTO").size(), 1u);
    // strSQL keeps the statement with its markers, so no filter value ever appears in it.
    EXPECT_EQ(g->strSQL, "exec up_BuscaSalarioPorColaborador ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
  }
}

TEST_F(PayrollTest, SalaryFiltersAndErrors) {
  auto g = gp();
  db::TraceScope trace;
  // A hostile name is a value the procedure compares, not statement text.
  std::string html = g->MontaConsultaSalariosColaboradores("202305", "' OR '1'='1", "<x>", "' OR '1'='1", 1, 0, 0, "");
  // The hostile name matches no row. Pasted into the statement it would have made the condition
  // true and listed everybody.
  EXPECT_NE(html.find("Não há informações."), std::string::npos);
  std::vector<std::string> s = sent(trace, "exec up_BuscaSalarioPorColaborador");
  ASSERT_EQ(s.size(), 1u);
  // The arguments went in as post, workplace, name and come out as name, post, workplace, which is
  // why "<x>" moves to the end.
  EXPECT_NE(s[0].find("| String ' OR '1'='1 | String ' OR '1'='1 | String <x> |"), std::string::npos) << s[0];
  EXPECT_NE(s[0].find("| Long 0"), std::string::npos) << "an omitted view is the ordinary one";
  // A view or a month that is not a number is the error text.
  for (auto [vigencia, emergencia] : {std::pair{"202305", "x"}, std::pair{"2023", "0"}, std::pair{"", "0"}}) {
    html = list(*g, 1, 0, 0, emergencia, vigencia);
    // The period needs a year and a month, so "2023" and an empty text fail with the same number
    // as the view "x".
    EXPECT_EQ(html.rfind("Um Erro Ocorreu: Monta Consulta Salários Colaboradores - 13 - ", 0), 0u) << html;
    EXPECT_FALSE(g->conexao().connBanco);
  }
  // A missing parameter table.
  wh.warehouse().exec("MASTER_DW", "DROP TABLE PARAMETROS_FOLHA_PAGAMENTO;");
  html = list(*g);
  // The number is left open because it comes from the failed query. Here the parameter connection
  // is the one that was in use, so its release is checked.
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Monta Consulta Salários Colaboradores - ", 0), 0u) << html;
  EXPECT_FALSE(g->conexao_parametros().connBanco);
}

TEST_F(PayrollTest, SalaryExportAndHostCall) {
  auto g = gp();
  // With tipo 1 the result is a path. A page would contain "<", so the next check stops the test
  // before a page is opened as a file name.
  std::string path = list(*g, 1, 0, 1);
  ASSERT_EQ(path.find('<'), std::string::npos) << path;
  std::string file = read_file(path);
  // The file escapes names the same way as the page does.
  EXPECT_NE(file.find("ANA &lt;b&gt;LIMA&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(file.find("Detalhes de Servidor"), std::string::npos) << "no note box in the file";
  std::remove(path.c_str());
  // Through dispatch, the optional view left out.
  ObjectRef obj = hosting::create("Lumetra.GPClasse");
  // A host reaches the class by name and sets its properties through dispatch, so gp() is not
  // used. The numeric arguments are given as texts, and dispatch has to convert them to the types
  // of the method.
  hosting::set_property(*obj, "URLLink", Variant("F.aspx?visao=2"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  std::vector<Variant> args{Variant("202305"), Variant(""), Variant(""), Variant(""), Variant("1"), Variant("0"),
                            Variant("0")};
  std::string html = to_text(hosting::call(*obj, "MontaConsultaSalariosColaboradores", args));
  EXPECT_NE(html.find("montaURLDetalhamentoItem('F.aspx?visao=2&CdMatricula=123&"), std::string::npos)
      << html.substr(0, 300);
  // The block through dispatch: True, its by-reference arguments as given.
  std::vector<Variant> block{Variant("9"), Variant("123"), Variant("2"), Variant(""), Variant("202305")};
  EXPECT_EQ(to_text(hosting::call(*obj, "funMontaQuadroDetalhamentoFolha", block)), "True");
  // The by-reference arguments are written back after the call, so this shows that the block
  // leaves type, registration, contract and period unchanged.
  EXPECT_EQ(to_text(block[0]) + " " + to_text(block[1]) + " " + to_text(block[2]) + " " + to_text(block[4]),
            "9 123 2 202305");
}

TEST_F(PayrollTest, BlocksPerTypeAndFlag) {
  struct Case {
    // Calculation type asked for. Related types share their blocks: 1 and 2 show both rescission
    // blocks, and 5, 6 and 7 show the 13th-salary ones.
    int16_t tipo;
    std::vector<std::string> titles;  // in order
  };
  // Every detailed flag on; 6 and 7 have lines, 5 too: a 13th-salary payslip
  // of any of the three shows all that have lines.
  const Case cases[] = {
      {9, {"Folha Mensal"}},
      {10, {"Folha Complementar"}},
      {1, {"Rescisão", "Rescisão Complementar"}},
      {2, {"Rescisão", "Rescisão Complementar"}},
      {5, {"13° Salário Adiantamento", "13° Salário Final"}},
      {6, {"13° Salário Adiantamento", "13° Salário Final"}},
      {7, {"13° Salário Adiantamento", "13° Salário Final"}},
      {3, {}},
      {8, {}},
      {11, {}},
      {4, {}},
  };
  // A block title is recognised by the centred div directly followed by the one floated to the
  // right, which keeps other centred text out of the list.
  std::regex title("<div style=\"text-align:center;\">([^<]*)</div><div style=\"float:right;margin-top:-16px;\">");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tipo);
    auto g = gp();
    std::string html = payslip(*g, c.tipo);
    std::vector<std::string> titles;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), title); it != std::sregex_iterator(); ++it) {
      titles.push_back((*it)[1]);
    }
    // The employee has lines of types 5 and 7 but none of type 6, hence two 13th-salary titles.
    // Types 3, 4, 8 and 11 do have lines in the seed and still give no block.
    EXPECT_EQ(titles, c.titles);
    // Employee table and notice appear exactly once, even for a type that has no block.
    EXPECT_EQ(count(html, "Informações do Colaborador"), 1);
    EXPECT_EQ(count(html, "<b>IMPORTANTE</b>"), 1);
    EXPECT_FALSE(g->conexao().connBanco);
    EXPECT_FALSE(g->conexao_parametros().connBanco);
    // The notice is the last query of a payslip, so its text is what remains in strSQL.
    EXPECT_EQ(g->strSQL, "SELECT MENSAGEM_FOLHA FROM PARAMETROS_FOLHA_PAGAMENTO");
  }
  // Flags off, Null or 2, or no parameter row: no block.
  for (const char* row : {"1, 0, 1, NULL, 0, NULL, 2, 0, NULL", ""}) {
    // The four payslip flags are here 0, Null, 2 and 0. The first value, which releases the
    // monthly payroll in the salary list, is still 1 and must not release the payslip's block.
    parameters(row);
    auto g = gp();
    // One type for each flag: monthly, complementary, rescission and 13th salary.
    for (int16_t tipo : {9, 10, 1, 6}) {
      std::string html = payslip(*g, tipo);
      EXPECT_EQ(count(html, "tbTabela"), 0) << tipo << " " << row;
      EXPECT_EQ(count(html, "<b>IMPORTANTE</b>"), 1);
    }
  }
}

TEST_F(PayrollTest, PayslipToTheCharacter) {
  auto g = gp();
  // The monthly lines cover the exclusions: SALÁRIO <BASE> is stored twice alike and selected with
  // DISTINCT, OCULTA has inExibir 'N', and ABRIL belongs to another month.
  expect_golden("contracheque_mensal", payslip(*g, 9));
  // The complementary block: the competence day and the payment month.
  std::string html = payslip(*g, 10, 0, "01/04/2023");
  // DIFERENÇA has the competence day 1 April and was paid in May 2023, so it meets both
  // conditions. OUTRO DIA fails on the day and OUTRO MÊS on the payment month.
  EXPECT_EQ(count(html, "DIFERENÇA"), 1);
  EXPECT_EQ(count(html, "OUTRO DIA") + count(html, "OUTRO MÊS"), 0);
  html = payslip(*g, 10, 0, "01/03/2023");
  EXPECT_EQ(count(html, "OUTRO DIA"), 1);
  // A date that is not one ends the payslip.
  for (const char* bad : {"31/02/2023", "xx/04/2023", "01/04", ""}) {
    // A day that does not exist, letters, a date without a year and an empty text all fail, but
    // only because type 10 uses the date.
    html = payslip(*g, 10, 0, bad);
    EXPECT_EQ(html.rfind("Um Erro Ocorreu: Salário Detalhado - 13 - ", 0), 0u) << bad << html.substr(0, 200);
    EXPECT_FALSE(g->conexao().connBanco);
  }
  // Type 9 ignores the date.
  EXPECT_EQ(payslip(*g, 9, 0, "xx"), payslip(*g, 9));
}

TEST_F(PayrollTest, EmployeeTableCases) {
  struct Case {
    int32_t matricula;
    int16_t contrato;
    // Cell texts expected in the employee table. The CPF is filled to eleven digits and shows just
    // the fourth to ninth: 1234567890 becomes 01234567890 and is shown as ***345.678-**. A Null
    // admission date leaves the bare slashes "//". Situations 0 and 3 both read "Em atividade".
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {123, 2,
       {">ANA &lt;b&gt;LIMA&lt;/b&gt;<", ">PREFEITURA DE &lt;b&gt;TESTE&lt;/b&gt;<", ">123 / 2<", ">01/02/2010<",
        ">ESCOLA A &amp; B<", ">Em atividade<", ">***456.789-**<"}},
      {1234567890, 1, {">//<", ">Licença/Afastamento<", ">***345.678-**<"}},  // ten digits, one "0" in front
      {77, 1, {">31/12/1999<", ">Cedência<", ">***000.000-**<"}},             // a Null CPF
      {5, 1, {">15/01/2020<", ">Em atividade<", ">***456.789-**<"}},          // punctuation dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matricula);
    auto g = gp();
    // Type 3 has no block, so the empty date does no harm and the employee table can be looked at
    // without one.
    std::string html = payslip(*g, 3, 0, "", c.matricula, c.contrato);
    for (const std::string& s : c.shown) EXPECT_NE(html.find(s), std::string::npos) << s;
  }
  auto g = gp();
  // More than 11 digits: the left fill's error.
  EXPECT_EQ(payslip(*g, 3, 0, "", 6, 1).rfind("Um Erro Ocorreu: Salário Detalhado - 5 - ", 0), 0u);
  // No person and no employee row: blocks and notice only.
  std::string html = payslip(*g, 9, 0, "", 999, 1);
  // Without a person the page begins with the table that follows the employee's, so a missing
  // employee is not an error.
  EXPECT_EQ(html.rfind("<table id=\"tbEmpenho\"", 0), 0u);
  EXPECT_EQ(count(html, "Informações do Colaborador"), 0);
  // A Null entity name is an empty text.
  wh.warehouse().exec("DW_LC131", "UPDATE GP_Dim_Empresa SET nm_Empresa = NULL WHERE id_Empresa = 1;");
  html = payslip(*g, 3);
  EXPECT_NE(html.find("Unidade:&nbsp;</td><td colspan=\"3\"></td>"), std::string::npos);
}

TEST_F(PayrollTest, StatementsOfThePayslip) {
  auto g = gp();
  db::TraceScope trace;
  payslip(*g, 10, 0, "01/04/2023");
  // Person and CPF are looked up by registration and contract together; the code found, 501, is
  // the first argument of the next statement.
  EXPECT_EQ(sent(trace, "SELECT cd_pessoa"),
            (std::vector<std::string>{"SELECT cd_pessoa, nr_CPF FROM GP_Dim_Pessoa WHERE cd_Matricula = ? AND "
                                      "sq_Contrato = ? | Long 123 | Integer 2"}));
  // The registration is sent as text here although the lookup before it sent a number, and the
  // period goes out twice, as both start and end.
  EXPECT_EQ(sent(trace, "exec up_GP_LC131_Servidores_nivel2"),
            (std::vector<std::string>{"exec up_GP_LC131_Servidores_nivel2 ?, ?, ?, ?, ?, ? | String 501 | String 123 | "
                                      "String  | String 202305 | String 202305 | Integer 2"}));
  std::vector<std::string> block = sent(trace, "SELECT DISTINCT");
  // One statement covers all categories of the block, joined by UNION ALL, so a payslip of type 10
  // makes a single round trip for its lines.
  ASSERT_EQ(block.size(), 1u);
  EXPECT_NE(block[0].find("YEAR(dt_Pagamento) = ? AND MONTH(dt_Pagamento) = ? AND dt_Competencia = ? AND "
                          "tp_Categoria = 'P' AND inExibir = 'S' UNION ALL "),
            std::string::npos);
  // The values are repeated for each part of the union: after type, registration, contract, year,
  // month and competence day the list starts over with the type. Adding a condition to one part
  // shifts all the values after it.
  EXPECT_NE(block[0].find("| Integer 10 | Long 123 | Integer 2 | Long 2023 | Long 5 | Date 01/04/2023 | Integer 10"),
            std::string::npos)
      << block[0];
  EXPECT_EQ(sent(trace, "SELECT MENSAGEM_FOLHA").size(), 1u);
}

TEST_F(PayrollTest, BlocksAppendUntilTheNextPayslip) {
  auto g = gp();
  // The method takes these by reference, so they have to be variables; the test changes them
  // between calls.
  int16_t tipo = 9, contrato = 2;
  int32_t matricula = 123;
  std::string vigencia = "202305";
  EXPECT_TRUE(g->funMontaQuadroDetalhamentoFolha(tipo, matricula, contrato, "", vigencia));
  // A second call with the same arguments adds the block again rather than replacing it.
  EXPECT_TRUE(g->funMontaQuadroDetalhamentoFolha(tipo, matricula, contrato, "", vigencia));
  tipo = 4;
  // A type without a block still returns true, as does a month without lines below, so the result
  // does not tell whether anything was added.
  EXPECT_TRUE(g->funMontaQuadroDetalhamentoFolha(tipo, matricula, contrato, "", vigencia));
  tipo = 9;
  vigencia = "202301";
  EXPECT_TRUE(g->funMontaQuadroDetalhamentoFolha(tipo, matricula, contrato, "", vigencia)) << "no line";
  EXPECT_FALSE(g->conexao().connBanco);
  // Two payslips on one object: each shows its own blocks only.
  std::string first = payslip(*g, 9);
  // The blocks added by the direct calls above are gone: a payslip starts from an empty list,
  // otherwise this count would be three.
  EXPECT_EQ(count(first, "id=\"tbTabela\""), 1);
  std::string second = payslip(*g, 1);
  EXPECT_EQ(count(second, "Folha Mensal"), 0);
  // Type 1 brings the rescission and its complement, and nothing of the monthly block shown
  // before.
  EXPECT_EQ(count(second, "id=\"tbTabela\""), 2);
  // The notice: the message as markup; an empty one keeps the box.
  EXPECT_NE(g->MontaTextosExplicativosFolhaDestalhada().find("Consulte o <b>RH</b>."), std::string::npos);
  // Leaves the parameter table without a row, so there is no message to show.
  parameters("");
  expect_golden("aviso_folha_vazio", g->MontaTextosExplicativosFolhaDestalhada());
}

TEST_F(PayrollTest, PayslipExportFile) {
  auto g = gp();
  // The same object makes the page and then the file, so the two texts can be compared directly.
  std::string page = payslip(*g, 9);
  std::string path = payslip(*g, 9, 1);
  ASSERT_EQ(path.find('<'), std::string::npos) << path;
  std::string bytes = read_file(path);
  std::remove(path.c_str());
  // Guards the substr below: with fewer than two bytes, size() - 2 would wrap round to a huge
  // position.
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  // The page's text in Windows-1252, each accented letter one byte.
  EXPECT_EQ(bytes.substr(0, 200), page.substr(0, 200));
  // The literal is split after \xF5 because the "e" that follows is a hexadecimal digit and would
  // be read as part of the escape. \xC1 below needs no split, as "R" is not one.
  EXPECT_NE(bytes.find("Informa\xE7\xF5" "es do Colaborador"), std::string::npos);
  EXPECT_NE(bytes.find("SAL\xC1RIO &lt;BASE&gt;"), std::string::npos);
  // C3 is the first byte of the accented Latin letters in UTF-8. In Windows-1252 the same byte is
  // a capital Ã, so this check holds as long as the payslip's text has none.
  EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "no UTF-8 left";
}

}  // namespace
}  // namespace lumetra
