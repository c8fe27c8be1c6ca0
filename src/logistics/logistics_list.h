// The paged list of the stock, asset and vehicle pages: the stock balances,
// the movements of a material, the assets and the vehicles are descriptions
// fed to one frame, on the paged-list walker. In this order it
//   1. sets the thread's rows per page from itensPorPagina (0: 100) and
//      resets the procurement navigation origin, or (the movements) pages by
//      the size a list left on the thread, 100 where none ran;
//   2. reads the title entry and the row-link entry, before connecting;
//   3. opens the object's connection and runs the list's statement;
//   4. with no row: the title over an empty header and "Não há informações."
//      (also when an export was asked);
//   5. otherwise the header cells, one page of rows (cells escaped by the
//      list, row keys percent-encoded into the link) and the paging bar,
//      rendered as a page (note first), an export file or a bare table.
// The caller traps errors (trapped_page) with the list's report name.
//
// Thread safety: a call uses its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/recordset.h"
#include "services/report_frame.h"

namespace lumetra {

// What one list fixes.
struct LogisticsList {
  const char* title_entry;          // "Tela_EstoqueFiltro"
  const char* link_entry;           // "Tela_EstoqueItens": rows link while it is shown
  bool own_page_size = true;        // sets the page size (and resets the navigation origin)
  bool top_bar = true;              // the paging bar above the table
  bool totals = true;               // the table's "Totais" row
  std::vector<const char*> headers; // header cell strings ("Material||center")
};

// The values of one call.
struct LogisticsCall {
  int16_t page = 1;
  int32_t itensPorPagina = 0;
  int16_t tipoArquivo = 0;
  std::string page_link_after;  // after the page number of the previous and next links
  std::string note;             // after a page's table
};

using ListStatement = std::function<db::RecordsetRef()>;
// The row's cell strings and its link pairs ("&cdmaterial=", code).
using ListCells = std::function<void(const db::Recordset&, std::vector<std::string>&)>;
using ListKeys = std::function<std::vector<Pair>(const db::Recordset&)>;

std::string render_logistics_list(ReportObject& report, const LogisticsList& list, const LogisticsCall& call,
                                  const ListStatement& statement, const ListCells& cells, const ListKeys& keys);

// "text||align" with the text cell-escaped; `attributes` ("exibir=\"0\"")
// adds a third part.
void add_cell(std::vector<std::string>& cells, const std::string& text, const char* align,
              const char* attributes = nullptr);

}  // namespace lumetra
