// Screen look-ups: every report reads several entries a page, and each
// look-up connects, asks the version gate, reads the stored document, parses
// it whole and walks it. This measures 1,000 CarregaTela look-ups on a
// document of 600 entries, and each of those steps alone, to show where the
// time goes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_warehouse.h"
#include "core/aplicacao_xml.h"
#include "core/module_connection.h"
#include "services/version_gate.h"

namespace {

using namespace lumetra;

constexpr int kEntries = 600;
constexpr int kLookups = 1000;

std::string code_of(int i) { return "Tela_Bench" + std::to_string(i); }

// 600 screens in chains of ten, as report families nest them.
std::string document_600() {
  std::string doc = "<?xml version=\"1.0\"?><Aplicacao><Nome>Quarvela</Nome><Comandos>";
  for (int family = 0; family < kEntries / 10; ++family) {
    doc += "<Comando><Codigo>SubComando_Bench" + std::to_string(family) +
           "</Codigo><Descricao>Familia</Descricao><Exibir>true</Exibir><SubComandos/>";
    for (int k = 0; k < 10; ++k) {
      const int i = family * 10 + k;
      doc += "<Tela><Codigo>" + code_of(i) + "</Codigo><Titulo>Despesas por Natureza da Despesa " + std::to_string(i) +
             "</Titulo><Destino>Quarvela.Web.CP.CategoriaEconomica</Destino><Repeticoes>0</Repeticoes>"
             "<Exibir>true</Exibir><SubTelas>";
    }
    for (int k = 0; k < 10; ++k) doc += "</SubTelas></Tela>";
    doc += "</Comando>";
  }
  return doc + "</Comandos></Aplicacao>";
}

// A warehouse folder with one database holding the version row and the
// stored document, and settings pointing at it.
struct BenchWarehouse : bench::Installation {
  std::string document = document_600();

  BenchWarehouse() {
    bench::run(bench::Database(path("DW_BENCH")), bench::warehouse_tables(50, document));
    Settings s = settings();
    s.set("driver", "sqlite");
    install_settings(s);
    module_connection() = ModuleConnection{"SRV", "DW_BENCH"};
  }
};

BenchWarehouse& warehouse() {
  static BenchWarehouse w;
  module_connection() = ModuleConnection{"SRV", "DW_BENCH"};
  return w;
}

// The whole look-up, as a report calls it: 1,000 per iteration, codes
// spread over the document.
void BM_CarregaTela_1000(benchmark::State& state) {
  warehouse();
  for (auto _ : state) {
    for (int n = 0; n < kLookups; ++n) {
      Tela t = CarregaTela(true, code_of((n * 7) % kEntries));
      if (!t.Existe) state.SkipWithError("entry not found");
      benchmark::DoNotOptimize(t);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_CarregaTela_1000)->Unit(benchmark::kMillisecond);

// The loader alone: connection, gate, document query and parse.
void BM_Step_Load(benchmark::State& state) {
  warehouse();
  for (auto _ : state) {
    xml::Document d;
    if (!load_aplicacao(d)) state.SkipWithError("nothing loaded");
  }
}
BENCHMARK(BM_Step_Load)->Unit(benchmark::kMicrosecond);

// Opening and closing the module connection.
void BM_Step_Connect(benchmark::State& state) {
  warehouse();
  Conexao& c = *module_conexao();
  for (auto _ : state) {
    c.AbreBanco("SRV", "DW_BENCH");
    c.FechaBanco();
  }
}
BENCHMARK(BM_Step_Connect)->Unit(benchmark::kMicrosecond);

// The version gate on an open connection.
void BM_Step_Gate(benchmark::State& state) {
  warehouse();
  module_conexao()->AbreBanco("SRV", "DW_BENCH");
  for (auto _ : state) benchmark::DoNotOptimize(ValidaModules(module_funcoes(), module_conexao()));
  module_conexao()->FechaBanco();
}
BENCHMARK(BM_Step_Gate)->Unit(benchmark::kMicrosecond);

// Reading the stored document (about 110 kB) on an open connection.
void BM_Step_DocumentQuery(benchmark::State& state) {
  warehouse();
  Conexao& c = *module_conexao();
  c.AbreBanco("SRV", "DW_BENCH");
  for (auto _ : state) {
    db::RecordsetRef rs = c.connBanco->execute("SELECT ds_aplicacaoXML, ckAtualiza FROM Parametros", {});
    benchmark::DoNotOptimize(rs->field("ds_aplicacaoXML"));
  }
  c.FechaBanco();
}
BENCHMARK(BM_Step_DocumentQuery)->Unit(benchmark::kMicrosecond);

// Parsing the whole document.
void BM_Step_Parse(benchmark::State& state) {
  const std::string& doc = warehouse().document;
  for (auto _ : state) {
    xml::Document d;
    benchmark::DoNotOptimize(d.parse(doc).ok);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_Step_Parse)->Unit(benchmark::kMicrosecond);

// Walking a parsed document to an entry (the average over the spread codes).
void BM_Step_Walk(benchmark::State& state) {
  xml::Document d;
  d.parse(warehouse().document);
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tela_from(d, true, code_of((n * 7) % kEntries)));
    ++n;
  }
}
BENCHMARK(BM_Step_Walk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
