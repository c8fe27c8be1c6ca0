// The staff lists run as the host runs them against a small warehouse: the
// active staff list (pages, bonds, interns, loaned staff, the situation box,
// the statements and the competence ranges), its exports read back, the
// staffing table in both forms and the retired staff list, with their error
// texts and hostile input.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>

#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"
#include "personnel/staff_lists.h"
#include "platform/db/connection.h"
#include "platform/exporter/grid.h"
#include "support/date_forms.h"

namespace lumetra {
namespace {

using testing::count;
using testing::expect_golden;
using testing::links;
using testing::PersonnelWarehouse;
using testing::sent;

// The list procedures over one table of rows, each with its bond and its
// loan direction; the parameters are read so that every one is bound.
const char* kAtivosFields =
    "dt_Competencia, Nome, Matricula, Contrato, cd_pessoa, Cargo, Lotacao, in_SituacaoFuncional, dt_Rescisao, "
    "Vinculo, dt_Admissao, vl_Base, vl_Proventos, vl_Vantagens, vl_Descontos, vl_Liquido";

// Each test gets a fixture object of its own, so a test may insert, update or delete rows in the
// warehouse without disturbing the next one. Within one test the changes stay, and several tests
// below rely on that order.
class StaffListsTest : public ::testing::Test {
 protected:
  PersonnelWarehouse wh;
  // The six rows cover the edge cases: situation codes 0, 1, 2, 0, 5 and Null, a nine-digit
  // registration, markup and a quote in names, and CARLA in both months with a different
  // termination day. DANIEL has no contract, bond or admission day. Changing a row shifts the page
  // counts, the situation box and the golden files together.
  void SetUp() override {
    auto& w = wh.warehouse();
    w.exec("DW_LC131",
           std::string("CREATE TABLE t_ativos(") + kAtivosFields +
               ", cedencia int);"
               "INSERT INTO t_ativos VALUES"
               " ('20230131', 'ANA <b>LIMA</b>', 123, 1, 501, 'PROFESSOR', 'ESCOLA A', 0, NULL, 'EFETIVOS',"
               "  '01/02/2010', 3000, 3100, 50, 341, 2809, NULL),"
               " ('20230131', 'BRUNO', 123456789, 2, 502, 'MÉDICO', 'UBS', 1, NULL, 'COMISSIONADOS', '15/03/2019',"
               "  9000, 9000, 0, 990, 8010, 0),"
               " ('20230131', 'CARLA', 77, 1, 503, 'AUXILIAR', 'ESCOLA A', 2, '20230131', 'ESTAGIARIOS', '10/10/2022',"
               "  800, 800, NULL, 0, 800, 1),"
               " ('20230228', 'CARLA', 77, 1, 503, 'AUXILIAR', 'ESCOLA A', 0, '20230315', 'ESTAGIARIOS', '10/10/2022',"
               "  800, 800, 0, 0, 800, NULL),"
               " ('20230228', 'DANIEL', 5, NULL, 504, 'JARDINEIRO', 'PARQUES', 5, NULL, NULL, NULL, 1700, 1700, 0,"
               "  187, 1513, NULL),"
               " ('20230228', 'ELISA D''ÁVILA', 6, 1, 505, 'VEREADORA', 'CÂMARA', NULL, NULL, 'AGENTE POLITICO',"
               "  '01/01/2021', 12000, 12000, 0, 1320, 10680, NULL);"
               "CREATE TABLE GP_Dim_Empresa(id_Empresa int, Nm_Empresa varchar(100));"
               "INSERT INTO GP_Dim_Empresa VALUES (-1, 'NÃO INFORMADO'), (1, 'PREFEITURA DE TESTE');"
               "CREATE TABLE t_relatorio(inicio text, report_result text);"
               "INSERT INTO t_relatorio VALUES ('20230101', 'ANA;00000123 / 1;PROFESSOR;ESCOLA A;EFETIVOS;Em atividade;"
               "01/02/2010;3000,00;3100,00;50,00;3150,00;341,00;2809,00#'), ('19000101', NULL);");
    // The COALESCE ends in '', so it can't be Null and the clause filters out no row. It is there
    // to mention the parameters, not to select by them; a test on @Unidade or @Nome has to look at
    // the trace instead.
    const std::string reads =
        " AND COALESCE(@Unidade, @Nome, @Vinculo, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, @Agentes,"
        " @LotacaoCargo, @iLotacaoCargo, '') IS NOT NULL";
    w.add_procedure("DW_LC131", "up_GP_LC131_Servidores_Ativo",
                    "@Unidade, @Inicio, @Nome, @Vinculo, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, "
                    "@Aprendizes, @Agentes, @LotacaoCargo, @iLotacaoCargo, @Fim",
                    std::string("SELECT ") + kAtivosFields +
                        " FROM t_ativos WHERE dt_Competencia BETWEEN @Inicio AND @Fim"
                        " AND (@Vinculo IN ('', 'TODOS') OR Vinculo = @Vinculo) AND COALESCE(@Aprendizes, '') IS NOT NULL" +
                        reads + " ORDER BY rowid");
    // Only rows with a loan direction can come back: BRUNO (0) and the January row of CARLA (1).
    // Direction -1 returns both, 1 returns CARLA alone. The parameters stand in another order than
    // in the active list, with both days first.
    w.add_procedure("DW_LC131", "up_GP_LC131_Servidores_cedidos_recebidos", "@Inicio, @Fim, @Nome, @Direcao",
                    std::string("SELECT ") + kAtivosFields +
                        " FROM t_ativos WHERE dt_Competencia BETWEEN @Inicio AND @Fim AND cedencia IS NOT NULL"
                        " AND (@Direcao = -1 OR cedencia = @Direcao) AND @Nome IS NOT NULL ORDER BY rowid");
    // The export has its own procedure, without @Aprendizes and @Fim, and finds its row by the
    // exact start day: 20230101 gives ANA's report, 19000101 a Null one. In the report text ';'
    // parts the fields and '#' ends the row; the amounts agree, 3100,00 + 50,00 = 3150,00 and less
    // 341,00 gives 2809,00.
    w.add_procedure("DW_LC131", "up_GP_LC131_Servidores_Ativo_Obtem_Dados_Relatorio",
                    "@Unidade, @Inicio, @Nome, @Vinculo, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, "
                    "@Agentes, @LotacaoCargo, @iLotacaoCargo",
                    "SELECT report_result FROM t_relatorio WHERE inicio = @Inicio" + reads);
  }

  // The page address given here, query string included, is what the row links start with, so
  // "&Matricula=" can follow "?visao=2" directly.
  std::shared_ptr<GPClasse> gp() { return testing::personnel_gp("Servidores.aspx?visao=2"); }

  // The list for January and February 2023 with `code` and `name`.
  std::string list(GPClasse& g, const char* code, const char* name, int16_t page = 1, int32_t per_page = 0,
                   int16_t tipo = 0) {
    // `name` is the bond name, not the person's; the person filter is the fourth argument and
    // stays empty here. With per_page 0 the whole result is one page, and tipo 0 asks for HTML
    // while 1 to 3 ask for a file.
    return g.GeraGestaoPessoas_ServidoresAtivos("", "DW_LC131", page, "", code, name, "0", "", per_page, tipo, "2023",
                                                "1", "2");
  }
};

// Compares whole outputs with stored files, so a change of a single space or attribute fails here
// even where the narrower tests below still pass.
TEST_F(StaffListsTest, ActiveListPagesToTheCharacter) {
  struct Case {
    const char* golden;
    const char* code;
    const char* name;
    int16_t page;
    int32_t per_page;
  };
  // Six rows at two per page make three pages, so page 2 has neighbours on both sides, page 3 is
  // the last and page 4 lies past the end. No row holds the bond MONITORES, which gives the empty
  // case.
  const Case cases[] = {
      {"ativos_pagina_2_de_3", "1", "TODOS", 2, 2},   // box over every row, marker, both links, count row
      {"ativos_pagina_unica", "1", "TODOS", 1, 0},
      {"ativos_ultima_pagina", "1", "TODOS", 3, 2},
      {"ativos_apos_a_ultima", "1", "TODOS", 4, 2},
      {"ativos_todos_vinculos", "0", "TODOS", 1, 0},  // 8 columns, bond codes, "NÃO INFORMADO"
      {"ativos_estagiarios", "6", "ESTAGIÁRIOS", 1, 0},  // 6 columns, the table alone
      {"ativos_cedidos", "4", "", 1, 0},
      {"ativos_vazio_estagiarios", "6", "MONITORES", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // A new object for each case keeps the statement text and connection of one call from reaching
    // the next.
    auto g = gp();
    expect_golden(c.golden, list(*g, c.code, c.name, c.page, c.per_page));
    // The call opens its own connection and has to leave none behind, whichever list it built.
    EXPECT_FALSE(g->conexao().connBanco);
  }
}

TEST_F(StaffListsTest, RowsLinksAndSituations) {
  auto g = gp();
  std::string html = list(*g, "0", "TODOS");
  // Six rows give four links. CARLA, who is in both months, appears once, and DANIEL, who has
  // neither contract nor bond, not at all. The bond goes into the link as a number: EFETIVOS is 1,
  // COMISSIONADOS 2, ESTAGIARIOS 6 and AGENTE POLITICO 8.
  EXPECT_EQ(links(html), (std::vector<std::string>{
                             "Servidores.aspx?visao=2&Matricula=123&cdPessoa=501&Vinculo=1&SeqContrato=1",
                             "Servidores.aspx?visao=2&Matricula=123456789&cdPessoa=502&Vinculo=2&SeqContrato=2",
                             "Servidores.aspx?visao=2&Matricula=77&cdPessoa=503&Vinculo=6&SeqContrato=1",
                             "Servidores.aspx?visao=2&Matricula=6&cdPessoa=505&Vinculo=8&SeqContrato=1"}));
  // Only the visible text is shortened: 123456789 shows as 23456789, while the link checked above
  // keeps all nine digits, since it has to identify the person.
  EXPECT_NE(html.find(">23456789 / 2<"), std::string::npos) << "the last 8 digits";
  // CARLA's January row ends on 20230131, inside its own month. Her February row carries 20230315,
  // which is after that month, so it must not show the mark.
  EXPECT_EQ(count(html, ">Exonerado(a)<"), 1) << "in the month of the termination only";
  // This is the cell of DANIEL's Null bond. The angle brackets in the pattern keep the label
  // checked next, where a space precedes the text, out of the count.
  EXPECT_EQ(count(html, ">NÃO INFORMADO<"), 1);
  EXPECT_NE(html.find(" Vínculo Empregatício : NÃO INFORMADO</br> "), std::string::npos);
  // Names come from the database and have to be escaped before they enter the page; ANA's name
  // carries the tag for this check.
  EXPECT_EQ(html.find("<b>LIMA</b>"), std::string::npos);
  // One bond: no bond column, no "&Vinculo=".
  html = list(*g, "1", "TODOS");
  EXPECT_EQ(count(html, "&Vinculo="), 0);
  EXPECT_EQ(count(html, "Vínculo||"), 0);
}

TEST_F(StaffListsTest, SituationBoxCountsEveryRowOfTheResult) {
  auto g = gp();
  // One row per page makes the difference visible: a box built from the current page would count a
  // single row, while the expected counts add up to five.
  std::string html = list(*g, "1", "TODOS", 1, 1);
  // rfind with position 0 can match only at the start, so this is a prefix test: the box comes
  // before the table. The same idiom is used for error texts and statements further down.
  EXPECT_EQ(html.rfind("<div style='position:absolute;margin-top:-10px'>", 0), 0u);
  // 0, 1, 2, 0, 5 and a Null: the Null is not counted; 5 is a row of its own.
  EXPECT_NE(html.find("<tr class='Class_Relatorio'><td><b>Em atividade</b></td><td>2</td></tr><tr "
                      "class='Class_Relatorio'><td><b>Licença/Afastamento</b></td><td>1</td></tr><tr "
                      "class='Class_Relatorio'><td><b>Cedência</b></td><td>1</td></tr><tr "
                      "class='Class_Relatorio'><td><b>Em atividade</b></td><td>1</td></tr></table></div>"),
            std::string::npos)
      << html.substr(0, 800);
  // 101 codes: the 101st is not counted.
  wh.warehouse().exec("DW_LC131",
                      "WITH RECURSIVE k(n) AS (SELECT 10 UNION ALL SELECT n + 1 FROM k WHERE n < 110) "
                      "INSERT INTO t_ativos SELECT '20230131', 'X' || n, n, 1, n, 'C', 'L', n, NULL, 'EFETIVOS', "
                      "'01/01/2000', 1, 1, 0, 0, 1, NULL FROM k;");
  // The insert adds codes 10 to 110, one row each. With 0, 1, 2 and 5 from the fixture the result
  // holds 105 distinct codes, yet the box stops at 100 lines. The new rows fall in January, so the
  // same call picks them up.
  html = list(*g, "1", "TODOS", 1, 1);
  EXPECT_EQ(count(html, "<tr class='Class_Relatorio'><td><b>"), 100);
  // A code that is not a number ends the list in its error text.
  wh.warehouse().exec("DW_LC131", "UPDATE t_ativos SET in_SituacaoFuncional = 'x' WHERE Nome = 'ANA <b>LIMA</b>';");
  // The bad code sits in the first row of the result. The failure comes back as the returned text,
  // with no exception to catch, and the text starts the output, so no half-built box or table
  // precedes it.
  html = list(*g, "1", "TODOS", 1, 1);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Gestão de Pessoas / Servidores Ativos - 13 - ", 0), 0u) << html.substr(0, 200);
}

// Checks what is sent to the database: the statement text, the type, value and order of each
// parameter, and what strSQL holds afterwards.
TEST_F(StaffListsTest, StatementsRangesAndStrSQL) {
  struct Case {
    const char* what;
    const char* code;
    const char* ano;
    const char* mes_inicial;
    const char* mes_final;
    // The complete list of matching trace entries, not a sample: a second call of a list procedure
    // would make the comparison fail.
    std::vector<std::string> statements;
  };
  // The six bond lists in parameter order: permanent, commissioned, temporary, interns,
  // apprentices, political agents. They are not arguments of the call but are read from the
  // parameter table, so each active list statement carries the same ones.
  const std::string lists = " | String 1,3 | String 2 | String 7 | String 6 | String 9 | String 8";
  // Thirteen placeholders, one for each parameter of the procedure: four values before the bond
  // lists, the six lists, and three after them.
  const char* ativo = "exec up_GP_LC131_Servidores_Ativo ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
  // Year 0 ignores the months and takes the widest range. Otherwise months 3 to 11 of 2023 become
  // 20230301 to 20231130. Codes 3 and 5 switch to the loan procedure, with direction -1 for both
  // ways and 1 for received. The quote in n'o arrives undoubled because it is bound, not pasted
  // into the statement.
  const Case cases[] = {
      {"all years", "1", "0", "1", "12",
       {std::string(ativo) + " | String DW_LC131 | String 19000101 | String n'o | String TODOS" + lists +
        " | String lc | Long 2 | String 99991231"}},
      {"a year", "1", "2023", "3", "11",
       {std::string(ativo) + " | String DW_LC131 | String 20230301 | String n'o | String TODOS" + lists +
        " | String lc | Long 2 | String 20231130"}},
      {"February of a leap year", "1", "2024", "02", "2",
       {std::string(ativo) + " | String DW_LC131 | String 20240201 | String n'o | String TODOS" + lists +
        " | String lc | Long 2 | String 20240229"}},
      {"loaned out and received", "3", "2023", "1", "2",
       {"exec up_GP_LC131_Servidores_cedidos_recebidos ?, ?, ?, ? | String 20230101 | String 20230228 | String n'o | "
        "Integer -1"}},
      {"received", "5", "2023", "1", "2",
       {"exec up_GP_LC131_Servidores_cedidos_recebidos ?, ?, ?, ? | String 20230101 | String 20230228 | String n'o | "
        "Integer 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = gp();
    // The trace has to be open before the call, as it supplies the statements compared below.
    db::TraceScope trace;
    g->GeraGestaoPessoas_ServidoresAtivos("", "DW_LC131", 1, "n'o", c.code, "TODOS", "2", "lc", 0, 0, c.ano,
                                          c.mes_inicial, c.mes_final);
    // The prefix stops before "_Ativo" so that it catches the loan procedure as well; a case that
    // called the wrong one of the two would show up here.
    EXPECT_EQ(sent(trace, "exec up_GP_LC131_Servidores"), c.statements);
    // strSQL keeps the statement with its placeholders and none of the values, which is the part
    // of the trace entry before the first " | ".
    EXPECT_EQ(g->strSQL, c.statements[0].substr(0, c.statements[0].find(" | ")));
  }
  // The bond lists come trimmed, "0" for Null or empty.
  wh.warehouse().exec("MASTER_DW", "UPDATE PAR_FOL_PAG_GES_PES SET COD_VIN_EFETIVOS = '  1, 3 ', "
                                   "COD_VIN_COMISSIONADOS = NULL, COD_VIN_TEMPORARIOS = '  ' WHERE DSC_NOM_BAN = 'DW_LC131';");
  auto g = gp();
  // Only the outer blanks go: '  1, 3 ' becomes "1, 3" with its inner blank kept. The blank-only
  // list is trimmed first and then counts as empty, so it also ends as "0".
  BondLists l = read_bond_lists(*g);
  EXPECT_EQ(l.efetivos, "1, 3");
  EXPECT_EQ(l.comissionados, "0");
  EXPECT_EQ(l.temporarios, "0");
  // strData selects the parameter row. A database name without a row is no error: all six lists
  // fall back to "0", joined below into "000000".
  g->strData = "DW_SEM_LINHA";
  l = read_bond_lists(*g);
  EXPECT_EQ(l.efetivos + l.comissionados + l.estagiarios + l.temporarios + l.agentes_politicos + l.menor_aprendiz,
            "000000");
}

TEST_F(StaffListsTest, CompetenceRanges) {
  struct Case {
    const char *ano, *inicial, *final_, *start, *end;
  };
  // The end is the real last day of the month: 2000 and 2024 have a 29 February, 1900 does not.
  // "2" and "02" mean the same month. Start and end are formed separately, so the text "x" shows
  // only in the start, and without padding.
  const Case cases[] = {
      {"0", "1", "12", "19000101", "99991231"}, {"2023", "1", "3", "20230101", "20230331"},
      {"2024", "2", "2", "20240201", "20240229"}, {"2023", "2", "2", "20230201", "20230228"},
      {"2000", "02", "02", "20000201", "20000229"}, {"1900", "2", "2", "19000201", "19000228"},
      {"2023", "x", "4", "2023x01", "20230430"},
  };
  // An object without strData is enough here, since the range comes from the three texts alone.
  GPClasse g;
  for (const Case& c : cases) {
    CompetenceRange r = competence_range(g, c.ano, c.inicial, c.final_);
    EXPECT_EQ(r.start, c.start) << c.ano << " " << c.inicial;
    EXPECT_EQ(r.end, c.end) << c.ano << " " << c.final_;
  }
}

TEST_F(StaffListsTest, ExportsReadBack) {
  // Kinds 1 to 3 each have to leave a file that is not empty; only kind 3 is searched as text,
  // with semicolons between its columns.
  for (int16_t tipo = 1; tipo <= 3; ++tipo) {
    SCOPED_TRACE(tipo);
    auto g = gp();
    std::string html = list(*g, "1", "TODOS", 1, 0, tipo);
    std::smatch m;
    // regex_match has to cover the whole output, so the answer is the file reference and nothing
    // else. It must be an ASSERT, because the captured name is used to open the file.
    ASSERT_TRUE(std::regex_match(html, m, std::regex("<div id='file'>files/([^<]+)</div>"))) << html;
    // The name is joined without a separator, so files() has to end in one.
    std::string path = wh.warehouse().files() + m[1].str();
    std::string file = testing::read_file(path);
    ASSERT_FALSE(file.empty()) << path;
    // The export reads through a procedure whose name begins the same way. The " ?" after the name
    // tells the two apart and shows that strSQL still holds the list statement.
    EXPECT_EQ(g->strSQL.rfind("exec up_GP_LC131_Servidores_Ativo ?", 0), 0u) << "the list call stays";
    if (tipo == 3) {
      // The entity name is the one stored under id 1, not the -1 row, and 2023/01 is the start of
      // the range although the list runs to February.
      EXPECT_NE(file.find("Tessaly - Quarvela - PREFEITURA DE TESTE - 2023/01"), std::string::npos) << file;
      EXPECT_NE(file.find("Nome;Matrícula;Cargo"), std::string::npos) << file;
      EXPECT_NE(file.find("00000123 / 1"), std::string::npos) << file;
    }
    EXPECT_FALSE(g->conexao().connBanco);
  }
  // All years: the title ends in 1900/01, an empty report gives the header alone.
  auto g = gp();
  // Year 0 turns into the start day 19000101, the key of the Null report row in the fixture.
  std::string html = g->GeraGestaoPessoas_ServidoresAtivos("", "DW_LC131", 1, "", "1", "TODOS", "0", "", 0, 3, "0",
                                                           "1", "12");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(html, m, std::regex("<div id='file'>files/([^<]+)</div>"))) << html;
  std::string file = testing::read_file(wh.warehouse().files() + m[1].str());
  EXPECT_NE(file.find("PREFEITURA DE TESTE - 1900/01"), std::string::npos) << file;
  // Kind 4: error 5, no file.
  html = list(*g, "1", "TODOS", 1, 0, 4);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Gestão de Pessoas / Servidores Ativos - 5 - ", 0), 0u) << html;
  // A unit without an entity row, and hostile unit names: the error text, nothing touched.
  wh.warehouse().exec("DW_LC131", "DELETE FROM GP_Dim_Empresa WHERE id_Empresa > 0;");
  // The delete leaves the -1 row in place, so this also shows that the placeholder entity is not
  // accepted as the unit's name.
  html = list(*g, "1", "TODOS", 1, 0, 1);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Gestão de Pessoas / Servidores Ativos - ", 0), 0u) << html;
  // The unit name becomes part of the statement as a database name, which can't be bound as a
  // parameter. Quoting is therefore checked in the text: inside brackets a ']' is doubled, so
  // DW]LC131 becomes [DW]]LC131] and stays one identifier.
  for (const char* unidade : {"DW]LC131", "x]; DROP TABLE t_ativos; --"}) {
    db::TraceScope trace;
    html = g->GeraGestaoPessoas_ServidoresAtivos("", unidade, 1, "", "1", "TODOS", "0", "", 0, 1, "2023", "1", "2");
    EXPECT_EQ(html.rfind("Um Erro Ocorreu: Gestão de Pessoas / Servidores Ativos - ", 0), 0u) << html;
    std::vector<std::string> q = sent(trace, "SELECT Nm_Empresa");
    // Stops the test before q[0] is read if no lookup was sent, and also shows that the failed
    // lookup is not repeated.
    ASSERT_EQ(q.size(), 1u);
    // The third character tells the two names apart: it is ']' in the first and ';' in the second.
    EXPECT_NE(q[0].find(std::string("FROM [") + (unidade[2] == ']' ? "DW]]LC131" : "x]]; DROP TABLE t_ativos; --") +
                        "].dbo.GP_Dim_Empresa"),
              std::string::npos)
        << q[0];
  }
  // The table still exists and holds the six fixture rows, so the second name was never run as a
  // statement.
  EXPECT_EQ(wh.warehouse().rows("DW_LC131", "SELECT COUNT(*) FROM t_ativos"), std::vector<std::string>{"6"});
}

// The same two rules for filter texts: what goes to the database is bound, what goes to the page
// is escaped. The bond name matches no row, so it is repeated in the message for an empty list.
TEST_F(StaffListsTest, HostileFiltersAreValues) {
  auto g = gp();
  db::TraceScope trace;
  std::string html = g->GeraGestaoPessoas_ServidoresAtivos("", "DW_LC131", 1, "' OR '1'='1", "9", "<i>x</i>", "0",
                                                           "", 0, 0, "2023", "1", "2");
  EXPECT_NE(html.find("Servidores &lt;i&gt;x&lt;/i&gt; com os filtros"), std::string::npos) << html;
  EXPECT_NE(sent(trace, "exec up_GP_LC131_Servidores_Ativo")[0].find("| String ' OR '1'='1 |"), std::string::npos);
}

// The switch between the two forms lives in MASTER_DW and the posts in DW_LC131, so each call
// depends on two databases.
class StaffingTableTest : public ::testing::Test {
 protected:
  PersonnelWarehouse wh;
  // The switch table starts empty and each case fills it. The posts include two rows for the same
  // post and regime, Null counts and a Null regime, so that both forms have something to add up
  // and something to leave blank.
  void SetUp() override {
    auto& w = wh.warehouse();
    w.exec("MASTER_DW", "CREATE TABLE PARAMETRIZACOES_PORTAL(B_QUADRO_VAGAS_DETALHES int);");
    w.exec("DW_LC131",
           "CREATE TABLE GP_Dim_CargoCAD(cd_Cargo int, ds_Cargo varchar(100), nr_LeiCargo varchar(20), dt_LeiCargo datetime);"
           "INSERT INTO GP_Dim_CargoCAD VALUES (10, 'PROFESSOR <I>', 'Lei 1/2001', '2001-03-05'), (20, 'MÉDICO', NULL, NULL),"
           " (30, 'GARI', 'Lei 9/1999', '1999-12-31');"
           "CREATE TABLE GP_Dim_QuadroVagas(dt_competencia text, cd_cargo int, ds_TipoCargo varchar(60),"
           " nr_vagasCriadas int, nr_vagasPreenchidas int);"
           "INSERT INTO GP_Dim_QuadroVagas VALUES ('20230131', 10, 'EFETIVO', 30, 25), ('20230131', 10, 'EFETIVO', 5, 5),"
           " ('20230131', 20, NULL, NULL, 3), ('20230131', 30, 'TEMPORÁRIO', 12, 12), ('20230131', 30, 'EFETIVO', 8, NULL);");
    // SUM skips Nulls: EFETIVO gives 30 + 5 + 8 = 43 created and 25 + 5 = 30 filled. The Null
    // regime forms a group of its own, with 3 filled and a Null instead of 0 for created.
    w.add_procedure("DW_LC131", "up_GP_LC131_QuadroVagas", "@in_Data",
                    "SELECT ds_TipoCargo AS Regime, SUM(nr_vagasCriadas) AS VagasCriadas,"
                    " SUM(nr_vagasPreenchidas) AS VagasPreenchidas FROM GP_Dim_QuadroVagas"
                    " WHERE dt_competencia = @in_Data GROUP BY ds_TipoCargo ORDER BY ds_TipoCargo");
  }
  std::shared_ptr<GPClasse> gp() { return testing::personnel_gp(); }
};

TEST_F(StaffingTableTest, BothFormsByTheSwitch) {
  struct Case {
    const char* what;
    const char* rows;  // the switch table's rows, or nullptr for none
    const char* golden;
  };
  // Only a number other than 0 selects the detailed form, so -1 counts as on. A missing row and a
  // Null both mean off.
  const Case cases[] = {
      {"no row", nullptr, "quadro_resumido"},
      {"Null", "(NULL)", "quadro_resumido"},
      {"0", "(0)", "quadro_resumido"},
      {"1", "(1)", "quadro_detalhado"},
      {"-1", "(-1)", "quadro_detalhado"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The delete comes first because all cases share one warehouse; otherwise the row of an
    // earlier case would still be there.
    wh.warehouse().exec("MASTER_DW", std::string("DELETE FROM PARAMETRIZACOES_PORTAL;") +
                                         (c.rows ? std::string("INSERT INTO PARAMETRIZACOES_PORTAL VALUES ") + c.rows + ";" : ""));
    auto g = gp();
    db::TraceScope trace;
    std::string html = g->GeraGestaoPessoasQuadroPessoal("20230131", "ignorada", 0, 0);
    // Several cases share one golden file, which is how they are shown to be equal. A run that
    // rewrites the files replaces it on each pass, so only a normal run compares them.
    expect_golden(c.golden, html);
    EXPECT_FALSE(g->conexao().connBanco);
    EXPECT_FALSE(g->conexao_parametros().connBanco);
    bool detailed = std::string(c.golden) == "quadro_detalhado";
    // The detailed form sends a query of its own, the summary calls the procedure. The comparison
    // is exact, down to the mixed case of the alias in the query text.
    EXPECT_EQ(g->strSQL.rfind(detailed ? "SELECT c.cd_Cargo, C.ds_Cargo" : "exec up_GP_LC131_QuadroVagas ?", 0), 0u)
        << g->strSQL;
    // Both the switch and the table have to be read, which takes at least two statements. The
    // ASSERT also protects back() below from an empty trace.
    ASSERT_EQ(trace.entries().size() >= 2, true);
    // The table query comes last and binds the competence alone.
    EXPECT_EQ(trace.entries().back().params, std::vector<Variant>{Variant("20230131")});
  }
}

TEST_F(StaffingTableTest, EmptyUnreachableAndExport) {
  auto g = gp();
  for (int16_t tipo : {0, 1}) {
    std::string html = g->GeraGestaoPessoasQuadroPessoal("19990101", "", 0, tipo);
    // An empty competence is a normal answer: the output begins with the table, not with an error
    // text, and the message stands inside it.
    EXPECT_EQ(html.rfind("<table", 0), 0u);
    EXPECT_NE(html.find("Não há informações."), std::string::npos);
  }
  // Here the export returns the bare path of the file, unlike the active list, which wraps its
  // name in a div.
  std::string path = g->GeraGestaoPessoasQuadroPessoal("20230131", "", 0, 2);
  EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  EXPECT_NE(testing::read_file(path).find("Vagas Preenchidas"), std::string::npos);
  // Removing the database file makes the switch unreadable. This stays at the end, since the calls
  // above need it.
  std::remove(wh.warehouse().path_of("MASTER_DW").c_str());
  // An unreadable switch is not treated like a missing row: the call ends in its error text and
  // does not fall back to the summary.
  std::string html = g->GeraGestaoPessoasQuadroPessoal("20230131", "", 0, 0);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Gestão de Pessoas / Quadro de Pessoal - ", 0), 0u) << html;
  // The failed call has to release both connections too, not just the one that could not be used.
  EXPECT_FALSE(g->conexao().connBanco);
  EXPECT_FALSE(g->conexao_parametros().connBanco);
}

class RetiredListTest : public ::testing::Test {
 protected:
  PersonnelWarehouse wh;
  // The people differ in their pay data: BRUNO has only zeros, CARLA two posts with 7000 and 3000
  // as base, and DANIEL a bond dated 2022/12 and an admission day that GP_Dim_Tempo lacks.
  // GP_Fato_LC131 is dropped first because the shared warehouse already has one, and this list
  // needs its own columns.
  void SetUp() override {
    auto& w = wh.warehouse();
    w.exec("DW_LC131",
           "CREATE TABLE t_inativos(Matricula, Nome varchar(100), Contrato int, Cargo varchar(100),"
           " DataAposentadoria datetime, RegimeAposentadoria varchar(60));"
           "INSERT INTO t_inativos VALUES (123, 'ANA <b>APOSENTADA</b>', 1, 'PROFESSORA', '2010-05-03', 'RPPS'),"
           " (1234567890, 'BRUNO SEM PAGAMENTO', 1, 'GARI', '2011-01-01', 'RGPS'),"
           " (55, 'CARLA DOIS CARGOS', NULL, 'MÉDICA', NULL, NULL),"
           " (66, 'DANIEL SEM VÍNCULO', 2, 'JARDINEIRO', '2009-09-09', 'RGPS');"
           "DROP TABLE GP_Fato_LC131;"
           "CREATE TABLE GP_Fato_LC131(dt_Competencia int, id_Pessoa int, id_Lotacao int, id_CargoCAD int,"
           " dt_Admissao int, vl_Base money, vl_Base13 money, vl_Proventos money, vl_Proventos13 money,"
           " vl_Vantagens money, vl_Vantagens13 money, vl_Descontos money, vl_Descontos13 money, vl_Liquido money,"
           " vl_Liquido13 money);"
           "INSERT INTO GP_Fato_LC131 VALUES"
           " (20230131, 1, 1, 1, 19900102, 2000, 0, 2000, 0, 100, 0, 220, 0, 1880, 0),"
           " (20230131, 2, 1, 1, 19900102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
           " (20230131, 3, 1, 2, 19950203, 7000, 0, 1000, NULL, 0, 0, 700, 0, 6300, 0),"
           " (20230131, 3, 1, 3, 19950203, 3000, 0, 3000, 0, 0, 0, 300, 0, 2700, 0),"
           " (20230131, 4, 1, 1, 19800405, 1500, 0, 1500, 0, 0, 0, 150, 0, 1350, 0);"
           "CREATE TABLE GP_Dim_Lotacao(id_Lotacao int, nm_Lotacao text);"
           "INSERT INTO GP_Dim_Lotacao VALUES (-1, 'NI'), (1, 'INATIVOS');"
           "CREATE TABLE GP_Dim_Pessoa(id_Pessoa int, cd_Matricula int, nm_Pessoa varchar(100), cd_VinculoEmpregaticio int);"
           "INSERT INTO GP_Dim_Pessoa VALUES (1, 123, 'ANA <b>APOSENTADA</b>', 10), (2, 1234567890, 'BRUNO', 10),"
           " (3, 55, 'CARLA DOIS CARGOS', 10), (4, 66, 'DANIEL SEM VÍNCULO', 11);"
           "CREATE TABLE GP_Dim_VinculoEmpregaticio(cd_VinculoEmpregaticio int, ds_VinculoEmpregaticio text, nr_Ano int,"
           " nr_Mes int);"
           "INSERT INTO GP_Dim_VinculoEmpregaticio VALUES (10, 'APOSENTADO', 2023, 1), (11, 'PENSIONISTA', 2022, 12);"
           "CREATE TABLE GP_Dim_CargoCAD(id_CargoCAD int, cd_Cargo int, ds_Cargo text);"
           "INSERT INTO GP_Dim_CargoCAD VALUES (1, 5, 'A'), (2, 20, 'B'), (3, 10, 'C');"
           "CREATE TABLE GP_Dim_Tempo(id_DiaMesAno int, dt_DiaMesAno datetime);"
           "INSERT INTO GP_Dim_Tempo VALUES (20230131, '2023-01-31'), (19900102, '1990-01-02'), (19950203, '1995-02-03');");
    // Only the competence 20230131 returns people, so any other day gives the empty list without
    // touching the data.
    w.add_procedure("DW_LC131", "up_GP_LC131_Servidores_Inativos", "@Unidade, @in_Data, @Nome",
                    "SELECT Matricula, Nome, Contrato, Cargo, DataAposentadoria, RegimeAposentadoria FROM t_inativos"
                    " WHERE @in_Data = '20230131' AND @Nome IS NOT NULL AND @Unidade IS NOT NULL ORDER BY rowid");
  }
};

TEST_F(RetiredListTest, ListToTheCharacter) {
  auto g = std::make_shared<GPClasse>();
  // The unit sent to the procedure is this value; the "x" passed as the second argument does not
  // appear among the bound ones.
  g->strData = "DW_LC131";
  db::TraceScope trace;
  std::string html = g->GeraGestaoPessoas_ServidoresInativos("20230131", "x", "n'o", 2, 0);
  expect_golden("inativos", html);
  EXPECT_EQ(g->strSQL, "exec up_GP_LC131_Servidores_Inativos ?, ?, ?");
  std::vector<std::string> calls = sent(trace, "exec up_GP_LC131_Servidores_Inativos");
  EXPECT_EQ(calls, std::vector<std::string>{"exec up_GP_LC131_Servidores_Inativos ?, ?, ?"
                                            " | String DW_LC131 | String 20230131 | String n'o"});
  std::vector<std::string> pay = sent(trace, "SELECT DP.nm_Pessoa");
  // One pay query for each of the four people, although the page size is 2: the page does not
  // limit how many are read.
  ASSERT_EQ(pay.size(), 4u);
  // The competence is split for the pay query: 20230131 is sent as year 2023, month 01 and the
  // full day, followed by the registration of the first person.
  EXPECT_NE(pay[0].find(" | String 2023 | String 01 | String 20230131 | String 123"), std::string::npos) << pay[0];
  // The competence is compared with the day column itself, not a text of it.
  EXPECT_NE(pay[0].find(" AND DTref.dt_DiaMesAno = ? AND "), std::string::npos) << pay[0];
  EXPECT_EQ(pay[0].find("CONVERT(varchar(8)"), std::string::npos) << pay[0];
  // The page size is held outside the object and outlives the call. It has to be checked here,
  // before the later calls pass 0.
  EXPECT_EQ(items_per_page(), 2);
  EXPECT_FALSE(g->conexao().connBanco);
  for (int16_t tipo : {0, 1}) {
    html = g->GeraGestaoPessoas_ServidoresInativos("20240131", "x", "", 0, tipo);
    EXPECT_EQ(html.rfind("<table", 0), 0u);
    EXPECT_NE(html.find("Não há informações."), std::string::npos);
  }
  EXPECT_EQ(g->GeraGestaoPessoas_ServidoresInativos("20230131", "", "", 0, 3).rfind(wh.warehouse().files(), 0), 0u);
  // The list procedure does not use this table, so the people are still found and the pay query
  // fails afterwards. The whole answer then becomes the error text, with no part of the list
  // before it.
  wh.warehouse().exec("DW_LC131", "DROP TABLE GP_Dim_Tempo;");
  html = g->GeraGestaoPessoas_ServidoresInativos("20230131", "x", "", 0, 0);
  EXPECT_EQ(html.rfind("Um Erro Ocorreu: Gestão de Pessoas / Servidores Inativos - ", 0), 0u) << html;
}

// The same list whatever form the warehouse stores its days in: the
// competence meets the day column as a date, not as a text.
TEST_F(RetiredListTest, SameListWhateverFormTheDaysAreStoredIn) {
  for (const testing::DateForm& form : testing::kDateForms) {
    SCOPED_TRACE(form.name);
    // The stored days are rewritten in the same warehouse on each pass, so every form starts from
    // the one before it.
    testing::store_dates_as(wh.warehouse(), "DW_LC131", form);
    auto g = std::make_shared<GPClasse>();
    g->strData = "DW_LC131";
    // Same arguments and same golden file as the test above, so each form has to give the
    // identical page. When the golden files are being rewritten this proves nothing; the
    // comparison needs a normal run.
    expect_golden("inativos", g->GeraGestaoPessoas_ServidoresInativos("20230131", "x", "n'o", 2, 0));
  }
}

}  // namespace
}  // namespace lumetra
