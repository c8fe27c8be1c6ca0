// The programme level page over generated warehouses of 10,000 and 100,000
// programme rows, against the same rows fetched with a bare sqlite3_step
// loop: what the whole page (screen look-ups, statement, cells, links, table
// HTML, note) costs over reading the data at all. Goals: the page at most 3x
// the fetch at 10,000 rows, and the time per row at 100,000 rows within
// 1.25x of that at 10,000 (per_row_ratio, the two sizes rendered in turn;
// each page alone counts ns_per_row). The page is called
// through the C interface, as a host calls it, with its row links (the next
// screen shown in the stored screen document) and without them (hidden); the
// ratio to the fetch is measured with both in each iteration.
// The memory of a long page: the command-line host prints the 100,000-row
// page in a process of its own, whose peak resident size should stay within
// 1.25x the page's HTML (peak_ratio).
// The spreadsheet of a long page: the 50,000-row page's HTML (with its
// links) converted by the export to XLSX, against a bare libxlsxwriter loop
// writing the same cells already typed, in the constant-memory mode the
// export uses: goal 2.5x; the export's peak, in a process of its own that
// renders the page and exports it, within about 2x the page's HTML. The same
// export as a host makes it, through Funcoes.Exportar of the C interface
// from the page read from a file, both the page-mode HTML and the file-mode
// HTML (CR LF lines) the portal hands over, beside the bare loop: goal 2.5x.
// Beside them, in a database of their own: the last nature level's re-read
// (its own statement empty, the nature procedure's 100,000 rows read and
// filtered down to the one chosen) against a bare fetch of those rows, goal
// within 1.5x; and a creditor wrapper over 10,000 creditors against
// Empenho's creditor list called directly with the same values, goal 1.05x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench_warehouse.h"
#include "core/exporta_arquivo.h"
#include "core/module_connection.h"
#include "expense/cp_despesa_categoria.h"
#include "expense/cp_despesa_programa.h"
#include "expense/empenho.h"
#include "lumetra/lumetra.h"
#include "platform/exporter/quick_html.h"
#include "platform/hosting/registry.h"
#include "platform/text/codepage.h"

namespace {

constexpr int kSizes[] = {10000, 50000, 100000};
constexpr int kExportRows = 50000;
constexpr int kCliRows = 100000;
constexpr int kNatureRows = 100000;
constexpr int kCreditors = 10000;
const char* const kViewsDatabase = "DW_NATUREZA";

const char* kNatureBody =
    "SELECT id_NaturezaDespesa, cd_NaturezaDespesa, cd_CategoriaNivel1, cd_CategoriaNivel2, cd_CategoriaNivel3, "
    "cd_CategoriaNivel4, ds_CatEconomica, dotacaoInicial, creditoAdicional, dotacaoAtualizada, vl_Empenhado, "
    "vl_EmLiquidacao, vl_Liquidado, vl_Pago FROM t_niveis WHERE ano = CAST(@Ano AS int) "
    "AND COALESCE(@UnidadeGestora, @MesInicial, @MesFinal, @iidNaturezaDespesa, @Nivel, 0) IS NOT NULL";
const char* kCreditorParams =
    "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera,"
    " @FonteRecurso, @Funcao, @SubFuncao, @Programa, @Categoria, @Ni1, @Ni2, @Ni3, @Ni4, @Detalhamento,"
    " @UsaDepartamento";
const char* kCreditorBody =
    "SELECT cd_Fornecedor, nm_Fornecedor, nr_CGCCPF, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago,"
    " vl_Anulado FROM t_credor WHERE ano = CAST(@Ano AS int) AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora,"
    " @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera, @FonteRecurso, @Funcao, @SubFuncao, @Programa,"
    " @Categoria, @Ni1, @Ni2, @Ni3, @Ni4, @Detalhamento, @UsaDepartamento, 0) IS NOT NULL ORDER BY cd_Fornecedor";

// The database of the warehouse that holds `rows` programmes.
std::string database_of(int64_t rows) { return "DW_P" + std::to_string(rows); }

const char* kBody =
    "SELECT cd_Programa, ds_Programa, dotacaoInicial, creditoAdicional, dotacaoAtualizada, vl_Empenhado, "
    "vl_EmLiquidacao, vl_Liquidado, vl_Pago FROM t_programa WHERE ano = CAST(@Ano AS int) "
    "AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento, 0) IS NOT NULL";

// A temporary installation with one database per size, each holding that
// many programmes of 2013.
struct Warehouse : bench::Installation {
  std::string path_of(int64_t rows) const { return path(database_of(rows)); }
  Warehouse() {
    for (int rows : kSizes) create(rows);
    create_views();
  }
  void create(int rows) {
    bench::Database db(path_of(rows));
    bench::run(db,
        bench::warehouse_tables(50) +
            "CREATE TABLE t_programa(ano int, cd_Programa int, ds_Programa varchar(100), dotacaoInicial money,"
            " creditoAdicional money, dotacaoAtualizada money, vl_Empenhado money, vl_EmLiquidacao money,"
            " vl_Liquidado money, vl_Pago money);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ")"
            " INSERT INTO t_programa SELECT 2013, i, 'Programa de governo número ' || i, i * 1000.5, i * 10.25,"
            " i * 1010.75, i * 900.1, i * 20.2, i * 850.35, i * 800.99 FROM n;");
    bench::add_procedure(db, "up_CP_Despesa_Programa_Programa",
                         "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento", kBody);
  }
  // The database of the nature re-read and the creditor wrapper: 100,000
  // natures of 2012 and 10,000 creditors of 2012.
  void create_views() {
    bench::Database db(path(kViewsDatabase));
    bench::run(db,
        bench::warehouse_tables(50) +
            "CREATE TABLE t_niveis(ano int, id_NaturezaDespesa int, cd_NaturezaDespesa varchar(20), cd_CategoriaNivel1 int,"
            " cd_CategoriaNivel2 int, cd_CategoriaNivel3 int, cd_CategoriaNivel4 int, ds_CatEconomica varchar(100),"
            " dotacaoInicial money, creditoAdicional money, dotacaoAtualizada money, vl_Empenhado money,"
            " vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kNatureRows) + ")"
            " INSERT INTO t_niveis SELECT 2012, i, '3.3.90.' || (i % 100) || '.00', 3, 3, 90, i % 100,"
            " 'Natureza da despesa número ' || i, i * 10.5, i * 1.25, i * 11.75, i * 9.1, 0, i * 8.35, i * 8.99 FROM n;"
            "CREATE TABLE t_credor(ano int, cd_Fornecedor int, nm_Fornecedor varchar(100), nr_CGCCPF varchar(20),"
            " vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kCreditors) + ")"
            " INSERT INTO t_credor SELECT 2012, i, 'Credor número ' || i, printf('%014d', i), i * 10.5, 0, i * 9.25,"
            " i * 8.75, 0 FROM n;");
    // The last level of the chain finds nothing; its re-read reads every nature.
    for (auto [name, params, body] :
         {std::tuple<const char*, const char*, const char*>{
              "up_CP_Despesa_Categoria_Nivel4", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Ni1, @Ni2, @Ni3",
              "SELECT * FROM t_niveis WHERE 0 AND COALESCE(@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Ni1, @Ni2,"
              " @Ni3) IS NOT NULL"},
          {"up_CP_DespesaNaturezaNiveis", "@Ano, @UnidadeGestora, @MesInicial, @MesFinal, @iidNaturezaDespesa, @Nivel",
           kNatureBody},
          {"up_CP_Fornecedor_Fornecedor", kCreditorParams, kCreditorBody}}) {
      bench::add_procedure(db, name, params, body);
    }
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// The screen document: this screen, the next one (shown or not) and the
// liquidation field.
std::string screens(bool next_shown) {
  return std::string("<Aplicacao><Comandos><Comando><Codigo>Campo_Em_Liquidacao</Codigo><Descricao>Em Liquidação"
                     "</Descricao><Exibir>true</Exibir></Comando><Tela><Codigo>Tela_DespesaProgramaPrograma</Codigo>"
                     "<Titulo>Despesas por Programa de Governo</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>"
                     "true</Exibir></Tela><Tela><Codigo>Tela_DespesaProgramaDestino</Codigo><Titulo>Ações</Titulo>"
                     "<Destino/><Repeticoes>0</Repeticoes><Exibir>") +
         (next_shown ? "true" : "false") + "</Exibir></Tela></Comandos></Aplicacao>";
}

// Stores the screen document in database `name`, and points the thread's
// screen look-ups at it, so the page renders with or without links.
void store_screens(const std::string& name, bool next_shown) {
  lumetra::module_connection() = lumetra::ModuleConnection{"SRV", name};
  bench::Database db(warehouse().path(name));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE Parametros SET ds_aplicacaoXML = ?", -1, &st, nullptr);
  std::string doc = screens(next_shown);
  sqlite3_bind_text(st, 1, doc.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(st);
  sqlite3_finalize(st);
}

// Seconds per row, as a counter.
benchmark::Counter per_row(int64_t rows) {
  return benchmark::Counter(static_cast<double>(rows),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

lumetra_variant c_text(const char* s) {
  lumetra_variant v{};
  v.type = LUMETRA_STRING;
  v.s = const_cast<char*>(s);
  return v;
}

// The programme page of `rows` rows as a host calls it, through the C
// interface, with its row links (`links`) or without them; each page is
// freed by the host once read.
class CLevelPage {
 public:
  CLevelPage(benchmark::State& state, int64_t rows, bool links) : state_(state), database_(database_of(rows)) {
    store_screens(database_, links);
    if (lumetra_create("Lumetra.CPDespesaPrograma", &page_) != 0) {
      state.SkipWithError(lumetra_last_error_description());
      return;
    }
    lumetra_variant link = c_text("DespesaPrograma.aspx?visao=2"), data = c_text(database_.c_str());
    lumetra_set(page_, "URLLink", &link);
    lumetra_set(page_, "strData", &data);
    // One page read whole before the timing: its size, and the links there
    // exactly when the next screen is shown.
    lumetra_variant result;
    if (!call(result)) return;
    const std::string_view first(result.s);
    bytes_ = first.size();
    if ((first.find("montaURLDetalhamentoItem") != std::string::npos) != links) {
      state.SkipWithError("row links where none belong, or none where they do");
    }
    lumetra_variant_clear(&result);
    ok_ = !state.error_occurred();
  }
  ~CLevelPage() {
    if (page_) lumetra_release(page_);
  }
  CLevelPage(const CLevelPage&) = delete;
  CLevelPage& operator=(const CLevelPage&) = delete;

  bool ok() const { return ok_; }
  size_t bytes() const { return bytes_; }
  // One page rendered and freed; false (the benchmark's error set) when it
  // is not a table.
  bool render() {
    lumetra_variant result;
    if (!call(result)) return false;
    benchmark::DoNotOptimize(result.s);
    lumetra_variant_clear(&result);
    return true;
  }

 private:
  bool call(lumetra_variant& result) {
    lumetra_variant args[6] = {c_text("2013"), c_text("1"), c_text("12"), c_text("-1"), c_text("N"), {}};
    args[5].type = LUMETRA_INTEGER;
    result = lumetra_variant{};
    if (lumetra_call(page_, "MontaDespesaPrograma", args, 6, &result) == 0 && result.type == LUMETRA_STRING &&
        std::strncmp(result.s, "<table", 6) == 0) {
      return true;
    }
    state_.SkipWithError(result.s ? std::string(result.s).substr(0, 200).c_str() : lumetra_last_error_description());
    lumetra_variant_clear(&result);
    return false;
  }

  benchmark::State& state_;
  const std::string database_;
  lumetra_object* page_ = nullptr;
  size_t bytes_ = 0;
  bool ok_ = false;
};

// range(0): the rows; range(1): 1 with the row links the next screen gives,
// 0 without.
void BM_MontaDespesaPrograma(benchmark::State& state) {
  const int64_t rows = state.range(0);
  CLevelPage page(state, rows, state.range(1) == 1);
  if (!page.ok()) return;
  for (auto _ : state) {
    if (!page.render()) break;
  }
  state.counters["html_bytes"] = static_cast<double>(page.bytes());
  state.counters["ns_per_row"] = per_row(rows);
}
BENCHMARK(BM_MontaDespesaPrograma)->ArgsProduct({{10000, 100000}, {1, 0}})->Unit(benchmark::kMillisecond);

// The binds of the page's statement, for the bare fetch.
void bind_programme(sqlite3_stmt* st) {
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2013", -1, SQLITE_STATIC);
  for (const char* p : {"@MesInicial", "@MesFinal", "@UnidadeGestora", "@UsaDepartamento"}) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "1", -1, SQLITE_STATIC);
  }
}

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  const int64_t expected = state.range(0);
  bench::bare_fetch(state, warehouse().path_of(expected), kBody, "itddddddd", expected, bind_programme);
  state.counters["ns_per_row"] = per_row(expected);
}
BENCHMARK(BM_BareFetch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The page and its bare fetch in every iteration, in turn first, so that
// the load of a shared machine and the caches each leaves touch both alike:
// timed apart, the bare fetch alone wandered by nearly 2x between runs of
// the same code. The ratio of their sums is the counter time_ratio
// (page_ms, bare_ms their times). range(1) as in BM_MontaDespesaPrograma.
void BM_LevelPageBesideBareFetch(benchmark::State& state) {
  const int64_t rows = state.range(0);
  CLevelPage page(state, rows, state.range(1) == 1);
  if (!page.ok()) return;
  bench::Database db(warehouse().path_of(rows), bench::kBareOpen);
  bench::time_beside_bare(
      state, db, rows, [&] { return page.render(); },
      [](sqlite3* bare_db) { return bench::fetch(bare_db, kBody, "itddddddd", bind_programme); }, true);
}
BENCHMARK(BM_LevelPageBesideBareFetch)->ArgsProduct({{10000}, {1, 0}})->Unit(benchmark::kMillisecond);

// The per-row cost at 100,000 rows beside that at 10,000, timed in the
// same moments: every iteration renders five pages of 10,000 rows, one of
// 100,000 and five more of 10,000, so the same rows each way and a change
// of load in the middle of them touches both alike (timed apart, the
// 10,000-row page alone moved by half between runs of the same code).
// Counts ns_per_row_100k, ns_per_row_10k and per_row_ratio, their ratio.
// range(0) as range(1) of BM_MontaDespesaPrograma.
void BM_LevelPagePerRowInTurn(benchmark::State& state) {
  const bool links = state.range(0) == 1;
  CLevelPage big(state, 100000, links);
  CLevelPage small(state, 10000, links);
  if (!big.ok() || !small.ok()) return;
  double big_s = 0, small_s = 0;
  auto timed = [](CLevelPage& page, double& seconds) {
    auto t0 = std::chrono::steady_clock::now();
    bool ok = page.render();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return ok;
  };
  for (auto _ : state) {
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) ok = timed(small, small_s);
    ok = ok && timed(big, big_s);
    for (int i = 0; i < 5 && ok; ++i) ok = timed(small, small_s);
    if (!ok) break;
  }
  const double rows = static_cast<double>(state.iterations()) * 100000;
  state.counters["ns_per_row_100k"] = rows > 0 ? big_s * 1e9 / rows : 0;
  state.counters["ns_per_row_10k"] = rows > 0 ? small_s * 1e9 / rows : 0;
  state.counters["per_row_ratio"] = small_s > 0 ? big_s / small_s : 0;
}
BENCHMARK(BM_LevelPagePerRowInTurn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Level 4 up to 2012 with nothing of its own: the re-read of 100,000
// natures keeps the one chosen and renders it.
std::string nature_reread(lumetra::CPDespesaCategoria& page) {
  return page.MontaDespesaCategoriaNiveis4("2012", "1", "12", "-1", "3", "3", "90", 4, "5000", 0, 0, 0, 0);
}
bool shows_chosen_nature(const std::string& html) {
  return html.find("Natureza da despesa número 5000<") != std::string::npos;
}
void set_up_nature_page(lumetra::CPDespesaCategoria& page) {
  warehouse();
  page.URLLink = "DespesaCategoria.aspx?visao=4";
  page.strData = kViewsDatabase;
}
void bind_nature(sqlite3_stmt* st) {
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2012", -1, SQLITE_STATIC);
  for (const char* p : {"@UnidadeGestora", "@MesInicial", "@MesFinal", "@iidNaturezaDespesa", "@Nivel"}) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "1", -1, SQLITE_STATIC);
  }
}

void BM_NaturezaReread(benchmark::State& state) {
  lumetra::CPDespesaCategoria page;
  set_up_nature_page(page);
  for (auto _ : state) {
    std::string html = nature_reread(page);
    if (!shows_chosen_nature(html)) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
}
BENCHMARK(BM_NaturezaReread)->Unit(benchmark::kMillisecond);

// The re-read's rows, read column by column, nothing kept.
void BM_NaturezaBareFetch(benchmark::State& state) {
  bench::bare_fetch(state, warehouse().path(kViewsDatabase), kNatureBody, "dtddddtddddddd", kNatureRows, bind_nature);
}
BENCHMARK(BM_NaturezaBareFetch)->Unit(benchmark::kMillisecond);

// The two above in every iteration, each first in turn, so that a change of
// load falls on both alike (timed apart, their ratio read 0.85 to 1.61 on
// the same code); the goal reads time_ratio.
void BM_NaturezaRereadBesideBareFetch(benchmark::State& state) {
  lumetra::CPDespesaCategoria page;
  set_up_nature_page(page);
  bench::page_in_turn_with_bare(
      state, warehouse().path(kViewsDatabase), kNatureRows, [&] { return nature_reread(page); },
      [](sqlite3* db) { return bench::fetch(db, kNatureBody, "dtddddtddddddd", bind_nature); }, shows_chosen_nature);
}
BENCHMARK(BM_NaturezaRereadBesideBareFetch)->Unit(benchmark::kMillisecond);

// The sphere view's creditor wrapper, page 50 of the 10,000 creditors,
// beside Empenho's creditor list called directly with the values the wrapper
// passes. The two differ by a few per cent, less than a shared machine's
// load or the memory left by the long pages run before them moves either
// alone, so each iteration runs both, in turn first, and the ratio of their
// sums is the counter time_ratio (wrapper_ms, direct_ms their times).
void BM_CreditorWrapperBesideDirect(benchmark::State& state) {
  warehouse();
  lumetra::ObjectRef view = lumetra::hosting::create("Lumetra.CPDespesaEsfera");
  lumetra::hosting::set_property(*view, "URLLink", lumetra::Variant(std::string("DespesaEsfera.aspx?visao=4")));
  lumetra::hosting::set_property(*view, "strData", lumetra::Variant(std::string(kViewsDatabase)));
  auto wrapper = [&] {
    std::vector<lumetra::Variant> args;
    for (const char* a : {"1", "0", "2012", "1", "12", "-1", "1", "-1", "N", "50", "", "-1", "0"}) {
      args.emplace_back(std::string(a));
    }
    return lumetra::to_text(lumetra::hosting::call(*view, "MontaFornecedorUGEsfera", args));
  };
  auto direct = [] {
    lumetra::Empenho e;
    e.URLLink = "DespesaEsfera.aspx?visao=4";
    e.strData = kViewsDatabase;
    std::string note = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";
    return e.MontaFornecedorUG(1, 0, "Tela_DespesaEsferaCredores", "Tela_DespesaEsferaEmpenhos", "2012", "1", "12",
                               "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "1", "-1", "-1", "-1", "-1",
                               "-1", "-1", "N", 50, "", "-1", note, 0);
  };
  double wrapper_s = 0, direct_s = 0;
  auto timed = [&](auto& page, double& total) {
    auto t0 = std::chrono::steady_clock::now();
    std::string html = page();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (html.find("Credor número 4950<") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  };
  bool wrapper_first = true;
  for (auto _ : state) {
    if (wrapper_first) {
      timed(wrapper, wrapper_s);
      timed(direct, direct_s);
    } else {
      timed(direct, direct_s);
      timed(wrapper, wrapper_s);
    }
    wrapper_first = !wrapper_first;
  }
  state.counters["wrapper_ms"] = benchmark::Counter(wrapper_s * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["direct_ms"] = benchmark::Counter(direct_s * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["time_ratio"] = direct_s > 0 ? wrapper_s / direct_s : 0;
}
BENCHMARK(BM_CreditorWrapperBesideDirect)->Unit(benchmark::kMillisecond);

std::string own_folder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// Runs `args` in a process of its own, its standard output into the file
// `out`; -1 when it could not run or failed, else its exit status (0).
int run_process(const std::vector<std::string>& args, const std::string& out, struct rusage* usage) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (wait4(pid, &status, 0, usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return 0;
}

// The peak resident size in bytes of `args` run in a process of its own
// (its standard output into `out`), or -1 when it failed. A child's peak as
// the kernel reports it includes the peak of the process it was started
// from, so this program starts itself afresh (--peak-of) to start `args`.
long long peak_of_process(const std::vector<std::string>& args, const std::string& out);

// The peak that a fresh copy of this program reports (see peak_of).
long long reported_peak(const std::vector<std::string>& args) {
  const std::string report = warehouse().root + "/peak.txt";
  if (run_process(args, report, nullptr) != 0) return -1;
  std::ifstream in(report);
  long long peak = -1;
  in >> peak;
  return peak;
}

long long peak_of_process(const std::vector<std::string>& args, const std::string& out) {
  std::vector<std::string> wrapped = {own_folder() + "/level_bench", "--peak-of", out};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return reported_peak(wrapped);
}

// --peak-of OUT PROGRAM ARG...: runs PROGRAM, its output into OUT, and
// prints its peak resident size in bytes; exits 1 when it failed.
int peak_of(int argc, char** argv) {
  std::vector<std::string> args(argv + 3, argv + argc);
  struct rusage usage {};
  if (run_process(args, argv[2], &usage) != 0) return 1;
  std::printf("%lld\n", static_cast<long long>(usage.ru_maxrss) * 1024);
  return 0;
}

// This process's own peak resident size in bytes (VmHWM: the peak of its
// own memory, unlike the kernel's peak of a child), or -1.
long long own_peak() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  }
  return -1;
}

void peak_counters(benchmark::State& state, long long peak, size_t html_bytes) {
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["html_MB"] = static_cast<double>(html_bytes) / (1 << 20);
  state.counters["peak_ratio"] = html_bytes ? static_cast<double>(peak) / static_cast<double>(html_bytes) : 0;
}

// The command-line host prints the 100,000-row page (with its links: it
// reads no screen document) in a process of its own.
void BM_CliPagePeak(benchmark::State& state) {
  const std::string config = warehouse().root + "/lumetra.conf";
  {
    std::ofstream conf(config);
    conf << "warehouse = " << warehouse().root << "/warehouse\ncomponent.folder = " << warehouse().root << "/bin\n";
  }
  const std::string out = warehouse().root + "/page.html";
  long long peak = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    peak = peak_of_process({own_folder() + "/lumetra", "--config", config, "--set",
                            "URLLink=DespesaPrograma.aspx?visao=2", "--set", "strData=" + database_of(kCliRows),
                            "Lumetra.CPDespesaPrograma", "MontaDespesaPrograma", "2013", "1", "12", "-1", "N", "0"},
                           out);
    std::error_code ec;
    bytes = static_cast<size_t>(std::filesystem::file_size(out, ec));
    if (peak < 0 || bytes < static_cast<size_t>(kCliRows) * 100) {
      state.SkipWithError("the command-line host failed");
      break;
    }
  }
  std::filesystem::remove(out);
  peak_counters(state, peak, bytes);
}
BENCHMARK(BM_CliPagePeak)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 50,000-row page with its links, rendered once.
const std::string& export_page() {
  static const std::string html = [] {
    store_screens(database_of(kExportRows), true);
    lumetra::CPDespesaPrograma page;
    page.URLLink = "DespesaPrograma.aspx?visao=2";
    page.strData = database_of(kExportRows);
    return page.MontaDespesaPrograma("2013", "1", "12", "-1", "N", 0);
  }();
  return html;
}

void BM_LevelPageXlsx(benchmark::State& state) {
  const std::string& html = export_page();
  for (auto _ : state) {
    std::string div = lumetra::ExportaArquivo(html, 1, "nivel");
    if (div != "<div id=\"file\">files/nivel.xlsx</div>") {
      state.SkipWithError(div.substr(0, 200).c_str());
      break;
    }
  }
  state.counters["html_MB"] = static_cast<double>(html.size()) / (1 << 20);
}
BENCHMARK(BM_LevelPageXlsx)->Unit(benchmark::kMillisecond);

// The page's cells, typed beforehand, written by a plain loop to `path`:
// the title, the header, one row per programme (its description and seven
// amounts) and the totals row. Returns the programmes written.
int64_t bare_xlsx(const std::string& path) {
  const double factors[] = {1000.5, 10.25, 1010.75, 900.1, 20.2, 850.35, 800.99};
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(wb);
  format_set_num_format(money, "\"R$ \"#,##0.00;\"R$ \"-#,##0.00");
  worksheet_merge_range(ws, 0, 0, 0, 7, "Despesas por Programa de Governo", bold);
  for (lxw_col_t c = 0; c < 8; ++c) worksheet_write_string(ws, 1, c, c == 0 ? "Descrição" : "No Período - Valor", bold);
  std::string text;
  for (int r = 1; r <= kExportRows; ++r) {
    lxw_row_t xr = static_cast<lxw_row_t>(r + 1);
    text = "Programa de governo número " + std::to_string(r);
    worksheet_write_string(ws, xr, 0, text.c_str(), nullptr);
    for (lxw_col_t c = 0; c < 7; ++c) worksheet_write_number(ws, xr, c + 1, r * factors[c], money);
  }
  lxw_row_t totals = static_cast<lxw_row_t>(kExportRows + 2);
  worksheet_write_string(ws, totals, 0, "Totais", bold);
  for (lxw_col_t c = 0; c < 7; ++c) worksheet_write_number(ws, totals, c + 1, 1.0, money);
  if (workbook_close(wb) != LXW_NO_ERROR) return -1;
  return kExportRows;
}

void BM_LevelBareXlsx(benchmark::State& state) {
  const std::string path = warehouse().root + "/bare.xlsx";
  for (auto _ : state) {
    if (bare_xlsx(path) != kExportRows) {
      state.SkipWithError("libxlsxwriter failed");
      break;
    }
  }
}
BENCHMARK(BM_LevelBareXlsx)->Unit(benchmark::kMillisecond);

// The file a host reads the 50,000-row page (with its links) from: with
// `file_mode`, the temporary file the page writes in file mode (Windows-1252,
// lines ended by CR LF), which the portal reads and hands to Exportar;
// otherwise the page's own HTML, saved to a file.
const std::string& export_page_file(bool file_mode) {
  static const std::string page_mode_path = [] {
    const std::string path = warehouse().root + "/nivel_pagina.html";
    std::ofstream(path, std::ios::binary) << export_page();
    return path;
  }();
  static const std::string file_mode_path = [] {
    store_screens(database_of(kExportRows), true);
    lumetra::CPDespesaPrograma page;
    page.URLLink = "DespesaPrograma.aspx?visao=2";
    page.strData = database_of(kExportRows);
    return page.MontaDespesaPrograma("2013", "1", "12", "-1", "N", 1);
  }();
  return file_mode ? file_mode_path : page_mode_path;
}

// A page as a C host holds it after reading its file: the bytes in memory
// of its own, ended by a NUL; file mode's turned from Windows-1252 into the
// interface's UTF-8, as the portal does.
struct HostPage {
  std::unique_ptr<char, void (*)(void*)> bytes{nullptr, std::free};
  std::string utf8;
  const char* text() const { return bytes ? bytes.get() : utf8.c_str(); }
};

HostPage host_reads(const std::string& path, bool windows1252) {
  HostPage page;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return page;
  struct stat st {};
  const size_t size = fstat(fileno(f), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  page.bytes.reset(static_cast<char*>(std::malloc(size + 1)));
  const size_t read = page.bytes ? std::fread(page.bytes.get(), 1, size, f) : 0;
  std::fclose(f);
  if (!page.bytes) return page;
  page.bytes.get()[read] = 0;
  if (windows1252) {
    page.utf8 = lumetra::from_windows1252(std::string_view(page.bytes.get(), read));
    page.bytes.reset();
  }
  return page;
}

// Funcoes.Exportar of the 50,000-row page to XLSX as a host calls it: the
// host reads the page's file (and, file mode's, from Windows-1252, as the
// portal does), hands the text over through the C interface and frees the
// download div; beside bare_xlsx, each first in turn, so that the load of a
// shared machine touches both alike (time_ratio, goal 2.5; page_ms the
// export's time, read_ms the host's reading in it). range(0): 1 the
// file-mode HTML, 0 the page-mode HTML.
void BM_ExportarBesideBareXlsx(benchmark::State& state) {
  const bool file_mode = state.range(0) == 1;
  const std::string& path = export_page_file(file_mode);
  const std::string first = host_reads(path, file_mode).text();
  if (first.rfind("<table", 0) != 0 || (first.find("\r\n") != std::string::npos) != file_mode) {
    state.SkipWithError(("not the page's file: " + path).c_str());
    return;
  }
  // The export reads the page with its quick reader, not libxml2.
  struct : lumetra::exporter::QuickHtmlSink {
    void start(const char*, const lumetra::exporter::QuickAttributes&) override {}
    void end(const char*) override {}
    void text(std::string_view) override {}
  } ignored;
  if (!lumetra::exporter::quick_html_read({first}, ignored)) {
    state.SkipWithError("the quick reader leaves the page to libxml2");
    return;
  }
  lumetra_object* funcoes = nullptr;
  if (lumetra_create("Lumetra.Funcoes", &funcoes) != 0) {
    state.SkipWithError(lumetra_last_error_description());
    return;
  }
  const std::string bare = warehouse().root + "/bare.xlsx";
  double read_s = 0;
  auto exportar = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    const HostPage html = host_reads(path, file_mode);
    read_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    lumetra_variant args[3] = {c_text(html.text()), {}, c_text("nivel_c")};
    args[1].type = LUMETRA_INTEGER;
    args[1].i = 1;
    lumetra_variant result{};
    const bool ok = lumetra_call(funcoes, "Exportar", args, 3, &result) == 0 && result.type == LUMETRA_STRING &&
                    std::strcmp(result.s, "<div id=\"file\">files/nivel_c.xlsx</div>") == 0;
    if (!ok) state.SkipWithError(result.s ? result.s : lumetra_last_error_description());
    lumetra_variant_clear(&result);
    return ok;
  };
  bench::time_beside_bare(state, nullptr, kExportRows, exportar, [&](sqlite3*) { return bare_xlsx(bare); }, true);
  state.counters["html_MB"] = static_cast<double>(first.size()) / (1 << 20);
  state.counters["read_ms"] = benchmark::Counter(read_s * 1e3, benchmark::Counter::kAvgIterations);
  lumetra_release(funcoes);
}
BENCHMARK(BM_ExportarBesideBareXlsx)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The export's peak: this program, started again with --export-peak,
// renders the 50,000-row page and converts it, in a process of its own.
void BM_LevelPageXlsxPeak(benchmark::State& state) {
  const size_t bytes = export_page().size();
  long long peak = 0;
  for (auto _ : state) {
    peak = reported_peak({own_folder() + "/level_bench", "--export-peak", warehouse().root});
    if (peak < 0) {
      state.SkipWithError("the export process failed");
      break;
    }
  }
  peak_counters(state, peak, bytes);
}
BENCHMARK(BM_LevelPageXlsxPeak)->Unit(benchmark::kMillisecond)->Iterations(1);

// --export-peak ROOT: the page of kExportRows over the installation at ROOT,
// then its XLSX; prints the process's peak and exits 0 when the file was
// written.
int export_peak(const std::string& root) {
  lumetra::Settings settings;
  settings.set("warehouse", root + "/warehouse");
  settings.set("component.folder", root + "/bin");
  lumetra::install_settings(settings);
  lumetra::module_connection() = lumetra::ModuleConnection{"SRV", database_of(kExportRows)};
  lumetra::CPDespesaPrograma page;
  page.URLLink = "DespesaPrograma.aspx?visao=2";
  page.strData = database_of(kExportRows);
  std::string html = page.MontaDespesaPrograma("2013", "1", "12", "-1", "N", 0);
  std::string div = lumetra::ExportaArquivo(html, 1, "nivel_peak");
  if (div != "<div id=\"file\">files/nivel_peak.xlsx</div>") return 1;
  std::printf("%lld\n", own_peak());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--export-peak") == 0) return export_peak(argv[2]);
  if (argc >= 4 && std::strcmp(argv[1], "--peak-of") == 0) return peak_of(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
