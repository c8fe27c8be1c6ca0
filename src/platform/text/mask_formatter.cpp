// The mask formatter (see mask_formatter.h).
#include "platform/text/mask_formatter.h"

#include <string_view>
#include <vector>

namespace lumetra {

namespace {

// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    // Starting at one byte means even a stray continuation byte moves the loop on.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Null is caught first because to_text raises error 94 for it.
std::string text_of(const Variant& v) { return v.is_null() || v.is_empty() ? std::string() : to_text(v); }

}  // namespace

std::string MaskFormatter::format(const Variant& value, const Variant& mask) const {
  const std::string text = text_of(value);
  const std::string pattern = text_of(mask);
  if (pattern.empty()) return text;
  const std::vector<std::string_view> chars = characters(text);
  std::string out;
  size_t next = 0;
  for (std::string_view m : characters(pattern)) {
    // The test comes before the literal branch, so value "12" in mask "XX-XX" gives "12" without a
    // trailing dash.
    if (next >= chars.size()) break;
    if (m == "X") {
      out += chars[next++];
    } else {
      out += m;
    }
  }
  return out;
}

MaskFormatter& mask_formatter() {
  // Made on the thread's first call; the reference must not be used after that thread ends.
  thread_local MaskFormatter formatter;
  return formatter;
}

}  // namespace lumetra
