// What the embedded engine's connection files share: the connection class,
// its statement helpers and the reading of result columns by declared type.
// The connection's work is split by what it does: sqlite_connection.cpp
// runs batches, procedures and opens; sqlite_read_span.cpp the shared read
// transactions; sqlite_plain.cpp the plain-statement cache; sqlite_results.cpp
// the typing of fetched rows. Internal to those files.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/sqlite/handle_pool.h"
#include "platform/db/sqlite/tsql.h"

namespace lumetra::db::sqlite::detail {

[[noreturn]] inline void fail(const std::string& message) { throw Error(kErrDbCommand, message); }

// The failure of a statement stepped on `db`: out of memory (an engine
// function's included) as the host language's error 7, any other with the
// engine's message.
[[noreturn]] inline void fail_step(sqlite3* db) {
  if (sqlite3_errcode(db) == SQLITE_NOMEM) throw Error(kErrOutOfMemory);
  fail(sqlite3_errmsg(db));
}

inline std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A statement for one run: kept by the handle (reset afterwards) or, when
// the handle keeps no more, finalized.
struct Stmt {
  sqlite3_stmt* p = nullptr;
  Handle::Kept* kept = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() {
    if (kept) Handle::give_back(kept);
    else sqlite3_finalize(p);
  }
};

// Prepares `sql` (one statement), kept by the handle where it keeps more.
void prepare(Handle& h, const std::string& sql, Stmt& st);

// Prepares a look-up in the warehouse's own tables; false when the warehouse
// lacks the table (the look-up then finds nothing).
bool lookup(Handle& h, const std::string& sql, Stmt& st);

// Steps a statement without rows or values (BEGIN, COMMIT), kept by the
// handle; false when it fails. Never raises.
bool step_kept(Handle& h, const std::string& sql) noexcept;

// Binds value `v` to marker `index` of `st`.
void bind(sqlite3* db, sqlite3_stmt* st, int index, const Variant& v);

// ---- result typing (sqlite_results.cpp) ----

enum class Kind { Unknown, Currency, Decimal, Date, Boolean, Int16, Int32, Int64, Double, String };

struct ColumnKind {
  Kind kind = Kind::Unknown;
  int scale = -1;  // Decimal: declared scale, -1 when none
};

// The kind of a declared column type ("decimal(18,2)", "varchar(40)").
ColumnKind kind_of(const char* decl);

// The text of a column's value, as sqlite3_column_text gives it; nullptr
// for Null alone: a value whose text cannot be made (out of memory) is an
// error, not a Null.
inline const char* text_or_null(sqlite3_value* value) {
  const unsigned char* t = sqlite3_value_text(value);
  if (!t && sqlite3_value_type(value) != SQLITE_NULL) throw Error(kErrOutOfMemory);
  return reinterpret_cast<const char*>(t);
}

// The bytes of a value's text (after text_or_null, as its length counts
// the text made); empty for Null.
inline std::string_view value_text(sqlite3_value* value) {
  const char* t = text_or_null(value);
  return t ? std::string_view(t, sqlite3_value_bytes(value)) : std::string_view();
}

// value_text() of column i of the current row.
inline std::string_view column_text(sqlite3_stmt* st, int i) { return value_text(sqlite3_column_value(st, i)); }

// Runs a prepared statement; its rows when it has columns, else nullptr.
// `declared` gives, by position, a declared type where the statement has
// none of its own (an aggregate of a typed column).
RecordsetRef fetch(sqlite3* db, sqlite3_stmt* st, const std::map<size_t, std::string>* declared = nullptr);

// ---- the connection ----

class SqliteConnection final : public Connection {
 public:
  SqliteConnection(std::unique_ptr<Handle> handle, std::string key, std::string database, std::string folder)
      : handle_(std::move(handle)),
        key_(std::move(key)),
        database_(std::move(database)),
        folder_(std::move(folder)),
        owner_(std::this_thread::get_id()) {}
  ~SqliteConnection() override { close(); }

  RecordsetRef execute(const std::string& sql, const std::vector<Variant>& params) override;
  void read_forward(const std::string& sql, const std::vector<Variant>& params,
                    const std::function<void(const RowView&)>& on_row) override;
  // The handle goes back to its thread's idle handles for the next open,
  // unless this use changed anything (a write, a temporary table): the next
  // user then starts on a fresh one, as it always did.
  void close() noexcept override {
    if (!handle_) return;
    end_span();
    if (!wrote_ && std::this_thread::get_id() == owner_) keep_idle(key_, std::move(handle_));
    handle_.reset();
  }
  bool is_open() const override { return handle_ != nullptr; }
  const std::string& database() const override { return database_; }
  // Ends this connection's shared read, if one is open. Never raises.
  void end_span() noexcept;

 private:
  // Before a statement is stepped: a plain read joins this connection's
  // shared read (opening one while a ReadSpan lives); anything else first
  // ends the shared reads of every connection of the thread, so it runs on
  // its own as it always did.
  void before_step(sqlite3_stmt* st);
  void join_span();
  RecordsetRef run_plain(std::string_view batch, const tsql::Statement& s, const Variant* values);
  RecordsetRef run_exec(std::string_view batch, const tsql::Statement& s, const Variant* values);
  RecordsetRef consume(sqlite3_stmt* st, const std::map<size_t, std::string>* declared = nullptr);
  std::map<size_t, std::string> aggregate_types(const tsql::Statement& s);
  tsql::DateType date_column(const std::string& column, const std::string& from);
  const std::optional<std::vector<std::string>>& probe(const std::string& sql);
  std::string attach(const std::string& name);
  // Reads the schema version of `schema` once a shared read (every time
  // outside one); marks the handle's caches moved when it is not the one
  // they were made over, and has the engine read that schema afresh.
  void follow_schema(const std::string& schema);
  const std::map<std::string, std::string>& twins();

  std::unique_ptr<Handle> handle_;
  sqlite3* db() const { return handle_->db(); }
  std::string key_;
  std::string database_;
  std::string folder_;
  std::thread::id owner_;
  std::set<std::string> named_;  // databases the running batch names
  bool wrote_ = false;
  bool span_open_ = false;  // this connection's reads share an open transaction
  // While read_forward runs: where the first result's rows go.
  const std::function<void(const RowView&)>* forward_ = nullptr;
};

// Ends the shared reads of this thread's connections other than `self`.
void end_other_spans(const SqliteConnection* self) noexcept;

}  // namespace lumetra::db::sqlite::detail
