// The host language's conversions between Variant kinds. Every other file
// converts through these, so rounding, ranges and the errors 6, 13 and 94
// are decided in one place.
#include "platform/variant/variant.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/variant/number_text.h"

namespace lumetra {

// Converts values between the Variant kinds, and reads and writes dates and numbers as text on the
// way. Number text becomes DecimalDigits through parse_number, and scaled_even rounds those digits
// to an integer at the wanted scale, ties to even; integer targets pass through integer_value and
// then checked_int. Dates are day serials counted from 1899-12-30, split and built by the
// civil-date helpers. The to_ functions raise error 94 for Null and 13 for an object, while Empty
// counts as zero, false or the empty text. convert_to picks among them by target kind.
Object::~Object() = default;

const char* var_type_name(VarType t) {
  switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Object: return "Object";
    case VarType::Boolean: return "Boolean";
    case VarType::Variant: return "Variant";
    case VarType::Decimal: return "Decimal";
    case VarType::LongLong: return "LongLong";
  }
  // Reached only for a value outside the enum; the switch has no default, so a compiler can warn
  // when a new kind lacks a name.
  return "?";
}

// Adds whole ten-thousandths, so no rounding takes place: 1,5 is held as 15000. A sum beyond 64
// bits raises error 6.
Currency& Currency::operator+=(Currency o) {
  if (__builtin_add_overflow(scaled, o.scaled, &scaled)) throw Error(kErrOverflow);
  return *this;
}

// ---- dates -------------------------------------------------------------

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 gives the days before that month: April is 155 /
  // 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days, after which the calendar repeats. 1970-01-01 has era 4 and
  // doe 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of days_from_civil, with the same March-based year: day 0 gives doe 135080, yoe 369,
// doy 306 and mp 10, which is 1970-01-01. The negative branch makes the era division round down
// rather than toward zero.
void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The three corrections take out leap days, so that dividing by 365 cannot run into the next
  // year on an era's late days.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kSerialEpochDays = -25569;  // 1899-12-30 from 1970-01-01
constexpr double kMinSerial = -657434;         // 0100-01-01
// This is the last day's midnight; range checks compare with kMaxSerial + 1 so that times during
// that day pass.
constexpr double kMaxSerial = 2958465;         // 9999-12-31

// Needs a month from 1 to 12, since it indexes the table. 2000 is a leap year and 1900 is not.
int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[m - 1];
}

bool valid_date(int y, int m, int d) {
  // The month is tested before days_in_month is called, and && stops there when it is out of
  // range.
  return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

}  // namespace

// Does no checking of its own; parse_date runs valid_date and the time limits first. 1900-01-01 at
// 12:00 gives 2.5, and 1899-12-29 at 18:00 gives -1.75.
Date Date::from_parts(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpochDays;
  double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before day 0 the host language keeps the time as a positive fraction
  // below the (negative) day number.
  return Date{days >= 0 ? days + frac : days - frac};
}

void Date::parts(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  // Only 100-01-01 to 9999-12-31 exists; anything else (a stray double from
  // a host) is the host language's overflow, not a garbage calendar date.
  if (!(serial >= kMinSerial && serial < kMaxSerial + 1)) throw Error(kErrOverflow);
  // Truncation goes toward zero, matching the way from_parts stores early dates: -1.75 splits into
  // day -1 and 0.75, which is 18:00 on 1899-12-29.
  double whole = std::trunc(serial);
  double frac = std::fabs(serial - whole);
  // Rounded to the nearest second, because a fraction such as 1/86400 is not exact in binary and
  // truncating could lose a second.
  int64_t secs = std::llround(frac * 86400.0);
  int64_t days = static_cast<int64_t>(whole);
  // A time that rounds to 24:00 is the next day's midnight, before day 0 as
  // after it (there the day is the whole part and the time runs forward).
  if (secs >= 86400) {
    secs -= 86400;
    days += 1;
  }
  civil_from_days(days + kSerialEpochDays, year, month, day);
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs / 60 % 60);
  second = static_cast<int>(secs % 60);
}

namespace {

// Reads at most max_digits digits and leaves i at the first one not taken, so "123" with a limit
// of 2 gives 12 and the caller's next separator test refuses the 3. The limits used here, 9 at
// most, keep v within an int. `out` is written even when no digit was found.
bool read_int(std::string_view s, size_t& i, int max_digits, int& out) {
  size_t start = i;
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < max_digits) {
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  out = v;
  return i > start;
}

// Reads H:MM with optional seconds. On failure i and the outputs may already have changed, so a
// caller that goes on must reset them. Hour 24 is refused.
bool read_time(std::string_view s, size_t& i, int& h, int& mi, int& se) {
  se = 0;
  if (!read_int(s, i, 2, h) || i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!read_int(s, i, 2, mi)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!read_int(s, i, 2, se)) return false;
    if (i < s.size() && s[i] == '.') {  // fractions of a second are dropped
      ++i;
      int ignored;
      read_int(s, i, 9, ignored);
    }
  }
  return h < 24 && mi < 60 && se < 60;
}

std::optional<Date> parse_date(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  size_t i = 0;
  int a, b, c, h = 0, mi = 0, se = 0;
  // A time alone.
  {
    // Tried with its own index so that a failed attempt leaves i at the start. Success gives day 0
    // plus the fraction: "06:00" is 0.25.
    size_t j = 0;
    if (read_time(s, j, h, mi, se) && j == s.size()) return Date::from_parts(1899, 12, 30, h, mi, se);
    // The failed attempt may have left a number behind: "05/03/2024" sets h to 5, which would
    // become the time of a date that has none.
    h = mi = se = 0;
  }
  if (!read_int(s, i, 4, a) || i >= s.size()) return std::nullopt;
  int y, m, d;
  // Four leading digits before a dash mean the year comes first; "05-03-2024" stops at i == 2 and
  // falls to the day-first branch.
  if (s[i] == '-' && i == 4) {  // ISO: YYYY-MM-DD
    ++i;
    if (!read_int(s, i, 2, b) || i >= s.size() || s[i] != '-') return std::nullopt;
    ++i;
    if (!read_int(s, i, 2, c)) return std::nullopt;
    y = a, m = b, d = c;
  } else if (s[i] == '/' || s[i] == '-' || s[i] == '.') {  // Brazilian: DD/MM/YYYY
    char sep = s[i++];
    // Both separators must be the same character, so "05/03-2024" is not a date.
    if (!read_int(s, i, 2, b) || i >= s.size() || s[i] != sep) return std::nullopt;
    ++i;
    size_t ys = i;
    if (!read_int(s, i, 4, c)) return std::nullopt;
    // The count of digits decides, not the value: "29" becomes 2029 and "30" becomes 1930, while
    // "0029" stays 29 and valid_date refuses it. One or three digits are no year.
    if (i - ys == 2) c += c < 30 ? 2000 : 1900;
    else if (i - ys != 4) return std::nullopt;
    d = a, m = b, y = c;
  } else {
    return std::nullopt;
  }
  // Whatever follows the date must be a blank or T and then a complete time up to the end, so
  // trailing text makes the whole reading fail.
  if (i < s.size()) {
    if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
    if (!read_time(s, i, h, mi, se) || i != s.size()) return std::nullopt;
  }
  if (!valid_date(y, m, d)) return std::nullopt;
  return Date::from_parts(y, m, d, h, mi, se);
}

}  // namespace

std::string date_text(Date dt) {
  int y, m, d, h, mi, s;
  dt.parts(y, m, d, h, mi, s);
  char buf[40];
  bool has_time = h || mi || s;
  // Day 0 stands for no date: 0.25 is written as "06:00:00" alone. Serial 0 has neither part and
  // falls to the last branch as "30/12/1899".
  bool has_date = std::trunc(dt.serial) != 0;
  if (has_date && has_time) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d, m, y, h, mi, s);
  } else if (has_time) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, s);
  } else {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  }
  return buf;
}

// ---- numbers -------------------------------------------------------------

namespace {

// round-half-even of value * 10^places as an integer; nothing on overflow.
std::optional<__int128> scaled_even(const DecimalDigits& v, int places) {
  std::string m = v.digits;
  // k is the number of zeros to append or, when negative, of digits to cut. "2,345" at 2 places
  // has digits 2345 and exponent -3, so k is -1: 234 stays, the tail is 5, and the even 4 keeps
  // 234.
  int k = v.exponent + places;
  bool up = false;
  if (k >= 0) {
    // 38 decimal digits, even with the rounding unit added, fit a signed 128-bit integer. Testing
    // before the append refuses a huge exponent without building its zeros.
    if (m.size() + static_cast<size_t>(k) > 38 && !m.empty()) return std::nullopt;
    m.append(static_cast<size_t>(k), '0');
  } else {
    size_t cut = static_cast<size_t>(-k);
    // Below half a unit of the last place: zero, whatever the digits.
    if (cut > m.size()) return 0;
    std::string tail;
    // Every digit is cut, but the first still stands in the half-unit place: at 0 places 0,5 is a
    // tie with zero and gives 0, while 0,6 gives 1.
    if (cut == m.size()) {
      tail = m;
      m.clear();
    } else {
      tail = m.substr(m.size() - cut);
      m.erase(m.size() - cut);
    }
    if (tail[0] > '5') up = true;
    else if (tail[0] == '5') {
      // Any nonzero digit after the 5 puts the value past the tie: 2,51 rounds to 3, but 2,50
      // stays at the even 2.
      bool more = tail.find_first_not_of('0', 1) != std::string::npos;
      int last = m.empty() ? 0 : m.back() - '0';
      up = more || (last % 2 == 1);
    }
    if (m.size() > 38) return std::nullopt;
  }
  __int128 r = 0;
  for (char c : m) r = r * 10 + (c - '0');
  if (up) r += 1;
  return v.negative ? -r : r;
}

std::optional<__int128> scaled_even_double(double d, int places) {
  // Infinity and NaN must stop here, since the digit reader expects a number in scientific form.
  if (!std::isfinite(d)) return std::nullopt;
  if (std::fabs(d) >= 1e36) return std::nullopt;
  // Rounds the binary value actually held, not its short text: 0.125 at 2 places is a true tie and
  // gives 12, while 2.675 is held slightly below the tie and gives 267.
  return scaled_even(digits_for_rounding(d, places), places);
}

// Compares in 128 bits before narrowing, so the cast cannot change the value.
int64_t checked_int(__int128 v, int64_t lo, int64_t hi) {
  if (v < lo || v > hi) throw Error(kErrOverflow);
  return static_cast<int64_t>(v);
}

// Banker's-rounded integer value of a Variant, for CInt/CLng/CLngLng.
__int128 integer_value(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return 0;
    case VarType::Null: throw Error(kErrInvalidNull);
    // True is -1 as a number, here as in to_double and to_currency.
    case VarType::Boolean: return v.get<bool>() ? -1 : 0;
    case VarType::Integer: return v.get<int16_t>();
    case VarType::Long: return v.get<int32_t>();
    case VarType::LongLong: return v.get<int64_t>();
    case VarType::Double: {
      auto r = scaled_even_double(v.get<double>(), 0);
      if (!r) throw Error(kErrOverflow);
      return *r;
    }
    case VarType::Date: {
      auto r = scaled_even_double(v.get<Date>().serial, 0);
      if (!r) throw Error(kErrOverflow);
      return *r;
    }
    case VarType::Currency: {
      int64_t s = v.get<Currency>().scaled;
      int64_t q = s / 10000, rem = s % 10000;
      // Division truncates toward zero, so the unit is added away from zero, past the half or on a
      // tie with an odd q. 2,5 (25000) stays 2, 3,5 becomes 4 and -1,5 becomes -2.
      if (rem > 5000 || rem < -5000 || ((rem == 5000 || rem == -5000) && (q % 2 != 0))) q += s > 0 ? 1 : -1;
      return q;
    }
    case VarType::Decimal: {
      const Decimal& d = v.get<Decimal>();
      __int128 p = 1;
      for (int i = 0; i < d.scale; ++i) p *= 10;
      __int128 q = d.mantissa / p, rem = d.mantissa % p;
      // Doubling the remainder compares it with half of p without dividing; at scale 0, p is 1 and
      // the remainder is 0.
      __int128 twice = rem * 2;
      if (twice > p || twice < -p || ((twice == p || twice == -p) && (q % 2 != 0))) q += d.mantissa > 0 ? 1 : -1;
      return q;
    }
    case VarType::String: {
      auto p = parse_number(v.str());
      if (!p) throw Error(kErrTypeMismatch);
      // Rounds the text's own digits without passing through a double, so "9007199254740993" keeps
      // its last digit.
      auto r = scaled_even(*p, 0);
      if (!r) throw Error(kErrOverflow);
      return *r;
    }
    default: throw Error(kErrTypeMismatch);
  }
}

// Trims a fixed text's trailing fraction zeros (and the mark when bare).
std::string trim_fraction(std::string s) {
  size_t comma = s.find(',');
  // Without a decimal mark the zeros belong to the whole part; stripping them would turn "100"
  // into "1".
  if (comma == std::string::npos) return s;
  while (s.back() == '0') s.pop_back();
  // "10,0000" has become "10," by now and loses the bare mark, while "10,5000" ends as "10,5".
  if (s.back() == ',') s.pop_back();
  return s;
}

}  // namespace

std::string currency_text(Currency c) {
  return trim_fraction(format_fixed(scaled_digits(c.scaled, 4), 4, false, NumberStyle::brazilian()));
}

std::string decimal_text(const Decimal& d) {
  return trim_fraction(format_fixed(scaled_digits(d.mantissa, d.scale), d.scale, false, NumberStyle::brazilian()));
}

std::string double_text(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "+Inf" : "-Inf";
  // Catches negative zero as well, which to_chars would write with its sign.
  if (d == 0) return "0";
  char buf[64];
  // Fifteen significant digits give 0.1 as "0,1" rather than its long binary expansion. From 1e15
  // on the general form uses an exponent, written "1E+15" after the loop below.
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  for (char& c : s) {
    if (c == '.') c = ',';
    else if (c == 'e') c = 'E';
  }
  return s;
}

VarType Variant::type() const {
  // The numbers are the positions of the alternatives in v_, so reordering or inserting one there
  // requires the same change here.
  switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Boolean;
    case 3: return VarType::Integer;
    case 4: return VarType::Long;
    case 5: return VarType::LongLong;
    case 6: return VarType::Double;
    case 7: return VarType::Currency;
    case 8: return VarType::Decimal;
    case 9: return VarType::Date;
    case 10: return VarType::String;
    default: return VarType::Object;
  }
}

// Tells the stored kind only: Boolean, Date and numeric text are not numbers here, though
// is_numeric accepts Boolean and numeric text.
bool Variant::is_number() const {
  switch (type()) {
    case VarType::Integer: case VarType::Long: case VarType::LongLong:
    case VarType::Double: case VarType::Currency: case VarType::Decimal:
      return true;
    default:
      return false;
  }
}

std::string to_text(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return "";
    case VarType::Null: throw Error(kErrInvalidNull);
    case VarType::Boolean: return v.get<bool>() ? "True" : "False";
    case VarType::Integer: return std::to_string(v.get<int16_t>());
    case VarType::Long: return std::to_string(v.get<int32_t>());
    case VarType::LongLong: return std::to_string(v.get<int64_t>());
    case VarType::Double: return double_text(v.get<double>());
    case VarType::Currency: return currency_text(v.get<Currency>());
    case VarType::Decimal: return decimal_text(v.get<Decimal>());
    case VarType::Date: return date_text(v.get<Date>());
    case VarType::String: return v.str();
    default: throw Error(kErrTypeMismatch);
  }
}

// Range is checked after rounding: 32767,5 is a tie with an odd whole part, becomes 32768 and
// raises error 6.
int16_t to_int16(const Variant& v) { return static_cast<int16_t>(checked_int(integer_value(v), INT16_MIN, INT16_MAX)); }
int32_t to_int32(const Variant& v) { return static_cast<int32_t>(checked_int(integer_value(v), INT32_MIN, INT32_MAX)); }
int64_t to_int64(const Variant& v) { return checked_int(integer_value(v), INT64_MIN, INT64_MAX); }

double to_double(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return 0;
    case VarType::Null: throw Error(kErrInvalidNull);
    case VarType::Boolean: return v.get<bool>() ? -1 : 0;
    case VarType::Integer: return v.get<int16_t>();
    case VarType::Long: return v.get<int32_t>();
    case VarType::LongLong: return static_cast<double>(v.get<int64_t>());
    case VarType::Double: return v.get<double>();
    case VarType::Currency: return static_cast<double>(v.get<Currency>().scaled) / 10000.0;
    // Goes through decimal digits so that the conversion rounds once, to the nearest double,
    // instead of dividing a rounded mantissa.
    case VarType::Decimal: return to_double(scaled_digits(v.get<Decimal>().mantissa, v.get<Decimal>().scale));
    case VarType::Date: return v.get<Date>().serial;
    case VarType::String: {
      auto p = parse_number(v.str());
      if (!p) throw Error(kErrTypeMismatch);
      double d = to_double(*p);
      // The digit conversion returns infinity for a magnitude too large, such as "1E400"; as text
      // it becomes error 6.
      if (std::isinf(d)) throw Error(kErrOverflow);
      return d;
    }
    default: throw Error(kErrTypeMismatch);
  }
}

Currency to_currency(const Variant& v) {
  std::optional<__int128> s;
  switch (v.type()) {
    case VarType::Currency: return v.get<Currency>();
    case VarType::Empty: return Currency{0};
    case VarType::Null: throw Error(kErrInvalidNull);
    case VarType::Boolean: return Currency{v.get<bool>() ? -10000 : 0};
    case VarType::Integer: s = static_cast<__int128>(v.get<int16_t>()) * 10000; break;
    case VarType::Long: s = static_cast<__int128>(v.get<int32_t>()) * 10000; break;
    // Widened before multiplying: a 64-bit integer times 10000 can exceed 64 bits, and checked_int
    // judges the product at the end.
    case VarType::LongLong: s = static_cast<__int128>(v.get<int64_t>()) * 10000; break;
    case VarType::Double: s = scaled_even_double(v.get<double>(), 4); break;
    case VarType::Date: s = scaled_even_double(v.get<Date>().serial, 4); break;
    case VarType::Decimal: s = scaled_even(scaled_digits(v.get<Decimal>().mantissa, v.get<Decimal>().scale), 4); break;
    case VarType::String: {
      auto p = parse_number(v.str());
      if (!p) throw Error(kErrTypeMismatch);
      s = scaled_even(*p, 4);
      break;
    }
    default: throw Error(kErrTypeMismatch);
  }
  // An empty result means that the rounding helpers found the value too large or not finite; the
  // 64-bit limit is tested separately below.
  if (!s) throw Error(kErrOverflow);
  return Currency{checked_int(*s, INT64_MIN, INT64_MAX)};
}

Decimal to_decimal(const Variant& v) {
  DecimalDigits d;
  switch (v.type()) {
    case VarType::Decimal: return v.get<Decimal>();
    case VarType::Currency: return Decimal{v.get<Currency>().scaled, 4};
    case VarType::Double:
      // As CDec: a Double counts for its 15 significant digits (0.1 is 0.1).
      if (!std::isfinite(v.get<double>())) throw Error(kErrOverflow);
      d = significant_digits(v.get<double>(), 15);
      break;
    case VarType::String: {
      auto p = parse_number(v.str());
      if (!p) throw Error(kErrTypeMismatch);
      d = *p;
      break;
    }
    default: d = scaled_digits(integer_value(v), 0); break;
  }
  // 96 bits of mantissa; a long fraction gives up places to fit.
  static const __int128 kMax = (static_cast<__int128>(1) << 96) - 1;
  // Starts with as many places as the value has, 28 at most, and gives up one at a time. Each try
  // rounds the original digits again, so no rounding builds on another. A text with 20 whole
  // digits starting 1234 and 13 decimals ends at scale 9, where its 29 digits fit.
  for (int scale = d.exponent < 0 ? std::min(-d.exponent, 28) : 0; scale >= 0; --scale) {
    auto s = scaled_even(d, scale);
    // More than 38 digits at this scale may still fit at a smaller one, so this is not yet an
    // overflow.
    if (!s) continue;
    if (*s <= kMax && *s >= -kMax) return Decimal{*s, static_cast<uint8_t>(scale)};
  }
  throw Error(kErrOverflow);
}

bool to_bool(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return false;
    case VarType::Null: throw Error(kErrInvalidNull);
    case VarType::Boolean: return v.get<bool>();
    case VarType::Integer: return v.get<int16_t>() != 0;
    case VarType::Long: return v.get<int32_t>() != 0;
    case VarType::LongLong: return v.get<int64_t>() != 0;
    case VarType::Double: return v.get<double>() != 0;
    case VarType::Currency: return v.get<Currency>().scaled != 0;
    case VarType::Decimal: return v.get<Decimal>().mantissa != 0;
    case VarType::Date: return v.get<Date>().serial != 0;
    case VarType::String: {
      std::string s;
      // Lowers ASCII letters only, which is enough for the four words compared below.
      for (char c : v.str()) s.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
      size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
      s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
      if (s == "true" || s == "verdadeiro") return true;
      if (s == "false" || s == "falso") return false;
      auto p = parse_number(v.str());
      if (!p) throw Error(kErrTypeMismatch);
      // Zero has no digits after parse_number, so "0,00" is false and any other number is true.
      // Empty text is no number and raises error 13 above.
      return !p->digits.empty();
    }
    default: throw Error(kErrTypeMismatch);
  }
}

Date to_date(const Variant& v) {
  switch (v.type()) {
    case VarType::Date: return v.get<Date>();
    case VarType::Empty: return Date{0};
    case VarType::Null: throw Error(kErrInvalidNull);
    case VarType::String: {
      // A date is tried before a number because parse_number would take the dots of "01.02.2024"
      // as thousands marks and read 1022024, itself a valid serial.
      auto d = parse_date(v.str());
      if (d) return *d;
      auto p = parse_number(v.str());
      if (!p) throw Error(kErrTypeMismatch);
      double s = to_double(*p);
      if (s < kMinSerial || s >= kMaxSerial + 1) throw Error(kErrOverflow);
      return Date{s};
    }
    case VarType::Object: throw Error(kErrTypeMismatch);
    default: {
      double s = to_double(v);
      // Written as a negated test so that NaN, for which every comparison is false, is refused
      // too.
      if (!(s >= kMinSerial && s < kMaxSerial + 1)) throw Error(kErrOverflow);
      return Date{s};
    }
  }
}

bool is_numeric(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: case VarType::Boolean: return true;
    // Uses the range-checked reading, so "1E400" is not numeric, in line with to_double raising an
    // error for it.
    case VarType::String: return parse_double_range(v.str()).has_value();
    default: return v.is_number();
  }
}

// Narrower than to_date, which also takes serial numbers: "45000" converts to a date but is not
// one here.
bool is_date(const Variant& v) {
  if (v.type() == VarType::Date) return true;
  if (v.type() == VarType::String) return parse_date(v.str()).has_value();
  return false;
}

Variant convert_to(const Variant& v, VarType t) {
  switch (t) {
    case VarType::Variant: return v;
    case VarType::Integer: return to_int16(v);
    case VarType::Long: return to_int32(v);
    case VarType::LongLong: return to_int64(v);
    case VarType::Double: return to_double(v);
    case VarType::Currency: return to_currency(v);
    case VarType::Decimal: return to_decimal(v);
    case VarType::Date: return to_date(v);
    case VarType::String: return to_text(v);
    case VarType::Boolean: return to_bool(v);
    case VarType::Object:
      // Empty passes unchanged where an object is wanted; Null and plain values raise error 13.
      if (v.is_object() || v.is_empty()) return v;
      throw Error(kErrTypeMismatch);
    // These two targets discard the value and cannot fail, even for Null or an object.
    case VarType::Empty: return Variant();
    case VarType::Null: return Variant::null();
  }
  return v;
}

}  // namespace lumetra
