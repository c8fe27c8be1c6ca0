// A driver hands money and decimal columns over as text ("-1234.5678", "."
// as the decimal mark), read exactly into Currency or Decimal. Any text
// gives a value or nothing; a plain decimal ("-12.5", "0.0001") within the
// type's range always reads; and the C library's strtod over the same
// number in C's form (blanks and "R$" out, "D" as "e", a sign behind moved
// in front) is the second reading: Currency with at most four decimals and
// no exponent is exactly the double strtod reads divided back, otherwise
// within half the last place the type keeps.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/db/exact_number.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool plain_decimal(const std::string& s) {
  size_t i = s.empty() || (s[0] != '-' && s[0] != '+') ? 0 : 1, n = 0;
  while (i < s.size() && digit(s[i])) ++i, ++n;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && digit(s[i]); ++i) ++n;
  return n > 0 && i == s.size();
}

// The number in the C library's form, for a text the reader took.
std::string c_form(const std::string& s, bool& exponent, size_t& decimals) {
  std::string sign, body;
  exponent = false;
  decimals = 0;
  bool after_point = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == 'R' && i + 1 < s.size() && s[i + 1] == '$') {
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
    } else if (c == '+' || c == '-') {
      if (!body.empty() && body.back() == 'e') body.push_back(c);
      else sign.push_back(c);
    } else if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      body.push_back('e');
      exponent = true;
      after_point = false;
    } else {
      if (c == '.') after_point = true;
      else if (after_point) ++decimals;
      body.push_back(c);
    }
  }
  return sign + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lumetra::VarType;
  if (size < 1) return 0;
  const bool currency = data[0] % 2 == 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto v = lumetra::db::exact_number(text, currency ? VarType::Currency : VarType::Decimal);

  bool exponent = false;
  size_t decimals = 0;
  std::string c = c_form(text, exponent, decimals);
  char* end = nullptr;
  double expected = std::strtod(c.c_str(), &end);
  const double range = currency ? 922337203685477.0 : 7.9e28;
  if (!v) {
    if (plain_decimal(text) && std::fabs(expected) < range * 0.999) std::abort();
    return 0;
  }
  if (v->type() != (currency ? VarType::Currency : VarType::Decimal)) std::abort();
  if (end != c.c_str() + c.size() || !std::isfinite(expected)) std::abort();
  long double value, place;
  if (currency) {
    int64_t scaled = v->get<lumetra::Currency>().scaled;
    if (!exponent && decimals <= 4 && std::llabs(scaled) < (int64_t{1} << 53)) {
      if (static_cast<double>(scaled) / 10000.0 != expected) std::abort();
      return 0;
    }
    value = static_cast<long double>(scaled) / 10000.0L;
    place = 1e-4L;
  } else {
    const lumetra::Decimal& d = v->get<lumetra::Decimal>();
    if (d.scale > 28) std::abort();
    place = std::pow(10.0L, -static_cast<int>(d.scale));
    value = static_cast<long double>(d.mantissa) * place;
  }
  long double e = expected;
  if (std::fabs(value - e) > place / 2 * (1 + 1e-12L) + std::fabs(e) * 1e-15L) std::abort();
  return 0;
}
