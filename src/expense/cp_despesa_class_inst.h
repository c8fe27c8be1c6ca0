// CPDespesaClassInst: expense of a period by the institutional
// classification, in four drill-down levels: the organs, the budget units of
// one organ, the departments of one unit (the next screen of the units only
// while the department switch is "S"), and the natures of expense within the
// chosen organ, unit and department. Each level is a level page (see
// level_page.h). An empty level 1, 2 or 3 skips to the nature level,
// shifting "visao" in URLLink on the object; rows of the nature level lead to
// the creditors of the view.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaClassInst : public ExpenseReport {
 public:
  // Level 1: one row per organ, linking with "&orgao=".
  std::string MontaDespesaClassInstOrgao(const std::string& Ano, const std::string& mesInicial,
                                         const std::string& mesFinal, const std::string& UnidadeGestora,
                                         const std::string& UsaDepartamento, int16_t tipoArquivo);
  // Level 2: the budget units of `Orgao`, linking with "&unid=".
  std::string MontaDespesaClassInstUnidade(const std::string& Ano, const std::string& mesInicial,
                                           const std::string& mesFinal, const std::string& UnidadeGestora,
                                           const std::string& Orgao, const std::string& UsaDepartamento,
                                           int16_t tipoArquivo);
  // Level 3: the departments of one unit, linking with "&depto="; titled
  // with `Titulo` after this screen's title.
  std::string MontaDespesaClassInstDepartamento(const std::string& Ano, const std::string& mesInicial,
                                                const std::string& mesFinal, const std::string& UnidadeGestora,
                                                const std::string& Orgao, const std::string& Unidade,
                                                const std::string& Titulo, int16_t tipoArquivo);
  // Level 4: the natures of expense, linking with "&categoria=" up to 2012
  // and "&idNatureza=" from 2013.
  std::string MontaDespesaClassInstCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                                const std::string& mesFinal, const std::string& UnidadeGestora,
                                                const std::string& Orgao, const std::string& Unidade,
                                                const std::string& Departamento, const std::string& UsaDepartamento,
                                                int16_t tipoArquivo);
};

}  // namespace lumetra
