// How fast money is written and long texts are accumulated: FormataMoeda on
// the value kinds a result set gives, and MontaString/StringBuilder over up to
// a million appends (the time per append must stay flat as the count grows).
#include <benchmark/benchmark.h>

#include <string>

#include "core/mod_basico.h"
#include "core/monta_string.h"
#include "core/string_builder.h"

namespace {

using lumetra::Currency;
using lumetra::Variant;

void BM_FormataMoedaDouble(benchmark::State& state) {
  double v = 1234567.891;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lumetra::FormataMoeda(Variant(v), 2));
    v += 0.01;
  }
}
BENCHMARK(BM_FormataMoedaDouble);

void BM_FormataMoedaCurrency(benchmark::State& state) {
  int64_t s = 12345678910;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lumetra::FormataMoeda(Variant(Currency{s}), 2));
    s += 100;
  }
}
BENCHMARK(BM_FormataMoedaCurrency);

void BM_FormataMoedaText(benchmark::State& state) {
  Variant v("1.234.567,891");
  for (auto _ : state) benchmark::DoNotOptimize(lumetra::FormataMoeda(v, 2));
}
BENCHMARK(BM_FormataMoedaText);

// A typical cell: a short piece of markup.
const std::string kCell = "<td class=\"Class_TDSilver\">R$ 1.234,50</td>";

void BM_MontaStringAppends(benchmark::State& state) {
  for (auto _ : state) {
    lumetra::MontaString ms;
    for (int64_t i = 0; i < state.range(0); ++i) ms.Adiciona(kCell);
    benchmark::DoNotOptimize(ms.view().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MontaStringAppends)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StringBuilderAppends(benchmark::State& state) {
  Variant cell(kCell);
  for (auto _ : state) {
    lumetra::StringBuilder sb;
    for (int64_t i = 0; i < state.range(0); ++i) sb.Append(cell);
    benchmark::DoNotOptimize(sb.ToString());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringBuilderAppends)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
