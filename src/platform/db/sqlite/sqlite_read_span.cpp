// The engine's shared reads: while a db::ReadSpan lives on the thread, the
// plain reads of one connection share one read transaction (see
// sqlite_connection.h for when it ends), so the file is locked once for a
// page of look-ups rather than for each.
#include <cstring>
#include <vector>

#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

namespace lumetra::db::sqlite {

namespace detail {

namespace {

// A statement that only reads rows: a SELECT (or WITH, VALUES) that writes
// nothing. Transaction control, ATTACH and DETACH, PRAGMA and writes are not.
bool plain_read(sqlite3_stmt* st) {
  if (!sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0) return false;
  const char* p = sqlite3_sql(st);
  if (!p) return false;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '(') ++p;
    if (p[0] == '-' && p[1] == '-') {
      while (*p && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      if (!end) return false;
      p = end + 2;
    } else {
      break;
    }
  }
  size_t n = 0;
  while ((p[n] >= 'A' && p[n] <= 'Z') || (p[n] >= 'a' && p[n] <= 'z')) ++n;
  const std::string_view word(p, n);
  return tsql::iequals(word, "SELECT") || tsql::iequals(word, "WITH") || tsql::iequals(word, "VALUES");
}

// The connections of this thread whose reads share an open transaction.
thread_local std::vector<SqliteConnection*> t_spans;

const std::string kBegin = "BEGIN";
const std::string kCommit = "COMMIT";
const std::string kRollback = "ROLLBACK";

}  // namespace

// Steps a statement without rows or values (BEGIN, COMMIT), kept by the
// handle; false when it fails. Never raises.
bool step_kept(Handle& h, const std::string& sql) noexcept {
  Handle::Kept* k = h.lease(sql);
  sqlite3_stmt* st = k ? k->stmt : nullptr;
  if (!k) {
    if (sqlite3_prepare_v3(h.db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK || !st) {
      sqlite3_finalize(st);
      return false;
    }
    try {
      k = h.keep(sql, st);
    } catch (...) {
      k = nullptr;
    }
  }
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  if (k) Handle::give_back(k);
  else sqlite3_finalize(st);
  return ok;
}

void SqliteConnection::join_span() {
  Handle& h = *handle_;
  const bool autocommit = sqlite3_get_autocommit(h.db()) != 0;
  if (span_open_) {
    if (!autocommit) return;
    end_span();  // the engine ended it (an error that rolls back)
  }
  // A transaction the caller began is left alone; a connection used on
  // another thread than its own never opens one.
  if (!autocommit || !ReadSpan::active() || std::this_thread::get_id() != owner_) return;
  t_spans.reserve(t_spans.size() + 1);
  if (!step_kept(h, kBegin)) return;
  span_open_ = true;
  ++h.span_serial;
  t_spans.push_back(this);
}

void SqliteConnection::end_span() noexcept {
  if (!span_open_) return;
  span_open_ = false;
  std::erase(t_spans, this);
  if (!handle_ || sqlite3_get_autocommit(db())) return;
  // A read-only transaction commits without writing; should it fail, it is
  // rolled back, and a handle still in a transaction is never kept.
  if (!step_kept(*handle_, kCommit) || !sqlite3_get_autocommit(db())) step_kept(*handle_, kRollback);
}

void SqliteConnection::before_step(sqlite3_stmt* st) {
  if (plain_read(st)) {
    join_span();
    return;
  }
  end_read_spans();
  if (!sqlite3_stmt_readonly(st)) {
    wrote_ = true;
    handle_->schema_moved = true;
  }
}

void end_other_spans(const SqliteConnection* self) noexcept {
  for (size_t i = t_spans.size(); i-- > 0;) {
    if (i < t_spans.size() && t_spans[i] != self) t_spans[i]->end_span();
  }
}

}  // namespace detail

void end_read_spans() noexcept {
  // Each ends its own and leaves the list.
  while (!detail::t_spans.empty()) detail::t_spans.back()->end_span();
}

}  // namespace lumetra::db::sqlite
