// The last page of the daily revenue list over a generated warehouse of
// 100,000 daily rows (the walk reads every row for the day, month and period
// sums), against the same rows fetched with a bare sqlite3_step loop: what
// the page (screen look-up, statement, the walk with its subtotals, one page
// of rows, paging bar, table HTML, note) costs over reading the data at
// all. Goal: within 2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/settings/settings.h"
#include "revenue/cp_receita_diaria.h"

namespace {

constexpr int kRows = 100000;

const char* kBody =
    "SELECT dt_DiaMesAno, cd_NaturezaReceita, ds_CatEconomica, ds_UnidadeGestora, ds_FonteRecurso, "
    "vaiMostrarColuna, nm_Aplicacao, vlReceitaArrecadadaBruta, vlDedTotal, vlReceitaArrecadadaLiquida FROM t_diaria "
    "WHERE COALESCE(@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia, 0) IS NOT NULL";

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation whose DW_LC131 holds 10,000 collection rows of 2014.
struct Warehouse {
  std::string root;
  std::string db_path;
  Warehouse() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/lumetra-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    root = tmpl;
    std::filesystem::create_directories(root + "/warehouse");
    std::filesystem::create_directories(root + "/bin");
    db_path = root + "/warehouse/DW_LC131.db";
    sqlite3* db = nullptr;
    sqlite3_open(db_path.c_str(), &db);
    run(db,
        "CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);"
        "CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);"
        "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
        "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
        "INSERT INTO Parametros VALUES('', 0);"
        "CREATE TABLE t_diaria(dt_DiaMesAno datetime, cd_NaturezaReceita varchar(30), ds_CatEconomica varchar(200),"
        " ds_UnidadeGestora varchar(100), ds_FonteRecurso varchar(100), vaiMostrarColuna int,"
        " nm_Aplicacao varchar(100), vlReceitaArrecadadaBruta money, vlDedTotal money,"
        " vlReceitaArrecadadaLiquida money);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) + ")"
        " INSERT INTO t_diaria SELECT date('2014-01-01', '+' || (i / 300) || ' days'), '1.7.2.1.01.02.' || (i % 50),"
        " 'Cota-Parte do Fundo de Participação ' || (i % 50), 'FUNDO MUNICIPAL DE SAÚDE',"
        " 'TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS - VINCULADOS', 1, 'ENSINO - FUNDEB', i * 10.5, i * 1.25, i * 9.25"
        " FROM n;");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "up_CP_ReceitaDiaria_NBCASP", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, kBody, -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    lumetra::Settings s;
    s.set("warehouse", root + "/warehouse");
    s.set("component.folder", root + "/bin");
    lumetra::install_settings(s);
  }
  ~Warehouse() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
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
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = page.MontaReceitaDiaria("-1", "-1", "-1", kRows / 100, "", "2014", 0, 0, "-1");
    bytes = html.size();
    if (html.find("Total do per") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
  state.counters["rows"] = kRows;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MontaReceitaDiaria)->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kBody, -1, &st, nullptr);
    for (const char* p : {"@DataInicial", "@DataFinal", "@UnidadeGestora", "@IdSituacaoEmergencia"}) {
      sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "-1", -1, SQLITE_STATIC);
    }
    int64_t rows = 0;
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c : {0, 1, 2, 3, 4, 6}) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      sum += sqlite3_column_int(st, 5);
      for (int c = 7; c < 10; ++c) sum += sqlite3_column_double(st, c);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    if (rows != kRows) state.SkipWithError("wrong row count");
  }
  sqlite3_close(db);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
