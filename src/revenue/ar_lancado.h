// ARLancado: the revenue the entity's tax administration assessed in a year.
// One page shows it by revenue-nature level, one level per call, from the
// economic category down to the single assessment entries (for the
// consolidated entity each entry names its managing unit); three drill
// pages (see drill_page.h) show it by month, one month by accounting type,
// and one accounting type by tax.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class ARLancado : public ReportObject {
 public:
  // Level `Nivel` ("1" to "7"; with `Historico` the level above it) of the
  // assessed revenue of `Ano`, optionally within a DD/MM/YYYY date range and
  // a nature filter; rows above level 7 link with "&nivel=" and
  // "&codigoReceita=". `tipoArquivo` above 0 writes an export file.
  std::string MontaReceitaLancadasNaturezaMultNiveis(const std::string& Nivel, const std::string& Ano,
                                                     const std::string& DataInicial, const std::string& DataFinal,
                                                     const std::string& NumNaturezaReceitas, bool Historico,
                                                     int16_t tipoArquivo, const std::string& UnidadeGestora);
  // The months of `exercicio`; rows link with "&mesinicial=".
  std::string MontaLancado_DetalhamentoMes(const std::string& exercicio, int16_t tipoArquivo);
  // The accounting types of one month; rows link with "&tipocontab=".
  std::string MontaLancado_TipoContabil(const std::string& exercicio, const std::string& Mes, int16_t tipoArquivo);
  // The taxes of one month and accounting type, split into the exercise,
  // overdue-debt and judicial parts.
  std::string MontaLancado_Tributo(const std::string& exercicio, const std::string& Mes,
                                   const std::string& TipoContabil, int16_t tipoArquivo);
};

}  // namespace lumetra
