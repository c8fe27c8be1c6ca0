// Patrimonio: the fixed-asset pages. The paged list of the entity's assets
// (the warehouse procedure's rows, filters cleaned and bound), and the
// class's own copy of the query runner.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class Patrimonio : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the assets (`itensPorPagina` rows, 0: 100);
  // dates DD/MM/YYYY or ""; `basePP` the asset system's database.
  // The card of asset `CodigoItem`, with the real-estate row for an entity
  // of the state "ES"; "" when there is none; for `tipoArquivo` above 0 the
  // export file's path.
  std::string MontaPatrimonioItens(int32_t CodigoItem, int16_t tipoArquivo);
  std::string MontaPatrimonio(S UnidadeGestora, S DescricaoBem, S DataInicial, S DataFinal, S Classificacao,
                              S Localizacao, S SituacaoBem, S Status, int16_t numeroPaginaAtual,
                              int32_t itensPorPagina, int16_t tipoArquivo, S TipoBaixaOuIngresso, S basePP);
};

// Characters 7 to 10, 4 to 5 and 1 to 2 of a date: DD/MM/YYYY as YYYYMMDD;
// "" stays "".
std::string day_first_to_yyyymmdd(const std::string& date);
// "" for a text of blanks, else the text unchanged.
bool is_blank(const std::string& s);

}  // namespace lumetra
