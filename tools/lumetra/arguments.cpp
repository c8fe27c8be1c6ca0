// The host's reading of its arguments and script lines (see arguments.h).
#include "tools/lumetra/arguments.h"

#include <cctype>
#include <charconv>

#include "platform/variant/error.h"
#include "platform/variant/number_text.h"

namespace lumetra::cli {

namespace {

// Reads the text with "." as the decimal mark and rebuilds it as sign, digits, "E" and exponent,
// so the text handed to the conversion holds no decimal mark. An empty digit string becomes "0",
// as the conversion needs a digit before the "E".
Variant number_arg(const std::string& text, bool currency) {
  auto d = lumetra::parse_number(text, lumetra::NumberStyle{'.', '\0'});
  if (!d) throw UsageError{"not a number: " + text};
  std::string canonical = (d->negative ? "-" : "") + (d->digits.empty() ? "0" : d->digits) + "E" + std::to_string(d->exponent);
  Variant v(canonical);
  return currency ? Variant(lumetra::to_currency(v)) : Variant(lumetra::to_double(v));
}

// from_chars skips no blanks and takes no plus sign, and the end check refuses a tail: "12x" stops
// at the x and fails, as do an empty text and 40000 for int16_t.
template <class T> T int_arg(const std::string& text) {
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) throw UsageError{"not a whole number in range: " + text};
  return v;
}

}  // namespace

Variant parse_arg(const std::string& a) {
  auto starts = [&](const char* p) { return a.rfind(p, 0) == 0; };
  auto rest = [&](const char* p) { return a.substr(std::string(p).size()); };
  if (starts("int:")) return Variant(int_arg<int16_t>(rest("int:")));
  if (starts("long:")) return Variant(int_arg<int32_t>(rest("long:")));
  if (starts("double:")) return number_arg(rest("double:"), false);
  if (starts("cur:")) return number_arg(rest("cur:"), true);
  if (starts("bool:")) {
    std::string b = rest("bool:");
    // tolower is undefined for a negative char, hence the cast to unsigned char first.
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (b == "true" || b == "1") return Variant(true);
    if (b == "false" || b == "0") return Variant(false);
    throw UsageError{"not a Boolean: " + a};
  }
  if (starts("date:")) {
    std::string d = rest("date:");
    // This tests only the shape, hyphens at positions 4 and 7 as in 2024-01-05; to_date judges the
    // rest, and its Error becomes a UsageError.
    if (d.size() < 10 || d[4] != '-' || d[7] != '-') throw UsageError{"not an ISO date: " + d};
    try {
      return Variant(lumetra::to_date(Variant(d)));
    } catch (const Error&) {
      throw UsageError{"not an ISO date: " + d};
    }
  }
  if (starts("null:")) return Variant::null();
  if (starts("empty:")) return Variant();
  // Lets a text start with a prefix: "str:int:5" gives the text "int:5".
  if (starts("str:")) return Variant(rest("str:"));
  return Variant(a);
}

// Splits a script line into words; quoted words keep blanks, \" and \\.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A "#" counts only where a word would start; a#b stays one word.
    if (i >= line.size() || line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // A backslash before any other character is kept as it is, so "C:\dir" needs no doubling.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w.push_back(line[i++]);
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w.push_back(c);
        }
      }
      if (!closed) throw UsageError{"unclosed quote: " + line};
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w.push_back(line[i++]);
    }
    // An empty pair of quotes still adds a word, an empty one.
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace lumetra::cli
