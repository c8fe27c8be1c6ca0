// Rendering a long report table to HTML, against the same rows printed by
// the sqlite3 command-line shell in its -html mode (the reference: one
// plain, escaped table cell per value). Each row has eight cells: a code, a
// description, five money amounts and a situation, and a drill-down link.
// Our figure includes building the cell strings (money formatting) and the
// totals row, as a report does: the rows written as they are made, and
// (beside them) held as items first. Each page is given back once read, as
// the C interface does when its host frees it, so the next page is written
// into the same room.
#include <benchmark/benchmark.h>


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_warehouse.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "platform/text/page_buffer.h"

namespace lumetra {
namespace {

struct Row {
  int32_t code;
  std::string description;
  Currency amounts[5];
  std::string situation;
};

Row make_row(int32_t i) {
  Row r;
  r.code = 1000 + i;
  r.description = "Programa de Manutenção e Desenvolvimento " + std::to_string(i % 977);
  for (int k = 0; k < 5; ++k) r.amounts[k] = Currency::from_scaled((int64_t(i) * 7919 + k * 104729) % 1000000000);
  r.situation = i % 3 ? "Ativo" : "Encerrado";
  return r;
}

// The temporary installation (removed at exit): the export folder of the
// file cases and the reference databases.
const bench::Installation& installation() {
  static const bench::Installation installed;
  return installed;
}

const std::string kLink = "despesa.asp?ano=2023&mesinicial=1&mesfinal=12&unidadegestora=-1&programa=";

std::shared_ptr<Cabecalho> header() {
  auto h = std::make_shared<Cabecalho>();
  h->colunasNome = std::vector<std::string>{
      "Código||left", "Descrição", "Dotação||right", "Empenhado", "Liquidado", "Pago", "Saldo", "Situação||left"};
  return h;
}

// Fills `it` with the cells and link of `r`, in place.
void fill(item& it, const Row& r) {
  it.Dados.resize(8);
  std::string code = std::to_string(r.code);
  it.Dados[0].assign(code).append("||left");
  it.Dados[1].assign(r.description);
  for (int k = 0; k < 5; ++k) {
    std::string& cell = it.Dados[2 + k];
    cell.clear();
    append_formata_moeda(cell, Variant(r.amounts[k]), 2);
    if (k == 0) cell += "||right";
  }
  it.Dados[7].assign(r.situation).append("||left");
  it.URL.assign(kLink).append(code);
}

// The rows written as they are made, as the reports write them: one item
// refilled for every row.
std::string render(const std::vector<Row>& rows, bool to_file = false) {
  tabela t;
  t.CabecalhoTabela = header();
  tabela::RowWriter writer = t.write_rows(true, to_file, true, true);
  writer.expect_rows(rows.size() + 1);
  item it;
  for (const Row& r : rows) {
    fill(it, r);
    writer.row(it);
  }
  return writer.finish();
}

// Every row held as an item before the table renders them.
std::string render_held(const std::vector<Row>& rows) {
  tabela t;
  t.CabecalhoTabela = header();
  t.Items.reserve(rows.size() + 1);
  for (const Row& r : rows) {
    auto it = std::make_shared<item>();
    fill(*it, r);
    t.Items.push_back(std::move(it));
  }
  return t.MontaTabela(true, false, true, true);
}

void BM_RenderTable(benchmark::State& state) {
  std::vector<Row> rows;
  for (int32_t i = 0; i < state.range(0); ++i) rows.push_back(make_row(i));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = render(rows);
    bytes = html.size();
    benchmark::DoNotOptimize(html.data());
    // Done with the page, as a host freeing it through the C interface.
    page_buffer::give_back(std::move(html));
  }
  state.counters["ns_per_row"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RenderTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same table with every row held in Items first (MontaTabela).
void BM_RenderTableHeld(benchmark::State& state) {
  std::vector<Row> rows;
  for (int32_t i = 0; i < state.range(0); ++i) rows.push_back(make_row(i));
  for (auto _ : state) {
    std::string html = render_held(rows);
    benchmark::DoNotOptimize(html.data());
    page_buffer::give_back(std::move(html));
  }
  state.counters["ns_per_row"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderTableHeld)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The export path: the same table written line by line, in Windows-1252, to
// a temporary export file (removed after each run) in the export folder of
// a temporary installation, so the files never land beside the program.
void BM_RenderTableToFile(benchmark::State& state) {
  installation();
  std::vector<Row> rows;
  for (int32_t i = 0; i < state.range(0); ++i) rows.push_back(make_row(i));
  for (auto _ : state) {
    std::string path = render(rows, true);
    if (path.empty() || path[0] != '/') {
      state.SkipWithError(path.substr(0, 200).c_str());
      break;  // no timing calls after an error
    }
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.counters["ns_per_row"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderTableToFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows in an SQLite table (in the temporary installation), printed
// by `sqlite3 -html` to /dev/null.
std::string reference_database(int64_t n) {
  std::string dir = installation().root;
  std::string db = dir + "/rows" + std::to_string(n) + ".db";
  if (std::filesystem::exists(db)) return db;
  std::string sql = dir + "/rows" + std::to_string(n) + ".sql";
  FILE* f = std::fopen(sql.c_str(), "w");
  std::fprintf(f, "BEGIN;CREATE TABLE t(codigo INTEGER, descricao TEXT, dotacao TEXT, empenhado TEXT, liquidado TEXT, "
                  "pago TEXT, saldo TEXT, situacao TEXT, link TEXT);\n");
  for (int32_t i = 0; i < n; ++i) {
    Row r = make_row(i);
    std::fprintf(f, "INSERT INTO t VALUES(%d,'%s'", r.code, r.description.c_str());
    for (int k = 0; k < 5; ++k) std::fprintf(f, ",'%s'", FormataMoeda(Variant(r.amounts[k]), 2).c_str());
    std::fprintf(f, ",'%s','despesa.asp?ano=2023&mesinicial=1&mesfinal=12&unidadegestora=-1&programa=%d');\n",
                 r.situation.c_str(), r.code);
  }
  std::fprintf(f, "COMMIT;\n");
  std::fclose(f);
  std::string cmd = "sqlite3 '" + db + "' < '" + sql + "'";
  if (std::system(cmd.c_str()) != 0) return "";
  return db;
}

void BM_Sqlite3Html(benchmark::State& state) {
  std::string db = reference_database(state.range(0));
  if (db.empty()) {
    state.SkipWithError("sqlite3 not available");
    return;
  }
  std::string cmd = "sqlite3 -html '" + db + "' 'SELECT * FROM t' > /dev/null";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 failed");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["ns_per_row"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Sqlite3Html)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumetra

BENCHMARK_MAIN();
