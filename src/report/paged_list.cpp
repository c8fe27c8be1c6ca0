// The walk of a paged list over its client-side result, the paging bar's
// links and the page, note or export text (see paged_list.h for the steps).
// Rows after the page are never read; rows before it are read only for the
// subtotals.
#include "report/paged_list.h"

#include "core/mod_basico.h"

namespace lumetra {

// Walks a recordset once, turns the records of one page into table rows and wraps the result with
// paging links. A caller first fixes the page size here, which also stores it through
// set_items_per_page, and passes the same size on in PagedCall. Where the cursor stops then
// decides whether subtotals are closed and a next link is set.
int32_t begin_paged_list(int32_t itensPorPagina) {
  int32_t n = itensPorPagina == 0 ? 100 : itensPorPagina;
  set_items_per_page(n);
  return n;
}

int16_t shown_page(const PagedList& list, const PagedCall& call, int32_t row_count) {
  if (list.short_result_page_one && row_count < call.rows_per_page) return 1;
  return call.page;
}

std::string render_paged_list(db::Recordset& rs, tabela& table, const PagedList& list, const PagedCall& call,
                              const PagedRow& row, SubtotalAccumulator* subtotals, const PagedReadHook& on_read) {
  const int32_t count = rs.RecordCount();
  const int16_t page = shown_page(list, call, count);
  const int64_t size = call.rows_per_page;
  const bool every_row = list.export_shows_every_row && call.tipoArquivo > 0;
  // Computed in 64 bits, as page times size can exceed 32. Page 3 of 100 gives 200 and 300, so
  // records 201 to 300 are shown.
  const int64_t first = (static_cast<int64_t>(page) - 1) * size;  // rows before the page
  const int64_t last = static_cast<int64_t>(page) * size;

  auto& rows = table.Items;
  int64_t counter = 0;
  int32_t shown = 0;
  while (!rs.eof() && (every_row || counter < last)) {
    if (on_read) on_read(rs);
    ++counter;
    bool on_page = every_row || counter > first;
    // Runs for skipped records too, and before the record's own row is added, so whatever it
    // appends comes ahead of that row.
    if (subtotals) subtotals->read(rs, on_page, rows);
    if (on_page) {
      if (auto r = row(rs)) {
        rows.push_back(std::move(r));
        ++shown;
      } else {
        // A record the callback refuses gives its place on the page to the next one.
        --counter;
      }
    }
    rs.MoveNext();
  }
  // Closes only when the walk reached the end, so a page with records after it gets no closing
  // subtotal.
  if (subtotals && rs.eof()) subtotals->close(rows);
  if (list.closing_row && shown > 0) rows.push_back(list.closing_row(shown));

  if (count > size) {
    auto link = [&](int32_t n) {
      return IncrementaVisao(call.page_link + std::to_string(n) + call.page_link_after, -1);
    };
    table.codigoHistorico = call.codigoHistorico;
    table.URLPaginaAtual = page;
    table.URLLinkPaginas = IncrementaVisao(call.pages_link, -1);
    table.URLQtdPaginas = CalculaQuantidadePaginas(count);
    if (page > 1) table.URLAntes = link(page - 1);
    // With 200 records and 100 a page, page 2 ends at eof and gets no next link.
    if (!rs.eof()) table.URLDepois = link(static_cast<int32_t>(page) + 1);
  }

  std::string html = list.totals_per_type
                         ? table.MontaTabelaContratos(list.totals, call.tipoArquivo > 0, true, !list.top_bar)
                         : table.MontaTabela(list.totals, call.tipoArquivo > 0, true, !list.top_bar);
  // An export result goes back untouched, without lead, position text or note.
  if (call.tipoArquivo != 0) return html;
  std::string out = call.lead;
  if (list.position_text && table.URLQtdPaginas > 1) {
    out += "<div id=\"txtPaginacao\" style=\"display:none;\">Página " + std::to_string(page) + " de " +
          std::to_string(table.URLQtdPaginas) + "</div>";
  }
  out += html;
  out += call.note;
  return out;
}

}  // namespace lumetra
