// LCProcessos: the tender processes. The paged list of the processes that
// match the visitor's filters, one row per process linking to its detail
// page, or the same page in a temporary export file.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class LCProcessos : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the processes, `itensPorPagina` rows a page
  // (0: 100); for `tipoArquivo` 1 to 5 the export file's full path;
  // "fimarquivo" for an export without rows. Blank filters are not applied.
  std::string MontaProcessos(int16_t AnoVigencia, S UnidadeGestora, S DataInicial, S DataFinal, S DataFiltro,
                             S Objeto, S NumeroProcesso, S NrAnoProcesso, S NumeroModalidade, S SomenteComAnexos,
                             S TipoModalidade, S TipoLicitacao, int16_t numeroPaginaAtual, S codigoHistorico,
                             S situacaoProcesso, S TipoLicitacaoCredenciamento, S TipoLicitacaoCarona,
                             S TipoLicitacaoChamamento, int32_t itensPorPagina, int16_t tipoArquivo, S Orgao,
                             int16_t IdSituacaoEmergencia);
};

}  // namespace lumetra
