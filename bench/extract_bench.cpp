// An open-data extract of a view of 200,000 fragments (about 300 bytes each),
// side by side with a bare loop that does the least the job needs: step the
// same query, fprintf the tags and fragments into a file, and let libzip add
// that file to an archive. Goal: the extract at most 2x the bare loop.
//
// Memory: `extract_bench --peak N` runs one extract of N rows in this process
// and prints its peak resident size; run it at 20,000 and 200,000 (each size
// in its own process): goal, the larger at most 1.2x the smaller.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_warehouse.h"
#include "platform/hosting/registry.h"

namespace {

constexpr int kRows = 200000;

// A temporary installation whose DW_LC131.db holds the extra-budgetary
// view's table of `rows` fragments, and an output folder.
struct Warehouse : bench::Installation {
  const std::string file = path("DW_LC131"), out = root + "/out";
  explicit Warehouse(int rows) {
    std::filesystem::create_directories(out);
    std::string sql =
        bench::kEngineTables +
        "CREATE TABLE GeraXML_Despesas_Extra_Orcamentario(DS_XML TEXT, Uuid TEXT, CodigoUnidadeGestora TEXT,"
        " Exercicio int);"
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " +
        std::to_string(rows) +
        ") INSERT INTO GeraXML_Despesas_Extra_Orcamentario SELECT '<Documento><Numero>' || n || '</Numero>"
        "<Data>2015-03-01</Data><Credor>Fornecedor de Serviços Gerais número ' || n || '</Credor>"
        "<Historico>Retenção de ISS sobre a nota fiscal do mês, conforme contrato de prestação de serviços</Historico>"
        "<Valor>' || (n % 100000) || ',00</Valor><Unidade>PREFEITURA MUNICIPAL</Unidade></Documento>',"
        " '2015-03-01', '1', 2015 FROM c;";
    bench::run(bench::Database(file), sql);
  }
};

Warehouse& warehouse() {
  static Warehouse w(kRows);
  return w;
}

const char* kQuery =
    "SELECT DS_XML FROM GeraXML_Despesas_Extra_Orcamentario WHERE Uuid BETWEEN ? AND ? AND Exercicio = ?";

// The bare loop: the same rows, tags and fragments into a file, zipped.
void bare_pass(const Warehouse& w) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(w.file.c_str(), &db, bench::kBareOpen, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
  sqlite3_bind_text(st, 1, "2015-01-01", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "2015-12-31", -1, SQLITE_STATIC);
  sqlite3_bind_int(st, 3, 2015);
  std::string body = w.out + "/bare.xml";
  FILE* f = fopen(body.c_str(), "wb");
  fprintf(f, "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<DocumentosExtras>");
  while (sqlite3_step(st) == SQLITE_ROW)
    fprintf(f, "<Principal>%s</Principal>", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  fprintf(f, "</DocumentosExtras>");
  fclose(f);
  sqlite3_finalize(st);
  sqlite3_close(db);
  int err = 0;
  zip_t* za = zip_open((w.out + "/bare.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  zip_file_add(za, "DocumentosExtras.xml", zip_source_file(za, body.c_str(), 0, -1), ZIP_FL_OVERWRITE);
  zip_close(za);
  std::remove(body.c_str());
}

std::string extract_pass(const Warehouse& w) {
  lumetra::ObjectRef o = lumetra::hosting::create("Lumetra.CPDespesaAcao");
  lumetra::hosting::set_property(*o, "strData", lumetra::Variant(std::string("DW_LC131")));
  std::vector<lumetra::Variant> args{lumetra::Variant(std::string("2015")), lumetra::Variant(std::string("2015-01-01")),
                                     lumetra::Variant(std::string("2015-12-31")), lumetra::Variant(std::string("-1")),
                                     lumetra::Variant(w.out)};
  return lumetra::to_text(lumetra::hosting::call(*o, "RetornaDadosExportacaoBDDocumentosExtras", args));
}

void BM_BareLoop(benchmark::State& state) {
  Warehouse& w = warehouse();
  for (auto _ : state) bare_pass(w);
  state.counters["rows"] = kRows;
}

void BM_Extract(benchmark::State& state) {
  Warehouse& w = warehouse();
  for (auto _ : state) {
    std::string name = extract_pass(w);
    if (name != "DocumentosExtras.zip") state.SkipWithError(name.c_str());
  }
  state.counters["rows"] = kRows;
}

// Both, alternating within each iteration, so a change of load touches both.
void BM_RatioExtractToBare(benchmark::State& state) {
  Warehouse& w = warehouse();
  double bare = 0, extract = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    bare_pass(w);
    auto t1 = std::chrono::steady_clock::now();
    extract_pass(w);
    auto t2 = std::chrono::steady_clock::now();
    bare += std::chrono::duration<double>(t1 - t0).count();
    extract += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["time_ratio"] = extract / bare;
}

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RatioExtractToBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak") == 0) {
    int rows = std::atoi(argv[2]);
    Warehouse w(rows);
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    std::string name = extract_pass(w);
    struct rusage after;
    getrusage(RUSAGE_SELF, &after);
    std::printf("rows=%d result=%s peak_rss_kb=%ld (before the extract: %ld)\n", rows, name.c_str(), after.ru_maxrss,
                before.ru_maxrss);
    return name == "DocumentosExtras.zip" ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
