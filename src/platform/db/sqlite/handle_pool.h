// Opened database handles of the embedded engine, kept per thread for the
// next open of the same database: a page opens its warehouse several times
// (each screen look-up, then its own query), and a kept handle spares each
// open the file's opening and the reading of its schema.
//
// Kept handles are bounded, so a long-running host with many workers holds
// neither memory nor files that grow with its worker count: at most
// kMaxIdlePerThread per thread and kMaxIdlePerProcess in all (the least
// recently used closed first), each with a modest page cache; one idle for
// db.idle_seconds closes; and the registry's timer closes, within a second,
// the idle handles whose file or attached file was replaced, changed or
// removed, so a rebuilt warehouse's old file is let go. An open looks only
// at the handle it takes: it never waits for the others' files to be read.
//
// A handle is handed back only on the thread that opened it, only between
// statements (no transaction open), and only while nothing it reads changed
// underneath: its file and every attached file are the same files with the
// same size and modification time as when they were opened, and the
// database's schema version is the same (asked of the engine only when a
// stamp alone cannot tell: taken within a second of a write, or a WAL
// database, whose writes leave the file's stamp alone). Anything else closes it and the
// next open starts afresh. The handle also keeps the statements it prepared,
// reset between uses. What it made over a schema (plain statements' texts,
// probes, date decisions) answers only while the schema version of every
// database it reads, attached ones included, is the one it was made over:
// each is read once a shared read (every statement outside one), also on a
// connection kept open between calls, and the handle's own writes drop it.
//
// Thread safety: each thread is handed back only its own idle handles; a
// handle in use belongs to one connection on one thread. Idle handles sit
// in one registry behind a lock, and any thread (or the registry's timer
// thread) may close one.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/sqlite/tsql.h"
#include "platform/files/file_stamp.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lumetra::db::sqlite {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxIdlePerThread = 4;
constexpr size_t kMaxIdlePerProcess = 32;
constexpr int kDefaultIdleSeconds = 60;

class Handle {
 public:
  // A prepared statement kept by the handle; `busy` while a caller holds it.
  struct Kept {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
  };

  // Takes ownership of `db`, opened on `file` whose stamp was `stamp`.
  Handle(sqlite3* db, std::string file, FileStamp stamp);
  ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  sqlite3* db() const { return db_; }
  const std::string& file() const { return file_; }

  // The idle kept statement of `sql`, now busy; nullptr when there is none.
  Kept* lease(const std::string& sql);
  // Keeps `stmt` (prepared from `sql`), now busy; nullptr when the handle
  // keeps no more statements and the caller finalizes it.
  Kept* keep(const std::string& sql, sqlite3_stmt* stmt);
  // Resets a leased statement and makes it idle again.
  static void give_back(Kept* k);

  // The attached databases: lower-case name -> schema name.
  std::map<std::string, std::string> attached;
  // Watches an attached file (with its stamp when attached) for changes.
  void watch(const std::string& name, const std::string& path, FileStamp stamp);
  // Stops watching the attached file of `name` (detached).
  void unwatch(const std::string& name);

  // The statement twins (lumetra_statements, keys blank-folded) as read,
  // and the handle's change count then: a change by this handle or (seen
  // by still_valid) by another connection drops them for a fresh read.
  std::optional<std::map<std::string, std::string>> twins;
  int64_t twins_changes = 0;

  // What the handle made of statement texts it ran, kept for the next run
  // of the same text (a look-up per row of a page): each batch's split
  // statements and exec calls, which depend on the text alone; each plain
  // statement's SQLite text with its declared types and the databases it
  // names (by its text and which of its markers hold texts, which decide
  // a date comparison), dropped with the twins it was chosen over; and each procedure's
  // parameters and translated body, used while its stored definition reads
  // the same. Each map is emptied when it reaches kMadeLimit entries.
  static constexpr size_t kMadeLimit = 512;
  struct Plain {
    std::string text;
    std::map<size_t, std::string> declared;
    std::vector<std::string> databases;
  };
  struct Procedure {
    std::string params_text;
    std::vector<tsql::ProcParam> params;
    std::string body;
    bool translated = false;  // text and databases made from the body
    std::string text;
    std::vector<std::string> databases;
    uint64_t read_in = 0;  // the shared read that last read the definition (0: none)
  };
  std::unordered_map<std::string, std::vector<tsql::Statement>> batches;
  std::unordered_map<std::string, tsql::ExecCall> calls;
  std::unordered_map<std::string, Plain> plains;
  std::unordered_map<std::string, Procedure> procedures;
  // The declared types of the columns of probes (a few columns selected over
  // a statement's FROM clause, prepared only to learn their types: is this
  // column a date, what does this aggregate total), by probe text; none when
  // the probe did not prepare. They hold while the schema does: emptied with
  // the plain statements made from them.
  std::unordered_map<std::string, std::optional<std::vector<std::string>>> probes;
  // Counts the shared reads begun on the handle (see db::ReadSpan).
  uint64_t span_serial = 0;
  // Drops the twins and what was chosen over them.
  void drop_twins() {
    twins.reset();
    plains.clear();
    probes.clear();
  }

  // The schema version of each database the plain statements and probes
  // were made over ("main" or an attached schema), as last read, and the
  // shared read that read it (0: none; within one the snapshot holds, so it
  // is read once). A version that moved, by another connection or process
  // or by this handle, drops what was made over the old schema before it
  // answers again.
  struct SchemaSeen {
    int64_t version = -1;  // -1: not read yet, nothing made over it
    uint64_t read_in = 0;
    std::string pragma;  // the statement that reads it
  };
  std::unordered_map<std::string, SchemaSeen> schemas;
  // Set when a schema's version moved or the handle wrote (a write may
  // change the schema, its own temporary tables included): what was made of
  // the schema is dropped before it is next used (never while a caller
  // still holds it).
  bool schema_moved = false;
  void drop_schema_caches() {
    drop_twins();
    procedures.clear();
    schema_moved = false;
  }
  // Steps `sql` (kept by the handle) and reads the integers of its first
  // row into out[0..n); false when it fails or has no row.
  bool read_integers(const std::string& sql, int64_t* out, int n);

  // Checks the handle for a new use: false when a watched file changed or
  // the schema version did. Drops the twins when other connections changed
  // the database.
  bool still_valid();
  // Whether the handle's file and attached files still have the stamps they
  // had when opened; `seen` keeps the stamps already read by path.
  bool files_unchanged(std::unordered_map<std::string, std::optional<FileStamp>>& seen) const;
  // Adds the paths of the handle's file and attached files to `out` (with
  // no stamp yet).
  void watched_paths(std::unordered_map<std::string, std::optional<FileStamp>>& out) const;
  // Gives the database `schema` ("main" or an attached one) the handle's
  // modest page cache.
  void limit_cache(const std::string& schema);

 private:
  struct Watched {
    std::string name;
    std::string path;
    FileStamp stamp;
    bool settled;  // the stamp was settled when taken: any later write changes it
  };
  bool read_versions(int64_t& schema, int64_t& data);

  sqlite3* db_;
  std::string file_;
  std::vector<Watched> watched_;
  std::unordered_map<std::string, Kept> kept_;
  bool rollback_journal_ = false;  // not WAL: every write touches the file itself
  int64_t schema_version_ = -1;
  int64_t data_version_ = -1;
};

// An idle handle of this thread kept under `key` that is still valid (the
// ones found changed or past their time are closed); nullptr when there is
// none.
std::unique_ptr<Handle> take_idle(const std::string& key);

// Keeps `handle` idle under `key` for this thread's next take_idle, for
// db.idle_seconds; closes it instead when it cannot be kept (a transaction
// open, the thread ending). Past a bound the least recently used closes.
void keep_idle(const std::string& key, std::unique_ptr<Handle> handle);

// How many idle handles this thread keeps, and the whole process.
size_t idle_count();
size_t process_idle_count();

// Closes this thread's idle handles (tests, and a host that wants the files
// released).
void close_idle();

// Closes what the timer's sweep at `now` would: the idle handles whose time
// is up by then or whose files changed (for tests).
void close_expired_at(Clock::time_point now);

}  // namespace lumetra::db::sqlite
