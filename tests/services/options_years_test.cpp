// The year, payroll-date and database lists: rows, no rows, the TODOS entry,
// the error endings, what each sends, and the three answers other parts of
// the component rely on (the configured databases of an area, the
// accounting database of a year, the first emergency year).
#include "option_lists_cases.h"
#include "platform/variant/error.h"
#include "services/option_lists.h"

namespace lumetra::testing {
namespace {

using V = std::vector<Variant>;

using OptionListsYears = OptionListsTest;

// The id of an entry is not always the text shown. Payroll dates use year, month and day as the
// id, so 5 March 2015 becomes 20150305 with the text 03/2015, and 20 March shares that text under
// another id. The revenue years carry the database name as the id of every entry. Members also
// differ on failure: RetornaDatasAR answers with a message, while the payroll, revenue and
// contract lists raise.
TEST_F(OptionListsYears, YearsOfAWarehouse) {
  // Years and dates of the payroll share this source. A row with a Null tp_Calculo is left out
  // too, because a Null comparison is not true.
  const std::string payroll =
      "FROM GP_Dim_FolhaDetalhada WHERE dt_Competencia IS NOT NULL AND tp_Calculo <> 10";
  run({
      {"tax years with facts", "RetornaDatasAR", V{"DW_A", "AR_Dim_Tempo", "AR_Fato_Arrecadacao", "dt_Arrecadacao"},
       "DW_EMPTY", text(dados({{"2015", "2015"}, {"2014", "2014"}})),
       Sent{"DW_A",
            "SELECT DISTINCT t.nr_Ano FROM [AR_Dim_Tempo] t INNER JOIN [AR_Fato_Arrecadacao] f "
            "ON f.[dt_Arrecadacao] = t.id_DiaMesAno WHERE t.nr_Ano IS NOT NULL ORDER BY t.nr_Ano DESC",
            {}}},
      {"no rows", "RetornaDatasAR", V{"DW_EMPTY", "AR_Dim_Tempo", "AR_Fato_Arrecadacao", "dt_Arrecadacao"}, "DW_A",
       text(kNoEntries)},
      {"error", "RetornaDatasAR", V{"DW_A", "AR_Dim_Tempo", "Nothing", "dt_Arrecadacao"}, "DW_A",
       error_lead("Um Erro Ocorreu: (AR_Dim_Tempo|Nothing|dt_Arrecadacao) ")},
      {"payroll years, TODOS first", "RetornaAnosGP", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"0", "TODOS"}, {"2015", "2015"}, {"2014", "2014"}})),
       Sent{"DW_A", "SELECT DISTINCT YEAR(dt_Competencia) AS dt_Competencia " + payroll + " ORDER BY dt_Competencia DESC",
            {}},
       "SELECT DISTINCT YEAR(dt_Competencia) AS dt_Competencia " + payroll + " ORDER BY dt_Competencia DESC"},
      {"one year: no TODOS", "RetornaAnosGP", V{"DW_A", "2015"}, "DW_EMPTY", text(dados({{"2015", "2015"}})),
       Sent{"DW_A",
            "SELECT DISTINCT YEAR(dt_Competencia) AS dt_Competencia " + payroll +
                " AND YEAR(dt_Competencia) >= CAST(? AS INT) ORDER BY dt_Competencia DESC",
            {"2015"}}},
      {"no rows", "RetornaAnosGP", V{"DW_EMPTY"}, "DW_A", text(kNoEntries)},
      {"error", "RetornaAnosGP", V{"NO_SUCH_DB"}, "DW_A", raises()},
      {"payroll dates: same month, ids differ by day", "RetornaDatasGP", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"20150320", "03/2015"}, {"20150305", "03/2015"}, {"20141205", "12/2014"}})),
       Sent{"DW_A",
            "SELECT DISTINCT YEAR(dt_Competencia) AS ano, MONTH(dt_Competencia) AS mes, DAY(dt_Competencia) AS dia " +
                payroll + " ORDER BY ano DESC, mes DESC, dia DESC",
            {}}},
      {"from a year", "RetornaDatasGP", V{"DW_A", "2015"}, "DW_EMPTY",
       text(dados({{"20150320", "03/2015"}, {"20150305", "03/2015"}}))},
      {"error", "RetornaDatasGP", V{"NO_SUCH_DB"}, "DW_A", raises()},
      {"revenue years of an entity id's database", "RetornaDatasCP", V{"2015|DW_A|", "ignored"}, "DW_EMPTY",
       text(dados({{"DW_A", "2014"}, {"DW_A", "2015"}})),
       Sent{"DW_A",
            "SELECT DISTINCT LEFT(CONVERT(varchar(10), dt_Movimento), 4) AS dt_Movimento "
            "FROM CP_Fato_MovimentoReceita ORDER BY dt_Movimento",
            {}}},
      {"a database name alone", "RetornaDatasCP", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"DW_A", "2014"}, {"DW_A", "2015"}}))},
      {"no rows", "RetornaDatasCP", V{"DW_EMPTY"}, "DW_A", text(kNoEntries)},
      {"error", "RetornaDatasCP", V{"NO_SUCH_DB"}, "DW_A", raises()},
      {"contract years after 2000", "RetornaExerciciosAG", {}, "DW_A", text("2014#2014|2015#2015|"),
       Sent{"DW_A",
            "SELECT DISTINCT LEFT(CONVERT(varchar(10), dt_Emissao), 4) AS AnoExercicio FROM LC_Fato_ContratoProcessos "
            "WHERE CAST(LEFT(CONVERT(varchar(10), dt_Emissao), 4) AS INT) > 2000 ORDER BY AnoExercicio",
            {}}},
      {"no rows", "RetornaExerciciosAG", {}, "DW_EMPTY", text("")},
      {"error", "RetornaExerciciosAG", {}, "NO_SUCH_DB", raises()},
      {"personnel years", "RetornaExerciciosGP", {}, "DW_A", text("2014#2014|2015#2015|"),
       Sent{"DW_A",
            "SELECT DISTINCT YEAR(t.dt_DiaMesAno) AS AnoExercicio FROM GP_Dim_Tempo t "
            "INNER JOIN GP_Fato_LC131 f ON f.dt_Competencia = t.id_DiaMesAno AND t.nr_Mes IS NOT NULL "
            "ORDER BY AnoExercicio",
            {}}},
      {"the same list", "RetornaExerciciosCP", {}, "DW_A", text("2014#2014|2015#2015|")},
      {"no rows", "RetornaExerciciosCP", {}, "DW_EMPTY", text("")},
      {"error", "RetornaExerciciosGP", {}, "NO_SUCH_DB", raises()},
  });
}

// These lists read the catalogue and not a warehouse. Most cases give MASTER_DW as the object's
// database, but RetornaExercicios is run with DW_EMPTY and must still send its statement to
// MASTER_DW.
TEST_F(OptionListsYears, CatalogueLists) {
  // The joins lead from a schedule through its jobs to the target database, so a database loaded
  // by several schedules or jobs gives several rows. There is no DISTINCT, which is why 2015 is
  // expected twice. The two members that use this text differ in the ORDER BY added to it.
  const std::string loads =
      "SELECT a.EXERCICO_ANO FROM AGENDAMENTO a "
      "INNER JOIN CONFIG_TRABALHO_AGENDAMENTO c ON c.ID_AGENDAMENTO = a.ID_AGENDAMENTO "
      "INNER JOIN TRABALHO t ON t.ID_TRABALHO = c.ID_TRABALHO "
      "INNER JOIN DBDESTINO d ON d.ID_DBDESTINO = t.ID_DBDESTINO WHERE d.NM_DBDESTINO = ?";
  // RetornaDatabase returns one bare name, or an empty string when the area has none, although
  // area 1 holds several databases. RetornaExercicios reduces 2015|DW_A| to DW_A before binding
  // it, then uses that name as the id and the year as the text. An unknown database is an empty
  // list and not an error.
  run({
      {"first database of an area", "RetornaDatabase", V{"1"}, "MASTER_DW", text("DW_GP"),
       Sent{"MASTER_DW", "SELECT NM_DBDESTINO FROM DBDESTINO WHERE TP_TIPODW = 1 AND ID_AREA = ?", {"1"}},
       "SELECT NM_DBDESTINO FROM DBDESTINO WHERE TP_TIPODW = 1 AND ID_AREA = ?"},
      {"no database", "RetornaDatabase", V{"7"}, "MASTER_DW", text("")},
      {"error", "RetornaDatabase", V{"1"}, "NO_SUCH_DB", raises()},
      {"financial years, always from MASTER_DW", "RetornaExercicios", V{"2015|DW_A|"}, "DW_EMPTY",
       text(dados({{"DW_A", "2015"}})),
       Sent{"MASTER_DW",
            "SELECT NM_PROPRIETARIO, DT_ANOEXERCICIO, NM_DBDESTINO FROM DBDESTINO WHERE NM_DBDESTINO = ? "
            "ORDER BY DT_ANOEXERCICIO DESC",
            {"DW_A"}}},
      {"unknown database", "RetornaExercicios", V{"DW_X"}, "DW_EMPTY", text(kNoEntries)},
      {"load years, newest first, repeats kept", "RetornaAnosdeCargaAG", V{"DW_A"}, "MASTER_DW",
       text(dados({{"2015", "2015"}, {"2015", "2015"}, {"2014", "2014"}})),
       Sent{"MASTER_DW", loads + " ORDER BY a.EXERCICO_ANO DESC", {"DW_A"}}, loads + " ORDER BY a.EXERCICO_ANO DESC"},
      {"no rows", "RetornaAnosdeCargaAG", V{"DW_A"}, "MASTER_EMPTY", text(kNoEntries)},
      {"error", "RetornaAnosdeCargaAG", V{"DW_A"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: ")},
      {"load years in the database's order", "RetornaDatasCM", V{"DW_A"}, "MASTER_DW",
       text(dados({{"2014", "2014"}, {"2015", "2015"}, {"2015", "2015"}})), Sent{"MASTER_DW", loads, {"DW_A"}}},
      {"error", "RetornaDatasCM", V{"DW_A"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: (Recuperar Ano)")},
  });
}

// The answer joins two halves: databases whose owner is a default entity of the portal, marked 0
// in ordem, and those of other owners, marked 1. Sorting by year first and ordem second puts the
// default entity ahead only within the same year.
TEST_F(OptionListsYears, ConfiguredDatabasesOfAnArea) {
  // The text ends in AND, so each half has to add its owner condition, and each half brings its
  // own placeholder: area 1 is bound twice. EXISTS keeps a database to one row however many
  // CONFIGDB rows point to it, where a join would repeat it.
  const std::string configured =
      "FROM DBDESTINO d WHERE d.TP_TIPODW = 1 AND d.ID_AREA = ? "
      "AND EXISTS (SELECT 1 FROM CONFIGDB c WHERE c.ID_DBDESTINO = d.ID_DBDESTINO) AND ";
  // The Câmara rows stand although the portal's parameters also hold a Null
  // default entity (with NOT IN they would all vanish); the database without
  // owner belongs to neither half.
  const std::string area1 = "PREFEITURA DE VARELO#DW_GP|CÂMARA DE VARELO#DW_GP_CAMARA|PREFEITURA DE VARELO#DW_GP2014|";
  // Area 4 writes year#database#owner(year)#owner, while areas 1 and 3 write owner#database. In
  // area 4 DW_A and DW_CAMARA are both of 2015, so ordem decides between them, and DW_A2014
  // follows although its owner is the default entity. Year 0 is still listed, at the end. Areas 5,
  // 0 and 9 give an empty string, but an area that is no number raises.
  run({
      {"area 1: owner in capitals and database", "RetornaTodosDatabases", V{"1"}, "MASTER_DW", text(area1),
       Sent{"MASTER_DW",
            "SELECT d.NM_PROPRIETARIO, d.DT_ANOEXERCICIO, d.NM_DBDESTINO, 0 AS ordem " + configured +
                "d.NM_PROPRIETARIO IN (SELECT p.ENTIDADE_PADRAO FROM PARAMETRIZACOES_PORTAL p) "
                "UNION ALL SELECT d.NM_PROPRIETARIO, d.DT_ANOEXERCICIO, d.NM_DBDESTINO, 1 AS ordem " +
                configured +
                "d.NM_PROPRIETARIO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PARAMETRIZACOES_PORTAL p "
                "WHERE p.ENTIDADE_PADRAO = d.NM_PROPRIETARIO) ORDER BY DT_ANOEXERCICIO DESC, ordem",
            {"1", "1"}}},
      {"porAno changes nothing", "RetornaTodosDatabases", V{"1", true}, "MASTER_DW", text(area1)},
      {"area 4: four fields, owner's case kept", "RetornaTodosDatabases", V{"4"}, "MASTER_DW",
       text("2015#DW_A#PREFEITURA DE VARELO(2015)#PREFEITURA DE VARELO|"
            "2015#DW_CAMARA#CÂMARA DE VARELO(2015)#CÂMARA DE VARELO|"
            "2014#DW_A2014#PREFEITURA DE VARELO(2014)#PREFEITURA DE VARELO|"
            "0#DW_ZERO#Autarquia Municipal(0)#Autarquia Municipal|")},
      {"area 3", "RetornaTodosDatabases", V{"3"}, "MASTER_DW", text("PREFEITURA DE VARELO#DW_LC131_FC2015|")},
      {"area 5 writes nothing", "RetornaTodosDatabases", V{"5"}, "MASTER_DW", text("")},
      {"area 0", "RetornaTodosDatabases", V{"0"}, "MASTER_DW", text("")},
      {"area 9", "RetornaTodosDatabases", V{"9"}, "MASTER_DW", text("")},
      {"no rows", "RetornaTodosDatabases", V{"1"}, "MASTER_EMPTY", text("")},
      {"not a 16-bit integer", "RetornaTodosDatabases", V{"abc"}, "MASTER_DW", raises()},
      {"error", "RetornaTodosDatabases", V{"1"}, "NO_SUCH_DB", raises()},
  });
}

// One lookup has two ways to end in failure: the member RetornaBANCOCP turns an error into text,
// and accounting_database_of_year lets it through. A caller that uses the answer as a database
// name needs the second form.
TEST_F(OptionListsYears, AccountingDatabaseOfAYear) {
  // This gives 2012 a row in area 4 whose name is Null. It differs from 2013, which has no row at
  // all and yields an empty string without any error.
  w.exec("MASTER_DW", "INSERT INTO DBDESTINO VALUES (20, NULL, 'PREFEITURA DE VARELO', 2012, 1, 4);");
  run({
      {"first database of the year", "RetornaBANCOCP", V{"2015"}, "MASTER_DW", text("DW_A"),
       Sent{"MASTER_DW", "SELECT NM_DBDESTINO FROM DBDESTINO WHERE ID_AREA = 4 AND DT_ANOEXERCICIO = ?", {"2015"}}},
      {"no database", "RetornaBANCOCP", V{"2013"}, "MASTER_DW", text("")},
      {"a Null name is an error", "RetornaBANCOCP", V{"2012"}, "MASTER_DW",
       text(std::string("Um Erro Ocorreu: (2012) 94 - ") + error_description(94))},
      {"error", "RetornaBANCOCP", V{"2015"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: (2015) ")},
  });
  // The component's own callers get the error itself, never its text in
  // place of a database name.
  Funcoes f;
  // The function takes the connection and the database from the object, so both must be set before
  // the first call.
  f.strConn = "local";
  f.strData = "MASTER_DW";
  EXPECT_EQ(accounting_database_of_year(f, "2015"), "DW_A");
  EXPECT_EQ(accounting_database_of_year(f, "2013"), "");
  try {
    accounting_database_of_year(f, "2012");
    // Reached only if the call returns normally, which would mean the Null name passed unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidNull);
  }
  // Checked after the call that threw, so the error path has to close the connection as well.
  EXPECT_EQ(f.conexao().connBanco, nullptr);
}

// The member takes connection type, connection and database as arguments. Its query is an
// aggregate and so returns one row even from an empty table.
TEST_F(OptionListsYears, FirstEmergencyYear) {
  ObjectRef obj = hosting::create("Lumetra.Funcoes");
  auto& f = dynamic_cast<Funcoes&>(*obj);
  // These two values are decoys: with them in use the call would fail or answer 0 instead of 2013.
  f.strConn = "ignored";
  f.strData = "DW_EMPTY";
  // It has to exist before the call, or the statement would not be recorded.
  db::TraceScope trace;
  std::vector<Variant> args{int16_t{3}, "local", "DW_A"};
  Variant year = hosting::call(f, "RetMinAnoFatoProcesso", args);
  EXPECT_EQ(year, Variant(int16_t{2013}));
  EXPECT_EQ(args, (std::vector<Variant>{int16_t{3}, "local", "DW_A"}));  // read only
  // The first argument stays on the object as its connection type after the call.
  EXPECT_EQ(f.conexao().tpConn, 3);
  EXPECT_EQ(f.conexao().connBanco, nullptr);
  // Besides pinning the count to one statement, this guards the index on the next line.
  ASSERT_EQ(trace.entries().size(), 1u);
  EXPECT_EQ(trace.entries()[0].database, "DW_A");
  EXPECT_EQ(f.strSQL,
            "SELECT ISNULL(MIN(LEFT(CONVERT(varchar(20), dt_Expedicao), 4)), 0) AS AnoExpedicao FROM "
            "[LC_Fato_ProcessoContratos] WHERE dt_Expedicao > 0 AND id_situacaoEmergencia = 1");

  // MIN over no rows is Null and ISNULL makes it 0, so 0 stands for no emergency process rather
  // than for a failure.
  args = {int16_t{0}, "local", "DW_EMPTY"};
  EXPECT_EQ(hosting::call(f, "RetMinAnoFatoProcesso", args), Variant(int16_t{0}));
  // A database that cannot be opened raises instead of answering 0, so the two outcomes stay
  // distinct.
  args = {int16_t{0}, "local", "NO_SUCH_DB"};
  EXPECT_THROW(hosting::call(f, "RetMinAnoFatoProcesso", args), Error);
  EXPECT_EQ(f.conexao().connBanco, nullptr);
}

}  // namespace
}  // namespace lumetra::testing
