// The HTML reader. The quick reader (for the component's own HTML) or
// libxml2 (for anything else) calls back on every start tag, end tag and run
// of text; a stack of open tables keeps each table's current row and cell
// and the columns that rowspans still occupy.
#include "platform/exporter/html_grid.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

#include "platform/exporter/quick_html.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {

namespace {

constexpr uint32_t kMaxColspan = 1000;   // the limits browsers apply
constexpr uint32_t kMaxRowspan = 65534;

// The elements the reader acts on. libxml2 gives element and attribute
// names in lower case.
enum class Tag { Other, Table, Tr, Td, Th, Thead, Tbody, Tfoot, Br, Skipped, Block };

Tag tag_of(const char* n) {
  switch (n[0]) {
    case 't':
      if (!std::strcmp(n, "td")) return Tag::Td;
      if (!std::strcmp(n, "tr")) return Tag::Tr;
      if (!std::strcmp(n, "th")) return Tag::Th;
      if (!std::strcmp(n, "table")) return Tag::Table;
      if (!std::strcmp(n, "thead")) return Tag::Thead;
      if (!std::strcmp(n, "tbody")) return Tag::Tbody;
      if (!std::strcmp(n, "tfoot")) return Tag::Tfoot;
      if (!std::strcmp(n, "template")) return Tag::Skipped;
      return Tag::Other;
    case 'b': return !std::strcmp(n, "br") ? Tag::Br : Tag::Other;
    case 's': return !std::strcmp(n, "script") || !std::strcmp(n, "style") ? Tag::Skipped : Tag::Other;
    case 'p': return n[1] == 0 ? Tag::Block : Tag::Other;
    case 'd': return !std::strcmp(n, "div") ? Tag::Block : Tag::Other;
    case 'l': return !std::strcmp(n, "li") ? Tag::Block : Tag::Other;
    case 'u':
    case 'o': return n[1] == 'l' && n[2] == 0 ? Tag::Block : Tag::Other;
    case 'h':
      if (!std::strcmp(n, "head")) return Tag::Skipped;
      return n[1] >= '1' && n[1] <= '6' && n[2] == 0 ? Tag::Block : Tag::Other;
    default: return Tag::Other;
  }
}

struct OpenTable {
  bool in_row = false;
  bool in_cell = false;
  bool row_has_th = false, row_has_td = false;
  bool in_thead = false;
  Row row;
  std::string cell_text;
  uint32_t cell_colspan = 1, cell_rowspan = 1;
  uint32_t cursor = 0;
  std::vector<uint32_t> occupied;  // rows each column is still covered for
  std::vector<Row> nested;         // rows of tables inside the current row
};

class Reader {
 public:
  // Where each finished row goes.
  std::function<void(Row&)> out;

  // A start tag; `attr(name)` gives the value of the tag's attribute
  // `name` ("" for one without a value) or nullopt.
  template <class Attr> void start(const char* name, const Attr& attr) {
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return;
    }
    Tag tag = tag_of(name);
    switch (tag) {
      case Tag::Skipped: skip_depth_ = 1; return;
      case Tag::Table: {
        std::optional<std::string_view> id = attr("id");
        if (id && id->size() >= 6 && strncasecmp(id->data(), "tbPage", 6) == 0) {
          skip_depth_ = 1;
          return;
        }
        if (tables_.empty()) flush_loose();
        tables_.push_back(std::make_unique<OpenTable>());
        return;
      }
      case Tag::Br: append_text("\n"); return;
      default: break;
    }
    if (tables_.empty()) {
      if (tag == Tag::Block) loose_.push_back('\n');
      return;
    }
    OpenTable& t = *tables_.back();
    switch (tag) {
      case Tag::Thead: t.in_thead = true; break;
      case Tag::Tbody:
      case Tag::Tfoot:
        end_row(t);
        t.in_thead = false;
        break;
      case Tag::Tr:
        end_row(t);
        t.in_row = true;
        break;
      case Tag::Td:
      case Tag::Th:
        end_cell(t);
        t.in_row = true;
        t.in_cell = true;
        (tag == Tag::Th ? t.row_has_th : t.row_has_td) = true;
        t.cell_colspan = span(attr("colspan"), kMaxColspan);
        t.cell_rowspan = span(attr("rowspan"), kMaxRowspan);
        break;
      case Tag::Block:
        if (t.in_cell) append_text("\n");
        break;
      default: break;
    }
  }

  void end(const char* name) {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return;
    }
    Tag tag = tag_of(name);
    if (tables_.empty()) {
      if (tag == Tag::Block) loose_.push_back('\n');
      return;
    }
    OpenTable& t = *tables_.back();
    switch (tag) {
      case Tag::Table: close_table(); break;
      case Tag::Tr: end_row(t); break;
      case Tag::Td:
      case Tag::Th: end_cell(t); break;
      case Tag::Thead:
        end_row(t);
        t.in_thead = false;
        break;
      case Tag::Block:
        if (t.in_cell) append_text("\n");
        break;
      default: break;
    }
  }

  void text(std::string_view s) {
    if (skip_depth_ > 0 || s.empty()) return;
    append_text(s);
  }

  void finish() {
    while (!tables_.empty()) close_table();
    flush_loose();
  }

 private:
  static uint32_t span(std::optional<std::string_view> value, uint32_t max) {
    if (!value) return 1;
    std::string_view v = *value;
    size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\'' || v[i] == '"')) ++i;
    uint64_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9' && n <= max; ++i) n = n * 10 + uint64_t(v[i] - '0');
    if (n < 1) return 1;
    return uint32_t(std::min<uint64_t>(n, max));
  }

  // Text goes to the open cell, or is loose (outside cells) text.
  void append_text(std::string_view s) {
    OpenTable* t = tables_.empty() ? nullptr : tables_.back().get();
    std::string& out = (t && t->in_cell) ? t->cell_text : loose_;
    out.append(s);
  }

  // HTML whitespace rules: runs of blanks become one, no blank at the ends
  // of a line; a no-break space counts as a blank.
  // `raw` is left empty; `out` (cleared) takes the result.
  static void normalise(std::string& raw, std::string& out) {
    if (already_normal(raw)) {
      std::swap(out, raw);
      raw.clear();
      return;
    }
    out.clear();
    out.reserve(raw.size());
    bool blank = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(raw[i]);
      bool nbsp = c == 0xC2 && i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 0xA0;
      if (c == '\n') {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (!out.empty() && out.back() != '\n') out.push_back('\n');
        blank = false;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || nbsp) {
        if (nbsp) ++i;
        blank = true;
      } else {
        if (blank && !out.empty() && out.back() != '\n') out.push_back(' ');
        blank = false;
        out.push_back(char(c));
      }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    raw.clear();
  }

  // Most cells hold one plain run of text: nothing to fold.
  static bool already_normal(const std::string& raw) {
    if (raw.empty()) return true;
    if (raw.front() == ' ' || raw.back() == ' ') return false;
    char prev = 0;
    for (char c : raw) {
      if (c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\xC2' || (c == ' ' && prev == ' ')) return false;
      prev = c;
    }
    return true;
  }

  void end_cell(OpenTable& t) {
    if (!t.in_cell) return;
    t.in_cell = false;
    // Columns still covered by rowspans from rows above are skipped.
    while (t.cursor < t.occupied.size() && t.occupied[t.cursor] > 0) ++t.cursor;
    // A span stops where a rowspan from above holds a column, so no two
    // cells ever cover one position (a spreadsheet refuses overlapping
    // merges).
    for (uint32_t k = 1; k < t.cell_colspan; ++k) {
      if (t.cursor + k < t.occupied.size() && t.occupied[t.cursor + k] > 0) {
        t.cell_colspan = k;
        break;
      }
    }
    uint64_t end = uint64_t(t.cursor) + t.cell_colspan;
    if (end > kMaxColumns) throw Error(kErrOverflow, "Relatório com colunas demais para exportar");
    if (t.occupied.size() < end) t.occupied.resize(size_t(end), 0);
    for (uint32_t c = t.cursor; c < end; ++c) t.occupied[c] = std::max(t.occupied[c], t.cell_rowspan);
    Cell cell;
    cell.text = spare_text();
    normalise(t.cell_text, cell.text);
    cell.column = t.cursor;
    cell.colspan = t.cell_colspan;
    cell.rowspan = t.cell_rowspan;
    t.row.cells.push_back(std::move(cell));
    t.cursor = uint32_t(end);
  }

  void end_row(OpenTable& t) {
    end_cell(t);
    if (!t.in_row) return;
    t.in_row = false;
    for (uint32_t& o : t.occupied) {
      if (o > 0) --o;
    }
    t.cursor = 0;
    Row row = std::move(t.row);
    t.row = std::move(spare_row_);
    t.row.kind = RowKind::Body;
    t.row.cells.clear();
    t.row.cells.reserve(row.cells.size());  // rows of a table are alike
    bool header = (t.row_has_th && !t.row_has_td) || t.in_thead;
    t.row_has_th = t.row_has_td = false;
    std::vector<Row> nested = std::move(t.nested);
    t.nested.clear();
    // A row that only held a nested table (the table model's hidden row)
    // gives way to the nested rows themselves.
    bool empty = std::all_of(row.cells.begin(), row.cells.end(), [](const Cell& c) { return c.text.empty(); });
    if (!(empty && !nested.empty()) && !row.cells.empty()) {
      if (header) {
        row.kind = RowKind::Header;
      } else if (row.cells.front().text.rfind("Totais", 0) == 0) {
        row.kind = RowKind::Totals;
      }
      emit(std::move(row));
    }
    for (Row& r : nested) emit(std::move(r));
  }

  // A finished row goes to the grid, or waits under its enclosing table's row.
  void emit(Row row) {
    if (tables_.size() <= 1) {
      flush_loose();
      out(row);
      recycle(row);
    } else {
      tables_[tables_.size() - 2]->nested.push_back(std::move(row));
    }
  }

  void close_table() {
    OpenTable& t = *tables_.back();
    end_row(t);
    std::vector<Row> rest = std::move(t.nested);  // a nested table outside any row
    tables_.pop_back();
    for (Row& r : rest) emit(std::move(r));
  }

  // The texts and cells of a row that `out` left in place (a writer that
  // takes rows as they come) serve the next rows, so that a long report
  // reads without an allocation per cell.
  void recycle(Row& row) {
    for (Cell& c : row.cells) {
      if (c.text.capacity() > 0 && spare_texts_.size() < kMaxSpareTexts) {
        c.text.clear();
        spare_texts_.push_back(std::move(c.text));
      }
    }
    row.cells.clear();
    if (row.cells.capacity() > spare_row_.cells.capacity()) spare_row_ = std::move(row);
  }
  std::string spare_text() {
    if (spare_texts_.empty()) return std::string();
    std::string s = std::move(spare_texts_.back());
    spare_texts_.pop_back();
    return s;
  }

  void flush_loose() {
    std::string text;
    normalise(loose_, text);
    if (text.empty()) return;
    Row note;
    note.kind = RowKind::Note;
    note.cells.push_back(Cell{std::move(text), 0, 1, 1});
    out(note);
  }

  static constexpr size_t kMaxSpareTexts = 256;
  std::vector<std::unique_ptr<OpenTable>> tables_;
  std::string loose_;
  int skip_depth_ = 0;
  std::vector<std::string> spare_texts_;
  Row spare_row_;
};

// The parser is C: an error must not unwind through it, so the callbacks
// keep the first one, stop the parser and let grid_from_html raise it.
struct Session {
  Reader& reader;
  htmlParserCtxtPtr ctxt = nullptr;
  std::optional<Error> failure;

  template <class Fn> void guarded(Fn&& fn) {
    if (failure) return;
    try {
      fn();
    } catch (const Error& e) {
      failure = e;
      xmlStopParser(ctxt);
    } catch (const std::bad_alloc&) {
      failure = Error(kErrOutOfMemory);
      xmlStopParser(ctxt);
    }
  }
};

extern "C" {
static void on_start(void* ctx, const xmlChar* name, const xmlChar** attrs) {
  auto* s = static_cast<Session*>(ctx);
  // libxml2 gives attribute names in lower case; a value may be missing.
  auto attr = [attrs](const char* wanted) -> std::optional<std::string_view> {
    for (size_t i = 0; attrs && attrs[i]; i += 2) {
      if (!std::strcmp(reinterpret_cast<const char*>(attrs[i]), wanted)) {
        return attrs[i + 1] ? std::string_view(reinterpret_cast<const char*>(attrs[i + 1])) : std::string_view();
      }
    }
    return std::nullopt;
  };
  s->guarded([&] { s->reader.start(reinterpret_cast<const char*>(name), attr); });
}
static void on_end(void* ctx, const xmlChar* name) {
  auto* s = static_cast<Session*>(ctx);
  s->guarded([&] { s->reader.end(reinterpret_cast<const char*>(name)); });
}
static void on_text(void* ctx, const xmlChar* text, int len) {
  auto* s = static_cast<Session*>(ctx);
  if (len <= 0) return;
  s->guarded([&] { s->reader.text(std::string_view(reinterpret_cast<const char*>(text), size_t(len))); });
}
static void on_message(void*, const char*, ...) {}
}

// The pieces, handed to the parser as one stream of bytes.
struct Feed {
  std::initializer_list<std::string_view> pieces;
  const std::string_view* piece;
  size_t pos = 0;
};

extern "C" int feed_read(void* context, char* buffer, int len) {
  auto* feed = static_cast<Feed*>(context);
  int given = 0;
  while (given < len && feed->piece != feed->pieces.end()) {
    std::string_view rest = feed->piece->substr(feed->pos);
    size_t n = std::min(rest.size(), size_t(len - given));
    std::memcpy(buffer + given, rest.data(), n);
    given += int(n);
    feed->pos += n;
    if (feed->pos == feed->piece->size()) {
      ++feed->piece;
      feed->pos = 0;
    }
  }
  return given;
}

// Reads the pieces as one text into `reader` with libxml2. The parser pulls
// the bytes as it goes and lets go of what it has read, so its buffer stays
// small whatever the length of the report.
void parse_html(std::initializer_list<std::string_view> pieces, Reader& reader) {
  // libxml2 sets up its global tables once, before any thread parses.
  static std::once_flag init;
  std::call_once(init, xmlInitParser);
  Session session{reader, nullptr, std::nullopt};
  htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
  if (!ctxt) throw Error(kErrOutOfMemory);
  session.ctxt = ctxt;
  std::unique_ptr<htmlParserCtxt, void (*)(htmlParserCtxtPtr)> guard(ctxt, htmlFreeParserCtxt);
  std::memset(ctxt->sax, 0, sizeof(htmlSAXHandler));
  ctxt->sax->startElement = on_start;
  ctxt->sax->endElement = on_end;
  ctxt->sax->characters = on_text;
  ctxt->sax->cdataBlock = on_text;
  ctxt->sax->warning = on_message;
  ctxt->sax->error = on_message;
  ctxt->userData = &session;
  htmlCtxtUseOptions(ctxt, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC);
  Feed feed{pieces, pieces.begin()};
  xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateIO(feed_read, nullptr, &feed, XML_CHAR_ENCODING_UTF8);
  if (!buffer) throw Error(kErrOutOfMemory);
  xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_UTF8);
  if (!input) {
    xmlFreeParserInputBuffer(buffer);
    throw Error(kErrOutOfMemory);
  }
  inputPush(ctxt, input);
  htmlParseDocument(ctxt);
  if (session.failure) throw *session.failure;
  reader.finish();
}

// The quick reader's events, handed to a Reader.
class ReaderSink final : public QuickHtmlSink {
 public:
  explicit ReaderSink(Reader& reader) : reader_(reader) {}
  void start(const char* name, const QuickAttributes& attributes) override {
    reader_.start(name, [&attributes](const char* wanted) { return attributes.get(wanted); });
  }
  void end(const char* name) override { reader_.end(name); }
  void text(std::string_view text) override { reader_.text(text); }

 private:
  Reader& reader_;
};

// Reads the pieces, each finished row to `out`: with the quick reader when
// it knows the whole text, else (after `restart`, which drops what `out`
// was given) with libxml2.
void read_html(std::initializer_list<std::string_view> pieces, const std::function<void(Row&)>& out,
               const std::function<void()>& restart) {
  {
    Reader reader;
    reader.out = out;
    ReaderSink sink(reader);
    if (quick_html_read(pieces, sink)) {
      reader.finish();
      return;
    }
  }
  restart();
  Reader reader;
  reader.out = out;
  parse_html(pieces, reader);
}

}  // namespace

Grid grid_from_html(std::string_view html) { return grid_from_html({html}); }

Grid grid_from_html(std::initializer_list<std::string_view> pieces) {
  Grid grid;
  read_html(
      pieces, [&grid](Row& row) { grid.add(std::move(row)); }, [&grid] { grid = Grid(); });
  grid.finish();
  return grid;
}

Grid grid_from_html_by_parser(std::initializer_list<std::string_view> pieces) {
  Grid grid;
  Reader reader;
  reader.out = [&grid](Row& row) { grid.add(std::move(row)); };
  parse_html(pieces, reader);
  grid.finish();
  return grid;
}

void read_html_rows(std::initializer_list<std::string_view> pieces, const std::function<void(Row&)>& row,
                    const std::function<void()>& restart) {
  // The grid's limits, checked as Grid::add checks them.
  size_t rows = 0;
  read_html(
      pieces,
      [&](Row& r) {
        Grid::check_limits(r, rows++);
        row(r);
      },
      [&] {
        rows = 0;
        restart();
      });
}

}  // namespace lumetra::exporter
