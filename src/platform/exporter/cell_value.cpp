// Cell typing for the spreadsheet writers. Hand-written scanners rather than
// the host-language conversions, because those accept far more ("1e5",
// trailing signs, thousands marks anywhere) than a report ever writes, and a
// code or a taxpayer number must not turn into a number.
#include "platform/exporter/cell_value.h"

#include <cstdint>

#include "platform/variant/variant.h"

namespace lumetra::exporter {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A Brazilian number: "-"? whole ("," digits+)?; fills value on success.
bool read_number(std::string_view s, CellValue& v) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  size_t whole_start = i;
  int digits = 0, group_len = 0, groups = 0;
  bool grouped = false;
  while (i < s.size() && (is_digit(s[i]) || s[i] == '.')) {
    if (s[i] == '.') {
      // Thousands marks: the first group 1 to 3 digits, every later one 3.
      if (groups == 0 ? (group_len < 1 || group_len > 3) : group_len != 3) return false;
      grouped = true;
      ++groups;
      group_len = 0;
    } else {
      ++digits;
      ++group_len;
    }
    ++i;
  }
  if (digits == 0 || (grouped && group_len != 3)) return false;
  if (s[whole_start] == '0' && digits > 1) return false;  // "0012" is a code
  int decimals = 0;
  if (i < s.size() && s[i] == ',') {
    ++i;
    while (i < s.size() && is_digit(s[i])) {
      ++decimals;
      ++i;
    }
    if (decimals == 0) return false;
  }
  if (i != s.size() || digits + decimals > 15) return false;
  // At most 15 digits: the mantissa and the power of ten are exact doubles,
  // so one division gives the double nearest to the written value.
  static const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  int64_t mantissa = 0;
  for (char c : s.substr(whole_start)) {
    if (is_digit(c)) mantissa = mantissa * 10 + (c - '0');
  }
  v.number = double(mantissa) / kPow10[decimals];
  if (negative) v.number = -v.number;
  v.decimals = decimals;
  v.grouped = grouped;
  return true;
}

int two(std::string_view s, size_t at) {
  if (at + 2 > s.size() || !is_digit(s[at]) || !is_digit(s[at + 1])) return -1;
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

bool read_date(std::string_view s, CellValue& v) {
  if (s.size() != 10 && s.size() != 16 && s.size() != 19) return false;
  if (s[2] != '/' || s[5] != '/') return false;
  int d = two(s, 0), m = two(s, 3), y1 = two(s, 6), y2 = two(s, 8);
  if (d < 0 || m < 0 || y1 < 0 || y2 < 0) return false;
  int y = y1 * 100 + y2;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1900 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  int hh = 0, mi = 0, ss = 0;
  if (s.size() > 10) {
    if (s[10] != ' ' || s[13] != ':') return false;
    hh = two(s, 11);
    mi = two(s, 14);
    if (s.size() == 19) {
      if (s[16] != ':') return false;
      ss = two(s, 17);
    }
    if (hh < 0 || hh > 23 || mi < 0 || mi > 59 || ss < 0 || ss > 59) return false;
    v.has_time = true;
  }
  v.year = y;
  v.month = m;
  v.day = d;
  v.hour = hh;
  v.minute = mi;
  v.second = ss;
  return true;
}

// Whether `text` is ="TEXT" with no quote inside TEXT: a quote there would
// make it a formula of other parts (or one a reader must unquote), which
// keeps the guard of any other text that starts with "=".
bool is_text_form(std::string_view text) {
  return text.size() >= 3 && text[0] == '=' && text[1] == '"' && text.back() == '"' &&
         text.substr(2, text.size() - 3).find('"') == std::string_view::npos;
}

}  // namespace

CellValue classify(std::string_view text, bool typed) {
  CellValue v;
  v.text = text;
  if (is_text_form(text)) {
    v.text = text.substr(2, text.size() - 3);
    v.text_form = true;
    return v;
  }
  if (!typed || text.empty() || text.size() > 40) return v;
  if (text.size() > 3 && (text[0] == 'R' || text[0] == 'r') && text[1] == '$' && text[2] == ' ') {
    std::string_view amount = text.substr(3);
    while (!amount.empty() && amount.front() == ' ') amount.remove_prefix(1);
    if (read_number(amount, v)) v.kind = CellValue::Kind::Money;
    return v;
  }
  if (is_digit(text[0]) || text[0] == '-') {
    if (read_date(text, v)) {
      v.kind = CellValue::Kind::Date;
    } else if (read_number(text, v)) {
      v.kind = CellValue::Kind::Number;
    }
  }
  return v;
}

bool looks_like_formula(std::string_view text) {
  // Dashes alone are the reports' placeholder for no value, never a formula.
  if (text.find_first_not_of('-') == std::string_view::npos) return false;
  char c = text[0];
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

double spreadsheet_serial(const CellValue& v) {
  return Date::from_parts(v.year, v.month, v.day, v.hour, v.minute, v.second).serial;
}

}  // namespace lumetra::exporter
