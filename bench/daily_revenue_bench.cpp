// The last page of the daily revenue list over a generated warehouse of
// 100,000 daily rows (the walk reads every row for the day, month and period
// sums), against the same rows fetched with a bare sqlite3_step loop: what
// the page (screen look-up, statement, the walk with its subtotals, one page
// of rows, paging bar, table HTML, note) costs over reading the data at
// all. Goal: within 2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "revenue/cp_receita_diaria.h"

namespace {

constexpr int kRows = 100000;

const char* kBody =
    "SELECT dt_DiaMesAno, cd_NaturezaReceita, ds_CatEconomica, ds_UnidadeGestora, ds_FonteRecurso, "
    "vaiMostrarColuna, nm_Aplicacao, vlReceitaArrecadadaBruta, vlDedTotal, vlReceitaArrecadadaLiquida FROM t_diaria "
    "WHERE COALESCE(@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia, 0) IS NOT NULL";

// A temporary installation whose DW_LC131 holds 10,000 collection rows of 2014.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::Database db(db_path);
    bench::run(db, bench::warehouse_tables(50) +
                       "CREATE TABLE t_diaria(dt_DiaMesAno datetime, cd_NaturezaReceita varchar(30), ds_CatEconomica varchar(200),"
                       " ds_UnidadeGestora varchar(100), ds_FonteRecurso varchar(100), vaiMostrarColuna int,"
                       " nm_Aplicacao varchar(100), vlReceitaArrecadadaBruta money, vlDedTotal money,"
                       " vlReceitaArrecadadaLiquida money);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) + ")"
                       " INSERT INTO t_diaria SELECT date('2014-01-01', '+' || (i / 300) || ' days'), '1.7.2.1.01.02.' || (i % 50),"
                       " 'Cota-Parte do Fundo de Participação ' || (i % 50), 'FUNDO MUNICIPAL DE SAÚDE',"
                       " 'TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS - VINCULADOS', 1, 'ENSINO - FUNDEB', i * 10.5, i * 1.25, i * 9.25"
                       " FROM n;");
    bench::add_procedure(db, "up_CP_ReceitaDiaria_NBCASP",
                         "@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia", kBody);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// The last of the pages of 100 rows.
void BM_MontaReceitaDiaria(benchmark::State& state) {
  warehouse();
  lumetra::CPReceitaDiaria page;
  page.URLLink = "ReceitaDiaria.aspx?visao=2&ano=2014&unidadegestora=-1";
  page.strData = "DW_LC131";
  bench::render_pages(
      state, [&] { return page.MontaReceitaDiaria("-1", "-1", "-1", kRows / 100, "", "2014", 0, 0, "-1"); },
      [](const std::string& html) { return html.find("Total do per") != std::string::npos; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_MontaReceitaDiaria)->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  bench::bare_fetch(state, warehouse().db_path, kBody, "tttttitddd", kRows, [](sqlite3_stmt* st) {
    for (const char* p : {"@DataInicial", "@DataFinal", "@UnidadeGestora", "@IdSituacaoEmergencia"}) {
      sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "-1", -1, SQLITE_STATIC);
    }
  });
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
