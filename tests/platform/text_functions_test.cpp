// UCase, Trim and one piece of Split, as the look-ups use them.
#include "platform/variant/text_functions.h"

#include <gtest/gtest.h>

#include "platform/variant/error.h"

namespace lumetra {
namespace {

// The ÷ and ÿ rows pin the edges of case mapping: ÷ is no letter, though it sits among the
// lower-case ones in Latin-1, and ÿ stays as it is. Trim takes spaces only, so a leading tab
// survives.
TEST(TextFunctions, UcaseTrim) {
  struct Case {
    const char* in;
    const char* upper;
    const char* trimmed;
  } cases[] = {
      {"", "", ""},
      {"  março  ", "  MARÇO  ", "março"},
      {"ação água ñ ü ÿ", "AÇÃO ÁGUA Ñ Ü ÿ", "ação água ñ ü ÿ"},
      {"x÷y", "X÷Y", "x÷y"},
      {"\tabc ", "\tABC ", "\tabc"},
      {"   ", "   ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ucase(c.in), c.upper) << c.in;
    EXPECT_EQ(trim(c.in), c.trimmed) << c.in;
  }
}

TEST(TextFunctions, SplitPiece) {
  // Pieces count from zero, and a trailing separator still opens a last, empty piece, so index 2
  // is valid here.
  EXPECT_EQ(split_piece("2015|DW_LC131|", '|', 0), "2015");
  EXPECT_EQ(split_piece("2015|DW_LC131|", '|', 1), "DW_LC131");
  EXPECT_EQ(split_piece("2015|DW_LC131|", '|', 2), "");
  EXPECT_EQ(split_piece("|DB|", '|', 1), "DB");
  EXPECT_EQ(split_piece("a|b", '|', 1), "b");
  // One past the last piece raises the subscript error; empty text has no piece at all, so even
  // index 0 does.
  for (auto [text, index] : {std::pair{"abc", 1}, {"", 0}, {"a|b", 2}}) {
    try {
      split_piece(text, '|', index);
      ADD_FAILURE() << text << " " << index;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrSubscript);
    }
  }
}

}  // namespace
}  // namespace lumetra
