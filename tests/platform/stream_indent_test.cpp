// The streaming re-indenter writes what FormataXML writes, byte for byte, and
// refuses what FormataXML refuses.
#include "platform/xml/stream_indent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "core/xml_text.h"

namespace lumetra {
namespace {

// Runs the streaming indenter over `text` written to a file.
bool stream(const std::string& text, std::string& out) {
  char path[] = "/tmp/lmt-indent-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  out.clear();
  bool ok = xml::indent_file(path, [&](std::string_view piece) { out.append(piece); });
  unlink(path);
  return ok;
}

TEST(StreamIndent, WritesWhatFormataXMLWrites) {
  const char* cases[] = {
      "<a/>",
      "<a></a>",
      "<a>   </a>",
      "<a>texto</a>",
      "<a> texto com espaços </a>",
      "<Dados><!-- c --><Registro><Nome>Conceição &amp; Cia</Nome><Obs><![CDATA[a<b]]></Obs><Vazio/></Registro></Dados>",
      "<r>\n  <x a=\"1\" b='dois'>v</x>\n  <y/>\n</r>",
      "<r><b/>texto<c/></r>",
      "<r>antes<b>meio</b>depois</r>",
      "<r><p>x &lt; y &gt; z &quot;q&quot; &apos;a&apos;</p></r>",
      "<r a=\"x&gt;y&lt;z&amp;w&quot;v'u\"/>",
      "<r a=\"linha&#10;nova&#9;tab\"/>",
      "<r a=\"bruto\ttab\nlinha\"/>",
      "<r>linha\r\nnova</r>",
      "<r><?pi dados?><?vazio?></r>",
      "<r><a><b><c>fundo</c></b></a><d/></r>",
      "<r>&#233;&#x4E2D;\xC3\xA7</r>",
      "<Empenhos><Principal><Empenho><Numero>1</Numero><Credor>Açougue &amp; Cia</Credor></Empenho></Principal>"
      "<Principal><Empenho><Numero>2</Numero></Empenho></Principal></Empenhos>",
      "<r><x>a</x><x>b</x>c</r>",
      "<r><![CDATA[]]x]]></r>",
      // Processing instructions keep their data as written, line ends
      // included; a blank after the target alone still writes one.
      "<r><?p ?></r>",
      "<r><?p\t?></r>",
      "<r><?p a ?></r>",
      "<r><?p a\rb?></r>",
      "<r><?p a\r\nb?></r>",
      "<r><?p x\r?></r>",
      "<r><?p  \r\n a\n?></r>",
      "<?p a\rb?><r/>",
      "<r/><?p\r\n?>",
      "<?xml version='1.0'?><r><?p  \r\n a\r?></r>",
      // What looks like an instruction inside a comment, CDATA or an
      // attribute value is none.
      "<r><!-- <?x y\r?> --><?p a\rb?></r>",
      "<r a=\"?>\"><![CDATA[<?q\r?>]]><?p\r?></r>",
      // CDATA sections stay apart when nothing lies between them; their
      // line ends become LF.
      "<r><![CDATA[x]]><![CDATA[x]]></r>",
      "<r>t<![CDATA[x]]>u<![CDATA[y]]><![CDATA[]]><![CDATA[z]]></r>",
      "<r><![CDATA[a]]]]><![CDATA[>b]]></r>",
      "<r><![CDATA[a\rb]]></r>",
      "<r><![CDATA[a\r\nb]]><![CDATA[\r]]> <![CDATA[y]]></r>",
  };
  for (const char* c : cases) {
    std::string expected = c;
    ASSERT_TRUE(FormataXML(expected)) << c;
    std::string got;
    EXPECT_TRUE(stream(c, got)) << c;
    EXPECT_EQ(got, expected) << c;
  }
}

TEST(StreamIndent, RefusesWhatIsNotOneDocument) {
  for (const char* bad : {"", "texto", "<a><b></a>", "<a></a><b></b>", "<a>", "x<a/>", "<a/>x", "<a x='1' x='2'/>",
                          "<Principal><x></Principal>"}) {
    std::string expected = bad;
    EXPECT_FALSE(FormataXML(expected)) << bad;
    std::string got;
    EXPECT_FALSE(stream(bad, got)) << bad;
  }
}

TEST(StreamIndent, AMissingFileIsRefused) {
  EXPECT_FALSE(xml::indent_file("/nonexistent/lmt/body.xml", [](std::string_view) {}));
}

TEST(StreamIndent, LargeDocumentsComeOutInPieces) {
  std::string text = "<Raiz>";
  for (int i = 0; i < 20000; ++i) text += "<Registro><N>" + std::to_string(i) + "</N></Registro>";
  text += "</Raiz>";
  std::string expected = text;
  ASSERT_TRUE(FormataXML(expected));
  char path[] = "/tmp/lmt-indent-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  std::string got;
  int pieces = 0;
  EXPECT_TRUE(xml::indent_file(path, [&](std::string_view p) {
    got.append(p);
    ++pieces;
  }));
  unlink(path);
  EXPECT_EQ(got, expected);
  EXPECT_GT(pieces, 1);
}

}  // namespace
}  // namespace lumetra
