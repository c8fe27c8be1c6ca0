// The stored-procedure calls of the T-SQL reader: an exec statement read into
// the procedure's name and its arguments, and the declared parameters of a
// warehouse procedure (the params column of lumetra_procedures) read into
// names and defaults. Matching the one to the other is the driver's.
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "platform/db/sqlite/tsql.h"
#include "platform/db/sqlite/tsql_reader.h"

namespace lumetra::db::tsql {

using detail::is_punct;
using detail::is_word;
using detail::near;

// Turns the tokens of an EXEC call, and the text of a parameter declaration, into plain
// structures, without comparing one with the other. Both parsers clear their output, then move one
// index from left to right and return false with a message at the first thing that does not fit,
// leaving in the output what was read so far. Constants on both sides go through the same reader,
// so an argument and a default spelled alike give the same value and type.
bool is_exec(const Statement& s) {
  return !s.tokens.empty() && (is_word(s.tokens[0], "EXEC") || is_word(s.tokens[0], "EXECUTE"));
}

namespace {

// A literal at t[i] (a signed number, a text or NULL); advances i.
bool read_literal(const std::vector<Token>& t, size_t& i, Variant& v) {
  if (i >= t.size()) return false;
  bool negative = false;
  // The token after the sign is checked before i moves, so on failure i still points at the sign
  // and the caller's message names it.
  if (is_punct(t[i], "-") || is_punct(t[i], "+")) {
    negative = t[i].value == "-";
    if (i + 1 >= t.size() || t[i + 1].kind != Token::Number) return false;
    ++i;
  }
  const Token& tok = t[i];
  if (tok.kind == Token::Number) {
    // The minus joins the digits before parsing, so -2147483648 is measured whole and stays an
    // int32. A plus is dropped because from_chars does not accept one.
    std::string n = (negative ? "-" : "") + tok.value;
    bool integral = tok.value.find_first_of(".eE") == std::string::npos;
    int64_t iv = 0;
    auto r = std::from_chars(n.data(), n.data() + n.size(), iv);
    if (integral && r.ec == std::errc() && r.ptr == n.data() + n.size()) {
      if (iv >= INT32_MIN && iv <= INT32_MAX) v = Variant(static_cast<int32_t>(iv));
      else v = Variant(iv);
    } else {
      // Reached by a point or an exponent, and by an integer too large for 64 bits, which is then
      // rounded to a double.
      v = Variant(std::strtod(n.c_str(), nullptr));
    }
    ++i;
    return true;
  }
  if (negative) return false;
  if (tok.kind == Token::Text) {
    v = Variant(tok.value);
    ++i;
    return true;
  }
  if (is_word(tok, "NULL")) {
    v = Variant::null();
    ++i;
    return true;
  }
  return false;
}

}  // namespace

bool parse_exec(const Statement& s, ExecCall& out, std::string& error) {
  out = ExecCall();
  const std::vector<Token>& t = s.tokens;
  if (!is_exec(s)) {
    error = near(t, 0);
    return false;
  }
  size_t i = 1;
  // The procedure name: parts joined by ".", empty parts allowed ("db..p").
  for (;;) {
    // "db..p" gives "db", then "" because the next token is again a ".", then "p".
    if (i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Ident)) {
      out.name_parts.push_back(t[i++].value);
    } else if (!out.name_parts.empty() || (i < t.size() && is_punct(t[i], "."))) {
      out.name_parts.push_back("");
    } else {
      error = near(t, i);
      return false;
    }
    if (i < t.size() && is_punct(t[i], ".")) {
      ++i;
      continue;
    }
    break;
  }
  // The last part names the procedure, so "db." is refused although an empty part elsewhere is
  // kept.
  if (out.name_parts.back().empty() || out.name_parts.size() > 4) {
    error = near(t, i);
    return false;
  }
  size_t markers = 0;
  while (i < t.size()) {
    if (!out.args.empty()) {
      if (!is_punct(t[i], ",")) {
        error = near(t, i);
        return false;
      }
      ++i;
    }
    ExecArg a;
    if (i + 1 < t.size() && t[i].kind == Token::Variable && is_punct(t[i + 1], "=")) {
      a.name = t[i].value;
      i += 2;
    }
    if (i < t.size() && t[i].kind == Token::Marker) {
      a.kind = ExecArg::Marker;
      // Counts markers, not arguments: in "EXEC p ?, 5, ?" the third argument gets marker 1.
      a.marker = markers++;
      ++i;
    } else if (i < t.size() && is_word(t[i], "DEFAULT")) {
      a.kind = ExecArg::Default;
      ++i;
    } else if (!read_literal(t, i, a.literal)) {
      error = near(t, i);
      return false;
    }
    out.args.push_back(std::move(a));
  }
  return true;
}

bool parse_params(std::string_view text, std::vector<ProcParam>& out, std::string& error) {
  out.clear();
  std::vector<Token> t;
  if (!tokenize(text, t, error)) return false;
  size_t i = 0;
  while (i < t.size()) {
    if (!out.empty()) {
      if (!is_punct(t[i], ",")) {
        error = near(t, i);
        return false;
      }
      ++i;
    }
    if (i >= t.size() || t[i].kind != Token::Variable || t[i].value.size() < 2) {
      error = near(t, i);
      return false;
    }
    ProcParam p;
    p.name = t[i++].value;
    // A declared type may follow the name ("@Ano int", "@Nome varchar(50)").
    while (i < t.size() && t[i].kind == Token::Word) {
      ++i;
      // Skipping to the ")" keeps the comma of "decimal(10,2)" from being taken for the one
      // between parameters.
      if (i < t.size() && is_punct(t[i], "(")) {
        while (i < t.size() && !is_punct(t[i], ")")) ++i;
        if (i < t.size()) ++i;
      }
    }
    if (i < t.size() && is_punct(t[i], "=")) {
      ++i;
      p.has_default = true;
      if (!read_literal(t, i, p.default_value)) {
        error = near(t, i);
        return false;
      }
    }
    // Names are compared without regard to case, so "@Ano, @ano" is refused.
    for (const ProcParam& q : out) {
      if (iequals(q.name, p.name)) {
        error = "O nome de parâmetro '" + p.name + "' foi declarado mais de uma vez.";
        return false;
      }
    }
    out.push_back(std::move(p));
  }
  return true;
}

}  // namespace lumetra::db::tsql
