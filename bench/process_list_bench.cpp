// The last page of the tender-process list over a generated warehouse of
// 20,000 processes (100 a page: the walk reads the rows before the page),
// against the same rows fetched with a bare sqlite3_step loop: what the page
// (screen look-ups, statement, the walk, one page of rows, paging bar, table
// HTML with its totals) costs over reading the data at all. Goal: within 1.5x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "procurement/lc_processos.h"

namespace {

constexpr int kRows = 20000;

const char* kParams =
    "@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoFiltro, @Objeto, @NrProcesso, @NrAnoProcesso, "
    "@NrModalidade, @SomenteComAnexos, @TipoModalidade, @TipoLicitacao, @SituacaoProcesso, @Credenciamento, "
    "@Carona, @Chamamento, @Orgao, @IdSituacaoEmergencia";
const char* kBody =
    "SELECT ds_UnidadeGestora, nr_Processo, nr_AnoProcesso, in_Credenciamento, desc_Modalidade, nr_Modalidade, "
    "desc_Tipo, situacaoDoProcesso, dt_Julgamento, dt_Homologacao, ds_Objeto, vl_CotacaoProposta, possuiAnexo "
    "FROM t_proc WHERE COALESCE(@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoFiltro, @Objeto, "
    "@NrProcesso, @NrAnoProcesso, @NrModalidade, @SomenteComAnexos, @TipoModalidade, @TipoLicitacao, "
    "@SituacaoProcesso, @Credenciamento, @Carona, @Chamamento, @Orgao, @IdSituacaoEmergencia, 0) IS NOT NULL";

// A temporary installation whose DW_LC131 holds the processes.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::Database db(db_path);
    bench::run(db, bench::warehouse_tables(50) +
                       "CREATE TABLE t_proc(ds_UnidadeGestora varchar(120), nr_Processo int, nr_AnoProcesso int,"
                       " in_Credenciamento int, desc_Modalidade varchar(60), nr_Modalidade int, desc_Tipo varchar(60),"
                       " situacaoDoProcesso varchar(60), dt_Julgamento datetime, dt_Homologacao datetime, ds_Objeto varchar(400),"
                       " vl_CotacaoProposta money, possuiAnexo int);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) + ")"
                       " INSERT INTO t_proc SELECT 'Prefeitura Municipal', i, 2021, i % 5, 'Pregão Eletrônico', i, 'Menor Preço',"
                       " CASE WHEN i % 2 = 0 THEN 'Concluída' ELSE 'Em andamento' END, date('2021-01-01', '+' || (i % 365) || ' days'),"
                       " date('2021-02-01', '+' || (i % 300) || ' days'), 'Aquisição de materiais de expediente ' || i, i * 10.5, i % 2"
                       " FROM n;");
    bench::add_procedure(db, "up_LC_Processos_Processo_Orgao", kParams, kBody);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// The last of the pages of 100 rows.
std::string last_page(lumetra::LCProcessos& page) {
  return page.MontaProcessos(2021, "", "", "", "0", "", "", "", "", "", "0", "0", kRows / 100, "", "", "0", "0", "0",
                             0, 0, "", 0);
}

bool has_totals(const std::string& html) { return html.find("Totais") != std::string::npos; }

// The list as the host sets it up.
void set_up(lumetra::LCProcessos& page) {
  page.URLLink = "/licitacoes?visao=2&anovigencia=2021";
  page.strData = "DW_LC131";
}

void bind_all(sqlite3_stmt* st) {
  for (int p = 1; p <= sqlite3_bind_parameter_count(st); ++p) sqlite3_bind_text(st, p, "-1", -1, SQLITE_STATIC);
}

constexpr const char* kKinds = "tiiititttttdi";

void BM_MontaProcessos(benchmark::State& state) {
  warehouse();
  lumetra::LCProcessos page;
  set_up(page);
  bench::render_pages(state, [&] { return last_page(page); }, has_totals);
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_MontaProcessos)->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  bench::bare_fetch(state, warehouse().db_path, kBody, kKinds, kRows, bind_all);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

// The page and its bare fetch in every iteration, in turn first, so that a
// change of the machine's load or caches touches both alike: timed apart,
// the ratio moved from 1.5 to 1.8 between runs of the same code. The goal
// reads its counter time_ratio (page_ms, bare_ms their times).
void BM_ProcessListBesideBareFetch(benchmark::State& state) {
  lumetra::LCProcessos page;
  set_up(page);
  const size_t bytes = bench::page_in_turn_with_bare(
      state, warehouse().db_path, kRows, [&] { return last_page(page); },
      [](sqlite3* db) { return bench::fetch(db, kBody, kKinds, bind_all); }, has_totals);
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProcessListBesideBareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
