// The last page of a contract list of 2,000 contracts (every row read, each
// with its supplier look-up) against a bare sqlite3 loop that steps the same
// rows and runs the same 2,000 look-ups: what the list (the query runner,
// the paging, the cells, the table with its totals per type) costs over the
// reads it cannot avoid. Goal: the list within 2x the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "procurement/lc_contratos.h"

namespace {

// Also fixes the page asked for: 2,000 / 100 = page 20.
constexpr int kRows = 2000;

// This one text is both the stored procedure's body and the statement of the bare loop, so both
// sides read the same rows in the same order. The bare loop relies on its shape: cd_Fornecedor
// must stay column 0, and the column count must stay in step with the 17 given to field_bytes.
const char* kList =
    "SELECT cd_Fornecedor, nr_Processo_ContratoItem, tp_InstrumentoContratual, nr_Processo, nr_AnoProcesso,"
    " nr_InstrumentoContratual, nr_AnoInstrumentoContratual, ds_UnidadeGestora, dt_InstrumentoContratual,"
    " desc_tpInstrumentoContratual, dt_Expiracao, desc_Tipo, nm_Fornecedor, nr_CGCCPF, nr_TermoAditivo,"
    " VALORCONTRATO, possuiAnexo FROM t_list ORDER BY ordem";

// A temporary installation: 2,000 contracts of four types, 50 suppliers.
struct Warehouse : bench::Installation {
  // Types come in blocks through integer division: 1 + (i - 1) * 4 / 2000 gives 1 for rows 1 to
  // 500, 2 from row 501, and 4 for rows 1501 to 2000. The last hundred rows are therefore all of
  // type 4. Suppliers cycle through 1 + i % 50, which stays within 1 to 50, so every contract has
  // a supplier row to find, by primary key.
  Warehouse() {
    bench::Database db(path("DW_LC131"));
    const std::string n = std::to_string(kRows);
    bench::run(db, bench::warehouse_tables(50) +
                       "CREATE TABLE LC_Dim_Fornecedor(cd_Fornecedor int PRIMARY KEY, in_PessoaFisicaJuridica smallint);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 50)"
                       " INSERT INTO LC_Dim_Fornecedor SELECT i, 1 + i % 2 FROM k;"
                       "CREATE TABLE t_list(ordem int, cd_Fornecedor int, nr_Processo_ContratoItem int, tp_InstrumentoContratual int,"
                       " nr_Processo int, nr_AnoProcesso int, nr_InstrumentoContratual int, nr_AnoInstrumentoContratual int,"
                       " ds_UnidadeGestora varchar(120), dt_InstrumentoContratual datetime, desc_tpInstrumentoContratual varchar(60),"
                       " dt_Expiracao datetime, desc_Tipo varchar(60), nm_Fornecedor varchar(120), nr_CGCCPF varchar(14),"
                       " nr_TermoAditivo int, VALORCONTRATO money, possuiAnexo int);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
                       " INSERT INTO t_list SELECT i, 1 + i % 50, NULL, 1 + (i - 1) * 4 / " + n + ", i, 2020, i, 2020,"
                       " 'Prefeitura Municipal de Vale Verde', '2020-03-02', CASE 1 + (i - 1) * 4 / " + n +
                       " WHEN 1 THEN 'Contrato' WHEN 2 THEN 'Carta Contrato' WHEN 3 THEN 'Autorização de Compras'"
                       " ELSE 'Ordem de Execução de Serviço' END, '2021-03-01', 'Serviços', 'Fornecedor ' || (1 + i % 50),"
                       " '12345678000190', NULL, 1000 + i * 0.5, i % 2 FROM k;");
    // The body uses none of these parameters, so the filter values passed by the page do not
    // change which rows come back.
    bench::add_procedure(db, "up_LC_Contratos_Contrato_Orgao",
                         "@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoCompra, @NrContrato, "
                         "@NrAnoContrato, @TipoContrato, @ValorInicial, @ValorFinal, @NomeFornecedor, "
                         "@InstrumentoContratual, @SomenteComAnexos, @Orgao, @IdSituacaoEmergencia",
                         kList);
  }
};

// The first caller builds the warehouse; later calls get the same object, which lives until exit.
Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

void BM_ContractListLastPage(benchmark::State& state) {
  warehouse();
  lumetra::LCContratos c;
  c.strData = "DW_LC131";
  c.URLLink = "Contratos.aspx?visao=2";
  bench::render_pages(
      state,
      [&] {
        // With 100 contracts a page, page 20 covers rows 1901 to 2000.
        return c.MontaContratos(-1, "", 0, 0, "", "", "", "", "", "", "", "", "", kRows / 100, "", 100, 0, "", "",
                                "0", 0);
      },
      [](const std::string& html) {
        // The totals line expected here is that of type 4, the only type among rows 1901 to 2000.
        // Changing the row count or the block formula can move another type onto the last page and
        // make this check fail.
        return html.find("Totais de Ordens de Execução de Serviço por Página") != std::string::npos;
      });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_ContractListLastPage)->Unit(benchmark::kMillisecond);

// The same rows stepped and the same look-ups, on bare sqlite3.
void BM_BareLoop(benchmark::State& state) {
  bench::Database db(warehouse().path("DW_LC131"));
  sqlite3_stmt* list = nullptr;
  sqlite3_stmt* kind = nullptr;
  // Both statements are compiled once, before the loop, so the iterations measure only binding,
  // stepping and reading.
  sqlite3_prepare_v2(db, kList, -1, &list, nullptr);
  sqlite3_prepare_v2(db, "SELECT in_PessoaFisicaJuridica FROM LC_Dim_Fornecedor WHERE cd_Fornecedor = ?", -1, &kind,
                     nullptr);
  for (auto _ : state) {
    int64_t sum = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
      // Covers all 17 columns of kList. SQLite turns a numeric field into text to tell its length,
      // and a Null counts as 0 bytes.
      sum += bench::field_bytes(list, 17);
      sqlite3_bind_int(kind, 1, sqlite3_column_int(list, 0));
      if (sqlite3_step(kind) == SQLITE_ROW) sum += sqlite3_column_int(kind, 0);
      // The look-up has to be reset before the next contract's supplier is bound, since SQLite
      // refuses to bind to a statement that is still in the middle of a run.
      sqlite3_reset(kind);
    }
    // Rewinds the list for the next iteration and ends its read, while keeping the compiled
    // statement.
    sqlite3_reset(list);
    benchmark::DoNotOptimize(sum);
  }
  // Both statements must go before `db` is destroyed at the end of the function: sqlite3_close
  // refuses to close a connection that still has open statements.
  sqlite3_finalize(list);
  sqlite3_finalize(kind);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
