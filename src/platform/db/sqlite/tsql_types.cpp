// The type forms of the T-SQL rewriting: the table of T-SQL type names (and
// their ISO synonyms) by the SQLite class they become, the CONVERT styles as
// strftime formats, and the rewriting of CONVERT(type, x [, style]) and
// CAST(x AS type) that uses them.
#include <cctype>
#include <cstdlib>

#include "platform/db/sqlite/tsql.h"
#include "platform/db/sqlite/tsql_reader.h"

namespace lumetra::db::tsql::detail {

namespace {

// Decides what a T-SQL type becomes in SQLite and writes the conversion as a cast, a date function
// or a strftime call. convert() and cast() split their arguments, pass the type's tokens to
// read_type and the expression to emit(), so nested calls are rewritten first, and join the two in
// cast_to() unless a style asks for something else. Names missing from the table are not errors:
// they go through to SQLite as written. The output grows only after every part has been read
// without error.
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

// Null means the style is refused, so a new style needs only its line here to work for text. In
// SQLite's strftime %f is the seconds with their fraction, which is what sets 121 apart from 120.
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

}  // namespace

// `written` must come in empty, as it is appended to and is filled only for a type outside the
// table. A length of -1 means none was given.
bool Translator::read_type(size_t b, size_t e, TypeClass& cls, int& length, std::string& written) {
  length = -1;
  if (b >= e || t[b].kind != Token::Word) {
    error = near(t, b);
    return false;
  }
  size_t words = b;
  std::string name;
  // Words are joined with one space to match the synonyms in the table, so "NATIONAL  CHAR
  // Varying" is looked up as "national char varying".
  while (words < e && t[words].kind == Token::Word) {
    if (!name.empty()) name += ' ';
    for (char c : t[words].value) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ++words;
  }
  cls = type_class(name);
  if (cls == TypeClass::Unknown) {
    for (size_t i = b; i < e; ++i) {
      const Token& k = t[i];
      // These tokens are copied into the SQL unchanged, so only what a type name can contain is
      // let through; a text or a marker stops here.
      if (k.kind != Token::Word && k.kind != Token::Number && !is_punct(k, "(") && !is_punct(k, ")") &&
          !is_punct(k, ",") && !is_punct(k, "+") && !is_punct(k, "-")) {
        error = near(t, i);
        return false;
      }
      // Puts a space between words but none after "(": VARYING CHARACTER(20) comes out as "VARYING
      // CHARACTER (20)".
      if (!written.empty() && k.value != ")" && k.value != "," && written.back() != '(') written += ' ';
      written += k.value;
    }
    cls = TypeClass::AsWritten;
    return true;
  }
  // Only text types keep a length; the precision of "decimal(10,2)" is dropped. In "varchar(max)"
  // the token is a word, so length stays -1 and nothing is cut.
  if (cls == TypeClass::Text && words + 1 < e && is_punct(t[words], "(") && t[words + 1].kind == Token::Number) {
    length = std::atoi(t[words + 1].value.c_str());
  }
  return true;
}

std::string Translator::cast_to(TypeClass cls, int length, const std::string& expr, const std::string& written) {
  switch (cls) {
    case TypeClass::AsWritten: return "CAST(" + expr + " AS " + written + ")";
    case TypeClass::Text: {
      std::string s = "CAST(" + expr + " AS TEXT)";
      // SQLite's CAST to TEXT does not shorten, so substr does the cutting that varchar(n)
      // implies. Shorter values are not padded, for char(n) either.
      return length > 0 ? "substr(" + s + ", 1, " + std::to_string(length) + ")" : s;
    }
    case TypeClass::Integer: return "CAST(" + expr + " AS INTEGER)";
    case TypeClass::Real: return "CAST(" + expr + " AS REAL)";
    case TypeClass::Date: return "date(" + expr + ")";
    case TypeClass::DateTime: return "datetime(" + expr + ")";
    default: return expr;
  }
}

bool Translator::convert(size_t open, size_t close, std::string& out) {
  // Splitting outside parentheses keeps the comma in "decimal(10,2)" from adding an argument.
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
  // The style has to be a single number token, because the format is picked while translating; a
  // marker's value is not known then.
  if (se != sb + 1 || t[sb].kind != Token::Number) {
    error = "Estilo de CONVERT deve ser um número.";
    return false;
  }
  int style = std::atoi(t[sb].value.c_str());
  // Style 0 is treated as if no style had been given, for every type.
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
    // The length cuts the formatted text: CONVERT(varchar(7), d, 120) takes the first 7 characters
    // of "2024-05-31 10:20:30", giving "2024-05".
    out += length > 0 ? "substr(" + s + ", 1, " + std::to_string(length) + ")" : s;
    return true;
  }
  // Here the style tells how to read the input, not how to write it. Any other nonzero style on a
  // type that is not text ends in the error below.
  if ((cls == TypeClass::Date || cls == TypeClass::DateTime) && style == 103) {
    out += std::string(cls == TypeClass::Date ? "date" : "datetime") + "(lumetra_date103(" + expr + "))";
    return true;
  }
  error = "Estilo de CONVERT não aceito pelo banco de dados embutido: " + t[sb].value;
  return false;
}

bool Translator::cast(size_t open, size_t close, std::string& out) {
  size_t as = std::string::npos;
  int depth = 0;
  for (size_t i = open + 1; i < close; ++i) {
    // An AS inside parentheses belongs to an inner call: in CAST(CAST(x AS int) AS varchar(5))
    // only the second one is at depth 0.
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

}  // namespace lumetra::db::tsql::detail

namespace lumetra::db::tsql {

DateType date_type(std::string_view declared) {
  // The type's first word: "datetime2(3)" and "date NOT NULL" name their type.
  size_t n = 0;
  while (n < declared.size() && declared[n] != '(' && declared[n] != ' ') ++n;
  const std::string_view word = declared.substr(0, n);
  // The whole first word is compared, so "datetime2(3)" is not taken for datetime. Other types,
  // and an empty declaration, give None.
  if (iequals(word, "date")) return DateType::Date;
  if (iequals(word, "smalldatetime")) return DateType::SmallDateTime;
  if (iequals(word, "datetime")) return DateType::DateTime;
  if (iequals(word, "datetime2")) return DateType::DateTime2;
  return DateType::None;
}

// The names are the ones date_type() reads back to the same value; None gives an empty string, not
// a null pointer.
const char* date_type_name(DateType type) {
  switch (type) {
    case DateType::Date: return "date";
    case DateType::SmallDateTime: return "smalldatetime";
    case DateType::DateTime: return "datetime";
    case DateType::DateTime2: return "datetime2";
    default: return "";
  }
}

}  // namespace lumetra::db::tsql
