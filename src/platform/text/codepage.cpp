// UTF-8 to Windows-1252 and ISO-8859-1, with character references for what
// the code page lacks.
#include "platform/text/codepage.h"

#include <cstdint>
#include <cstring>

namespace lumetra {

namespace {

// Windows-1252 bytes 0x80..0x9F and the characters they hold; 0 where the
// code page defines none.
constexpr char32_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i,
// or returns U+FFFD and advances one byte on a malformed sequence.
char32_t next_code_point(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

void append_reference(std::string& out, char32_t cp) {
  out += "&#";
  out += std::to_string(static_cast<uint32_t>(cp));
  out += ';';
}

int byte_1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k) {
    if (kHigh1252[k] == cp) return 0x80 + k;
  }
  return -1;
}

template <class ToByte> void append_single_byte(std::string& out, std::string_view utf8, ToByte to_byte) {
  out.reserve(out.size() + utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      // Runs of ASCII are copied as they are, found eight bytes at a time.
      size_t j = i + 1;
      while (j + 8 <= utf8.size()) {
        uint64_t word;
        std::memcpy(&word, utf8.data() + j, 8);
        if (word & 0x8080808080808080ull) break;
        j += 8;
      }
      while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
      out.append(utf8.data() + i, j - i);
      i = j;
      continue;
    }
    char32_t cp = next_code_point(utf8, i);
    int b = to_byte(cp);
    if (b >= 0) {
      out.push_back(static_cast<char>(b));
    } else {
      append_reference(out, cp);
    }
  }
}

}  // namespace

void append_windows1252(std::string& out, std::string_view utf8) { append_single_byte(out, utf8, byte_1252); }

std::string to_windows1252(std::string_view utf8) {
  std::string out;
  append_windows1252(out, utf8);
  return out;
}

std::string from_windows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // A report is mostly ASCII, which stays as it is: whole runs of it are
    // appended at once, found eight bytes at a time.
    size_t run = i;
    while (n - run >= 8) {
      uint64_t w;
      std::memcpy(&w, bytes.data() + run, 8);
      if (w & 0x8080808080808080ull) break;
      run += 8;
    }
    while (run < n && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
    out.append(bytes.data() + i, run - i);
    if (run == n) break;
    i = run + 1;
    const unsigned char b = static_cast<unsigned char>(bytes[run]);  // 0x80 or above
    char32_t cp = b >= 0xA0 ? char32_t{b} : kHigh1252[b - 0x80];
    if (cp == 0) cp = 0xFFFD;
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

void append_latin1(std::string& out, std::string_view utf8) {
  append_single_byte(out, utf8, [](char32_t cp) { return cp <= 0xFF ? static_cast<int>(cp) : -1; });
}

std::string to_latin1(std::string_view utf8) {
  std::string out;
  append_latin1(out, utf8);
  return out;
}

namespace {

// How many bytes at the end of `s` begin a UTF-8 sequence that `s` cuts short.
size_t incomplete_tail(std::string_view s) {
  size_t n = s.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    unsigned char c = static_cast<unsigned char>(s[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return len > back ? back : 0;
  }
  return 0;
}

}  // namespace

void Latin1Stream::append(std::string& out, std::string_view piece) {
  if (!carry_.empty()) {
    // Complete the held-back sequence with the first bytes of this piece.
    size_t take = 0;
    while (take < piece.size() && take < 3 && (static_cast<unsigned char>(piece[take]) & 0xC0) == 0x80) ++take;
    carry_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    size_t cut = incomplete_tail(carry_);
    if (cut && piece.empty()) return;
    append_latin1(out, carry_);
    carry_.clear();
  }
  size_t cut = incomplete_tail(piece);
  append_latin1(out, piece.substr(0, piece.size() - cut));
  carry_.assign(piece.substr(piece.size() - cut));
}

void Latin1Stream::finish(std::string& out) {
  append_latin1(out, carry_);
  carry_.clear();
}

}  // namespace lumetra
