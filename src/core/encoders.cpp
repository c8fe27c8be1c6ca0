// HTML, link, script and JSON encoders.
#include "core/encoders.h"

namespace lumetra {

namespace {

// The bytes a writer escapes, looked up by value: the writers below scan
// every text of every row for them.
struct ByteSet {
  // One slot per possible byte value, so a lookup needs no bounds check; constant sets such as
  // kHtmlSpecial are filled at compile time.
  bool has[256] = {};
  constexpr explicit ByteSet(std::string_view bytes) {
    // The cast matters because char may be signed: byte 0xC3 would otherwise become a negative
    // index.
    for (char c : bytes) has[static_cast<unsigned char>(c)] = true;
  }
  bool operator()(char c) const { return has[static_cast<unsigned char>(c)]; }
};

// Must list the same characters as the switch in append_html_escaped. That switch has no default,
// so a byte added only here would vanish from the output, and a case added only there would never
// be reached.
constexpr ByteSet kHtmlSpecial("&<>\"'");

}  // namespace

void append_html_escaped(std::string& out, std::string_view s) {
  // Runs of plain characters are appended whole.
  size_t i = 0;
  // Each pass copies one plain run and then one escaped character. For "a<b" the first pass writes
  // "a" and "&lt;" and sets i to 2; the second writes "b" and stops.
  while (i < s.size()) {
    size_t j = i;
    while (j < s.size() && !kHtmlSpecial(s[j])) ++j;
    out.append(s.data() + i, j - i);
    // The run reached the end, so there is no s[j] left to look at.
    if (j == s.size()) break;
    switch (s[j]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
    }
    i = j + 1;
  }
}

void append_cell_text(std::string& out, std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t bar = s.find('|', i);
    // The text is escaped between the bars and "&#124;" is added afterwards, so the "&" of that
    // reference is not escaped again. For "a||b" the middle piece is empty and the result is
    // "a&#124;&#124;b".
    append_html_escaped(out, s.substr(i, bar == std::string_view::npos ? std::string_view::npos : bar - i));
    if (bar == std::string_view::npos) break;
    out += "&#124;";
    i = bar + 1;
  }
}

std::string cell_text_escape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  append_cell_text(out, s);
  return out;
}

std::string html_escape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  append_html_escaped(out, s);
  return out;
}

namespace {

// Length of the character reference at s[i] ("&name;", "&#123;", "&#x1F;"),
// or 0 when there is none.
size_t reference_length(std::string_view s, size_t i) {
  // Only the form is checked, not whether the name or number exists: "&foo;" counts and gives 5.
  // For "&#231;" the digits start at i + 2, j stops on the ";" at i + 5, and the result is 6.
  size_t j = i + 1;
  auto is_alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  auto is_hex = [](char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9'); };
  if (j < s.size() && s[j] == '#') {
    ++j;
    bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
    if (hex) ++j;
    size_t digits = j;
    while (j < s.size() && (hex ? is_hex(s[j]) : (s[j] >= '0' && s[j] <= '9'))) ++j;
    // "&#;" and "&#x;" carry no digits, so their "&" is treated as ordinary text.
    if (j == digits) return 0;
  } else {
    if (j >= s.size() || !((s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z'))) return 0;
    while (j < s.size() && is_alnum(s[j])) ++j;
  }
  return j < s.size() && s[j] == ';' ? j + 1 - i : 0;
}

}  // namespace

std::string html_escape_keeping_entities(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  size_t i = 0;
  while (i < s.size()) {
    size_t ref = s[i] == '&' ? reference_length(s, i) : 0;
    if (ref) {
      // The whole reference is copied and stepped over, so "&amp; & x" becomes "&amp; &amp; x".
      out.append(s.substr(i, ref));
      i += ref;
    } else {
      append_html_escaped(out, s.substr(i, 1));
      ++i;
    }
  }
  return out;
}

void append_xml_text_escaped(std::string& out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
}

void append_url_value(std::string& out, std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  for (char ch : s) {
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index into hex. The UTF-8 bytes C3 A7
    // come out as "%C3%A7".
    unsigned char c = static_cast<unsigned char>(ch);
    // Only the unreserved characters stay: nothing in a value can end it,
    // start a list (";"), a scheme (":") or a path ("/"), or close a script.
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
}

std::string url_value(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_url_value(out, s);
  return out;
}

std::string js_string(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    // Input characters are examined once and the output is never rescanned, so the backslashes
    // added here are not doubled.
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '<': out += "\\x3C"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The order mirrors the browser, which decodes the attribute before the script is read. A "'"
// becomes "\'" and then "\&#39;"; escaping in the other order would leave the script with a bare
// quote.
std::string js_string_in_attr(std::string_view s) { return html_escape(js_string(s)); }

namespace {

// True when the "&" at s[i] would be read as a character reference inside an
// attribute: "&#..." or "&name;".
bool starts_reference(std::string_view s, size_t i) {
  if (i + 1 >= s.size()) return false;
  if (s[i + 1] == '#') return true;
  // The name must be closed by ";": "&lt;" gives true, while in "&id=3" the scan stops at "=" and
  // gives false.
  size_t j = i + 1;
  while (j < s.size() && ((s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z') || (s[j] >= '0' && s[j] <= '9'))) ++j;
  return j > i + 1 && j < s.size() && s[j] == ';';
}

// Keep in step with the switch in append_js_string_in_link, which also has no default and would
// drop an unlisted character.
constexpr ByteSet kLinkSpecial("\\'\"<\n\r%&");

bool plain_in_link(char c) { return !kLinkSpecial(c); }

}  // namespace

void append_js_string_in_link(std::string& out, std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i;
    while (j < s.size() && plain_in_link(s[j])) ++j;
    out.append(s.data() + i, j - i);
    if (j == s.size()) break;
    switch (s[j]) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      // Written as \x22 because a backslash before a raw quote would not stop it from ending a
      // double-quoted href.
      case '"': out += "\\x22"; break;
      case '<': out += "\\x3C"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '%': out += "%25"; break;
      // The look-ahead sees only s. A caller that appends a link in pieces must not cut between an
      // "&" and the letters, digits or ";" after it, or the decision can differ.
      case '&': out += starts_reference(s, j) ? "&amp;" : "&"; break;
    }
    i = j + 1;
  }
}

std::string js_string_in_link(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  append_js_string_in_link(out, s);
  return out;
}

std::string script_in_link(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  // The input is code, so its single quotes and backslashes must pass through unchanged for its
  // own string literals to keep working.
  for (size_t i = 0; i < s.size(); ++i) {
    switch (s[i]) {
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '%': out += "%25"; break;
      case '&': out += starts_reference(s, i) ? "&amp;" : "&"; break;
      default: out.push_back(s[i]);
    }
  }
  return out;
}

std::string json_string(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  append_json_string(out, s);
  return out;
}

void append_json_string(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  size_t run = 0;  // start of the bytes not yet written, all plain
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c != 0xE2) continue;
    // 0xE2 also starts ordinary characters, such as the euro sign (E2 82 AC), which stay in the
    // current run. The length test comes first so a truncated sequence at the end is not read
    // past.
    if (c == 0xE2 && !(i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))) {
      continue;
    }
    out.append(s.data() + run, i - run);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case 0xE2:
        // U+2028 and U+2029 end a line in older script engines.
        out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        // Steps over two bytes of the three-byte sequence; the loop's own increment passes the
        // third, and run then starts right behind it.
        i += 2;
        break;
      default:
        out += "\\u00";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
    run = i + 1;
  }
  // Writes the tail after the last escape, or the whole text when nothing needed escaping.
  out.append(s.data() + run, s.size() - run);
}

}  // namespace lumetra
