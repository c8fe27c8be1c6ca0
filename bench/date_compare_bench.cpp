// The cost of comparing dates as values. The embedded engine reads a date
// column compared with a bound day through lumetra_date_key(), where it once
// compared the stored text as a text; a bare column also keeps its text
// comparison with the days around the bound, so an index still narrows the
// rows. Two queries, each run through the engine over a datetime column and
// over a text column holding the same texts, timed in turn: a year of a time
// dimension of 4,018 days joined with 200,000 facts (the unit list's form),
// and a month of 100,000 movements by an indexed date (the stock list's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_warehouse.h"
#include "platform/db/connection.h"

namespace {

struct Warehouse : bench::Installation {
  Warehouse() {
    bench::run(bench::Database(path("DW_DATES")),
               bench::kEngineTables +
                   "CREATE TABLE tempo(id int PRIMARY KEY, dt datetime, txt varchar(19));"
                   "WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 4017)"
                   " INSERT INTO tempo SELECT n, datetime('2014-01-01', '+' || n || ' days'),"
                   " datetime('2014-01-01', '+' || n || ' days') FROM d;"
                   "CREATE TABLE fato(ug int, dia int);"
                   "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 200000)"
                   " INSERT INTO fato SELECT n % 40, (n * 7919) % 4018 FROM c;"
                   "CREATE TABLE mov(id int PRIMARY KEY, dt datetime, txt varchar(19));"
                   "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000)"
                   " INSERT INTO mov SELECT n, datetime('2014-01-01', '+' || ((n * 7919) % 4018) || ' days'),"
                   " datetime('2014-01-01', '+' || ((n * 7919) % 4018) || ' days') FROM c;"
                   "CREATE INDEX mov_dt ON mov(dt); CREATE INDEX mov_txt ON mov(txt);");
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

lumetra::db::ConnectionRef open_dates() {
  (void)warehouse();
  lumetra::db::Target t;
  t.database = "DW_DATES";
  return lumetra::db::open(t);
}

// Runs `column`'s form of `sql` ("{c}" standing for the column) and returns
// the rows, so that both forms can be checked to give the same.
int64_t run(lumetra::db::Connection& c, std::string sql, const char* column, const std::vector<lumetra::Variant>& v) {
  sql.replace(sql.find("{c}"), 3, column);
  lumetra::db::RecordsetRef rs = c.execute(sql, v);
  int64_t n = 0;
  for (; !rs->eof(); rs->MoveNext()) n += lumetra::to_int32(rs->field(size_t{1}));
  return n;
}

// The query over the datetime column and over the text column, in turn;
// reports the ratio of their times.
void time_in_turn(benchmark::State& state, const std::string& sql, const std::vector<lumetra::Variant>& values) {
  lumetra::db::ConnectionRef c = open_dates();
  if (run(*c, sql, "dt", values) != run(*c, sql, "txt", values) || run(*c, sql, "dt", values) == 0) {
    state.SkipWithError("the two forms give different rows");
    return;
  }
  double as_values = 0, as_texts = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run(*c, sql, "dt", values));
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run(*c, sql, "txt", values));
    auto t2 = std::chrono::steady_clock::now();
    as_values += std::chrono::duration<double>(t1 - t0).count();
    as_texts += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["time_ratio"] = as_values / as_texts;
}

void BM_PeriodJoinAsValuesBesideTexts(benchmark::State& state) {
  time_in_turn(state,
               "SELECT f.ug, COUNT(*) AS n FROM fato f INNER JOIN tempo t ON f.dia = t.id "
               "WHERE t.{c} BETWEEN ? AND ? GROUP BY f.ug",
               {lumetra::Variant("2019-01-01"), lumetra::Variant("2019-12-31 23:59:59")});
}

void BM_IndexedMonthAsValuesBesideTexts(benchmark::State& state) {
  time_in_turn(state, "SELECT 1 AS k, COUNT(*) AS n FROM mov WHERE {c} BETWEEN ? AND ?",
               {lumetra::Variant("2019-03-01"), lumetra::Variant("2019-03-31 23:59:59")});
}

BENCHMARK(BM_PeriodJoinAsValuesBesideTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedMonthAsValuesBesideTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
