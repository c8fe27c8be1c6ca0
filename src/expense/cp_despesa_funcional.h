// CPDespesaFuncional: expense of a period by the functional classification,
// in three drill-down levels and two branches: the functions; for one
// function its subfunctions or the programmes that spend under it; and the
// natures of expense within one function and one subfunction or programme.
// Each level is a level page (see level_page.h); rows of the last level lead
// to the creditors of the view.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaFuncional : public ExpenseReport {
 public:
  // Above 0, level 1 also sends it to its procedure as @FuncaoSelecionada.
  int16_t funcaoSelecionada = 0;

  // Level 1: one row per function, linking with "&funcao=".
  std::string MontaDespesaFuncionalFuncao(const std::string& Ano, const std::string& mesInicial,
                                          const std::string& mesFinal, const std::string& UnidadeGestora,
                                          const std::string& UsaDepartamento, int16_t tipoArquivo);
  // Level 2, subfunction branch: linking with "&programa=-1&sfuncao=".
  std::string MontaDespesaFuncionalSubFuncao(const std::string& Ano, const std::string& mesInicial,
                                             const std::string& mesFinal, const std::string& UnidadeGestora,
                                             const std::string& Funcao, const std::string& UsaDepartamento,
                                             int16_t tipoArquivo);
  // Level 2, programme branch: linking with "&sfuncao=-1&programa=".
  std::string MontaDespesaFuncionalPrograma(const std::string& Ano, const std::string& mesInicial,
                                            const std::string& mesFinal, const std::string& UnidadeGestora,
                                            const std::string& Funcao, const std::string& UsaDepartamento,
                                            int16_t tipoArquivo);
  // Level 3: the natures of expense, linking with "&categoria=" up to 2012
  // and "&idNatureza=" from 2013; the next screen follows the branch.
  std::string MontaDespesaFuncionalCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                                const std::string& mesFinal, const std::string& UnidadeGestora,
                                                const std::string& Funcao, const std::string& SubFuncao,
                                                const std::string& Programa, const std::string& UsaDepartamento,
                                                int16_t tipoArquivo);
};

}  // namespace lumetra
