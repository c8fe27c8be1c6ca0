// The note box, joined from fixed pieces with nothing between them.
#include "services/explanatory_notes.h"

#include "platform/hosting/bind.h"
#include "services/funcoes.h"

namespace lumetra {

namespace {

// Puts together the note box that stands under a report table, as plain string building with no
// state. One function opens the table, another adds a content row, and only the two functions for
// the whole box write the closing tag. A caller that uses the pieces directly must therefore open
// first, add its rows and close the table itself. The registration at the end offers the same
// functions to the host.
std::string negative_values_sentence(const std::string& campos) {
  // The outer quotation marks belong to the visible sentence. The column names go in as they are
  // and are not escaped later either, so they must already be fit for markup.
  return "\"Valores negativos demonstrados na(s) coluna(s) " + campos +
         " decorrem de operações de estorno realizadas no período informado\"";
}

}  // namespace

std::string MontaTextoExplicativo() {
  return "<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\" "
         "style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black 1px "
         "solid;border-right:black 1px solid;background-color:#FFFFFF;\">"
         "<tr class=\"Class_TituloCorFundo\" style=\"height:20px;\">"
         "  <th colspan=\"8\" align=\"left\" style=\"border-bottom:black 1px solid;\">"
         "    <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\">"
         "      <tr>"
         "        <td width=\"01%\"></td>"
         "        <td colspan=\"1\" align=\"left\" style=\"white-space: nowrap;\"><b>Nota Explicativa:</b></td>"
         "      </tr>"
         "    </tr>"
         "  </th>"
         "</tr>";
}

std::string MontaConteudo(const std::string& sConteudo) {
  std::string out =
      "<tr><th colspan=\"8\" align=\"center\" style=\"border-bottom:black 1px solid;\">"
      "  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr><tr>"
      "    <td width=\"01%\"></td>"
      "    <td colspan=\"1\" align=\"left\">";
  // Inserted between two fixed pieces, so the content must close whatever tags it opens or the
  // rest of the row ends up inside them.
  out += sConteudo;
  out +=
      "</td>"
      "  </tr>"
      "  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr>"
      "</th></tr>";
  return out;
}

std::string MontaTextoExplicativoVlNegativos(const std::string& sCampos) {
  // The empty second argument makes the shared builder leave out the additional row.
  return MontaTextoExplicativoArrecadacao(sCampos, "");
}

std::string MontaTextoExplicativoArrecadacao(const std::string& sCamposNegativos,
                                             const std::string& sConteudoAdicional) {
  std::string out = MontaTextoExplicativo();
  // Without this test an empty text would still produce a blank row above the sentence.
  if (!sConteudoAdicional.empty()) out += MontaConteudo(sConteudoAdicional);
  out += MontaConteudo(negative_values_sentence(sCamposNegativos));
  // Closes the table that the opening piece left open, so no content row can be added after this.
  out += "</table>";
  return out;
}

LUMETRA_REGISTER(Funcoes, 2104) {
  using hosting::arg;
  // Declared by reference, as the interface has them; none is changed.
  hosting::ClassBuilder<Funcoes>(info)
      .method("MontaTextoExplicativoArrecadacao",
              +[](Funcoes&, std::string& sCamposNegativos, std::string& sConteudoAdicional) {
                // The call inside the lambda goes to the free function of the same name, and its
                // text is wrapped in a Variant for the host.
                return Variant(MontaTextoExplicativoArrecadacao(sCamposNegativos, sConteudoAdicional));
              },
              {arg("sCamposNegativos"), arg("sConteudoAdicional")})
      .at(105)
      .method("MontaTextoExplicativoVlNegativos",
              +[](Funcoes&, std::string& sCampos) { return Variant(MontaTextoExplicativoVlNegativos(sCampos)); },
              {arg("sCampos")})
      .at(106)
      .method("MontaConteudo", +[](Funcoes&, std::string& sConteudo) { return Variant(MontaConteudo(sConteudo)); },
              {arg("sConteudo")})
      .at(107)
      .method("MontaTextoExplicativo", +[](Funcoes&) { return Variant(MontaTextoExplicativo()); })
      .at(108);
}

}  // namespace lumetra
