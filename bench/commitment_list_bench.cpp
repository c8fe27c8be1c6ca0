// The last page of a creditor's commitment list over a generated warehouse
// of 10,000 commitments of one creditor (a few a day, every month), with the
// day, month and period subtotals, against the same rows fetched with a bare
// sqlite3_step loop: what walking every row for the sums, the page's rows,
// links and subtotal rows and the table HTML cost over reading the data at
// all. Goal: the page within 2x the fetch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "expense/empenho.h"

namespace {

constexpr int kRows = 10000;

const char* kParams =
    "@Ano, @MesInicial, @MesFinal, @Fornecedor, @UnGestora, @Destino, @Projeto, @Nivel, @Orgao, @Unidade,"
    " @Departamento, @Esfera, @FonteRecurso, @Detalhamento, @Funcao, @SubFuncao, @Programa, @NaturezaDespesa,"
    " @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal";
const char* kBody =
    "SELECT dt_EmissaoEmpenho, nr_Empenho, dt_AnoEmissao, ds_UnidadeGestora, nm_Fornecedor, cd_UnidadeGestora,"
    " cd_Fornecedor, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado FROM t_empenho"
    " WHERE ano = CAST(@Ano AS int) AND cd_Fornecedor = CAST(@Fornecedor AS int)"
    " AND COALESCE(@MesInicial, @MesFinal, @UnGestora, @Destino, @Projeto, @Nivel, @Orgao, @Unidade, @Departamento,"
    " @Esfera, @FonteRecurso, @Detalhamento, @Funcao, @SubFuncao, @Programa, @NaturezaDespesa, @Empenho,"
    " @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal, 0) IS NOT NULL"
    " ORDER BY dt_EmissaoEmpenho, nr_Empenho";

// A temporary installation whose DW_LC131 holds the commitments of 2013.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::Database db(db_path);
    bench::run(db,
               bench::warehouse_tables(50, "<Aplicacao><Comandos><Comando><Codigo>Campo_Em_Liquidacao</Codigo>"
                                           "<Descricao>Em Liquidação</Descricao><Exibir>true</Exibir></Comando>"
                                           "</Comandos></Aplicacao>") +
                   "CREATE TABLE t_empenho(ano int, cd_UnidadeGestora int, ds_UnidadeGestora varchar(100), cd_Fornecedor int,"
                   " nm_Fornecedor varchar(100), dt_EmissaoEmpenho datetime, dt_AnoEmissao int, nr_Empenho varchar(20),"
                   " vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money);"
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows - 1) + ")"
                   " INSERT INTO t_empenho SELECT 2013, 1 + i % 3, 'Unidade gestora ' || (1 + i % 3), 900,"
                   " 'Distribuidora de Alimentos Serra Azul Ltda', date('2013-01-01', '+' || (i * 365 / " +
                   std::to_string(kRows) + ") || ' days'), 2013, printf('2013NE%05d', i + 1), 1000 + i * 1.25,"
                   " i * 0.05, 900 + i, 800 + i * 0.75, (i % 7) * 10.5 FROM n;");
    bench::add_procedure(db, "up_CP_FornecedorUG_Empenho_NBCASP", kParams, kBody);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// The last page (100 of 10,000 rows), every unit, all months: subtotals on.
void BM_CommitmentListLastPage(benchmark::State& state) {
  warehouse();
  lumetra::Empenho e;
  e.URLLink = "Empenho.aspx?visao=3";
  e.strData = "DW_LC131";
  std::string note;
  const std::string m = "-1";
  bench::render_pages(
      state,
      [&] {
        return e.MontaFornecedorUGEmpenho("Tela_Empenhos", "Tela_Empenho", "2013", m, m, m, m, m, m, m, m, m, m, m, m,
                                          m, m, m, m, m, m, "", "900", m, m, m, m, m, kRows / 100, "H", "105", 0, 0,
                                          note, 0);
      },
      [](const std::string& html) { return html.find("Total do período") != std::string::npos; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_CommitmentListLastPage)->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  bench::bare_fetch(state, warehouse().db_path, kBody, "ttittiiddddd", kRows, [](sqlite3_stmt* st) {
    int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) sqlite3_bind_text(st, i, "-1", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2013", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Fornecedor"), "900", -1, SQLITE_STATIC);
  });
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
