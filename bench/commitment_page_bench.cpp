// A commitment page whose withholdings table has 2,000 rows, each needing
// both liquidation-number look-ups, against the same look-up statements run
// through the query runner in a bare loop: what the page (its other
// statements, the cells, the tables, the header) costs over the look-ups it
// cannot avoid. Goal: the page within 1.5x the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "core/conexao.h"
#include "expense/empenho.h"
#include "services/query_runner.h"

namespace {

// Sizes both the generated withholdings and the bare look-up loop, so one full pass of the loop
// makes 2 x 2,000 = 4,000 look-ups. It must stay below 100,000, or the two key ranges built in the
// warehouse would overlap.
constexpr int kRows = 2000;

// The four values go in by position: sequence, unit, commitment number, creditor. The text names
// the table the warehouse fills, whose index on nr_sequencia turns each look-up into a short
// search instead of a scan of 4,000 rows.
const char* kLookUp =
    "SELECT nr_SequenciaSistema FROM CP_Dim_LiquidacoesPagamentosEmpenhos WHERE nr_sequencia = ?"
    " AND cd_unidadegestora = ? AND nr_empenho = ? AND cd_Fornecedor = ?";

// A temporary installation: one commitment of 2014 with 2,000 withholdings
// (no details row, so the page is its sections).
struct Warehouse : bench::Installation {
  // The data makes a two-step chain for every withholding. Row i = 1 of t_ret carries system
  // sequence 100001; the look-up table maps 100001 to 200001 and 200001 to 1. The first hop uses
  // keys 100001 to 102000 and the second 200001 to 202000, so each key matches exactly one row.
  Warehouse() {
    bench::Database db(path("DW_LC131"));
    const std::string n = std::to_string(kRows);
    bench::run(db,
        bench::warehouse_tables(50) +
            "CREATE TABLE CP_Dim_Parametros(id_Parametros int, ds_UFPrefeitura varchar(2), ds_EstadoPrefeitura varchar(40),"
            " ds_CidadePrefeitura varchar(60)); INSERT INTO CP_Dim_Parametros VALUES (1, 'SP', 'São Paulo', 'Quarvela');"
            "CREATE TABLE t_ret(nr_Sequencia int, nr_SequenciaSistema int, vl_Retencao money, vl_EstornoRetencao money);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
            " INSERT INTO t_ret SELECT i, 100000 + i, 10 + i * 0.01, 1 FROM k;"
            "CREATE TABLE CP_Dim_LiquidacoesPagamentosEmpenhos(nr_sequencia int, cd_unidadegestora int,"
            " nr_empenho varchar(20), cd_Fornecedor int, nr_SequenciaSistema int);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
            " INSERT INTO CP_Dim_LiquidacoesPagamentosEmpenhos SELECT 100000 + i, 1, '77', 900, 200000 + i FROM k"
            " UNION ALL SELECT 200000 + i, 1, '77', 900, i FROM k;"
            "CREATE INDEX ix_lpe ON CP_Dim_LiquidacoesPagamentosEmpenhos(nr_sequencia);"
            "CREATE TABLE CP_Dim_Empenhos_Localizacao_Gastos(EMPENHO int, UNIDADE_GESTORA int, ANO_EMISSAO int,"
            " REGIAO varchar(60), BAIRRO varchar(60));");
    // One parameter list serves the three movement procedures below (liquidations, payments,
    // withholdings).
    const char* movement = "@Empenho, @UnidadeGestora, @DataInicial, @DataFinal, @cdFornecedor";
    bench::add_procedure(db, "up_CP_FornecedorUG_Item_Empenho", "@UnGestora, @Empenho, @AnoEmissao",
                         "SELECT 'Serviço' AS ds_Item, 1 AS qt_ItemEmpenho, 'un' AS un_Item, 1000 AS \"vl_ItemEmpenho::money\","
                         " 1000 AS \"vl_TotalEmpenho::money\"");
    // Both names get the same empty body, so the details come back without a row whichever of the
    // two is run.
    for (const char* p : {"up_CP_Despesa_Detalhes_Empenho", "up_CP_Despesa_Detalhes_Empenho_NBCASP"}) {
      bench::add_procedure(db, p, "@MesInicial, @MesFinal, @UnGestora, @Empenho, @AnoEmissao", "SELECT 1 AS x WHERE 0");
    }
    // WHERE 0 still yields a result set with a column, only without rows, so the statement
    // succeeds and the withholdings stay the one large table.
    bench::add_procedure(db, "up_CP_EmpenhoLiquidacoes", movement, "SELECT 1 AS x WHERE 0");
    bench::add_procedure(db, "up_CP_EmpenhoPagamentos", movement, "SELECT 1 AS x WHERE 0");
    // The constants 1, '77' and 900 repeat the unit, commitment number and creditor stored in the
    // look-up table. Change them in one place only and the look-ups find nothing.
    bench::add_procedure(db, "up_CP_EmpenhoRetencao", movement,
                         "SELECT '15/03/2014' AS dt_Movimento, nr_Sequencia, nr_SequenciaSistema, 1 AS cd_unidadegestora,"
                         " '77' AS nr_empenho, 900 AS cd_Fornecedor, 'ISS retido' AS ds_ComplHistorico, vl_Retencao,"
                         " vl_EstornoRetencao FROM t_ret ORDER BY nr_Sequencia");
    bench::add_procedure(db, "up_CP_Documentos_Comprobatorios_Empenho_Itens",
                         "@UnGestora, @Empenho, @AnoEmissao, @MesIni, @MesFinal, @TipoEmpenho", "SELECT 1 AS x WHERE 0");
  }
};

// Built on the first call and shared by both benchmarks, so either can run alone through a filter.
// The static is destroyed at exit, which removes the folder.
Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// The warehouse call comes first because building it also installs the settings that point at the
// temporary folder, and it stays outside the timed loop.
void BM_CommitmentPageWithholdings(benchmark::State& state) {
  warehouse();
  lumetra::Empenho e;
  e.strData = "DW_LC131";
  std::string note;
  bench::render_pages(
      state,
      [&] {
        // "1" and "77" are the unit and commitment number that the withholding rows carry.
        return e.MontaFornecedorUGItemEmpenho(0, 0, "Tela_Itens", "Tela_Detalhes", "2014", "-1", "-1", "1", "77",
                                              "2014", "-1", "-1", note, 0, 0);
      },
      [](const std::string& html) { return html.find("Retenções") != std::string::npos; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_CommitmentPageWithholdings)->Unit(benchmark::kMillisecond);

// The two look-ups of every row, through the query runner, nothing else.
void BM_LookUpLoop(benchmark::State& state) {
  warehouse();
  lumetra::Conexao c;
  // Opened once before the loop and closed after it, so the connection's cost is not in the
  // measured time.
  c.AbreBanco("SRV", "DW_LC131");
  using lumetra::Variant;
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 1; i <= kRows; ++i) {
      // For i = 1 this binds 100001 and reads back 200001; the second look-up binds that result
      // and reads 1.
      auto first = lumetra::executeCommandWithIsolationLevelSNAPSHOT(
          kLookUp, c, {Variant(int32_t{100000 + i}), Variant(int32_t{1}), Variant("77"), Variant(int32_t{900})});
      Variant n = first->field(size_t{0});
      auto second = lumetra::executeCommandWithIsolationLevelSNAPSHOT(
          kLookUp, c, {n, Variant(int32_t{1}), Variant("77"), Variant(int32_t{900})});
      // Adding up the final values makes the loop use every result: a full pass gives 1 + 2 + ...
      // + 2000 = 2,001,000.
      sum += lumetra::to_int32(second->field(size_t{0}));
    }
    benchmark::DoNotOptimize(sum);
  }
  c.FechaBanco();
}
BENCHMARK(BM_LookUpLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
