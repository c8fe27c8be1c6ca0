// The last page of the payment-order schedule over 10,000 orders (every row
// read, the tender column on, so each of the 50 shown rows looks its type
// up) and the last page of a 10,000-row daily list (every row read for the
// day, month and period sums), each beside a bare sqlite3 loop that steps the
// same rows (and runs the same look-ups): what the query runner, the walker,
// the cells and the table cost over the reads they cannot avoid. Goal: each
// within 2x its loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "expense/cp_despesa_acao.h"
#include "expense/cp_despesa_diaria.h"

namespace {

// Has to divide evenly by 50 and by 100, because the page numbers below come from it: 10000 / 50
// asks for schedule page 200 and 10000 / 100 for daily page 100. The bare schedule loop also finds
// its last 50 rows by counting back from it.
constexpr int kRows = 10000;

// The bare loop depends on the positions here: it reads 31 fields and takes CODIGO_TIPO_LICITACAO
// as column 30, counted from 0, so a column added or moved needs the same change there. Sorting by
// source and due date puts source 3 at the end. Those orders have i % 4 = 3 and so tender type 4,
// which is what the last page shows.
const char* kOrders =
    "SELECT DATA_LIQUIDACAO, DATA_VENCIMENTO, CODIGO_UNIDADE_GESTORA, DATA_PAGAMENTO, NUMERO_CGCCPF,"
    " DESCRICAO_RAZAO_SOCIAL, DESCRICAO_HISTORICO_EMPENHO, DATA_ANO_CONTRATO, NUMERO_EMPENHO, NUMERO_CONTRATO,"
    " NUMERO_DOCUMENTO_FISCAL, VALOR_PAGAMENTO, VALOR_PAGAR, DATA_DIAS_VENCIMENTO, DATA_ANO_PROCESSO_COMPRA,"
    " NUMERO_PROCESSO_COMPRA, NUMERO_PROCESSO_COMPRA_FORMATADO, DATA_ANO_PROCESSO_ADMINISTRATIVO,"
    " NUMERO_PROCESSO_ADMINISTRATIVO, NUMERO_PROCESSO_ADMINISTRATIVO_FORMATADO, NUMERO_SEQUENCIAL_LIQUIDACAO,"
    " NUMERO_SEQUENCIAL_PAGAMENTO, NUMERO_PROCESSO_PAGAMENTO_FORMATADO, CODIGO_FONTE_RECURSO,"
    " DESCRICAO_FONTE_RECURSO, NUMERO_APLICACAO, CODIGO_APLICACAO, CODIGO_APLICACAO_FORMATADO, ANO_LICITACAO,"
    " NUMERO_LICITACAO, CODIGO_TIPO_LICITACAO FROM CP_ORDEM_CRONOLOGICA_PAGAMENTO"
    " WHERE ID_ORDEM_CRONOLOGICA_PAGAMENTO <> -1 ORDER BY CODIGO_FONTE_RECURSO, DATA_VENCIMENTO";

// Names none of the procedure's parameters, so all 10,000 rows come back whatever filters the page
// passes. The date is derived from k, so sorting by k also gives day order.
const char* kDaily = "SELECT * FROM t_diario ORDER BY k";

// A temporary installation: the catalogue's flags all on, 10,000 payment
// orders of four sources with tenders of four types, 10,000 commitments
// over a year, 30 a day.
struct Warehouse : bench::Installation {
  Warehouse() {
    // The first column stands apart so that each one the loop appends can start with a comma. With
    // the 14 names below that makes 15 columns, and the INSERT must list exactly 15 values or
    // SQLite rejects it.
    std::string flags = "IN_VISIBLE_NR_EMPENHO bit";
    for (const char* f : {"DT_LIQUIDACAO", "DT_VENCIMENTO", "DT_PAGAMENTO", "NR_CPF_CNPJ", "NM_RAZAO_SOCIAL",
                          "DS_HISTORICO_EMPENHO", "NM_CONTRATO", "DS_DOCUMENTO_FISCAL", "NR_VALOR", "ST_SITUACAO",
                          "PROCESSO_LICITATORIO", "NR_PROCESSO_COMPRA", "NR_PROCESSO_ADMINISTRATIVO",
                          "NR_PROCESSO_PAGAMENTO"}) {
      flags += std::string(", IN_VISIBLE_") + f + " bit";
    }
    bench::run(bench::Database(path("MASTER_DW")),
               bench::kEngineTables + "CREATE TABLE PARAMETROS_FINANCEIRA(" + flags +
                   "); INSERT INTO PARAMETROS_FINANCEIRA VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);");

    bench::Database db(path("DW_LC131"));
    const std::string n = std::to_string(kRows);
    // Orders run from i = 1 to 10000. Order 1 is due on 2014-01-02 with source 1 and tender type
    // 2, and even numbers alone carry a NUMERO_APLICACAO. Commitments run from 0 to 9999, hence
    // the "- 1" after the row count. Integer division i / 30 puts 30 on each day, so row 9999
    // falls on day offset 333, 2014-11-30, and that last day has only 10 rows.
    bench::run(
        db,
        bench::warehouse_tables(50) +
            "CREATE TABLE CP_Dim_TipoLicitacao(cd_TipoLicitacao int PRIMARY KEY, ds_TipoLicitacao varchar(60));"
            "INSERT INTO CP_Dim_TipoLicitacao VALUES (1, 'Pregão Eletrônico'), (2, 'Tomada de Preços'),"
            " (3, 'Concorrência'), (4, 'Convite');"
            "CREATE TABLE CP_ORDEM_CRONOLOGICA_PAGAMENTO(ID_ORDEM_CRONOLOGICA_PAGAMENTO int,"
            " DATA_LIQUIDACAO varchar(10), DATA_VENCIMENTO datetime, CODIGO_UNIDADE_GESTORA varchar(10),"
            " DATA_PAGAMENTO varchar(10), NUMERO_CGCCPF varchar(14), DESCRICAO_RAZAO_SOCIAL varchar(150),"
            " DESCRICAO_HISTORICO_EMPENHO varchar(400), DATA_ANO_CONTRATO int, NUMERO_EMPENHO int,"
            " NUMERO_CONTRATO varchar(20), NUMERO_DOCUMENTO_FISCAL varchar(20), VALOR_PAGAMENTO money,"
            " VALOR_PAGAR money, DATA_DIAS_VENCIMENTO int, DATA_ANO_PROCESSO_COMPRA int, NUMERO_PROCESSO_COMPRA int,"
            " NUMERO_PROCESSO_COMPRA_FORMATADO varchar(20), DATA_ANO_PROCESSO_ADMINISTRATIVO int,"
            " NUMERO_PROCESSO_ADMINISTRATIVO int, NUMERO_PROCESSO_ADMINISTRATIVO_FORMATADO varchar(20),"
            " NUMERO_SEQUENCIAL_LIQUIDACAO int, NUMERO_SEQUENCIAL_PAGAMENTO int,"
            " NUMERO_PROCESSO_PAGAMENTO_FORMATADO varchar(20), CODIGO_FONTE_RECURSO int,"
            " DESCRICAO_FONTE_RECURSO varchar(120), NUMERO_APLICACAO varchar(120), CODIGO_APLICACAO int,"
            " CODIGO_APLICACAO_FORMATADO varchar(10), ANO_LICITACAO int, NUMERO_LICITACAO int,"
            " CODIGO_TIPO_LICITACAO int);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
            " INSERT INTO CP_ORDEM_CRONOLOGICA_PAGAMENTO SELECT i, '2014-03-02', date('2014-01-01', '+' || (i % 365)"
            " || ' days'), '1', '2014-03-11', '04252011000110', 'Construtora Vale Verde Ltda',"
            " 'Pagamento referente ao empenho ' || i, 2014, i, '12/2014', 'NF-' || i, 1500.5 + i, 0, 0, 2014, i,"
            " i || '/2014', 2014, i, i || '/2014', i, i, 'PP-' || i, i % 4, 'RECURSOS ORDINÁRIOS',"
            " CASE WHEN i % 2 = 0 THEN 'MANUTENÇÃO DO ENSINO' END, 1101, CASE WHEN i % 2 = 0 THEN '1101' ELSE '0' END,"
            " 2014, 1 + i % 40, 1 + i % 4 FROM k;"
            "CREATE TABLE t_diario(k int, dt_EmissaoEmpenho datetime, nr_Empenho varchar(20), dt_AnoEmissao int,"
            " ds_TipoEmpenho varchar(40), cd_TipoEmpenhoOriginal int, cd_UnidadeGestora int,"
            " ds_UnidadeGestora varchar(100), cd_Fornecedor int, nm_Fornecedor varchar(100), vl_Empenhado money,"
            " vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money,"
            " ds_Justificativa varchar(200));"
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + " - 1)"
            " INSERT INTO t_diario SELECT i, date('2014-01-01', '+' || (i / 30) || ' days'), '2014NE' || i, 2014,"
            " 'Empenho Orçamentário', 1, 1, 'Prefeitura Municipal', 1500 + i % 12, 'Fornecedor ' || (i % 12),"
            " 100 + i * 0.25, 10, 50, 40, 0, NULL FROM k;");
    // The parameter list matters only for the call itself, since the body ignores every value it
    // receives.
    bench::add_procedure(db, "up_CP_Credores_Empenhos_Diarias_NBCASP",
                         "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Fornecedor, @TipoEmpenho, @DataInicial, "
                         "@DataFinal, @Empenho, @NrCGCCPF, @NomeFornecedor, @UsaDepartamento, @CdCatempenho, "
                         "@idsituacaoEmergencia, @FlagJustificativa",
                         kDaily);
  }
};

Warehouse& warehouse() {
  // Built on the first call and then shared by the four benchmarks, which only read it. Each of
  // them calls this before its timed loop, so filling the tables is not counted in the results.
  static Warehouse w;
  return w;
}

// Renders page 200 of the schedule again and again on one component object. Compare its time with
// BM_ScheduleBareLoop, which is registered separately and so runs at another moment.
void BM_ScheduleLastPage(benchmark::State& state) {
  warehouse();
  lumetra::CPDespesaAcao c;
  c.strData = "DW_LC131";
  c.URLLink = "OrdemCronologica.aspx?visao=2";
  // The second function tells whether a page is the expected one. The last 50 orders all have type
  // 4, whose description is Convite, so that text appears only if the tender column is on and its
  // look-up worked.
  bench::render_pages(
      state,
      [&] { return c.Gera_Despesas_Ordem_Cronologica_Cronograma("-1", "", "", "", "", "", "", "", kRows / 50, 0); },
      [](const std::string& html) { return html.find("Convite - ") != std::string::npos; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_ScheduleLastPage)->Unit(benchmark::kMillisecond);

// The orders stepped with every column read, and the 50 look-ups of the page.
void BM_ScheduleBareLoop(benchmark::State& state) {
  // Opens its own connection to the same database. Both statements are compiled once, ahead of the
  // loop, so the timing covers stepping and reading but not preparation.
  bench::Database db(warehouse().path("DW_LC131"));
  sqlite3_stmt* list = nullptr;
  sqlite3_stmt* type = nullptr;
  sqlite3_prepare_v2(db, kOrders, -1, &list, nullptr);
  sqlite3_prepare_v2(db, "SELECT ds_TipoLicitacao FROM CP_Dim_TipoLicitacao WHERE cd_TipoLicitacao = ?", -1, &type,
                     nullptr);
  for (auto _ : state) {
    int64_t sum = 0;
    int row = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
      sum += bench::field_bytes(list, 31);
      // The counter is raised before the test, so the look-ups run for rows 9951 to 10000, exactly
      // 50 of them. These are the rows the last page shows, because the sort order is the same.
      if (++row > kRows - 50) {
        // Parameters are numbered from 1 but columns from 0, so index 30 is the 31st and last
        // column.
        sqlite3_bind_int(type, 1, sqlite3_column_int(list, 30));
        if (sqlite3_step(type) == SQLITE_ROW) sum += sqlite3_column_bytes(type, 0);
        // A statement that has been stepped must be reset before it can take a new value; without
        // this the next bind is refused with SQLITE_MISUSE.
        sqlite3_reset(type);
      }
    }
    // Rewinds the list so that the next iteration steps all the rows again.
    sqlite3_reset(list);
    // Keeps the sum in use, so the optimiser cannot drop the reads that feed it.
    benchmark::DoNotOptimize(sum);
  }
  // Both statements must be finalised while the connection is still open; db is destroyed only
  // when the function returns.
  sqlite3_finalize(list);
  sqlite3_finalize(type);
}
BENCHMARK(BM_ScheduleBareLoop)->Unit(benchmark::kMillisecond);

// Renders page 100 of the daily list, rows 9900 to 9999, which span four days: three of 30 rows
// and the last of 10. BM_DailyBareLoop is its yardstick.
void BM_DailyListLastPage(benchmark::State& state) {
  warehouse();
  lumetra::CPDespesaDiaria c;
  c.strData = "DW_LC131";
  c.URLLink = "Diaria.aspx?visao=2";
  // A page passes only if it carries the period total, so an error text or a page without the sums
  // is not timed as a good one.
  bench::render_pages(
      state,
      [&] {
        return c.MontaCredoresFornecedorUGEmpenhoDiaria("2014", "2014", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1",
                                                        "-1", "-1", "-1", "N", kRows / 100, "", 0, 0, "-1");
      },
      [](const std::string& html) { return html.find("Total do período") != std::string::npos; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_DailyListLastPage)->Unit(benchmark::kMillisecond);

// The commitments stepped with every column read.
void BM_DailyBareLoop(benchmark::State& state) {
  bench::Database db(warehouse().path("DW_LC131"));
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, kDaily, -1, &list, nullptr);
  for (auto _ : state) {
    int64_t sum = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
      // The 16 is the column count of t_diario, which kDaily selects with an asterisk. A column
      // added to that table has to be counted here too.
      sum += bench::field_bytes(list, 16);
    }
    sqlite3_reset(list);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(list);
}
BENCHMARK(BM_DailyBareLoop)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above.
BENCHMARK_MAIN();
