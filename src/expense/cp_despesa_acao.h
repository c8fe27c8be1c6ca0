// CPDespesaAcao: expense of a period by government action, in three
// drill-down levels: the destinations of the actions (special operations,
// projects, activities), the projects or activities of one destination, and
// the natures of expense within one of them. Each level is a level page (see
// level_page.h); rows of the last level lead to the creditors of the view.
// The class also carries the payment-order schedule and open-data extracts,
// which live with their own subsystems.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaAcao : public ExpenseReport {
 public:
  // Level 1: one row per destination, linking with "&dest=".
  std::string MontaDespesaAcaoDestino(const std::string& Ano, const std::string& mesInicial,
                                      const std::string& mesFinal, const std::string& UnidadeGestora,
                                      const std::string& UsaDepartamento, int16_t tipoArquivo);
  // Level 2: the projects or activities of `Destino`, linking with
  // "&projeto="; its links carry no year.
  std::string MontaDespesaAcaoProjeto(const std::string& Ano, const std::string& mesInicial,
                                      const std::string& mesFinal, const std::string& UnidadeGestora,
                                      const std::string& Destino, const std::string& UsaDepartamento,
                                      int16_t tipoArquivo);
  // Level 3: the natures of expense of one project or activity, linking with
  // "&categoria=".
  std::string MontaDespesaAcaoCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                           const std::string& mesFinal, const std::string& UnidadeGestora,
                                           const std::string& Destino, const std::string& Projeto,
                                           const std::string& UsaDepartamento, int16_t tipoArquivo);
};

}  // namespace lumetra
