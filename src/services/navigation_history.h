// MontaHistoricoNavegacao: the "Histórico de Navegação" table that a report
// page shows beside its report, one row per drill-down level recorded by the
// page script in the history text, each leading back to its level.
//
// The history text comes back from the visitor's browser, so it is treated
// as outside input: cell texts are HTML-escaped (character references kept)
// and a level's link is kept only in the shapes the component itself writes
// (a relative link, or location.href='...' around one); any other link is
// dropped and its level is shown without one.
#pragma once

#include <cstdint>
#include <string>

#include "services/funcoes.h"

namespace lumetra {

// History text: levels separated by "<br />", parts by "|"; "link_legenda"
// marks a title row, "link_..." carries the level's link, other parts are
// cells ("label::text" shows the text). `tpProduto` and `item` choose the
// column heads (the thread's procurement navigation origin, when 1 to 4,
// replaces `item`). `tipoArquivo` > 0 writes the table to a temporary export
// file and returns its path; 1 and 3 write the cells as text formulas.
// "" for a blank history and for public accounting's item 13. Errors reach
// the caller.
std::string MontaHistoricoNavegacao(Funcoes& f, int16_t tpProduto, const std::string& Historico, int16_t item,
                                    const std::string& Ano, const std::string& AnoDiario,
                                    const std::string& TipoServidor, int16_t tipoArquivo, int16_t visao2Receitas,
                                    int16_t IdSituacaoEmergencia);

// Whether `link` has a shape the component writes: a relative link (no
// scheme, no "//", none of " \ < > ; ` blanks or control characters), or
// location.href='...' around one (then without "'") with an optional ";".
bool is_component_link(std::string_view link);

}  // namespace lumetra
