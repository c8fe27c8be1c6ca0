// CSV the way Brazilian office programs read it: ";" between fields (","
// is the decimal mark), a UTF-8 byte-order mark so accents survive, CR LF
// line ends and RFC 4180 quoting. Values are written as the report shows
// them ("R$ -1.234,50"), which those programs read back as numbers; a text
// that would start a formula gets a leading apostrophe, but for the text
// form ="TEXT", which those programs read as the text TEXT.
#include <cstdio>
#include <memory>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/writers.h"
#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {

namespace {

void append_field(std::string& out, const std::string& text) {
  const CellValue v = classify(text);
  // The text form ="TEXT" is written as it stands (quoted, its quotes
  // doubled): the reader then keeps TEXT as text.
  bool guard = !v.text_form && looks_like_formula(text) && v.kind == CellValue::Kind::Text;
  bool quote = v.text_form || text.find_first_of(";\"\r\n") != std::string::npos;
  if (quote) out.push_back('"');
  if (guard) out.push_back('\'');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quote) out.push_back('"');
}

}  // namespace

void write_csv(const Grid& grid, const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) throw file_error(kErrPathFileAccess, "Não foi possível criar o arquivo", path);
  std::string line = "\xEF\xBB\xBF";
  bool ok = true;
  for (const Row& row : grid.rows) {
    // Every line has the grid's number of fields; a span leaves its other
    // columns empty.
    auto cell = row.cells.begin();
    for (uint32_t i = 0; i < grid.columns; ++i) {
      if (i > 0) line.push_back(';');
      if (cell != row.cells.end() && cell->column == i) {
        append_field(line, cell->text);
        ++cell;
      }
    }
    line += "\r\n";
    if (line.size() > (1 << 16)) {
      ok = ok && std::fwrite(line.data(), 1, line.size(), f.get()) == line.size();
      line.clear();
    }
  }
  ok = ok && std::fwrite(line.data(), 1, line.size(), f.get()) == line.size();
  FILE* raw = f.release();
  if (std::fclose(raw) != 0 || !ok) throw file_error(kErrPathFileAccess, "Não foi possível gravar o arquivo", path);
}

}  // namespace lumetra::exporter
