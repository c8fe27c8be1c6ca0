// The accounting and general option lists, member by member: rows, no rows,
// fixed entries, the error ending, and the statement, bound values and
// database each one sends.
#include <ctime>

#include "core/module_connection.h"
#include "option_lists_cases.h"
#include "platform/variant/error.h"
#include "support/date_forms.h"

namespace lumetra::testing {
namespace {

using V = std::vector<Variant>;


using OptionListsAccounting = OptionListsTest;

// These three members take no arguments and read the database named by strData. A failed
// connection gives the same empty text as a database without rows, so a caller cannot tell the two
// apart from the result. Two of the lists end with a bar and BuscaEstruturaNiveisReceita does not;
// that difference is part of the expected text. Quotes and markup in unit names come through
// unescaped, as the delimited form writes them.
TEST_F(OptionListsAccounting, ListsForTheDefaultDocument) {
  // The values of a case go by position: what, member, args, strData, expected result, statement
  // sent, strSQL afterwards. strSQL must hold the bare statement, while the trace holds the same
  // statement with the snapshot line in front. A case that leaves out the Sent part does not check
  // its statement at all.
  run({
      {"rows", "BuscaTdasUgsFinanceira", {}, "DW_A",
       text("1A#Prefeitura#DW_A|2#Secretaria \"Nova\" <b> & Cia#DW_A|9#Câmara#DW_CAMARA|"),
       Sent{"DW_A", "exec up_BuscaTdasUgsFinanceira", {}}, "exec up_BuscaTdasUgsFinanceira"},
      {"no rows", "BuscaTdasUgsFinanceira", {}, "DW_EMPTY", text("")},
      {"error", "BuscaTdasUgsFinanceira", {}, "NO_SUCH_DB", text("")},
      {"rows, no bar after the last", "BuscaEstruturaNiveisReceita", {}, "DW_A", text("1#Categoria|2#Origem|3#Espécie"),
       Sent{"DW_A", "exec up_EstruturaNiveisReceita", {}}, "exec up_EstruturaNiveisReceita"},
      {"no rows", "BuscaEstruturaNiveisReceita", {}, "DW_EMPTY", text("")},
      {"error", "BuscaEstruturaNiveisReceita", {}, "NO_SUCH_DB", text("")},
      {"rows", "BuscaEstruturaNiveisDespesa", {}, "DW_A", text("1#Categoria|2#Grupo|"),
       Sent{"DW_A", "exec up_EstruturaNiveisDespesa", {}}, "exec up_EstruturaNiveisDespesa"},
      {"no rows", "BuscaEstruturaNiveisDespesa", {}, "DW_EMPTY", text("")},
      {"error", "BuscaEstruturaNiveisDespesa", {}, "NO_SUCH_DB", text("")},
  });
}

// Table and column names cannot be bound as parameters, so they stand in the statement inside
// brackets, with a closing bracket doubled: "CP_Dim_Tempo] t; --" becomes [CP_Dim_Tempo]] t; --],
// still one name. No such table exists, so the call ends in the error text, which repeats the
// three arguments joined by bars.
TEST_F(OptionListsAccounting, YearsAsOptionElements) {
  // Order matters here: time table, fact table, then the fact table's date column, which is joined
  // to t.id_DiaMesAno.
  const V args{"CP_Dim_Tempo", "CP_Fato_MovimentoReceita", "dt_Movimento"};
  // A plain year is written without quotes around the value attribute. A text with a blank or
  // markup gets quotes and entities, so "2015 onclick=alert(1)" stays one value and does not start
  // a second attribute.
  run({
      {"rows, newest first", "ConsultaAno", args, "DW_A",
       text("<option value=2015>2015</option><option value=2014>2014</option>"),
       Sent{"DW_A",
            "SELECT DISTINCT t.nr_Ano FROM [CP_Dim_Tempo] t INNER JOIN [CP_Fato_MovimentoReceita] f "
            "ON f.[dt_Movimento] = t.id_DiaMesAno WHERE t.nr_Ano IS NOT NULL ORDER BY t.nr_Ano DESC",
            {}}},
      {"no rows", "ConsultaAno", args, "DW_EMPTY", text("")},
      {"error", "ConsultaAno", args, "NO_SUCH_DB",
       error_lead("Um Erro Ocorreu: (CP_Dim_Tempo|CP_Fato_MovimentoReceita|dt_Movimento) ")},
      {"a name with a bracket stays one quoted name", "ConsultaAno", V{"CP_Dim_Tempo] t; --", "x", "y"}, "DW_A",
       error_lead("Um Erro Ocorreu: (CP_Dim_Tempo] t; --|x|y) "),
       Sent{"DW_A",
            "SELECT DISTINCT t.nr_Ano FROM [CP_Dim_Tempo]] t; --] t INNER JOIN [x] f ON f.[y] = t.id_DiaMesAno "
            "WHERE t.nr_Ano IS NOT NULL ORDER BY t.nr_Ano DESC",
            {}}},
      {"warehouse texts are inert", "ConsultaAno", V{"XX_Dim_Tempo", "XX_Fato", "dia"}, "DW_A",
       text("<option value=\"&lt;b&gt;&quot;&amp;&lt;/b&gt;\">&lt;b&gt;&quot;&amp;&lt;/b&gt;</option>"
            "<option value=\"2015 onclick=alert(1)\">2015 onclick=alert(1)</option>")},
  });
}

// The selected year follows the clock, so the expected text is built at run time and the fixture
// needs a row for the present year.
TEST_F(OptionListsAccounting, CurrentYearIsSelected) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Local time is used, and tm_year counts from 1900: a tm_year of 125 gives "2025".
  localtime_r(&now, &local);
  std::string year = std::to_string(local.tm_year + 1900);
  // The time row and the fact row share the key 1, so the join finds the new year. Both must be in
  // place before run() makes the call.
  w.exec("DW_A", "INSERT INTO AR_Dim_Tempo VALUES (1, " + year + "); INSERT INTO AR_Fato_Arrecadacao VALUES (1);");
  // Years come newest first, so the inserted year precedes the fixture's 2015 and 2014. It alone
  // carries the selected attribute.
  run({{"current year", "ConsultaAno", V{"AR_Dim_Tempo", "AR_Fato_Arrecadacao", "dt_Arrecadacao"}, "DW_A",
        text("<option value=" + year + " selected>" + year +
             "</option><option value=2015>2015</option><option value=2014>2014</option>")}});
}

// Here strData names the catalogue and the argument is the database to look up. The argument
// travels as a bound value, so "x' OR 1=1 --" is compared as a name, matches no row and gives
// empty text. The result is the bare year, not a list.
TEST_F(OptionListsAccounting, CatalogueYearOfADatabase) {
  run({
      {"found", "ConsultaAnoDatabase", V{"DW_A2014"}, "MASTER_DW", text("2014"),
       Sent{"MASTER_DW",
            "SELECT DT_ANOEXERCICIO AS nr_Ano FROM DBDESTINO WHERE NM_DBDESTINO = ? ORDER BY DT_ANOEXERCICIO",
            {"DW_A2014"}}},
      {"unknown database", "ConsultaAnoDatabase", V{"x' OR 1=1 --"}, "MASTER_DW", text("")},
      {"no rows", "ConsultaAnoDatabase", V{"DW_A"}, "MASTER_EMPTY", text("")},
      {"error", "ConsultaAnoDatabase", V{"DW_A"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: (DW_A) ")},
  });
}

// ConsultaEstado runs on the database in its argument and not on strData; the cases set the two
// differently to prove it. Its statement has no filter for Null names, nor has the
// ConsultaMunicipio statement one for key -1, so those rows drop out after the query, while
// ConsultaCategoria excludes -1 in the statement. Entries keep the order of the name column, not
// of the ids.
TEST_F(OptionListsAccounting, CategoriesStatesAndMunicipalities) {
  run({
      {"categories in capitals, key -1 left out", "ConsultaCategoria", {}, "DW_A",
       text(dados({{"2", "ESTIMATIVO"}, {"3", "GLOBAL"}, {"1", "ORDINÁRIO"}})),
       Sent{"DW_A", "SELECT * FROM CP_DIM_CATEGORIA_EMPENHO WHERE CD_CATEMPENHO > -1 ORDER BY DS_CATEMPENHO", {}}},
      {"no rows", "ConsultaCategoria", {}, "DW_EMPTY", text(kNoEntries)},
      {"error", "ConsultaCategoria", {}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: Categoria - ")},
      {"states of the database named, Null names left out", "ConsultaEstado", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"2", "MG - MINAS GERAIS"}, {"1", "SP - SÃO PAULO"}})),
       Sent{"DW_A",
            "SELECT DISTINCT u.id_UnidadeFederacao, u.sg_UF, u.nm_UF FROM LC_Dim_UnidadeFederacao u "
            "INNER JOIN LC_Fato_ContratoFornecedorItens i ON i.id_UnidadeFederacao = u.id_UnidadeFederacao "
            "ORDER BY u.sg_UF",
            {}}},
      {"no rows", "ConsultaEstado", V{"DW_EMPTY"}, "DW_A", text(kNoEntries)},
      {"error", "ConsultaEstado", V{"NO_SUCH_DB"}, "DW_A", error_lead("Um Erro Ocorreu: Estado - ")},
      {"municipalities of a state, key -1 left out", "ConsultaMunicipio", V{"1"}, "DW_A",
       text(dados({{"10", "CAMPINAS"}, {"11", "SANTOS"}})),
       Sent{"DW_A",
            "SELECT DISTINCT m.id_Municipio, m.nm_Municipio FROM LC_Dim_Municipio m "
            "INNER JOIN LC_Fato_ContratoFornecedorItens i ON i.id_Municipio = m.id_Municipio "
            "AND i.id_UnidadeFederacao = ? ORDER BY m.nm_Municipio",
            {"1"}}},
      {"a hostile value is only a value", "ConsultaMunicipio", V{"1 OR 1=1"}, "DW_A", text(kNoEntries)},
      {"no rows", "ConsultaMunicipio", V{"1"}, "DW_EMPTY", text(kNoEntries)},
      {"error", "ConsultaMunicipio", V{"1"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: Municipio - ")},
  });
}

// The starting month is in neither statement: the query returns each month of the year that has
// movements, and earlier ones are dropped from the rows afterwards. With months 1, 3, 5 and 12 and
// a start of 3, the list holds 3, 5 and 12. An empty, zero or non-numeric start drops nothing.
TEST_F(OptionListsAccounting, Months) {
  const std::string receipts = "CP_Fato_MovimentoReceita";
  // The fixture's months with receipts in 2015. Ids are plain numbers without a leading zero, and
  // the order is by number, not by name.
  const std::string all_2015 = dados({{"1", "JANEIRO"}, {"3", "MARÇO"}, {"5", "MAIO"}, {"12", "DEZEMBRO"}});
  const std::string from_march = dados({{"3", "MARÇO"}, {"5", "MAIO"}, {"12", "DEZEMBRO"}});
  // ConsultaMesGeral receives the time table and the date column as arguments, so both are in
  // brackets here. ConsultaMes has them fixed and writes them bare, so its expected statement
  // differs in just those places.
  const std::string named_sql =
      "SELECT DISTINCT t.nr_Mes FROM [DW_A].dbo.[CP_Dim_Tempo] t INNER JOIN [DW_A].dbo.[CP_Fato_MovimentoReceita] f "
      "ON f.[dt_Movimento] = t.id_DiaMesAno WHERE t.nr_Ano = ? AND t.nr_Mes IS NOT NULL ORDER BY t.nr_Mes";
  // The two members choose their database differently. ConsultaMes runs on strData and reaches the
  // other database through the [DW_A].dbo. prefix, so its error case breaks strData.
  // ConsultaMesGeral runs on the database given, with or without bars around the name, and falls
  // back to strData with unprefixed tables when it is empty; its error case breaks the argument.
  // The fourth argument of ConsultaMes changes neither the statement nor the error text.
  run({
      {"every month, named database", "ConsultaMes", V{"2015", "", receipts, "ignored", "DW_A"}, "DW_EMPTY",
       text(all_2015),
       Sent{"DW_EMPTY",
            "SELECT DISTINCT t.nr_Mes FROM [DW_A].dbo.CP_Dim_Tempo t INNER JOIN [DW_A].dbo.[CP_Fato_MovimentoReceita] f "
            "ON f.dt_Movimento = t.id_DiaMesAno WHERE t.nr_Ano = ? AND t.nr_Mes IS NOT NULL ORDER BY t.nr_Mes",
            {"2015"}}},
      {"from March", "ConsultaMes", V{"2015", "3", receipts, "", "DW_A"}, "DW_A", text(from_march)},
      {"not a number: every month", "ConsultaMes", V{"2015", "x", receipts, "", "DW_A"}, "DW_A", text(all_2015)},
      {"zero: every month", "ConsultaMes", V{"2015", "0", receipts, "", "DW_A"}, "DW_A", text(all_2015)},
      {"no rows", "ConsultaMes", V{"2015", "", receipts, "", "DW_EMPTY"}, "DW_A", text(kNoEntries)},
      {"error names the table twice", "ConsultaMes", V{"2015", "", receipts, "other", "DW_A"}, "NO_SUCH_DB",
       error_lead("Um Erro Ocorreu: (CP_Fato_MovimentoReceita|CP_Fato_MovimentoReceita) ")},
      {"|database|", "ConsultaMesGeral", V{"2015", "3", "CP_Dim_Tempo", receipts, "dt_Movimento", "|DW_A|"},
       "DW_EMPTY", text(from_march), Sent{"DW_A", named_sql, {"2015"}}},
      {"database name", "ConsultaMesGeral", V{"2015", "3", "CP_Dim_Tempo", receipts, "dt_Movimento", "DW_A"},
       "DW_EMPTY", text(from_march), Sent{"DW_A", named_sql, {"2015"}}},
      {"no database: strData, unnamed", "ConsultaMesGeral",
       V{"2015", "", "CP_Dim_Tempo", "CP_Fato_MovimentoDespesa", "dt_Movimento", ""}, "DW_A",
       text(dados({{"4", "ABRIL"}})),
       Sent{"DW_A",
            "SELECT DISTINCT t.nr_Mes FROM [CP_Dim_Tempo] t INNER JOIN [CP_Fato_MovimentoDespesa] f "
            "ON f.[dt_Movimento] = t.id_DiaMesAno WHERE t.nr_Ano = ? AND t.nr_Mes IS NOT NULL ORDER BY t.nr_Mes",
            {"2015"}}},
      {"error", "ConsultaMesGeral", V{"2015", "", "CP_Dim_Tempo", receipts, "dt_Movimento", "|NO_SUCH_DB|"}, "DW_A",
       error_lead("Um Erro Ocorreu: (CP_Dim_Tempo|CP_Dim_Tempo) ")},
  });
}

// The second argument is an entity id such as "2015|DW_A|", whose second part names the database.
// An id without a bar has no second part, which ends as error 9 in the returned text and not as a
// raised error.
TEST_F(OptionListsAccounting, TransferMonths) {
  // SetUp does not create DW_LC131, the database an empty entity id falls back to, so this test
  // adds it.
  w.create("DW_LC131", read_file(std::string(LUMETRA_SOURCE_DIR) + "/tests/services/fixtures/option_lists_entity.sql"));
  // The year is bound as text, hence the CAST before it is compared with the number YEAR()
  // returns.
  const std::string sql =
      "SELECT DISTINCT MONTH(DT_MOVTO_TRANSFERENCIA) AS nr_Mes FROM CP_FATO_TRANSFERENCIA_FINANCEIRA "
      "WHERE YEAR(DT_MOVTO_TRANSFERENCIA) = CAST(? AS INT) ORDER BY nr_Mes";
  run({
      {"entity id", "ConsultaMesTransferencia", V{"2015", "2015|DW_A|"}, "DW_EMPTY",
       text(dados({{"2", "FEVEREIRO"}, {"11", "NOVEMBRO"}})), Sent{"DW_A", sql, {"2015"}}},
      {"empty: the default database", "ConsultaMesTransferencia", V{"2014", ""}, "DW_EMPTY",
       text(dados({{"7", "JULHO"}})), Sent{"DW_LC131", sql, {"2014"}}},
      {"no rows", "ConsultaMesTransferencia", V{"2015", "2015|DW_EMPTY|"}, "DW_A", text(kNoEntries)},
      {"no bar: error 9", "ConsultaMesTransferencia", V{"2015", "DW_A"}, "DW_A",
       text(std::string("Um Erro Ocorreu: 9 - ") + error_description(9))},
  });
}

// Two databases take part: the module connection decides which units may be shown, and strData
// holds the movements. The shown codes become the IN list, bound after the two dates. CONSOLIDADA
// with id -1 is a fixed first entry, so it is there even when the query gives no rows.
TEST_F(OptionListsAccounting, ManagingUnitsWithMovements) {
  // The units the screen-configuration document of DW_A shows: 1 and 2.
  module_connection() = ModuleConnection{"local", "DW_A"};
  const std::string receipts = "CP_Fato_MovimentoReceita";
  // The ORDER BY is kept out of this text because the two-table case uses it as each half of a
  // UNION ALL, where the order belongs to the outer query. The placeholders must stay in this
  // sequence: first bound, last bound, unit codes.
  const std::string selection =
      "SELECT u.cd_UnidadeGestora, u.ds_UnidadeGestora FROM [CP_Fato_MovimentoReceita] f "
      "INNER JOIN CP_Dim_UnidadeGestora u ON f.ID_UnidadeGestora = u.id_UnidadeGestora "
      "INNER JOIN CP_Dim_Tempo t ON f.dt_Movimento = t.id_DiaMesAno "
      "WHERE t.dt_DiaMesAno BETWEEN ? AND ? AND u.cd_UnidadeGestora IN (?, ?) "
      "GROUP BY u.cd_UnidadeGestora, u.ds_UnidadeGestora";
  // Three cases must send exactly this. The months form turns 2015, 3 and 5 into 20150301 and
  // 20150501, padding the month to two digits and stopping at the first day of May.
  const Sent march_to_may{"DW_A", selection + " ORDER BY u.ds_UnidadeGestora", {"20150301", "20150501", "1", "2"}};
  // Unit 2 moves on 2 May 2015, one day after the last bound, so a period ending on 1 May shows
  // unit 1 alone.
  const std::string only_prefeitura = dados({{"-1", "CONSOLIDADA"}, {"1", "PREFEITURA"}});
  // dados() does not escape, so the expected text must already hold the backslash before each
  // quote that the JSON form writes. The capitals reach the markup too, so <b> becomes <B>.
  const std::string both =
      dados({{"-1", "CONSOLIDADA"}, {"1", "PREFEITURA"}, {"2", "SECRETARIA \\\"NOVA\\\" <B> & CIA"}});
  // With either date empty, the period condition and both its values disappear, and the unit codes
  // are the only parameters. With two fact tables each half of the union has its own placeholders,
  // so the four values are bound twice, eight in all, and the outer GROUP BY keeps a unit found in
  // both tables from appearing twice.
  run({
      {"a period, bounds included", "ConsultaUnidadeGestora", V{"20150301", "20150501", receipts, ""}, "DW_A",
       text(only_prefeitura), march_to_may},
      {"months: to the first day of the last month", "ConsultaUnidadeGestoraMes", V{"2015", "3", "5", receipts, ""},
       "DW_A", text(only_prefeitura), march_to_may},
      // The bounds go as given, in either date form, against the day itself.
      {"a year in eight digits", "ConsultaUnidadeGestora", V{"20150101", "20151231", receipts, ""}, "DW_A", text(both),
       Sent{"DW_A", selection + " ORDER BY u.ds_UnidadeGestora", {"20150101", "20151231", "1", "2"}}},
      {"the same year as ISO dates", "ConsultaUnidadeGestora", V{"2015-01-01", "2015-12-31", receipts, ""}, "DW_A",
       text(both), Sent{"DW_A", selection + " ORDER BY u.ds_UnidadeGestora", {"2015-01-01", "2015-12-31", "1", "2"}}},
      {"ISO bounds included", "ConsultaUnidadeGestora", V{"2015-03-01", "2015-05-01", receipts, ""}, "DW_A",
       text(only_prefeitura)},
      {"a bound that is no date", "ConsultaUnidadeGestora", V{"2015-13-01", "2015-12-31", receipts, ""}, "DW_A",
       error_lead("Um Erro Ocorreu: Unidade Gestora (CP_Fato_MovimentoReceita) - ")},
      {"one date empty: no period", "ConsultaUnidadeGestora", V{"", "20150501", receipts, ""}, "DW_A", text(both),
       Sent{"DW_A",
            "SELECT u.cd_UnidadeGestora, u.ds_UnidadeGestora FROM [CP_Fato_MovimentoReceita] f "
            "INNER JOIN CP_Dim_UnidadeGestora u ON f.ID_UnidadeGestora = u.id_UnidadeGestora "
            "INNER JOIN CP_Dim_Tempo t ON f.dt_Movimento = t.id_DiaMesAno WHERE u.cd_UnidadeGestora IN (?, ?) "
            "GROUP BY u.cd_UnidadeGestora, u.ds_UnidadeGestora ORDER BY u.ds_UnidadeGestora",
            {"1", "2"}}},
      {"two fact tables, each unit once", "ConsultaUnidadeGestora",
       V{"20150101", "20151231", receipts, "CP_Fato_MovimentoDespesa"}, "DW_A", text(both),
       Sent{"DW_A",
            "SELECT a.cd_UnidadeGestora, a.ds_UnidadeGestora FROM (" + selection + " UNION ALL " +
                std::string(selection).replace(selection.find(receipts), receipts.size(), "CP_Fato_MovimentoDespesa") +
                ") a GROUP BY a.cd_UnidadeGestora, a.ds_UnidadeGestora ORDER BY a.ds_UnidadeGestora",
            {"20150101", "20151231", "1", "2", "20150101", "20151231", "1", "2"}}},
      {"a blank second table: one table", "ConsultaUnidadeGestora", V{"20150301", "20150501", receipts, "  "}, "DW_A",
       text(only_prefeitura), march_to_may},
      {"no rows", "ConsultaUnidadeGestora", V{"20150301", "20150501", receipts, ""}, "DW_EMPTY",
       text(dados({{"-1", "CONSOLIDADA"}}))},
      {"error", "ConsultaUnidadeGestora", V{"20150301", "20150501", "Nothing", ""}, "DW_A",
       error_lead("Um Erro Ocorreu: Unidade Gestora (Nothing) - ")},
      {"error through the months form", "ConsultaUnidadeGestoraMes", V{"2015", "3", "5", "Nothing", ""}, "DW_A",
       error_lead("Um Erro Ocorreu: Unidade Gestora (Nothing) - ")},
  });
  // No document shows a unit: only unit code 0 can follow CONSOLIDADA.
  module_connection() = ModuleConnection{"local", "DW_EMPTY"};
  // The rows still come from DW_A through strData; what changed is the module connection, and with
  // it the units allowed.
  run({{"no unit shown", "ConsultaUnidadeGestora", V{"", "", receipts, ""}, "DW_A",
        text(dados({{"-1", "CONSOLIDADA"}, {"0", "UNIDADE ZERO"}}))}});
  // The module connection is not part of the fixture, so gtest does not reset it between tests. A
  // failed ASSERT inside run() returns from run() alone, so this line is still reached.
  module_connection() = ModuleConnection{};
}

// The units of a period are those with movements on its days, whatever
// form the warehouse stores the days in: a one-day period, a period that
// ends on a unit's only day, a bound with a time of day.
TEST_F(OptionListsAccounting, UnitsOfAPeriodWhateverFormTheDaysAreStoredIn) {
  module_connection() = ModuleConnection{"local", "DW_A"};
  const std::string receipts = "CP_Fato_MovimentoReceita";
  const std::string only_prefeitura = dados({{"-1", "CONSOLIDADA"}, {"1", "PREFEITURA"}});
  // The unit's one day with receipts in 2015 is 2 May, which is why the cases below place their
  // bounds on or just before that day.
  const std::string only_secretaria = dados({{"-1", "CONSOLIDADA"}, {"2", "SECRETARIA \\\"NOVA\\\" <B> & CIA"}});
  const std::string both =
      dados({{"-1", "CONSOLIDADA"}, {"1", "PREFEITURA"}, {"2", "SECRETARIA \\\"NOVA\\\" <B> & CIA"}});
  // The answers must be the same for each stored form, which a comparison of plain texts would not
  // give: "2015-05-02" sorts before "20150301", because a hyphen comes before a digit, and the day
  // would fall outside its own period.
  for (const DateForm& form : kDateForms) {
    // The case names repeat on each pass, so the form's name is needed to tell which pass failed.
    SCOPED_TRACE(form.name);
    // The days of DW_A must be in the form under test before the cases query them.
    store_dates_as(w, "DW_A", form);
    // The evening case mixes two forms in one call, eight digits for the first bound and a date
    // with a time for the last. The months case ends on 1 May, so it leaves out the unit whose
    // movement is on 2 May.
    run({
        {"one day", "ConsultaUnidadeGestora", V{"20150502", "20150502", receipts, ""}, "DW_A", text(only_secretaria)},
        {"one day, ISO", "ConsultaUnidadeGestora", V{"2015-03-01", "2015-03-01", receipts, ""}, "DW_A",
         text(only_prefeitura)},
        {"ending on the only day", "ConsultaUnidadeGestora", V{"20150401", "20150502", receipts, ""}, "DW_A",
         text(only_secretaria)},
        {"to the last day's evening", "ConsultaUnidadeGestora", V{"20150301", "2015-05-02 23:59:59", receipts, ""},
         "DW_A", text(both)},
        {"months: to the first day of the last month", "ConsultaUnidadeGestoraMes",
         V{"2015", "3", "5", receipts, ""}, "DW_A", text(only_prefeitura)},
    });
  }
  module_connection() = ModuleConnection{};
}

// The ids built here, "year|database|", are the entity ids that ConsultaMesTransferencia takes
// apart. RetornaExercicioCP puts the owner in capitals before binding it, accents included, yet
// its error text repeats the argument as it was given. An owner with two databases appears twice
// in the export list, once for each.
TEST_F(OptionListsAccounting, AccountingDatabasesOfTheCatalogue) {
  run({
      {"owners of a year, entity ids", "RetornaUnidadeCP", V{"2015"}, "MASTER_DW",
       text(dados({{"2015|DW_CAMARA|", "CÂMARA DE VARELO"}, {"2015|DW_A|", "PREFEITURA DE VARELO"}})),
       Sent{"MASTER_DW",
            "SELECT NM_PROPRIETARIO AS unidadeCP, NM_DBDESTINO AS DatabaseCP FROM DBDESTINO "
            "WHERE ID_AREA = 4 AND DT_ANOEXERCICIO = ? ORDER BY NM_PROPRIETARIO",
            {"2015"}}},
      {"no rows", "RetornaUnidadeCP", V{"2015"}, "MASTER_EMPTY", text(kNoEntries)},
      {"error", "RetornaUnidadeCP", V{"2015"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: (2015) ")},
      {"years of an owner, compared in capitals", "RetornaExercicioCP", V{"câmara de varelo"}, "MASTER_DW",
       text(dados({{"2015|DW_CAMARA|", "2015"}})),
       Sent{"MASTER_DW", "SELECT DT_ANOEXERCICIO, NM_DBDESTINO FROM DBDESTINO WHERE NM_PROPRIETARIO = ?",
            {"CÂMARA DE VARELO"}}},
      {"no rows", "RetornaExercicioCP", V{"x"}, "MASTER_DW", text(kNoEntries)},
      {"error", "RetornaExercicioCP", V{"câmara"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: (câmara) ")},
      {"owners and databases with a year", "RetornaUnidadeExportaDadosCP", {}, "MASTER_DW",
       text("CÂMARA DE VARELO#DW_CAMARA|PREFEITURA DE VARELO#DW_A|PREFEITURA DE VARELO#DW_A2014|"),
       Sent{"MASTER_DW",
            "SELECT DISTINCT NM_DBDESTINO AS DatabaseCP, NM_PROPRIETARIO AS unidadeCP FROM DBDESTINO "
            "WHERE DT_ANOEXERCICIO <> 0 AND ID_AREA = 4 ORDER BY NM_PROPRIETARIO",
            {}}},
      {"no rows", "RetornaUnidadeExportaDadosCP", {}, "MASTER_EMPTY", text("")},
      {"error: two blanks", "RetornaUnidadeExportaDadosCP", {}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu:  ")},
  });
}

TEST_F(OptionListsAccounting, FunctionsAndOrgans) {
  // Function keys are texts and keep their leading zero, as in "04". The organ statement leaves
  // out id -1, the key that the fixed entry already uses.
  run({
      {"functions after the fixed entry", "ConsultarFuncao", {}, "DW_A", text("Todos#-1|ADMINISTRAÇÃO#04|SAÚDE#10|"),
       Sent{"DW_A", "exec up_CP_Busca_Funcoes", {}}},
      {"no rows", "ConsultarFuncao", {}, "DW_EMPTY", text("Todos#-1|")},
      {"error reaches the caller", "ConsultarFuncao", {}, "NO_SUCH_DB", raises()},
      {"first-level organs of a year", "ConsultarOrgao", V{"2015"}, "DW_A", text("Todos#-1|EDUCAÇÃO#5|SAÚDE#6|"),
       Sent{"DW_A",
            "SELECT DISTINCT id_Orgao, ds_OrgaoAbreviado FROM LC_Dim_Orgao "
            "WHERE id_Orgao <> -1 AND dt_Ano = ? AND nr_Nivel = 1 ORDER BY ds_OrgaoAbreviado",
            {"2015"}}},
      {"no rows", "ConsultarOrgao", V{"2015"}, "DW_EMPTY", text("Todos#-1|")},
      {"error", "ConsultarOrgao", V{"2015"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: ")},
  });
}

}  // namespace
}  // namespace lumetra::testing
