// Pages per second through the portal stand-in: the small programme page of
// the demo warehouse (its first level, a handful of rows) fetched over HTTP
// with keep-alive, by 1 and by 16 clients at once, beside the stand-in's
// stylesheet (what serving anything over HTTP costs, the floor) and the bare
// fetch of the page's rows. Goals, read side by side in one run: the page at
// one client at most 3x the stylesheet plus the bare fetch; at 16 clients at
// least 8x the pages per second of one client (items_per_second).
//
// Visitors who open a connection a request: the same page and the
// stylesheet so, at one client (the page at most 4x the stylesheet: the
// frame's favourites and menu are kept, not read again) and at 16 (no
// request over a second, "over_1s" 0; "max_ms" the slowest of each client,
// averaged). The long tender list
// (about 300 KB) asked for with "Accept-Encoding: br, gzip" beside the same
// list uncompressed: the coding adds a few milliseconds at most. And the
// small page's scaling from 1 to 16 keep-alive clients beside the
// stylesheet's, timed in turn: at least 0.8 of it.
//
// The program builds the demo warehouse (with the default screen document
// stored) in a temporary folder and starts the stand-in from its own folder.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kPage = "/despesa-programa?visao=1&ano=2014";

std::string own_folder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// The demo warehouse and a stand-in serving it on a free port.
struct Portal {
  std::string root;
  pid_t pid = -1;
  int port = 0;
  Portal() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/lumetra-portal-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    root = tmpl;
    std::string build = std::string(LUMETRA_SOURCE_DIR) + "/warehouse/build '" + root + "/warehouse' '" +
                        own_folder() + "/lumetra' >/dev/null";
    std::ofstream(root + "/lumetra.conf") << "warehouse = " << root << "/warehouse\n";
    setenv("LUMETRA_CONFIG", (root + "/lumetra.conf").c_str(), 1);
    if (std::system(build.c_str()) != 0) throw std::runtime_error("warehouse/build failed");
    // Files written within the last second cannot be told unchanged by their
    // stamps, so until then the stand-in keeps nothing it read from them;
    // the measures are of the warehouse a portal serves, long written.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      std::string exe = own_folder() + "/lumetra-portal";
      std::string config = root + "/lumetra.conf";
      execl(exe.c_str(), exe.c_str(), "--config", config.c_str(), "--port", "0", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // "Portal em http://127.0.0.1:PORT/"
    FILE* f = fdopen(out[0], "r");
    char line[256] = {};
    if (!f || !std::fgets(line, sizeof line, f)) throw std::runtime_error("the stand-in did not start");
    std::string text = line;
    size_t colon = text.rfind(':');
    port = std::atoi(text.c_str() + colon + 1);
    if (port <= 0) throw std::runtime_error("no port in: " + text);
  }
  ~Portal() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Portal& portal() {
  static Portal p;
  return p;
}

// Fetches `path` over one keep-alive connection per benchmark thread.
void fetch(benchmark::State& state, const char* path, size_t min_bytes) {
  httplib::Client client("127.0.0.1", portal().port);
  client.set_keep_alive(true);
  size_t bytes = 0;
  for (auto _ : state) {
    auto res = client.Get(path);
    if (!res || res->status != 200 || res->body.size() < min_bytes) {
      std::string why = !res ? "no response: " + httplib::to_string(res.error())
                             : "status " + std::to_string(res->status) + ": " + res->body.substr(0, 200);
      state.SkipWithError(why.c_str());
      break;
    }
    bytes = res->body.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Fetches `path` over a new connection for every request, keeping the
// slowest request's time.
void fetch_connection_each(benchmark::State& state, const char* path, size_t min_bytes) {
  double slowest = 0;
  int64_t over_a_second = 0;
  for (auto _ : state) {
    httplib::Client client("127.0.0.1", portal().port);
    client.set_keep_alive(false);
    auto start = std::chrono::steady_clock::now();
    auto res = client.Get(path);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, ms);
    over_a_second += ms >= 1000;
    if (!res || res->status != 200 || res->body.size() < min_bytes) {
      state.SkipWithError(!res ? "no response" : "bad response");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  // Per thread, averaged over the threads; the requests over a second, summed.
  state.counters["max_ms"] = benchmark::Counter(slowest, benchmark::Counter::kAvgThreads);
  state.counters["over_1s"] = static_cast<double>(over_a_second);
}

// Fetches `path` with `accept` as its Accept-Encoding, keep-alive.
void fetch_coded(benchmark::State& state, const char* path, const char* accept, size_t min_bytes) {
  httplib::Client client("127.0.0.1", portal().port);
  client.set_keep_alive(true);
  client.set_decompress(false);
  size_t bytes = 0;
  for (auto _ : state) {
    auto res = client.Get(path, {{"Accept-Encoding", accept}});
    if (!res || res->status != 200 || res->body.size() < min_bytes) {
      state.SkipWithError(!res ? "no response" : "bad response");
      break;
    }
    bytes = res->body.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Stylesheet(benchmark::State& state) { fetch(state, "/portal.css", 100); }
BENCHMARK(BM_Stylesheet)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ProgrammePage(benchmark::State& state) { fetch(state, kPage, 10000); }
BENCHMARK(BM_ProgrammePage)->Threads(1)->Threads(16)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StylesheetConnectionEach(benchmark::State& state) { fetch_connection_each(state, "/portal.css", 100); }
BENCHMARK(BM_StylesheetConnectionEach)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ProgrammePageConnectionEach(benchmark::State& state) { fetch_connection_each(state, kPage, 10000); }
BENCHMARK(BM_ProgrammePageConnectionEach)->Threads(1)->Threads(16)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The small page's keep-alive scaling beside the stylesheet's, timed in
// turn so that the load of a shared machine falls on both alike: each
// iteration serves each of them by one client and then by 16 clients at
// once (which of the two goes first alternates), every client on a
// keep-alive connection of its own held across the iterations. The
// counters are each one's requests per second at 16 clients over those at
// one (page_scaling, stylesheet_scaling) and their ratio, scaling_ratio
// (the goal: at least 0.8).
void BM_SmallPageScalingBesideStylesheet(benchmark::State& state) {
  constexpr int kClients = 16;
  struct Served {
    const char* path;
    size_t min_bytes;
    int requests;  // by each client, a few tenths of a second at one client
    double one_s = 0, many_s = 0;
  };
  Served page{kPage, 10000, 60};
  Served sheet{"/portal.css", 100, 1500};
  std::vector<std::unique_ptr<httplib::Client>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", portal().port));
    clients.back()->set_keep_alive(true);
  }
  std::atomic<bool> failed{false};
  // Seconds for `n` clients to be served `what` each, from the moment all
  // of them are ready.
  auto serve = [&](const Served& what, int n) {
    std::latch ready(n), go(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) {
      threads.emplace_back([&, i] {
        ready.count_down();
        go.wait();
        for (int r = 0; r < what.requests; ++r) {
          auto res = clients[static_cast<size_t>(i)]->Get(what.path);
          if (!res || res->status != 200 || res->body.size() < what.min_bytes) failed = true;
        }
      });
    }
    ready.wait();
    const auto t0 = std::chrono::steady_clock::now();
    go.count_down();
    for (std::thread& t : threads) t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  // Every connection opened before the first measure.
  serve(sheet, kClients);
  bool page_first = true;
  for (auto _ : state) {
    for (Served* what : page_first ? std::array{&page, &sheet} : std::array{&sheet, &page}) {
      what->one_s += serve(*what, 1);
      what->many_s += serve(*what, kClients);
    }
    page_first = !page_first;
    if (failed) {
      state.SkipWithError("a request failed");
      break;
    }
  }
  // Requests per second at 16 clients over those at one.
  auto scaling = [&](const Served& s) { return s.many_s > 0 ? kClients * s.one_s / s.many_s : 0; };
  state.counters["page_scaling"] = scaling(page);
  state.counters["stylesheet_scaling"] = scaling(sheet);
  state.counters["scaling_ratio"] = scaling(sheet) > 0 ? scaling(page) / scaling(sheet) : 0;
}
BENCHMARK(BM_SmallPageScalingBesideStylesheet)->Iterations(3)->Unit(benchmark::kMillisecond);

const char* kLongList = "/licitacoes?visao=1";

void BM_LongListUncompressed(benchmark::State& state) { fetch_coded(state, kLongList, "identity", 200000); }
BENCHMARK(BM_LongListUncompressed)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LongListBrotliOrGzip(benchmark::State& state) { fetch_coded(state, kLongList, "br, gzip", 2000); }
BENCHMARK(BM_LongListBrotliOrGzip)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LongListGzip(benchmark::State& state) { fetch_coded(state, kLongList, "gzip", 2000); }
BENCHMARK(BM_LongListGzip)->UseRealTime()->Unit(benchmark::kMillisecond);

// The page's rows read straight from the warehouse with its procedure's
// statement, nothing else.
void BM_BareFetchOfThePageRows(benchmark::State& state) {
  std::string file = portal().root + "/warehouse/DW_LC131.db";
  sqlite3* db = nullptr;
  // Without the per-call lock, as the engine opens its own connections.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  std::string body;
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT body FROM lumetra_procedures WHERE name = 'up_CP_Despesa_Programa_Programa'", -1,
                       &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) body = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, body.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    auto bind = [&](const char* name, const char* value) {
      if (int i = sqlite3_bind_parameter_index(st, name)) sqlite3_bind_text(st, i, value, -1, SQLITE_STATIC);
    };
    bind("@Ano", "2014");
    bind("@MesInicial", "1");
    bind("@MesFinal", "12");
    bind("@UnidadeGestora", "-1");
    bind("@UsaDepartamento", "N");
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
  }
  sqlite3_close(db);
}
BENCHMARK(BM_BareFetchOfThePageRows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    portal();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "portal_bench: %s\n", e.what());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
