// CPReceitaCategoria: revenue by nature of revenue and by source of funds.
// The nature levels 1 to 8 and the page by nature id are revenue level pages
// (revenue_level.h), the multi-level page is the multi-level frame
// (revenue_multilevel.h); the source-of-funds list and its application-code
// detail are written here.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class CPReceitaCategoria : public ReportObject {
 public:
  using S = const std::string&;

  // One row per source of funds, linking to level 1 of that source.
  std::string MontaReceitaCategoriaForRecurso(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, int16_t tipoArquivo);
  // One source of funds by application code, linking to a nature level by id.
  std::string MontaReceitaCategoriaForRecursoDEtalhamento(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                          int16_t tipoArquivo, S cdFonteRecurso);
  // Any level of the nature under one node, or the level above with Historico.
  std::string MontaReceitaCategoriaMultNiveis(S Nivel, S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                              S FonteRecurso, int16_t idNatureza, bool Historico,
                                              int16_t tipoArquivo);
  // The nature levels 1 to 8: the filters, the codes of the levels above,
  // then the navigation values of the links from 2013.
  std::string MontaReceitaCategoriaNivel1(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso,
                                          int16_t Nivel, S idNatureza);
  std::string MontaReceitaCategoriaNivel2(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso, S Ni1,
                                          int16_t Nivel, S idNatureza, int16_t Nivel2, int16_t idNaturezaNivel2);
  std::string MontaReceitaCategoriaNivel3(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso, S Ni1,
                                          S Ni2, int16_t Nivel, S idNatureza, int16_t Nivel3,
                                          int16_t idNaturezaNivel3);
  std::string MontaReceitaCategoriaNivel4(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso, S Ni1,
                                          S Ni2, S Ni3, int16_t Nivel, S idNatureza, int16_t Nivel4,
                                          int16_t idNaturezaNivel4);
  std::string MontaReceitaCategoriaNivel5(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso, S Ni1,
                                          S Ni2, S Ni3, S Ni4, int16_t Nivel, S idNatureza, int16_t Nivel5,
                                          int16_t idNaturezaNivel5);
  std::string MontaReceitaCategoriaNivel6(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso, S Ni1,
                                          S Ni2, S Ni3, S Ni4, S Ni5, int16_t Nivel, S idNatureza, int16_t Nivel6,
                                          int16_t idNaturezaNivel6);
  std::string MontaReceitaCategoriaNivel7(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso, S Ni1,
                                          S Ni2, S Ni3, S Ni4, S Ni5, S Ni6, int16_t Nivel, S idNatureza,
                                          int16_t Nivel7, int16_t idNaturezaNivel7);
  // The last level: its rows link nowhere and its navigation values are not read.
  std::string MontaReceitaCategoriaNivel8(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso, S Ni1,
                                          S Ni2, S Ni3, S Ni4, S Ni5, S Ni6, S Ni7, int16_t Nivel, S idNatureza,
                                          int16_t Nivel8, int16_t idNaturezaNivel8);
  // The level `Nivel` under the nature `idNatureza`, in every year alike.
  std::string MontaReceitaCategoriaNivel(S Ano, S mesInicial, S mesFinal, S UnidadeGestora, S FonteRecurso,
                                         int16_t Nivel, S idNatureza);
};

}  // namespace lumetra
