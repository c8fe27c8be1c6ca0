// The 64-bit money writer must write exactly what the digit-string writer
// writes, for every sign, scale, number of places and rounding case; the
// report pages depend on both giving the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "platform/variant/number_text.h"

namespace lumetra {
namespace {

std::string reference(int64_t mantissa, int scale, int places, bool group, NumberStyle style) {
  return format_fixed(scaled_digits(mantissa, scale), places, group, style);
}

std::string fast(int64_t mantissa, int scale, int places, bool group, NumberStyle style) {
  std::string out = "R$ ";  // appends after what is there
  append_fixed(out, mantissa, scale, places, group, style);
  return out.substr(3);
}

// The same, written after `prefix` in one call.
std::string with_prefix(int64_t mantissa, int scale, int places, bool group, NumberStyle style,
                        std::string_view prefix) {
  std::string out = "x";
  append_fixed(out, mantissa, scale, places, group, style, prefix);
  return out.substr(1);
}

TEST(AppendFixed, WritesWhatFormatFixedWrites) {
  std::vector<int64_t> values = {0,      1,       -1,      4,        5,          -5,         49,        50,
                                 -50,    99,      999,     1000,     -1000,      9999,       10000,     12345,
                                 99995,  -99995,  99994,   123456789, 1000000000, 999999999999,
                                 std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::min() + 1};
  std::mt19937_64 rng(42);
  for (int i = 0; i < 2000; ++i) {
    int64_t v = static_cast<int64_t>(rng());
    values.push_back(v >> (rng() % 63));
  }
  for (int64_t v : values) {
    for (int scale : {0, 1, 2, 4, 18}) {
      for (int places : {0, 1, 2, 3, 4, 5, 8, 20}) {
        for (bool group : {true, false}) {
          for (NumberStyle style : {NumberStyle::brazilian(), NumberStyle::english()}) {
            const std::string expected = reference(v, scale, places, group, style);
            ASSERT_EQ(fast(v, scale, places, group, style), expected)
                << v << " scale " << scale << " places " << places << " group " << group;
            // A currency sign, none, and one longer than the writer's room for it.
            for (std::string_view prefix : {"R$ ", "", "Valor em reais: R$ "}) {
              ASSERT_EQ(with_prefix(v, scale, places, group, style, prefix), std::string(prefix) + expected)
                  << v << " scale " << scale << " places " << places << " prefix " << prefix;
            }
          }
        }
      }
    }
  }
}

// A style without thousands marks (the drivers' texts, the host's double:
// and cur:) reads none: a NUL byte between digits once read as one, so
// "4<NUL>412.34" was 4412.34.
TEST(ParseNumber, AStyleWithoutThousandsMarksReadsNone) {
  using namespace std::string_view_literals;
  const NumberStyle plain{'.', '\0'};
  const struct {
    std::string_view text;
    NumberStyle style;
    const char* digits;  // nullptr: not a number
    int exponent;
  } cases[] = {
      {"4\0" "412.34"sv, plain, nullptr, 0},
      {"1\0" "2"sv, plain, nullptr, 0},
      {"1234.5"sv, plain, "12345", -1},
      {"1,234.5"sv, plain, nullptr, 0},
      {"1.234,5"sv, NumberStyle::brazilian(), "12345", -1},
      {"1,234.5"sv, NumberStyle::english(), "12345", -1},
  };
  for (const auto& c : cases) {
    auto d = parse_number(c.text, c.style);
    if (!c.digits) {
      EXPECT_FALSE(d) << c.text;
      continue;
    }
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->digits, c.digits) << c.text;
    EXPECT_EQ(d->exponent, c.exponent) << c.text;
  }
}

}  // namespace
}  // namespace lumetra
