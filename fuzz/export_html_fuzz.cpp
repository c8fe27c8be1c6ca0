// Arbitrary HTML through the export grid reader: it either gives a grid
// whose cells all lie inside its width, or raises lumetra::Error for a grid
// past the spreadsheet limits; nothing else may happen. The cells are also
// typed as the spreadsheet writers type them, and the grid must be the one
// libxml2's parser alone reads (the quick reader of the component's own
// HTML may never read a text otherwise).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include <algorithm>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/html_grid.h"
#include "platform/variant/error.h"

namespace {

bool same_grid(const lumetra::exporter::Grid& a, const lumetra::exporter::Grid& b) {
  if (a.columns != b.columns || a.repeat_rows != b.repeat_rows || a.rows.size() != b.rows.size()) return false;
  for (size_t r = 0; r < a.rows.size(); ++r) {
    const auto &x = a.rows[r], &y = b.rows[r];
    if (x.kind != y.kind || x.cells.size() != y.cells.size()) return false;
    for (size_t c = 0; c < x.cells.size(); ++c) {
      const auto &p = x.cells[c], &q = y.cells[c];
      if (p.text != q.text || p.column != q.column || p.colspan != q.colspan || p.rowspan != q.rowspan) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumetra::exporter;
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  bool parsed = false;
  Grid by_parser;
  try {
    by_parser = grid_from_html_by_parser({html});
    parsed = true;
  } catch (const lumetra::Error&) {
  }
  try {
    Grid g = grid_from_html(html);
    if (!parsed || !same_grid(g, by_parser)) __builtin_trap();
    // Rows each column is still covered for by a rowspan from above.
    std::vector<uint32_t> below(g.columns, 0);
    for (const Row& r : g.rows) {
      std::vector<bool> taken(g.columns, false);
      for (size_t c = 0; c < g.columns; ++c) taken[c] = below[c] > 0;
      for (const Cell& c : r.cells) {
        if (c.column + c.colspan > g.columns || c.colspan == 0 || c.rowspan == 0) __builtin_trap();
        for (uint32_t k = 0; k < c.colspan; ++k) {
          if (taken[c.column + k]) __builtin_trap();  // two cells on one position
          taken[c.column + k] = true;
          below[c.column + k] = std::max(below[c.column + k], c.rowspan);
        }
        classify(c.text);
      }
      for (uint32_t& b : below) {
        if (b > 0) --b;
      }
    }
  } catch (const lumetra::Error&) {
    if (parsed) __builtin_trap();
  }
  return 0;
}
