// The last page of an agreements list of 20,000 agreements (every row read
// by the query runner, the page's 50 cut into cells and links) against a
// bare sqlite3 loop that steps the same rows and reads their fields: what
// the list (the runner, the walker, the cells, the table) costs over the
// reads it cannot avoid. Goal: the list within 2x the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "transfers/cp_transferencias.h"

namespace {

constexpr int kRows = 20000;
constexpr int kFields = 10;

const char* kList =
    "SELECT ds_UnidadeGestora, data_celebracao, nome_orgao_concedente, tipo_convenio, nome_beneficiario, objeto,"
    " UNIDADE_GESTORA, ANO_CONVENIO_INICIAL, NUM_CONVENIO_INICIAL, NUMERO_TIPO_CONVENIO FROM t_convenio"
    " WHERE ANO_CONVENIO_INICIAL = @AnoCelebracao AND COALESCE(@UnidadeGestora, @DataInicial, @DataFinal, @Convenio)"
    " IS NOT NULL ORDER BY ordem";

// A temporary installation: 20,000 agreements received in 2014, each with a
// long object that the list cuts.
struct Warehouse : bench::Installation {
  Warehouse() {
    bench::Database db(path("DW_LC131"));
    bench::run(db, bench::warehouse_tables(50) +
                       "CREATE TABLE t_convenio(ordem int, ds_UnidadeGestora varchar(120), data_celebracao varchar(10),"
                       " nome_orgao_concedente varchar(120), tipo_convenio varchar(60), nome_beneficiario varchar(120),"
                       " objeto varchar(400), UNIDADE_GESTORA int, ANO_CONVENIO_INICIAL int, NUM_CONVENIO_INICIAL varchar(20),"
                       " NUMERO_TIPO_CONVENIO int);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(kRows) + ")"
                       " INSERT INTO t_convenio SELECT i, 'Prefeitura Municipal de Vale Verde', printf('%02d/%02d/2014', 1 + i % 28,"
                       " 1 + i % 12), 'Secretaria de Estado da Educação', 'Convênio de Repasse', 'Prefeitura Municipal de Vale Verde',"
                       " 'Execução de obras de pavimentação, drenagem e sinalização de vias urbanas do município, conforme o plano '"
                       " || 'de trabalho aprovado, lote ' || i, 1 + i % 3, 2014, printf('%05d/2014', i), 1 + i % 11 FROM k;");
    bench::add_procedure(db, "up_CP_Convenio_Nivel1", "@UnidadeGestora, @AnoCelebracao, @DataInicial, @DataFinal, @Convenio",
                         kList);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

void BM_AgreementsLastPage(benchmark::State& state) {
  warehouse();
  lumetra::CPTransferencias c;
  c.strData = "DW_LC131";
  c.URLLink = "Convenios.aspx?visao=2";
  const std::string last = std::to_string(kRows / 50);
  bench::render_pages(
      state, [&] { return c.MontaConvenios(2014, "1", "12", "-1", "R", last, 0); },
      [&](const std::string& html) { return html.find("Página " + last + " de " + last) != std::string::npos; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_AgreementsLastPage)->Unit(benchmark::kMillisecond);

// The same rows stepped and their fields read, on bare sqlite3.
void BM_BareFetch(benchmark::State& state) {
  bench::Database db(warehouse().path("DW_LC131"));
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, kList, -1, &list, nullptr);
  for (auto _ : state) {
    auto at = [&](const char* name) { return sqlite3_bind_parameter_index(list, name); };
    sqlite3_bind_text(list, at("@UnidadeGestora"), "-1", -1, SQLITE_STATIC);
    sqlite3_bind_int(list, at("@AnoCelebracao"), 2014);
    sqlite3_bind_text(list, at("@DataInicial"), "2014/01/01", -1, SQLITE_STATIC);
    sqlite3_bind_text(list, at("@DataFinal"), "2014/12/31", -1, SQLITE_STATIC);
    sqlite3_bind_text(list, at("@Convenio"), "R", -1, SQLITE_STATIC);
    int64_t sum = 0;
    int rows = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
      sum += bench::field_bytes(list, kFields);
      ++rows;
    }
    sqlite3_reset(list);
    if (rows != kRows) state.SkipWithError("the bare fetch missed rows");
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(list);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
