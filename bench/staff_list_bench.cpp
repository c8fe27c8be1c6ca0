// The last page of an active staff list of 20,000 rows, against a bare
// sqlite3_step fetch of the same rows: the list reads every row of the
// result (the situation box counts them all), then walks to the last page
// and renders it. Both run alternately in each iteration, so a change of
// load touches both alike. Goal: the page within 2x the fetch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "bench_warehouse.h"
#include "personnel/gp_classe.h"

namespace {

constexpr int kRows = 20000;
constexpr int kPerPage = 100;

const char* kBody =
    "SELECT dt_Competencia, Nome, Matricula, Contrato, cd_pessoa, Cargo, Lotacao, in_SituacaoFuncional, "
    "dt_Rescisao, Vinculo, dt_Admissao, vl_Base, vl_Proventos, vl_Vantagens, vl_Descontos, vl_Liquido "
    "FROM t_ativos WHERE dt_Competencia BETWEEN @Inicio AND @Fim AND COALESCE(@Unidade, @Nome, @Vinculo, @Efetivos, "
    "@Comissionados, @Temporarios, @Estagiarios, @Aprendizes, @Agentes, @LotacaoCargo, @iLotacaoCargo, '') IS NOT NULL";

// A temporary installation: DW_LC131 with 20,000 active-staff rows and the
// list procedure, MASTER_DW with the personnel parameter row.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::run(bench::Database(path("MASTER_DW")),
               bench::kEngineTables + bench::version_row(52) + bench::kPersonnelParameters);
    bench::Database db(db_path);
    bench::run(db, bench::warehouse_tables(52) +
                       "CREATE TABLE t_ativos(dt_Competencia varchar(8), Nome varchar(120), Matricula int, Contrato int,"
                       " cd_pessoa int, Cargo varchar(120), Lotacao varchar(120), in_SituacaoFuncional int, dt_Rescisao varchar(8),"
                       " Vinculo varchar(60), dt_Admissao varchar(10), vl_Base money, vl_Proventos money, vl_Vantagens money,"
                       " vl_Descontos money, vl_Liquido money);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(kRows) + ")"
                       " INSERT INTO t_ativos SELECT '20231231', 'SERVIDOR MUNICIPAL NÚMERO ' || i, 10000 + i, 1, i,"
                       " 'PROFESSOR DE EDUCAÇÃO BÁSICA', 'ESCOLA MUNICIPAL ' || (i % 40), i % 3, NULL,"
                       " CASE i % 4 WHEN 0 THEN 'COMISSIONADOS' ELSE 'EFETIVOS' END, '01/02/2010', 3000 + i % 700,"
                       " 3100.5 + i % 700, 47.62, 341.25, 2806.87 FROM k;");
    bench::add_procedure(db, "up_GP_LC131_Servidores_Ativo",
                         "@Unidade, @Inicio, @Nome, @Vinculo, @Efetivos, @Comissionados, @Temporarios, @Estagiarios, "
                         "@Aprendizes, @Agentes, @LotacaoCargo, @iLotacaoCargo, @Fim",
                         kBody);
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
int64_t bare(sqlite3* db) {
  return bench::fetch(db, kBody, "tttttttttttddddd", [](sqlite3_stmt* st) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Inicio"), "20231201", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Fim"), "20231231", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Unidade"), "DW_LC131", -1, SQLITE_STATIC);
  });
}

void BM_LastPageBesideBareFetch(benchmark::State& state) {
  bench::page_beside_bare(state, warehouse().db_path, kRows, last_page, bare);
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_LastPageBesideBareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
