// FormataXML and SubstituiTexto.
#include "core/xml_text.h"

#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Checks two text functions. FormataXML parses the text and rewrites it in place with one tab per
// level, and its return value tells whether that worked. SubstituiTexto returns a new text with
// each match replaced, going from left to right.
TEST(FormataXML, ReindentsWithoutDeclaration) {
  // The declaration is dropped, while the comment, the entity and the CDATA section are kept.
  // Elements that hold only text stay on one line, and an empty one is written with a blank before
  // the slash.
  std::string xml =
      "<?xml version='1.0' encoding='ISO-8859-1'?><Dados><!-- c --><Registro><Nome>Conceição &amp; Cia</Nome>"
      "<Obs><![CDATA[a<b]]></Obs><Vazio/></Registro></Dados>";
  EXPECT_TRUE(FormataXML(xml));
  EXPECT_EQ(xml,
            "<Dados>\n"
            "\t<!-- c -->\n"
            "\t<Registro>\n"
            "\t\t<Nome>Conceição &amp; Cia</Nome>\n"
            "\t\t<Obs><![CDATA[a<b]]></Obs>\n"
            "\t\t<Vazio />\n"
            "\t</Registro>\n"
            "</Dados>\n");
  // Indenting an indented text gives the same text.
  std::string again = xml;
  EXPECT_TRUE(FormataXML(again));
  EXPECT_EQ(again, xml);
}

// Covers empty input, wrong nesting, a second root, text outside the root and a repeated
// attribute. The caller's text must survive each failure unchanged.
TEST(FormataXML, TextThatDoesNotParseStaysAsItWas) {
  for (const char* bad : {"", "texto", "<a><b></a>", "<a></a><b></b>", "<a>", "x<a/>", "<a/>x", "<a x='1' x='2'/>"}) {
    std::string xml = bad;
    EXPECT_FALSE(FormataXML(xml)) << bad;
    EXPECT_EQ(xml, bad);
  }
}

// Inserted text is not searched again, so a replacement may contain the search text. An empty
// search text changes nothing.
TEST(SubstituiTexto, Cases) {
  struct {
    const char* texto;
    const char* procura;
    const char* substitui;
    const char* out;
  } cases[] = {
      {"a-b-c", "-", "--", "a--b--c"},
      {"aaa", "aa", "b", "ba"},  // no overlaps
      {"<Competencia>1</Competencia><Competencia>2</Competencia>", "<Competencia>", "<QuadroPessoal><Competencia>",
       "<QuadroPessoal><Competencia>1</Competencia><QuadroPessoal><Competencia>2</Competencia>"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"Ação", "ç", "c", "Acão"},
      {"xAx", "a", "b", "xAx"},  // case-sensitive
      {"abab", "ab", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SubstituiTexto(c.texto, c.procura, c.substitui), c.out) << c.texto;
  // A million matches that each grow by one byte: 2^20 characters become 2 * 2^20.
  std::string big(1 << 20, 'a');
  EXPECT_EQ(SubstituiTexto(big, "a", "bb").size(), size_t(2) << 20);
}

}  // namespace
}  // namespace lumetra
