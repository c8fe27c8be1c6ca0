// The look-up frame that every option-list member of Funcoes follows: open
// the object's connection on strConn and the member's database, run the
// statement through the query runner with every caller value bound, build
// the text, and close the connection on every exit -- after a result, after
// an error text is built, and before an error is passed on. A member ends in
// one of three ways when something fails (LookupEnd).
//
// Thread safety: used on the thread of the Funcoes object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/error_text.h"
#include "platform/db/recordset.h"
#include "services/funcoes.h"
#include "services/option_list_writer.h"

namespace lumetra {

// How a look-up ends on an error.
enum class LookupEnd {
  ErrorText,  // "Um Erro Ocorreu: ", the member's lead, number, " - ", description
  EmptyText,  // "": the members that feed the default screen-configuration document
  Raise,      // the error reaches the caller
};

// One look-up's use of the Funcoes object's connection. The connection is
// closed when the session ends, however it ends.
class LookupSession {
 public:
  explicit LookupSession(Funcoes& f) : f_(f) {}
  ~LookupSession();
  LookupSession(const LookupSession&) = delete;
  LookupSession& operator=(const LookupSession&) = delete;

  // Opens the connection on strConn and `database` ("" opens the
  // connection's default database).
  void open(const std::string& database);
  // Opens the connection on another server than strConn.
  void open_on(const std::string& server, const std::string& database);
  // Runs `sql` with `values` bound through the query runner. With
  // `keep_sql` the statement is first stored in strSQL.
  db::RecordsetRef run(const std::string& sql, const std::vector<Variant>& values = {}, bool keep_sql = false);

  Funcoes& funcoes() { return f_; }

 private:
  Funcoes& f_;
  bool opened_ = false;
};

// Runs `body(session)` in the frame and ends as `end` says when it raises;
// `lead` is what stands between "Um Erro Ocorreu: " and the error number.
template <class Body>
std::string run_lookup(Funcoes& f, LookupEnd end, std::string_view lead, Body&& body) {
  if (end == LookupEnd::Raise) {
    LookupSession s(f);
    return body(s);
  }
  try {
    LookupSession s(f);
    return body(s);
  } catch (...) {
    if (end == LookupEnd::EmptyText) return std::string();
    return error_text_after(lead, current_error());
  }
}

// A name that a caller passes (table, column, database), as a bracketed
// identifier with "]" doubled.
std::string quote_name(std::string_view name);

// `table` in the database `database`: "[database].dbo.table", or `table`
// alone when `database` is empty. `table` is written as given.
std::string in_database(std::string_view database, std::string_view table);

// What a row's field contributes to a list entry.
enum FieldStyle : unsigned {
  kAsRead = 0,
  kTrimmed = 1,  // blanks around it removed
  kCapitals = 2, // in capitals
};
struct ListField {
  const char* name;
  unsigned style = kAsRead;
};

// The text of the current row's field `lf.name` (Null gives ""), styled.
std::string field_text(const db::Recordset& rs, const ListField& lf);

// Adds one entry per row of `rs`, from the first to the last: the fields in
// order (a Dados entry takes an id field and a text field).
void add_rows(OptionListWriter& w, db::Recordset& rs, const std::vector<ListField>& fields);

// The plainest look-up, described as data: one statement, every row an
// entry made of `fields`, after an optional fixed first entry.
struct ListSpec {
  OptionListWriter::Form form;
  std::vector<ListField> fields;
  std::string error_lead = "";           // for LookupEnd::ErrorText
  LookupEnd end = LookupEnd::ErrorText;
  std::vector<std::string> first_entry = {};  // its parts; none when empty
  bool keep_sql = false;                 // store the statement in strSQL
  bool drop_final_bar = false;
};

// Runs `sql` with `values` on `database` in the frame and lists its rows.
std::string run_list(Funcoes& f, const std::string& database, const std::string& sql,
                     const std::vector<Variant>& values, const ListSpec& spec);

}  // namespace lumetra

namespace lumetra {

// The statement shared by the year lists over a time table and a fact table
// that a caller names: the distinct years of `tempo` with at least one row
// in `fato` joined on its `campo`, newest first, in the column nr_Ano.
std::string years_with_facts_sql(std::string_view tempo, std::string_view fato, std::string_view campo);
// The error lead of those lists: "(tempo|fato|campo) ".
std::string years_with_facts_lead(std::string_view tempo, std::string_view fato, std::string_view campo);

}  // namespace lumetra
