// Dates in the embedded warehouse engine. The warehouse stores a date as an
// ISO text, and not always in one form: "2024-03-05", "2024-03-05 00:00:00"
// (SQLite's own datetime() and what a copy from SQL Server writes), with a
// fraction of a second, or with "T" between day and time. This file reads
// those texts: back into Date values for a query's rows, into numbers that
// order as the values a column of each declared date type holds (which the
// rewriting of comparisons between dates uses, tsql_dates.cpp), and as the
// texts of the T-SQL date functions YEAR, MONTH, DAY and GETDATE.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/db/sqlite/sqlite_functions.h"
#include "platform/db/sqlite/sqlite_guard.h"
#include "platform/db/sqlite/tsql.h"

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

// A day the engine can hold: 0100-01-01 to 9999-12-31, as a Date can.
bool valid_day(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 100 || m < 1 || m > 12 || d < 1) return false;
  int max = days[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
  return d <= max;
}

// The parts of a stored date text.
struct DateText {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;           // of the second, in ten-millionths (its first seven digits)
  std::string_view fraction_digits;  // every digit written
};

// "YYYY-MM-DD", optionally followed by " " or "T" and "HH:MM[:SS[.f...]]".
std::optional<DateText> read_date_text(std::string_view s) {
  DateText t;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !digits(s, 0, 4, t.year) || !digits(s, 5, 2, t.month) ||
      !digits(s, 8, 2, t.day) || !valid_day(t.year, t.month, t.day))
    return std::nullopt;
  if (s.size() == 10) return t;
  if ((s[10] != ' ' && s[10] != 'T') || s.size() < 16 || s[13] != ':' || !digits(s, 11, 2, t.hour) ||
      !digits(s, 14, 2, t.minute) || t.hour > 23 || t.minute > 59)
    return std::nullopt;
  size_t i = 16;
  if (s.size() > 16) {
    if (s[16] != ':' || !digits(s, 17, 2, t.second) || t.second > 59) return std::nullopt;
    i = 19;
    if (i < s.size() && s[i] == '.') {
      const size_t first = ++i;
      int64_t scale = 1000000;
      for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) t.fraction += (s[i] - '0') * scale;
      t.fraction_digits = s.substr(first, i - first);
    }
  }
  if (i != s.size()) return std::nullopt;
  return t;
}

constexpr int64_t kDayMinutes = 1440;
constexpr int64_t kDayTicks = 86400 * 300;                  // datetime: 300ths of a second
constexpr int64_t kDaySevenths = int64_t{86400} * 10000000;  // datetime2: ten-millionths

// Days from 1899-12-30, the Date serial of a midnight.
int64_t day_number(int y, int m, int d) { return static_cast<int64_t>(Date::from_parts(y, m, d).serial); }

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a % b < 0) != (b < 0)); }

// The key of a date text as a column of `type` holds it: SQL Server rounds
// a smalldatetime to the nearest minute (29.999 seconds up) and a datetime
// to its 300ths of a second; a date keeps the day alone.
int64_t key_of(const DateText& t, tsql::DateType type) {
  const int64_t days = day_number(t.year, t.month, t.day);
  const int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  switch (type) {
    case tsql::DateType::Date: return days;
    case tsql::DateType::SmallDateTime:
      return days * kDayMinutes + t.hour * 60 + t.minute + (t.second * 10000000 + t.fraction >= 299990000);
    case tsql::DateType::DateTime: return seconds * 300 + (t.fraction * 300 + 5000000) / 10000000;
    default: return seconds * 10000000 + t.fraction;
  }
}

// The day (a Date serial) a key of `type` falls on.
int64_t day_of_key(int64_t key, tsql::DateType type) {
  switch (type) {
    case tsql::DateType::Date: return key;
    case tsql::DateType::SmallDateTime: return floor_div(key, kDayMinutes);
    case tsql::DateType::DateTime: return floor_div(key, kDayTicks);
    default: return floor_div(key, kDaySevenths);
  }
}

std::string_view text_arg(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  if (!t && sqlite3_value_type(v) != SQLITE_NULL) throw std::bad_alloc();
  return t ? std::string_view(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : std::string_view();
}

void result_text(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void fn_date_part(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  auto d = parse_iso_date(text_arg(argv[0]));
  if (!d) return sqlite3_result_error(ctx, kUnreadableDate, -1);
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

// "dd/mm/yyyy" as ISO, for CONVERT(date, x, 103).
void fn_date103(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string_view s = text_arg(argv[0]);
  int d, m, y;
  if (s.size() < 10 || s[2] != '/' || s[5] != '/' || !digits(s, 0, 2, d) || !digits(s, 3, 2, m) ||
      !digits(s, 6, 4, y) || !valid_day(y, m, d))
    return sqlite3_result_error(ctx, kUnreadableDate, -1);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

// A value bound where a date column is compared: a text SQL Server reads as
// a date becomes the warehouse's ISO text; any other value passes as it is.
void fn_date_text(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  std::optional<Date> d = parse_tsql_date(text_arg(argv[0]));
  if (!d) return sqlite3_result_error(ctx, kUnreadableDate, -1);
  result_text(ctx, iso_date_text(*d));
}

// The date type named by argument `i` ("datetime"), read once per
// statement: the engine keeps it beside the constant argument.
tsql::DateType type_arg(sqlite3_context* ctx, sqlite3_value** argv, int i) {
  if (const auto* kept = static_cast<const tsql::DateType*>(sqlite3_get_auxdata(ctx, i))) return *kept;
  const tsql::DateType type = tsql::date_type(text_arg(argv[i]));
  if (type == tsql::DateType::None) throw Error(kErrDbCommand, "Tipo de data desconhecido.");
  sqlite3_set_auxdata(ctx, i, new tsql::DateType(type), [](void* p) { delete static_cast<tsql::DateType*>(p); });
  return type;
}

// The stored text of a value in a date column; nothing for a value that is
// no text (a number is none of the stored forms).
std::optional<DateText> stored(sqlite3_value* v) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
  return read_date_text(text_arg(v));
}

// lumetra_date_key(x, type): the number that orders x as a value of `type`;
// Null for Null and for a text in none of the stored forms.
void fn_date_key(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const tsql::DateType type = type_arg(ctx, argv, 1);
  std::optional<DateText> t = stored(argv[0]);
  if (!t) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, key_of(*t, type));
}

// lumetra_date_floor(x, type) and lumetra_date_ceil(x, type): texts that
// every stored text at or after x (as a `type`) is not below, and every one
// at or before it is below: its day ("YYYY-MM-DD") for the floor, a day
// earlier where rounding may carry a stored time into the next day; its day
// followed by "~" for the ceiling. A column compared with them directly
// keeps its index; Null where x is unreadable.
void fn_date_bound(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const bool ceiling = sqlite3_user_data(ctx) != nullptr;
  const tsql::DateType type = type_arg(ctx, argv, 1);
  std::optional<DateText> t = stored(argv[0]);
  if (!t) return sqlite3_result_null(ctx);
  int64_t day = day_of_key(key_of(*t, type), type);
  if (!ceiling && (type == tsql::DateType::SmallDateTime || type == tsql::DateType::DateTime)) --day;
  // Beyond the days a Date holds, a bound below (or above) every stored text.
  if (day < day_number(100, 1, 1)) return result_text(ctx, ceiling ? "0100-01-01~" : "");
  if (day > day_number(9999, 12, 31)) return result_text(ctx, ceiling ? "~" : "9999-12-31");
  int y, m, d, h, mi, s;
  Date{static_cast<double>(day)}.parts(y, m, d, h, mi, s);
  char buf[16];
  std::snprintf(buf, sizeof buf, ceiling ? "%04d-%02d-%02d~" : "%04d-%02d-%02d", y, m, d);
  sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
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
  std::optional<DateText> t = read_date_text(s);
  if (!t) return std::nullopt;
  Date dt = Date::from_parts(t->year, t->month, t->day, t->hour, t->minute, t->second);
  double frac_seconds = 0, scale = 0.1;
  for (char c : t->fraction_digits) {
    frac_seconds += (c - '0') * scale;
    scale /= 10;
  }
  if (frac_seconds > 0) dt.serial += (dt.serial >= 0 ? 1 : -1) * frac_seconds / 86400.0;
  return dt;
}

std::optional<int64_t> date_key(std::string_view text, tsql::DateType type) {
  std::optional<DateText> t = read_date_text(text);
  if (!t || type == tsql::DateType::None) return std::nullopt;
  return key_of(*t, type);
}

std::string iso_date_text(Date dt) {
  // The milliseconds apart; the rest read to the second.
  const double whole = std::trunc(dt.serial);
  const int64_t ms = std::llround(std::fabs(dt.serial - whole) * 86400000.0);
  const int milli = static_cast<int>(ms % 1000);
  if (milli != 0) dt.serial = whole + (dt.serial >= 0 ? 1 : -1) * static_cast<double>(ms - milli) / 86400000.0;
  int y, m, d, h, mi, s;
  dt.parts(y, m, d, h, mi, s);
  char buf[40];
  if (milli != 0) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, h, mi, s, milli);
  else if (h == 0 && mi == 0 && s == 0) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  else std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
  return buf;
}

void install_date_functions(sqlite3* db) {
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  auto add = [&](const char* name, int args, int flags, void* data, SqlFunction fn) {
    sqlite3_create_function_v2(db, name, args, flags, data, fn, nullptr, nullptr, nullptr);
  };
  add("YEAR", 1, det, reinterpret_cast<void*>(0), guarded<fn_date_part, true>);
  add("MONTH", 1, det, reinterpret_cast<void*>(1), guarded<fn_date_part, true>);
  add("DAY", 1, det, reinterpret_cast<void*>(2), guarded<fn_date_part, true>);
  add("GETDATE", 0, SQLITE_UTF8, nullptr, guarded<fn_getdate, true>);
  add("lumetra_date103", 1, det, nullptr, guarded<fn_date103, true>);
  add("lumetra_date_text", 1, det, nullptr, guarded<fn_date_text, true>);
  add("lumetra_date_key", 2, det, nullptr, guarded<fn_date_key, true>);
  add("lumetra_date_floor", 2, det, nullptr, guarded<fn_date_bound, true>);
  add("lumetra_date_ceil", 2, det, reinterpret_cast<void*>(1), guarded<fn_date_bound, true>);
}

}  // namespace lumetra::db::sqlite
