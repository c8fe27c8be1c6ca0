// The grid is what every export writer reads: the rows of a report, each
// cell placed at its column with its spans, and each row marked as a header,
// body, totals or note row. The HTML reader and the delimited-list reader
// produce it; the XLSX, PDF, CSV and OpenDocument writers consume it, so one
// report reads the same in every file kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra::exporter {

// The largest grid any writer accepts (the spreadsheet format's limits).
inline constexpr uint32_t kMaxColumns = 16384;
inline constexpr uint32_t kMaxRows = 1048576;

enum class RowKind : uint8_t {
  Header,  // column titles, the title row and grouped header rows
  Body,
  Totals,  // the "Totais" rows the table model appends
  Note,    // text that stood outside any table
};

struct Cell {
  std::string text;  // plain text; "\n" where the HTML had a line break
  uint32_t column = 0;
  uint32_t colspan = 1;
  uint32_t rowspan = 1;
};

struct Row {
  RowKind kind = RowKind::Body;
  std::vector<Cell> cells;  // in column order, without overlaps
};

struct Grid {
  std::vector<Row> rows;
  uint32_t columns = 0;      // widest row, spans included
  size_t repeat_rows = 0;    // leading header rows, repeated on every PDF page

  // Appends a row and widens `columns`; raises Error past the limits.
  void add(Row row);
  // Raises Error when `row`, coming after `rows_before` rows, would take a
  // grid past the limits; returns the columns it reaches.
  static uint32_t check_limits(const Row& row, size_t rows_before);
  // Ends rowspans above any row that would overlap them, and counts the
  // leading header rows into repeat_rows.
  void finish();
};

// The list text of the staff exports: rows ended by "#", fields separated by
// ";" (blanks around a field dropped). `title`, when not empty, becomes a
// header row spanning every column; the first line of `data` is the column
// header. Control characters become blanks and bytes that are not UTF-8
// become U+FFFD, since the file formats cannot hold them.
Grid grid_from_delimited(std::string_view title, std::string_view data);

// Characters of `s` as a reader counts them (UTF-8 code points, the longest
// line when there are several).
size_t display_width(std::string_view s);

// Width of each column in characters, for the writers that fit columns to
// their content: the widest single-column cell, kept within [min, max].
std::vector<uint32_t> fitted_widths(const Grid& grid, uint32_t min, uint32_t max);

}  // namespace lumetra::exporter
