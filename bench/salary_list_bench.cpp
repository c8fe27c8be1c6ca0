// The last page of a salary list of 20,000 rows, against a bare sqlite3_step
// fetch of the same rows: the list walks the result to its last page and
// renders it with the page's totals and the notes box. Both run alternately
// in each iteration, so a change of load touches both alike. Goal: the page
// within 2x the fetch.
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
    "SELECT cd_Matricula, sq_Contrato, tp_Calculo, dt_Competencia, nm_pessoa, ds_cargo, ds_VinculoEmpregaticio, "
    "ds_situacaoEmergencia, salario_base, proventos, vantagens, vencimentos_totais, descontos, liquido "
    "FROM t_salarios WHERE ano = @Ano AND mes = @Mes AND emergencia = @Emergencia "
    "AND COALESCE(@Nome, @Cargo, @Lotacao, @Mensal, @Complementar, @Rescisao, @Decimo) IS NOT NULL";

// A temporary installation: DW_LC131 with 20,000 salary rows and the list
// procedure, MASTER_DW with the payroll parameters.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::run(bench::Database(path("MASTER_DW")),
               bench::kEngineTables + bench::version_row(52) +
                   "CREATE TABLE PARAMETROS_FOLHA_PAGAMENTO(LIBERA_FOLHA_MENSAL int, LIBERA_FOLHA_COMPLEMENTAR int,"
                   " LIBERA_FOLHA_RESCISAO int, LIBERA_FOLHA_13_SALARIO int, MENSAGEM_FOLHA text);"
                   "INSERT INTO PARAMETROS_FOLHA_PAGAMENTO VALUES (1, 1, 1, 0, 'Aviso');");
    bench::Database db(db_path);
    bench::run(db, bench::warehouse_tables(52) +
                       "CREATE TABLE t_salarios(ano int, mes int, emergencia int, cd_Matricula int, sq_Contrato int,"
                       " tp_Calculo int, dt_Competencia datetime, nm_pessoa varchar(120), ds_cargo varchar(120),"
                       " ds_VinculoEmpregaticio varchar(60), ds_situacaoEmergencia varchar(60), salario_base money,"
                       " proventos money, vantagens money, vencimentos_totais money, descontos money, liquido money);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(kRows) + ")"
                       " INSERT INTO t_salarios SELECT 2023, 12, 0, 10000 + i, 1 + i % 2, CASE i % 10 WHEN 0 THEN 10 ELSE 9 END,"
                       " '2023-12-31', 'SERVIDOR MUNICIPAL NÚMERO ' || i, 'PROFESSOR DE EDUCAÇÃO BÁSICA', 'EFETIVOS', NULL,"
                       " 3000 + i % 700, 3100.5 + i % 700, 47.62, 3148.12 + i % 700, 341.25, 2806.87 + i % 700 FROM k;");
    bench::add_procedure(db, "up_BuscaSalarioPorColaborador",
                         "@Ano, @Mes, @Nome, @Cargo, @Lotacao, @Mensal, @Complementar, @Rescisao, @Decimo, @Emergencia",
                         kBody);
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
int64_t bare(sqlite3* db) {
  return bench::fetch(db, kBody, "ttttttttdddddd", [](sqlite3_stmt* st) {
    sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Ano"), 2023);
    sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Mes"), 12);
    sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Emergencia"), 0);
    for (const char* p : {"@Nome", "@Cargo", "@Lotacao"}) {
      sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "", -1, SQLITE_STATIC);
    }
  });
}

void BM_LastPageBesideBareFetch(benchmark::State& state) {
  bench::page_beside_bare(state, warehouse().db_path, kRows, last_page, bare);
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_LastPageBesideBareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
