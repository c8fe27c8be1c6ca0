// The card layout (see card_layout.h).
#include "logistics/card_layout.h"

#include "core/encoders.h"
#include "report/page_export.h"

namespace lumetra {

// The text starts with a space and ends with the ">" that closes the tag, so whatever stands
// before it must be a table tag still open.
const char* const kCardStyle =
    " style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black 1px "
    "solid;border-right:black 1px solid;background-color:#FFFFFF;\">";

// Leaves the table open in out_: row() and blank_rows() append to it and close() ends it.
Card::Card(const std::string& title, int span) {
  out_ = "<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\" ";
  out_ += kCardStyle;
  out_ += "<tr class=\"Class_TituloCorFundo\" style=\"height:20px;\"><th colspan=\"" + std::to_string(span) +
          "\" align=\"center\" style=\"border-bottom:black 1px solid;\"><div style=\"text-align:center;\">";
  out_ += title;
  out_ += "</div><div style=\"float:right;margin-top:-13px;\"><a href=\"javascript:MinMax('MinMaxEmpenho', "
          "'tbEmpenho');\"><img id=\"MinMaxEmpenho\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>"
          "<tr><td colspan=\"12\">&nbsp;</td></tr>";
}

// A Wide pair fills 1+1+1+1 = 4 columns, a Span3 pair 1+1+3+1 = 6. The label's cell is opened by
// label_open but closed here.
void Card::row(std::initializer_list<CardPair> pairs) {
  out_ += "<tr>";
  for (const CardPair& p : pairs) {
    out_ += "<td></td>";
    out_ += p.label_open;
    out_ += p.label;
    out_ += ":&nbsp;</td>";
    switch (p.kind) {
      case CardValue::Span3: out_ += "<td colspan=\"3\">"; break;
      case CardValue::Wide: out_ += "<td colspan=\"1\" style=\"width:450px;\">"; break;
      case CardValue::WideBold: out_ += "<td colspan=\"1\" style=\"width:450px;\"><b>"; break;
    }
    out_ += html_escape(p.value);
    // Must pair with the switch above, where WideBold alone opens a <b>.
    out_ += p.kind == CardValue::WideBold ? "</b></td>" : "</td>";
    out_ += "<td></td>";
  }
  out_ += "</tr>";
}

void Card::blank_rows(int n) {
  for (int i = 0; i < n; ++i) {
    out_ += "<tr><td></td><td align=\"left\">&nbsp;</td><td colspan=\"3\">&nbsp;</td><td></td></tr>";
  }
}

// out_ itself stays open, so a second call gives the same text.
std::string Card::close() { return out_ + "</table>"; }

// An export is written even when the card is empty, as it is for a movement that was not found.
std::string card_result(const std::string& card, int16_t tipoArquivo) {
  return tipoArquivo > 0 ? write_page_export(card) : card;
}

}  // namespace lumetra
