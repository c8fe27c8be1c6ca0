// Arbitrary HTML through the export grid reader: it either gives a grid
// whose cells all lie inside its width, or raises lumetra::Error for a grid
// past the spreadsheet limits; nothing else may happen. The cells are also
// typed as the spreadsheet writers type them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/html_grid.h"
#include "platform/variant/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumetra::exporter;
  try {
    Grid g = grid_from_html(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const Row& r : g.rows) {
      for (const Cell& c : r.cells) {
        if (c.column + c.colspan > g.columns || c.colspan == 0 || c.rowspan == 0) __builtin_trap();
        classify(c.text);
      }
    }
  } catch (const lumetra::Error&) {
  }
  return 0;
}
