// The three option-list forms: exact texts for plain values, and hostile
// warehouse texts that must stay valid JSON in a Dados list and inert text
// in option elements.
#include "services/option_list_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumetra {
namespace {

using Form = OptionListWriter::Form;

TEST(OptionListWriter, DadosListExactText) {
  OptionListWriter empty(Form::Dados);
  EXPECT_EQ(empty.text(), "{ \"Dados\" : [] }");

  OptionListWriter w(Form::Dados);
  w.add("3", "MARÇO");
  w.add("4", "ABRIL");
  EXPECT_EQ(w.text(), "{ \"Dados\" : [{ \"id\": \"3\", \"text\": \"MARÇO\" },{ \"id\": \"4\", \"text\": \"ABRIL\" }] }");
}

TEST(OptionListWriter, DelimitedListExactText) {
  OptionListWriter w(Form::Delimited);
  EXPECT_EQ(w.text(), "");
  EXPECT_EQ(w.text(true), "");
  w.add("Todos", "-1");
  w.add({"1", "Câmara", "DW_LC131"});
  EXPECT_EQ(w.text(), "Todos#-1|1#Câmara#DW_LC131|");
  EXPECT_EQ(w.text(true), "Todos#-1|1#Câmara#DW_LC131");
  // Values are written as read: quotes and markup are not escaped here.
  OptionListWriter q(Form::Delimited);
  q.add("A \"B\" <C>", "1");
  EXPECT_EQ(q.text(), "A \"B\" <C>#1|");
}

TEST(OptionListWriter, OptionElementsExactText) {
  OptionListWriter w(Form::Options);
  EXPECT_EQ(w.text(), "");
  w.add_option("2025", "2025", false);
  w.add_option("2024", "2024", true);
  EXPECT_EQ(w.text(), "<option value=2025>2025</option><option value=2024 selected>2024</option>");
}

const char* const kHostile[] = {
    "Secretaria \"Nova\" <b>&amp; Cia</b>",
    "back\\slash",
    "line\nbreak\ttab\x01",
    "a' onmouseover='x",
    "x onclick=alert(1)",
    "</option><script>alert(1)</script>",
};

TEST(OptionListWriter, HostileTextsStayValidJson) {
  for (const char* text : kHostile) {
    SCOPED_TRACE(text);
    OptionListWriter w(Form::Dados);
    w.add(text, text);
    w.add("2", "plain");
    nlohmann::json doc = nlohmann::json::parse(w.text());
    ASSERT_EQ(doc["Dados"].size(), 2u);
    EXPECT_EQ(doc["Dados"][0]["id"], text);
    EXPECT_EQ(doc["Dados"][0]["text"], text);
    EXPECT_EQ(doc["Dados"][1]["text"], "plain");
  }
}

TEST(OptionListWriter, HostileTextsAreInertInOptionElements) {
  for (const char* text : kHostile) {
    SCOPED_TRACE(text);
    OptionListWriter w(Form::Options);
    w.add_option(text, text, true);
    std::string html = w.text();
    // One element, one tag each way: nothing the warehouse holds can open or
    // close a tag, or start an attribute of its own.
    EXPECT_EQ(html.find('<', 1), html.rfind("</option>"));
    EXPECT_EQ(html.find("<script"), std::string::npos);
    size_t tag_end = html.find('>');
    std::string tag = html.substr(0, tag_end);
    EXPECT_EQ(tag.find('\''), std::string::npos);
    EXPECT_EQ(tag.substr(0, 15), "<option value=\"");
    EXPECT_EQ(tag.substr(tag.size() - 10), "\" selected");
    EXPECT_EQ(tag.find('"', 15), tag.size() - 10);
  }
}

}  // namespace
}  // namespace lumetra
