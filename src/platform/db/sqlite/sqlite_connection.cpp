// The embedded warehouse engine's connection: runs a batch of the component's
// T-SQL on an SQLite database file and fetches the first result with columns
// into a Recordset, typed by the declared column types.
#include "platform/db/sqlite/sqlite_connection.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/db/exact_number.h"
#include "platform/db/sqlite/handle_pool.h"
#include "platform/db/sqlite/sqlite_functions.h"
#include "platform/db/sqlite/tsql.h"
#include "platform/settings/settings.h"

namespace lumetra::db::sqlite {

namespace {

[[noreturn]] void fail(const std::string& message) { throw Error(kErrDbCommand, message); }

std::string lower(std::string s) {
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

void prepare(Handle& h, const std::string& sql, Stmt& st) {
  if ((st.kept = h.lease(sql))) {
    st.p = st.kept->stmt;
    return;
  }
  sqlite3* db = h.db();
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st.p, &tail) !=
      SQLITE_OK)
    fail(sqlite3_errmsg(db));
  if (!st.p) fail("Instrução vazia.");
  while (tail && (*tail == ' ' || *tail == ';' || *tail == '\n' || *tail == '\r' || *tail == '\t')) ++tail;
  if (tail && *tail) fail("O banco de dados embutido executa uma instrução de cada vez: " + std::string(tail, 0, 40));
  st.kept = h.keep(sql, st.p);
}

// Prepares a look-up in the warehouse's own tables; false when the warehouse
// lacks the table (the look-up then finds nothing).
bool lookup(Handle& h, const std::string& sql, Stmt& st) {
  if ((st.kept = h.lease(sql))) {
    st.p = st.kept->stmt;
    return true;
  }
  if (sqlite3_prepare_v3(h.db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st.p, nullptr) != SQLITE_OK) return false;
  st.kept = h.keep(sql, st.p);
  return true;
}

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

void bind(sqlite3* db, sqlite3_stmt* st, int index, const Variant& v) {
  int rc = SQLITE_OK;
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: rc = sqlite3_bind_null(st, index); break;
    case VarType::Boolean: rc = sqlite3_bind_int(st, index, v.get<bool>() ? 1 : 0); break;
    case VarType::Integer: rc = sqlite3_bind_int64(st, index, v.get<int16_t>()); break;
    case VarType::Long: rc = sqlite3_bind_int64(st, index, v.get<int32_t>()); break;
    case VarType::LongLong: rc = sqlite3_bind_int64(st, index, v.get<int64_t>()); break;
    case VarType::Double: rc = sqlite3_bind_double(st, index, v.get<double>()); break;
    case VarType::Currency: {
      int64_t s = v.get<Currency>().scaled;
      rc = s % Currency::kScale == 0 ? sqlite3_bind_int64(st, index, s / Currency::kScale)
                                     : sqlite3_bind_double(st, index, static_cast<double>(s) / Currency::kScale);
      break;
    }
    case VarType::Decimal: {
      const Decimal& d = v.get<Decimal>();
      if (d.scale == 0 && d.mantissa >= INT64_MIN && d.mantissa <= INT64_MAX)
        rc = sqlite3_bind_int64(st, index, static_cast<int64_t>(d.mantissa));
      else
        rc = sqlite3_bind_double(st, index, to_double(v));
      break;
    }
    case VarType::Date: {
      std::string t = iso_date_text(v.get<Date>());
      rc = sqlite3_bind_text(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case VarType::String:
      rc = sqlite3_bind_text(st, index, v.str().data(), static_cast<int>(v.str().size()), SQLITE_STATIC);
      break;
    default: throw Error(kErrTypeMismatch);
  }
  if (rc != SQLITE_OK) fail(sqlite3_errmsg(db));
}

// ---- result typing ----

enum class Kind { Unknown, Currency, Decimal, Date, Boolean, Int16, Int32, Int64, Double, String };

struct ColumnKind {
  Kind kind = Kind::Unknown;
  int scale = -1;  // Decimal: declared scale, -1 when none
};

ColumnKind kind_of(const char* decl) {
  ColumnKind k;
  if (!decl) return k;
  std::string d = lower(decl);
  size_t paren = d.find('(');
  std::string base = d.substr(0, paren);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (size_t sp = base.find(' '); sp != std::string::npos) base = base.substr(0, sp);
  static const std::map<std::string, Kind> kinds = {
      {"money", Kind::Currency},      {"smallmoney", Kind::Currency}, {"decimal", Kind::Decimal},
      {"numeric", Kind::Decimal},     {"datetime", Kind::Date},       {"date", Kind::Date},
      {"smalldatetime", Kind::Date},  {"datetime2", Kind::Date},      {"bit", Kind::Boolean},
      {"boolean", Kind::Boolean},     {"smallint", Kind::Int16},      {"tinyint", Kind::Int16},
      {"int", Kind::Int32},           {"integer", Kind::Int32},       {"bigint", Kind::Int64},
      {"float", Kind::Double},        {"real", Kind::Double},         {"double", Kind::Double},
      {"char", Kind::String},         {"varchar", Kind::String},      {"nchar", Kind::String},
      {"nvarchar", Kind::String},     {"text", Kind::String},         {"ntext", Kind::String},
      {"sysname", Kind::String},      {"uniqueidentifier", Kind::String}};
  auto it = kinds.find(base);
  if (it == kinds.end()) return k;
  k.kind = it->second;
  if (k.kind == Kind::Decimal && paren != std::string::npos) {
    size_t comma = d.find(',', paren);
    k.scale = comma == std::string::npos ? 0 : std::atoi(d.c_str() + comma + 1);
    if (k.scale < 0 || k.scale > 28) k.scale = -1;
  }
  return k;
}

VarType var_type_of(Kind k) {
  switch (k) {
    case Kind::Currency: return VarType::Currency;
    case Kind::Decimal: return VarType::Decimal;
    case Kind::Date: return VarType::Date;
    case Kind::Boolean: return VarType::Boolean;
    case Kind::Int16: return VarType::Integer;
    case Kind::Int32: return VarType::Long;
    case Kind::Int64: return VarType::LongLong;
    case Kind::Double: return VarType::Double;
    case Kind::String: return VarType::String;
    default: return VarType::Variant;
  }
}

Decimal rescale(Decimal d, int scale) {
  while (d.scale < scale) {
    d.mantissa *= 10;
    ++d.scale;
  }
  while (d.scale > scale) {
    __int128 q = d.mantissa / 10, r = d.mantissa % 10;
    if (r >= 5) ++q;
    if (r <= -5) --q;
    d.mantissa = q;
    --d.scale;
  }
  return d;
}

// std::llround for |d| < 2^63, without the library call a money column
// makes per value: the fraction d - trunc(d) is exact, so the halfway case
// is told exactly.
int64_t round_half_away(double d) {
  int64_t whole = static_cast<int64_t>(d);
  const double fraction = d - static_cast<double>(whole);
  if (fraction >= 0.5) ++whole;
  else if (fraction <= -0.5) --whole;
  return whole;
}

// The text of a column's value, as sqlite3_column_text gives it; nullptr
// for Null alone: a value whose text cannot be made (out of memory) is an
// error, not a Null.
const char* text_or_null(sqlite3_value* value) {
  const unsigned char* t = sqlite3_value_text(value);
  if (!t && sqlite3_value_type(value) != SQLITE_NULL) throw Error(kErrOutOfMemory);
  return reinterpret_cast<const char*>(t);
}

// The bytes of a value's text (after text_or_null, as its length counts
// the text made); empty for Null.
std::string_view value_text(sqlite3_value* value) {
  const char* t = text_or_null(value);
  return t ? std::string_view(t, sqlite3_value_bytes(value)) : std::string_view();
}

// value_text() of column i of the current row.
std::string_view column_text(sqlite3_stmt* st, int i) { return value_text(sqlite3_column_value(st, i)); }

// Appends the value of column i to the row being built; returns its type.
// The value is looked up once and read through sqlite3_value_*: each
// sqlite3_column_* call looks the column up again and checks the
// connection's error state on the way out. (Such a value is read without
// the connection's lock, as every read of these handles is: they are opened
// without one and used by one thread at a time.)
VarType append(RecordsetBuilder& b, sqlite3_stmt* st, int i, const ColumnKind& ck) {
  sqlite3_value* value = sqlite3_column_value(st, i);
  // Texts and dates: the text pointer alone tells Null (the common case,
  // read without asking the value's type first).
  if (ck.kind == Kind::String || ck.kind == Kind::Date) {
    const char* p = text_or_null(value);
    if (!p) {
      b.add_null();
      return VarType::Null;
    }
    std::string_view text(p, sqlite3_value_bytes(value));
    if (ck.kind == Kind::String) {
      b.add_text(text);
      return VarType::String;
    }
    if (auto d = parse_iso_date(text)) {
      b.add_date(*d);
      return VarType::Date;
    }
  }
  int t = sqlite3_value_type(value);
  if (t == SQLITE_NULL) {
    b.add_null();
    return VarType::Null;
  }
  switch (ck.kind) {
    case Kind::Currency:
      if (t == SQLITE_INTEGER) {
        int64_t v = sqlite3_value_int64(value);
        if (v > INT64_MAX / Currency::kScale || v < INT64_MIN / Currency::kScale) throw Error(kErrOverflow);
        b.add_currency(Currency::from_scaled(v * Currency::kScale));
        return VarType::Currency;
      }
      if (t == SQLITE_FLOAT) {
        double d = sqlite3_value_double(value) * Currency::kScale;
        if (!(std::fabs(d) < 9.2e18)) throw Error(kErrOverflow);
        b.add_currency(Currency::from_scaled(round_half_away(d)));
        return VarType::Currency;
      }
      if (auto v = exact_number(value_text(value), VarType::Currency)) {
        b.add(*v);
        return VarType::Currency;
      }
      break;
    case Kind::Decimal: {
      std::optional<Variant> v;
      if (t == SQLITE_INTEGER) v = Variant(Decimal{sqlite3_value_int64(value), 0});
      else v = exact_number(value_text(value), VarType::Decimal);
      if (v) {
        Decimal d = v->get<Decimal>();
        if (ck.scale >= 0) d = rescale(d, ck.scale);
        b.add(Variant(d));
        return VarType::Decimal;
      }
      break;
    }
    case Kind::Date: break;  // not an ISO date text: kept as it is
    case Kind::Boolean:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        b.add_bool(sqlite3_value_double(value) != 0);
        return VarType::Boolean;
      } else {
        std::string s = lower(std::string(value_text(value)));
        if (s == "true" || s == "1" || s == "false" || s == "0") {
          b.add_bool(s == "true" || s == "1");
          return VarType::Boolean;
        }
      }
      break;
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64:
      if (t == SQLITE_INTEGER) {
        int64_t v = sqlite3_value_int64(value);
        VarType vt = var_type_of(ck.kind);
        if (vt == VarType::Integer && (v < INT16_MIN || v > INT16_MAX)) vt = VarType::Long;
        if (vt == VarType::Long && (v < INT32_MIN || v > INT32_MAX)) vt = VarType::LongLong;
        b.add_integer(v, vt);
        return vt;
      }
      break;
    case Kind::Double:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        b.add_double(sqlite3_value_double(value));
        return VarType::Double;
      }
      break;
    case Kind::String:
    case Kind::Unknown: break;
  }
  // A value that does not fit its declared type, or an untyped column.
  if (t == SQLITE_INTEGER) {
    int64_t v = sqlite3_value_int64(value);
    VarType vt = (v >= INT32_MIN && v <= INT32_MAX) ? VarType::Long : VarType::LongLong;
    b.add_integer(v, vt);
    return vt;
  }
  if (t == SQLITE_FLOAT) {
    b.add_double(sqlite3_value_double(value));
    return VarType::Double;
  }
  b.add_text(value_text(value));
  return VarType::String;
}

// Runs a prepared statement; its rows when it has columns, else nullptr.
// `declared` gives, by position, a declared type where the statement has
// none of its own (an aggregate of a typed column).
RecordsetRef fetch(sqlite3* db, sqlite3_stmt* st, const std::map<size_t, std::string>* declared = nullptr) {
  int n = sqlite3_column_count(st);
  if (n == 0) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(sqlite3_errmsg(db));
    return nullptr;
  }
  std::vector<Column> columns(n);
  std::vector<ColumnKind> kinds(n);
  for (int i = 0; i < n; ++i) {
    std::string name = sqlite3_column_name(st, i);
    const char* decl = sqlite3_column_decltype(st, i);
    if (!decl && declared) {
      if (auto it = declared->find(static_cast<size_t>(i)); it != declared->end()) decl = it->second.c_str();
    }
    std::string tag;
    if (size_t at = name.find("::"); at != std::string::npos) {
      tag = name.substr(at + 2);
      name.erase(at);
    }
    kinds[i] = kind_of(tag.empty() ? decl : tag.c_str());
    columns[i].name = std::move(name);
    columns[i].type = var_type_of(kinds[i].kind);
  }
  std::vector<VarType> seen(n, VarType::Variant);
  RecordsetBuilder b(std::move(columns));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    for (int i = 0; i < n; ++i) {
      VarType vt = append(b, st, i, kinds[i]);
      if (seen[i] == VarType::Variant && vt != VarType::Null) seen[i] = vt;
    }
  }
  if (rc != SQLITE_DONE) fail(sqlite3_errmsg(db));
  for (int i = 0; i < n; ++i)
    if (kinds[i].kind == Kind::Unknown) b.set_column_type(i, seen[i]);
  return b.finish();
}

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
  bool date_column(const std::string& column, const std::string& from);
  const std::optional<std::vector<std::string>>& probe(const std::string& sql);
  std::string attach(const std::string& name);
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

// The connections of this thread whose reads share an open transaction.
thread_local std::vector<SqliteConnection*> t_spans;

const std::string kBegin = "BEGIN";
const std::string kCommit = "COMMIT";
const std::string kRollback = "ROLLBACK";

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
    handle_->probes.clear();
  }
}

// A row of a statement being stepped.
class StatementRow final : public RowView {
 public:
  explicit StatementRow(sqlite3_stmt* st) : st_(st), n_(static_cast<size_t>(sqlite3_column_count(st))) {}
  size_t size() const override { return n_; }
  bool is_null(size_t column) const override {
    return column >= n_ || sqlite3_column_type(st_, static_cast<int>(column)) == SQLITE_NULL;
  }
  std::string_view text(size_t column) const override {
    return column >= n_ ? std::string_view() : column_text(st_, static_cast<int>(column));
  }

 private:
  sqlite3_stmt* st_;
  size_t n_;
};

void SqliteConnection::read_forward(const std::string& sql, const std::vector<Variant>& params,
                                    const std::function<void(const RowView&)>& on_row) {
  forward_ = &on_row;
  try {
    execute(sql, params);
  } catch (...) {
    forward_ = nullptr;
    throw;
  }
  forward_ = nullptr;
}

// The rows of a prepared statement: fetched into a Recordset, or, for the
// first result with columns of a forward read, handed over one by one (the
// empty Recordset returned then stands for that first result).
RecordsetRef SqliteConnection::consume(sqlite3_stmt* st, const std::map<size_t, std::string>* declared) {
  if (!forward_ || sqlite3_column_count(st) == 0) return fetch(db(), st, declared);
  const std::function<void(const RowView&)>* on_row = forward_;
  forward_ = nullptr;
  StatementRow row(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) (*on_row)(row);
  if (rc != SQLITE_DONE) fail(sqlite3_errmsg(db()));
  return std::make_shared<Recordset>();
}

RecordsetRef SqliteConnection::execute(const std::string& sql, const std::vector<Variant>& params) {
  if (!handle_) throw Error(kErrDbClosed);
  // One connection of a thread holds a shared read at a time: a lock this
  // connection waits for can then never be kept from it by a writer that
  // itself waits for another connection of this thread.
  for (size_t i = t_spans.size(); i-- > 0;) {
    if (i < t_spans.size() && t_spans[i] != this) t_spans[i]->end_span();
  }
  TraceScope::record(database_, sql, params);
  named_.clear();
  Handle& h = *handle_;
  auto made = h.batches.find(sql);
  if (made == h.batches.end()) {
    std::vector<tsql::Statement> split;
    std::string error;
    if (!tsql::split_batch(sql, split, error)) fail(error);
    if (h.batches.size() >= Handle::kMadeLimit) h.batches.clear();
    made = h.batches.emplace(sql, std::move(split)).first;
  }
  const std::vector<tsql::Statement>& statements = made->second;
  size_t markers = 0;
  for (const tsql::Statement& s : statements) markers += s.markers;
  if (markers != params.size())
    fail("A instrução tem " + std::to_string(markers) + " marcador(es) de parâmetro, mas " +
         std::to_string(params.size()) + " valor(es) foram fornecidos.");
  RecordsetRef result;
  size_t offset = 0;
  for (const tsql::Statement& s : statements) {
    const Variant* values = params.data() + offset;
    offset += s.markers;
    if (s.is_set) continue;
    RecordsetRef r = tsql::is_exec(s) ? run_exec(sql, s, values) : run_plain(sql, s, values);
    if (!result && r) result = std::move(r);
  }
  return result ? result : std::make_shared<Recordset>();
}

const std::map<std::string, std::string>& SqliteConnection::twins() {
  Handle& h = *handle_;
  const int64_t changes = sqlite3_total_changes64(h.db());
  if (!h.twins || h.twins_changes != changes) {
    h.drop_twins();
    h.twins.emplace();
    h.twins_changes = changes;
    Stmt st;
    if (sqlite3_prepare_v2(h.db(), "SELECT tsql, sqlite FROM lumetra_statements", -1, &st.p, nullptr) == SQLITE_OK &&
        st.p) {
      before_step(st.p);
      while (sqlite3_step(st.p) == SQLITE_ROW)
        (*h.twins)[tsql::fold_whitespace(column_text(st.p, 0))] = std::string(column_text(st.p, 1));
    }
  }
  return *h.twins;
}

std::string SqliteConnection::attach(const std::string& name) {
  if (tsql::iequals(name, database_)) return "main";
  std::string key = lower(name);
  named_.insert(key);
  Handle& h = *handle_;
  if (auto it = h.attached.find(key); it != h.attached.end()) return it->second;
  std::string file = find_database(folder_, name);
  if (file.empty()) fail("O banco de dados '" + name + "' não existe. Verifique se o nome foi digitado corretamente.");
  // A kept handle may still hold databases that earlier batches named; one
  // this batch does not name makes room, as a fresh connection would have.
  if (h.attached.size() >= static_cast<size_t>(sqlite3_limit(h.db(), SQLITE_LIMIT_ATTACHED, -1))) {
    for (auto it = h.attached.begin(); it != h.attached.end(); ++it) {
      if (named_.count(it->first)) continue;
      Stmt detach;
      prepare(h, "DETACH DATABASE " + tsql::quote_ident(it->second), detach);
      before_step(detach.p);
      if (sqlite3_step(detach.p) != SQLITE_DONE) fail(sqlite3_errmsg(h.db()));
      h.unwatch(it->first);
      h.attached.erase(it);
      break;
    }
  }
  std::optional<FileStamp> before = stamp_file(file);
  Stmt st;
  prepare(h, "ATTACH DATABASE ? AS " + tsql::quote_ident(key), st);
  sqlite3_bind_text(st.p, 1, file.c_str(), -1, SQLITE_TRANSIENT);
  before_step(st.p);
  if (sqlite3_step(st.p) != SQLITE_DONE) fail(sqlite3_errmsg(h.db()));
  h.attached[key] = key;
  h.limit_cache(key);
  // A file replaced while it was being attached cannot be watched: the
  // handle then closes at the end of this use.
  std::optional<FileStamp> after = stamp_file(file);
  h.watch(key, file, before && after && *before == *after ? *after : FileStamp{});
  return key;
}

// The declared types of the columns of a probe ("" for a column without
// one), prepared once for the handle's schema; none when it does not prepare.
const std::optional<std::vector<std::string>>& SqliteConnection::probe(const std::string& sql) {
  Handle& h = *handle_;
  if (auto it = h.probes.find(sql); it != h.probes.end()) return it->second;
  std::optional<std::vector<std::string>> types;
  sqlite3_stmt* st = nullptr;
  const int rc = sqlite3_prepare_v2(db(), sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
  if (rc == SQLITE_OK && st) {
    types.emplace();
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
      const char* decl = sqlite3_column_decltype(st, i);
      types->push_back(decl ? decl : "");
    }
  }
  sqlite3_finalize(st);
  // Only what the schema decides is kept: a probe that could not read the
  // schema (locked, say) is asked again next time.
  if (rc != SQLITE_OK && rc != SQLITE_ERROR) {
    static const std::optional<std::vector<std::string>> none;
    return none;
  }
  if (h.probes.size() >= Handle::kMadeLimit) h.probes.clear();
  return h.probes.emplace(sql, std::move(types)).first->second;
}

// The declared types of the MIN/MAX columns of a plain statement, read from
// a probe of those columns over the statement's FROM clause; none when the
// probe does not prepare (the statement then fails or runs untyped).
std::map<size_t, std::string> SqliteConnection::aggregate_types(const tsql::Statement& s) {
  std::map<size_t, std::string> out;
  tsql::AggregateProbe probe_of;
  if (!tsql::aggregate_probe(s, [this](const std::string& db) { return attach(db); }, probe_of)) return out;
  std::string sql = "SELECT ";
  for (size_t i = 0; i < probe_of.columns.size(); ++i) sql += (i ? ", " : "") + probe_of.columns[i].second;
  sql += " " + probe_of.from;
  if (const auto& types = probe(sql)) {
    for (size_t i = 0; i < probe_of.columns.size() && i < types->size(); ++i) {
      if (!(*types)[i].empty()) out[probe_of.columns[i].first] = (*types)[i];
    }
  }
  return out;
}

// Whether `column`, read over a FROM clause, is declared as a date; false
// when the probe does not prepare (a correlated reference, say).
bool SqliteConnection::date_column(const std::string& column, const std::string& from) {
  const auto& types = probe("SELECT " + column + " " + from);
  return types && !types->empty() && kind_of((*types)[0].c_str()).kind == Kind::Date;
}

RecordsetRef SqliteConnection::run_plain(std::string_view batch, const tsql::Statement& s, const Variant* values) {
  const std::map<std::string, std::string>& twin_of = twins();
  Handle& h = *handle_;
  const std::string own(batch.substr(s.begin, s.end - s.begin));
  // Which markers hold a text is part of the key: a text compared with a
  // date column is read as a date.
  std::string key = own;
  key += '\0';
  for (size_t i = 0; i < s.markers; ++i) key += values[i].is_string() ? 't' : '-';
  auto made = h.plains.find(key);
  if (made != h.plains.end()) {
    // The databases it names are attached again where they were let go.
    for (const std::string& name : made->second.databases) attach(name);
  } else {
    Handle::Plain plain;
    auto twin = twin_of.find(tsql::fold_whitespace(own));
    if (twin != twin_of.end()) {
      plain.text = twin->second;
    } else {
      std::string error;
      auto attach_named = [&](const std::string& db) {
        plain.databases.push_back(db);
        return attach(db);
      };
      // Only a bound text is read as a date; other values compare as they are.
      const tsql::DateColumnTest dates = [&](size_t marker, const std::string& column, const std::string& from) {
        return marker < s.markers && values[marker].is_string() && date_column(column, from);
      };
      if (!tsql::translate(s, attach_named, plain.text, error, dates)) fail(error);
      plain.declared = aggregate_types(s);
    }
    if (h.plains.size() >= Handle::kMadeLimit) h.plains.clear();
    made = h.plains.emplace(key, std::move(plain)).first;
  }
  const std::string& text = made->second.text;
  const std::map<size_t, std::string>& declared = made->second.declared;
  Stmt st;
  prepare(*handle_, text, st);
  before_step(st.p);
  int n = sqlite3_bind_parameter_count(st.p);
  if (static_cast<size_t>(n) != s.markers) fail("A instrução equivalente não tem os mesmos marcadores de parâmetro.");
  for (int i = 0; i < n; ++i) {
    // A numbered marker ("?3", written for a TOP count) stands at its own place.
    const char* name = sqlite3_bind_parameter_name(st.p, i + 1);
    if (name && !(name[0] == '?' && std::to_string(i + 1) == name + 1)) {
      fail("Deve declarar a variável escalar \"" + std::string(name) + "\".");
    }
    bind(db(), st.p, i + 1, values[i]);
  }
  return consume(st.p, declared.empty() ? nullptr : &declared);
}

RecordsetRef SqliteConnection::run_exec(std::string_view batch, const tsql::Statement& s, const Variant* values) {
  Handle& h = *handle_;
  std::string error;
  const std::string key(batch.substr(s.begin, s.end - s.begin));
  auto parsed = h.calls.find(key);
  if (parsed == h.calls.end()) {
    tsql::ExecCall fresh;
    if (!tsql::parse_exec(s, fresh, error)) fail(error);
    if (h.calls.size() >= Handle::kMadeLimit) h.calls.clear();
    parsed = h.calls.emplace(key, std::move(fresh)).first;
  }
  const tsql::ExecCall& call = parsed->second;
  const std::string& name = call.name_parts.back();
  std::string shown;
  for (size_t i = 0; i < call.name_parts.size(); ++i) shown += (i ? "." : "") + call.name_parts[i];
  if (call.name_parts.size() >= 3) {
    const std::string& db = call.name_parts[call.name_parts.size() - 3];
    if (!db.empty() && !tsql::iequals(db, database_))
      fail("O banco de dados embutido executa apenas procedimentos do próprio banco: '" + shown + "'.");
  }
  // The procedure is read every time (another connection may redefine it),
  // except when this shared read already read it: its snapshot cannot have
  // changed since, and a write of this thread ends it first. What was made
  // of the same definition before is used again.
  join_span();
  auto known = h.procedures.find(name);
  if (!span_open_ || known == h.procedures.end() || known->second.read_in != h.span_serial) {
    std::string params_text, body;
    {
      // A damaged file fails here first: its own cause is the error, never a
      // missing procedure. A file without the table says which table it lacks.
      const std::string missing = "Não foi possível localizar o procedimento armazenado '" + shown + "'.";
      Stmt st;
      if (!lookup(*handle_, "SELECT params, body FROM lumetra_procedures WHERE name = ?", st)) {
        if (sqlite3_errcode(db()) == SQLITE_ERROR) fail(missing + " (" + sqlite3_errmsg(db()) + ")");
        fail(sqlite3_errmsg(db()));
      }
      before_step(st.p);
      sqlite3_bind_text(st.p, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      int rc = sqlite3_step(st.p);
      if (rc == SQLITE_ROW) {
        params_text = std::string(column_text(st.p, 0));
        body = std::string(column_text(st.p, 1));
      } else if (rc != SQLITE_DONE) {
        fail(sqlite3_errmsg(db()));
      }
      if (body.empty()) fail(missing);
    }
    if (known == h.procedures.end() || known->second.params_text != params_text || known->second.body != body) {
      Handle::Procedure made;
      if (!tsql::parse_params(params_text, made.params, error))
        fail("Parâmetros do procedimento '" + name + "': " + error);
      made.params_text = std::move(params_text);
      made.body = std::move(body);
      if (known != h.procedures.end()) {
        known->second = std::move(made);
      } else {
        if (h.procedures.size() >= Handle::kMadeLimit) h.procedures.clear();
        known = h.procedures.emplace(name, std::move(made)).first;
      }
    }
    known->second.read_in = span_open_ ? h.span_serial : 0;
  }
  Handle::Procedure& procedure = known->second;
  const std::vector<tsql::ProcParam>& params = procedure.params;

  // Match the call's arguments to the declared parameters, as SQL Server does.
  struct Slot {
    bool given = false;
    bool use_default = false;
    Variant value;
  };
  std::vector<Slot> slots(params.size());
  size_t next = 0;
  bool named = false;
  for (size_t a = 0; a < call.args.size(); ++a) {
    const tsql::ExecArg& arg = call.args[a];
    size_t index;
    if (arg.name.empty()) {
      if (named)
        fail("É necessário passar o parâmetro número " + std::to_string(a + 1) +
             " e os parâmetros subsequentes como '@nome = valor'. Depois que o formato '@nome = valor' for usado, "
             "todos os parâmetros subsequentes deverão ser passados no formato '@nome = valor'.");
      if (next >= params.size()) fail("O procedimento ou a função " + name + " tem argumentos demais especificados.");
      index = next++;
    } else {
      named = true;
      index = params.size();
      for (size_t p = 0; p < params.size(); ++p)
        if (tsql::iequals(params[p].name, arg.name)) index = p;
      if (index == params.size()) fail(arg.name + " não é um parâmetro para o procedimento " + name + ".");
      if (slots[index].given) fail("O parâmetro '" + arg.name + "' foi fornecido várias vezes.");
    }
    Slot& slot = slots[index];
    slot.given = true;
    if (arg.kind == tsql::ExecArg::Marker) slot.value = values[arg.marker];
    else if (arg.kind == tsql::ExecArg::Literal) slot.value = arg.literal;
    else slot.use_default = true;
  }
  for (size_t p = 0; p < params.size(); ++p) {
    Slot& slot = slots[p];
    if (slot.given && !slot.use_default) continue;
    if (!params[p].has_default)
      fail("O procedimento ou a função '" + name + "' espera o parâmetro '" + params[p].name +
           "', que não foi fornecido.");
    slot.value = params[p].default_value;
  }

  if (!procedure.translated) {
    std::vector<tsql::Statement> body_statements;
    if (!tsql::split_batch(procedure.body, body_statements, error))
      fail("Corpo do procedimento '" + name + "': " + error);
    if (body_statements.size() != 1 || body_statements[0].is_set)
      fail("O corpo do procedimento '" + name + "' deve ser uma única instrução SELECT.");
    std::vector<std::string> databases;
    auto attach_named = [&](const std::string& db) {
      databases.push_back(db);
      return attach(db);
    };
    std::string text;
    if (!tsql::translate(body_statements[0], attach_named, text, error))
      fail("Corpo do procedimento '" + name + "': " + error);
    procedure.text = std::move(text);
    procedure.databases = std::move(databases);
    procedure.translated = true;
  } else {
    // The databases it names are attached again where they were let go.
    for (const std::string& db : procedure.databases) attach(db);
  }
  const std::string& text = procedure.text;
  Stmt st;
  prepare(*handle_, text, st);
  before_step(st.p);
  int n = sqlite3_bind_parameter_count(st.p);
  for (int i = 1; i <= n; ++i) {
    const char* pname = sqlite3_bind_parameter_name(st.p, i);
    if (!pname) fail("O corpo do procedimento '" + name + "' usa um marcador '?' em lugar de um @parâmetro.");
    size_t index = params.size();
    for (size_t p = 0; p < params.size(); ++p)
      if (tsql::iequals(params[p].name, pname)) index = p;
    if (index == params.size()) fail("Deve declarar a variável escalar \"" + std::string(pname) + "\".");
    bind(db(), st.p, i, slots[index].value);
  }
  return consume(st.p);
}

}  // namespace

void end_read_spans() noexcept {
  // Each ends its own and leaves the list.
  while (!t_spans.empty()) t_spans.back()->end_span();
}

std::string warehouse_folder() {
  std::string f = settings().get("warehouse");
  if (f.empty()) f = component_folder() + "/warehouse";
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

std::string find_database(const std::string& folder, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return "";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return "";
  std::string exact, folded;
  std::string want = name + ".db";
  while (dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (entry == want) exact = entry;
    else if (folded.empty() && tsql::iequals(entry, want)) folded = entry;
  }
  closedir(dir);
  std::string found = exact.empty() ? folded : exact;
  if (found.empty()) return "";
  std::string path = folder + "/" + found;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return path;
}

ConnectionRef open(const Target& target) {
  // Opening reads the file (a kept handle's checks, a new one's schema): no
  // other connection of this thread holds a shared read meanwhile.
  end_read_spans();
  std::string folder = warehouse_folder();
  std::string key = folder + '\n' + target.database;
  std::unique_ptr<Handle> handle = take_idle(key);
  if (!handle) {
    std::string file = find_database(folder, target.database);
    if (file.empty())
      throw Error(kErrDbGeneric,
                  "Não é possível abrir o banco de dados \"" + target.database + "\" solicitado pelo logon. Falha de logon.");
    std::optional<FileStamp> before = stamp_file(file);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      std::string message = db ? sqlite3_errmsg(db) : "sem memória";
      sqlite3_close_v2(db);
      throw Error(kErrDbGeneric, "Não é possível abrir o banco de dados \"" + target.database + "\": " + message);
    }
    install_functions(db);
    // A file replaced while it was being opened gets a stamp that never
    // matches, so the handle serves this connection only.
    std::optional<FileStamp> after = stamp_file(file);
    handle = std::make_unique<Handle>(db, file, before && after && *before == *after ? *after : FileStamp{});
  }
  sqlite3_busy_timeout(handle->db(), target.timeout_seconds > 0 ? target.timeout_seconds * 1000 : 0);
  return std::make_shared<SqliteConnection>(std::move(handle), std::move(key), target.database, folder);
}

}  // namespace lumetra::db::sqlite
