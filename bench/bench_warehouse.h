// What the benchmarks' warehouses share: a temporary installation (a
// "lumetra-bench-XXXXXX" folder holding warehouse/ and bin/, the settings
// pointing at both, removed at exit); the engine's own tables, the rows the
// version gate and the screen look-ups read and the personnel parameter row;
// statements and procedures stored on bare sqlite3; the bare loops that read
// every field of every row; the frames that render a page, fetch its rows
// bare, or time the two side by side. Each benchmark keeps its own data,
// statements and checks; setting up throws on any failure, so a benchmark
// never measures a half-built warehouse.
//
// Thread safety: the installation is built once, on the first benchmark's
// thread; the loops use what the caller hands them.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/recordset.h"
#include "platform/settings/settings.h"

namespace bench {

// Runs a batch of statements; throws with SQLite's message when one fails.
inline void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// Stores a procedure that the engine resolves `exec NAME` against.
inline void add_procedure(sqlite3* db, const std::string& name, const std::string& params, const std::string& body) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, params.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, body.c_str(), -1, SQLITE_TRANSIENT);
  const bool done = sqlite3_step(st) == SQLITE_DONE;
  const std::string why = done ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(st);
  if (!done) throw std::runtime_error(name + ": " + why);
}

// The engine's own tables: the procedures `exec` resolves and the statement
// twins.
inline const std::string kEngineTables =
    "CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);"
    "CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);";

// The version row the version gate reads.
inline std::string version_row(int version) {
  return "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', " +
         std::to_string(version) + ");";
}

// The stored screen document the screen look-ups read ("" when none).
inline std::string screen_document(std::string_view document) {
  std::string quoted;
  for (char c : document) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int); INSERT INTO Parametros VALUES('" + quoted +
         "', 0);";
}

// What a report database opens with: the engine's tables, the version row
// and the screen document.
inline std::string warehouse_tables(int version, std::string_view document = "") {
  return kEngineTables + version_row(version) + screen_document(document);
}

// MASTER_DW's personnel parameter row, with every column the personnel
// pages read (the bank, the payroll versions, the bond and act codes).
inline const std::string kPersonnelParameters =
    "CREATE TABLE PAR_FOL_PAG_GES_PES(ID_PAR_FOL_PAG_GES_PES int, ID_PAR_FOL_PAG_GES_PES_BAN int,"
    " DSC_NOM_BAN text, COD_VER_DSC_FOL_MEN text, COD_VER_DSC_FOL_DEC_TER_SAL text, DSC_VER_DESCONT text,"
    " DSC_VER_SAL_LIQ text, COD_VIN_EFETIVOS text, COD_VIN_COMISSIONADOS text, COD_VIN_ESTAGIARIOS text,"
    " COD_VIN_TEMPORARIOS text, COD_ATO_ADMISSAO text, COD_ATO_NOMEACAO text, COD_ATO_EXONERACAO text,"
    " COD_ATO_CESSAO text, COD_ATO_DETAL_CARGOS text, COD_VIN_AG_POLITICOS text,"
    " COD_VIN_MENOR_APRENDIZ text);"
    "INSERT INTO PAR_FOL_PAG_GES_PES VALUES (1, 1, 'DW_LC131', '1', '1', 'd', 'l', '1', '2', '6', '7',"
    " '10', '11', '12', '14', '13', '8', '9');";

// A database file, opened (for writing and created, unless `flags` say
// otherwise) and closed when it goes.
// How the bare loops open their files: read-only, and without the per-call
// lock of sqlite's serialized mode, which the engine's own connections
// never take (each is used by one thread at a time); with it, every step
// and column read of a bare loop pays a lock the page does not.
constexpr int kBareOpen = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;

class Database {
 public:
  explicit Database(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error(path + ": " + why);
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  operator sqlite3*() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A temporary installation: the folder `root` with warehouse/ (database N is
// N.db there) and bin/ (the component's folder), the settings installed to
// point at both. The folder and all in it go with the object.
struct Installation {
  std::string root;

  Installation() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/lumetra-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    root = tmpl;
    std::filesystem::create_directories(root + "/warehouse");
    std::filesystem::create_directories(root + "/bin");
    lumetra::install_settings(settings());
  }
  ~Installation() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // The file of database `name`.
  std::string path(std::string_view name) const { return root + "/warehouse/" + std::string(name) + ".db"; }
  // The settings that point at this installation.
  lumetra::Settings settings() const {
    lumetra::Settings s;
    s.set("warehouse", root + "/warehouse");
    s.set("component.folder", root + "/bin");
    return s;
  }
};

// The bytes of a row's first `columns` fields, each read as it is stored.
inline int64_t field_bytes(sqlite3_stmt* st, int columns) {
  int64_t bytes = 0;
  for (int f = 0; f < columns; ++f) bytes += sqlite3_column_bytes(st, f);
  return bytes;
}

// Steps `st` to its end and reads every row's fields as a page types them,
// one letter a column: 't' text, 'i' integer, 'd' floating point. Returns the
// rows.
inline int64_t read_rows(sqlite3_stmt* st, std::string_view kinds) {
  int64_t rows = 0;
  double sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (size_t c = 0; c < kinds.size(); ++c) {
      const int column = static_cast<int>(c);
      switch (kinds[c]) {
        case 't': benchmark::DoNotOptimize(sqlite3_column_text(st, column)); break;
        case 'i': sum += sqlite3_column_int(st, column); break;
        default: sum += sqlite3_column_double(st, column); break;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  return rows;
}

// Walks a result set to its end reading every field; returns how many were
// not Null.
inline size_t read_all(lumetra::db::Recordset& rs) {
  size_t n = 0;
  for (; !rs.eof(); rs.MoveNext()) {
    for (size_t i = 0; i < rs.field_count(); ++i) n += rs.field(i).is_null() ? 0 : 1;
  }
  return n;
}

// Renders `page()` in each iteration; a page that `ok` refuses is an error
// that shows its first `shown` characters. Counts html_bytes, the size of
// the last page.
template <class Page, class Ok>
void render_pages(benchmark::State& state, Page page, Ok ok, size_t shown = 200) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = page();
    bytes = html.size();
    if (!ok(html)) state.SkipWithError(html.substr(0, shown).c_str());
    benchmark::DoNotOptimize(html);
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
}

// Prepares `sql` on `db`, lets `bind(st)` give its values and reads every
// row as `kinds` types its fields (see read_rows); returns the rows.
template <class Bind>
int64_t fetch(sqlite3* db, const char* sql, std::string_view kinds, Bind bind) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  bind(st);
  int64_t rows = read_rows(st, kinds);
  sqlite3_finalize(st);
  return rows;
}

// The bare fetch beside a page: `fetch` in each iteration on the database
// file `path`, opened read-only; a pass that reads other than `rows` rows is
// an error.
template <class Bind>
void bare_fetch(benchmark::State& state, const std::string& path, const char* sql, std::string_view kinds,
                int64_t rows, Bind bind) {
  Database db(path, kBareOpen);
  for (auto _ : state) {
    if (fetch(db, sql, kinds, bind) != rows) state.SkipWithError("wrong row count");
  }
}

// The frame of the page-beside-bare benchmarks: `page()` (false once it has
// reported an error) and `bare(db)` (the rows it read; other than `rows` is
// an error) in every iteration, the page always first or, with `alternate`,
// each first in turn, so that a change of load touches both alike and
// neither always runs on the caches the other leaves. Counts page_ms,
// bare_ms and time_ratio.
template <class Page, class Bare>
void time_beside_bare(benchmark::State& state, sqlite3* db, int64_t rows, Page page, Bare bare, bool alternate) {
  double page_s = 0, bare_s = 0;
  auto timed_page = [&] {
    auto t0 = std::chrono::steady_clock::now();
    bool ok = page();
    page_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return ok;
  };
  auto timed_bare = [&] {
    auto t0 = std::chrono::steady_clock::now();
    int64_t read = bare(db);
    bare_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (read == rows) return true;
    state.SkipWithError("wrong row count");
    return false;
  };
  bool page_first = true;
  for (auto _ : state) {
    if (!(page_first ? timed_page() && timed_bare() : timed_bare() && timed_page())) break;
    if (alternate) page_first = !page_first;
  }
  state.counters["page_ms"] = benchmark::Counter(page_s * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["bare_ms"] = benchmark::Counter(bare_s * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["time_ratio"] = bare_s > 0 ? page_s / bare_s : 0;
}

// `page()` (the page's text, made and freed in its time) beside `bare` on
// the database file `path` (opened with `flags`), as time_beside_bare times
// them; a page that `ok` refuses is an error. Returns the size of the last
// page.
template <class Page, class Bare, class Ok>
size_t page_text_beside_bare(benchmark::State& state, const std::string& path, int64_t rows, Page page, Bare bare,
                             Ok ok, bool alternate, int flags) {
  Database db(path, flags);
  size_t bytes = 0;
  time_beside_bare(
      state, db, rows,
      [&] {
        std::string html = page();
        bytes = html.size();
        benchmark::DoNotOptimize(html);
        if (ok(html)) return true;
        state.SkipWithError(html.substr(0, 200).c_str());
        return false;
      },
      bare, alternate);
  return bytes;
}

// The page always first, every page taken (kBareOpen unless told).
template <class Page, class Bare>
size_t page_beside_bare(benchmark::State& state, const std::string& path, int64_t rows, Page page, Bare bare,
                        int flags = kBareOpen) {
  return page_text_beside_bare(
      state, path, rows, page, bare, [](const std::string&) { return true; }, false, flags);
}

// The page and the bare pass first in turn; a page that `ok` refuses is an
// error.
template <class Page, class Bare, class Ok>
size_t page_in_turn_with_bare(benchmark::State& state, const std::string& path, int64_t rows, Page page, Bare bare,
                              Ok ok, int flags = kBareOpen) {
  return page_text_beside_bare(state, path, rows, page, bare, ok, true, flags);
}

}  // namespace bench
