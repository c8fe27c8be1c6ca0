// Grid bookkeeping and the reader of the ";"/"#" list text.
#include "platform/exporter/grid.h"

#include <algorithm>

#include "platform/variant/error.h"

namespace lumetra::exporter {

// Builds the grid that the writers read, from rows given one by one or from list text. Rows enter
// through Grid::add, which applies the row and column limits before storing anything, and finish
// must run after the last one, because it shortens rowspans by looking at later rows and counts
// the leading headers. grid_from_delimited follows that order itself. The width helpers then
// measure the finished cells in characters, not bytes.
uint32_t Grid::check_limits(const Row& row, size_t rows_before) {
  if (rows_before >= kMaxRows) throw Error(kErrOverflow, "Relatório com linhas demais para exportar");
  uint32_t reached = 0;
  for (const Cell& c : row.cells) {
    // The sum is made in 64 bits so that a huge colspan cannot wrap round and pass the test. A
    // cell at column 16000 with colspan 1000 ends at 17000, past 16384, and raises the error.
    uint64_t end = uint64_t(c.column) + c.colspan;
    if (end > kMaxColumns) throw Error(kErrOverflow, "Relatório com colunas demais para exportar");
    reached = std::max<uint32_t>(reached, uint32_t(end));
  }
  return reached;
}

void Grid::add(Row row) {
  columns = std::max(columns, check_limits(row, rows.size()));
  rows.push_back(std::move(row));
}

void Grid::finish() {
  // Rows that do not belong to a rowspan's own table (a nested table's rows,
  // a note, the next table) can fall under it; the span then ends above
  // them, so no two cells ever cover one position.
  struct Span {
    Cell* cell;
    size_t row;
  };
  // Open spans point into the cells of `rows`, so no row or cell may be added or removed while
  // this loop runs.
  std::vector<Span> open;
  for (size_t r = 0; r < rows.size(); ++r) {
    // A span is over once its last row has passed: rowspan 3 starting at row 2 covers rows 2 to 4
    // and is dropped at row 5.
    std::erase_if(open, [&](const Span& s) { return s.row + s.cell->rowspan <= r; });
    for (Cell& c : rows[r].cells) {
      std::erase_if(open, [&](const Span& s) {
        bool overlaps = s.cell->column < c.column + c.colspan && c.column < s.cell->column + s.cell->colspan;
        // A span from row 2 that meets a cell at row 4 is cut to 2 rows. The row's own spans are
        // opened only after this pass, so the result is at least 1.
        if (overlaps) s.cell->rowspan = uint32_t(r - s.row);
        return overlaps;
      });
    }
    for (Cell& c : rows[r].cells) {
      if (c.rowspan > 1) open.push_back({&c, r});
    }
  }
  repeat_rows = 0;
  while (repeat_rows < rows.size() && rows[repeat_rows].kind == RowKind::Header) ++repeat_rows;
  // A grid of headers alone has nothing to repeat them over.
  if (repeat_rows == rows.size()) repeat_rows = 0;
}

namespace {

// Text from the database as every writer can take it: valid UTF-8 (a byte
// that is not becomes U+FFFD) without control characters (blanks instead),
// which XML formats cannot hold.
std::string clean_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      // Line breaks and tabs become blanks as well, so a list cell is a single line.
      out.push_back(c < 0x20 || c == 0x7F ? ' ' : char(c));
      ++i;
      continue;
    }
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    bool ok = n > 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok && n == 3) {
      unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);  // overlong, surrogates
    }
    if (ok && n == 4) {
      unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
    }
    if (ok) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Only the bad byte is skipped, and reading resumes at the next one. A lone 0xE9 before "A"
      // becomes U+FFFD and the "A" is kept.
      ++i;
    }
  }
  return out;
}

std::string_view trim_blanks(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

// The lines are collected first because the title's span depends on the widest one. Title "Vendas"
// with "Nome;Valor#Ana;10#" gives a title spanning 2 columns, a header row and a body row, with
// repeat_rows 2.
Grid grid_from_delimited(std::string_view title, std::string_view data) {
  std::vector<Row> lines;
  uint32_t widest = 0;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('#', pos);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(pos, end - pos);
    pos = end + 1;
    // Blank lines are dropped before the kind is chosen, so the header is the first line with
    // content.
    if (trim_blanks(line).empty()) continue;
    Row row;
    row.kind = lines.empty() ? RowKind::Header : RowKind::Body;
    size_t fpos = 0;
    uint32_t col = 0;
    while (true) {
      size_t fend = line.find(';', fpos);
      std::string_view field = line.substr(fpos, fend == std::string_view::npos ? std::string_view::npos : fend - fpos);
      Cell cell;
      cell.text = clean_text(trim_blanks(field));
      cell.column = col++;
      row.cells.push_back(std::move(cell));
      if (fend == std::string_view::npos) break;
      fpos = fend + 1;
      // Reached only when another field follows, so exactly kMaxColumns fields are accepted and
      // one more stops before its cell is built.
      if (col >= kMaxColumns) throw Error(kErrOverflow, "Relatório com colunas demais para exportar");
    }
    widest = std::max(widest, col);
    lines.push_back(std::move(row));
  }
  Grid grid;
  if (!trim_blanks(title).empty()) {
    Row t;
    t.kind = RowKind::Header;
    // Without any lines the widest is 0, and the title still needs a colspan of 1.
    t.cells.push_back(Cell{clean_text(trim_blanks(title)), 0, std::max<uint32_t>(widest, 1), 1});
    grid.add(std::move(t));
  }
  for (Row& r : lines) {
    if (r.kind == RowKind::Body && !r.cells.empty() && r.cells[0].text.rfind("Totais", 0) == 0) r.kind = RowKind::Totals;
    grid.add(std::move(r));
  }
  grid.finish();
  return grid;
}

size_t display_width(std::string_view s) {
  size_t best = 0, cur = 0;
  for (unsigned char c : s) {
    if (c == '\n') {
      best = std::max(best, cur);
      // UTF-8 continuation bytes are not counted, so "Não" measures 3 although it takes 4 bytes.
      cur = 0;
    } else if ((c & 0xC0) != 0x80) {
      ++cur;
    }
  }
  return std::max(best, cur);
}

std::vector<uint32_t> fitted_widths(const Grid& grid, uint32_t min, uint32_t max) {
  std::vector<uint32_t> w(grid.columns, min);
  for (const Row& r : grid.rows) {
    for (const Cell& c : r.cells) {
      // A spanning cell spreads its text over several columns and would make its first one too
      // wide.
      if (c.colspan != 1) continue;
      // One character is added as room, then the width is capped at `max`: a 9-character text asks
      // for 10. The index below stays in range because Grid::add widened `columns` for each row.
      uint32_t n = uint32_t(std::min<size_t>(display_width(c.text) + 1, max));
      if (n > w[c.column]) w[c.column] = n;
    }
  }
  return w;
}

}  // namespace lumetra::exporter
