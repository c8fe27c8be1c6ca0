// The page of a supplier of 250 contracts with four items each (its
// contracts, their amendments, items and authorised items: 751 procedure
// calls and the state query) against a bare loop that sends the same calls
// through the query runner on one connection and reads every field of every
// row: what the page (the sections, the contract list, the cells, the
// tables, the joined page) costs over the reads it cannot avoid. Goal: the
// page within 1.5x the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_warehouse.h"
#include "core/conexao.h"
#include "procurement/lc_fornecedores.h"
#include "services/query_runner.h"

namespace {

// Sets the number of contracts and amendments built, the length of the loops in BM_CallLoop and
// the reported counter. With it the calls come to 1 + 250 + 2 * 250 = 751.
constexpr int kContracts = 250;
// Gives the row count of t_items, but the SQL below spreads the rows with a literal i / 4. Change
// both together: with 5 here and 4 there, the 1250 rows would run on to contract 313, beyond the
// 250 that exist.
constexpr int kItems = 4;

// A temporary installation: one supplier, its contracts (each of its own
// process), an amendment each, four items each.
struct Warehouse : bench::Installation {
  Warehouse() {
    bench::Database db(path("DW_LC131"));
    const std::string n = std::to_string(kContracts), m = std::to_string(kContracts * kItems);
    // The generated keys must agree across the three tables: supplier 7, year 2020 and contract
    // number i. Item rows count from 0, so row 999 falls to contract 1 + 999 / 4 = 250, the last
    // one. Each index covers the columns its procedure filters on, so a call finds its few rows
    // without scanning the whole table.
    bench::run(db, bench::warehouse_tables(50) +
                       "CREATE TABLE LC_Dim_Parametros(id_Parametros int, sg_UF char(2)); INSERT INTO LC_Dim_Parametros VALUES (1, 'MG');"
                       "CREATE TABLE t_contracts(ordem int, tp_InstrumentoContratual int, nr_InstrumentoContratual int,"
                       " nr_AnoInstrumentoContratual int, dt_AnoEmissao int, cd_Fornecedor int, nr_Processo int, nr_AnoProcesso int,"
                       " ds_UnidadeGestora varchar(120), dt_InstrumentoContratual datetime, desc_tpInstrumentoContratual varchar(60),"
                       " dt_TerminoContrato datetime, desc_Tipo varchar(60), VALORCONTRATO money);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
                       " INSERT INTO t_contracts SELECT i, 1, i, 2020, 2020, 7, i, 2020, 'Prefeitura Municipal de Vale Verde',"
                       " '2020-03-02', 'Contrato', '2021-03-01', 'Pregão', 1000 + i * 0.5 FROM k;"
                       "CREATE TABLE t_amend(c int, a int, f int, nr_Processo int, nr_AnoProcesso int, nr_TermoAditivo int,"
                       " dt_TermoAditivo datetime, nm_Fiscal varchar(120), dt_Expiracao datetime, ds_TipoDeTermoAditivoMG varchar(60),"
                       " ds_TipoDeAlteracaoDeValorMG varchar(60), TipoDeAtivoPR varchar(60), ds_TipoOperacaoAditivoContrato varchar(60),"
                       " ds_TermoAditivo varchar(300), vl_TermoAditivo money, percentual_reajuste float);"
                       "CREATE INDEX t_amend_k ON t_amend(c, a, f);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
                       " INSERT INTO t_amend SELECT i, 2020, 7, i, 2020, 1, '2020-09-01', 'Ana', '2021-09-01', 'Prazo', 'Acréscimo',"
                       " NULL, NULL, 'Prorrogação do prazo', 100 + i, 10 FROM k;"
                       "CREATE TABLE t_items(tp int, c int, a int, f int, dt_Entrega datetime, ds_Material varchar(200),"
                       " CD_PRODUTO int, nr_Processo int, nr_AnoProcesso int, sg_UnidadeMedida varchar(10), tp_Compra int,"
                       " qt_ItemContrato float, vl_CotacaoProposta float, vl_Total money);"
                       "CREATE INDEX t_items_k ON t_items(tp, c, a, f);"
                       "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < " + m + " - 1)"
                       " INSERT INTO t_items SELECT 1, 1 + i / 4, 2020, 7, NULL, 'Material ' || i, 1000 + i, 1 + i / 4, 2020, 'UN',"
                       " 1 + i % 2, 2.5 + i % 7, 10.25, 25.625 FROM k;");
    // The supplier code comes in as text ("7"), hence the cast before it is compared with the int
    // column. Sorting by ordem fixes the contracts' order at 1 to 250.
    bench::add_procedure(db, "up_LC_Fornecedores_Contratos", "@Fornecedor",
                         "SELECT tp_InstrumentoContratual, nr_InstrumentoContratual, nr_AnoInstrumentoContratual, dt_AnoEmissao,"
                         " cd_Fornecedor, nr_Processo, nr_AnoProcesso, ds_UnidadeGestora, dt_InstrumentoContratual,"
                         " desc_tpInstrumentoContratual, dt_TerminoContrato, desc_Tipo, VALORCONTRATO FROM t_contracts"
                         " WHERE cd_Fornecedor = CAST(@Fornecedor AS int) ORDER BY ordem");
    // @SomenteComAnexos belongs to the call but not to the filter, so its value doesn't change the
    // rows: one amendment per contract.
    bench::add_procedure(db, "up_LC_Contratos_Aditivos", "@NrContrato, @AnoContrato, @Fornecedor, @SomenteComAnexos",
                         "SELECT * FROM t_amend WHERE c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor");
    // Every item is stored with tp = 1. A call for type 1 therefore returns four rows, and one for
    // type 2 returns none but still costs a call.
    bench::add_procedure(db, "up_LC_Fornecedores_ItensFornecedor",
                         "@tpInstrumentoContratual, @Fornecedor, @NrContrato, @AnoContrato",
                         "SELECT dt_Entrega, ds_Material, CD_PRODUTO, nr_Processo, nr_AnoProcesso, sg_UnidadeMedida, tp_Compra,"
                         " qt_ItemContrato, vl_CotacaoProposta, vl_Total FROM t_items WHERE tp = @tpInstrumentoContratual"
                         " AND c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor");
  }
};

// Built on the first call and then shared by both benchmarks. Each calls it before its timed loop,
// which keeps the set-up out of the figures and has the database ready before the first read.
Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

void BM_SupplierPage(benchmark::State& state) {
  warehouse();
  lumetra::LCFornecedores f;
  f.strConn = "SRV";
  f.caminhoAplicacao = "D:\\sites\\portal\\";
  bench::render_pages(
      state, [&] { return f.MontaFornecedorItens("0", "7", "DW_LC131", 0); },
      [](const std::string& html) {
        // Material 999 is the last item of the last contract, so a page cut short fails the check,
        // as does one carrying the error text.
        return html.find("Um Erro") == std::string::npos && html.find("Material 999") != std::string::npos;
      });
  state.counters["contracts"] = kContracts;
}
BENCHMARK(BM_SupplierPage)->Unit(benchmark::kMillisecond);

// The same calls through the query runner, nothing else.
void BM_CallLoop(benchmark::State& state) {
  warehouse();
  using lumetra::Variant;
  // Opening and closing the connection fall inside the timed iteration, so the loop's figure
  // includes them.
  for (auto _ : state) {
    lumetra::Conexao c;
    c.AbreBanco("SRV", "DW_LC131");
    size_t n = bench::read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT(
        "SELECT sg_UF FROM LC_Dim_Parametros where id_Parametros > 0", c));
    n += bench::read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT(
        "exec up_LC_Fornecedores_Contratos @Fornecedor = ?", c, {Variant("7")}));
    // Contract numbers run from 1 without gaps, so the counter stands in for the numbers the first
    // call returned.
    for (int i = 1; i <= kContracts; ++i) {
      // Values follow the order of the question marks: contract 3 sends 3, 2020, 7, 0. The items
      // call below names the supplier before the contract, so its list is ordered differently.
      n += bench::read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT(
          "exec up_LC_Contratos_Aditivos @NrContrato = ?, @AnoContrato = ?, @Fornecedor = ?, @SomenteComAnexos = ?", c,
          {Variant(int32_t{i}), Variant(int16_t{2020}), Variant(int32_t{7}), Variant(int16_t{0})}));
    }
    // All contracts are read for type 1, then all again for type 2, where the results are empty.
    for (int16_t tipo : {1, 2}) {
      for (int i = 1; i <= kContracts; ++i) {
        n += bench::read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT(
            "exec up_LC_Fornecedores_ItensFornecedor @tpInstrumentoContratual = ?, @Fornecedor = ?, @NrContrato = ?, "
            "@AnoContrato = ?",
            c, {Variant(tipo), Variant(int32_t{7}), Variant(int32_t{i}), Variant(int16_t{2020})}));
      }
    }
    c.FechaBanco();
    // Uses the sum of what the reads returned, so the compiler can't discard it as unused.
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_CallLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
