// The page of a supplier of 250 contracts with four items each (its
// contracts, their amendments, items and authorised items: 751 procedure
// calls and the state query) against a bare loop that sends the same calls
// through the query runner on one connection and reads every field of every
// row: what the page (the sections, the contract list, the cells, the
// tables, the joined page) costs over the reads it cannot avoid. Goal: the
// page within 1.5x the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/settings/settings.h"
#include "procurement/lc_fornecedores.h"
#include "services/query_runner.h"

namespace {

constexpr int kContracts = 250;
constexpr int kItems = 4;

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

void procedure(sqlite3* db, const char* name, const char* params, const char* body) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, params, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 3, body, -1, SQLITE_STATIC);
  sqlite3_step(st);
  sqlite3_finalize(st);
}

// A temporary installation: one supplier, its contracts (each of its own
// process), an amendment each, four items each.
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
    const std::string n = std::to_string(kContracts), m = std::to_string(kContracts * kItems);
    run(db,
        "CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);"
        "CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);"
        "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
        "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int); INSERT INTO Parametros VALUES('', 0);"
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
    procedure(db, "up_LC_Fornecedores_Contratos", "@Fornecedor",
              "SELECT tp_InstrumentoContratual, nr_InstrumentoContratual, nr_AnoInstrumentoContratual, dt_AnoEmissao,"
              " cd_Fornecedor, nr_Processo, nr_AnoProcesso, ds_UnidadeGestora, dt_InstrumentoContratual,"
              " desc_tpInstrumentoContratual, dt_TerminoContrato, desc_Tipo, VALORCONTRATO FROM t_contracts"
              " WHERE cd_Fornecedor = CAST(@Fornecedor AS int) ORDER BY ordem");
    procedure(db, "up_LC_Contratos_Aditivos", "@NrContrato, @AnoContrato, @Fornecedor, @SomenteComAnexos",
              "SELECT * FROM t_amend WHERE c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor");
    procedure(db, "up_LC_Fornecedores_ItensFornecedor", "@tpInstrumentoContratual, @Fornecedor, @NrContrato, @AnoContrato",
              "SELECT dt_Entrega, ds_Material, CD_PRODUTO, nr_Processo, nr_AnoProcesso, sg_UnidadeMedida, tp_Compra,"
              " qt_ItemContrato, vl_CotacaoProposta, vl_Total FROM t_items WHERE tp = @tpInstrumentoContratual"
              " AND c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor");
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

void BM_SupplierPage(benchmark::State& state) {
  warehouse();
  lumetra::LCFornecedores f;
  f.strConn = "SRV";
  f.caminhoAplicacao = "D:\\sites\\portal\\";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = f.MontaFornecedorItens("0", "7", "DW_LC131", 0);
    bytes = html.size();
    if (html.find("Um Erro") != std::string::npos || html.find("Material 999") == std::string::npos) {
      state.SkipWithError(html.substr(0, 200).c_str());
    }
    benchmark::DoNotOptimize(html);
  }
  state.counters["contracts"] = kContracts;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SupplierPage)->Unit(benchmark::kMillisecond);

// Every field of a result's rows, read and dropped.
size_t read_all(lumetra::db::Recordset& rs) {
  size_t n = 0;
  for (; !rs.eof(); rs.MoveNext()) {
    for (size_t i = 0; i < rs.field_count(); ++i) n += rs.field(i).is_null() ? 0 : 1;
  }
  rs.Close();
  return n;
}

// The same calls through the query runner, nothing else.
void BM_CallLoop(benchmark::State& state) {
  warehouse();
  using lumetra::Variant;
  for (auto _ : state) {
    lumetra::Conexao c;
    c.AbreBanco("SRV", "DW_LC131");
    size_t n = read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT(
        "SELECT sg_UF FROM LC_Dim_Parametros where id_Parametros > 0", c));
    n += read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT("exec up_LC_Fornecedores_Contratos @Fornecedor = ?",
                                                                     c, {Variant("7")}));
    for (int i = 1; i <= kContracts; ++i) {
      n += read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT(
          "exec up_LC_Contratos_Aditivos @NrContrato = ?, @AnoContrato = ?, @Fornecedor = ?, @SomenteComAnexos = ?", c,
          {Variant(int32_t{i}), Variant(int16_t{2020}), Variant(int32_t{7}), Variant(int16_t{0})}));
    }
    for (int16_t tipo : {1, 2}) {
      for (int i = 1; i <= kContracts; ++i) {
        n += read_all(*lumetra::executeCommandWithIsolationLevelSNAPSHOT(
            "exec up_LC_Fornecedores_ItensFornecedor @tpInstrumentoContratual = ?, @Fornecedor = ?, @NrContrato = ?, "
            "@AnoContrato = ?",
            c, {Variant(tipo), Variant(int32_t{7}), Variant(int32_t{i}), Variant(int16_t{2020})}));
      }
    }
    c.FechaBanco();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_CallLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
