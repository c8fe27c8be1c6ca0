// The last page of the stock balances over a generated warehouse of 20,000
// materials and 400,000 movements, against the same statement with the
// same values run with a bare sqlite3_step loop: what the page (screen
// look-ups, the pending-requisition flag, statement, page window, one page
// of rows, paging bar, table HTML) costs over the database's own work.
// Goal: within 1.5x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_warehouse.h"
#include "logistics/estoque.h"
#include "platform/db/sqlite/sqlite_functions.h"
#include "platform/db/sqlite/tsql.h"

namespace {

// The page number is this divided by 100, which gives 200, and the bare loop expects exactly this
// many rows.
constexpr int kMaterials = 20000;
// Twenty movements for each material, shared evenly between the two storerooms.
constexpr int kMovements = 400000;

// A temporary installation whose DW_LC131 holds the materials, their
// movements and the previous balances.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    const std::string m = std::to_string(kMaterials), n = std::to_string(kMovements);
    // Movement 1 belongs to material 2 in storeroom 1 and is dated 2013-12-08. Dates run from
    // 2013-12-01 to 2014-12-30, so some movements fall before the year asked for. By i % 3 a
    // movement is an entry of 10, an issue, or has no quantity. Every third material also gets a
    // previous balance, in storeroom 1 only. The indexes come last, so the bulk inserts do not
    // have to maintain them row by row.
    bench::run(bench::Database(db_path),
        bench::kEngineTables +
            "CREATE TABLE CM_DIM_ALMOXARIFADO(cd_Almoxarifado int, cd_UnidadeGestora int, flg_MesInicioCarga int,"
            " flg_MesFimCarga int);"
            "INSERT INTO CM_DIM_ALMOXARIFADO VALUES (1, 1, 1, 12), (2, 1, 1, 12);"
            "CREATE TABLE CM_DIM_UNIDADEMEDIDA(cd_UnidadeMedida int, ds_UnidadeMedida varchar(10));"
            "INSERT INTO CM_DIM_UNIDADEMEDIDA VALUES (1, 'UN'), (2, 'CX');"
            "CREATE TABLE CM_DIM_CLASSIFICACAO(cd_ClasseReduzido int, ds_Classificacao varchar(50));"
            "INSERT INTO CM_DIM_CLASSIFICACAO VALUES (1, 'EXPEDIENTE'), (2, 'LIMPEZA');"
            "CREATE TABLE CM_DIM_PRODUTO(cd_Material int PRIMARY KEY, da_Material varchar(100), cd_UnidadeMedida int,"
            " cd_ClasseReduzido int);"
            "CREATE TABLE CM_DIM_MOVIMENTO(id_movimento int PRIMARY KEY, cd_Material int, cd_Almoxarifado int,"
            " dt_Movimento datetime, cd_Operacao int, qt_deEntrada float, qt_deFornecida float, qt_deSaida float,"
            " vl_CustoItem money, vl_CustoMedio money, sld_Quantidade float);"
            "CREATE TABLE CM_DIM_CMR00002(cd_Material int, cd_Almoxarifado int, MesAnoMovimento varchar(7),"
            " Quantidade_Anterior float, Valor_Anterior money);"
            "CREATE TABLE CM_DIM_PARAMETROSGERAIS(dsChave varchar(50), dsValor varchar(50));"
            "INSERT INTO CM_DIM_PARAMETROSGERAIS VALUES ('inRequisicaoPendente', '1');"
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + m + ")"
            " INSERT INTO CM_DIM_PRODUTO SELECT i, printf('MATERIAL %06d', i), 1 + i % 2, 1 + i % 2 FROM s;"
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + n + ")"
            " INSERT INTO CM_DIM_MOVIMENTO SELECT i, 1 + i % " + m + ", 1 + (i / " + m + ") % 2,"
            " date('2013-12-01', '+' || (i * 7 % 395) || ' days'), i % 16, CASE WHEN i % 3 = 0 THEN 10 ELSE 0 END,"
            " CASE WHEN i % 3 = 1 THEN 4 ELSE 0 END, CASE WHEN i % 3 = 1 THEN 3 ELSE 0 END, 2.5, 2.75, 100 + i % 40 FROM s;"
            "INSERT INTO CM_DIM_CMR00002 SELECT cd_Material, 1, '2014', 5, 12.5 FROM CM_DIM_PRODUTO WHERE cd_Material % 3 = 0;"
            "CREATE INDEX ix_mov ON CM_DIM_MOVIMENTO(cd_Material, cd_Almoxarifado, dt_Movimento, id_movimento);"
            "CREATE INDEX ix_mov_dt ON CM_DIM_MOVIMENTO(dt_Movimento);"
            "CREATE INDEX ix_cmr ON CM_DIM_CMR00002(cd_Material, cd_Almoxarifado, MesAnoMovimento);");
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// Takes the component by reference because the call leaves its statement in strSQL, which
// BM_BareStep reads afterwards. It asks for page 200 of the year 2014 with the text filters empty.
std::string last_page(lumetra::Estoque& e) {
  return e.MontaEstoque("2014", "", "", "", "", "", "", "", "", kMaterials / 100, 0, 0);
}

// Times the whole page on one component object that is reused across iterations; building the
// warehouse happens before the loop starts.
void BM_MontaEstoque(benchmark::State& state) {
  warehouse();
  lumetra::Estoque e;
  e.URLLink = "estoque.asp?visao=2";
  e.strData = "DW_LC131";
  for (auto _ : state) {
    std::string html = last_page(e);
    // The totals text marks a complete page. If it is missing, the start of the returned text
    // becomes the error message, which shows what came back instead.
    if (html.find("Totais") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
  state.counters["materials"] = kMaterials;
  state.counters["movements"] = kMovements;
}
BENCHMARK(BM_MontaEstoque)->Unit(benchmark::kMillisecond);

// The component's statement as the embedded engine runs it, its values bound,
// every row stepped and its fields read.
void BM_BareStep(benchmark::State& state) {
  warehouse();
  lumetra::Estoque e;
  e.strData = "DW_LC131";
  // Rendered once, untimed, only so that strSQL is filled; without this call there would be no
  // statement to translate.
  last_page(e);
  std::vector<lumetra::db::tsql::Statement> batch;
  std::string error, text;
  // Only the last statement of the batch is measured. Translation runs only if the split
  // succeeded, so batch.back() is not touched after a failed split. The lambda hands each name
  // back unchanged.
  if (!lumetra::db::tsql::split_batch(e.strSQL, batch, error) ||
      !lumetra::db::tsql::translate(batch.back(), [](const std::string& d) { return d; }, text, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // SQLite registers functions per connection, so they have to be installed on this one before the
  // statement is prepared, or their names would not resolve.
  bench::Database db(warehouse().db_path, bench::kBareOpen);
  lumetra::db::sqlite::install_functions(db);  // MONTH() and the engine's other T-SQL names
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    // Preparing and finalising sit inside the loop, so each iteration also pays for compiling the
    // statement.
    sqlite3_prepare_v2(db, text.c_str(), -1, &st, nullptr);
    // Values are bound by position: the year, then its first and last day. They must match the
    // year last_page asks for and the order of parameters in the component's statement. The
    // literals outlive the statement, so SQLITE_STATIC can spare a copy.
    sqlite3_bind_text(st, 1, "2014", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "2014-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, "2014-12-31", -1, SQLITE_STATIC);
    int rows = 0;
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      const int columns = sqlite3_column_count(st);
      for (int c = 0; c < columns; ++c) {
        // Text is fetched as text and everything else as a number, with NULL reading as 0, so each
        // field is really read.
        if (sqlite3_column_type(st, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        else sum += sqlite3_column_double(st, c);
      }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    // Also catches a statement that did not compile: st is then null, stepping it yields no row,
    // and the count stays 0 instead of 20000.
    if (rows != kMaterials) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_BareStep)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs both benchmarks; the 1.5x goal is judged by comparing their two times.
BENCHMARK_MAIN();
