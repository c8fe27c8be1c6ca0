// The option lists of the stock, asset, fleet, procurement and tax areas:
// rows, no rows, the consolidated entries, the error endings, and what each
// sends.
#include <nlohmann/json.hpp>

#include "option_lists_cases.h"

namespace lumetra::testing {
namespace {

using V = std::vector<Variant>;

// The value keeps a backslash before each inner quote, since it is spliced into expected JSON text
// that is compared raw. The <b> and & stand as they are, so the lists are expected to escape
// quotes but not markup. The last test parses the same entry and expects it without the
// backslashes.
const char* const kNova = "Secretaria \\\"Nova\\\" <b> & Cia";  // as JSON string content

using OptionListsAreas = OptionListsTest;

// These lists come as name#code| text and open with CONSOLIDADA#-1| even when the query finds
// nothing, so an empty warehouse still gives one entry. The statement goes to the database given
// after the arguments, and a failure comes back as message text instead of an exception.
TEST_F(OptionListsAreas, ProcurementStockAndTaxUnitsAfterTheConsolidatedEntry) {
  // Both the LC and the CM member start from this text and add their own condition and the same
  // ordering. The inner join drops units without a process, and DISTINCT folds the repeats that a
  // unit with several processes would cause.
  const std::string lc_sql =
      "SELECT DISTINCT u.ds_UnidadeGestora, u.cdUnidadeGestora FROM LC_Dim_UnidadeGestora u "
      "INNER JOIN LC_Dim_ProcessoLicitatorio p ON u.cdUnidadeGestora = p.id_UnidadeGestora "
      "WHERE u.cdUnidadeGestora IS NOT NULL";
  // ConsultaAnoUGsLC gets 1999 but binds no parameter: the latest year comes from the subquery.
  // ConsultaAnoUGsCM does bind its year. CÂMARA is listed for 2015 and gone for 2016, so it passes
  // through the date test alone: 2016 > 2015 holds, 2016 > 2016 does not. ConsultaUGsAR selects
  // codes only, so a name such as UNIDADE GESTORA 2 is built from the code.
  run({
      {"latest year of each unit with a process, Z to A", "ConsultaAnoUGsLC", V{"1999"}, "DW_A",
       text("CONSOLIDADA#-1|CÂMARA#2|CONSÓRCIO#5|AUTARQUIA#3|PREFEITURA#1|"),
       Sent{"DW_A",
            lc_sql + " AND u.ano = (SELECT MAX(l.ano) FROM LC_Dim_UnidadeGestora l "
                     "WHERE l.cdUnidadeGestora = u.cdUnidadeGestora) ORDER BY u.ds_UnidadeGestora DESC",
            {}}},
      {"no rows", "ConsultaAnoUGsLC", V{""}, "DW_EMPTY", text("CONSOLIDADA#-1|")},
      {"error", "ConsultaAnoUGsLC", V{""}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: ")},
      {"active, or valid after the year", "ConsultaAnoUGsCM", V{"2015"}, "DW_A",
       text("CONSOLIDADA#-1|PREFEITURA ANTIGA#1|CÂMARA#2|CONSÓRCIO#5|PREFEITURA#1|"),
       Sent{"DW_A",
            lc_sql + " AND u.DT_VIGENCIA IS NOT NULL AND (ISNULL(u.id_Situacao, 0) = 0 "
                     "OR YEAR(u.DT_VIGENCIA) > CAST(? AS INT)) ORDER BY u.ds_UnidadeGestora DESC",
            {"2015"}}},
      {"a later year drops the inactive unit", "ConsultaAnoUGsCM", V{"2016"}, "DW_A",
       text("CONSOLIDADA#-1|PREFEITURA ANTIGA#1|CONSÓRCIO#5|PREFEITURA#1|")},
      {"no rows", "ConsultaAnoUGsCM", V{"2015"}, "DW_EMPTY", text("CONSOLIDADA#-1|")},
      {"error", "ConsultaAnoUGsCM", V{"2015"}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: ")},
      {"assessed tax units by code", "ConsultaUGsAR", {}, "DW_A",
       text("CONSOLIDADA#-1|UNIDADE GESTORA 1#1|UNIDADE GESTORA 2#2|"),
       Sent{"DW_A",
            "SELECT DISTINCT CODIGO_UNIDADE_GESTORA FROM AR_DIMENSAO_RECEITA_LANCADA ORDER BY CODIGO_UNIDADE_GESTORA",
            {}}},
      {"no rows", "ConsultaUGsAR", {}, "DW_EMPTY", text("CONSOLIDADA#-1|")},
      {"error", "ConsultaUGsAR", {}, "NO_SUCH_DB", error_lead("Um Erro Ocorreu: ")},
  });
}

// The members here take the warehouse as an argument, and the database after the arguments is a
// decoy. Rows are expected from DW_A while the decoy is DW_EMPTY, and the no-rows cases swap the
// two, so a member that read the wrong one would fail in both directions.
TEST_F(OptionListsAreas, OneTableListsOfTheDatabaseNamed) {
  // The text ends inside its WHERE clause, so a unit filter can be added with AND and the ordering
  // comes last.
  const std::string almox =
      "SELECT cd_Almoxarifado, ds_Almoxarifado FROM CM_DIM_ALMOXARIFADO WHERE ds_Almoxarifado IS NOT NULL";
  // An empty unit leaves the warehouse filter out, while -1 is bound like any code and finds
  // warehouse 13. For the stock units ISNULL turns a Null status into 0, which lets unit 4 in; the
  // asset query compares id_Situacao directly, so there a Null status would not match. Entry kinds
  // need exactly N: both n and an empty text select the write-off kinds. The condition <> '' also
  // drops Null names, because a comparison with Null is not true.
  run({
      {"asset units in force and active", "ConsultaAnoUGsPP", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"1", "Prefeitura"}, {"2", kNova}})),
       Sent{"DW_A",
            "SELECT cd_unidadeGestora, ds_unidadeGestora FROM PP_Dim_UnidadeGestora "
            "WHERE DT_VIGENCIA IS NOT NULL AND id_Situacao = 0",
            {}}},
      {"no rows", "ConsultaAnoUGsPP", V{"DW_EMPTY"}, "DW_A", text(kNoEntries)},
      {"error", "ConsultaAnoUGsPP", V{"NO_SUCH_DB"}, "DW_A", error_lead("Um Erro Ocorreu: ")},
      {"every warehouse", "RetornaAlmoxarifadoCM", V{"DW_A", ""}, "DW_EMPTY",
       text(dados({{"10", "Central"}, {"11", "Escolar"}, {"13", "Sem unidade"}})),
       Sent{"DW_A", almox + " ORDER BY ds_Almoxarifado", {}}, almox + " ORDER BY ds_Almoxarifado"},
      {"warehouses of a unit", "RetornaAlmoxarifadoCM", V{"DW_A", "1"}, "DW_EMPTY", text(dados({{"10", "Central"}})),
       Sent{"DW_A", almox + " AND cd_UnidadeGestora = ? ORDER BY ds_Almoxarifado", {"1"}}},
      {"-1 is a code like another", "RetornaAlmoxarifadoCM", V{"DW_A", "-1"}, "DW_EMPTY",
       text(dados({{"13", "Sem unidade"}}))},
      {"no rows", "RetornaAlmoxarifadoCM", V{"DW_EMPTY", ""}, "DW_A", text(kNoEntries)},
      {"error", "RetornaAlmoxarifadoCM", V{"NO_SUCH_DB", ""}, "DW_A",
       error_lead("Um Erro Ocorreu: (Recuperar Almoxarifado)")},
      {"movement kinds above 0", "RetornaTipoMovimento", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"1", "Entrada"}, {"2", "Saída"}}))},
      {"error", "RetornaTipoMovimento", V{"NO_SUCH_DB"}, "DW_A",
       error_lead("Um Erro Ocorreu: (Recuperar Tipo Movimento)")},
      {"stock units", "RetornaUnidadeGestoraCM", V{"2015", "DW_A"}, "DW_EMPTY",
       text(dados({{"1", "Almoxarifado central"}, {"2", "Vigente depois"}, {"4", "Sem situação"}})),
       Sent{"DW_A",
            "SELECT cd_unidadeGestora, ds_unidadeGestora FROM CM_DIM_UNIDADE_GESTORA "
            "WHERE (DT_VIGENCIA IS NOT NULL AND ISNULL(id_Situacao, 0) = 0) OR YEAR(DT_VIGENCIA) > CAST(? AS INT)",
            {"2015"}}},
      {"error", "RetornaUnidadeGestoraCM", V{"2015", "NO_SUCH_DB"}, "DW_A",
       error_lead("Um Erro Ocorreu: (Recuperar Unidade Gestora - CM)")},
      {"asset units in force", "RetornaUnidadeGestoraPP", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"1", "Prefeitura"}, {"2", kNova}, {"3", "Extinta"}}))},
      {"no rows", "RetornaUnidadeGestoraPP", V{"DW_EMPTY"}, "DW_A", text(kNoEntries)},
      {"error", "RetornaUnidadeGestoraPP", V{"NO_SUCH_DB"}, "DW_A",
       error_lead("Um Erro Ocorreu: (Recuperar Unidade Gestora - PP)")},
      {"fleet units but key -1", "RetornaUnidadeGestoraAF", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"1", "Garagem"}, {"2", "Transportes"}}))},
      {"error", "RetornaUnidadeGestoraAF", V{"NO_SUCH_DB"}, "DW_A",
       error_lead("Um Erro Ocorreu: (Recuperar Unidade Gestora - AF)")},
      {"vehicle kinds with a name", "RetornaTipoVeiculoAF", V{"DW_A"}, "DW_EMPTY",
       text(dados({{"1", "Automóvel"}, {"3", "Caminhão"}}))},
      {"error", "RetornaTipoVeiculoAF", V{"NO_SUCH_DB"}, "DW_A", error_lead("Um Erro Ocorreu: (Recuperar Tipo Veiculo)")},
      {"N: entry kinds", "RetornaTipoDeIngressoPP", V{"DW_A", "N"}, "DW_EMPTY",
       text(dados({{"1", "Compra"}, {"2", "Doação"}})),
       Sent{"DW_A", "SELECT Cd_TpIngresso, Ds_TpIngresso FROM PP_Dim_TipoIngresso WHERE Ds_TpIngresso <> ''", {}}},
      {"n: write-off kinds", "RetornaTipoDeIngressoPP", V{"DW_A", "n"}, "DW_EMPTY", text(dados({{"1", "Leilão"}}))},
      {"empty: write-off kinds", "RetornaTipoDeIngressoPP", V{"DW_A", ""}, "DW_EMPTY", text(dados({{"1", "Leilão"}}))},
      {"error", "RetornaTipoDeIngressoPP", V{"NO_SUCH_DB", "N"}, "DW_A",
       error_lead("Um Erro Ocorreu: (Recuperar Tipo de Ingresso PP)")},
  });
}

// The year is not a filter here but picks a database. A lookup in MASTER_DW finds the name for
// that year, and the unit query then reads that database through names qualified with it, still
// over the DW_A connection. When the lookup finds nothing, it is the last statement sent.
TEST_F(OptionListsAreas, RevenueUnitsOfTheYearsFinancialDatabase) {
  // In this list the consolidated entry closes the list under code 999, while the text lists of
  // the first test open with -1.
  const std::string units = dados({{"1", "Prefeitura"}, {"2", kNova}, {"999", "CONSOLIDADO"}});
  // The database name is part of the statement because an identifier cannot be a bound parameter,
  // hence the empty parameter list. The cases 2015 and 2015/16 share this value, which shows that
  // the range is cut to 2015 before the lookup.
  const Sent units_sent{
      "DW_A",
      "SELECT DISTINCT u.cd_unidadeGestora, u.ds_unidadeGestora FROM [DW_LC131_FC2015].dbo.CP_Dim_UnidadeGestora u "
      "INNER JOIN [DW_LC131_FC2015].dbo.CP_Fato_MovimentoReceita m ON m.id_UnidadeGestora = u.id_UnidadeGestora "
      "WHERE m.dt_CriacaoBI IS NOT NULL AND u.cd_unidadeGestora IN (SELECT DISTINCT n.cd_UnidadeGestora "
      "FROM [DW_LC131_FC2015].dbo.CP_Dim_NaturezaReceita n WHERE n.cd_UnidadeGestora IS NOT NULL)",
      {}};
  // The mixed case shows that the word is recognised whatever its capitals.
  ListCase null_word{"the word null", "RetornaUnidadeGestoraAR", V{"DW_A", "NuLl"}, "DW_A", text(kNoEntries)};
  // An empty result alone could also come from a lookup that found nothing, so the case demands
  // that no statement goes out at all.
  null_word.sends_nothing = true;
  // A year shorter than four characters is not completed to 2015; it ends in the empty list.
  ListCase two_digits{"two digits", "RetornaUnidadeGestoraAR", V{"DW_A", "15"}, "DW_A", text(kNoEntries)};
  two_digits.sends_nothing = true;
  run({
      {"units with revenue, then CONSOLIDADO", "RetornaUnidadeGestoraAR", V{"DW_A", "2015"}, "DW_EMPTY", text(units),
       units_sent, units_sent.sql},
      {"a year range: its first four characters", "RetornaUnidadeGestoraAR", V{"DW_A", "2015/16", "x"}, "DW_EMPTY",
       text(units), units_sent},
      {"no financial database that year", "RetornaUnidadeGestoraAR", V{"DW_A", "2014"}, "DW_EMPTY", text(kNoEntries),
       Sent{"DW_A",
            "SELECT NM_DBDESTINO FROM [MASTER_DW].dbo.DBDESTINO WHERE DT_ANOEXERCICIO = ? "
            "AND NM_DBDESTINO LIKE '%DW_LC131_FC%'",
            {"2014"}}},
      null_word,
      two_digits,
      {"error", "RetornaUnidadeGestoraAR", V{"NO_SUCH_DB", "2015"}, "DW_A",
       error_lead("Um Erro Ocorreu: (Recuperar Unidade Gestora - AR)")},
  });
}

TEST_F(OptionListsAreas, NamesWithQuotesAndMarkupStayValidJson) {
  ObjectRef obj = hosting::create("Lumetra.Funcoes");
  auto& f = dynamic_cast<Funcoes&>(*obj);
  // Only the connection is set. The database comes from the argument below.
  f.strConn = "local";
  std::vector<Variant> args{"DW_A"};
  Variant out = hosting::call(f, "RetornaUnidadeGestoraPP", args);
  // An unescaped quote in a name would end the JSON string early and make parse throw, which fails
  // the test.
  nlohmann::json doc = nlohmann::json::parse(out.str());
  // This has to stop the test on a mismatch, because indexing a non-const JSON array past its end
  // adds null elements instead of failing.
  ASSERT_EQ(doc["Dados"].size(), 3u);
  EXPECT_EQ(doc["Dados"][1]["id"], "2");
  EXPECT_EQ(doc["Dados"][1]["text"], "Secretaria \"Nova\" <b> & Cia");
}

}  // namespace
}  // namespace lumetra::testing
