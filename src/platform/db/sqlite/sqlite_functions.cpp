// T-SQL functions and collations for the embedded warehouse engine. Dates in
// the warehouse are ISO texts ("2024-03-05" or "2024-03-05 10:30:00"), which
// SQLite's own date functions read too.
#include "platform/db/sqlite/sqlite_functions.h"

#include "platform/variant/text_functions.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace lumetra::db::sqlite {

namespace {

bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

bool valid_day(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  int max = days[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
  return d <= max;
}

// Decodes one UTF-8 character at s[i], advancing i; bad bytes stand for themselves.
uint32_t next_char(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (n <= 0 || i + static_cast<size_t>(n) >= s.size()) {
    ++i;
    return c;
  }
  uint32_t cp = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += n + 1;
  return cp;
}

// Case folding and, with `accents` false, accent removal for Latin-1 letters.
uint32_t fold(uint32_t c, bool strip_accents) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 32;
  if (!strip_accents || c < 0xDF) return c;
  static const char* base = "aaaaaaeceeeeiiiidnooooo/ouuuuyty";  // 0xE0..0xFF
  if (c >= 0xE0 && c <= 0xFF) return static_cast<unsigned char>(base[c - 0xE0]);
  return c;
}

int collate(void* accents_insensitive, int n1, const void* p1, int n2, const void* p2) {
  bool ai = accents_insensitive != nullptr;
  std::string_view a(static_cast<const char*>(p1), n1), b(static_cast<const char*>(p2), n2);
  // Trailing blanks do not count, as in SQL Server comparisons.
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    uint32_t x = fold(next_char(a, i), ai), y = fold(next_char(b, j), ai);
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string_view text_arg(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? std::string_view(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : std::string_view();
}

// The characters of s, case and accents folded.
std::vector<uint32_t> folded(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(fold(next_char(s, i), true));
  return out;
}

// LIKE without case and accents: "%" any run, "_" one character. The
// backtracking goes back only to the last "%", so the walk stays linear in
// practice.
bool like_folded(const std::vector<uint32_t>& p, const std::vector<uint32_t>& v) {
  size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (j < v.size()) {
    if (i < p.size() && p[i] == '%') {
      star = i++;
      mark = j;
    } else if (i < p.size() && (p[i] == '_' || p[i] == v[j])) {
      ++i;
      ++j;
    } else if (star != std::string::npos) {
      i = star + 1;
      j = ++mark;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == '%') ++i;
  return i == p.size();
}

// match(pattern, value): what "value MATCH pattern" calls, the accent- and
// case-insensitive LIKE of the translated collations.
void fn_match(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    return sqlite3_result_null(ctx);
  }
  sqlite3_result_int(ctx, like_folded(folded(text_arg(argv[0])), folded(text_arg(argv[1]))) ? 1 : 0);
}

// UPPER(s) as the server writes it: accented letters in capitals too.
void fn_upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string_view s = text_arg(argv[0]);
  bool ascii = true;
  for (unsigned char c : s) ascii &= c < 0x80;
  if (!ascii) {
    std::string up = ucase(s);
    return sqlite3_result_text(ctx, up.data(), static_cast<int>(up.size()), SQLITE_TRANSIENT);
  }
  // Plain letters: the engine's buffer, written once.
  char* out = static_cast<char*>(sqlite3_malloc64(s.size() + 1));
  if (!out) return sqlite3_result_error_nomem(ctx);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (s[i] >= 'a' && s[i] <= 'z') ? static_cast<char>(s[i] - 32) : s[i];
  sqlite3_result_text(ctx, out, static_cast<int>(s.size()), sqlite3_free);
}

// Byte offset of the first `n` characters of s.
size_t char_prefix(std::string_view s, int64_t n) {
  size_t i = 0;
  while (i < s.size() && n-- > 0) next_char(s, i);
  return i;
}

size_t char_count(std::string_view s) {
  size_t i = 0, n = 0;
  while (i < s.size()) {
    next_char(s, i);
    ++n;
  }
  return n;
}

void fn_len(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string_view s = text_arg(argv[0]);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(char_count(s)));
}

void fn_date_part(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  auto d = parse_iso_date(text_arg(argv[0]));
  if (!d) return sqlite3_result_error(ctx, "Falha ao converter a data e/ou a hora da cadeia de caracteres.", -1);
  int y, m, day, h, mi, s;
  d->parts(y, m, day, h, mi, s);
  intptr_t which = reinterpret_cast<intptr_t>(sqlite3_user_data(ctx));
  sqlite3_result_int(ctx, which == 0 ? y : which == 1 ? m : day);
}

void fn_getdate(sqlite3_context* ctx, int, sqlite3_value**) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

void fn_charindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  std::string needle(text_arg(argv[0])), hay(text_arg(argv[1]));
  for (char& c : hay) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  for (char& c : needle) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  int64_t start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
  size_t from = char_prefix(hay, start > 1 ? start - 1 : 0);
  if (needle.empty()) return sqlite3_result_int(ctx, 0);
  size_t at = hay.find(needle, from);
  if (at == std::string::npos) return sqlite3_result_int(ctx, 0);
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(char_count(std::string_view(hay).substr(0, at)) + 1));
}

void fn_concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string out;
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) != SQLITE_NULL) out += text_arg(argv[i]);
  sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void fn_left_right(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  std::string_view s = text_arg(argv[0]);
  int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "Parâmetro de comprimento inválido passado para a função LEFT ou RIGHT.", -1);
  bool right = sqlite3_user_data(ctx) != nullptr;
  std::string_view r;
  if (!right) {
    r = s.substr(0, char_prefix(s, n));
  } else {
    int64_t total = static_cast<int64_t>(char_count(s));
    r = total <= n ? s : s.substr(char_prefix(s, total - n));
  }
  sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// "dd/mm/yyyy" as ISO, for CONVERT(date, x, 103).
void fn_date103(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string_view s = text_arg(argv[0]);
  int d, m, y;
  if (s.size() < 10 || s[2] != '/' || s[5] != '/' || !digits(s, 0, 2, d) || !digits(s, 3, 2, m) ||
      !digits(s, 6, 4, y) || !valid_day(y, m, d))
    return sqlite3_result_error(ctx, "Falha ao converter a data e/ou a hora da cadeia de caracteres.", -1);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

// A value bound where a date column is compared: a text SQL Server reads as
// a date becomes the warehouse's ISO text; any other value passes as it is.
void fn_date_text(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  std::optional<Date> d = parse_tsql_date(text_arg(argv[0]));
  if (!d) return sqlite3_result_error(ctx, "Falha ao converter a data e/ou a hora da cadeia de caracteres.", -1);
  std::string iso = iso_date_text(*d);
  sqlite3_result_text(ctx, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::optional<Date> parse_tsql_date(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // A blank text is the first day of datetime's range, as SQL Server reads it.
  if (s.empty()) return Date::from_parts(1900, 1, 1, 0, 0, 0);
  int digit;
  if (s.size() >= 8 && digits(s, 0, 8, digit) && (s.size() == 8 || s[8] == ' ')) {
    std::string dashed = std::string(s.substr(0, 4)) + "-" + std::string(s.substr(4, 2)) + "-" +
                         std::string(s.substr(6));
    return parse_iso_date(dashed);
  }
  return parse_iso_date(s);
}

std::optional<Date> parse_iso_date(std::string_view s) {
  int y, m, d, h = 0, mi = 0, sec = 0;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !digits(s, 0, 4, y) || !digits(s, 5, 2, m) ||
      !digits(s, 8, 2, d) || !valid_day(y, m, d))
    return std::nullopt;
  double frac_seconds = 0;
  if (s.size() > 10) {
    if ((s[10] != ' ' && s[10] != 'T') || s.size() < 16 || s[13] != ':' || !digits(s, 11, 2, h) ||
        !digits(s, 14, 2, mi) || h > 23 || mi > 59)
      return std::nullopt;
    size_t i = 16;
    if (s.size() > 16) {
      if (s[16] != ':' || !digits(s, 17, 2, sec) || sec > 59) return std::nullopt;
      i = 19;
      if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) frac_seconds += (s[i] - '0') * scale;
      }
    }
    if (i != s.size()) return std::nullopt;
  }
  Date dt = Date::from_parts(y, m, d, h, mi, sec);
  if (frac_seconds > 0) dt.serial += (dt.serial >= 0 ? 1 : -1) * frac_seconds / 86400.0;
  return dt;
}

std::string iso_date_text(Date dt) {
  int y, m, d, h, mi, s;
  dt.parts(y, m, d, h, mi, s);
  char buf[32];
  if (h == 0 && mi == 0 && s == 0) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  else std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
  return buf;
}

void install_functions(sqlite3* db) {
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function_v2(db, "LEN", 1, det, nullptr, fn_len, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "YEAR", 1, det, reinterpret_cast<void*>(0), fn_date_part, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "MONTH", 1, det, reinterpret_cast<void*>(1), fn_date_part, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "DAY", 1, det, reinterpret_cast<void*>(2), fn_date_part, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "GETDATE", 0, SQLITE_UTF8, nullptr, fn_getdate, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "CHARINDEX", 2, det, nullptr, fn_charindex, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "CHARINDEX", 3, det, nullptr, fn_charindex, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "CONCAT", -1, det, nullptr, fn_concat, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "lumetra_left", 2, det, nullptr, fn_left_right, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "lumetra_right", 2, det, reinterpret_cast<void*>(1), fn_left_right, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "lumetra_date103", 1, det, nullptr, fn_date103, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "lumetra_date_text", 1, det, nullptr, fn_date_text, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "MATCH", 2, det, nullptr, fn_match, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "UPPER", 1, det, nullptr, fn_upper, nullptr, nullptr, nullptr);
  static int ai = 1;
  for (const char* name : {"Latin1_General_CI_AI", "SQL_Latin1_General_CP1_CI_AI"})
    sqlite3_create_collation_v2(db, name, SQLITE_UTF8, &ai, collate, nullptr);
  for (const char* name : {"Latin1_General_CI_AS", "SQL_Latin1_General_CP1_CI_AS", "SQL_Latin1_General_CP1251_CI_AS"})
    sqlite3_create_collation_v2(db, name, SQLITE_UTF8, nullptr, collate, nullptr);
}

}  // namespace lumetra::db::sqlite
