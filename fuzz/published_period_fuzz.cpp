// The published-files list reads its period from the visitor's filters: a
// kind ("1" semesters ... "4" two-month parts, "5" a range of months), the
// first and last reference and the year. Any texts give the period's first
// and last day, no period, or error 13; and SQLite's own date functions
// (from the year 401, where its calendar holds) and std::chrono's are the
// second reading of the calendar: the first day is the first of its month,
// the last day is date(first of its month, '+1 month', '-1 day'), both in
// the year asked, with the months the kind's parts name.
#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/published_files.h"
#include "platform/variant/error.h"

namespace {

// The ISO day of a Date, as the engine's texts write it.
std::string iso(lumetra::Date d) {
  int y, m, day, h, mi, s;
  d.parts(y, m, day, h, mi, s);
  if (h || mi || s) std::abort();  // a period's ends are whole days
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, day);
  return buf;
}

// SQLite's last day of the month of `first_of_month`.
std::string month_end(const std::string& first_of_month) {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    if (sqlite3_open(":memory:", &d) != SQLITE_OK) std::abort();
    return d;
  }();
  static sqlite3_stmt* stmt = [] {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT date(?1, '+1 month', '-1 day')", -1, &s, nullptr) != SQLITE_OK) std::abort();
    return s;
  }();
  sqlite3_bind_text(stmt, 1, first_of_month.data(), static_cast<int>(first_of_month.size()), SQLITE_STATIC);
  std::string out;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_reset(stmt);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The kind, first and last reference and year, NUL between them.
  std::vector<std::string> f(1);
  for (size_t i = 0; i < size && f.size() <= 4; ++i) {
    if (data[i] == 0) f.emplace_back();
    else f.back().push_back(static_cast<char>(data[i]));
  }
  f.resize(4);
  const std::string &kind = f[0], &ini = f[1], &fim = f[2], &year = f[3];
  lumetra::Date first{}, last{};
  bool made = false;
  try {
    made = lumetra::period_days(kind, ini, fim, year, first, last);
  } catch (const lumetra::Error& e) {
    if (e.number() != lumetra::kErrTypeMismatch) std::abort();
    return 0;
  }
  bool numbered_kind = kind.size() == 1 && kind[0] >= '1' && kind[0] <= '5';
  if (!made) {
    // Only kind "5" without a last month "1" to "12" and the other kinds make none.
    if (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '4') std::abort();
    return 0;
  }
  if (!numbered_kind) std::abort();
  const std::string a = iso(first), b = iso(last);
  // The year asked, four digits.
  std::string y4 = std::string(4 - std::min<size_t>(4, year.size()), '0') + year;
  if (year.empty() || year.size() > 4 || b.compare(0, 4, y4) != 0 || a.compare(0, 4, y4) != 0) std::abort();
  if (a.compare(8, 2, "01") != 0 || a > b) {
    // A range of months may start after it ends; every other period is in order.
    if (a.compare(8, 2, "01") != 0 || kind != "5") std::abort();
  }
  // SQLite's calendar holds from the year 401 (before it, its day numbers
  // turn back into days a day off); std::chrono's month ends hold for all.
  if (b >= "0401" && month_end(b.substr(0, 8) + "01") != b) std::abort();
  namespace chrono = std::chrono;
  const chrono::year_month_day_last end{chrono::year{std::stoi(b.substr(0, 4))},
                                        chrono::month_day_last{chrono::month{static_cast<unsigned>(std::stoi(b.substr(5, 2)))}}};
  if (static_cast<unsigned>(end.day()) != static_cast<unsigned>(std::stoi(b.substr(8, 2)))) std::abort();
  if (kind != "5") {
    static const int kLength[] = {6, 4, 3, 2};
    int length = kLength[kind[0] - '1'], parts = 12 / length, pick = parts - 1;
    for (int i = 0; i + 1 < parts; ++i)
      if (ini == std::to_string(i + 1)) pick = i;
    char want[8];
    std::snprintf(want, sizeof want, "%02d", pick * length + 1);
    if (a.compare(5, 2, want) != 0) std::abort();
    std::snprintf(want, sizeof want, "%02d", (pick + 1) * length);
    if (b.compare(5, 2, want) != 0) std::abort();
  } else {
    char want[8];
    std::snprintf(want, sizeof want, "%02d", std::stoi(fim));
    if (b.compare(5, 2, want) != 0) std::abort();
    // A first month of one or two digits is that month.
    if (!ini.empty() && ini.size() <= 2 && ini.find_first_not_of("0123456789") == std::string::npos) {
      std::snprintf(want, sizeof want, "%02d", std::stoi(ini));
      if (a.compare(5, 2, want) != 0) std::abort();
    }
  }
  return 0;
}
