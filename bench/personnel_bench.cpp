// A department level of the personnel totals over 2,000 departments, against
// a bare sqlite3 loop that prepares and steps the same 2,001 statements (the
// level, then the totals of each department): what the page (screen
// look-ups, the query runner per statement, cells, links, the table and the
// notes box) costs over running its statements at all. Both run alternately
// in each iteration, so a change of load touches both alike. Goal: the page
// within 3x the bare loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "bench_warehouse.h"
#include "personnel/gp_classe.h"

namespace {

constexpr int kDepartments = 2000;

const char* kLevelBody =
    "SELECT DESC_NIVEL, cd_lotacao, nm_Lotacao, qt_servidores FROM t_lotacao"
    " WHERE dt = @in_Data AND nivel = @Nivel AND pai = @Lotacao ORDER BY cd_lotacao";
const char* kTotalsBody =
    "SELECT vl_base, vl_vantagens, vl_proventos, vl_descontos, vl_liquido FROM t_lotacao_nivel"
    " WHERE dt = @in_Data AND cd = @Lotacao AND cargo = @Cargo";

// A temporary installation whose DW_LC131 holds 2,000 top-level departments,
// each with its totals.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::Database db(db_path);
    const std::string n = std::to_string(kDepartments);
    bench::run(db, bench::warehouse_tables(52,
                                           "<Aplicacao><Comandos><Tela><Codigo>Tela_LotacaoNiveis</Codigo><Titulo>Lotação"
                                           "</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela>"
                                           "</Comandos></Aplicacao>") +
                       "CREATE TABLE t_maior(lotacao text, MaiorNivel int); INSERT INTO t_maior VALUES ('', 3);"
                       "CREATE TABLE t_lotacao(dt text, pai text, nivel int, DESC_NIVEL text, cd_lotacao text,"
                       " nm_Lotacao varchar(100), qt_servidores int);"
                       "CREATE TABLE t_lotacao_nivel(dt text, cd text, cargo int, vl_base money, vl_vantagens money,"
                       " vl_proventos money, vl_descontos money, vl_liquido money);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
                       " INSERT INTO t_lotacao SELECT '20151231', '', 1, 'Secretaria', printf('%06d', i),"
                       " 'DEPARTAMENTO MUNICIPAL NÚMERO ' || i, 1 + i % 40 FROM k;"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
                       " INSERT INTO t_lotacao_nivel SELECT '20151231', printf('%06d', i), -1, i * 1500.5, i * 20.25,"
                       " i * 1800.75, i * 198.1, i * 1623.15 FROM k;"
                       "CREATE INDEX t_lotacao_nivel_cd ON t_lotacao_nivel(cd);");
    bench::add_procedure(db, "up_GP_LC131_MaiorNivelLotacao", "@Lotacao",
                         "SELECT MaiorNivel FROM t_maior WHERE lotacao = @Lotacao");
    bench::add_procedure(db, "up_GP_LC131_Lotacao", "@in_Data, @Nivel, @Lotacao", kLevelBody);
    bench::add_procedure(db, "up_GP_LC131_Lotacao_Nivel", "@in_Data, @Lotacao, @Cargo", kTotalsBody);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

std::string page() {
  lumetra::GPClasse gp;
  gp.URLLink = "Pessoal.aspx?visao=3";
  gp.strData = "DW_LC131";
  std::string html = gp.GeraLotacao("20151231", 1, 0, 0, "");
  if (html.rfind("<table", 0) != 0) throw std::runtime_error(html.substr(0, 200));
  return html;
}

// The level statement, then each department's totals, every statement
// prepared, bound, stepped and read.
int bare(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kLevelBody, -1, &st, nullptr);
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@in_Data"), "20151231", -1, SQLITE_STATIC);
  sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Nivel"), 1);
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Lotacao"), "", -1, SQLITE_STATIC);
  int rows = 0;
  double sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
    std::string cd = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
    sum += sqlite3_column_int(st, 3);
    sqlite3_stmt* t = nullptr;
    sqlite3_prepare_v2(db, kTotalsBody, -1, &t, nullptr);
    sqlite3_bind_text(t, sqlite3_bind_parameter_index(t, "@in_Data"), "20151231", -1, SQLITE_STATIC);
    sqlite3_bind_text(t, sqlite3_bind_parameter_index(t, "@Lotacao"), cd.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(t, sqlite3_bind_parameter_index(t, "@Cargo"), -1);
    while (sqlite3_step(t) == SQLITE_ROW) {
      for (int c = 0; c < 5; ++c) sum += sqlite3_column_double(t, c);
    }
    sqlite3_finalize(t);
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(sum);
  return rows;
}

void BM_GeraLotacaoBesideBareLoop(benchmark::State& state) {
  size_t bytes = bench::page_beside_bare(state, warehouse().db_path, kDepartments, page, bare);
  state.counters["departments"] = kDepartments;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GeraLotacaoBesideBareLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
