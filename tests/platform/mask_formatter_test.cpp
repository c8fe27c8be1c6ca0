// The mask formatter: each "X" takes the value's next character, other mask
// characters are copied, until the value runs out.
#include <gtest/gtest.h>

#include "platform/text/mask_formatter.h"

namespace lumetra {
namespace {

TEST(MaskFormatter, WritesTheValueIntoTheMask) {
  struct Case {
    Variant value, mask;
    const char* expected;
  };
  const Case cases[] = {
      {Variant("1234"), Variant("X.XXX"), "1.234"},
      {Variant("12"), Variant("X.XXX"), "1.2"},          // the value runs out: no trailing literal
      {Variant("123456"), Variant("X.XXX"), "1.234"},    // leftover characters dropped
      {Variant(int32_t{305}), Variant("XX-X"), "30-5"},  // a number as its text
      {Variant("AB"), Variant("(X)/(X)"), "(A)/(B"},     // nothing after the value ran out
      {Variant("ção"), Variant("X-X-X"), "ç-ã-o"},       // characters, not bytes
      {Variant("12"), Variant("x.X"), "x.1"},            // only a capital X takes a character
      {Variant("12"), Variant(""), "12"},
      {Variant("12"), Variant::null(), "12"},
      {Variant::null(), Variant("X.X"), ""},
      {Variant(""), Variant("X.X"), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mask_formatter().format(c.value, c.mask), c.expected)
        << (c.value.is_null() ? "Null" : to_text(c.value)) << " / " << (c.mask.is_null() ? "Null" : to_text(c.mask));
  }
  EXPECT_EQ(&mask_formatter(), &mask_formatter()) << "one per thread";
}

}  // namespace
}  // namespace lumetra
