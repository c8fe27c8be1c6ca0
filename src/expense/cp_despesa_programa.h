// CPDespesaPrograma: expense of a period by government programme, in three
// drill-down levels: the programmes, the actions of one programme, and the
// natures of expense within one action. Each level is a level page (see
// level_page.h); rows of the last level lead to the creditors of the view.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaPrograma : public ExpenseReport {
 public:
  // Level 1: one row per programme, linking with "&programa=".
  std::string MontaDespesaPrograma(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                                   const std::string& UnidadeGestora, const std::string& UsaDepartamento,
                                   int16_t tipoArquivo);
  // Level 2: the actions of `Programa`, linking with "&projeto=" and "&dest=".
  std::string MontaDespesaProgramaAcao(const std::string& Ano, const std::string& mesInicial,
                                       const std::string& mesFinal, const std::string& UnidadeGestora,
                                       const std::string& Programa, const std::string& UsaDepartamento,
                                       int16_t tipoArquivo);
  // Level 3: the natures of expense of one action, linking with "&categoria=".
  // The procedure sees every unit; `UnidadeGestora` goes only into the links.
  std::string MontaDespesaProgramaCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                               const std::string& mesFinal, const std::string& UnidadeGestora,
                                               const std::string& Programa, const std::string& Projeto,
                                               const std::string& Destino, const std::string& UsaDepartamento,
                                               int16_t tipoArquivo);
};

}  // namespace lumetra
