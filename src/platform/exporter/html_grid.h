// Reads report HTML (the table model's output, plus the export banner) into
// a grid, with libxml2's HTML parser driven as a stream of events, so that a
// long report is read in one pass without a document tree in memory.
//
// Every table row becomes a grid row, in document order: rows of a nested
// table follow the row whose cell holds it; th rows (and rows of a thead)
// are header rows; a row whose first cell starts with "Totais" is a totals
// row; text outside any table becomes a note row. Cells keep their colspan
// and rowspan. Scripts, styles and the paging bars (tables whose id starts
// with "tbPage") carry nothing a reader of the file wants and are skipped.
#pragma once

#include <string_view>

#include "platform/exporter/grid.h"

namespace lumetra::exporter {

// Any text is accepted: what is not HTML is read as text. Raises Error only
// when the grid would exceed the spreadsheet limits.
Grid grid_from_html(std::string_view html);

}  // namespace lumetra::exporter
