// The XML document service: the parse options every document of the
// component is read with, the walks the look-ups rely on, and saving.
#include "platform/xml/xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/variant/error.h"

namespace lumetra::xml {
namespace {

namespace fs = std::filesystem;

// The line breaks and indents between the elements would otherwise be nodes of their own and shift
// the positions, so that b would no longer stand at 0.
TEST(Xml, WhitespaceOnlyTextIsDroppedSoChildrenArePositional) {
  Document d;
  ASSERT_TRUE(d.parse("<a>\n  <b>x</b>\n  <c> y </c>\n  <d>   </d>\n</a>"));
  Node a = d.root();
  EXPECT_EQ(name(child_at(a, 0)), "b");
  EXPECT_EQ(name(child_at(a, 1)), "c");
  EXPECT_EQ(name(child_at(a, 2)), "d");
  // A position past the last child gives an empty handle, which tests false, and no error.
  EXPECT_FALSE(child_at(a, 3));
  EXPECT_EQ(text(child(a, "c")), " y ");  // text that is not only blanks is kept whole
  EXPECT_EQ(text(child(a, "d")), "");
  // The text of an element joins that of its descendants: "x", " y " and "".
  EXPECT_EQ(text(a), "x y ");
}

TEST(Xml, NoDtdIsReadAndNoEntityExpanded) {
  Document d;
  ASSERT_TRUE(d.parse("<!DOCTYPE a [<!ENTITY e \"boom\"><!ENTITY f SYSTEM \"/etc/passwd\">]><a>&e;&f;&amp;&#233;</a>"));
  // The two declared entities stay as they were written, while the predefined &amp; and the
  // character reference &#233; are decoded.
  EXPECT_EQ(text(d.root()), "&e;&f;&é");
}

TEST(Xml, ParseFaultReportsOffsetAndLeavesNothing) {
  Document d;
  // The fault is the </a> that meets a <c> still open.
  ParseStatus s = d.parse("<a><b>1</b><c></a>");
  EXPECT_FALSE(s.ok);
  EXPECT_GT(s.offset, 0);
  EXPECT_FALSE(d.root());
  // Plain text without a root element is refused, so an error text in place of XML is noticed at
  // the parse.
  EXPECT_FALSE(d.parse("Um Erro Ocorreu: 5 - x"));
  EXPECT_FALSE(d.parse(""));
}

TEST(Xml, ElementsByTagNameInDocumentOrder) {
  Document d;
  ASSERT_TRUE(d.parse("<T><k>1</k><T><k>2</k><T><k>3</k></T></T><x><T><k>4</k></T></x><T><k>5</k></T></T>"));
  std::string order;
  // The walk starts at the document node, so the root T counts too. child looks only at direct
  // children, so an outer T adds its own k and not those of the T elements inside it.
  for (Node n : elements_by_tag_name(d.document(), "T")) order += text(child(n, "k"));
  EXPECT_EQ(order, "12345");
  int seen = 0;
  for_each_element(d.document(), "T", [&](Node) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);  // the walk stops when asked
  EXPECT_TRUE(elements_by_tag_name(d.document(), "t").empty());  // names are case-sensitive
}

TEST(Xml, ParentRequiredChildAndEmptyHandles) {
  Document d;
  ASSERT_TRUE(d.parse("<a><b><c/></b></a>"));
  Node c = child(child(d.root(), "b"), "c");
  EXPECT_EQ(name(parent(c)), "b");
  // The root has no parent element: the result is an empty handle, not the document node.
  EXPECT_FALSE(parent(d.root()));
  // child accepts an empty handle and gives another, so look-ups can be chained and tested once at
  // the end.
  EXPECT_FALSE(child(child(d.root(), "zz"), "c"));
  EXPECT_EQ(text(Node()), "");
  try {
    required_child(d.root(), "zz");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrObjectNotSet);
  }
}

TEST(Xml, TextEqualsMatchesTheWholeText) {
  Document d;
  ASSERT_TRUE(d.parse("<a><b>Tela</b><c>_X</c></a>"));
  // The text compared runs across two elements, "Tela" and "_X"; a match must neither stop early
  // nor leave anything over.
  EXPECT_TRUE(text_equals(d.root(), "Tela_X"));
  EXPECT_FALSE(text_equals(d.root(), "Tela_"));
  EXPECT_FALSE(text_equals(d.root(), "Tela_XY"));
  EXPECT_TRUE(text_equals(child(child(d.root(), "b"), "none"), ""));
}

TEST(Xml, SetTextAndSerialiseEscape) {
  Document d;
  ASSERT_TRUE(d.parse("<a><t>old<i>x</i></t></a>"));
  // Replaces the whole content, so the <i> element goes along with the old text.
  set_text(child(d.root(), "t"), "A & B <c>");
  std::string out = d.xml();
  EXPECT_NE(out.find("<t>A &amp; B &lt;c&gt;</t>"), std::string::npos);
  Document again;
  ASSERT_TRUE(again.parse(out));
  EXPECT_EQ(text(child(again.root(), "t")), "A & B <c>");
  set_text(child(again.root(), "t"), "");
  EXPECT_EQ(text(child(again.root(), "t")), "");
}

TEST(Xml, SaveReplacesTheFileWholeAndLoadReadsItBack) {
  // The process id keeps test runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("lumetra_xml_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "doc.xml").string();
  {
    // The stream is a temporary, closed and flushed at the end of this statement, before save_file
    // replaces the file.
    std::ofstream(path) << "old";
  }
  Document d;
  ASSERT_TRUE(d.parse("<a><b>Ação</b></a>"));
  d.save_file(path);
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);  // no temporary left behind
  Document back;
  ASSERT_TRUE(back.load_file(path));
  EXPECT_EQ(text(child(back.root(), "b")), "Ação");
  fs::remove_all(dir);
}

TEST(Xml, LoadFileDecodesLatin1AndRaisesFileErrors) {
  fs::path dir = fs::temp_directory_path() / ("lumetra_xml1_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "l1.xml").string();
  {
    std::ofstream f(path, std::ios::binary);
    // The bytes e7 and e3 are "ç" and "ã" in ISO-8859-1; text returns them as UTF-8, as the
    // literal below expects.
    f << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>A\xe7\xe3o</a>";
  }
  Document d;
  ASSERT_TRUE(d.load_file(path));
  EXPECT_EQ(text(d.root()), "Ação");
  try {
    // A missing file raises an error, whereas a document that does not parse is reported by the
    // returned status.
    d.load_file((dir / "missing.xml").string());
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
  EXPECT_FALSE(file_exists((dir / "missing.xml").string()));
  EXPECT_FALSE(file_exists(dir.string()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumetra::xml
