// A page of 100 rows of the career and salary plan over 20,000 plan rows,
// against the same 101 statements run bare through sqlite3 (the plan, read
// to its end, and one head count per row shown): the page adds the engine's
// translation and typing, the walk, the mask formatter and the table model.
// Both run alternately in each iteration, so a change of load touches both
// alike. Goal: the page within 2x the bare statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_warehouse.h"
#include "personnel/gp_classe.h"

namespace {

constexpr int kRows = 20000;
constexpr int kPerPage = 100;

// A temporary installation: DW_LC131 with 20,000 plan rows (200 posts of 100
// bands each, every row its own band), MASTER_DW with the bond lists.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::run(bench::Database(path("MASTER_DW")),
               bench::kEngineTables + bench::version_row(52) + bench::kPersonnelParameters);
    bench::run(bench::Database(db_path),
               bench::warehouse_tables(52) +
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
int64_t bare(sqlite3* db) {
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
  bench::page_beside_bare(state, warehouse().db_path, kRows, plan_page, bare);
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_PlanPageBesideBareStatements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
