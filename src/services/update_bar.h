// MontaInfoAtualizacao: the bar a report page shows under its report, with
// the date on which the data of the report's area were last loaded into the
// warehouse (a column of Parametros per area) and the back, print and export
// buttons that call the host page's scripts.
#pragma once

#include <cstdint>
#include <string>

#include "services/funcoes.h"

namespace lumetra {

// The bar for product `tpProduto` (1 procurement to fleet, with `item` 1 to 7
// naming the area; 2 tax collection; 3 public accounting; 4 personnel), read
// from the database strData on strConn. "" when Parametros has no row;
// "Erro na busca de registros atualizados" on any failure or an unknown
// product or item. `exibirImprimir` and `visao` are accepted and not read.
std::string MontaInfoAtualizacao(Funcoes& f, int16_t tpProduto, bool exibirImprimir, int16_t visao, int16_t item);

}  // namespace lumetra
