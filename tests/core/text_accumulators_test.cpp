// StringBuilder and MontaString: growth in their fixed steps, placeholder
// filling, and the errors of values without a text form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/monta_string.h"
#include "core/string_builder.h"

namespace lumetra {
namespace {

// Checks two ways of collecting text. StringBuilder keeps the values themselves and turns them
// into text in ToString, while MontaString copies text into a buffer. Both grow in fixed steps,
// and the tests pin the exact sizes at the boundaries. An upper bound of 50 means positions 0 to
// 50, so the 52nd value is the first that needs more room.
TEST(StringBuilder, GrowsByFiftyPositionsAfterTheFirstFiftyOne) {
  StringBuilder sb;
  EXPECT_EQ(sb.ToString(), "");
  EXPECT_EQ(sb.upper_bound(), 50u);
  for (int i = 0; i < 51; ++i) sb.Append(Variant("x"));
  EXPECT_EQ(sb.upper_bound(), 50u);
  sb.Append(Variant("y"));
  EXPECT_EQ(sb.upper_bound(), 100u);
  EXPECT_EQ(sb.ToString(), std::string(51, 'x') + "y");
  sb.Clear();
  EXPECT_EQ(sb.ToString(), "");
  EXPECT_EQ(sb.upper_bound(), 50u);
  sb.Append(Variant("z"));
  EXPECT_EQ(sb.count(), 1u);
  EXPECT_EQ(sb.ToString(), "z");
}

// Numbers take a decimal comma, an empty Variant adds nothing and true becomes "True".
TEST(StringBuilder, KeepsValuesAndWritesTheirText) {
  StringBuilder sb;
  sb.Append(Variant(1234.5));
  sb.Append(Variant(int16_t{7}));
  sb.Append(Variant());
  sb.Append(Variant(true));
  EXPECT_EQ(sb.ToString(), "1234,57True");
  // Append takes the Null without complaint; the error comes when the text is built.
  sb.Append(Variant::null());
  try {
    sb.ToString();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidNull);
  }
}

// Value 0 replaces every {0}, then value 1 every {1} in the result, and so on. Placeholders
// without a value stay, and {00} does not count as {0}.
TEST(StringBuilder, AppendFormatFillsPlaceholdersOneValueAfterTheOther) {
  struct Case {
    const char* formato;
    std::vector<Variant> values;
    const char* want;
  };
  const Case cases[] = {
      {"{0}-{1}-{0}", {Variant("a"), Variant("b")}, "a-b-a"},
      {"{0}-{1}", {}, "{0}-{1}"},
      {"{0}|{5}", {Variant("a"), Variant("b"), Variant("c")}, "a|{5}"},
      {"{0}", {Variant("{1}"), Variant("b")}, "b"},  // later values see earlier ones' text
      {"{0} {1}", {Variant(int32_t{3}), Variant(2.5)}, "3 2,5"},
      {"{00}{0}", {Variant("x")}, "{00}x"},
  };
  for (const auto& c : cases) {
    StringBuilder sb;
    sb.AppendFormat(c.formato, c.values);
    EXPECT_EQ(sb.ToString(), c.want) << c.formato;
  }
  // Unlike Append, AppendFormat needs the text at once and fails right away.
  for (Variant bad : {Variant::null(), Variant(std::make_shared<Object>())}) {
    StringBuilder sb;
    EXPECT_THROW(sb.AppendFormat("{0}", {bad}), Error);
  }
}

// The buffer grows once the length would reach its capacity, by 2048 or by the piece's length if
// that is more: 3000 first, then 3000 + 2048 = 5048.
TEST(MontaString, GrowsInStepsOf2048OrThePiecesLength) {
  MontaString ms;
  EXPECT_EQ(ms.Texto(), "");
  EXPECT_EQ(ms.capacity(), 0u);
  // An empty piece does not allocate.
  ms.Adiciona("");
  EXPECT_EQ(ms.capacity(), 0u);
  ms.Adiciona(std::string(3000, 'a'));
  EXPECT_EQ(ms.capacity(), 3000u);
  ms.Adiciona("b");
  EXPECT_EQ(ms.capacity(), 5048u);
  EXPECT_EQ(ms.Texto(), std::string(3000, 'a') + "b");

  MontaString small;
  small.Adiciona("x");
  EXPECT_EQ(small.capacity(), 2048u);
  small.Adiciona(std::string(2046, 'y'));  // 2047 used: still below
  EXPECT_EQ(small.capacity(), 2048u);
  small.Adiciona("z");  // reaches it
  EXPECT_EQ(small.capacity(), 4096u);
  EXPECT_EQ(small.length(), 2048u);
}

}  // namespace
}  // namespace lumetra
