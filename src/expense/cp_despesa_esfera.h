// CPDespesaEsfera: expense of a period by government sphere, in two
// drill-down levels: the spheres and the natures of expense within one
// sphere. Each level is a level page (see level_page.h); rows of the last
// level lead to the creditors of the view.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaEsfera : public ExpenseReport {
 public:
  // Level 1: one row per sphere, linking with "&esfera=".
  std::string MontaDespesaEsfera(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                                 const std::string& UnidadeGestora, const std::string& UsaDepartamento,
                                 int16_t tipoArquivo);
  // Level 2: the natures of expense of `Esfera`, linking with "&categoria=".
  std::string MontaDespesaEsferaCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                             const std::string& mesFinal, const std::string& UnidadeGestora,
                                             const std::string& Esfera, const std::string& UsaDepartamento,
                                             int16_t tipoArquivo);
};

}  // namespace lumetra
