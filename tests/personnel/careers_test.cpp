// The career and salary plan, the staff of a post and band, the salary
// tables, the public competitions, their appointments and documents, run as
// the host runs them against a small warehouse: golden pages, the filters of
// the plan and their bound values, the error texts and hostile input.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"
#include "platform/db/connection.h"

namespace lumetra {
namespace {

using testing::count;
using testing::expect_golden;
using testing::links;
using testing::PersonnelWarehouse;
using testing::sent_values;

// Fixture for the career plan and staff pages. GoogleTest builds a new fixture object for each
// test, so SetUp runs again before every body, and a test takes its GPClasse from gp() rather than
// from a shared member. The expected counts in the tests are sums over the rows seeded below, so
// adding or changing a seed row means recounting them.
class CareersTest : public ::testing::Test {
 protected:
  PersonnelWarehouse wh;
  void SetUp() override {
    // The seed relies on SQLite syntax (WITH RECURSIVE, printf) and on tables that do not exist
    // yet, since CREATE TABLE here has no IF NOT EXISTS. The 25 generated bands of post 40 are
    // numbered so that a row can be recognised: for i = 11 the key is 111, the registration 211,
    // the band '11' and the salary 1011.
    wh.warehouse().exec(
        "DW_LC131",
        "CREATE TABLE GP_Dim_CargoCAD(cd_Cargo int, ds_Cargo varchar(120));"
        "INSERT INTO GP_Dim_CargoCAD VALUES (12, 'MÉDICO CLÍNICO'), (13, 'Médico Veterinário'),"
        " (20, 'PROFESSOR <b>I</b>'), (30, 'AUXILIAR'), (40, 'ZELADOR'), (50, 'SEM BONDS');"
        "CREATE TABLE GP_Dim_VinculoEmpregaticio(cd_VinculoEmpregaticio int, ds_VinculoEmpregaticio varchar(60));"
        "INSERT INTO GP_Dim_VinculoEmpregaticio VALUES (1, 'EFETIVOS'), (2, 'COMISSIONADOS'), (3, 'CONTRATADOS'),"
        " (6, 'ESTAGIARIOS'), (7, 'TEMPORARIOS'), (8, 'AGENTE POLITICO'), (9, 'OUTROS');"
        "CREATE TABLE GP_Dim_Cedencia(cd_Matricula int, in_cedido int);"
        "INSERT INTO GP_Dim_Cedencia VALUES (105, 0), (106, 1), (100, 1);"
        "CREATE TABLE GP_Dim_Pessoa(cd_Pessoa int, nm_Pessoa varchar(120), nr_CPF varchar(20));"
        "INSERT INTO GP_Dim_Pessoa VALUES (1, 'BEATRIZ <i>SOUZA</i>', '12345678901'), (2, 'ANA LIMA', '1234567890'),"
        " (3, 'CARLOS', '98765432100'), (4, 'IARA', '00000000191'), (5, 'DORA', '11122233344'), (6, 'EDU', '55566677788'),"
        " (8, 'FABIO', NULL), (9, 'GABI', '123.456.789-01'), (10, 'HUGO', '123456789012');"
        "CREATE TABLE GP_Dim_Lotacao(cd_Lotacao varchar(20), nm_Lotacao varchar(120));"
        "INSERT INTO GP_Dim_Lotacao VALUES ('01', 'UBS CENTRO'), ('02', 'ESCOLA D''ÁGUA');"
        "CREATE TABLE GP_Dim_PlanoCargosSalarios(id_PlanoCargosSalarios int, nr_Matricula int, sq_contrato int,"
        " cd_Pessoa int, cd_Lotacao varchar(20), cd_Cargo int, nr_LeiCargo varchar(40), cd_Faixa varchar(20),"
        " vl_SalarioFaixa money, cd_VinculoEmpregaticio int, ds_MascaraSalarial varchar(20), dt_Competencia datetime,"
        " nr_Ano int, nr_Mes int, dt_Admissao datetime, dt_InicioCargo datetime);"
        "INSERT INTO GP_Dim_PlanoCargosSalarios VALUES"
        // One band of a post: two rows alike, one with key -1 and one without a person.
        " (1, 100, 1, 1, '01', 12, 'Lei 10/2001', '0101', 1500, 1, 'XX.XX', '2023-05-01', 2023, 5, '2010-03-15', '2010-03-15'),"
        " (2, 101, 2, 2, '01', 12, 'Lei 10/2001', '0101', 1500, 1, 'XX.XX', '2023-05-01', 2023, 5, '2019-07-01', NULL),"
        " (-1, 102, 1, 3, '01', 12, 'Lei 10/2001', '0101', 1500, 1, 'XX.XX', '2023-05-01', 2023, 5, '2011-01-01', '2011-01-01'),"
        " (4, 103, 1, NULL, '01', 12, 'Lei 10/2001', '0101', 1500, 1, 'XX.XX', '2023-05-01', 2023, 5, NULL, NULL),"
        " (11, 109, 1, 8, '02', 12, 'Lei 10/2001', '0101', 1500, 1, 'XX.XX', '2023-05-01', 2023, 5, NULL, '2020-01-31'),"
        " (12, 110, 3, 9, '02', 12, 'Lei 10/2001', '0101', 1500, 1, 'XX.XX', '2023-05-01', 2023, 5, '2021-02-01', '2021-02-01'),"
        " (13, 111, 1, 10, '02', 12, 'Lei 10/2001', '0102', 1500, 1, 'XX.XX', '2023-05-01', 2023, 5, NULL, NULL),"
        " (5, 104, 2, 4, '02', 13, 'Lei 11/2002', '0201', 2500.5, 2, 'X-X-X-X', '2023-06-01', 2023, 6, NULL, NULL),"
        " (6, 105, 1, 5, '02', 20, NULL, '0301', 3000, 3, NULL, '2023-02-28', 2023, 2, '2015-05-05', '2015-05-05'),"
        " (7, 106, 1, 6, '02', 20, NULL, '0301', 3000, 3, NULL, '2023-02-28', 2023, 2, '2016-06-06', '2016-06-06'),"
        " (8, 107, 1, 7, '01', 30, 'Lei 5', '0401', 900, 6, 'XX', '2024-02-29', 2024, 2, NULL, NULL),"
        " (9, 108, 1, 8, '01', 30, 'Lei 5', '0401', 900, 6, 'XX', '2022-12-01', 2022, 12, NULL, NULL),"
        " (10, 112, 1, 8, '01', 50, 'Lei 7', '0501', 700, 9, NULL, '2023-05-01', 2023, 5, NULL, NULL);"
        // 25 bands of one post for the pages.
        "INSERT INTO GP_Dim_PlanoCargosSalarios"
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25)"
        " SELECT 100 + i, 200 + i, 1, 1, '01', 40, 'Lei 40', printf('%02d', i), 1000 + i, 1, 'X.X',"
        " '2023-03-01', 2023, 3, NULL, NULL FROM n;");
  }

  // Returns a new object on each call, so strSQL, strData or a connection left by one case cannot
  // reach the next. The address ends in "visao=2", the view that row links keep and page links
  // lower to 1.
  std::shared_ptr<GPClasse> gp() { return testing::personnel_gp("Planos.aspx?visao=2", "C:\\inetpub\\portal\\app\\"); }

  // The plan of 2023, January to December, with the given filters.
  std::string plan(GPClasse& g, const std::string& vinculo, const std::string& cargo = "", const std::string& de = "",
                   const std::string& ate = "", int16_t page = 1, int32_t per_page = 0, const std::string& ano = "2023",
                   const std::string& mes_ini = "1", const std::string& mes_fim = "12", int16_t tipo = 0) {
    // The order differs from the helper's own: the method takes the post before the bond, the
    // helper the bond before the post. A tipo of 0 returns the page, 1 writes it to a file and
    // returns the path.
    return g.GeraGestaoPessoas_PlanoCargosSalarios("", "", page, cargo, vinculo, "", de, ate, per_page, tipo, ano,
                                                   mes_ini, mes_fim);
  }
};

TEST_F(CareersTest, PlanPageTwoOfThreeWithItsHeadCountsAndStatements) {
  auto g = gp();
  // The trace has to be open before the plan runs, because the statements are read back from it
  // afterwards.
  db::TraceScope trace;
  std::string html = plan(*g, "1", "zelador", "", "", 2, 10);
  expect_golden("plano_pagina_2_de_3", html);
  // One head count per row shown, after the plan statement.
  std::vector<std::string> counts = sent_values(trace, "COUNT(cd_Pessoa)");
  // An assertion that stops the test, since counts[0] is read next. Ten rows a page give ten head
  // counts.
  ASSERT_EQ(counts.size(), 10u);
  // Page two starts at the eleventh band: salary 1000 + 11, post 40, bond 1 and band "11", with
  // the competence date of the generated rows.
  EXPECT_EQ(counts[0], "Date 01/03/2023 | String 1011 | Long 40 | Long 1 | String 11");
  std::vector<std::string> plans = sent_values(trace, "SELECT DISTINCT");
  ASSERT_EQ(plans.size(), 1u);
  // Bond "1" is sent as the two values 1 and 3 that its parameter list holds. The post name is
  // upper-cased and wrapped in % as a bound pattern, and months 1 to 12 become the first and last
  // day of 2023.
  EXPECT_EQ(plans[0],
            "Date 01/01/2023 | Date 31/12/2023 | Long 1 | Long 3 | String %ZELADOR% | String 2023 | String 1 | String 12");
  // The head count is the last text left in strSQL, as it runs for the rows after the plan itself.
  EXPECT_NE(g->strSQL.find("COUNT(cd_Pessoa) AS TotalPessoas"), std::string::npos);
}

TEST_F(CareersTest, PlanRowsOfABandCountEveryPersonOfIt) {
  auto g = gp();
  // Matches post 12 alone, although the search is in lower case with an accent. Its rows fall into
  // bands 0101 and 0102, hence two links, even though band 0101 is spread over two workplaces.
  std::string html = plan(*g, "0", "clínico");
  expect_golden("plano_banda", html);
  // Keys -1 and a person-less row: one row shown, every person counted but the missing one.
  EXPECT_EQ(links(html).size(), 2u);
  // The post is padded to four digits and the slashes of the dates are escaped twice: "/" becomes
  // %2F, then %252F. The staff page takes the padded post back, as StaffOfABandMasksTheirCpf does
  // with "0012".
  EXPECT_EQ(links(html)[0],
            "Planos.aspx?visao=2&Cargo=0012&Vigencia Inicial=2023%252F01%252F01&Vigencia Final=2023%252F12%252F31"
            "&ValorFaixa=1500&Vinculo=1&CdFaixa=0101");
}

TEST_F(CareersTest, PlanOfEveryYearListsThemAllWithTheMonthNames) {
  auto g = gp();
  // Year "0" stands for all years, while the months still filter: January to March keeps the row
  // of February 2024 and drops the one of December 2022.
  std::string html = plan(*g, "0", "auxiliar", "", "", 1, 0, "0", "1", "3");
  expect_golden("plano_todos_os_anos", html);
  ASSERT_EQ(links(html).size(), 1u);  // 2022/12 lies outside the months; 2024/02 inside
  EXPECT_EQ(links(html)[0], "Planos.aspx?visao=2&Cargo=0030&Ano=Todos&Mês Inicial=JANEIRO&Mês Final=MAR%25C3%2587O"
                            "&ValorFaixa=900&Vinculo=6");
}

TEST_F(CareersTest, PlanFiltersByBondNameSalaryAndPeriod) {
  auto& w = wh.warehouse();
  // Blanks one bond list and nulls another before the cases run, for bonds 7 and 8. The row is
  // found by database name, the same key the last check of this test depends on.
  w.exec("MASTER_DW", "UPDATE PAR_FOL_PAG_GES_PES SET COD_VIN_TEMPORARIOS = '  ', COD_VIN_AG_POLITICOS = NULL"
                      " WHERE DSC_NOM_BAN = 'DW_LC131';");
  struct Case {
    // Bond code as the page sends it. "0" and "" do not filter; other codes go through the
    // parameter lists or the cession records. Code 9 finds nothing although post 50 is stored with
    // bond 9, so the code is not compared with the column directly.
    const char* vinculo;
    // Part of a post name, matched without regard to case or accents: "medico" finds both MÉDICO
    // CLÍNICO and Médico Veterinário.
    const char* cargo;
    // Salary limits in Brazilian notation, with a dot for thousands, a comma for decimals and an
    // optional "R$ ". Both ends are open when blank. From 1.500,00 to 2600 keeps the two bands at
    // 1500 and the one at 2500.5; from 1500,01 drops the first two.
    const char* de;
    const char* ate;
    const char* ano;
    const char* mes_ini;
    const char* mes_fim;
    // Links expected, one per band shown. The 30 of 2023 are 25 bands of post 40, two of post 12
    // and one each of posts 13, 20 and 50; bond "1" gives 28 because its list leaves out posts 13
    // and 50.
    size_t rows;
  } cases[] = {
      {"0", "", "", "", "2023", "1", "12", 30},         // every bond
      {"", "", "", "", "2023", "1", "12", 30},
      {"1", "", "", "", "2023", "1", "12", 28},         // list "1,3"
      {"2", "", "", "", "2023", "1", "12", 1},
      {"3", "", "", "", "2023", "1", "12", 2},          // cession records: 100 (band of post 12) and 105/106 merged
      {"4", "", "", "", "2023", "1", "12", 1},          // in_cedido 0
      {"5", "", "", "", "2023", "1", "12", 2},          // in_cedido 1
      {"6", "", "", "", "2024", "2", "2", 1},           // 29 February of a leap year
      {"6", "", "", "", "2023", "2", "2", 0},
      {"7", "", "", "", "2023", "1", "12", 0},          // a blank list is "0"
      {"8", "", "", "", "2023", "1", "12", 0},          // a Null list is "0"
      {"9", "", "", "", "2023", "1", "12", 0},          // another number: "0"
      {"0", "medico", "", "", "2023", "1", "12", 3},    // MÉDICO CLÍNICO (two bands) and Médico Veterinário
      {"0", "MÉDICO VET", "", "", "2023", "1", "12", 1},
      {"0", "", "1.500,00", "R$ 2600", "2023", "1", "12", 3},
      {"0", "", "1500,01", "", "2023", "1", "12", 2},
      {"0", "", "", "1000", "2023", "1", "12", 1},
      {"0", "", "", "", "2023", "5", "5", 3},
      {"0", "%' OR 1=1 --", "", "", "2023", "1", "12", 0},  // a bound pattern, nothing more
  };
  for (const Case& k : cases) {
    auto g = gp();
    // A page size of 100 keeps all 30 rows on one page, so that counting links counts the whole
    // result.
    std::string html = plan(*g, k.vinculo, k.cargo, k.de, k.ate, 1, 100, k.ano, k.mes_ini, k.mes_fim);
    EXPECT_EQ(links(html).size(), k.rows) << k.vinculo << " " << k.cargo << " " << k.de << " " << k.ate << " " << k.ano;
    if (k.rows == 0) {
      EXPECT_NE(html.find("Não há informações."), std::string::npos) << k.vinculo;
    }
  }
  // No parameter row for the database: the list "0".
  auto g = gp();
  g->strData = "DW_LC131";
  // The same bond gave 28 rows while its parameter row existed. Without the row the list falls
  // back to "0", which matches no band, and the page is empty instead of unfiltered.
  w.exec("MASTER_DW", "DELETE FROM PAR_FOL_PAG_GES_PES;");
  EXPECT_EQ(links(plan(*g, "1")).size(), 0u);
}

TEST_F(CareersTest, PlanEmptyAndErrorTexts) {
  auto g = gp();
  const std::string empty = plan(*g, "0", "nada");
  expect_golden("plano_vazio", empty);
  // With tipo 1 an empty result still comes back as page text, not as the path of a file.
  EXPECT_EQ(plan(*g, "0", "nada", "", "", 1, 0, "2023", "1", "12", 1), empty);  // an export gets it too
  const std::string prefix = "Um Erro Ocorreu: Monta Consulta Plano Cargos e Salários - ";
  // rfind with position 0 tests whether the text starts with the prefix. A bond, salary or year
  // that is not a number and a month of 13 all end in the same error number.
  EXPECT_EQ(plan(*g, "x").rfind(prefix + "13 - ", 0), 0u);
  EXPECT_EQ(plan(*g, "0", "", "abc").rfind(prefix + "13 - ", 0), 0u);
  EXPECT_EQ(plan(*g, "0", "", "", "", 1, 0, "20x3").rfind(prefix + "13 - ", 0), 0u);
  EXPECT_EQ(plan(*g, "0", "", "", "", 1, 0, "2023", "1", "13").rfind(prefix + "13 - ", 0), 0u);
  g->strData = "NADA";
  // Only the prefix is compared, since the number depends on how opening the unknown database
  // fails. The connection must be released after that failure too.
  EXPECT_EQ(plan(*g, "0").rfind(prefix, 0), 0u);
  EXPECT_FALSE(g->conexao().connBanco);
}

TEST_F(CareersTest, PlanExportWritesThePageToAFile) {
  auto g = gp();
  // Page three of 25 bands at ten a page holds bands 21 to 25, so the file has five posts: an
  // export writes the page asked for, not the whole list.
  std::string path = plan(*g, "1", "zelador", "", "", 3, 10, "2023", "1", "12", 1);
  // Stops here if an error text came back, because the result is opened as a file next.
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  std::string file = testing::read_file(path);
  EXPECT_EQ(count(file, "ZELADOR"), 5);
}

TEST_F(CareersTest, StaffOfABandMasksTheirCpf) {
  auto g = gp();
  db::TraceScope trace;
  std::string html = g->GeraGestaoPessoas_PlanoCargosSalarios_Detalhado("0012", "x", "1500", "1", "2023", "5", "5", 0,
                                                                        "0101");
  expect_golden("plano_detalhado", html);
  // The padded "0012" is sent as the number 12 and month 5 becomes 1 to 31 May. Unlike the plan,
  // the staff query binds bond 1 alone rather than its list "1,3". The salary travels as text.
  EXPECT_EQ(sent_values(trace, "ORDER BY PE.nm_Pessoa")[0],
            "Date 01/05/2023 | Date 31/05/2023 | Long 12 | Long 1 | String 1500 | String 0101");
  // Every band of the value: the 12-digit CPF of band 0102 ends the page.
  const std::string all = g->GeraGestaoPessoas_PlanoCargosSalarios_Detalhado("12", "", "1500", "1", "2023", "5", "5", 0, "");
  // An empty band drops the band filter, which brings in HUGO of band 0102 with his 12-digit CPF.
  // The whole page then gives way to the error text, and that text must not repeat the number.
  EXPECT_EQ(all.rfind("Um Erro Ocorreu: Monta Consulta Plano Cargos e Salários - 5 - ", 0), 0u) << all;
  EXPECT_EQ(all.find("123456789012"), std::string::npos);
}

TEST_F(CareersTest, StaffOfABandByCessionKind) {
  struct Case {
    // Kinds 0 and 3 keep both people of the band. Kind 4 keeps DORA, whose record has in_cedido 0,
    // and kind 5 keeps EDU, whose record has 1.
    int16_t kind;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"DORA", "EDU"}}, {3, {"DORA", "EDU"}}, {4, {"DORA"}}, {5, {"EDU"}},
  };
  for (const Case& k : cases) {
    auto g = gp();
    std::string html =
        g->GeraGestaoPessoas_PlanoCargosSalarios_Detalhado("20", "", "3000", "3", "2023", "1", "12", k.kind, "0301");
    std::vector<std::string> found;
    for (const char* name : {"DORA", "EDU"}) {
      // Names are collected in the order of the loop, not of the page, so the comparison checks
      // who is shown and not how they are sorted.
      if (html.find(name) != std::string::npos) found.push_back(name);
    }
    EXPECT_EQ(found, k.names) << k.kind;
  }
  // Kind 4 keeps a person without any cession record.
  auto g = gp();
  // IARA, registration 104, has no row in GP_Dim_Cedencia.
  std::string html = g->GeraGestaoPessoas_PlanoCargosSalarios_Detalhado("13", "", "2500.5", "2", "2023", "6", "6", 4, "");
  EXPECT_EQ(html.find("Não há informações."), std::string::npos);
  const std::string prefix = "Um Erro Ocorreu: Monta Consulta Plano Cargos e Salários - 13 - ";
  EXPECT_EQ(g->GeraGestaoPessoas_PlanoCargosSalarios_Detalhado("x", "", "1500", "1", "2023", "5", "5", 0, "").rfind(prefix, 0), 0u);
  // The salary here is the plain decimal that the plan's links carry, such as "1500" or "2500.5".
  // The Brazilian form that the plan filter accepts is an error on this page.
  EXPECT_EQ(g->GeraGestaoPessoas_PlanoCargosSalarios_Detalhado("12", "", "1.500,00", "1", "2023", "5", "5", 0, "").rfind(prefix, 0), 0u);
  expect_golden("plano_detalhado_vazio",
                g->GeraGestaoPessoas_PlanoCargosSalarios_Detalhado("99", "", "1", "1", "2023", "5", "5", 0, ""));
}

// The pay table: post 10 valid from 2023/01/01 (a band superseded on
// 2023/04/01 with a lower value, a band deactivated before the date), post
// 20 deactivated on the reference date itself, post 30 deactivated the day
// before, post 40 valid from the day after, post 50 under two descriptions.
class SalaryTablesTest : public CareersTest {
 protected:
  void SetUp() override {
    // Overriding SetUp hides the base version, so it is called first to keep the plan tables in
    // place.
    CareersTest::SetUp();
    // Read against 2023/05/01, the date the tests use: band 0101 of post 10 has two open rows,
    // 3000 from January and 2800 from April, band 0102 ended in February, and band 0201 starts
    // only in June.
    wh.warehouse().exec(
        "DW_LC131",
        "CREATE TABLE GP_Dim_Tabela_Remuneracao_Cargos_Funcoes(CODIGO_CARGO int, DESCRICAO_CARGO varchar(120),"
        " DATA_INICIO_VALIDADE datetime, DATA_DESATIVACAO datetime, CODIGO_ESTRUTURA_SALARIAL varchar(20),"
        " DESCRICAO_ESTRUTURA_SALARIAL varchar(120), NIVEL_FAIXA_SALARIAL varchar(20),"
        " DESCRICAO_NIVEL_SALARIAL varchar(120), CODIGO_FAIXA_SALARIAL varchar(20), DESCRICAO_MASCARA varchar(20),"
        " DESCRICAO_FAIXA_SALARIAL varchar(120), VALOR_FAIXA_SALARIAL money);"
        "INSERT INTO GP_Dim_Tabela_Remuneracao_Cargos_Funcoes VALUES"
        " (10, 'PROFESSOR <b>I</b>', '2023-01-01', NULL, 'E1', 'MAGISTÉRIO', 'I', 'NÍVEL I', '0101', 'XX.XX', 'A', 3000),"
        " (10, 'PROFESSOR <b>I</b>', '2023-04-01', NULL, 'E1', 'MAGISTÉRIO', 'I', 'NÍVEL I', '0101', 'XX.XX', 'A', 2800),"
        " (10, 'PROFESSOR <b>I</b>', '2023-01-01', '2023-02-01', 'E1', 'MAGISTÉRIO', 'I', NULL, '0102', 'XX.XX', 'B', NULL),"
        " (10, 'PROFESSOR <b>I</b>', '2023-06-01', NULL, 'E1', 'MAGISTÉRIO', 'II', 'NÍVEL II', '0201', 'XX.XX', 'A', 9000),"
        " (20, 'CONTADOR', '2022-01-01', '2023-05-01', 'E2', 'GERAL', 'I', 'ÚNICO', '01', NULL, 'A', 5000),"
        " (30, 'TESOUREIRO', '2022-01-01', '2023-04-30', 'E2', 'GERAL', 'I', 'ÚNICO', '01', NULL, 'A', 5000),"
        " (40, 'ANALISTA', '2023-05-02', NULL, 'E2', 'GERAL', 'I', 'ÚNICO', '01', NULL, 'A', 5000),"
        " (50, 'MOTORISTA', '2020-01-01', NULL, 'E3', 'APOIO', 'I', 'ÚNICO', '1', 'X-X', 'A', 1800),"
        " (50, 'MOTORISTA II', '2020-01-01', NULL, 'E3', 'APOIO', 'I', 'ÚNICO', '1', 'X-X', 'A', 1800),"
        " (50, 'MOTORISTA', '2021-01-01', NULL, 'E3', 'APOIO', 'I', 'ÚNICO', '1', 'X-X', 'A', 1900);");
  }
};

TEST_F(SalaryTablesTest, PostsValidAtTheDateLinkToTheirBands) {
  auto g = gp();
  std::string html = g->GeraGestaoPessoas_TabelaCargosSalarios("20230501", "x", 1, 0, 0);
  expect_golden("tabela_cargos", html);
  // Links follow the descriptions alphabetically, not the codes: CONTADOR, MOTORISTA, PROFESSOR.
  // Post 20 is still listed because a deactivation on the reference date itself counts as valid;
  // posts 30 and 40 miss by one day on either side.
  EXPECT_EQ(links(html), (std::vector<std::string>{"Planos.aspx?visao=2&Cargo=20&Vigencia=2023%252F05%252F01",
                                                   "Planos.aspx?visao=2&Cargo=50&Vigencia=2023%252F05%252F01",
                                                   "Planos.aspx?visao=2&Cargo=10&Vigencia=2023%252F05%252F01"}));
  EXPECT_EQ(count(html, ">MOTORISTA"), 2);  // one post under two descriptions
  // Two a page: the second page of two, its links "visao" lowered.
  std::string page = g->GeraGestaoPessoas_TabelaCargosSalarios("20230501", "", 2, 2, 0);
  // Four descriptions are valid at the date, CONTADOR, MOTORISTA, MOTORISTA II and PROFESSOR, so
  // two a page make two pages.
  EXPECT_EQ(links(page).size(), 2u);
  EXPECT_NE(page.find("Planos.aspx?visao=1&numpag=1"), std::string::npos);
}

TEST_F(SalaryTablesTest, BandsOfAPostTakeTheirLatestValidity) {
  auto g = gp();
  // Of the two open rows of band 0101 the later start wins, so 2800 applies although 3000 is
  // higher.
  std::string html = g->GeraGestaoPessoas_TabelaCargosSalarios_Detalhado("10", "20230501");
  expect_golden("tabela_cargos_detalhe", html);
  // The list's links carry YYYY/MM/DD: the same page.
  EXPECT_EQ(g->GeraGestaoPessoas_TabelaCargosSalarios_Detalhado("10", "2023/05/01"), html);
  // The same rule in the other direction: the 1900 of 2021 replaces the 1800 of 2020.
  EXPECT_NE(g->GeraGestaoPessoas_TabelaCargosSalarios_Detalhado("50", "20230501").find("R$ 1.900,00"), std::string::npos);
}

TEST_F(SalaryTablesTest, EmptyTablesAndErrors) {
  auto g = gp();
  // No seeded row is valid in 1900. The last argument asks for an export, yet an empty table is
  // returned as page text.
  std::string empty = g->GeraGestaoPessoas_TabelaCargosSalarios("19000101", "", 1, 0, 1);
  EXPECT_NE(empty.find("Tabela de Remuneração dos Cargos e Funções"), std::string::npos);
  EXPECT_NE(empty.find("Não há informações."), std::string::npos);
  expect_golden("tabela_cargos_detalhe_vazio", g->GeraGestaoPessoas_TabelaCargosSalarios_Detalhado("99", "20230501"));
  const std::string prefix = "Um Erro Ocorreu: Monta Consulta Tabela Cargos e Salários - 13 - ";
  // Accepted dates are YYYYMMDD or YYYY/MM/DD and must exist: 30 February, hyphens, an empty text,
  // letters and a one-digit month are refused by both pages.
  for (const char* bad : {"20230230", "2023-05-01", "", "abcdefgh", "2023/5/01"}) {
    EXPECT_EQ(g->GeraGestaoPessoas_TabelaCargosSalarios(bad, "", 1, 0, 0).rfind(prefix, 0), 0u) << bad;
    EXPECT_EQ(g->GeraGestaoPessoas_TabelaCargosSalarios_Detalhado("10", bad).rfind(prefix, 0), 0u) << bad;
  }
  std::string path = g->GeraGestaoPessoas_TabelaCargosSalarios("20230501", "", 1, 0, 1);
  EXPECT_NE(testing::read_file(path).find("MOTORISTA II"), std::string::npos);
}

}  // namespace
}  // namespace lumetra
