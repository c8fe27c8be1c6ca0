// Fetching a large result through the embedded warehouse engine into a
// Recordset, side by side with a bare sqlite3_step loop over the same query
// on the same file: the time goal is at most 1.5x the bare loop, the memory
// goal at most 3x the raw data (8 bytes per number, the bytes of each text).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/db/connection.h"
#include "platform/settings/settings.h"

namespace {

constexpr int kRows = 1000000;
const char* kQuery = "SELECT id, ug, nome, vl, dt FROM fato";

// A warehouse folder with DW_BENCH.db: a million rows of five columns.
struct Warehouse {
  std::string folder;
  std::string file;
  Warehouse() {
    folder = std::filesystem::temp_directory_path().string() + "/lumetra-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    file = folder + "/DW_BENCH.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string sql =
        "CREATE TABLE fato(id int, ug int, nome varchar(40), vl money, dt datetime);"
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " +
        std::to_string(kRows) +
        ") INSERT INTO fato SELECT n, n % 17, 'Credor número ' || n, (n % 100000) / 100.0, "
        "date('2015-01-01', '+' || (n % 365) || ' days') FROM c;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    lumetra::Settings s;
    s.set("warehouse", folder);
    lumetra::install_settings(s);
  }
  ~Warehouse() { std::filesystem::remove_all(folder); }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

void BM_BareSqliteStep(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  size_t raw = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
    raw = 0;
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
  }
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

BENCHMARK(BM_BareSqliteStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverIntoRecordset)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
