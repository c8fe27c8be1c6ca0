// The frame the procurement lists (contracts, processes, suppliers,
// products) share on the paged-list walker: pages linked by the report's
// URLLink and "&numpag=", the position text before a page, the "Totais"
// row (after each run of one instrument type for the contracts).
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/cabecalho.h"
#include "core/tabela.h"
#include "report/paged_list.h"
#include "services/report_object.h"

namespace lumetra {

inline std::string render_lc_list(const ReportObject& report, db::Recordset& rs, std::shared_ptr<Cabecalho> header,
                                  int32_t rows_per_page, int16_t numeroPaginaAtual, int16_t tipoArquivo,
                                  const std::string& codigoHistorico, const PagedRow& row, bool totals_per_type = false,
                                  const PagedReadHook& on_read = {}) {
  const std::string pages = report.URLLink + "&numpag=";
  PagedCall call{rows_per_page, numeroPaginaAtual, tipoArquivo, codigoHistorico, pages, pages, "", "", ""};
  PagedList list{.short_result_page_one = false, .export_shows_every_row = false, .position_text = true,
                 .totals = true, .totals_per_type = totals_per_type};
  tabela table;
  table.CabecalhoTabela = std::move(header);
  return render_paged_list(rs, table, list, call, row, nullptr, on_read);
}

}  // namespace lumetra
