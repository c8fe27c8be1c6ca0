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

}  // namespace
}  // namespace lumetra
