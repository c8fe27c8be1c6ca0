// Reads report HTML (the table model's output, plus the export banner) into
// a grid as a stream of events, so that a long report is read in one pass
// without a document tree in memory: the component's own HTML by a quick
// reader of just what it writes, anything else by libxml2's HTML parser,
// which reads the same HTML alike.
//
// Every table row becomes a grid row, in document order: rows of a nested
// table follow the row whose cell holds it; th rows (and rows of a thead)
// are header rows; a row whose first cell starts with "Totais" is a totals
// row; text outside any table becomes a note row. Cells keep their colspan
// and rowspan. Scripts, styles and the paging bars (tables whose id starts
// with "tbPage") carry nothing a reader of the file wants and are skipped.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/exporter/grid.h"

namespace lumetra::exporter {

// Any text is accepted: what is not HTML is read as text. Raises Error only
// when the grid would exceed the spreadsheet limits.
Grid grid_from_html(std::string_view html);
// The same over the HTML given in pieces, read as their joined text.
Grid grid_from_html(std::initializer_list<std::string_view> pieces);

// The same reading over the HTML given in pieces (read as their joined
// text), each finished row handed to `row` as it is read, in grid order, and
// not kept: a writer that takes rows as they come needs no grid. The rows
// are those of grid_from_html except that no rowspan is cut (see
// Grid::finish): a writer that meets one needs the grid. When the quick
// reader meets what it does not know, `restart` is called and the rows are
// handed again from the first: the writer drops what it was given. Raises
// what `row` and `restart` raise, and as grid_from_html.
void read_html_rows(std::initializer_list<std::string_view> pieces, const std::function<void(Row&)>& row,
                    const std::function<void()>& restart);

// grid_from_html through libxml2 alone, to hold the two readings side by
// side.
Grid grid_from_html_by_parser(std::initializer_list<std::string_view> pieces);

}  // namespace lumetra::exporter
