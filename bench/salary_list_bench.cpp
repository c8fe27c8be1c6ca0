// The last page of a salary list of 20,000 rows, against a bare sqlite3_step
// fetch of the same rows: the list walks the result to its last page and
// renders it with the page's totals and the notes box. Both run alternately
// in each iteration, so a change of load touches both alike. Goal: the page
// within 2x the fetch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "personnel/gp_classe.h"
#include "platform/settings/settings.h"

namespace {

constexpr int kRows = 20000;
constexpr int kPerPage = 100;

const char* kBody =
    "SELECT cd_Matricula, sq_Contrato, tp_Calculo, dt_Competencia, nm_pessoa, ds_cargo, ds_VinculoEmpregaticio, "
    "ds_situacaoEmergencia, salario_base, proventos, vantagens, vencimentos_totais, descontos, liquido "
    "FROM t_salarios WHERE ano = @Ano AND mes = @Mes AND emergencia = @Emergencia "
    "AND COALESCE(@Nome, @Cargo, @Lotacao, @Mensal, @Complementar, @Rescisao, @Decimo) IS NOT NULL";

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation: DW_LC131 with 20,000 salary rows and the list
// procedure, MASTER_DW with the payroll parameters.
struct Warehouse {
  std::string root;
  std::string db_path;
  Warehouse() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/lumetra-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    root = tmpl;
    std::filesystem::create_directories(root + "/warehouse");
    std::filesystem::create_directories(root + "/bin");
    const std::string engine =
        "CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);"
        "CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);"
        "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 52);";
    sqlite3* master = nullptr;
    sqlite3_open((root + "/warehouse/MASTER_DW.db").c_str(), &master);
    run(master, engine +
                    "CREATE TABLE PARAMETROS_FOLHA_PAGAMENTO(LIBERA_FOLHA_MENSAL int, LIBERA_FOLHA_COMPLEMENTAR int,"
                    " LIBERA_FOLHA_RESCISAO int, LIBERA_FOLHA_13_SALARIO int, MENSAGEM_FOLHA text);"
                    "INSERT INTO PARAMETROS_FOLHA_PAGAMENTO VALUES (1, 1, 1, 0, 'Aviso');");
    sqlite3_close(master);
    db_path = root + "/warehouse/DW_LC131.db";
    sqlite3* db = nullptr;
    sqlite3_open(db_path.c_str(), &db);
    run(db, engine +
                "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int); INSERT INTO Parametros VALUES('', 0);"
                "CREATE TABLE t_salarios(ano int, mes int, emergencia int, cd_Matricula int, sq_Contrato int,"
                " tp_Calculo int, dt_Competencia datetime, nm_pessoa varchar(120), ds_cargo varchar(120),"
                " ds_VinculoEmpregaticio varchar(60), ds_situacaoEmergencia varchar(60), salario_base money,"
                " proventos money, vantagens money, vencimentos_totais money, descontos money, liquido money);"
                "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(kRows) + ")"
                " INSERT INTO t_salarios SELECT 2023, 12, 0, 10000 + i, 1 + i % 2, CASE i % 10 WHEN 0 THEN 10 ELSE 9 END,"
                " '2023-12-31', 'SERVIDOR MUNICIPAL NÚMERO ' || i, 'PROFESSOR DE EDUCAÇÃO BÁSICA', 'EFETIVOS', NULL,"
                " 3000 + i % 700, 3100.5 + i % 700, 47.62, 3148.12 + i % 700, 341.25, 2806.87 + i % 700 FROM k;");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "up_BuscaSalarioPorColaborador", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2,
                      "@Ano, @Mes, @Nome, @Cargo, @Lotacao, @Mensal, @Complementar, @Rescisao, @Decimo, @Emergencia",
                      -1, SQLITE_STATIC);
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

std::string last_page() {
  lumetra::GPClasse gp;
  gp.URLLink = "Folha.aspx?visao=2";
  gp.strData = "DW_LC131";
  std::string html =
      gp.MontaConsultaSalariosColaboradores("202312", "", "", "", kRows / kPerPage, kPerPage, 0, "0");
  if (html.find("<table id=\"tbTabela\"") == std::string::npos) throw std::runtime_error(html.substr(0, 200));
  return html;
}

// The same statement and rows, every column read.
int bare(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kBody, -1, &st, nullptr);
  sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Ano"), 2023);
  sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Mes"), 12);
  sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Emergencia"), 0);
  for (const char* p : {"@Nome", "@Cargo", "@Lotacao"}) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "", -1, SQLITE_STATIC);
  }
  int rows = 0;
  double sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < 8; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    for (int c = 8; c < 14; ++c) sum += sqlite3_column_double(st, c);
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(sum);
  return rows;
}

void BM_LastPageBesideBareFetch(benchmark::State& state) {
  warehouse();
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  double page_s = 0, bare_s = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string html = last_page();
    auto t1 = std::chrono::steady_clock::now();
    int rows = bare(db);
    auto t2 = std::chrono::steady_clock::now();
    if (rows != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(html);
    page_s += std::chrono::duration<double>(t1 - t0).count();
    bare_s += std::chrono::duration<double>(t2 - t1).count();
  }
  sqlite3_close(db);
  state.counters["rows"] = kRows;
  state.counters["page_ms"] = benchmark::Counter(page_s * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["bare_ms"] = benchmark::Counter(bare_s * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["time_ratio"] = bare_s > 0 ? page_s / bare_s : 0;
}
BENCHMARK(BM_LastPageBesideBareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
