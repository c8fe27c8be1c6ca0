// The pay-term notes box (see pay_terms_box.h): the two replaceable texts
// looked up in a freshly loaded screen-configuration document, then the
// box's fixed markup around them.
#include "personnel/pay_terms_box.h"

#include "core/aplicacao_xml.h"
#include "core/textos_verbas.h"
#include "personnel/gp_classe.h"
#include "platform/variant/text_functions.h"

namespace lumetra {

namespace {

// The box's markup is cut where the heading goes. The b and td tags opened at the end of this
// piece are closed by kHeadAfter, and the th that kHeadAfter opens last stays open around all rows
// until kTail closes it with the table, so the three pieces must change together.
constexpr const char* kHeadBefore =
    "<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\" "
    "style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black 1px solid;"
    "border-right:black 1px solid;background-color:#FFFFFF;\">"
    "<tr class=\"Class_TituloCorFundo\" style=\"height:20px;\">"
    "  <th colspan=\"10\" align=\"left\" width=\"34%\"  style=\"border-bottom:black 1px solid;\">"
    "    <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\">"
    "      <tr>"
    "        <td width=\"01%\"></td>"
    "        <td colspan=\"1\" align=\"left\" width=\"34%\"  style=\"white-space: nowrap;\"><b>";

constexpr const char* kHeadAfter =
    "</b></td>"
    "      </tr>"
    "    </tr>"
    "  </th>"
    "</tr>"
    "<th colspan=\"10\" align=\"center\" style=\"border-bottom:black 1px solid;\">";

constexpr const char* kRowStart = "  <tr>    <td width=\"01%\"></td>";
constexpr const char* kRowEnd = "  </tr>";
constexpr const char* kCell = "    <td colspan=\"1\" align=\"left\" width=\"34%\" >";

// Array order is display order. The deductions and net-pay rows are absent because their texts can
// vary; pay_terms_box appends them after these four.
constexpr const char* kFixedTerms[] = {
    "<b>Salário Base:</b> Corresponde ao salário contratual, cargo Efetivo, função gratificada ou cargo "
    "comissionado.",
    "<b>Proventos:</b> É composto pela soma dos valores de cargo Efetivo, função gratificada, cargo comissionado, "
    "horas extras, benefícios, férias, 13º salário, indenizações e outros ganhos.",
    "<b>Vantagens:</b> É composto pela soma dos valores de salário família e outros ganhos de pagamento "
    "obrigatório, ou seja, não pode sofrer descontos.",
    "<b>Vencimentos Totais:</b> É o resultado da soma dos proventos com as vantagens.",
};

constexpr const char* kTail = "  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr></th></table>";

}  // namespace

// With no cells the result is still a complete box, just the title block and the tail.
std::string notes_box(std::string_view heading, const std::vector<std::string>& cells) {
  std::string out = kHeadBefore;
  out += heading;
  out += kHeadAfter;
  for (const std::string& cell : cells) {
    out += kRowStart;
    out += kCell;
    out += cell;
    out += "</td>";
    out += kRowEnd;
  }
  out += kTail;
  return out;
}

std::string pay_terms_box(const std::string& strData) {
  // Both texts start from their defaults, so a short name, a failed load or a missing entry still
  // gives a full box.
  std::string descontos = kTextoDescontos;
  std::string liquido = kTextoLiquido;
  xml::Document doc;
  std::vector<std::string_view> pieces = split(strData, "_");
  // The size test comes first: it guards pieces[3] and spares loading the document for a name that
  // cannot match. For "A_B_C_07" the suffix is "07" and the deductions code becomes
  // "VERBADESCONTOSDS07"; pieces after the fourth are ignored.
  if (pieces.size() >= 4 && load_aplicacao(doc)) {
    const std::string suffix(pieces[3]);
    const std::string codigo_descontos = ucase("VerbaDescontosDs" + suffix);
    const std::string codigo_liquido = ucase("VerbaLiquidoDs" + suffix);
    xml::for_each_element(doc.root(), "Comando", [&](xml::Node comando) {
      xml::Node codigo = xml::child(comando, "Codigo");
      // Every path returns true so that the walk goes on and a later match can overwrite an
      // earlier one.
      if (!codigo) return true;
      const std::string code = ucase(xml::text(codigo));
      // Both sides are upper-cased, so letter case does not matter, but the whole code must be
      // equal.
      std::string* target = code == codigo_descontos ? &descontos : code == codigo_liquido ? &liquido : nullptr;
      if (target) {
        // A matching entry without Conteudo keeps the current text, which may come from an earlier
        // match rather than the default.
        if (xml::Node conteudo = xml::child(comando, "Conteudo")) *target = xml::text(conteudo);
      }
      return true;
    });
  }

  std::vector<std::string> cells(std::begin(kFixedTerms), std::end(kFixedTerms));
  cells.push_back("<b>Descontos: </b> " + descontos);
  cells.push_back("<b>Líquido: </b>" + liquido);
  return notes_box("Detalhes de Servidor Efetivo.", cells);
}

std::string GPClasse::MontaTextosExplicativos() { return pay_terms_box(strData); }

}  // namespace lumetra
