// The quick reader. The pieces are first checked to be UTF-8 without control
// characters (libxml2 reads anything else in its own ways, even switching to
// Latin-1), then read token by token with a stack of the open elements that
// follows libxml2's own: the start tags that close open elements, the end
// tags it drops or lets close what lies above their element, and the end of
// the text closing what is still open (the table model's notes leave rows
// open inside header cells, which libxml2 closes in its way).
#include "platform/exporter/quick_html.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

namespace lumetra::exporter {

std::optional<std::string_view> QuickAttributes::get(std::string_view name) const {
  for (size_t i = 0; i < count_; ++i) {
    if (items_[i].name.size() == name.size() && strncasecmp(items_[i].name.data(), name.data(), name.size()) == 0) {
      return items_[i].value;
    }
  }
  return std::nullopt;
}

namespace {

// The elements the quick reader knows, in lower case as libxml2 names them,
// with what libxml2 does with them beside plain nesting: the start tags that
// close one while it is the innermost open element (a new row closes the
// open cell and row), and the priority of its end tag (an end tag does not
// close an element of higher priority above it, and is then dropped).
enum Name : uint8_t {
  kTable, kThead, kTbody, kTfoot, kTr, kTd, kTh, kDiv, kCenter, kA, kB, kI, kU, kEm, kStrong, kSpan, kFont,
  kSmall, kSup, kSub, kNobr, kLabel, kBr, kImg,
};

constexpr uint32_t bit(Name n) { return uint32_t(1) << n; }

struct Element {
  const char* name;
  uint32_t closed_by;  // start tags that close it
  uint8_t priority;
  bool empty;          // holds nothing: its start tag is its end
};

constexpr uint32_t kSections = bit(kTbody) | bit(kTfoot);
constexpr uint32_t kCells = bit(kTd) | bit(kTh);
constexpr Element kElements[] = {
    {"table", 0, 190, false},
    {"thead", kSections, 180, false},
    {"tbody", kSections, 180, false},
    {"tfoot", bit(kTbody), 180, false},
    {"tr", kSections | bit(kTr), 170, false},
    {"td", kSections | bit(kTr) | kCells, 160, false},
    {"th", kSections | bit(kTr) | kCells, 160, false},
    {"div", 0, 150, false},
    {"center", 0, 100, false},
    {"a", bit(kTable) | kCells | bit(kA), 100, false},
    {"b", kCells | bit(kCenter), 100, false},
    {"i", kCells | bit(kCenter), 100, false},
    {"u", kCells, 100, false},
    {"em", 0, 100, false},
    {"strong", 0, 100, false},
    {"span", kCells, 100, false},
    {"font", kCells | bit(kCenter), 100, false},
    {"small", 0, 100, false},
    {"sup", 0, 100, false},
    {"sub", 0, 100, false},
    {"nobr", 0, 100, false},
    {"label", 0, 100, false},
    {"br", 0, 100, true},
    {"img", 0, 100, true},
};

// The element called `name` (any case), or -1. Looked up for every tag.
int element_named(std::string_view name) {
  char lower[8];
  if (name.empty() || name.size() > sizeof lower) return -1;
  for (size_t k = 0; k < name.size(); ++k) {
    char c = name[k];
    lower[k] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
  }
  for (size_t i = 0; i < std::size(kElements); ++i) {
    const char* e = kElements[i].name;
    if (e[0] == lower[0] && std::strlen(e) == name.size() && std::memcmp(e, lower, name.size()) == 0) return int(i);
  }
  return -1;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// libxml2's blanks between tokens; its HTML parser keeps a carriage return
// as it stands in text and in quoted values, as it does a line feed.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_' || c == ':' || c == '.' || c == '-'; }

// Whether `s` is UTF-8 without control characters (tab, line feed and
// carriage return aside), C1 controls or the non-characters U+FFFE and
// U+FFFF.
bool plain_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // Eight ASCII bytes at a time, none below a blank.
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      constexpr uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
      if ((w & kHigh) != 0 || ((w - kOnes * 0x20) & ~w & kHigh) != 0) break;
      p += 8;
    }
    if (p == end) break;
    unsigned char c = *p;
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      ++p;
      continue;
    }
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      if (c == 0xC2) lo = 0xA0;  // no C1 controls
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (size_t(end - p) <= n || p[1] < lo || p[1] > hi) return false;
    for (size_t k = 2; k <= n; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
    }
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) return false;
    p += n + 1;
  }
  return true;
}

// Whether the reader looks up attribute `name`.
bool looked_up(std::string_view name) {
  for (std::string_view wanted : {"id", "colspan", "rowspan"}) {
    if (name.size() == wanted.size() && strncasecmp(name.data(), wanted.data(), name.size()) == 0) return true;
  }
  return false;
}

// The character of a numeric reference ("124", "x7C") as UTF-8 in `out`;
// its length, or 0 for none or for a control character (which libxml2 drops
// or keeps in its own ways).
size_t character_reference(std::string_view digits, char* out) {
  uint32_t c = 0;
  const bool hex = digits[0] == 'x' || digits[0] == 'X';
  if (hex) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 7) return 0;
  for (char d : digits) {
    uint32_t v;
    if (is_digit(d)) {
      v = uint32_t(d - '0');
    } else if (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F'))) {
      v = uint32_t((d | 0x20) - 'a' + 10);
    } else {
      return 0;
    }
    c = c * (hex ? 16 : 10) + v;
  }
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) {
    return 0;
  }
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (c >> 18));
  out[1] = char(0x80 | ((c >> 12) & 0x3F));
  out[2] = char(0x80 | ((c >> 6) & 0x3F));
  out[3] = char(0x80 | (c & 0x3F));
  return 4;
}

// The text an entity stands for, for the few the table model writes.
std::string_view entity_text(std::string_view name) {
  if (name == "amp") return "&";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "quot") return "\"";
  if (name == "nbsp") return "\xC2\xA0";
  return {};
}

}  // namespace

class QuickScanner {
 public:
  explicit QuickScanner(QuickHtmlSink& sink) : sink_(sink) {}

  // Reads one piece; a token may not run across pieces (text may).
  bool read(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
      if (s[i] == '<') {
        if (!tag(s, i)) return false;
        continue;
      }
      // A run of text, up to the next tag or entity.
      size_t stop = i;
      while (stop < n && s[stop] != '<' && s[stop] != '&') ++stop;
      if (stop > i && !text(s.substr(i, stop - i))) return false;
      i = stop;
      if (i < n && s[i] == '&' && !reference(s, i)) return false;
    }
    return true;
  }

 private:
  static constexpr size_t kMaxDepth = 64;
  static constexpr size_t kMaxName = 99;  // libxml2 cuts longer names

  // Reads the reference at s[i] ('&') into the text and moves i past it.
  bool reference(std::string_view s, size_t& i) {
    size_t semi = s.find(';', i + 1);
    if (semi == std::string_view::npos || semi - i > 10) return false;
    std::string_view name = s.substr(i + 1, semi - i - 1);
    i = semi + 1;
    if (name.size() >= 2 && name[0] == '#') {
      char utf8[4];
      size_t len = character_reference(name.substr(1), utf8);
      return len > 0 && text(std::string_view(utf8, len));
    }
    std::string_view t = entity_text(name);
    return !t.empty() && text(t);
  }

  bool text(std::string_view t) {
    if (!started_) {
      // libxml2 skips blanks before the first tag and opens a paragraph
      // for any other text there.
      for (char c : t) {
        if (!is_blank(c)) return false;
      }
      return true;
    }
    sink_.text(t);
    return true;
  }

  // Reads the tag at s[i] ('<') and moves i past it.
  bool tag(std::string_view s, size_t& i) {
    const size_t n = s.size();
    size_t p = i + 1;
    const bool closing = p < n && s[p] == '/';
    if (closing) ++p;
    if (p >= n || !is_letter(s[p])) return false;
    size_t name_start = p;
    while (p < n && is_name_char(s[p])) ++p;
    const int found = element_named(s.substr(name_start, p - name_start));
    if (found < 0) return false;
    const uint8_t id = uint8_t(found);
    const Element& e = kElements[id];
    if (closing) {
      while (p < n && is_blank(s[p])) ++p;
      if (p >= n || s[p] != '>') return false;
      i = p + 1;
      close(id);
      return true;
    }
    attributes_.count_ = 0;
    bool self_closed = false;
    while (true) {
      while (p < n && is_blank(s[p])) ++p;
      if (p >= n) return false;
      if (s[p] == '>') {
        ++p;
        break;
      }
      const bool slash_end = s[p] == '/' && p + 1 < n && s[p + 1] == '>';
      if (slash_end) {
        p += 2;
        self_closed = true;
        break;
      }
      if (!(is_letter(s[p]) || s[p] == '_' || s[p] == ':' || s[p] == '.')) {
        // Not an attribute: libxml2 drops it up to the next blank or the
        // end of the tag.
        while (p < n && !is_blank(s[p]) && s[p] != '>' && !(s[p] == '/' && p + 1 < n && s[p + 1] == '>')) ++p;
        continue;
      }
      size_t an = p;
      while (p < n && is_name_char(s[p])) ++p;
      if (p - an > kMaxName) return false;
      std::string_view name = s.substr(an, p - an), value;
      size_t after_name = p;
      while (p < n && is_blank(s[p])) ++p;
      if (p < n && s[p] == '=') {
        ++p;
        while (p < n && is_blank(s[p])) ++p;
        if (p >= n) return false;
        if (s[p] == '"' || s[p] == '\'') {
          size_t close = s.find(s[p], p + 1);
          if (close == std::string_view::npos) return false;
          value = s.substr(p + 1, close - p - 1);
          p = close + 1;
        } else {
          // Unquoted, up to a blank or the end of the tag.
          size_t v = p;
          while (p < n && !is_blank(s[p]) && s[p] != '>') ++p;
          if (p >= n) return false;
          value = s.substr(v, p - v);
        }
        // The reader looks these up; their entities would need decoding.
        if (value.find('&') != std::string_view::npos && looked_up(name)) return false;
      } else {
        p = after_name;
      }
      if (attributes_.count_ == QuickAttributes::kMax) return false;
      attributes_.items_[attributes_.count_++] = {name, value};
    }
    i = p;
    started_ = true;
    while (depth_ > 0 && (kElements[stack_[depth_ - 1]].closed_by & (uint32_t(1) << id))) pop();
    sink_.start(e.name, attributes_);
    if (e.empty || self_closed) {
      sink_.end(e.name);
      return true;
    }
    if (depth_ == kMaxDepth) return false;
    stack_[depth_++] = id;
    return true;
  }

  // An end tag: it closes its element and every one above it, unless it is
  // not open or one above it has a higher priority.
  void close(uint8_t id) {
    size_t at = depth_;
    while (at > 0 && stack_[at - 1] != id) {
      if (kElements[stack_[at - 1]].priority > kElements[id].priority) return;
      --at;
    }
    if (at == 0) return;
    while (depth_ >= at) pop();
  }

  void pop() {
    --depth_;
    sink_.end(kElements[stack_[depth_]].name);
  }

 public:
  // The end of the text closes every element still open.
  void finish() {
    while (depth_ > 0) pop();
  }

 private:
  QuickHtmlSink& sink_;
  uint8_t stack_[kMaxDepth];
  size_t depth_ = 0;
  bool started_ = false;
  QuickAttributes attributes_;
};

bool quick_html_read(std::initializer_list<std::string_view> pieces, QuickHtmlSink& sink) {
  for (std::string_view piece : pieces) {
    if (!plain_utf8(piece)) return false;
  }
  QuickScanner scanner(sink);
  for (std::string_view piece : pieces) {
    if (!scanner.read(piece)) return false;
  }
  scanner.finish();
  return true;
}

}  // namespace lumetra::exporter
