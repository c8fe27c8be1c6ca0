// CPDespesaCategoria: expense of a period by economic nature, in a chain of
// four drill-down levels (categories, groups, modalities, elements) and one
// single level addressed by a level number and a parent nature id. Up to
// 2012 each level of the chain runs its own procedure, addressed by the
// codes chosen above; from 2013 all four run one procedure, addressed by the
// parent nature's id and a level number, which each level settles from its
// recall flag first. An empty level of the chain hands over to the next one,
// shifting "visao" in URLLink; the last re-reads the chosen nature itself.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaCategoria : public ExpenseReport {
 public:
  // Kept for the host; only level 1's hand-over reads Nivel2 (as level 2's flag).
  int16_t Nivel1 = 0;
  int16_t Nivel2 = 0;
  int16_t Nivel3 = 0;

  // Level 1: the economic categories; links "&nivel1=" up to 2012,
  // "&IdNatureza=" with the recall pair from 2013.
  std::string MontaDespesaCategoriaNiveis1(const std::string& Ano, const std::string& mesInicial,
                                           const std::string& mesFinal, const std::string& UnidadeGestora,
                                           int16_t Nivel, const std::string& idNatureza, int16_t Nivel1,
                                           int16_t idNaturezaNivel1, int16_t tipoArquivo);
  // Level 2: the expense groups of category `Ni1`.
  std::string MontaDespesaCategoriaNiveis2(const std::string& Ano, const std::string& mesInicial,
                                           const std::string& mesFinal, const std::string& UnidadeGestora,
                                           const std::string& Ni1, int16_t Nivel, const std::string& idNatureza,
                                           int16_t Nivel2, int16_t idNaturezaNivel2, int16_t tipoArquivo);
  // Level 3: the modalities of group `Ni2`.
  std::string MontaDespesaCategoriaNiveis3(const std::string& Ano, const std::string& mesInicial,
                                           const std::string& mesFinal, const std::string& UnidadeGestora,
                                           const std::string& Ni1, const std::string& Ni2, int16_t Nivel,
                                           const std::string& idNatureza, int16_t Nivel3, int16_t idNaturezaNivel3,
                                           int16_t tipoArquivo);
  // Level 4: the expense elements of modality `Ni3`; empty, it re-reads the
  // chosen nature before the empty-result table.
  std::string MontaDespesaCategoriaNiveis4(const std::string& Ano, const std::string& mesInicial,
                                           const std::string& mesFinal, const std::string& UnidadeGestora,
                                           const std::string& Ni1, const std::string& Ni2, const std::string& Ni3,
                                           int16_t Nivel, const std::string& idNatureza, int16_t Nivel4,
                                           int16_t idNaturezaNivel4, int16_t idNaturezaNivel3, int16_t tipoArquivo);
  // One level of natures below `idNatureza`, whose rows link with the level
  // number raised by one and their own id.
  std::string MontaDespesaCategoriaNivel(const std::string& Ano, const std::string& mesInicial,
                                         const std::string& mesFinal, const std::string& UnidadeGestora,
                                         int16_t Nivel, const std::string& idNatureza, int16_t tipoArquivo);

 private:
  // The chain's level `n` (1 to 4) with its codes above (`Ni`, "-1" when
  // handed over), its flag and remembered id; `idNivel3` only for level 4.
  std::string chain_level(int n, const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                          const std::string& UnidadeGestora, const std::string (&Ni)[3], int16_t Nivel,
                          const std::string& idNatureza, int16_t flag, int16_t remembered, int16_t idNivel3,
                          int16_t tipoArquivo);
};

}  // namespace lumetra
