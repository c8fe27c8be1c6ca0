// Arbitrary HTML through the export grid reader: it either gives a grid
// whose cells all lie inside its width, or raises lumetra::Error for a grid
// past the spreadsheet limits; nothing else may happen. The cells are also
// typed as the spreadsheet writers type them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include <algorithm>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/html_grid.h"
#include "platform/variant/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumetra::exporter;
  try {
    Grid g = grid_from_html(std::string_view(reinterpret_cast<const char*>(data), size));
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
  }
  return 0;
}
