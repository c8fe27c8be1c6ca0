// Markers compared with a date column: SQL Server reads a text it compares
// with a date, datetime or smalldatetime column as a date, whether it is
// written 20150101 or 2015-01-01, while SQLite compares the warehouse's ISO
// texts as texts. The translator finds the column a "?" is compared with
// (col op ?, ? op col, col [NOT] BETWEEN ? AND ?), the FROM clause of the
// query that holds the comparison, and asks the driver whether that column
// is declared as a date; if so the marker is read through
// lumetra_date_text(), which the driver provides (see tsql.h).
#include <string>

#include "platform/db/sqlite/tsql_reader.h"

namespace lumetra::db::tsql::detail {

namespace {

constexpr size_t npos = std::string::npos;

bool name_at(const std::vector<Token>& t, size_t i) {
  return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Ident);
}

bool comparison(const Token& k) {
  static const char* const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
  if (k.kind != Token::Punct) return false;
  for (const char* op : ops)
    if (k.value == op) return true;
  return false;
}

// A neighbour that makes a name or a marker part of a larger expression.
bool binds(const Token& k) {
  static const char* const ops[] = {"+", "-", "*", "/", "%", "||", ".", "&", "|", "^"};
  if (is_word(k, "COLLATE")) return true;
  if (k.kind != Token::Punct) return false;
  for (const char* op : ops)
    if (k.value == op) return true;
  return false;
}

bool set_operator(const Token& k) { return is_word(k, "UNION") || is_word(k, "EXCEPT") || is_word(k, "INTERSECT"); }

// The first token of the column name (a, a.b, a.b.c) that ends at `last`.
size_t name_start(const std::vector<Token>& t, size_t last) {
  if (!name_at(t, last)) return npos;
  size_t b = last;
  while (b >= 2 && is_punct(t[b - 1], ".") && name_at(t, b - 2)) b -= 2;
  if (b >= 1 && binds(t[b - 1])) return npos;
  return b;
}

// The last token of the column name that begins at `first`; npos for a
// function call.
size_t name_end(const std::vector<Token>& t, size_t first) {
  if (!name_at(t, first)) return npos;
  size_t e = first;
  while (e + 2 < t.size() && is_punct(t[e + 1], ".") && name_at(t, e + 2)) e += 2;
  if (e + 1 < t.size() && (binds(t[e + 1]) || is_punct(t[e + 1], "("))) return npos;
  return e;
}

// The column [b, e] that the marker at `i` is compared with, if any.
bool compared_column(const std::vector<Token>& t, size_t i, size_t& b, size_t& e) {
  if (i + 1 < t.size() && binds(t[i + 1])) return false;
  if (i >= 2 && comparison(t[i - 1]) && (b = name_start(t, i - 2)) != npos) {
    e = i - 2;
    return true;
  }
  if (i + 2 < t.size() && comparison(t[i + 1]) && (i == 0 || !binds(t[i - 1])) &&
      (e = name_end(t, i + 2)) != npos) {
    b = i + 2;
    return true;
  }
  size_t between = npos;
  if (i >= 1 && is_word(t[i - 1], "BETWEEN")) {
    between = i - 1;
  } else if (i >= 3 && is_word(t[i - 1], "AND") && t[i - 2].kind == Token::Marker && is_word(t[i - 3], "BETWEEN")) {
    between = i - 3;
  }
  if (between == npos || between == 0) return false;
  e = between - 1;
  if (is_word(t[e], "NOT")) {
    if (e == 0) return false;
    --e;
  }
  b = name_start(t, e);
  return b != npos;
}

}  // namespace

// The FROM clause [from, end) of the query whose condition holds token `i`:
// the select, between set operators, of the innermost parenthesis level
// around it that is a query.
bool Translator::from_clause(size_t i, size_t& from, size_t& end) const {
  for (size_t at = i;;) {
    size_t open = npos;
    int depth = 0;
    for (size_t k = at; k-- > 0;) {
      if (is_punct(t[k], ")")) {
        ++depth;
      } else if (is_punct(t[k], "(") && depth-- == 0) {
        open = k;
        break;
      }
    }
    const size_t level_begin = open == npos ? 0 : open + 1;
    size_t level_end = open == npos ? t.size() : closing(open, t.size());
    if (level_end == npos) level_end = t.size();
    size_t select_begin = level_begin, select_end = level_end;
    depth = 0;
    for (size_t k = level_begin; k < level_end; ++k) {
      if (is_punct(t[k], "(")) {
        ++depth;
      } else if (is_punct(t[k], ")")) {
        --depth;
      } else if (depth == 0 && set_operator(t[k])) {
        if (k < at) select_begin = k + 1;
        else if (select_end == level_end) select_end = k;
      }
    }
    from = npos;
    depth = 0;
    for (size_t k = select_begin; k < select_end; ++k) {
      if (is_punct(t[k], "(")) {
        ++depth;
      } else if (is_punct(t[k], ")")) {
        --depth;
      } else if (depth == 0 && from == npos && is_word(t[k], "FROM")) {
        from = k;
      } else if (depth == 0 && from != npos &&
                 (is_word(t[k], "WHERE") || is_word(t[k], "GROUP") || is_word(t[k], "ORDER") ||
                  is_word(t[k], "HAVING"))) {
        end = k;
        return true;
      }
    }
    if (from != npos) {
      end = select_end;
      return true;
    }
    if (open == npos) return false;
    at = open;  // a parenthesised condition: its query is further out
  }
}

bool Translator::date_compared(size_t i) {
  if (!date_column || !*date_column) return false;
  size_t b, e, from, end;
  if (!compared_column(t, i, b, e) || !from_clause(i, from, end)) return false;
  size_t marker = 0;
  for (size_t k = 0; k < i; ++k) marker += t[k].kind == Token::Marker;
  // The column and the clause are written as SQLite, without this test.
  const DateColumnTest* test = date_column;
  const std::string saved = error;
  date_column = nullptr;
  std::string column, clause;
  const bool written = emit(b, e + 1, column) && emit(from, end, clause);
  date_column = test;
  error = saved;
  return written && (*test)(marker, column, clause);
}

}  // namespace lumetra::db::tsql::detail
