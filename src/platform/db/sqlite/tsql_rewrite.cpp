// The rewriting of a statement's T-SQL forms into SQLite: the walk over the
// tokens that quotes names, resolves three-part names to attached databases,
// moves TOP to LIMIT (numbering the markers when its count is one), turns an
// accent-insensitive LIKE into MATCH, drops NOLOCK, renames the functions
// and operators SQLite spells differently and writes the comparisons of
// dates tsql_dates.cpp finds; and the probe of MIN/MAX columns built on it.
// CONVERT and CAST are tsql_types.cpp.
#include "platform/db/sqlite/tsql.h"
#include "platform/db/sqlite/tsql_reader.h"

namespace lumetra::db::tsql {

namespace detail {

namespace {

// The collations under which a LIKE ignores accents as well as case.
bool accent_insensitive(const Token& t) {
  return (t.kind == Token::Word || t.kind == Token::Ident) &&
         (iequals(t.value, "Latin1_General_CI_AI") || iequals(t.value, "SQL_Latin1_General_CP1_CI_AI"));
}

// Doubles each quote inside the text, so O'Neil is written 'O''Neil' and cannot end the literal
// early.
std::string quote_text(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return out;
}

}  // namespace

// Numbers count from 1 over the whole statement, in the order the markers were written. "SELECT
// TOP ? a FROM t WHERE b = ?" becomes "SELECT a FROM t WHERE b = ?2 LIMIT ?1", so moving the count
// does not swap the bound values. When nothing moves, marker_number stays empty, which marker()
// reads as plain "?".
void Translator::number_markers(bool always) {
  bool moved = always;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!is_word(t[i], "TOP")) continue;
    size_t n = is_punct(t[i + 1], "(") ? i + 2 : i + 1;
    if (n < t.size() && t[n].kind == Token::Marker) moved = true;
  }
  if (!moved) return;
  marker_number.assign(t.size(), 0);
  size_t k = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == Token::Marker) marker_number[i] = ++k;
  }
}
std::string Translator::marker(size_t i) const {
  return marker_number.empty() ? std::string("?") : "?" + std::to_string(marker_number[i]);
}

// The token at `open` must itself be the "(", since the count starts at 0 and the match is the ")"
// that brings it back there.
size_t Translator::closing(size_t open, size_t end) const {
  int depth = 0;
  for (size_t i = open; i < end; ++i) {
    if (is_punct(t[i], "(")) ++depth;
    else if (is_punct(t[i], ")") && --depth == 0) return i;
  }
  return std::string::npos;
}

// The result holds at least one range: an empty list gives one empty range, and a trailing comma
// adds an empty one at the end.
std::vector<std::pair<size_t, size_t>> Translator::args(size_t b, size_t e) const {
  std::vector<std::pair<size_t, size_t>> out;
  int depth = 0;
  size_t start = b;
  for (size_t i = b; i < e; ++i) {
    if (is_punct(t[i], "(")) ++depth;
    else if (is_punct(t[i], ")")) --depth;
    else if (depth == 0 && is_punct(t[i], ",")) {
      out.emplace_back(start, i);
      start = i + 1;
    }
  }
  out.emplace_back(start, e);
  return out;
}

// Appends to `out` without clearing it. CONVERT and CAST call back into it for their inner
// expression, with a fresh string and a range of their own, so pending TOPs and depth belong to
// one call. On failure `out` keeps what was already written.
bool Translator::emit(size_t b, size_t e, std::string& out) {
  std::vector<std::pair<int, std::string>> limits;  // (depth, n) of pending TOPs
  int depth = 0;
  auto sep = [&] {
    if (!out.empty() && out.back() != ' ' && out.back() != '(') out.push_back(' ');
  };
  for (size_t i = b; i < e;) {
    const Token& k = t[i];
    // write_dates is tested first because comparison_at may be empty while it is off, as in
    // aggregate_probe. A comparison that runs past `e` is not written as one; its tokens go
    // through the ordinary steps below.
    if (write_dates && comparison_at[i] && comparisons[comparison_at[i] - 1].end <= e) {
      const DateComparison& c = comparisons[comparison_at[i] - 1];
      if (!emit_date_comparison(c, out)) return false;
      i = c.end;
      continue;
    }
    bool call = i + 1 < e && is_punct(t[i + 1], "(");
    if (k.kind == Token::Word || k.kind == Token::Ident) {
      // A chain of names: a.b, db.dbo.t, db..t
      std::vector<const Token*> parts{&k};
      size_t j = i + 1;
      while (j + 1 < e && is_punct(t[j], ".")) {
        if (t[j + 1].kind == Token::Word || t[j + 1].kind == Token::Ident) {
          parts.push_back(&t[j + 1]);
          j += 2;
        } else if (is_punct(t[j + 1], ".") && j + 2 < e &&
                   (t[j + 2].kind == Token::Word || t[j + 2].kind == Token::Ident)) {
          parts.push_back(nullptr);
          parts.push_back(&t[j + 2]);
          j += 3;
        } else {
          break;
        }
      }
      // A single name falls through, since it may be a keyword or a function.
      if (parts.size() > 1) {
        auto part = [](const Token* p) { return p->kind == Token::Ident ? quote_ident(p->value) : p->value; };
        sep();
        // A null middle part stands for the empty schema, so "db..t" and "db.dbo.t" both become
        // the quoted name attach() returns for db, then the table.
        if (parts.size() == 3 && (!parts[1] || iequals(parts[1]->value, "dbo"))) {
          out += quote_ident(attach(parts[0]->value)) + "." + part(parts[2]);
        } else if (parts.size() == 2 && parts[0] && iequals(parts[0]->value, "dbo")) {
          out += part(parts[1]);
        } else {
          for (size_t p = 0; p < parts.size(); ++p) {
            // An empty part has no spelling here except in the three-part form above, so a longer
            // chain holding one is an error.
            if (!parts[p]) {
              error = near(t, i);
              return false;
            }
            if (p) out += ".";
            out += part(parts[p]);
          }
        }
        i = j;
        continue;
      }
    }
    if (k.kind == Token::Word) {
      if (is_word(k, "SELECT")) {
        sep();
        out += "SELECT";
        ++i;
        if (i < e && (is_word(t[i], "DISTINCT") || is_word(t[i], "ALL"))) {
          out += " " + t[i].value;
          ++i;
        }
        if (i < e && is_word(t[i], "TOP")) {
          size_t n = i + 1;
          bool paren = n < e && is_punct(t[n], "(");
          if (paren) ++n;
          const bool count = n < e && (t[n].kind == Token::Number || t[n].kind == Token::Marker);
          if (!count || (paren && (n + 1 >= e || !is_punct(t[n + 1], ")")))) {
            error = "TOP aceita só um número inteiro no banco de dados embutido.";
            return false;
          }
          // The count is kept with the depth of its SELECT, because SQLite wants LIMIT at the end
          // of the query and that end is not reached yet.
          limits.emplace_back(depth, t[n].kind == Token::Marker ? marker(n) : t[n].value);
          // Steps over the count, and over the ")" too in "TOP (10)".
          i = n + (paren ? 2 : 1);
          if (i < e && (is_word(t[i], "PERCENT") || is_word(t[i], "WITH"))) {
            error = "TOP " + t[i].value + " não é aceito pelo banco de dados embutido.";
            return false;
          }
        }
        continue;
      }
      // "x COLLATE <accent-insensitive> [NOT] LIKE y": SQLite's LIKE ignores
      // collations, so the comparison goes to the engine's match().
      if (is_word(k, "COLLATE") && i + 1 < e && accent_insensitive(t[i + 1])) {
        // "nome COLLATE Latin1_General_CI_AI LIKE 'a%'" becomes "nome MATCH 'a%'". Without a LIKE
        // after it, the COLLATE is written out as it stands.
        size_t n = i + 2;
        bool negated = n < e && is_word(t[n], "NOT");
        if (negated) ++n;
        if (n < e && is_word(t[n], "LIKE")) {
          sep();
          out += negated ? "NOT MATCH" : "MATCH";
          i = n + 1;
          continue;
        }
      }
      if (is_word(k, "WITH") && i + 3 < e && is_punct(t[i + 1], "(") && is_word(t[i + 2], "NOLOCK") &&
          is_punct(t[i + 3], ")")) {
        i += 4;
        continue;
      }
      // Has to come before the general word case, which would write the name and leave the type
      // and style arguments in T-SQL form.
      if (call && (is_word(k, "CONVERT") || is_word(k, "CAST"))) {
        size_t close = closing(i + 1, e);
        if (close == std::string::npos) {
          error = near(t, e);
          return false;
        }
        sep();
        if (!(is_word(k, "CONVERT") ? convert(i + 1, close, out) : cast(i + 1, close, out))) return false;
        i = close + 1;
        continue;
      }
      sep();
      // The "(" test keeps the LEFT and RIGHT of a join as they are; only calls are renamed.
      if (call && is_word(k, "ISNULL")) out += "IFNULL";
      else if (call && is_word(k, "LEFT")) out += "lumetra_left";
      else if (call && is_word(k, "RIGHT")) out += "lumetra_right";
      else out += k.value;
      ++i;
      continue;
    }
    if (is_punct(k, "(")) {
      // The older hint form without WITH, as in "FROM t (NOLOCK)", is dropped before depth
      // changes.
      if (i + 2 < e && is_word(t[i + 1], "NOLOCK") && is_punct(t[i + 2], ")")) {
        i += 3;
        continue;
      }
      ++depth;
      sep();
      out += "(";
      ++i;
      continue;
    }
    if (is_punct(k, ")")) {
      // Runs before depth drops, so the LIMIT lands inside the parentheses of its own query:
      // "(SELECT TOP 1 x FROM u)" becomes "(SELECT x FROM u LIMIT 1)". The ")" of a function call
      // inside that query closes a greater depth and does not match.
      if (!limits.empty() && limits.back().first == depth) {
        out += " LIMIT " + limits.back().second;
        limits.pop_back();
      }
      --depth;
      out += ")";
      ++i;
      continue;
    }
    sep();
    if (k.kind == Token::Text) out += quote_text(k.value);
    else if (k.kind == Token::Ident) out += quote_ident(k.value);
    else if (k.kind == Token::Marker) out += marker(i);
    else if (is_punct(k, "!<")) out += ">=";  // not less than: SQLite has no such operator
    else if (is_punct(k, "!>")) out += "<=";
    else out += k.value;
    ++i;
  }
  // A TOP of the outermost query has no ")" to close it, so its LIMIT is written when the tokens
  // run out.
  while (!limits.empty()) {
    out += " LIMIT " + limits.back().second;
    limits.pop_back();
  }
  return true;
}

}  // namespace detail

using detail::is_punct;
using detail::is_word;
using detail::Translator;

std::string quote_ident(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

// Collects the select-list items that are just MIN or MAX of a column, with their positions, and
// the FROM clause they come from. False means no usable probe; no message is passed back, and
// `out` may then be partly filled.
bool aggregate_probe(const Statement& s, const std::function<std::string(const std::string&)>& attach,
                     AggregateProbe& out) {
  const std::vector<Token>& t = s.tokens;
  out = {};
  bool any = false;
  for (const Token& k : t) any = any || is_word(k, "MIN") || is_word(k, "MAX");
  if (!any || t.empty() || !is_word(t[0], "SELECT")) return false;
  // The outermost select list and FROM clause, at parenthesis depth 0.
  size_t list = 1, from = std::string::npos, end = t.size();
  if (list < t.size() && (is_word(t[list], "DISTINCT") || is_word(t[list], "ALL"))) ++list;
  if (list < t.size() && is_word(t[list], "TOP")) {
    // Skips "TOP (n)" as four tokens and "TOP n" as two.
    list += list + 1 < t.size() && is_punct(t[list + 1], "(") ? 4 : 2;
  }
  int depth = 0;
  for (size_t i = list; i < t.size(); ++i) {
    // Counting depth keeps the FROM or WHERE of a subquery in the select list from being taken for
    // the outer one.
    if (is_punct(t[i], "(")) ++depth;
    else if (is_punct(t[i], ")")) --depth;
    else if (depth == 0 && from == std::string::npos && is_word(t[i], "FROM")) from = i;
    else if (depth == 0 && from != std::string::npos &&
             (is_word(t[i], "WHERE") || is_word(t[i], "GROUP") || is_word(t[i], "ORDER") ||
              is_word(t[i], "HAVING") || is_word(t[i], "UNION") || is_word(t[i], "EXCEPT") ||
              is_word(t[i], "INTERSECT"))) {
      end = i;
      break;
    }
  }
  if (from == std::string::npos || list >= from) return false;
  Translator tr{t, attach, {}};
  tr.number_markers();
  size_t position = 0;
  for (auto [b, e] : tr.args(list, from)) {
    // A star stands for an unknown number of columns, so the positions after it could not be told.
    if (e > b && (is_punct(t[e - 1], "*"))) return false;
    const bool aggregate = e >= b + 4 && (is_word(t[b], "MIN") || is_word(t[b], "MAX")) && is_punct(t[b + 1], "(");
    size_t close = aggregate ? tr.closing(b + 1, e) : std::string::npos;
    bool plain = close != std::string::npos && close > b + 2;
    for (size_t i = b + 2; plain && i < close; ++i) {
      const bool name = t[i].kind == Token::Word || t[i].kind == Token::Ident;
      // Names must sit at even offsets from b and points at odd ones, so MIN(t.d) passes while
      // MIN(DISTINCT x) and MIN(a + b) do not.
      plain = (i - b) % 2 == 0 ? name : is_punct(t[i], ".");
    }
    // Nothing but an alias may follow: MIN(x) + 1 is no column of its own.
    size_t rest = close + 1;
    if (rest < e && is_word(t[rest], "AS")) ++rest;
    if (rest < e && (t[rest].kind == Token::Word || t[rest].kind == Token::Ident || t[rest].kind == Token::Text)) ++rest;
    // An odd distance means the argument ends in a name: in MIN(t.d) the ")" is 5 tokens after
    // MIN. If no ")" was found, rest has wrapped around to a meaningless index, but plain is
    // false.
    if (plain && (close - b) % 2 == 1 && rest == e) {
      std::string column;
      if (!tr.emit(b + 2, close, column)) return false;
      out.columns.emplace_back(position, column);
    }
    // Items that are not aggregates count too, so in "SELECT a, MIN(d) FROM t" the column d is
    // recorded at position 1.
    ++position;
  }
  if (out.columns.empty()) return false;
  return tr.emit(from, end, out.from);
}

bool translate(const Statement& s, const std::function<std::string(const std::string&)>& attach, std::string& out,
               std::string& error, const DateTests& dates) {
  out.clear();
  Translator tr{s.tokens, attach, {}};
  // Must be set before find_date_comparisons, which asks it for the column types. That search in
  // turn must finish before emit, which reads both the comparisons found and the marker numbers
  // chosen from its result.
  tr.dates = &dates;
  // A comparison of dates that writes a marker twice numbers them all.
  tr.number_markers(tr.find_date_comparisons());
  tr.write_dates = true;
  if (!tr.emit(0, s.tokens.size(), out)) {
    error = tr.error;
    return false;
  }
  return true;
}

}  // namespace lumetra::db::tsql
