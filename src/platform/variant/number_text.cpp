// Number text reading and exact decimal writing, independent of the C locale.
#include "platform/variant/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace lumetra {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void strip_leading_zeros(DecimalDigits& d) {
  size_t i = 0;
  while (i < d.digits.size() && d.digits[i] == '0') ++i;
  d.digits.erase(0, i);
  if (d.digits.empty()) d.exponent = 0;
}

}  // namespace

std::optional<DecimalDigits> parse_number(std::string_view s, NumberStyle style) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  s = s.substr(b, e - b);
  if (s.empty()) return std::nullopt;

  DecimalDigits out;
  size_t i = 0;
  bool sign_seen = false;
  auto take_sign = [&]() {
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
      out.negative = s[i] == '-';
      sign_seen = true;
      ++i;
      while (i < s.size() && is_blank(s[i])) ++i;
    }
  };
  auto take_currency = [&]() {
    if (s.substr(i, 2) == "R$") {
      i += 2;
      while (i < s.size() && is_blank(s[i])) ++i;
    }
  };
  take_sign();
  take_currency();
  if (!sign_seen) take_sign();

  bool any_digit = false;
  bool last_was_digit = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (is_digit(c)) {
      out.digits.push_back(c);
      any_digit = true;
      last_was_digit = true;
    } else if (c == style.thousands && c != '\0' && last_was_digit && i + 1 < s.size() && is_digit(s[i + 1])) {
      last_was_digit = false;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == style.decimal) {
    ++i;
    for (; i < s.size() && is_digit(s[i]); ++i) {
      out.digits.push_back(s[i]);
      --out.exponent;
      any_digit = true;
    }
  }
  if (!any_digit) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    if (i >= s.size() || !is_digit(s[i])) return std::nullopt;
    int x = 0;
    for (; i < s.size() && is_digit(s[i]); ++i) {
      if (x < 100000) x = x * 10 + (s[i] - '0');
    }
    out.exponent += neg ? -x : x;
  }
  if (!sign_seen && i < s.size() && (s[i] == '-' || s[i] == '+')) {
    out.negative = s[i] == '-';
    ++i;
  }
  if (i != s.size()) return std::nullopt;
  strip_leading_zeros(out);
  if (out.digits.empty()) out.negative = false;
  return out;
}

std::optional<DecimalDigits> parse_double_range(std::string_view text, NumberStyle style) {
  auto d = parse_number(text, style);
  if (d && !d->digits.empty() && static_cast<long>(d->digits.size()) + d->exponent > 309) return std::nullopt;
  return d;
}

namespace {

// Reads "d.ddddde[+-]xx" as written by to_chars(scientific).
DecimalDigits from_scientific(const char* p, const char* end) {
  DecimalDigits d;
  if (p < end && *p == '-') {
    d.negative = true;
    ++p;
  }
  int frac = 0;
  bool after_point = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      after_point = true;
    } else {
      d.digits.push_back(*p);
      if (after_point) ++frac;
    }
  }
  int x = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, x);
  d.exponent = x - frac;
  // Trailing zeros carry no value.
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  strip_leading_zeros(d);
  if (d.digits.empty()) d.negative = false;
  return d;
}

}  // namespace

DecimalDigits exact_digits(double v) {
  char buf[1000];
  // 767 significant digits hold any double exactly.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 770);
  return from_scientific(buf, r.ptr);
}

DecimalDigits digits_for_rounding(double v, int places) {
  // A double that is not itself a tie at `places` decimals lies at least
  // |v| * 2^-53 * 10^-(places+1) from one, so 48 significant digits decide
  // the rounding for up to 24 places; beyond that, use every digit.
  if (places > 24) return exact_digits(v);
  char buf[80];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 48);
  return from_scientific(buf, r.ptr);
}

DecimalDigits significant_digits(double v, int significant) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
  return from_scientific(buf, r.ptr);
}

DecimalDigits scaled_digits(__int128 mantissa, int scale) {
  DecimalDigits d;
  d.negative = mantissa < 0;
  unsigned __int128 m = d.negative ? -static_cast<unsigned __int128>(mantissa) : static_cast<unsigned __int128>(mantissa);
  char buf[48];
  int n = 0;
  while (m > UINT64_MAX) {
    buf[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  }
  // The rest in 64 bits: a 128-bit division is a library call, and every
  // money cell of a report passes here.
  for (uint64_t low = static_cast<uint64_t>(m); low; low /= 10) buf[n++] = static_cast<char>('0' + low % 10);
  for (int i = n - 1; i >= 0; --i) d.digits.push_back(buf[i]);
  d.exponent = -scale;
  if (d.digits.empty()) {
    d.negative = false;
    d.exponent = 0;
  }
  return d;
}

std::string format_fixed(const DecimalDigits& value, int places, bool group, NumberStyle style) {
  // Magnitude * 10^places as a digit string, rounded half away from zero.
  std::string m = value.digits;
  int k = value.exponent + places;
  if (m.empty()) {
    m = "0";
  } else if (k >= 0) {
    m.append(static_cast<size_t>(k), '0');
  } else {
    size_t cut = static_cast<size_t>(-k);
    bool up;
    if (cut > m.size()) {
      up = false;
      m = "0";
    } else {
      up = m[m.size() - cut] >= '5';
      m.erase(m.size() - cut);
      if (m.empty()) m = "0";
    }
    if (up) {
      int i = static_cast<int>(m.size()) - 1;
      while (i >= 0 && m[i] == '9') m[i--] = '0';
      if (i < 0) m.insert(m.begin(), '1');
      else ++m[i];
    }
  }
  size_t nz = m.find_first_not_of('0');
  m.erase(0, nz == std::string::npos ? m.size() : nz);
  bool zero = m.empty();
  if (m.size() < static_cast<size_t>(places) + 1) m.insert(0, places + 1 - m.size(), '0');
  std::string whole = m.substr(0, m.size() - places);
  std::string frac = m.substr(m.size() - places);

  std::string out;
  if (value.negative && !zero) out.push_back('-');
  if (group) {
    size_t lead = whole.size() % 3;
    if (lead == 0) lead = 3;
    out.append(whole, 0, lead);
    for (size_t i = lead; i < whole.size(); i += 3) {
      out.push_back(style.thousands);
      out.append(whole, i, 3);
    }
  } else {
    out += whole;
  }
  if (places > 0) {
    out.push_back(style.decimal);
    out += frac;
  }
  return out;
}

namespace {

// "000" to "999": a group of the whole part is one copy.
struct DigitGroups {
  char d[1000][3];
  constexpr DigitGroups() : d{} {
    for (int i = 0; i < 1000; ++i) {
      d[i][0] = static_cast<char>('0' + i / 100);
      d[i][1] = static_cast<char>('0' + i / 10 % 10);
      d[i][2] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitGroups kGroups;

}  // namespace

void append_fixed(std::string& out, int64_t mantissa, int scale, int places, bool group, NumberStyle style,
                  std::string_view prefix) {
  static constexpr uint64_t kPow10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                        100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
                                        1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
                                        1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
                                        1000000000000000000ULL};
  uint64_t q = mantissa < 0 ? 0 - static_cast<uint64_t>(mantissa) : static_cast<uint64_t>(mantissa);
  // Rounded half away from zero to `kept` decimals; zeros pad the rest.
  int kept = places < scale ? places : scale;
  uint64_t whole, frac;
  if (scale == 4 && places == 2) {
    // Currency in cents, a report's every amount: the divisors are known
    // here, so they cost multiplications rather than divisions.
    const uint64_t rest = q % 100;
    q = q / 100 + (rest >= 50);
    whole = q / 100;
    frac = q % 100;
  } else {
    if (kept < scale) {
      uint64_t div = kPow10[scale - kept];
      uint64_t rest = q % div;
      q /= div;
      if (rest >= div / 2) ++q;
    }
    whole = q / kPow10[kept];
    frac = q % kPow10[kept];
  }

  // Written backwards into one buffer (the prefix too, when short) and
  // appended at once: a page formats every amount here, and each append of
  // its own costs about as much as the digits.
  constexpr size_t kPrefixRoom = 16;
  if (prefix.size() > kPrefixRoom) {
    out.append(prefix);
    prefix = {};
  }
  char buf[64 + kPrefixRoom];  // 20 digits, 6 marks, a sign, a decimal mark, 18 decimals
  char* const end = buf + sizeof buf;
  char* p = end;
  if (kept == 2) {
    p -= 2;
    std::memcpy(p, kGroups.d[frac] + 1, 2);
  } else {
    int i = 0;
    for (; i + 2 <= kept; i += 2) {
      p -= 2;
      std::memcpy(p, kGroups.d[frac % 100] + 1, 2);
      frac /= 100;
    }
    if (i < kept) *--p = static_cast<char>('0' + frac % 10);
  }
  if (places > 0) *--p = style.decimal;
  // Full groups of three, a mark before each but the first when grouping.
  while (whole >= 1000) {
    const unsigned g = static_cast<unsigned>(whole % 1000);
    whole /= 1000;
    p -= 3;
    std::memcpy(p, kGroups.d[g], 3);
    if (group) *--p = style.thousands;
  }
  // The leading group, copied whole; its leading zeros stay in front of p.
  const unsigned w = static_cast<unsigned>(whole);
  p -= 3;
  std::memcpy(p, kGroups.d[w], 3);
  p += w >= 100 ? 0 : w >= 10 ? 1 : 2;
  if (mantissa < 0 && q != 0) *--p = '-';
  if (!prefix.empty()) {
    p -= prefix.size();
    std::memcpy(p, prefix.data(), prefix.size());
  }
  out.append(p, static_cast<size_t>(end - p));
  if (places > kept) out.append(static_cast<size_t>(places - kept), '0');
}

double to_double(const DecimalDigits& value) {
  if (value.digits.empty()) return 0.0;
  std::string t;
  if (value.negative) t.push_back('-');
  t += value.digits;
  t += 'e';
  t += std::to_string(value.exponent);
  double d = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), d);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow gives infinity, underflow zero: callers range-check doubles.
    return value.exponent > 0 ? (value.negative ? -HUGE_VAL : HUGE_VAL) : 0.0;
  }
  return d;
}

}  // namespace lumetra
