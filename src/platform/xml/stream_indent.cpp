// The streaming re-indenter. It follows the layout rules of pugixml's
// indented writer, which FormataXML uses, node by node: before an element,
// comment or processing instruction comes a line break and the indent of its
// depth unless it follows text; text and CDATA are written where they stand
// and keep the next node (or the parent's closing tag) on their line. The one
// look-ahead is an open start tag, which becomes "<a />" when its element
// turns out to have no child.
#include "platform/xml/stream_indent.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <mutex>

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

}  // namespace

bool indent_file(const std::string& path, const std::function<void(std::string_view)>& out) {
  static std::once_flag init;
  std::call_once(init, xmlInitParser);
  xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), "UTF-8", XML_PARSE_NONET | XML_PARSE_HUGE);
  if (!r) return false;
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
      case XML_READER_TYPE_CDATA:
        if (depth == 0 && !start_open) failed = true;
        child_follows();
        w.put("<![CDATA[");
        w.put(sv(xmlTextReaderConstValue(r)));
        w.put("]]>");
        flags = 0;
        break;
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
        child_follows();
        line();
        w.put("<?");
        w.put(sv(xmlTextReaderConstName(r)));
        std::string_view value = sv(xmlTextReaderConstValue(r));
        if (!value.empty()) {
          w.put(' ');
          w.put(value);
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
  if (ret != 0 || elements != 1) failed = true;
  xmlFreeTextReader(r);
  if (failed) return false;
  if (flags & kNewline) w.put('\n');
  w.flush();
  return true;
}

}  // namespace lumetra::xml
