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
#include "platform/xml/stream_indent.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace lumetra::xml {

namespace {

constexpr unsigned kNewline = 1;
constexpr unsigned kIndent = 2;

class Writer {
 public:
  explicit Writer(const std::function<void(std::string_view)>& out) : out_(out) { buf_.reserve(kChunk + 4096); }

  void put(std::string_view s) {
    buf_.append(s);
    if (buf_.size() >= kChunk) flush();
  }
  void put(char c) { buf_.push_back(c); }
  void flush() {
    if (!buf_.empty()) out_(buf_);
    buf_.clear();
  }

  // Text as pugixml escapes it: in text "&", "<", ">" and control characters
  // other than tab and line ends; in attribute values "&", "<", '"' and every
  // control character.
  void escaped(const xmlChar* text, bool attribute) {
    const char* s = reinterpret_cast<const char*>(text);
    const char* run = s;
    for (; *s; ++s) {
      unsigned char c = static_cast<unsigned char>(*s);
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

}  // namespace

bool indent_file(const std::string& path, const std::function<void(std::string_view)>& out) {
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
  unsigned flags = kIndent;
  int depth = 0;
  bool start_open = false;  // "<name attrs" written, ">" or " />" not yet
  int elements = 0;         // top-level elements seen
  auto line = [&] {
    if (flags & kNewline) w.put('\n');
    if (flags & kIndent)
      for (int i = 0; i < depth; ++i) w.put('\t');
  };
  auto child_follows = [&] {
    if (!start_open) return;
    w.put('>');
    start_open = false;
    ++depth;
  };

  int ret = 0;
  while (!failed && (ret = xmlTextReaderRead(r)) == 1) {
    switch (xmlTextReaderNodeType(r)) {
      case XML_READER_TYPE_ELEMENT: {
        child_follows();
        if (depth == 0 && ++elements > 1) failed = true;
        bool empty = xmlTextReaderIsEmptyElement(r) == 1;
        line();
        w.put('<');
        w.put(sv(xmlTextReaderConstName(r)));
        while (xmlTextReaderMoveToNextAttribute(r) == 1) {
          w.put(' ');
          w.put(sv(xmlTextReaderConstName(r)));
          w.put("=\"");
          w.escaped(xmlTextReaderConstValue(r), true);
          w.put('"');
        }
        xmlTextReaderMoveToElement(r);
        if (empty) w.put(" />");
        else start_open = true;
        flags = kNewline | kIndent;
        break;
      }
      case XML_READER_TYPE_END_ELEMENT:
        if (start_open) {
          w.put(" />");
          start_open = false;
        } else {
          --depth;
          line();
          w.put("</");
          w.put(sv(xmlTextReaderConstName(r)));
          w.put('>');
        }
        flags = kNewline | kIndent;
        break;
      case XML_READER_TYPE_TEXT:
        if (depth == 0 && !start_open) failed = true;  // loose text beside the root
        child_follows();
        w.escaped(xmlTextReaderConstValue(r), false);
        flags = 0;
        break;
      case XML_READER_TYPE_CDATA: {
        if (depth == 0 && !start_open) failed = true;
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
        child_follows();
        for (const std::string& section : run) {
          w.put("<![CDATA[");
          w.put(section);
          w.put("]]>");
        }
        flags = 0;
        break;
      }
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        break;
      case XML_READER_TYPE_COMMENT:
        child_follows();
        line();
        w.put("<!--");
        w.put(sv(xmlTextReaderConstValue(r)));
        w.put("-->");
        flags = kNewline | kIndent;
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
        child_follows();
        line();
        w.put("<?");
        w.put(name);
        if (pi.has_data) {
          w.put(' ');
          w.put(pi.data);
        }
        w.put("?>");
        flags = kNewline | kIndent;
        break;
      }
      default:  // DOCTYPE, entity references: outside what is streamed
        failed = true;
        break;
    }
  }
  // Every instruction and section the scanner found was written.
  if (ret != 0 || elements != 1 || !input.scanner.drained()) failed = true;
  xmlFreeTextReader(r);
  fclose(input.file);
  if (failed) return false;
  if (flags & kNewline) w.put('\n');
  w.flush();
  return true;
}

}  // namespace lumetra::xml
