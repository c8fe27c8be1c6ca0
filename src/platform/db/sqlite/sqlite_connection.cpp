// The embedded warehouse engine's connection: runs a batch of the component's
// T-SQL on an SQLite database file and fetches the first result with columns
// into a Recordset, typed by the declared column types. This file opens the
// connection, splits and runs its batches, attaches the databases they name
// and runs procedures; the shared reads, the plain-statement cache and the
// typing of rows sit beside it (sqlite_engine.h).
#include "platform/db/sqlite/sqlite_connection.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/db/sqlite/handle_pool.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/sqlite/sqlite_functions.h"
#include "platform/db/sqlite/tsql.h"
#include "platform/settings/settings.h"

namespace lumetra::db::sqlite {

namespace detail {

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
  if (rc != SQLITE_DONE) fail_step(db());
  return std::make_shared<Recordset>();
}

RecordsetRef SqliteConnection::execute(const std::string& sql, const std::vector<Variant>& params) {
  if (!handle_) throw Error(kErrDbClosed);
  // One connection of a thread holds a shared read at a time: a lock this
  // connection waits for can then never be kept from it by a writer that
  // itself waits for another connection of this thread.
  end_other_spans(this);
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

std::string SqliteConnection::attach(const std::string& name) {
  if (tsql::iequals(name, database_)) return "main";
  std::string key = lower(name);
  named_.insert(key);
  Handle& h = *handle_;
  if (auto it = h.attached.find(key); it != h.attached.end()) {
    follow_schema(it->second);
    return it->second;
  }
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
  follow_schema(key);
  return key;
}

RecordsetRef SqliteConnection::run_exec(std::string_view batch, const tsql::Statement& s, const Variant* values) {
  Handle& h = *handle_;
  if (h.schema_moved) h.drop_schema_caches();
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

}  // namespace detail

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
  return std::make_shared<detail::SqliteConnection>(std::move(handle), std::move(key), target.database, folder);
}

}  // namespace lumetra::db::sqlite
