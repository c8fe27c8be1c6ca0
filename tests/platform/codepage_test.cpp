// UTF-8 to the single-byte code pages of the export files and XML extracts.
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

namespace lumetra {
namespace {

struct Case {
  std::string input;
  std::string cp1252;
  std::string latin1;
};

TEST(Codepage, Windows1252AndLatin1) {
  const Case cases[] = {
      {"plain ASCII <td>", "plain ASCII <td>", "plain ASCII <td>"},
      {"Não há informações", "N\xE3o h\xE1 informa\xE7\xF5" "es", "N\xE3o h\xE1 informa\xE7\xF5" "es"},
      {"ÿ\u00A0©", "\xFF\xA0\xA9", "\xFF\xA0\xA9"},
      // The euro sign, dashes and quotes exist in 1252 only.
      {"€ – “x”", "\x80 \x96 \x93x\x94", "&#8364; &#8211; &#8220;x&#8221;"},
      {"Ÿ Œ", "\x9F \x8C", "&#376; &#338;"},
      // Outside both: character references.
      {"日本 ✓ 😀", "&#26085;&#26412; &#10003; &#128512;", "&#26085;&#26412; &#10003; &#128512;"},
      // C1 controls are no 1252 characters.
      {"\u0081", "&#129;", "\x81"},
      // Malformed UTF-8: a lone continuation byte, a truncated sequence, an
      // overlong form.
      {"a\x80z", "a&#65533;z", "a&#65533;z"},
      {"a\xC3", "a&#65533;", "a&#65533;"},
      {"\xC0\xAF", "&#65533;&#65533;", "&#65533;&#65533;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_windows1252(c.input), c.cp1252) << c.input;
    EXPECT_EQ(to_latin1(c.input), c.latin1) << c.input;
  }
}

TEST(Codepage, Windows1252ReadsBackToUtf8) {
  // Every valid UTF-8 case of the table above goes there and back.
  for (const char* text : {"plain ASCII <td>", "Não há informações", "ÿ\u00A0©", "€ – “x”", "Ÿ Œ ž"})
    EXPECT_EQ(from_windows1252(to_windows1252(text)), text) << text;
  // References stay references; undefined bytes become U+FFFD.
  EXPECT_EQ(from_windows1252("&#26085;\x81\x8D"), "&#26085;\uFFFD\uFFFD");
  // Long runs of ASCII (read eight bytes at a time) around each high byte,
  // at every offset: the same as the text decoded byte by byte.
  for (size_t before = 0; before < 20; ++before) {
    for (unsigned b : {0x80u, 0x81u, 0x9Fu, 0xA0u, 0xE9u, 0xFFu}) {
      const std::string bytes = std::string(before, 'a') + char(b) + std::string(19 - before, 'z') + char(b);
      std::string expected;
      for (unsigned char c : bytes) expected += c < 0x80 ? std::string(1, char(c)) : from_windows1252(std::string(1, char(c)));
      EXPECT_EQ(from_windows1252(bytes), expected) << before << " " << b;
    }
  }
}

TEST(Codepage, AppendKeepsWhatIsThere) {
  std::string out = "x";
  append_windows1252(out, "é");
  append_latin1(out, "€");
  EXPECT_EQ(out, "x\xE9&#8364;");
}

}  // namespace
}  // namespace lumetra
