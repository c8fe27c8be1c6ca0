// The last page of a contract list of 2,000 contracts (every row read, each
// with its supplier look-up) against a bare sqlite3 loop that steps the same
// rows and runs the same 2,000 look-ups: what the list (the query runner,
// the paging, the cells, the table with its totals per type) costs over the
// reads it cannot avoid. Goal: the list within 2x the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/settings/settings.h"
#include "procurement/lc_contratos.h"

namespace {

constexpr int kRows = 2000;

const char* kList =
    "SELECT cd_Fornecedor, nr_Processo_ContratoItem, tp_InstrumentoContratual, nr_Processo, nr_AnoProcesso,"
    " nr_InstrumentoContratual, nr_AnoInstrumentoContratual, ds_UnidadeGestora, dt_InstrumentoContratual,"
    " desc_tpInstrumentoContratual, dt_Expiracao, desc_Tipo, nm_Fornecedor, nr_CGCCPF, nr_TermoAditivo,"
    " VALORCONTRATO, possuiAnexo FROM t_list ORDER BY ordem";

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation: 2,000 contracts of four types, 50 suppliers.
struct Warehouse {
  std::string root;
  Warehouse() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/lumetra-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    root = tmpl;
    std::filesystem::create_directories(root + "/warehouse");
    std::filesystem::create_directories(root + "/bin");
    sqlite3* db = nullptr;
    sqlite3_open((root + "/warehouse/DW_LC131.db").c_str(), &db);
    const std::string n = std::to_string(kRows);
    run(db,
        "CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);"
        "CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);"
        "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
        "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int); INSERT INTO Parametros VALUES('', 0);"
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
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "up_LC_Contratos_Contrato_Orgao", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2,
                      "@AnoVigencia, @UnidadeGestora, @DataInicial, @DataFinal, @TipoCompra, @NrContrato, "
                      "@NrAnoContrato, @TipoContrato, @ValorInicial, @ValorFinal, @NomeFornecedor, "
                      "@InstrumentoContratual, @SomenteComAnexos, @Orgao, @IdSituacaoEmergencia",
                      -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, kList, -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    lumetra::Settings s;
    s.set("warehouse", root + "/warehouse");
    s.set("component.folder", root + "/bin");
    lumetra::install_settings(s);
  }
  ~Warehouse() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

void BM_ContractListLastPage(benchmark::State& state) {
  warehouse();
  lumetra::LCContratos c;
  c.strData = "DW_LC131";
  c.URLLink = "Contratos.aspx?visao=2";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = c.MontaContratos(-1, "", 0, 0, "", "", "", "", "", "", "", "", "", kRows / 100, "", 100, 0,
                                        "", "", "0", 0);
    bytes = html.size();
    if (html.find("Totais de Ordens de Execução de Serviço por Página") == std::string::npos) {
      state.SkipWithError(html.substr(0, 200).c_str());
    }
    benchmark::DoNotOptimize(html);
  }
  state.counters["rows"] = kRows;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ContractListLastPage)->Unit(benchmark::kMillisecond);

// The same rows stepped and the same look-ups, on bare sqlite3.
void BM_BareLoop(benchmark::State& state) {
  Warehouse& w = warehouse();
  sqlite3* db = nullptr;
  sqlite3_open((w.root + "/warehouse/DW_LC131.db").c_str(), &db);
  sqlite3_stmt* list = nullptr;
  sqlite3_stmt* kind = nullptr;
  sqlite3_prepare_v2(db, kList, -1, &list, nullptr);
  sqlite3_prepare_v2(db, "SELECT in_PessoaFisicaJuridica FROM LC_Dim_Fornecedor WHERE cd_Fornecedor = ?", -1, &kind,
                     nullptr);
  for (auto _ : state) {
    int64_t sum = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
      for (int f = 0; f < 17; ++f) sum += sqlite3_column_bytes(list, f);
      sqlite3_bind_int(kind, 1, sqlite3_column_int(list, 0));
      if (sqlite3_step(kind) == SQLITE_ROW) sum += sqlite3_column_int(kind, 0);
      sqlite3_reset(kind);
    }
    sqlite3_reset(list);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(list);
  sqlite3_finalize(kind);
  sqlite3_close(db);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
