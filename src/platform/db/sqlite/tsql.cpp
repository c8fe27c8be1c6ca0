// The statement scanner of the embedded warehouse engine's T-SQL reader: the
// lexer, the split of a batch into statements (and the SET statements it
// accepts) and the whitespace fold that keys lumetra_statements. The exec
// parser is tsql_exec.cpp, the rewriting tsql_rewrite.cpp and tsql_types.cpp.
#include "platform/db/sqlite/tsql.h"

#include <cctype>

#include "platform/db/sqlite/tsql_reader.h"

namespace lumetra::db::tsql {

using detail::is_punct;
using detail::is_word;

namespace {

// Folds ASCII letters only, whatever the locale, so iequals compares the bytes of accented UTF-8
// letters exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes from 0x80 up count as letters, which keeps a name with UTF-8 accents in one word. The
// parameter is unsigned because std::isalpha is undefined for a negative char.
bool is_word_start(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
bool is_word_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c == '@' || c >= 0x80; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a quoted run that ends at `close`, a doubled `close` standing for one.
bool read_quoted(std::string_view s, size_t& i, char close, std::string& value) {
  // Expects `i` just past the opening quote and leaves it just past the closing one: the rest
  // a''b' gives a'b. On false the text ran out, and `value` holds what was read so far.
  for (;;) {
    if (i >= s.size()) return false;
    if (s[i] == close) {
      if (i + 1 < s.size() && s[i + 1] == close) {
        value.push_back(close);
        i += 2;
        continue;
      }
      ++i;
      return true;
    }
    value.push_back(s[i++]);
  }
}

std::string excerpt(std::string_view s, size_t from) {
  std::string e(s.substr(from, 40));
  return e;
}

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The order of the tests matters: comments come before operators, and N' before words. On failure
// `out` keeps the tokens read before the bad one.
bool tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t start = i;
      int depth = 0;
      while (i < s.size()) {
        // compare() clamps its length at the end of the text, so a lone last character matches
        // neither mark and needs no bounds check.
        if (s.compare(i, 2, "/*") == 0) {
          ++depth;
          i += 2;
        } else if (s.compare(i, 2, "*/") == 0) {
          i += 2;
          if (--depth == 0) break;
        } else {
          ++i;
        }
      }
      if (depth != 0) {
        error = "Comentário não fechado: " + excerpt(s, start);
        return false;
      }
      continue;
    }
    Token t;
    t.begin = i;
    // Tested before the word branch, which would otherwise read the N as a word of its own and
    // leave the text behind it.
    if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < s.size() && s[i + 1] == '\'')) {
      i += (c == '\'') ? 1 : 2;
      t.kind = Token::Text;
      if (!read_quoted(s, i, '\'', t.value)) {
        error = "Aspas não fechadas depois da cadeia de caracteres '" + excerpt(s, t.begin) + "'.";
        return false;
      }
    } else if (c == '[' || c == '"') {
      ++i;
      t.kind = Token::Ident;
      if (!read_quoted(s, i, c == '[' ? ']' : '"', t.value)) {
        error = "Identificador não fechado: " + excerpt(s, t.begin);
        return false;
      }
    } else if (c == '?') {
      ++i;
      t.kind = Token::Marker;
      t.value = "?";
    } else if (c == '@') {
      ++i;
      while (i < s.size() && is_word_char(static_cast<unsigned char>(s[i]))) ++i;
      t.kind = Token::Variable;
      t.value = std::string(s.substr(t.begin, i - t.begin));
    } else if (is_digit(static_cast<char>(c)) || (c == '.' && i + 1 < s.size() && is_digit(s[i + 1]))) {
      while (i < s.size() && is_digit(s[i])) ++i;
      // With ".5" the digit loop above takes nothing and the point is read here; "1." is a number
      // too. A sign stays a separate Punct token.
      if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i;
      }
      if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is taken only when a digit follows: "1e+5" is one number, while "1e" gives
        // the number 1 and the word e.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && is_digit(s[j])) {
          i = j;
          while (i < s.size() && is_digit(s[i])) ++i;
        }
      }
      t.kind = Token::Number;
      t.value = std::string(s.substr(t.begin, i - t.begin));
    } else if (is_word_start(c)) {
      while (i < s.size() && is_word_char(static_cast<unsigned char>(s[i]))) ++i;
      t.kind = Token::Word;
      t.value = std::string(s.substr(t.begin, i - t.begin));
    } else {
      static const char* two[] = {"<>", "<=", ">=", "!=", "||", "!<", "!>", "=="};
      t.kind = Token::Punct;
      t.value = std::string(1, static_cast<char>(c));
      for (const char* op : two) {
        if (s.compare(i, 2, op) == 0) {
          t.value = op;
          break;
        }
      }
      i += t.value.size();
    }
    // The offsets span the source text, quotes and N prefix included, so they can be longer than
    // `value`.
    t.end = i;
    out.push_back(std::move(t));
  }
  return true;
}

bool split_batch(std::string_view text, std::vector<Statement>& out, std::string& error) {
  out.clear();
  std::vector<Token> tokens;
  if (!tokenize(text, tokens, error)) return false;
  Statement cur;
  auto close = [&] {
    // Empty statements are dropped, so ";;" adds nothing. The offsets run from first to last
    // token, leaving out the ";" and any comments around them.
    if (!cur.tokens.empty()) {
      cur.begin = cur.tokens.front().begin;
      cur.end = cur.tokens.back().end;
      for (const Token& t : cur.tokens) cur.markers += t.kind == Token::Marker;
      out.push_back(std::move(cur));
    }
    // A move copies the offsets, the marker count and is_set without clearing them; unless reset,
    // they would carry over into the next statement.
    cur = Statement();
  };
  for (size_t i = 0; i < tokens.size();) {
    if (is_punct(tokens[i], ";")) {
      close();
      ++i;
      continue;
    }
    // Only a SET that opens a statement counts; the one in UPDATE t SET finds `cur` already filled
    // and passes as a plain token.
    if (cur.tokens.empty() && is_word(tokens[i], "SET")) {
      // SET statements end where their words end; a batch needs no ";".
      size_t n = 0;
      auto w = [&](size_t k, std::string_view word) { return i + k < tokens.size() && is_word(tokens[i + k], word); };
      if (w(1, "TRANSACTION") && w(2, "ISOLATION") && w(3, "LEVEL")) {
        if (w(4, "SNAPSHOT") || w(4, "SERIALIZABLE")) n = 5;
        else if (w(4, "READ") && (w(5, "COMMITTED") || w(5, "UNCOMMITTED"))) n = 6;
        else if (w(4, "REPEATABLE") && w(5, "READ")) n = 6;
      } else if (w(1, "NOCOUNT") && (w(2, "ON") || w(2, "OFF"))) {
        n = 3;
      }
      // n counts the tokens including SET, so SET NOCOUNT ON is 3; 0 means no accepted form
      // matched.
      if (n == 0) {
        error = "Instrução SET não aceita pelo banco de dados embutido: " + excerpt(text, tokens[i].begin);
        return false;
      }
      cur.tokens.assign(tokens.begin() + i, tokens.begin() + i + n);
      cur.is_set = true;
      i += n;
      // Closing at once lets "SET NOCOUNT ON SELECT 1" become two statements.
      close();
      continue;
    }
    cur.tokens.push_back(tokens[i++]);
  }
  close();
  return true;
}

// Works on raw characters, not tokens: blanks inside quoted text are folded too, and letter case
// is kept.
std::string fold_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      blank = true;
      continue;
    }
    // A blank is written only once a further character arrives, so leading and trailing runs
    // vanish.
    if (blank && !out.empty()) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  // Drops every trailing ";" with the blanks before it: "SELECT 1 ; ;" becomes "SELECT 1", and ";"
  // alone becomes empty.
  while (!out.empty() && out.back() == ';') {
    out.pop_back();
    while (!out.empty() && out.back() == ' ') out.pop_back();
  }
  return out;
}

}  // namespace lumetra::db::tsql
