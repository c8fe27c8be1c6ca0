// The last page of an active staff list of 20,000 rows, against a bare
// sqlite3_step fetch of the same rows: the list reads every row of the
// result (the situation box counts them all), then walks to the last page
// and renders it. Both run alternately in each iteration, so a change of
// load touches both alike. Goal: the page within 2x the fetch.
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
    "SELECT dt_Competencia, Nome, Matricula, Contrato, cd_pessoa, Cargo, Lotacao, in_SituacaoFuncional, "
    "dt_Rescisao, Vinculo, dt_Admissao, vl_Base, vl_Proventos, vl_Vantagens, vl_Descontos, vl_Liquido "
    "FROM t_ativos WHERE dt_Competencia BETWEEN @Inicio AND @Fim AND COALESCE(@Unidade, @Nome, @Vinculo, @Efetivos, "
    "@Comissionados, @Temporarios, @Estagiarios, @Aprendizes, @Agentes, @LotacaoCargo, @iLotacaoCargo, '') IS NOT NULL";

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation: DW_LC131 with 20,000 active-staff rows and the
// list procedure, MASTER_DW with the personnel parameter row.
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
                    "CREATE TABLE PAR_FOL_PAG_GES_PES(ID_PAR_FOL_PAG_GES_PES int, ID_PAR_FOL_PAG_GES_PES_BAN int,"
                    " DSC_NOM_BAN text, COD_VER_DSC_FOL_MEN text, COD_VER_DSC_FOL_DEC_TER_SAL text, DSC_VER_DESCONT text,"
                    " DSC_VER_SAL_LIQ text, COD_VIN_EFETIVOS text, COD_VIN_COMISSIONADOS text, COD_VIN_ESTAGIARIOS text,"
                    " COD_VIN_TEMPORARIOS text, COD_ATO_ADMISSAO text, COD_ATO_NOMEACAO text, COD_ATO_EXONERACAO text,"
                    " COD_ATO_CESSAO text, COD_ATO_DETAL_CARGOS text, COD_VIN_AG_POLITICOS text,"
                    " COD_VIN_MENOR_APRENDIZ text);"
                    "INSERT INTO PAR_FOL_PAG_GES_PES VALUES (1, 1, 'DW_LC131', '1', '1', 'd', 'l', '1', '2', '6', '7',"
                    " '10', '11', '12', '14', '13', '8', '9');");
    sqlite3_close(master);
    db_path = root + "/warehouse/DW_LC131.db";
    sqlite3* db = nullptr;
    sqlite3_open(db_path.c_str(), &db);
    run(db, engine +
                "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int); INSERT INTO Parametros VALUES('', 0);"
                "CREATE TABLE t_ativos(dt_Competencia varchar(8), Nome varchar(120), Matricula int, Contrato int,"
                " cd_pessoa int, Cargo varchar(120), Lotacao varchar(120), in_SituacaoFuncional int, dt_Rescisao varchar(8),"
                " Vinculo varchar(60), dt_Admissao varchar(10), vl_Base money, vl_Proventos money, vl_Vantagens money,"
                " vl_Descontos money, vl_Liquido money);"
                "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(kRows) + ")"
                " INSERT INTO t_ativos SELECT '20231231', 'SERVIDOR MUNICIPAL NÚMERO ' || i, 10000 + i, 1, i,"
                " 'PROFESSOR DE EDUCAÇÃO BÁSICA', 'ESCOLA MUNICIPAL ' || (i % 40), i % 3, NULL,"
                " CASE i % 4 WHEN 0 THEN 'COMISSIONADOS' ELSE 'EFETIVOS' END, '01/02/2010', 3000 + i % 700,"
                " 3100.5 + i % 700, 47.62, 341.25, 2806.87 FROM k;");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "up_GP_LC131_Servidores_Ativo", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2,
                      "@Unidade, @Inicio, @Nome, @Vinculo, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, "
                      "@Aprendizes, @Agentes, @LotacaoCargo, @iLotacaoCargo, @Fim",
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
  gp.URLLink = "Servidores.aspx?visao=2";
  gp.strData = "DW_LC131";
  std::string html = gp.GeraGestaoPessoas_ServidoresAtivos("", "DW_LC131", kRows / kPerPage, "", "0", "TODOS", "0", "",
                                                          kPerPage, 0, "2023", "12", "12");
  if (html.find("<table id=\"tbTabela\"") == std::string::npos) throw std::runtime_error(html.substr(0, 200));
  return html;
}

// The same statement and rows, every column read.
int bare(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kBody, -1, &st, nullptr);
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Inicio"), "20231201", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Fim"), "20231231", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Unidade"), "DW_LC131", -1, SQLITE_STATIC);
  int rows = 0;
  double sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < 11; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    for (int c = 11; c < 16; ++c) sum += sqlite3_column_double(st, c);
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
