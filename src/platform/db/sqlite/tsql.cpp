// The T-SQL reader of the embedded warehouse engine: lexer, batch split,
// exec parser and the rewriting of the listed forms (see tsql.h).
#include "platform/db/sqlite/tsql.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace lumetra::db::tsql {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_word_start(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
bool is_word_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c == '@' || c >= 0x80; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a quoted run that ends at `close`, a doubled `close` standing for one.
bool read_quoted(std::string_view s, size_t& i, char close, std::string& value) {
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

bool is_word(const Token& t, std::string_view w) { return t.kind == Token::Word && iequals(t.value, w); }
bool is_punct(const Token& t, std::string_view p) { return t.kind == Token::Punct && t.value == p; }
// The collations under which a LIKE ignores accents as well as case.
bool accent_insensitive(const Token& t) {
  return (t.kind == Token::Word || t.kind == Token::Ident) &&
         (iequals(t.value, "Latin1_General_CI_AI") || iequals(t.value, "SQL_Latin1_General_CP1_CI_AI"));
}

std::string near(const std::vector<Token>& t, size_t i) {
  if (i >= t.size()) return "Sintaxe incorreta próxima ao fim da instrução.";
  return "Sintaxe incorreta próxima a '" + t[i].value + "'.";
}

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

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
      if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i;
      }
      if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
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
    if (!cur.tokens.empty()) {
      cur.begin = cur.tokens.front().begin;
      cur.end = cur.tokens.back().end;
      for (const Token& t : cur.tokens) cur.markers += t.kind == Token::Marker;
      out.push_back(std::move(cur));
    }
    cur = Statement();
  };
  for (size_t i = 0; i < tokens.size();) {
    if (is_punct(tokens[i], ";")) {
      close();
      ++i;
      continue;
    }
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
      if (n == 0) {
        error = "Instrução SET não aceita pelo banco de dados embutido: " + excerpt(text, tokens[i].begin);
        return false;
      }
      cur.tokens.assign(tokens.begin() + i, tokens.begin() + i + n);
      cur.is_set = true;
      i += n;
      close();
      continue;
    }
    cur.tokens.push_back(tokens[i++]);
  }
  close();
  return true;
}

bool is_exec(const Statement& s) {
  return !s.tokens.empty() && (is_word(s.tokens[0], "EXEC") || is_word(s.tokens[0], "EXECUTE"));
}

namespace {

// A literal at t[i] (a signed number, a text or NULL); advances i.
bool read_literal(const std::vector<Token>& t, size_t& i, Variant& v) {
  if (i >= t.size()) return false;
  bool negative = false;
  if (is_punct(t[i], "-") || is_punct(t[i], "+")) {
    negative = t[i].value == "-";
    if (i + 1 >= t.size() || t[i + 1].kind != Token::Number) return false;
    ++i;
  }
  const Token& tok = t[i];
  if (tok.kind == Token::Number) {
    std::string n = (negative ? "-" : "") + tok.value;
    bool integral = tok.value.find_first_of(".eE") == std::string::npos;
    int64_t iv = 0;
    auto r = std::from_chars(n.data(), n.data() + n.size(), iv);
    if (integral && r.ec == std::errc() && r.ptr == n.data() + n.size()) {
      if (iv >= INT32_MIN && iv <= INT32_MAX) v = Variant(static_cast<int32_t>(iv));
      else v = Variant(iv);
    } else {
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

std::string fold_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ';') {
    out.pop_back();
    while (!out.empty() && out.back() == ' ') out.pop_back();
  }
  return out;
}

// ---- translation ----

namespace {

enum class TypeClass { Unknown, Text, Integer, Real, Date, DateTime, AsWritten };

TypeClass type_class(const std::string& w) {
  static const char* text[] = {"char",
                               "varchar",
                               "nchar",
                               "nvarchar",
                               "text",
                               "ntext",
                               "sysname",
                               "uniqueidentifier",
                               // ISO synonyms
                               "character",
                               "char varying",
                               "character varying",
                               "national char",
                               "national character",
                               "national char varying",
                               "national character varying",
                               "national text"};
  static const char* integer[] = {"int", "integer", "bigint", "smallint", "tinyint", "bit"};
  static const char* real[] = {"money", "smallmoney", "decimal", "dec", "numeric", "float", "real", "double precision"};
  for (const char* n : text)
    if (iequals(w, n)) return TypeClass::Text;
  for (const char* n : integer)
    if (iequals(w, n)) return TypeClass::Integer;
  for (const char* n : real)
    if (iequals(w, n)) return TypeClass::Real;
  if (iequals(w, "date")) return TypeClass::Date;
  if (iequals(w, "datetime") || iequals(w, "smalldatetime") || iequals(w, "datetime2")) return TypeClass::DateTime;
  return TypeClass::Unknown;
}

const char* style_format(int style) {
  switch (style) {
    case 3: return "%d/%m/%y";
    case 101: return "%m/%d/%Y";
    case 103: return "%d/%m/%Y";
    case 108: return "%H:%M:%S";
    case 112: return "%Y%m%d";
    case 23: return "%Y-%m-%d";
    case 120: return "%Y-%m-%d %H:%M:%S";
    case 121: return "%Y-%m-%d %H:%M:%f";
    case 126: return "%Y-%m-%dT%H:%M:%f";
    default: return nullptr;
  }
}

std::string quote_text(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return out;
}

struct Translator {
  const std::vector<Token>& t;
  const std::function<std::string(const std::string&)>& attach;
  std::string error;
  // With a marker as a TOP count, whose LIMIT moves to the end of its query,
  // every marker is written with its number ("?3"), so each keeps its value.
  std::vector<size_t> marker_number = {};  // per token; 0 when markers stay "?"

  void number_markers() {
    bool moved = false;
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
  std::string marker(size_t i) const {
    return marker_number.empty() ? std::string("?") : "?" + std::to_string(marker_number[i]);
  }

  // The index of the ")" that closes the "(" at `open`, or npos.
  size_t closing(size_t open, size_t end) const {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
      if (is_punct(t[i], "(")) ++depth;
      else if (is_punct(t[i], ")") && --depth == 0) return i;
    }
    return std::string::npos;
  }

  // Splits (b, e) at commas outside parentheses.
  std::vector<std::pair<size_t, size_t>> args(size_t b, size_t e) const {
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

  // A type written as tokens [b, e): its class and a length when given. A
  // T-SQL name (one word or an ISO synonym of several) is rewritten; any
  // other name is SQLite's own (INTEGER, BLOB, VARYING CHARACTER(20), ...)
  // and goes to SQLite as written, in `written`.
  bool read_type(size_t b, size_t e, TypeClass& cls, int& length, std::string& written) {
    length = -1;
    if (b >= e || t[b].kind != Token::Word) {
      error = near(t, b);
      return false;
    }
    size_t words = b;
    std::string name;
    while (words < e && t[words].kind == Token::Word) {
      if (!name.empty()) name += ' ';
      for (char c : t[words].value) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ++words;
    }
    cls = type_class(name);
    if (cls == TypeClass::Unknown) {
      for (size_t i = b; i < e; ++i) {
        const Token& k = t[i];
        if (k.kind != Token::Word && k.kind != Token::Number && !is_punct(k, "(") && !is_punct(k, ")") &&
            !is_punct(k, ",") && !is_punct(k, "+") && !is_punct(k, "-")) {
          error = near(t, i);
          return false;
        }
        if (!written.empty() && k.value != ")" && k.value != "," && written.back() != '(') written += ' ';
        written += k.value;
      }
      cls = TypeClass::AsWritten;
      return true;
    }
    if (cls == TypeClass::Text && words + 1 < e && is_punct(t[words], "(") && t[words + 1].kind == Token::Number) {
      length = std::atoi(t[words + 1].value.c_str());
    }
    return true;
  }

  std::string cast_to(TypeClass cls, int length, const std::string& expr, const std::string& written) {
    switch (cls) {
      case TypeClass::AsWritten: return "CAST(" + expr + " AS " + written + ")";
      case TypeClass::Text: {
        std::string s = "CAST(" + expr + " AS TEXT)";
        return length > 0 ? "substr(" + s + ", 1, " + std::to_string(length) + ")" : s;
      }
      case TypeClass::Integer: return "CAST(" + expr + " AS INTEGER)";
      case TypeClass::Real: return "CAST(" + expr + " AS REAL)";
      case TypeClass::Date: return "date(" + expr + ")";
      case TypeClass::DateTime: return "datetime(" + expr + ")";
      default: return expr;
    }
  }

  bool convert(size_t open, size_t close, std::string& out) {
    auto parts = args(open + 1, close);
    if (parts.size() < 2 || parts.size() > 3) {
      error = "A função CONVERT requer 2 ou 3 argumentos.";
      return false;
    }
    TypeClass cls;
    int length;
    std::string written;
    if (!read_type(parts[0].first, parts[0].second, cls, length, written)) return false;
    std::string expr;
    if (!emit(parts[1].first, parts[1].second, expr)) return false;
    if (parts.size() == 2) {
      out += cast_to(cls, length, expr, written);
      return true;
    }
    auto [sb, se] = parts[2];
    if (se != sb + 1 || t[sb].kind != Token::Number) {
      error = "Estilo de CONVERT deve ser um número.";
      return false;
    }
    int style = std::atoi(t[sb].value.c_str());
    if (style == 0) {
      out += cast_to(cls, length, expr, written);
      return true;
    }
    if (cls == TypeClass::Text) {
      const char* fmt = style_format(style);
      if (!fmt) {
        error = "Estilo de CONVERT não aceito pelo banco de dados embutido: " + t[sb].value;
        return false;
      }
      std::string s = "strftime('" + std::string(fmt) + "', " + expr + ")";
      out += length > 0 ? "substr(" + s + ", 1, " + std::to_string(length) + ")" : s;
      return true;
    }
    if ((cls == TypeClass::Date || cls == TypeClass::DateTime) && style == 103) {
      out += std::string(cls == TypeClass::Date ? "date" : "datetime") + "(lumetra_date103(" + expr + "))";
      return true;
    }
    error = "Estilo de CONVERT não aceito pelo banco de dados embutido: " + t[sb].value;
    return false;
  }

  bool cast(size_t open, size_t close, std::string& out) {
    size_t as = std::string::npos;
    int depth = 0;
    for (size_t i = open + 1; i < close; ++i) {
      if (is_punct(t[i], "(")) ++depth;
      else if (is_punct(t[i], ")")) --depth;
      else if (depth == 0 && is_word(t[i], "AS")) as = i;
    }
    if (as == std::string::npos) {
      error = near(t, close);
      return false;
    }
    std::string expr;
    if (!emit(open + 1, as, expr)) return false;
    TypeClass cls;
    int length;
    std::string written;
    if (!read_type(as + 1, close, cls, length, written)) return false;
    out += cast_to(cls, length, expr, written);
    return true;
  }

  bool emit(size_t b, size_t e, std::string& out) {
    std::vector<std::pair<int, std::string>> limits;  // (depth, n) of pending TOPs
    int depth = 0;
    auto sep = [&] {
      if (!out.empty() && out.back() != ' ' && out.back() != '(') out.push_back(' ');
    };
    for (size_t i = b; i < e;) {
      const Token& k = t[i];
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
        if (parts.size() > 1) {
          auto part = [](const Token* p) { return p->kind == Token::Ident ? quote_ident(p->value) : p->value; };
          sep();
          if (parts.size() == 3 && (!parts[1] || iequals(parts[1]->value, "dbo"))) {
            out += quote_ident(attach(parts[0]->value)) + "." + part(parts[2]);
          } else if (parts.size() == 2 && parts[0] && iequals(parts[0]->value, "dbo")) {
            out += part(parts[1]);
          } else {
            for (size_t p = 0; p < parts.size(); ++p) {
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
            limits.emplace_back(depth, t[n].kind == Token::Marker ? marker(n) : t[n].value);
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
        if (call && is_word(k, "ISNULL")) out += "IFNULL";
        else if (call && is_word(k, "LEFT")) out += "lumetra_left";
        else if (call && is_word(k, "RIGHT")) out += "lumetra_right";
        else out += k.value;
        ++i;
        continue;
      }
      if (is_punct(k, "(")) {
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
      else out += k.value;
      ++i;
    }
    while (!limits.empty()) {
      out += " LIMIT " + limits.back().second;
      limits.pop_back();
    }
    return true;
  }
};

}  // namespace

std::string quote_ident(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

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
    list += list + 1 < t.size() && is_punct(t[list + 1], "(") ? 4 : 2;
  }
  int depth = 0;
  for (size_t i = list; i < t.size(); ++i) {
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
    if (e > b && (is_punct(t[e - 1], "*"))) return false;
    const bool aggregate = e >= b + 4 && (is_word(t[b], "MIN") || is_word(t[b], "MAX")) && is_punct(t[b + 1], "(");
    size_t close = aggregate ? tr.closing(b + 1, e) : std::string::npos;
    bool plain = close != std::string::npos && close > b + 2;
    for (size_t i = b + 2; plain && i < close; ++i) {
      const bool name = t[i].kind == Token::Word || t[i].kind == Token::Ident;
      plain = (i - b) % 2 == 0 ? name : is_punct(t[i], ".");
    }
    // Nothing but an alias may follow: MIN(x) + 1 is no column of its own.
    size_t rest = close + 1;
    if (rest < e && is_word(t[rest], "AS")) ++rest;
    if (rest < e && (t[rest].kind == Token::Word || t[rest].kind == Token::Ident || t[rest].kind == Token::Text)) ++rest;
    if (plain && (close - b) % 2 == 1 && rest == e) {
      std::string column;
      if (!tr.emit(b + 2, close, column)) return false;
      out.columns.emplace_back(position, column);
    }
    ++position;
  }
  if (out.columns.empty()) return false;
  return tr.emit(from, end, out.from);
}

bool translate(const Statement& s, const std::function<std::string(const std::string&)>& attach, std::string& out,
               std::string& error) {
  out.clear();
  Translator tr{s.tokens, attach, {}};
  tr.number_markers();
  if (!tr.emit(0, s.tokens.size(), out)) {
    error = tr.error;
    return false;
  }
  return true;
}

}  // namespace lumetra::db::tsql
