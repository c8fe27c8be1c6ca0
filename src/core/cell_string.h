// The cell string of the report tables: "text||align||attributes", where
// only the first piece is required and pieces after the third are ignored.
// Header and body cells split it the same way; what they do with the pieces
// differs and lives with them (cabecalho.cpp, item.cpp).
#pragma once

#include <string_view>

namespace lumetra {

struct CellPieces {
  std::string_view text;
  std::string_view align;
  std::string_view attributes;
  int count = 0;  // pieces present, up to 3
};

// Splits at "||" from the left. The empty text has no pieces (count 0); the
// callers treat that as a missing first piece.
inline CellPieces split_cell(std::string_view cell) {
  CellPieces p;
  if (cell.empty()) return p;
  std::string_view* slots[3] = {&p.text, &p.align, &p.attributes};
  size_t start = 0;
  while (p.count < 3) {
    size_t bar = cell.find("||", start);
    *slots[p.count++] = cell.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    if (bar == std::string_view::npos) break;
    start = bar + 2;
  }
  return p;
}

// The cell's text: the part before the first "||".
inline std::string_view cell_text(std::string_view cell) { return cell.substr(0, cell.find("||")); }

}  // namespace lumetra
