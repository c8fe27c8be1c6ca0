// How wide the PDF's columns are and how large its type is, from what each
// column's text measures at the normal type. A column is never narrower
// than its widest word, date or amount, so a cell wraps only between words;
// when the words alone do not fit across the page, the whole table takes a
// smaller type rather than break them. This is arithmetic only: the PDF
// writer measures the text with pango and draws what this decides.
#pragma once

#include <cstdint>
#include <vector>

namespace lumetra::exporter {

// What one column's text measures at the normal type, in points of text
// (cell padding not included).
struct ColumnText {
  double word = 0;  // widest run that must stay on one line: a word, a date, "R$ 1.234,56"
  double body = 0;  // widest body or totals cell on one line
  double any = 0;   // widest cell on one line, header rows included
};

struct ColumnLayout {
  double scale = 1;            // the table's type size over the normal size
  std::vector<double> widths;  // points, at that type, summing to at most the room given
};

// The normal type size of the PDF's tables, and the sizes it steps down to
// when a table's words do not fit at it.
inline constexpr double kNormalTypeSize = 7;
inline constexpr double kFloorTypeSize = 5;
inline constexpr double kTypeStep = 0.5;
// Below the floor a table gets the one size its words need, down to this.
inline constexpr double kLeastTypeSize = 2;
// Padding inside each cell, at the normal type (it shrinks with the type).
inline constexpr double kCellPad = 2.5;

// Column widths and type for a table whose columns measure `text`, within
// `room` points across. `given`, when not empty, are the columns' relative
// widths in order (missing ones take their average): the room beyond what
// the text needs is shared in those proportions, else in proportion to
// each column's widest cell.
ColumnLayout fit_columns(const std::vector<ColumnText>& text, const std::vector<int32_t>& given, double room);

}  // namespace lumetra::exporter
