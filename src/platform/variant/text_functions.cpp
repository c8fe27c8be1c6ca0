// UCase, Trim and Split as the host language has them, over UTF-8 text.
#include "platform/variant/text_functions.h"

#include "platform/variant/error.h"

namespace lumetra {

std::string ucase(std::string_view s) {
  std::string out(s);
  ucase_in_place(out);
  return out;
}

void ucase_in_place(std::string& out) {
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00E0..U+00FE (but U+00F7, the division sign) have their capital
      // 0x20 below, in the same two-byte row.
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      ++i;
    }
  }
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::string();
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string split_piece(std::string_view s, char separator, size_t index) {
  if (s.empty()) throw Error(kErrSubscript);  // Split of "" has no pieces
  size_t start = 0;
  for (size_t n = 0; n < index; ++n) {
    size_t at = s.find(separator, start);
    if (at == std::string_view::npos) throw Error(kErrSubscript);
    start = at + 1;
  }
  size_t end = s.find(separator, start);
  return std::string(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::vector<std::string_view> split(std::string_view s, std::string_view separator) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(separator, start);
    if (p == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, p - start));
    start = p + separator.size();
  }
}

}  // namespace lumetra
