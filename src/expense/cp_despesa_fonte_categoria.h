// CPDespesaFonteCategoria: expense of a period by source of funds, in three
// drill-down levels: the sources, the application details of one source, and
// the natures of expense within one source and detail. Each level is a level
// page (see level_page.h); rows of the last level lead to the creditors of
// the view.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaFonteCategoria : public ExpenseReport {
 public:
  // Level 1: one row per source, linking with "&forecurso="; `idNatureza`
  // is accepted and read nowhere.
  std::string MontaDespesaFonteCatFoRecurso(const std::string& Ano, const std::string& mesInicial,
                                            const std::string& mesFinal, const std::string& UnidadeGestora,
                                            const std::string& idNatureza, int16_t tipoArquivo);
  // Level 2: the details of source `foRecurso`, linking with "&det=".
  std::string MontaDespesaFonteCatDetalhamento(const std::string& Ano, const std::string& mesInicial,
                                               const std::string& mesFinal, const std::string& UnidadeGestora,
                                               const std::string& foRecurso, int16_t tipoArquivo);
  // Level 3: the natures of expense of one source and detail, linking with
  // "&categoria=".
  std::string MontaDespesaFonteCategoria(const std::string& Ano, const std::string& mesInicial,
                                         const std::string& mesFinal, const std::string& UnidadeGestora,
                                         const std::string& foRecurso, const std::string& Detalhamento,
                                         int16_t tipoArquivo);
};

// The detail text of an application code: "SEM DETALHAMENTO" for 0, -1 or
// Null, else the number with at least seven digits and a point before its
// last four ("000.1234"), " - " and the name.
std::string detail_text(const Variant& code, const Variant& name);

}  // namespace lumetra
