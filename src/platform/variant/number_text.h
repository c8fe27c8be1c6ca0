// Reading numbers written as text, and writing exact decimal values, without
// ever consulting the process's C locale. Both the host-language conversions
// and the money formatter use these, so "1.234,5" means the same everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumetra {

// Separators of a number convention.
struct NumberStyle {
  char decimal = ',';
  char thousands = '.';  // '\0': none (a NUL byte is never a mark)
  static NumberStyle brazilian() { return {',', '.'}; }
  static NumberStyle english() { return {'.', ','}; }
};

// An exact decimal read from text: (negative ? -1 : 1) * digits * 10^exponent.
struct DecimalDigits {
  bool negative = false;
  std::string digits;  // no leading zeros; empty means zero
  int exponent = 0;
};

// Reads a number as the host language does in the given convention: blanks
// around it, a sign in front (or behind), thousands marks anywhere in the
// whole part, one decimal mark, an exponent "E" or "D", a leading "R$".
// Returns nothing for a text that is not a number (the empty text included).
std::optional<DecimalDigits> parse_number(std::string_view text, NumberStyle style = NumberStyle::brazilian());

// A number text that a Double can hold: read as parse_number does, but
// nothing when its magnitude is beyond the Double range ("1E400"), as the
// host language's IsNumeric treats it.
std::optional<DecimalDigits> parse_double_range(std::string_view text, NumberStyle style = NumberStyle::brazilian());

// The exact decimal value of a double.
DecimalDigits exact_digits(double d);

// A double rounded to `significant` digits (1 to 17), ties to even.
DecimalDigits significant_digits(double d, int significant);

// The value mantissa * 10^-scale of a fixed-point number (Currency, Decimal).
DecimalDigits scaled_digits(__int128 mantissa, int scale);

// Digits of a double that round to `places` decimals exactly as its exact
// value would (ties included), cheaper than exact_digits.
DecimalDigits digits_for_rounding(double d, int places);

// Rounds to `places` decimals, half away from zero, and writes the whole part
// grouped in threes when `group` is set: e.g. "-1.234,50".
std::string format_fixed(const DecimalDigits& value, int places, bool group, NumberStyle style);

// Appends what format_fixed writes for the value mantissa * 10^-scale
// (scale 0 to 18), straight from the 64-bit number: the money cells of a
// report pass here, so it makes no digit strings. `prefix` (a currency
// sign) is written before it, in the same append.
void append_fixed(std::string& out, int64_t mantissa, int scale, int places, bool group, NumberStyle style,
                  std::string_view prefix = {});

// The double nearest to the value.
double to_double(const DecimalDigits& value);

}  // namespace lumetra
