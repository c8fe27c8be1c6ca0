// Comparisons of dates. SQL Server reads both sides of a comparison with a
// date, datetime or smalldatetime column as values of the column's type: a
// bound text written 20150101 or 2015-01-01, a bound date, another date
// column. SQLite would compare the warehouse's texts as texts, and those are
// not always written alike ("2015-01-01", "2015-01-01 00:00:00.000"). The
// translator finds each comparison whose operands are date columns, markers
// whose values are read as dates, or ISNULL/COALESCE of those (col op x,
// x op col, x [NOT] BETWEEN y AND z), asks the driver for the columns'
// declared types over the FROM clause of the query that holds it, and
// writes it over lumetra_date_key(), which reads a stored text as a number
// in the type's precision (sqlite_dates.cpp). Where a bare column meets
// values alone, the column is also compared with the texts of the days
// around them (lumetra_date_floor/_ceil), so an index on it still narrows
// the rows; a marker so written twice needs numbered markers.
#include <map>
#include <string>

#include "platform/db/sqlite/tsql_reader.h"

namespace lumetra::db::tsql::detail {

namespace {

constexpr size_t npos = std::string::npos;

bool name_at(const std::vector<Token>& t, size_t i) {
  return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Ident);
}

bool comparison(const Token& k) {
  static const char* const ops[] = {"=", "==", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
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

// The functions of dates an operand may be: ISNULL(x, y), COALESCE(x, ...).
bool null_function(const std::vector<Token>& t, size_t i) {
  return i + 1 < t.size() && is_punct(t[i + 1], "(") &&
         (is_word(t[i], "ISNULL") || is_word(t[i], "COALESCE") || is_word(t[i], "IFNULL"));
}

size_t close_of(const std::vector<Token>& t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (is_punct(t[i], "(")) ++depth;
    else if (is_punct(t[i], ")") && --depth == 0) return i;
  }
  return npos;
}

// The end (one past) of the operand that begins at `p`: a marker, a column
// or a null function of operands, nothing binding it to what follows.
size_t operand_end(const std::vector<Token>& t, size_t p, int depth = 0) {
  if (p >= t.size() || depth > 8) return npos;
  size_t end;
  if (t[p].kind == Token::Marker) {
    end = p + 1;
  } else if (null_function(t, p)) {
    const size_t close = close_of(t, p + 1);
    if (close == npos || close == p + 2) return npos;
    for (size_t a = p + 2; a < close;) {
      const size_t e = operand_end(t, a, depth + 1);
      if (e == npos || e > close || (e < close && !is_punct(t[e], ","))) return npos;
      a = e + 1;
    }
    end = close + 1;
  } else {
    const size_t last = name_end(t, p);
    if (last == npos) return npos;
    end = last + 1;
  }
  if (end < t.size() && (binds(t[end]) || is_punct(t[end], "("))) return npos;
  return end;
}

// The first token of the operand that ends at `last` (inclusive).
size_t operand_begin(const std::vector<Token>& t, size_t last) {
  if (last >= t.size()) return npos;
  size_t b;
  if (t[last].kind == Token::Marker) {
    b = last;
  } else if (is_punct(t[last], ")")) {
    int depth = 0;
    size_t open = npos;
    for (size_t k = last + 1; k-- > 0;) {
      if (is_punct(t[k], ")")) ++depth;
      else if (is_punct(t[k], "(") && --depth == 0) {
        open = k;
        break;
      }
    }
    if (open == npos || open == 0 || !null_function(t, open - 1)) return npos;
    b = open - 1;
  } else {
    return name_start(t, last);
  }
  if (b >= 1 && binds(t[b - 1])) return npos;
  return operand_end(t, b) == last + 1 ? b : npos;
}

// The operator as a column on the other side sees it: x < col is col > x.
std::string mirrored(const std::string& op) {
  if (op == "<") return ">";
  if (op == ">") return "<";
  if (op == "<=" || op == "!>") return ">=";
  if (op == ">=" || op == "!<") return "<=";
  return op;
}

// SQLite's spelling of a T-SQL comparison operator.
std::string sqlite_op(const std::string& op) {
  if (op == "!<") return ">=";
  if (op == "!>") return "<=";
  return op;
}

int precedence(DateType type) {
  switch (type) {
    case DateType::Date: return 1;
    case DateType::SmallDateTime: return 2;
    case DateType::DateTime: return 3;
    case DateType::DateTime2: return 4;
    default: return 0;
  }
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

bool Translator::find_date_comparisons() {
  comparisons.clear();
  comparison_at.assign(t.size(), 0);
  if (!dates || !dates->column || !dates->marker) return false;
  std::vector<size_t> marker_index(t.size(), 0);
  for (size_t k = 0, n = 0; k < t.size(); ++k) {
    if (t[k].kind == Token::Marker) marker_index[k] = n++;
  }
  std::map<size_t, std::string> clauses;  // by the token FROM: the clause written as SQLite
  bool twice = false;
  size_t taken = 0;  // tokens before this belong to a comparison already found
  // The assignments of an UPDATE's SET list are no comparisons.
  if (!t.empty() && is_word(t[0], "UPDATE")) {
    int depth = 0;
    for (; taken < t.size() && !(depth == 0 && is_word(t[taken], "WHERE")); ++taken) {
      if (is_punct(t[taken], "(")) ++depth;
      else if (is_punct(t[taken], ")")) --depth;
    }
  }
  for (size_t k = 1; k + 1 < t.size(); ++k) {
    DateComparison c;
    c.op = k;
    if (comparison(t[k])) {
      const size_t b = operand_begin(t, k - 1), e = operand_end(t, k + 1);
      if (b == npos || e == npos) continue;
      c.begin = b;
      c.end = e;
      c.operands = {{b, k}, {k + 1, e}};
    } else if (is_word(t[k], "BETWEEN")) {
      c.between = true;
      size_t last = k - 1;
      if (is_word(t[last], "NOT")) {
        if (last == 0) continue;
        c.negated = true;
        --last;
      }
      const size_t b = operand_begin(t, last), low = operand_end(t, k + 1);
      if (b == npos || low == npos || low >= t.size() || !is_word(t[low], "AND")) continue;
      const size_t high = operand_end(t, low + 1);
      if (high == npos) continue;
      c.begin = b;
      c.end = high;
      c.operands = {{b, last + 1}, {k + 1, low}, {low + 1, high}};
    } else {
      continue;
    }
    if (c.begin < taken) continue;
    // Every marker read as a date, every column declared one, one at least:
    // the markers first, which cost no probe.
    bool dated = true;
    for (const DateOperand& d : c.operands)
      for (size_t i = d.b; dated && i < d.e; ++i) dated = t[i].kind != Token::Marker || dates->marker(marker_index[i]);
    size_t from = 0, end = 0;
    if (!dated || !from_clause(k, from, end)) continue;
    auto known = clauses.find(from);
    if (known == clauses.end()) {
      std::string clause;
      if (!emit(from, end, clause)) clause.clear();
      known = clauses.emplace(from, std::move(clause)).first;
    }
    const std::string& clause = known->second;
    dated = !clause.empty();
    std::vector<size_t> columns_in(c.operands.size(), 0);
    for (size_t o = 0; dated && o < c.operands.size(); ++o) {
      for (size_t i = c.operands[o].b; dated && i < c.operands[o].e; ++i) {
        if ((t[i].kind != Token::Word && t[i].kind != Token::Ident) || null_function(t, i)) continue;
        const size_t last = name_end(t, i);
        std::string column;
        dated = last != npos && emit(i, last + 1, column);
        const DateType type = dated ? dates->column(column, clause) : DateType::None;
        dated = type != DateType::None;
        if (precedence(type) > precedence(c.type)) c.type = type;
        ++columns_in[o];
        if (last != npos) i = last;
      }
    }
    if (!dated || c.type == DateType::None) continue;
    // The bare column the index may serve: compared with values alone.
    const bool ranged = c.between ? !c.negated : t[k].value != "<>" && t[k].value != "!=";
    for (size_t o = 0; ranged && o < (c.between ? 1 : c.operands.size()); ++o) {
      const DateOperand& d = c.operands[o];
      size_t others = 0;
      for (size_t p = 0; p < c.operands.size(); ++p) others += p != o ? columns_in[p] : 0;
      if (columns_in[o] == 1 && others == 0 && !null_function(t, d.b) && t[d.b].kind != Token::Marker) c.column = static_cast<int>(o);
    }
    if (c.column >= 0) {
      for (size_t i = c.begin; i < c.end; ++i) twice = twice || t[i].kind == Token::Marker;
    }
    taken = c.end;
    comparisons.push_back(std::move(c));
    comparison_at[comparisons.back().begin] = comparisons.size();
  }
  error.clear();
  return twice;
}

bool Translator::emit_date_comparison(const DateComparison& c, std::string& out) {
  const std::string type = std::string("'") + date_type_name(c.type) + "'";
  // An operand with its markers read as date texts.
  auto operand = [&](const DateOperand& d, std::string& text) {
    for (size_t i = d.b; i < d.e;) {
      if (t[i].kind == Token::Marker) {
        text += "lumetra_date_text(" + marker(i) + ")";
        ++i;
      } else if (null_function(t, i)) {
        text += is_word(t[i], "ISNULL") ? "IFNULL(" : t[i].value + "(";
        i += 2;
      } else if (is_punct(t[i], ",")) {
        text += ", ";
        ++i;
      } else if (is_punct(t[i], ")")) {
        text += ")";
        ++i;
      } else {
        const size_t last = name_end(t, i);
        if (last == npos || !emit(i, last + 1, text)) return false;
        i = last + 1;
      }
    }
    return true;
  };
  std::vector<std::string> texts(c.operands.size());
  for (size_t o = 0; o < c.operands.size(); ++o)
    if (!operand(c.operands[o], texts[o])) return false;
  auto key = [&](size_t o) { return "lumetra_date_key(" + texts[o] + ", " + type + ")"; };
  std::string range;
  if (c.column >= 0) {
    const std::string& column = texts[static_cast<size_t>(c.column)];
    auto floor = [&](size_t o) { return column + " >= lumetra_date_floor(" + texts[o] + ", " + type + ") AND "; };
    auto ceil = [&](size_t o) { return column + " < lumetra_date_ceil(" + texts[o] + ", " + type + ") AND "; };
    if (c.between) {
      range = floor(1) + ceil(2);
    } else {
      const size_t other = c.column == 0 ? 1 : 0;
      const std::string op = c.column == 0 ? t[c.op].value : mirrored(t[c.op].value);
      if (op == "=" || op == "==" || op == ">" || op == ">=" || op == "!<") range += floor(other);
      if (op == "=" || op == "==" || op == "<" || op == "<=" || op == "!>") range += ceil(other);
    }
  }
  if (!out.empty() && out.back() != ' ' && out.back() != '(') out.push_back(' ');
  out += "(" + range + key(0);
  if (c.between) out += std::string(c.negated ? " NOT" : "") + " BETWEEN " + key(1) + " AND " + key(2) + ")";
  else out += " " + sqlite_op(t[c.op].value) + " " + key(1) + ")";
  return true;
}

}  // namespace lumetra::db::tsql::detail
