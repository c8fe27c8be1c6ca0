// The streaming re-indenter writes what FormataXML writes, byte for byte, and
// refuses what FormataXML refuses; its quick pass writes what the reader
// writes wherever it writes at all, and hands over to the reader otherwise.
#include "platform/xml/stream_indent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "core/xml_text.h"

namespace lumetra {
namespace {

// A temporary file holding `text`, removed with the object.
struct TextFile {
  explicit TextFile(const std::string& text) {
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
  }
  ~TextFile() { unlink(path); }
  char path[32] = "/tmp/lmt-indent-XXXXXX";
};

// Runs the streaming indenter over `text` written to a file; `restarts`
// counts the times it started its output again.
bool stream(const std::string& text, std::string& out, int* restarts = nullptr) {
  TextFile file(text);
  out.clear();
  return xml::indent_file(
      file.path, [&](std::string_view piece) { out.append(piece); },
      [&] {
        out.clear();
        if (restarts) ++*restarts;
      });
}

// The same by the reader alone.
bool by_reader(const std::string& text, std::string& out) {
  TextFile file(text);
  out.clear();
  return xml::indent_file_by_reader(file.path, [&](std::string_view piece) { out.append(piece); });
}

// Both passes agree on `text`: the same answer and, when it is yes, the same bytes.
void expect_alike(const std::string& text) {
  std::string quick, reader;
  bool quick_ok = stream(text, quick), reader_ok = by_reader(text, reader);
  EXPECT_EQ(quick_ok, reader_ok) << text;
  if (quick_ok && reader_ok) {
    EXPECT_EQ(quick, reader) << text;
  }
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
  EXPECT_FALSE(xml::indent_file("/nonexistent/lmt/body.xml", [](std::string_view) {}, [] {}));
  EXPECT_FALSE(xml::indent_file_by_reader("/nonexistent/lmt/body.xml", [](std::string_view) {}));
}

// The edges of what the quick pass takes, and what lies just beyond them:
// either way the output is the reader's.
TEST(StreamIndent, QuickPassWritesWhatTheReaderWrites) {
  const char* cases[] = {
      // Plain documents.
      "<a/>", "<a />", "<a></a>", "<a>\n</a>", "  \n<a/>\n\t", "<a>x</a>", "<a-b.c_d9>x</a-b.c_d9>",
      "<r><b/>texto<c/></r>", "<r>antes<b>meio</b>depois</r>", "<r><a><b><c>fundo</c></b></a><d/></r>",
      "<Documento><Numero>1</Numero><Credor>Servi\xC3\xA7os</Credor></Documento>",
      // Attributes: quotes, blanks about "=", ">" and the other quote inside.
      "<r a=\"1\" b='dois'/>", "<r a = \"1\"\n\tb\r\n=\t'2' ></r>", "<r a='x\"y' b=\"x'y\" c=\"a>b\"/>",
      "<r a=\"\"/>", "<r a=\"\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80\"/>",
      // Text: the five entities, raw ">" and quotes, line ends.
      "<r>x &lt; y &gt; z &quot;q&quot; &apos;a&apos; &amp;</r>", "<r>a > b ' \" c</r>", "<r>]]</r>", "<r>]>]</r>",
      "<r>linha\r\nnova\rfim\r</r>", "<r>\r\n</r>", "<r> \t texto \n </r>", "<r>&amp;</r>", "<r>\t&lt;\t</r>",
      "<r>\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\x7E</r>",
      // Beyond the quick pass: the reader decides.
      "<r>&#233;</r>", "<r>&#32;</r>", "<r>&ent;</r>", "<r>&amp</r>", "<r>&</r>", "<r>]]></r>", "<r>\x01</r>",
      "<r>\x7F</r>", "<r>\xC2\x85</r>", "<r>\xC2\xA0</r>", "<r>\xC3</r>", "<r>\xC3\x28</r>", "<r>\xE0\x80\x80</r>",
      "<r>\xED\xA0\x80</r>", "<r>\xEF\xBF\xBE</r>", "<r>\xF4\x90\x80\x80</r>", "<r>\xF8\x88\x80\x80\x80</r>",
      "<r>\xC0\xAF</r>", "<r>\x80</r>", "<r a=\"&amp;\"/>", "<r a=\"\t\"/>", "<r a=\"<\"/>", "<r a=\"\xC2\x80\"/>",
      "<r a=\"1\" a=\"2\"/>", "<r a=\"1\"b=\"2\"/>", "<r a=1/>", "<r a/>", "<r xmlns=\"u\"/>", "<p:r xmlns:p=\"u\"/>",
      "<xml/>", "<r xmlx=\"1\"/>", "<\xC3\xA7/>", "<r\xC3\xA7/>", "<r><!-- c --></r>", "<r><![CDATA[x]]></r>",
      "<?xml version='1.0'?><r/>", "<?p d?><r/>", "<!DOCTYPE r><r/>", "\xEF\xBB\xBF<r/>",
      // Not one well-formed document.
      "", "   ", "texto", "<a><b></a>", "<a></a><b></b>", "<a>", "x<a/>", "<a/>x", "<a></b>", "</a>", "<a></a >x",
      "<a/ >", "<a", "<a b=\"1", "< a/>", "<1/>", "<a>\x00</a>", "<a b=\"1\"></a  >",
  };
  for (const char* c : cases) expect_alike(c);
}

// Documents pieced together at random from the kinds of text above, plain
// ones mostly, some big enough to cross the quick pass's reads.
TEST(StreamIndent, QuickPassAgreesWithTheReaderOnMixedDocuments) {
  const char* names[] = {"a", "Registro", "N", "x-y", "b.c"};
  const char* texts[] = {"texto", " ", "\n\t", "a &amp; b", "&lt;&gt;", "x > y", "Concei\xC3\xA7\xC3\xA3o",
                         "\r\n", "]]", "&quot;", "&#65;", "\xC2\x85", "]]>", "&"};
  const char* attributes[] = {" k=\"v\"", " k='v\"'", " k = \"a>b\"", " j=\"1\" k=\"2\"", " k=\"&amp;\"", " k=\"1\" k=\"1\""};
  const char* extras[] = {"<!--c-->", "<?p d?>", "<![CDATA[z]]>", "</zz>", "<zz>"};
  std::mt19937 rng(51);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int doc = 0; doc < 400; ++doc) {
    std::string text = pick(8) == 0 ? " \n" : "";
    std::vector<std::string> open;
    int steps = pick(10) == 0 ? 30000 : 1 + pick(40);
    text += "<Raiz>";
    open.push_back("Raiz");
    for (int i = 0; i < steps; ++i) {
      int what = pick(100);
      if (what < 30) {
        std::string name = names[pick(5)];
        text += "<" + name + (pick(4) == 0 ? attributes[pick(6)] : "");
        if (pick(5) == 0) {
          text += "/>";
        } else {
          text += ">";
          open.push_back(name);
        }
      } else if (what < 55 && open.size() > 1) {
        text += "</" + open.back() + ">";
        open.pop_back();
      } else if (what < 99) {
        text += texts[pick(doc % 3 == 0 ? 14 : 9)];
      } else {
        text += extras[pick(5)];
      }
    }
    while (!open.empty()) {
      text += "</" + open.back() + ">";
      open.pop_back();
    }
    if (pick(10) == 0) text += "\n";
    expect_alike(text);
  }
}

// A document whose first unusual node comes after the quick pass has
// written a good deal: the output starts again, once, and comes out whole.
TEST(StreamIndent, QuickPassHandsOverHalfWay) {
  std::string text = "<Raiz>";
  for (int i = 0; i < 20000; ++i) text += "<Registro><N>" + std::to_string(i) + "</N></Registro>";
  for (const char* tail : {"<!-- fim --></Raiz>", "<N>&#233;</N></Raiz>", "<N>\x01</N></Raiz>", "</Raiz>"}) {
    std::string doc = text + tail;
    std::string expected, got;
    bool read = by_reader(doc, expected);
    int restarts = 0;
    EXPECT_EQ(stream(doc, got, &restarts), read) << tail;
    if (read) {
      EXPECT_EQ(got, expected) << tail;
    }
    EXPECT_EQ(restarts, std::string_view(tail) == "</Raiz>" ? 0 : 1) << tail;
  }
}

// Texts, values and names longer than one read of the file.
TEST(StreamIndent, QuickPassTakesNodesLongerThanItsReads) {
  std::string long_text(300000, 'x'), long_value(200000, 'v'), long_name(900, 'n');
  for (size_t i = 0; i < long_text.size(); i += 1000) long_text.replace(i, 5, "&amp;");
  std::string doc = "<r><t>" + long_text + "</t><u a=\"" + long_value + "\"/><" + long_name + ">y</" + long_name +
                    "><" + long_name + "n/></r>";
  std::string expected = doc, got;
  ASSERT_TRUE(FormataXML(expected));
  int restarts = 0;
  EXPECT_TRUE(stream(doc, got, &restarts));
  EXPECT_EQ(got, expected);
  EXPECT_EQ(restarts, 0);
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
  EXPECT_TRUE(xml::indent_file(
      path,
      [&](std::string_view p) {
        got.append(p);
        ++pieces;
      },
      [] { ADD_FAILURE() << "started again"; }));
  unlink(path);
  EXPECT_EQ(got, expected);
  EXPECT_GT(pieces, 1);
}

}  // namespace
}  // namespace lumetra
