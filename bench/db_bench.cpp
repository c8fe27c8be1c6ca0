// Fetching a large result through the embedded warehouse engine into a
// Recordset, side by side with a bare sqlite3_step loop over the same query
// on the same file: the time goal is at most 1.5x the bare loop, the memory
// goal at most 3x the raw data (8 bytes per number, the bytes of each text).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "bench_warehouse.h"
#include "platform/db/connection.h"

namespace {

constexpr int kRows = 1000000;
const char* kQuery = "SELECT id, ug, nome, vl, dt FROM fato";

// A temporary installation with DW_BENCH.db: a million rows of five columns.
struct Warehouse : bench::Installation {
  const std::string file = path("DW_BENCH");
  Warehouse() {
    bench::run(bench::Database(file),
               "CREATE TABLE fato(id int, ug int, nome varchar(40), vl money, dt datetime);"
               "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " +
                   std::to_string(kRows) +
                   ") INSERT INTO fato SELECT n, n % 17, 'Credor número ' || n, (n % 100000) / 100.0, "
                   "date('2015-01-01', '+' || (n % 365) || ' days') FROM c;");
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// One pass of the bare loop over the query; returns the raw data size.
size_t bare_pass(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
  size_t raw = 0;
  int64_t sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    sum += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1);
    const unsigned char* nome = sqlite3_column_text(st, 2);
    raw += 8 + 8 + static_cast<size_t>(sqlite3_column_bytes(st, 2));
    sum += static_cast<int64_t>(sqlite3_column_double(st, 3)) + nome[0];
    const unsigned char* dt = sqlite3_column_text(st, 4);
    raw += 8 + static_cast<size_t>(sqlite3_column_bytes(st, 4));
    sum += dt[0];
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(sum);
  return raw;
}

void BM_BareSqliteStep(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().file.c_str(), &db, bench::kBareOpen, nullptr);
  size_t raw = 0;
  for (auto _ : state) raw = bare_pass(db);
  sqlite3_close(db);
  state.counters["rows"] = kRows;
  state.counters["raw_MB"] = static_cast<double>(raw) / 1e6;
}

void BM_DriverIntoRecordset(benchmark::State& state) {
  lumetra::db::Target t;
  t.database = "DW_BENCH";
  (void)warehouse();
  lumetra::db::ConnectionRef c = lumetra::db::open(t);
  size_t bytes = 0;
  for (auto _ : state) {
    lumetra::db::RecordsetRef rs = c->execute(kQuery, {});
    benchmark::DoNotOptimize(rs->RecordCount());
    bytes = rs->memory_bytes();
  }
  state.counters["rows"] = kRows;
  state.counters["recordset_MB"] = static_cast<double>(bytes) / 1e6;
}

// Both, alternating within each iteration, so that a change of load on the
// machine touches both alike; reports the time and memory ratios.
void BM_RatioDriverToBare(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().file.c_str(), &db, bench::kBareOpen, nullptr);
  lumetra::db::Target t;
  t.database = "DW_BENCH";
  lumetra::db::ConnectionRef c = lumetra::db::open(t);
  double bare = 0, driver = 0;
  size_t raw = 0, bytes = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    raw = bare_pass(db);
    auto t1 = std::chrono::steady_clock::now();
    {
      lumetra::db::RecordsetRef rs = c->execute(kQuery, {});
      bytes = rs->memory_bytes();
    }
    auto t2 = std::chrono::steady_clock::now();
    bare += std::chrono::duration<double>(t1 - t0).count();
    driver += std::chrono::duration<double>(t2 - t1).count();
  }
  sqlite3_close(db);
  state.counters["time_ratio"] = driver / bare;
  state.counters["memory_ratio"] = static_cast<double>(bytes) / static_cast<double>(raw);
}

BENCHMARK(BM_BareSqliteStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverIntoRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RatioDriverToBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
