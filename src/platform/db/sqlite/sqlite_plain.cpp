// The plain-statement cache of the embedded engine: a plain statement's
// SQLite text (its twin in lumetra_statements, or its translation), the
// declared types of its aggregates, and the probes that tell whether a
// column is a date, all kept by the handle for the next run of the same text.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/sqlite/sqlite_engine.h"

namespace lumetra::db::sqlite::detail {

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

// The date type `column`, read over a FROM clause, is declared with; None
// for another type, and when the probe does not prepare (a correlated
// reference, say).
tsql::DateType SqliteConnection::date_column(const std::string& column, const std::string& from) {
  const auto& types = probe("SELECT " + column + " " + from);
  return types && !types->empty() ? tsql::date_type((*types)[0]) : tsql::DateType::None;
}

void SqliteConnection::follow_schema(const std::string& schema) {
  Handle& h = *handle_;
  Handle::SchemaSeen& seen = h.schemas[schema];
  if (span_open_ && seen.read_in == h.span_serial) return;
  if (seen.pragma.empty()) seen.pragma = "PRAGMA " + tsql::quote_ident(schema) + ".schema_version";
  int64_t version = -1;
  if (!h.read_integers(seen.pragma, &version, 1)) {
    // Unread (busy, damaged): nothing made is trusted, and the statement
    // itself then meets the cause.
    seen.read_in = 0;
    h.schema_moved = true;
    return;
  }
  seen.read_in = span_open_ ? h.span_serial : 0;
  if (version == seen.version) return;
  if (seen.version != -1) {
    h.schema_moved = true;
    // The engine keeps the schema it read until a statement of that database
    // finds it old; the probes that follow must see the new one.
    const std::string reread = "SELECT 1 FROM " + tsql::quote_ident(schema) + ".sqlite_master LIMIT 1";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.db(), reread.c_str(), -1, &st, nullptr) == SQLITE_OK && st) sqlite3_step(st);
    sqlite3_finalize(st);
  }
  seen.version = version;
}

RecordsetRef SqliteConnection::run_plain(std::string_view batch, const tsql::Statement& s, const Variant* values) {
  Handle& h = *handle_;
  // The schemas are read in this call's shared read, when one is open.
  join_span();
  const std::string own(batch.substr(s.begin, s.end - s.begin));
  // Which markers hold a text or a date is part of the key: such a value
  // compared with a date column is read as a date.
  auto dated = [&](size_t i) { return values[i].is_string() || values[i].type() == VarType::Date; };
  std::string key = own;
  key += '\0';
  for (size_t i = 0; i < s.markers; ++i) key += dated(i) ? 'd' : '-';
  const Handle::Plain* made = nullptr;
  // What was made is used only over the schemas it was made over: a schema
  // that moved drops it, and it is made again (once: a schema that moves
  // again while it is being made is followed at the next run).
  for (int round = 0; !made; ++round) {
    if (h.schema_moved) h.drop_schema_caches();
    follow_schema("main");
    const std::map<std::string, std::string>& twin_of = twins();
    if (auto found = h.plains.find(key); found != h.plains.end()) {
      // The databases it names are attached again where they were let go.
      for (const std::string& name : found->second.databases) attach(name);
      if (!h.schema_moved) made = &found->second;
      continue;
    }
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
      // Only a bound text or date is read as a date; other values compare as they are.
      const tsql::DateTests dates{
          [&](const std::string& column, const std::string& from) { return date_column(column, from); },
          [&](size_t marker) { return marker < s.markers && dated(marker); }};
      if (!tsql::translate(s, attach_named, plain.text, error, dates)) fail(error);
      plain.declared = aggregate_types(s);
    }
    if (h.schema_moved && round == 0) continue;
    if (h.plains.size() >= Handle::kMadeLimit) h.plains.clear();
    made = &h.plains.emplace(key, std::move(plain)).first->second;
  }
  const std::string& text = made->text;
  const std::map<size_t, std::string>& declared = made->declared;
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

}  // namespace lumetra::db::sqlite::detail
