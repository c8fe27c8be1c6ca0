// MontaTabelaSemRegistros: the one-row table a report shows when its query
// returns nothing, with the message that fits the report's area. A procedure
// of the utility module, beside the table model it renders with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/cabecalho.h"

namespace lumetra {

// The caller's header over one centred message row ("tbTabela", no paging
// bars, no totals). `tipo` "DESPESA", "RECEITA" or "EMPENHO" picks the area's
// message; otherwise `subtipo` names the staff group of a personnel list, and
// `colunas` (when not 0) the span of the plain message.
std::string MontaTabelaSemRegistros(std::shared_ptr<Cabecalho> cabecalho, const std::string& tipo,
                                    const std::string& subtipo = "", int16_t colunas = 0);

}  // namespace lumetra
