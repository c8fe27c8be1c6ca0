// Signing in with a wrong password, as a name that has an account and as one
// that has none, side by side in each iteration: an unknown name must answer
// no sooner than a known one, so the time tells no one who has an account.
// Goal: the two within 20% of each other (time_ratio between 0.8 and 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "bench_warehouse.h"
#include "content/portal_users.h"
#include "platform/crypt/password_record.h"

namespace {

// A temporary installation whose MASTER_DW holds one portal user with a
// record of the current parameters, and the token key the sign-in needs.
struct Warehouse : bench::Installation {
  Warehouse() {
    bench::run(bench::Database(path("MASTER_DW")),
               bench::kEngineTables + "CREATE TABLE USUARIOS(USUARIO varchar(50), SENHA varchar(200));"
                                      "INSERT INTO USUARIOS VALUES ('gestor', '" +
                   lumetra::crypt::hash_password("transparencia") + "');");
    std::ofstream(root + "/token.key") << std::string(40, 'k');
    lumetra::Settings s = settings();
    s.set("auth.token_key_file", root + "/token.key");
    lumetra::install_settings(s);
  }
};

void BM_SignInKnownAndUnknownName(benchmark::State& state) {
  static Warehouse w;
  lumetra::Funcoes f;
  f.strData = "MASTER_DW";
  using Clock = std::chrono::steady_clock;
  Clock::duration known{}, unknown{};
  for (auto _ : state) {
    Clock::time_point a = Clock::now();
    std::string t1 = lumetra::ValidaUsuario(f, "gestor", "errada");
    Clock::time_point b = Clock::now();
    std::string t2 = lumetra::ValidaUsuario(f, "ninguem", "errada");
    Clock::time_point c = Clock::now();
    if (!t1.empty() || !t2.empty()) state.SkipWithError("a wrong password signed in");
    known += b - a;
    unknown += c - b;
  }
  const double n = static_cast<double>(state.iterations());
  const double known_ms = std::chrono::duration<double, std::milli>(known).count() / n;
  const double unknown_ms = std::chrono::duration<double, std::milli>(unknown).count() / n;
  state.counters["known_ms"] = known_ms;
  state.counters["unknown_ms"] = unknown_ms;
  state.counters["time_ratio"] = unknown_ms / known_ms;
}
BENCHMARK(BM_SignInKnownAndUnknownName)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
