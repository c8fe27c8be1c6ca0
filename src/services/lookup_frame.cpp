// The look-up frame's session (connection opened and always closed), name
// quoting and the reading of list fields.
#include "services/lookup_frame.h"

#include "core/mod_basico.h"
#include "platform/variant/text_functions.h"
#include "services/query_runner.h"

namespace lumetra {

LookupSession::~LookupSession() {
  // A session on which no open was tried leaves the connection alone. In run_lookup the session
  // lives inside the try block, so this close runs before the catch block builds the error text.
  if (opened_) f_.conexao().FechaBanco();
}

void LookupSession::open(const std::string& database) { open_on(f_.strConn, database); }

void LookupSession::open_on(const std::string& server, const std::string& database) {
  opened_ = true;  // closed at the end even when the open itself fails
  f_.conexao().AbreBanco(server, database);
}

db::RecordsetRef LookupSession::run(const std::string& sql, const std::vector<Variant>& values, bool keep_sql) {
  // Stored before the call, so strSQL holds the statement even when running it raises.
  if (keep_sql) f_.strSQL = sql;
  return executeCommandWithIsolationLevelSNAPSHOT(sql, f_.conexao(), values);
}

// A lone "]" would end the identifier early, so a]b becomes [a]]b]. An empty name gives [].
std::string quote_name(std::string_view name) {
  std::string out = "[";
  for (char c : name) {
    out += c;
    if (c == ']') out += ']';
  }
  out += ']';
  return out;
}

std::string in_database(std::string_view database, std::string_view table) {
  if (database.empty()) return std::string(table);
  return quote_name(database) + ".dbo." + std::string(table);
}

std::string field_text(const db::Recordset& rs, const ListField& lf) {
  std::string v = TrataNulo(rs.field(lf.name));
  // The styles are bits and can be combined: kTrimmed | kCapitals turns " ab " into "AB".
  if (lf.style & kTrimmed) v = trim(v);
  if (lf.style & kCapitals) v = ucase(v);
  return v;
}

// Reading starts at the current row and leaves the recordset at its end.
void add_rows(OptionListWriter& w, db::Recordset& rs, const std::vector<ListField>& fields) {
  std::vector<std::string> parts;
  for (; !rs.eof(); rs.MoveNext()) {
    parts.clear();
    for (const ListField& lf : fields) parts.push_back(field_text(rs, lf));
    w.add(parts);
  }
}

std::string run_list(Funcoes& f, const std::string& database, const std::string& sql,
                     const std::vector<Variant>& values, const ListSpec& spec) {
  return run_lookup(f, spec.end, spec.error_lead, [&](LookupSession& s) {
    s.open(database);
    auto rs = s.run(sql, values, spec.keep_sql);
    OptionListWriter w(spec.form);
    // Added before the rows are read, so it is listed even when the statement returns no row.
    if (!spec.first_entry.empty()) w.add(spec.first_entry);
    add_rows(w, *rs, spec.fields);
    return w.text(spec.drop_final_bar);
  });
}

}  // namespace lumetra

namespace lumetra {

// Table and column names cannot be bound as values, so they are bracketed into the text. The join
// repeats a year for each matching fact row, and DISTINCT folds those into one.
std::string years_with_facts_sql(std::string_view tempo, std::string_view fato, std::string_view campo) {
  return "SELECT DISTINCT t.nr_Ano FROM " + quote_name(tempo) + " t INNER JOIN " + quote_name(fato) + " f ON f." +
         quote_name(campo) + " = t.id_DiaMesAno WHERE t.nr_Ano IS NOT NULL ORDER BY t.nr_Ano DESC";
}

std::string years_with_facts_lead(std::string_view tempo, std::string_view fato, std::string_view campo) {
  std::string lead = "(";
  lead += tempo;
  lead += '|';
  lead += fato;
  lead += '|';
  lead += campo;
  lead += ") ";
  return lead;
}

}  // namespace lumetra
