// The tax revenue page by accounting type, page 50 of a month with 10,000
// types (the walk reads and skips 4,900 rows, then renders 100), against the
// same 10,000 rows fetched with a bare sqlite3_step loop: what the page
// (screen look-ups, statement, client-side result, walk, cells, links,
// paging bar, table HTML, note) costs over reading the data at all. Goal:
// the page within 2x the fetch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "revenue/ar_receitas.h"
#include "platform/settings/settings.h"

namespace {

constexpr int kRows = 10000;

const char* kBody =
    "SELECT ds_TipoContabil, cd_TipoContabil, vl_Lancado, vl_DividaAtivaLancado, vl_AjuizadoLancado, vl_Arrecadado,"
    " vl_DividaAtivaArrecadado, vl_AjuizadoArrecadado, vl_Deduzido, vl_DividaAtivaDeduzido, vl_AjuizadoDeduzido"
    " FROM t_tipo WHERE ano = CAST(@Ano AS int) AND mes = @Mes ORDER BY ordem";

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation whose DW_LC131 holds 10,000 accounting types of
// March 2014, the tax screens shown.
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
        "INSERT INTO Parametros VALUES('<Aplicacao><Comandos><Tela><Codigo>Tela_ReceitasTipoContabil</Codigo>"
        "<Titulo>Receitas por Tipo Contábil</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela>"
        "<Tela><Codigo>Tela_ReceitasSituacao</Codigo><Titulo>Receitas por Situação</Titulo><Destino/>"
        "<Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela></Comandos></Aplicacao>', 0);"
        "CREATE TABLE t_tipo(ano int, mes int, ordem int, cd_TipoContabil varchar(20), ds_TipoContabil varchar(100),"
        " vl_Lancado money, vl_DividaAtivaLancado money, vl_AjuizadoLancado money, vl_Arrecadado money,"
        " vl_DividaAtivaArrecadado money, vl_AjuizadoArrecadado money, vl_Deduzido money,"
        " vl_DividaAtivaDeduzido money, vl_AjuizadoDeduzido money);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) + ")"
        " INSERT INTO t_tipo SELECT 2014, 3, i, CAST(i AS TEXT), 'Tipo contábil número ' || i, i * 1000.5, i * 10.25,"
        " i * 3.75, i * 900.1, i * 20.2, i * 1.35, i * 8.99, 0, i * 0.5 FROM n;");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "up_AR_Receitas_TipoContabil", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "@Ano, @Mes", -1, SQLITE_STATIC);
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

void BM_AccountingTypePage50(benchmark::State& state) {
  warehouse();
  lumetra::ARReceitas page;
  page.URLLink = "ReceitasTributos.aspx?visao=3";
  page.strData = "DW_LC131";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = page.MontaReceitasTipoContabil("2014", 3, 50, "2");
    bytes = html.size();
    if (html.find("tbPageBottom") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
  state.counters["rows"] = kRows;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AccountingTypePage50)->Unit(benchmark::kMillisecond);

// The same statement and all its rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kBody, -1, &st, nullptr);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2014", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Mes"), 3);
    int64_t rows = 0;
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
      benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
      for (int c = 2; c < 11; ++c) sum += sqlite3_column_double(st, c);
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
