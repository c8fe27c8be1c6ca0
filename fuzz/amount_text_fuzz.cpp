// A visitor types an amount into a filter box ("R$ 1.234,56", "-10", "1E3")
// and it is bound as money. Any text gives an amount, error 13 or error 6
// (beyond the money range); a plain amount ("1.234,5", "R$ 10", "-0,25")
// always reads; and what reads is compared with the C library's strtod over
// the same number in C's form (blanks and "R$" out, "." thousands out, ","
// as ".", "D" as "e", a sign behind moved in front): with at most four
// decimals and no exponent the money is exactly the double strtod reads
// divided back, otherwise within half a ten-thousandth; an error 6 is a
// number whose magnitude strtod puts beyond the range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/amount/amount_text.h"
#include "platform/variant/error.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// [+-]? R$? then digits, or 1-3 digits and ".ddd" groups, then "," and digits.
bool plain_amount(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (s.compare(i, 2, "R$") == 0) i += 2;
  size_t start = i;
  while (i < s.size() && digit(s[i])) ++i;
  size_t lead = i - start;
  if (lead == 0) return false;
  if (i < s.size() && s[i] == '.') {
    if (lead > 3) return false;
    while (i < s.size() && s[i] == '.') {
      if (i + 4 > s.size() || !digit(s[i + 1]) || !digit(s[i + 2]) || !digit(s[i + 3])) return false;
      i += 4;
    }
  }
  if (i < s.size() && s[i] == ',') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i;
  }
  return i == s.size();
}

// The number in the C library's form, for a text the converter read.
std::string c_form(const std::string& s, bool& exponent, size_t& decimals) {
  std::string sign, body;
  exponent = false;
  decimals = 0;
  bool after_comma = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == 'R' && i + 1 < s.size() && s[i + 1] == '$') {
      ++i;
    } else if (c == '+' || c == '-') {
      if (!body.empty() && body.back() == 'e') body.push_back(c);
      else sign.push_back(c);
    } else if (c == '.') {
    } else if (c == ',') {
      body.push_back('.');
      after_comma = true;
    } else if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      body.push_back('e');
      exponent = true;
      after_comma = false;
    } else {
      body.push_back(c);
      if (after_comma) ++decimals;
    }
  }
  return sign + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lumetra::Currency;
  std::string typed(reinterpret_cast<const char*>(data), size);
  Currency amount{};
  int error = 0;
  try {
    amount = lumetra::read_amount_text(typed);
  } catch (const lumetra::Error& e) {
    error = e.number();
  }
  if (error != 0 && error != lumetra::kErrTypeMismatch && error != lumetra::kErrOverflow) std::abort();

  std::string text;
  for (char c : typed)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text.push_back(c);
  if (text.starts_with("R$")) text.erase(0, 2);
  if (error == lumetra::kErrTypeMismatch) {
    if (plain_amount(text)) std::abort();
    return 0;
  }

  bool exponent = false;
  size_t decimals = 0;
  std::string c = c_form(text, exponent, decimals);
  char* end = nullptr;
  double expected = std::strtod(c.c_str(), &end);
  if (end != c.c_str() + c.size()) std::abort();
  if (error == lumetra::kErrOverflow) {
    if (!(std::fabs(expected) >= 922337203685477.0)) std::abort();
    return 0;
  }
  if (!exponent && decimals <= 4 && std::llabs(amount.scaled) < (int64_t{1} << 53)) {
    if (static_cast<double>(amount.scaled) / 10000.0 != expected) std::abort();
  } else {
    long double diff = std::fabs(static_cast<long double>(amount.scaled) - static_cast<long double>(expected) * 10000.0L);
    if (diff > 0.5L + std::fabs(static_cast<long double>(expected)) * 10000.0L * 1e-15L) std::abort();
  }
  return 0;
}
