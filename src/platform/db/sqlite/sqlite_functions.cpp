// T-SQL text functions and collations for the embedded warehouse engine:
// LEN, CHARINDEX, CONCAT, LEFT, RIGHT, UPPER, the accent- and case-blind
// match() of the translated collations, and the collations themselves. The
// date functions are sqlite_dates.cpp. Every function is installed through
// `guarded` (sqlite_guard.h): nothing it raises crosses SQLite.
#include "platform/db/sqlite/sqlite_functions.h"

#include "platform/db/sqlite/sqlite_guard.h"
#include "platform/variant/text_functions.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

namespace lumetra::db::sqlite {

namespace {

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

int collate(void* accents_insensitive, int n1, const void* p1, int n2, const void* p2) noexcept {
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

// The text of an argument; empty for Null. A value whose text cannot be
// made is out of memory, not an empty text.
std::string_view text_arg(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  if (!t && sqlite3_value_type(v) != SQLITE_NULL) throw std::bad_alloc();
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
  sqlite3_result_text64(ctx, out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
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

}  // namespace

void install_functions(sqlite3* db) {
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  auto add = [&](const char* name, int args, void* data, SqlFunction fn) {
    sqlite3_create_function_v2(db, name, args, det, data, fn, nullptr, nullptr, nullptr);
  };
  add("LEN", 1, nullptr, guarded<fn_len>);
  add("CHARINDEX", 2, nullptr, guarded<fn_charindex>);
  add("CHARINDEX", 3, nullptr, guarded<fn_charindex>);
  add("CONCAT", -1, nullptr, guarded<fn_concat>);
  add("lumetra_left", 2, nullptr, guarded<fn_left_right>);
  add("lumetra_right", 2, reinterpret_cast<void*>(1), guarded<fn_left_right>);
  add("MATCH", 2, nullptr, guarded<fn_match>);
  add("UPPER", 1, nullptr, guarded<fn_upper>);
  install_date_functions(db);
  static int ai = 1;
  for (const char* name : {"Latin1_General_CI_AI", "SQL_Latin1_General_CP1_CI_AI"})
    sqlite3_create_collation_v2(db, name, SQLITE_UTF8, &ai, collate, nullptr);
  for (const char* name : {"Latin1_General_CI_AS", "SQL_Latin1_General_CP1_CI_AS", "SQL_Latin1_General_CP1251_CI_AS"})
    sqlite3_create_collation_v2(db, name, SQLITE_UTF8, nullptr, collate, nullptr);
}

}  // namespace lumetra::db::sqlite
