// CPReceitaDiaria: the daily revenue page. The collections of a date range,
// one row per row the warehouse returns, paged by the paged-list walker with
// the subtotal accumulator's day, month and period totals (the sums cover
// every row from the first one, on every page), or the same table in a
// temporary export file; and the date formatter the host also calls.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class CPReceitaDiaria : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the collections from `DataInicial` to
  // `DataFinal` ("-1" for either end open) of `UnidadeGestora` ("-1": all),
  // `itensPorPagina` rows a page (0: 100); for `tipoArquivo` above 0 the
  // export file's full path; "fimarquivo" for an export without rows.
  std::string MontaReceitaDiaria(S DataInicial, S DataFinal, S UnidadeGestora, int16_t numeroPaginaAtual,
                                 S codigoHistorico, S Ano, int32_t itensPorPagina, int16_t tipoArquivo,
                                 S IdSituacaoEmergencia);
  // `parData` as "DD/MM/YYYY", read day first (ISO accepted) whatever the
  // locale setting; error 13 for a text that is no date.
  std::string FormataData(S parData);
};

}  // namespace lumetra
