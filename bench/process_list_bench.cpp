// The last page of the tender-process list over a generated warehouse of
// 20,000 processes (100 a page: the walk reads the rows before the page),
// against the same rows fetched with a bare sqlite3_step loop: what the page
// (screen look-ups, statement, the walk, one page of rows, paging bar, table
// HTML with its totals) costs over reading the data at all. Goal: within 1.5x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/settings/settings.h"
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
void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation whose DW_LC131 holds the processes.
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
        "CREATE TABLE t_proc(ds_UnidadeGestora varchar(120), nr_Processo int, nr_AnoProcesso int,"
        " in_Credenciamento int, desc_Modalidade varchar(60), nr_Modalidade int, desc_Tipo varchar(60),"
        " situacaoDoProcesso varchar(60), dt_Julgamento datetime, dt_Homologacao datetime, ds_Objeto varchar(400),"
        " vl_CotacaoProposta money, possuiAnexo int);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) + ")"
        " INSERT INTO t_proc SELECT 'Prefeitura Municipal', i, 2021, i % 5, 'Pregão Eletrônico', i, 'Menor Preço',"
        " CASE WHEN i % 2 = 0 THEN 'Concluída' ELSE 'Em andamento' END, date('2021-01-01', '+' || (i % 365) || ' days'),"
        " date('2021-02-01', '+' || (i % 300) || ' days'), 'Aquisição de materiais de expediente ' || i, i * 10.5, i % 2"
        " FROM n;");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "up_LC_Processos_Processo_Orgao", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, kParams, -1, SQLITE_STATIC);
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
void BM_MontaProcessos(benchmark::State& state) {
  warehouse();
  lumetra::LCProcessos page;
  page.URLLink = "/licitacoes?visao=2&anovigencia=2021";
  page.strData = "DW_LC131";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = page.MontaProcessos(2021, "", "", "", "0", "", "", "", "", "", "0", "0", kRows / 100, "", "",
                                           "0", "0", "0", 0, 0, "", 0);
    bytes = html.size();
    if (html.find("Totais") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
  state.counters["rows"] = kRows;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MontaProcessos)->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kBody, -1, &st, nullptr);
    for (int p = 1; p <= sqlite3_bind_parameter_count(st); ++p) sqlite3_bind_text(st, p, "-1", -1, SQLITE_STATIC);
    int64_t rows = 0;
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c : {0, 4, 6, 7, 8, 9, 10}) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      for (int c : {1, 2, 3, 5, 12}) sum += sqlite3_column_int(st, c);
      sum += sqlite3_column_double(st, 11);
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
