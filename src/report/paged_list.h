// The paged-list walker: one page of a client-side result as report-table
// rows, with the paging bar, the hidden page-position text and the choice
// between a page, a note and an export file. In this order it
//   1. takes the page asked for (page 1 for a result shorter than a page,
//      where the list says so);
//   2. walks the rows from the first while the counter is below page × size:
//      every row read goes to the read hook and to the subtotal
//      accumulator, when there are; a row past (page − 1) × size becomes a
//      table row through `row`, or, when `row` gives none (a row folded into
//      the one before), gives its place on the page back;
//   3. appends the accumulator's closing rows when the rows ran out;
//   4. with more rows than a page, sets the paging bar: history code, pages
//      link, page count, previous link (page above 1) and next link (rows
//      left), each link with its "visao" lowered by one;
//   5. renders: tipoArquivo 0 the page-position text, the table and the
//      note; above 0 the export file's full path; below 0 the table alone.
// It raises what `row`, the accumulator or the paging raise; the table model
// reports its own failures inside its text. The caller traps and closes.
//
// A list is described by data (PagedList), fixed per list, and the values of
// one call (PagedCall); the caller runs the statement and fills the header.
//
// Thread safety: a call uses only its own values, on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/item.h"
#include "core/tabela.h"
#include "platform/db/recordset.h"
#include "report/subtotals.h"

namespace lumetra {

// What the lists set apart.
struct PagedList {
  bool short_result_page_one = false;  // fewer rows than a page: page 1, whatever was asked
  bool export_shows_every_row = false; // an export renders every row (paging as for the page asked)
  bool position_text = true;           // the hidden "txtPaginacao" division before a page
  bool totals = false;                 // the table's "Totais" row
  bool top_bar = true;                 // the paging bar above the table
  bool totals_per_type = false;        // with totals: one row after each run of one instrument type
  // A last row after the rows shown, when at least one was (the staff
  // lists' count of persons); empty for none.
  std::function<std::shared_ptr<item>(int32_t shown)> closing_row = {};
};

// The values of one call.
struct PagedCall {
  int32_t rows_per_page = 100;
  int16_t page = 1;        // the page asked for
  int16_t tipoArquivo = 0;
  std::string codigoHistorico;  // the paging bar's history code ("" none)
  // The pages link, to which the bar appends a page number, and the previous
  // and next links: page_link, the page number, page_link_after. All three
  // before their "visao" shift.
  std::string pages_link;
  std::string page_link;
  std::string page_link_after;
  std::string note;  // markup after a page's table ("" none)
  std::string lead;  // markup before a page's position text ("" none)
};

// Called with every row read, the rows before the page too.
using PagedReadHook = std::function<void(const db::Recordset& rs)>;

// Sets the thread's items per page for a list that takes `itensPorPagina`
// (0 means 100) and returns it.
int32_t begin_paged_list(int32_t itensPorPagina);

// The page the list shows for `row_count` rows (step 1); row links carry it.
int16_t shown_page(const PagedList& list, const PagedCall& call, int32_t row_count);

// Makes the table row of the current row of the result; null when the row
// is folded into an earlier one and takes no place.
using PagedRow = std::function<std::shared_ptr<item>(const db::Recordset& rs)>;

// Runs steps 2 to 5 on `rs` (open on its first row) into `table`, whose
// header the caller set; returns the method's text.
std::string render_paged_list(db::Recordset& rs, tabela& table, const PagedList& list, const PagedCall& call,
                              const PagedRow& row, SubtotalAccumulator* subtotals = nullptr,
                              const PagedReadHook& on_read = {});

}  // namespace lumetra
