// The vehicle card's expense list takes its period ends as a visitor typed
// them (DD/MM/YYYY or DDMMYYYY). Any text gives a day or error 13; and the
// C++ library's calendar (std::chrono::year_month_day) is the second
// reading: a text of that form reads exactly when chrono holds its day as
// valid (a year from 100, as a Date holds), as that day at midnight.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "logistics/frotas_parse.h"
#include "platform/variant/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace std::chrono;
  std::string text(reinterpret_cast<const char*>(data), size);
  bool read = true;
  lumetra::Date day{};
  try {
    day = lumetra::expense_day(text);
  } catch (const lumetra::Error& e) {
    if (e.number() != lumetra::kErrTypeMismatch) std::abort();
    read = false;
  }

  // The form, then the calendar.
  std::string digits;
  bool form = false;
  if (text.size() == 10 && text[2] == '/' && text[5] == '/') {
    digits = text.substr(0, 2) + text.substr(3, 2) + text.substr(6);
    form = true;
  } else if (text.size() == 8) {
    digits = text;
    form = true;
  }
  for (char c : digits)
    if (c < '0' || c > '9') form = false;
  if (!form) {
    if (read) std::abort();
    return 0;
  }
  int d = std::stoi(digits.substr(0, 2)), m = std::stoi(digits.substr(2, 2)), y = std::stoi(digits.substr(4));
  year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, std::chrono::day{static_cast<unsigned>(d)}};
  bool valid = ymd.ok() && y >= 100;
  if (read != valid) std::abort();
  if (read) {
    // Days since 1899-12-30, the Date's day 0.
    auto serial = (sys_days(ymd) - sys_days(year_month_day{year{1899}, December, std::chrono::day{30}})).count();
    if (day.serial != static_cast<double>(serial)) std::abort();
  }
  return 0;
}
