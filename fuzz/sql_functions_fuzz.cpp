// The engine's SQL functions read what the warehouse stores and what a
// visitor's filter binds: texts in any bytes. Each runs here as a statement
// on an in-memory connection with the engine's functions installed, as a
// page's query calls it, and gives a value or an SQL error, never a crash;
// and where another implementation means the same, the two agree:
// - MATCH (the accent- and case-folded LIKE) against SQLite's own LIKE, on
//   ASCII texts, where both fold case alike and know only "%" and "_";
// - the collations against the C library's strcasecmp, on ASCII texts
//   with their trailing blanks out;
// - CHARINDEX against strcasestr and LEN against strlen (trailing blanks
//   out) on ASCII; CHARINDEX against SQLite's instr over lower(), and
//   LEN, LEFT and RIGHT against SQLite's length() and substr(), on valid
//   UTF-8 (both count characters); UPPER against toupper on ASCII;
// - the date readers against SQLite's own date functions on the dashed ISO
//   form both read (YYYY-MM-DD, then " " or "T" and HH:MM[:SS[.f...]]):
//   YEAR, MONTH and DAY as date() reads the day, lumetra_date_text's value
//   as julianday() reads the text (within the second the engine rounds
//   to), and a text SQLite reads as that very day is read by the engine
//   (days from the year 401, where SQLite's own calendar holds);
//   what CONVERT(date, x, 103) gives is a day date(x, '+0 days') keeps.
// The input is one byte (a count for LEFT, RIGHT and CHARINDEX's start),
// then two texts with a NUL between them.
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <strings.h>

#include "platform/db/sqlite/sqlite_functions.h"

namespace {

sqlite3* connection() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    if (sqlite3_open(":memory:", &d) != SQLITE_OK) std::abort();
    lumetra::db::sqlite::install_functions(d);
    return d;
  }();
  return db;
}

// A result: NULL, a number, a text, or an error.
struct Value {
  bool error = false, null = false;
  int64_t number = 0;
  double real = 0;
  std::string text;
};

// Runs `sql` (prepared once) with the given texts and the count bound;
// nothing when the statement does not prepare (a function the engine no
// longer has).
std::optional<Value> run(const char* sql, const std::string& a, const std::string& b = "", int64_t n = 0) {
  static std::map<std::string, sqlite3_stmt*> prepared;
  auto [it, made] = prepared.try_emplace(sql, nullptr);
  if (made && sqlite3_prepare_v2(connection(), sql, -1, &it->second, nullptr) != SQLITE_OK) it->second = nullptr;
  sqlite3_stmt* stmt = it->second;
  if (!stmt) return std::nullopt;
  sqlite3_bind_text(stmt, 1, a.data(), static_cast<int>(a.size()), SQLITE_STATIC);
  if (sqlite3_bind_parameter_count(stmt) >= 2) sqlite3_bind_text(stmt, 2, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
  if (sqlite3_bind_parameter_count(stmt) >= 3) sqlite3_bind_int64(stmt, 3, n);
  Value v;
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    int type = sqlite3_column_type(stmt, 0);
    v.null = type == SQLITE_NULL;
    v.number = sqlite3_column_int64(stmt, 0);
    v.real = sqlite3_column_double(stmt, 0);
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    if (t) v.text.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  } else {
    v.error = true;
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return v;
}

bool ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c == 0 || c >= 0x80) return false;
  return true;
}

// Well-formed UTF-8 without NUL: no overlong form, surrogate or code above
// U+10FFFF, so that every reader counts its characters alike.
bool valid_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0) return false;
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string rtrim_blanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool digits_at(const std::string& s, size_t at, size_t n) {
  if (at + n > s.size()) return false;
  for (size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The dashed ISO form both readers know: YYYY-MM-DD, optionally " " or "T"
// and HH:MM, optionally :SS, optionally "." and at least one digit.
bool iso_form(const std::string& s, bool& fraction) {
  fraction = false;
  if (s.size() < 10 || !digits_at(s, 0, 4) || s[4] != '-' || !digits_at(s, 5, 2) || s[7] != '-' || !digits_at(s, 8, 2))
    return false;
  if (s.size() == 10) return true;
  if ((s[10] != ' ' && s[10] != 'T') || !digits_at(s, 11, 2) || s.size() < 16 || s[13] != ':' || !digits_at(s, 14, 2))
    return false;
  if (s.size() == 16) return true;
  if (s[16] != ':' || !digits_at(s, 17, 2)) return false;
  if (s.size() == 19) return true;
  if (s[19] != '.' || s.size() == 20 || !digits_at(s, 20, s.size() - 20)) return false;
  fraction = true;
  return true;
}

void check_match(const std::string& pattern, const std::string& value) {
  auto folded = run("SELECT ?2 MATCH ?1", pattern, value);
  if (!folded || folded->error || folded->null) std::abort();
  if (!ascii(pattern) || !ascii(value)) return;
  auto like = run("SELECT ?2 LIKE ?1", pattern, value);
  if (!like || like->error || like->number != folded->number) std::abort();
  // Any text without wildcards is its own pattern.
  if (value.find_first_of("%_") == std::string::npos) {
    auto self = run("SELECT ?1 MATCH ?1", value);
    if (!self || self->number != 1) std::abort();
  }
}

void check_collation(const std::string& a, const std::string& b) {
  for (const char* sql : {"SELECT ?1 = ?2 COLLATE Latin1_General_CI_AI", "SELECT ?1 = ?2 COLLATE Latin1_General_CI_AS"}) {
    auto eq = run(sql, a, b);
    if (!eq || eq->error) std::abort();
    if (ascii(a) && ascii(b) && eq->number != (strcasecmp(rtrim_blanks(a).c_str(), rtrim_blanks(b).c_str()) == 0))
      std::abort();
  }
}

void check_text_functions(const std::string& a, const std::string& b, int64_t n) {
  auto len = run("SELECT LEN(?1)", a);
  auto left = run("SELECT lumetra_left(?1, ?3)", a, b, n);
  auto right = run("SELECT lumetra_right(?1, ?3)", a, b, n);
  auto index = run("SELECT CHARINDEX(?1, ?2, ?3)", b, a, n);
  auto index2 = run("SELECT CHARINDEX(?1, ?2)", b, a);
  auto upper = run("SELECT UPPER(?1)", a);
  if (!len || !left || !right || !index || !index2 || !upper) return;
  if (len->error || index->error || index2->error || upper->error) std::abort();
  if (left->error != (n < 0) || right->error != (n < 0)) std::abort();
  if (ascii(a) && ascii(b)) {
    std::string trimmed = rtrim_blanks(a);
    if (len->number != static_cast<int64_t>(std::strlen(trimmed.c_str()))) std::abort();
    size_t from = n > 1 ? std::min<size_t>(static_cast<size_t>(n - 1), a.size()) : 0;
    const char* at = b.empty() ? nullptr : strcasestr(a.c_str() + from, b.c_str());
    if (index->number != (at ? at - a.c_str() + 1 : 0)) std::abort();
    std::string up = a;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper->text != up) std::abort();
  }
  if (valid_utf8(a) && valid_utf8(b)) {
    auto length = run("SELECT length(rtrim(?1, ' '))", a);
    if (!length || length->number != len->number) std::abort();
    if (!b.empty()) {
      auto instr = run("SELECT instr(lower(?1), lower(?2))", a, b);
      if (!instr || instr->number != index2->number) std::abort();
    }
    if (n >= 0) {
      auto sub = run("SELECT substr(?1, 1, ?3)", a, b, n);
      if (!sub || sub->text != left->text) std::abort();
      auto tail = run("SELECT CASE WHEN ?3 = 0 THEN '' ELSE substr(?1, -?3) END", a, b, n);
      if (!tail || tail->text != right->text) std::abort();
    }
  }
}

void check_dates(const std::string& t) {
  auto year = run("SELECT YEAR(?1)", t);
  auto month = run("SELECT MONTH(?1)", t);
  auto day = run("SELECT DAY(?1)", t);
  auto text = run("SELECT lumetra_date_text(?1)", t);
  auto d103 = run("SELECT lumetra_date103(?1)", t);
  if (d103 && !d103->error && d103->text.compare(0, 4, "0401") >= 0) {
    auto kept = run("SELECT date(?1, '+0 days') = ?1", d103->text);
    if (!kept || kept->number != 1) std::abort();
  }
  bool fraction = false;
  if (!iso_form(t, fraction) || !year || !month || !day) return;
  // SQLite's reading of the day, when it reads the text as that very day
  // (a modifier makes date() carry a day past its month's end over).
  auto sqlite_day = run("SELECT date(?1, '+0 days')", t);
  bool sqlite_reads = sqlite_day && !sqlite_day->null && sqlite_day->text == t.substr(0, 10);
  // SQLite's day from a day number (computeYMD) truncates where it should
  // floor before 0400-03-01 (0300-03-01 comes back as 0300-02-29): its days
  // count from the year 401 on.
  if (t.compare(0, 4, "0401") < 0) {
    if (!year->error && text && !text->error) {
      auto read_back = run("SELECT julianday(?1) - julianday(?2)", text->text, t);
      if (!read_back || read_back->null || std::fabs(read_back->real) > 1.0 / 86400 + 1e-9) std::abort();
    }
    return;
  }
  bool engine_reads = !year->error;
  if (month->error != year->error || day->error != year->error) std::abort();
  // Every day SQLite reads is read, but for what the engine does not hold:
  // the hour 24 (SQLite's next day at 0:00), a fraction past the thousandth.
  bool held = !(t.size() > 10 && t.compare(11, 2, "24") == 0) && t.size() <= 23;
  if (sqlite_reads && !engine_reads && held) std::abort();
  if (!engine_reads) return;
  // Both round a fraction (SQLite to the millisecond), which may carry
  // either into the next day.
  if (!sqlite_reads && !fraction) std::abort();
  if (!fraction) {
    char want[16];
    std::snprintf(want, sizeof want, "%04d-%02d-%02d", static_cast<int>(year->number), static_cast<int>(month->number),
                  static_cast<int>(day->number));
    if (sqlite_day->text != want) std::abort();
  }
  if (text && !text->error) {
    auto read_back = run("SELECT julianday(?1) - julianday(?2)", text->text, t);
    if (!read_back || read_back->null || std::fabs(read_back->real) > 1.0 / 86400 + 1e-9) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int64_t n = static_cast<int8_t>(data[0]);
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t nul = rest.find('\0');
  std::string a = rest.substr(0, nul), b = nul == std::string::npos ? "" : rest.substr(nul + 1);
  check_match(a, b);
  check_collation(a, b);
  check_text_functions(a, b, n);
  check_dates(a);
  check_dates(b);
  return 0;
}
