// The pieces every report frame shares (the expense level pages, the revenue
// level pages and the pages after them): the procedure call as strSQL keeps
// it ("exec NAME @A = ?, @B = ?", values bound, never written into the text),
// field positions found once by name, the "00" picture of level codes, and
// the trap that turns any failure into the report's error text and closes the
// report's connection on every exit.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_text.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "services/report_object.h"

namespace lumetra {

// A name and a text value: a bound parameter ("@Ano") or a link pair ("&ano=").
struct Pair {
  const char* name;
  std::string value;
};

// A bound parameter whose value keeps its own type (a level bound as an integer).
struct Parameter {
  const char* name;
  Variant value;
};

// "exec NAME @A = ?, @B = ?": the call as strSQL keeps it; a parameter with
// an empty name is positional ("exec NAME ?, ?").
std::string statement_text(std::string_view procedure, const std::vector<Pair>& parameters);
std::string statement_text(std::string_view procedure, const std::vector<Parameter>& parameters);

// Appends each pair to a row link: the key and the percent-encoded value to
// `link`, the key alone to `own`, the link's own text, from which its form
// is read (never from the visitor's values written between the keys).
void append_link_pairs(std::string& link, std::string& own, const std::vector<Pair>& pairs);

// Keeps the call in report.strSQL and runs it through the query runner on
// the report's connection, `parameters` bound in order.
db::RecordsetRef run_procedure(ReportObject& report, std::string_view procedure,
                               const std::vector<Parameter>& parameters);
// The same with every value bound as text.
db::RecordsetRef run_procedure(ReportObject& report, std::string_view procedure, const std::vector<Pair>& parameters);

// Runs "exec NAME ?, ?, …" with `values` bound by position, on the
// report's connection; strSQL is left as it was.
db::RecordsetRef run_positional(ReportObject& report, std::string_view procedure, const std::vector<Variant>& values);

// The position of field `name` (without regard to case); error 3265, as a
// field read by name, when there is none.
size_t field_position(const db::Recordset& rs, std::string_view name);

// The picture "00": at least two digits for a number; a Null gives "", a
// text that is not a number its own text.
std::string two_digits(const Variant& v);

// The first `n` characters of a UTF-8 text (the whole text when shorter).
std::string first_characters(const std::string& s, size_t n);

// Runs `fn` (the page's steps) and returns its text, or the report's error
// text when it raises; the report's connection is closed on both exits. The
// page's reads share one span (see db::ReadSpan), also when it is called
// without the host's dispatch.
template <class Fn> std::string trapped_page(ReportObject& report, std::string_view report_name, Fn&& fn) {
  db::ReadSpan reads;
  std::string result;
  try {
    result = fn();
  } catch (...) {
    result = error_text(report_name, current_error());
  }
  report.conexao().FechaBanco();
  return result;
}

}  // namespace lumetra
