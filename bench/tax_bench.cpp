// The tax revenue page by accounting type, page 50 of a month with 10,000
// types (the walk reads and skips 4,900 rows, then renders 100), against the
// same 10,000 rows fetched with a bare sqlite3_step loop: what the page
// (screen look-ups, statement, client-side result, walk, cells, links,
// paging bar, table HTML, note) costs over reading the data at all. Goal:
// the page within 2x the fetch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "revenue/ar_receitas.h"

namespace {

constexpr int kRows = 10000;

const char* kBody =
    "SELECT ds_TipoContabil, cd_TipoContabil, vl_Lancado, vl_DividaAtivaLancado, vl_AjuizadoLancado, vl_Arrecadado,"
    " vl_DividaAtivaArrecadado, vl_AjuizadoArrecadado, vl_Deduzido, vl_DividaAtivaDeduzido, vl_AjuizadoDeduzido"
    " FROM t_tipo WHERE ano = CAST(@Ano AS int) AND mes = @Mes ORDER BY ordem";

// A temporary installation whose DW_LC131 holds 10,000 accounting types of
// March 2014, the tax screens shown.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::Database db(db_path);
    bench::run(db,
               bench::warehouse_tables(
                   50, "<Aplicacao><Comandos><Tela><Codigo>Tela_ReceitasTipoContabil</Codigo>"
                       "<Titulo>Receitas por Tipo Contábil</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela>"
                       "<Tela><Codigo>Tela_ReceitasSituacao</Codigo><Titulo>Receitas por Situação</Titulo><Destino/>"
                       "<Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela></Comandos></Aplicacao>") +
                   "CREATE TABLE t_tipo(ano int, mes int, ordem int, cd_TipoContabil varchar(20), ds_TipoContabil varchar(100),"
                   " vl_Lancado money, vl_DividaAtivaLancado money, vl_AjuizadoLancado money, vl_Arrecadado money,"
                   " vl_DividaAtivaArrecadado money, vl_AjuizadoArrecadado money, vl_Deduzido money,"
                   " vl_DividaAtivaDeduzido money, vl_AjuizadoDeduzido money);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) + ")"
                   " INSERT INTO t_tipo SELECT 2014, 3, i, CAST(i AS TEXT), 'Tipo contábil número ' || i, i * 1000.5, i * 10.25,"
                   " i * 3.75, i * 900.1, i * 20.2, i * 1.35, i * 8.99, 0, i * 0.5 FROM n;");
    bench::add_procedure(db, "up_AR_Receitas_TipoContabil", "@Ano, @Mes", kBody);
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
  bench::render_pages(
      state, [&] { return page.MontaReceitasTipoContabil("2014", 3, 50, "2"); },
      [](const std::string& html) { return html.find("tbPageBottom") != std::string::npos; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_AccountingTypePage50)->Unit(benchmark::kMillisecond);

// The same statement and all its rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  bench::bare_fetch(state, warehouse().db_path, kBody, "ttddddddddd", kRows, [](sqlite3_stmt* st) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2014", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@Mes"), 3);
  });
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
