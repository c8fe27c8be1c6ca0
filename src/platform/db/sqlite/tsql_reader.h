// What the sources of the T-SQL reader share and the driver does not see:
// the token tests, the syntax-error text and the Translator, whose rewriting
// of a statement is spread over tsql_rewrite.cpp (names, TOP, LIKE, NOLOCK,
// the renamed functions), tsql_types.cpp (CONVERT, CAST and the type table)
// and tsql_dates.cpp (comparisons of dates). The driver's list of forms is tsql.h.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/sqlite/tsql.h"

namespace lumetra::db::tsql::detail {

inline bool is_word(const Token& t, std::string_view w) { return t.kind == Token::Word && iequals(t.value, w); }
inline bool is_punct(const Token& t, std::string_view p) { return t.kind == Token::Punct && t.value == p; }

inline std::string near(const std::vector<Token>& t, size_t i) {
  if (i >= t.size()) return "Sintaxe incorreta próxima ao fim da instrução.";
  return "Sintaxe incorreta próxima a '" + t[i].value + "'.";
}

enum class TypeClass { Unknown, Text, Integer, Real, Date, DateTime, AsWritten };

struct Translator {
  const std::vector<Token>& t;
  const std::function<std::string(const std::string&)>& attach;
  std::string error;
  // With a marker as a TOP count, whose LIMIT moves to the end of its query,
  // every marker is written with its number ("?3"), so each keeps its value.
  std::vector<size_t> marker_number = {};  // per token; 0 when markers stay "?"
  // Asked which columns are dates and which markers are read as dates;
  // unset in procedure bodies.
  const DateTests* dates = nullptr;

  // A comparison of dates (tsql_dates.cpp): `col OP x`, `x OP col`,
  // `x [NOT] BETWEEN y AND z`, each operand a column, a marker or
  // ISNULL/COALESCE of those, every column declared a date.
  struct DateOperand {
    size_t b = 0, e = 0;  // tokens [b, e)
  };
  struct DateComparison {
    size_t begin = 0, end = 0;  // the tokens it replaces
    size_t op = 0;              // the operator, or BETWEEN
    bool between = false, negated = false;
    std::vector<DateOperand> operands;  // left, right; or left, low, high
    DateType type = DateType::None;     // the one both sides are read as
    int column = -1;  // the operand that is a bare column the other sides hold none of, else -1
  };
  std::vector<DateComparison> comparisons = {};
  std::vector<size_t> comparison_at = {};  // per token: 1 + index of the comparison it begins, or 0
  bool write_dates = false;                // emit() writes the comparisons found

  // Numbers the markers where a TOP count is one, or `always`.
  void number_markers(bool always = false);
  std::string marker(size_t i) const;

  // The index of the ")" that closes the "(" at `open`, or npos.
  size_t closing(size_t open, size_t end) const;

  // Splits (b, e) at commas outside parentheses.
  std::vector<std::pair<size_t, size_t>> args(size_t b, size_t e) const;

  // A type written as tokens [b, e): its class and a length when given. A
  // T-SQL name (one word or an ISO synonym of several) is rewritten; any
  // other name is SQLite's own (INTEGER, BLOB, VARYING CHARACTER(20), ...)
  // and goes to SQLite as written, in `written`.
  bool read_type(size_t b, size_t e, TypeClass& cls, int& length, std::string& written);
  // The SQLite form of casting `expr` to a type read by read_type.
  std::string cast_to(TypeClass cls, int length, const std::string& expr, const std::string& written);
  // CONVERT(type, x [, style]) whose parentheses are at `open` and `close`.
  bool convert(size_t open, size_t close, std::string& out);
  // CAST(x AS type) whose parentheses are at `open` and `close`.
  bool cast(size_t open, size_t close, std::string& out);

  // Writes tokens [b, e) as SQLite, appending to `out`.
  bool emit(size_t b, size_t e, std::string& out);

  // The FROM clause [from, end) of the query whose condition holds token `i`
  // (tsql_dates.cpp).
  bool from_clause(size_t i, size_t& from, size_t& end) const;
  // Finds the comparisons of dates, asking `dates`; true when one of them
  // writes a marker more than once, which then needs numbered markers.
  bool find_date_comparisons();
  // Writes comparison `c` as a comparison of values (tsql_dates.cpp).
  bool emit_date_comparison(const DateComparison& c, std::string& out);
};

}  // namespace lumetra::db::tsql::detail
