// The streaming re-indenter. It follows the layout rules of pugixml's
// indented writer, which FormataXML uses, node by node: before an element,
// comment or processing instruction comes a line break and the indent of its
// depth unless it follows text; text and CDATA are written where they stand
// and keep the next node (or the parent's closing tag) on their line. The one
// look-ahead is an open start tag, which becomes "<a />" when its element
// turns out to have no child.
//
// Two things libxml2 reports otherwise than pugixml reads them: the data of a
// processing instruction, where pugixml keeps the bytes as written (a CR
// stays a CR) and libxml2 makes line ends LF; and CDATA sections that follow
// each other with nothing between, which libxml2 joins into one node and
// pugixml keeps apart. So the bytes the reader is fed also pass a small
// scanner that keeps each instruction's raw data and each run of adjacent
// CDATA sections, and the writer takes those.
//
// Most bodies hold nothing but elements, attributes and text, and for them
// building the reader's nodes costs more than the rest of an extract. A
// quick pass reads those bytes itself and follows the same rules; at the
// first thing it does not take, the output starts again from the reader.
#include "platform/xml/stream_indent.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace lumetra::xml {

namespace {

constexpr unsigned kNewline = 1;
constexpr unsigned kIndent = 2;

// The bytes that escaping may replace: in text and in attribute values.
constexpr std::array<bool, 256> special_bytes(bool attribute) {
  std::array<bool, 256> t{};
  for (int c = 0; c < 32; ++c) t[c] = true;
  t['&'] = t['<'] = true;
  t[attribute ? '"' : '>'] = true;
  return t;
}
constexpr std::array<bool, 256> kTextSpecial = special_bytes(false), kAttributeSpecial = special_bytes(true);

class Writer {
 public:
  explicit Writer(const std::function<void(std::string_view)>& out) : out_(out) { buf_.reserve(kChunk + 4096); }

  void put(std::string_view s) {
    buf_.append(s);
    if (buf_.size() >= kChunk) flush();
  }
  void put(char c) { buf_.push_back(c); }
  void put(size_t n, char c) { buf_.append(n, c); }
  void flush() {
    if (!buf_.empty()) out_(buf_);
    flushed_ |= !buf_.empty();
    buf_.clear();
  }
  // Whether `out` has received anything.
  bool flushed() const { return flushed_; }

  // Text as pugixml escapes it: in text "&", "<", ">" and control characters
  // other than tab and line ends; in attribute values "&", "<", '"' and every
  // control character.
  void escaped(std::string_view text, bool attribute) {
    const char* s = text.data();
    const char* end = s + text.size();
    const char* run = s;
    const auto& special = attribute ? kAttributeSpecial : kTextSpecial;
    for (; s < end; ++s) {
      unsigned char c = static_cast<unsigned char>(*s);
      if (!special[c]) continue;
      const char* rep = nullptr;
      char ref[6];
      if (c == '&') rep = "&amp;";
      else if (c == '<') rep = "&lt;";
      else if (c == '>' && !attribute) rep = "&gt;";
      else if (c == '"' && attribute) rep = "&quot;";
      else if (c < 32 && (attribute || (c != '\t' && c != '\n' && c != '\r'))) {
        ref[0] = '&', ref[1] = '#', ref[2] = static_cast<char>('0' + c / 10), ref[3] = static_cast<char>('0' + c % 10);
        ref[4] = ';', ref[5] = 0;
        rep = ref;
      }
      if (!rep) continue;
      buf_.append(run, static_cast<size_t>(s - run));
      buf_.append(rep);
      run = s + 1;
    }
    buf_.append(run, static_cast<size_t>(s - run));
    if (buf_.size() >= kChunk) flush();
  }

 private:
  static constexpr size_t kChunk = 1 << 16;
  const std::function<void(std::string_view)>& out_;
  std::string buf_;
  bool flushed_ = false;
};

// The layout both passes follow, node by node: where a node's line starts,
// when a child closes an open start tag, how an element ends, and the last
// line end.
class Layout {
 public:
  explicit Layout(Writer& w) : w_(w) {}

  int depth() const { return depth_; }
  int elements() const { return elements_; }
  // No element is open: text here would be loose beside the root.
  bool outside_root() const { return depth_ == 0 && !start_open_; }

  // Before any child node is written: an open start tag takes its ">".
  void child_follows() {
    if (!start_open_) return;
    w_.put('>');
    start_open_ = false;
    ++depth_;
  }
  // Counts an element about to start; false for a second top-level one.
  bool count_element() { return depth_ != 0 || ++elements_ == 1; }
  // "<name", on a line of its own, once child_follows() has run.
  void start_tag(std::string_view name) {
    line();
    w_.put('<');
    w_.put(name);
  }
  void attribute(std::string_view name, std::string_view value) {
    w_.put(' ');
    w_.put(name);
    w_.put("=\"");
    w_.escaped(value, true);
    w_.put('"');
  }
  // After the attributes: " />" for an empty element, else left open.
  void end_start_tag(bool empty) {
    if (empty) w_.put(" />");
    else start_open_ = true;
    flags_ = kNewline | kIndent;
  }
  void end_tag(std::string_view name) {
    if (start_open_) {
      w_.put(" />");
      start_open_ = false;
    } else {
      --depth_;
      line();
      w_.put("</");
      w_.put(name);
      w_.put('>');
    }
    flags_ = kNewline | kIndent;
  }
  // Text, on the line it shares with what surrounds it.
  void text(std::string_view t) {
    child_follows();
    w_.escaped(t, false);
    after_inline();
  }
  // A comment or instruction on a line of its own: opened here, its bytes
  // written by the caller, then after_own_line().
  void own_line() {
    child_follows();
    line();
  }
  void after_own_line() { flags_ = kNewline | kIndent; }
  // After CDATA or text: the next node stays on this line.
  void after_inline() { flags_ = 0; }
  void finish() {
    if (flags_ & kNewline) w_.put('\n');
  }

 private:
  void line() {
    if (flags_ & kNewline) w_.put('\n');
    if ((flags_ & kIndent) && depth_ > 0) w_.put(static_cast<size_t>(depth_), '\t');
  }

  Writer& w_;
  unsigned flags_ = kIndent;
  int depth_ = 0;
  bool start_open_ = false;  // "<name attrs" written, ">" or " />" not yet
  int elements_ = 0;         // top-level elements seen
};

std::string_view sv(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

void on_error(void* failed, xmlErrorPtr error) {
  // Namespace mistakes are recoverable errors; only a fatal one means the
  // text is not well-formed.
  if (error && error->level == XML_ERR_FATAL) *static_cast<bool*>(failed) = true;
}

// pugixml takes "<?xml" in any case, anywhere, for a declaration and drops it.
bool is_declaration(std::string_view target) {
  return target.size() == 3 && (target[0] | ' ') == 'x' && (target[1] | ' ') == 'm' && (target[2] | ' ') == 'l';
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// `s` with CR LF and a lone CR made LF, as an XML reader sees line ends.
std::string with_lf_line_ends(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') out.push_back(s[i]);
    else if (i + 1 >= s.size() || s[i + 1] != '\n') out.push_back('\n');
  }
  return out;
}

// One processing instruction's data as written, and whether anything at all
// followed its target ("<?a?>" has no data, "<?a ?>" an empty one).
struct RawPi {
  bool has_data = false;
  std::string data;
};

// Finds the processing instructions and CDATA sections in the bytes of a
// document, fed in pieces, as pugixml reads them: an instruction from "<?"
// to the first "?>", outside comments, CDATA sections and quoted attribute
// values; a section from "<![CDATA[" to the first "]]>". Only what a
// well-formed document holds needs to come out right; for anything else the
// reader fails and the output is thrown away.
class PiScanner {
 public:
  void feed(const char* p, size_t n) {
    for (const char* end = p + n; p < end; ++p) step(*p);
  }
  // The next instruction in document order, declarations left out.
  bool next(RawPi& out) {
    if (found_.empty()) return false;
    out = std::move(found_.front());
    found_.pop_front();
    return true;
  }
  // The next run of CDATA sections with nothing between them, each as
  // written, in document order.
  bool next(std::vector<std::string>& out) {
    if (cdata_runs_.empty()) return false;
    out = std::move(cdata_runs_.front());
    cdata_runs_.pop_front();
    return true;
  }
  bool drained() const { return found_.empty() && cdata_runs_.empty(); }

 private:
  enum State { kText, kOpen, kTag, kQuoted, kBang, kComment, kCdata, kDecl, kPi };

  void step(char c) {
    ++since_cdata_;
    switch (state_) {
      case kText:
        if (c == '<') state_ = kOpen;
        break;
      case kOpen:
        if (c == '?') {
          state_ = kPi;
          raw_.clear();
        } else if (c == '!') {
          state_ = kBang;
          mark_.clear();
        } else {
          state_ = c == '>' ? kText : kTag;
        }
        break;
      case kTag:
        if (c == '"' || c == '\'') quote_ = c, state_ = kQuoted;
        else if (c == '>') state_ = kText;
        break;
      case kQuoted:
        if (c == quote_) state_ = kTag;
        break;
      case kBang: {
        mark_.push_back(c);
        constexpr std::string_view comment = "--", cdata = "[CDATA[";
        if (mark_ == comment) state_ = kComment, run_ = 0;
        else if (mark_ == cdata) state_ = kCdata, run_ = 0, raw_.clear();
        else if (comment.substr(0, mark_.size()) != mark_ && cdata.substr(0, mark_.size()) != mark_)
          state_ = c == '>' ? kText : kDecl;
        break;
      }
      case kComment:  // ends at "-->"
        if (c == '>' && run_ >= 2) state_ = kText;
        run_ = c == '-' ? run_ + 1 : 0;
        break;
      case kCdata:  // ends at "]]>"
        if (c == '>' && run_ >= 2) {
          finish_cdata();
          state_ = kText;
        } else {
          raw_.push_back(c);
        }
        run_ = c == ']' ? run_ + 1 : 0;
        break;
      case kDecl:  // a DOCTYPE, which the reader refuses anyway
        if (c == '>') state_ = kText;
        break;
      case kPi:
        if (c == '>' && !raw_.empty() && raw_.back() == '?') {
          raw_.pop_back();
          finish_pi();
          state_ = kText;
        } else {
          raw_.push_back(c);
        }
        break;
    }
  }

  void finish_pi() {
    size_t target = 0;
    while (target < raw_.size() && !is_blank(raw_[target]) && raw_[target] != '?') ++target;
    if (is_declaration(std::string_view(raw_).substr(0, target))) return;
    RawPi pi;
    pi.has_data = target < raw_.size();
    size_t data = target;
    while (data < raw_.size() && is_blank(raw_[data])) ++data;
    pi.data = raw_.substr(data);
    found_.push_back(std::move(pi));
  }

  void finish_cdata() {
    raw_.resize(raw_.size() - 2);  // the "]]" of "]]>"
    // "<![CDATA[" is all that came since the last section ended.
    bool adjacent = since_cdata_ == raw_.size() + 3 + 9;
    if (!adjacent || cdata_runs_.empty()) cdata_runs_.emplace_back();
    cdata_runs_.back().push_back(std::move(raw_));
    raw_.clear();
    since_cdata_ = 0;
  }

  State state_ = kText;
  char quote_ = 0;
  int run_ = 0;
  size_t since_cdata_ = 1 << 20;  // bytes since the last CDATA section ended
  std::string mark_, raw_;
  std::deque<RawPi> found_;
  std::deque<std::vector<std::string>> cdata_runs_;
};

// The reader's input: the file's bytes, seen by the scanner on the way.
struct Input {
  FILE* file = nullptr;
  PiScanner scanner;
};

int read_input(void* context, char* buffer, int len) {
  auto* in = static_cast<Input*>(context);
  size_t n = fread(buffer, 1, static_cast<size_t>(len), in->file);
  if (n == 0 && ferror(in->file)) return -1;
  in->scanner.feed(buffer, n);
  return static_cast<int>(n);
}


// The quick pass. It reads documents of plain elements, attributes and text
// and lays them out as the reader-driven pass below does, event for event,
// without building nodes. It accepts only what libxml2 is sure to accept and
// report the same way: ASCII names without a colon or an "xml" prefix,
// attribute values free of references, "<", "&" and control characters,
// text whose only references are the five predefined entities, valid UTF-8
// without C0 or C1 controls (tab and line ends aside) or DEL, and no
// comments, instructions, CDATA sections, declarations or DOCTYPE. On
// anything else it answers Unsure and the reader decides; it never decides
// that a document is not well-formed.
enum class Quick { Done, Unsure };

// Byte classes: name start, name character, and bytes that text copies as
// they stand (printable ASCII but "&", ">" and "<"; tab; LF).
constexpr unsigned char kNameStart = 1, kNameChar = 2, kPlainText = 4;

constexpr std::array<unsigned char, 256> byte_classes() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alpha || c == '_') t[c] |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') t[c] |= kNameChar;
    if ((c >= 0x20 && c < 0x7F && c != '&' && c != '>' && c != '<') || c == '\t' || c == '\n') t[c] |= kPlainText;
  }
  return t;
}
constexpr std::array<unsigned char, 256> kClass = byte_classes();

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of the UTF-8 sequence of a character XML allows at `p` (a lead
// byte of 0x80 or above), or 0 when it is not one or is a C1 control.
size_t utf8_length(const unsigned char* p, const unsigned char* end) {
  auto cont = [&](size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
  unsigned char c = p[0];
  if (c >= 0xC2 && c <= 0xDF) return cont(1) && !(c == 0xC2 && p[1] < 0xA0) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;                             // overlong
    if (c == 0xED && p[1] >= 0xA0) return 0;                            // surrogate
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) return 0;  // U+FFFE, U+FFFF
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return 0;
    return 4;
  }
  return 0;
}

class QuickPass {
 public:
  QuickPass(FILE* file, Writer& w) : file_(file), layout_(w), buf_(kRead) {}

  Quick run() {
    for (;;) {
      if (pos_ == end_ && !more()) break;
      if (buf_[pos_] == '<') {
        size_t next = 0;
        Quick q = markup(next);
        if (q == Quick::Unsure) return q;
        if (next == 0) {  // the markup runs past what is read
          if (!more()) return Quick::Unsure;
          continue;
        }
        pos_ = next;
      } else {
        const void* lt = std::memchr(buf_.data() + pos_, '<', end_ - pos_);
        if (!lt && more()) continue;
        size_t stop = lt ? static_cast<size_t>(static_cast<const char*>(lt) - buf_.data()) : end_;
        if (text(std::string_view(buf_.data() + pos_, stop - pos_)) == Quick::Unsure) return Quick::Unsure;
        pos_ = stop;
      }
    }
    if (failed_read_ || layout_.elements() != 1 || !names_.empty()) return Quick::Unsure;
    layout_.finish();
    return Quick::Done;
  }

 private:
  static constexpr size_t kRead = 1 << 16;
  static constexpr int kMaxDepth = 200;     // well inside libxml2's limit
  static constexpr size_t kMaxName = 1000;  // likewise

  // Keeps the bytes from pos_ on and reads more after them, growing the
  // buffer when they fill it. False at the end of the file.
  bool more() {
    if (eof_) return false;
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    if (end_ + kRead / 2 > buf_.size()) buf_.resize(buf_.size() * 2);
    size_t n = fread(buf_.data() + end_, 1, buf_.size() - end_, file_);
    if (n == 0) {
      eof_ = true;
      failed_read_ = ferror(file_) != 0;
      return false;
    }
    end_ += n;
    return true;
  }

  // A name at `p`, its length in `n`; false when there is none we take.
  bool name_at(size_t p, size_t& n) const {
    n = 0;
    if (p >= end_ || !(kClass[static_cast<unsigned char>(buf_[p])] & kNameStart)) return false;
    size_t q = p + 1;
    while (q < end_ && (kClass[static_cast<unsigned char>(buf_[q])] & kNameChar)) ++q;
    n = q - p;
    // A name cut by the end of what is read is taken again whole.
    return n <= kMaxName && !(n >= 3 && (buf_[p] | ' ') == 'x' && (buf_[p + 1] | ' ') == 'm' &&
                              (buf_[p + 2] | ' ') == 'l');
  }

  // One tag at pos_ ("<"). Sets `next` past it, or leaves it 0 when the tag
  // is not all read yet.
  Quick markup(size_t& next) {
    size_t p = pos_ + 1, n = 0;
    if (p >= end_) return Quick::Done;
    if (buf_[p] == '/') return end_tag(p + 1, next);
    if (!name_at(p, n)) return p + n >= end_ && n < kMaxName ? Quick::Done : Quick::Unsure;
    std::string_view name(buf_.data() + p, n);
    p += n;
    attributes_.clear();
    for (;;) {
      size_t spaced = p;
      while (p < end_ && is_space(buf_[p])) ++p;
      if (p >= end_) return Quick::Done;
      if (buf_[p] == '>' || buf_[p] == '/') {
        bool empty = buf_[p] == '/';
        if (empty && (p + 1 >= end_ || buf_[p + 1] != '>')) return p + 1 >= end_ ? Quick::Done : Quick::Unsure;
        next = p + (empty ? 2 : 1);
        return start_tag(name, empty);
      }
      if (p == spaced || attributes_.size() >= 64) return Quick::Unsure;
      if (!name_at(p, n)) return p + n >= end_ ? Quick::Done : Quick::Unsure;
      std::string_view attribute(buf_.data() + p, n);
      if (p + n >= end_) return Quick::Done;
      p += n;
      while (p < end_ && is_space(buf_[p])) ++p;
      if (p >= end_) return Quick::Done;
      if (buf_[p++] != '=') return Quick::Unsure;
      while (p < end_ && is_space(buf_[p])) ++p;
      if (p >= end_) return Quick::Done;
      char quote = buf_[p++];
      if (quote != '"' && quote != '\'') return Quick::Unsure;
      const void* close = std::memchr(buf_.data() + p, quote, end_ - p);
      if (!close) return Quick::Done;
      size_t stop = static_cast<size_t>(static_cast<const char*>(close) - buf_.data());
      std::string_view value(buf_.data() + p, stop - p);
      if (!plain_value(value)) return Quick::Unsure;
      for (const auto& [other, v] : attributes_)
        if (other == attribute) return Quick::Unsure;  // libxml2 refuses a repeated attribute
      attributes_.emplace_back(attribute, value);
      p = stop + 1;
    }
  }

  Quick start_tag(std::string_view name, bool empty) {
    layout_.child_follows();
    if (!layout_.count_element() || layout_.depth() >= kMaxDepth) return Quick::Unsure;
    layout_.start_tag(name);
    for (const auto& [attribute, value] : attributes_) layout_.attribute(attribute, value);
    layout_.end_start_tag(empty);
    if (!empty) {
      starts_.push_back(names_.size());
      names_.append(name);
    }
    return Quick::Done;
  }

  Quick end_tag(size_t p, size_t& next) {
    size_t n = 0;
    if (!name_at(p, n)) return p + n >= end_ && n < kMaxName ? Quick::Done : Quick::Unsure;
    std::string_view name(buf_.data() + p, n);
    p += n;
    while (p < end_ && is_space(buf_[p])) ++p;
    if (p >= end_) return Quick::Done;
    if (buf_[p] != '>' || starts_.empty() || std::string_view(names_).substr(starts_.back()) != name)
      return Quick::Unsure;
    next = p + 1;
    layout_.end_tag(name);
    names_.resize(starts_.back());
    starts_.pop_back();
    return Quick::Done;
  }

  // An attribute value the reader hands over as written.
  static bool plain_value(std::string_view v) {
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    const auto* end = p + v.size();
    while (p < end) {
      if (*p >= 0x80) {
        size_t n = utf8_length(p, end);
        if (n == 0) return false;
        p += n;
      } else if (*p < 0x20 || *p == 0x7F || *p == '&' || *p == '<') {
        return false;
      } else {
        ++p;
      }
    }
    return true;
  }

  // The text between two tags (all of it: text stops only at "<").
  Quick text(std::string_view t) {
    size_t first = 0;
    while (first < t.size() && is_space(t[first])) ++first;
    if (first == t.size()) return Quick::Done;  // blank text is dropped
    if (names_.empty()) return Quick::Unsure;   // loose text beside the root
    // Checked whole first, so that nothing is written of a text refused.
    bool plain = true;
    const auto* b = reinterpret_cast<const unsigned char*>(t.data());
    const auto* end = b + t.size();
    for (const auto* p = b; p < end;) {
      unsigned char c = *p;
      if (kClass[c] & kPlainText) {
        ++p;
      } else if (c >= 0x80) {
        size_t n = utf8_length(p, end);
        if (n == 0) return Quick::Unsure;
        p += n;
      } else if (c == '>') {
        if (p - b >= 2 && p[-1] == ']' && p[-2] == ']') return Quick::Unsure;  // "]]>" outside CDATA
        ++p;
      } else if (c == '&') {
        if (!entity(p, end, nullptr)) return Quick::Unsure;
        plain = false;
      } else if (c == '\r') {
        plain = false;
        ++p;
      } else {
        return Quick::Unsure;  // a control character
      }
    }
    if (plain) {
      layout_.text(t);
    } else {
      // References replaced and line ends made LF, as the reader gives text.
      decoded_.clear();
      for (const auto* p = b; p < end;) {
        if (*p == '&') {
          entity(p, end, &decoded_);
        } else if (*p == '\r') {
          decoded_.push_back('\n');
          p += p + 1 < end && p[1] == '\n' ? 2 : 1;
        } else {
          decoded_.push_back(static_cast<char>(*p++));
        }
      }
      layout_.text(decoded_);
    }
    return Quick::Done;
  }

  // One of the five predefined entities at `p` ("&"): steps past it and
  // appends its character to `out` when given; false for any other reference.
  static bool entity(const unsigned char*& p, const unsigned char* end, std::string* out) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string_view rest(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
    for (const auto& [ref, c] : kEntities) {
      if (rest.substr(0, ref.size()) != ref) continue;
      if (out) out->push_back(c);
      p += ref.size();
      return true;
    }
    return false;
  }

  FILE* file_;
  Layout layout_;
  std::vector<char> buf_;
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false, failed_read_ = false;
  std::string names_;           // the open elements' names, end to end
  std::vector<size_t> starts_;  // where each begins in names_
  std::vector<std::pair<std::string_view, std::string_view>> attributes_;
  std::string decoded_;
};

}  // namespace

bool indent_file_by_reader(const std::string& path, const std::function<void(std::string_view)>& out) {
  static std::once_flag init;
  std::call_once(init, xmlInitParser);
  Input input;
  input.file = fopen(path.c_str(), "rb");
  if (!input.file) return false;
  xmlTextReaderPtr r =
      xmlReaderForIO(read_input, nullptr, &input, path.c_str(), "UTF-8", XML_PARSE_NONET | XML_PARSE_HUGE);
  if (!r) {
    fclose(input.file);
    return false;
  }
  bool failed = false;
  xmlTextReaderSetStructuredErrorHandler(r, on_error, &failed);

  Writer w(out);
  Layout layout(w);

  int ret = 0;
  while (!failed && (ret = xmlTextReaderRead(r)) == 1) {
    switch (xmlTextReaderNodeType(r)) {
      case XML_READER_TYPE_ELEMENT: {
        layout.child_follows();
        if (!layout.count_element()) failed = true;
        bool empty = xmlTextReaderIsEmptyElement(r) == 1;
        layout.start_tag(sv(xmlTextReaderConstName(r)));
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
          layout.attribute(sv(xmlTextReaderConstName(r)), sv(xmlTextReaderConstValue(r)));
        xmlTextReaderMoveToElement(r);
        layout.end_start_tag(empty);
        break;
      }
      case XML_READER_TYPE_END_ELEMENT:
        layout.end_tag(sv(xmlTextReaderConstName(r)));
        break;
      case XML_READER_TYPE_TEXT:
        if (layout.outside_root()) failed = true;  // loose text beside the root
        layout.text(sv(xmlTextReaderConstValue(r)));
        break;
      case XML_READER_TYPE_CDATA: {
        if (layout.outside_root()) failed = true;
        // The reader's node holds the run of sections joined (its line ends
        // LF or not, depending on where they fall); pugixml makes them LF.
        std::vector<std::string> run;
        std::string joined;
        if (input.scanner.next(run))
          for (std::string& section : run) joined += section = with_lf_line_ends(section);
        if (run.empty() || joined != with_lf_line_ends(sv(xmlTextReaderConstValue(r)))) {
          failed = true;
          break;
        }
        layout.child_follows();
        for (const std::string& section : run) {
          w.put("<![CDATA[");
          w.put(section);
          w.put("]]>");
        }
        layout.after_inline();
        break;
      }
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        break;
      case XML_READER_TYPE_COMMENT:
        layout.own_line();
        w.put("<!--");
        w.put(sv(xmlTextReaderConstValue(r)));
        w.put("-->");
        layout.after_own_line();
        break;
      case XML_READER_TYPE_PROCESSING_INSTRUCTION: {
        std::string_view name = sv(xmlTextReaderConstName(r));
        if (is_declaration(name)) break;  // "<?XML ...?>", which FormataXML drops
        // The scanner's data, read as the reader reads it, must be the
        // reader's; if they ever part, the document is not streamed.
        RawPi pi;
        const xmlChar* value = xmlTextReaderConstValue(r);
        if (!input.scanner.next(pi) || pi.has_data != (value != nullptr) ||
            with_lf_line_ends(pi.data) != with_lf_line_ends(sv(value))) {
          failed = true;
          break;
        }
        layout.own_line();
        w.put("<?");
        w.put(name);
        if (pi.has_data) {
          w.put(' ');
          w.put(pi.data);
        }
        w.put("?>");
        layout.after_own_line();
        break;
      }
      default:  // DOCTYPE, entity references: outside what is streamed
        failed = true;
        break;
    }
  }
  // Every instruction and section the scanner found was written.
  if (ret != 0 || layout.elements() != 1 || !input.scanner.drained()) failed = true;
  xmlFreeTextReader(r);
  fclose(input.file);
  if (failed) return false;
  layout.finish();
  w.flush();
  return true;
}

}  // namespace lumetra::xml

namespace lumetra::xml {

bool indent_file(const std::string& path, const std::function<void(std::string_view)>& out,
                 const std::function<void()>& restart) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  bool restarted = false;
  {
    Writer w(out);
    QuickPass quick(file, w);
    if (quick.run() == Quick::Done) {
      w.flush();
      fclose(file);
      return true;
    }
    restarted = w.flushed();
  }
  fclose(file);
  if (restarted) restart();
  return indent_file_by_reader(path, out);
}

}  // namespace lumetra::xml
