// The output encoders: ordinary values pass unchanged, every character that
// could end a text, an attribute, a query value or a script string changes.
#include "core/encoders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lumetra {
namespace {

// Each test hands one encoder and its pairs of input and expected text to check_table, which
// compares whole strings, so escaping too much fails as surely as escaping too little. The
// encoders differ in the place their result is written to, and the expected texts follow from that
// place. A single quote becomes &#39; in HTML, %27 in a query value, \&#39; in a script string
// inside an attribute and \' in a script string inside a link.
struct Case {
  std::string input;
  std::string expected;
};

void check_table(const char* name, const std::function<std::string(std::string_view)>& encode,
                 const std::vector<Case>& cases) {
  // EXPECT_EQ lets the remaining cases run after a failure, and the brackets make an empty input
  // visible in the message.
  for (const Case& c : cases) EXPECT_EQ(encode(c.input), c.expected) << name << " of [" << c.input << "]";
}

TEST(Encoders, HtmlEscape) {
  check_table("html_escape", html_escape,
              {{"", ""},
               {"Educação Básica 2023", "Educação Básica 2023"},
               {"R$ 1.234,56", "R$ 1.234,56"},
               {"a & b", "a &amp; b"},
               {"\"><script>alert(1)</script>", "&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
               {"O'Brien", "O&#39;Brien"},
               {"&amp;", "&amp;amp;"}});
}

// An "&" stays as it is only where it starts a complete reference. "&#;" has no digits, "&1a;"
// starts its name with a digit and "&nbsp" lacks the semicolon, so each of these gets its "&"
// escaped.
TEST(Encoders, HtmlEscapeKeepingEntities) {
  check_table("html_escape_keeping_entities", html_escape_keeping_entities,
              {{"Educação", "Educação"},
               {"R$&nbsp;10,00", "R$&nbsp;10,00"},
               {"a &amp; b &#231; &#xE7; &Ccedil;", "a &amp; b &#231; &#xE7; &Ccedil;"},
               {"a & b", "a &amp; b"},
               {"&#; &#x; &; &1a; &nbsp", "&amp;#; &amp;#x; &amp;; &amp;1a; &amp;nbsp"},
               {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
               {"\"><img src=x>", "&quot;&gt;&lt;img src=x&gt;"}});
}

// Encoding works on UTF-8 bytes, so "ã" gives %C3%A3. A "%" already in the value is encoded again,
// %3B to %253B, so that one decoding returns the value as given.
TEST(Encoders, UrlValue) {
  check_table("url_value", url_value,
              {{"2023", "2023"},
               {"-1", "-1"},
               {"01.02-03_04~05", "01.02-03_04~05"},
               {"São Paulo", "S%C3%A3o%20Paulo"},
               {"a&b=c", "a%26b%3Dc"},
               {"#?%+", "%23%3F%25%2B"},
               {"'\"<>\\", "%27%22%3C%3E%5C"},
               {"x\ny", "x%0Ay"},
               {"01/02", "01%2F02"},
               // Nothing that could start a list, a scheme or a script.
               {"1;javascript:alert(document.cookie)//", "1%3Bjavascript%3Aalert%28document.cookie%29%2F%2F"},
               {"');alert(1);//", "%27%29%3Balert%281%29%3B%2F%2F"},
               {"%3B%27", "%253B%2527"},
               {"!$*,@[]`{|}^", "%21%24%2A%2C%40%5B%5D%60%7B%7C%7D%5E"}});
}

// Two layers are applied, script first and HTML second: a'b becomes a\'b and then a\&#39;b. "<" is
// already \x3C after the first layer and therefore never shows up as &lt;.
TEST(Encoders, JsStringInAttr) {
  check_table("js_string_in_attr", js_string_in_attr,
              {{"tbFilho", "tbFilho"},
               {"#F5F5F5", "#F5F5F5"},
               {"a'b", "a\\&#39;b"},
               {"a\"b", "a\\&quot;b"},
               {"a\\b", "a\\\\b"},
               {"</script>", "\\x3C/script&gt;"},
               {"l1\r\nl2", "l1\\r\\nl2"},
               {"a&b", "a&amp;b"}});
}

// A browser resolves references and then percent-decodes a javascript: link before running it. "%"
// therefore becomes %25, and "&" is escaped only where a reference would be resolved, as in &#39;
// but not in &amp=1.
TEST(Encoders, JsStringInLink) {
  check_table("js_string_in_link", js_string_in_link,
              {{"despesa.asp?ano=2023&mesinicial=1&programa=12", "despesa.asp?ano=2023&mesinicial=1&programa=12"},
               {"tbTabela_parLinha3", "tbTabela_parLinha3"},
               {"a.asp?x=S%C3%A3o", "a.asp?x=S%25C3%25A3o"},
               {"a.asp?x=O%27Brien", "a.asp?x=O%2527Brien"},
               {"x');alert(1);//", "x\\');alert(1);//"},
               {"x\" onmouseover=\"alert(1)", "x\\x22 onmouseover=\\x22alert(1)"},
               {"x</a><script>", "x\\x3C/a>\\x3Cscript>"},
               {"a\\b", "a\\\\b"},
               {"a&#39;b", "a&amp;#39;b"},
               {"a&quot;b", "a&amp;quot;b"},
               {"a&amp=1&b=2", "a&amp=1&b=2"},
               {"l1\nl2", "l1\\nl2"}});
}

// The input is a whole script, so its own single quotes must survive as string delimiters.
TEST(Encoders, ScriptInLink) {
  check_table("script_in_link", script_in_link,
              {{"location.href='pagina.asp?ano=2023&visao=2';", "location.href='pagina.asp?ano=2023&visao=2';"},
               {"location.href='a.asp?x=%27';", "location.href='a.asp?x=%2527';"},
               {"location.href=\"x\"", "location.href=&quot;x&quot;"},
               {"a<b", "a&lt;b"},
               {"a&#39;", "a&amp;#39;"}});
}

// U+2028 and U+2029 are escaped because older JavaScript engines end a line at them inside a
// string literal.
TEST(Encoders, JsonString) {
  check_table("json_string", json_string,
              {{"Educação", "Educação"},
               {"a\"b\\c", "a\\\"b\\\\c"},
               {"l1\nl2\tx\r", "l1\\nl2\\tx\\r"},
               {std::string("\x01\x1f", 2), "\\u0001\\u001f"},
               {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
               {"</script>", "</script>"}});
}

}  // namespace
}  // namespace lumetra
