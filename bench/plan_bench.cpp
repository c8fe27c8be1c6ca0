// A page of 100 rows of the career and salary plan over 20,000 plan rows,
// against the same 101 statements run bare through sqlite3 (the plan, read
// to its end, and one head count per row shown): the page adds the engine's
// translation and typing, the walk, the mask formatter and the table model.
// Both run alternately in each iteration, so a change of load touches both
// alike. Goal: the page within 2x the bare statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "personnel/gp_classe.h"
#include "platform/settings/settings.h"

namespace {

constexpr int kRows = 20000;
constexpr int kPerPage = 100;

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation: DW_LC131 with 20,000 plan rows (200 posts of 100
// bands each, every row its own band), MASTER_DW with the bond lists.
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
                "CREATE TABLE GP_Dim_CargoCAD(cd_Cargo int, ds_Cargo varchar(120));"
                "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 200)"
                " INSERT INTO GP_Dim_CargoCAD SELECT i, 'CARGO MUNICIPAL DE NÍVEL ' || i FROM k;"
                "CREATE TABLE GP_Dim_VinculoEmpregaticio(cd_VinculoEmpregaticio int, ds_VinculoEmpregaticio varchar(60));"
                "INSERT INTO GP_Dim_VinculoEmpregaticio VALUES (1, 'EFETIVOS'), (2, 'COMISSIONADOS');"
                "CREATE TABLE GP_Dim_PlanoCargosSalarios(id_PlanoCargosSalarios int, nr_Matricula int, cd_Pessoa int,"
                " cd_Cargo int, nr_LeiCargo varchar(40), cd_Faixa varchar(20), vl_SalarioFaixa money,"
                " cd_VinculoEmpregaticio int, ds_MascaraSalarial varchar(20), dt_Competencia datetime, nr_Ano int,"
                " nr_Mes int);"
                "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(kRows) + ")"
                " INSERT INTO GP_Dim_PlanoCargosSalarios SELECT i, 10000 + i, i, 1 + i % 200, 'Lei ' || (i % 200),"
                " printf('%04d', i / 200), 1000 + i / 200 * 10.5, 1, 'XX.XX', '2023-05-01', 2023, 5 FROM k;");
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

std::string plan_page() {
  lumetra::GPClasse gp;
  gp.URLLink = "Planos.aspx?visao=2";
  gp.strData = "DW_LC131";
  std::string html = gp.GeraGestaoPessoas_PlanoCargosSalarios("", "", 1, "", "1", "", "", "", kPerPage, 0, "2023",
                                                              "1", "12");
  if (html.find("<table id=\"tbTabela\"") == std::string::npos) throw std::runtime_error(html.substr(0, 200));
  return html;
}

// The plan statement as the engine runs it, every row read, then the head
// count of each of the first 100 rows.
int bare(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT DISTINCT substr('0000' || P.cd_Cargo, -4) AS cd_Cargo, C.ds_Cargo, P.nr_LeiCargo,"
                     " P.cd_Faixa, P.vl_SalarioFaixa, P.cd_VinculoEmpregaticio, V.ds_VinculoEmpregaticio,"
                     " P.ds_MascaraSalarial, P.dt_Competencia FROM GP_Dim_PlanoCargosSalarios P"
                     " INNER JOIN GP_Dim_CargoCAD C ON C.cd_Cargo = P.cd_Cargo"
                     " INNER JOIN GP_Dim_VinculoEmpregaticio V ON V.cd_VinculoEmpregaticio = P.cd_VinculoEmpregaticio"
                     " WHERE P.id_PlanoCargosSalarios <> -1 AND P.dt_Competencia BETWEEN ? AND ?"
                     " AND P.cd_VinculoEmpregaticio IN (?) AND P.nr_Ano = ? AND P.nr_Mes BETWEEN ? AND ?"
                     " ORDER BY C.ds_Cargo, P.vl_SalarioFaixa",
                     -1, &st, nullptr);
  sqlite3_bind_text(st, 1, "2023-01-01", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "2023-12-31", -1, SQLITE_STATIC);
  sqlite3_bind_int(st, 3, 1);
  sqlite3_bind_text(st, 4, "2023", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 5, "1", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 6, "12", -1, SQLITE_STATIC);
  struct Key {
    std::string date, value, post, band;
  };
  std::vector<Key> shown;
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < 9; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    if (shown.size() < kPerPage) {
      auto text = [&](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
      shown.push_back({text(8), text(4), text(0), text(3)});
    }
  }
  sqlite3_finalize(st);
  for (const Key& k : shown) {
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT COUNT(cd_Pessoa) AS TotalPessoas FROM GP_Dim_PlanoCargosSalarios WHERE dt_Competencia = ?"
                       " AND vl_SalarioFaixa = ? AND cd_Cargo = ? AND cd_VinculoEmpregaticio = ? AND cd_Faixa = ?",
                       -1, &count, nullptr);
    sqlite3_bind_text(count, 1, k.date.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(count, 2, k.value.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(count, 3, std::stoi(k.post));
    sqlite3_bind_int(count, 4, 1);
    sqlite3_bind_text(count, 5, k.band.c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(count) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(count, 0));
    sqlite3_finalize(count);
  }
  return rows;
}

void BM_PlanPageBesideBareStatements(benchmark::State& state) {
  warehouse();
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  double page_s = 0, bare_s = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string html = plan_page();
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
BENCHMARK(BM_PlanPageBesideBareStatements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
