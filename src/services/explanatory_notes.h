// The explanatory-note box that report pages put under their tables: an
// opening with the "Nota Explicativa:" header row, content rows, and the
// sentence on negative values. The pieces are the portal's exact markup (its
// styles find them); a content row's text is markup the caller built and is
// written as it is.
#pragma once

#include <string>

namespace lumetra {

// The opening of the box, up to and including its header row; the table is
// left open for content rows and "</table>".
std::string MontaTextoExplicativo();
// One content row holding `sConteudo`, unescaped.
std::string MontaConteudo(const std::string& sConteudo);
// The whole box with the negative-values sentence for the columns `sCampos`.
std::string MontaTextoExplicativoVlNegativos(const std::string& sCampos);
// The whole box: `sConteudoAdicional` as a first row when it is not "", then
// the negative-values sentence for `sCamposNegativos`.
std::string MontaTextoExplicativoArrecadacao(const std::string& sCamposNegativos,
                                             const std::string& sConteudoAdicional);

}  // namespace lumetra
