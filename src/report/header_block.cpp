// The framed header block and its row writers (see header_block.h). The
// block is text, not the table model: its markup is the page's own, and only
// the values that come from the database or the caller pass the encoder.
#include "report/header_block.h"

#include <ctime>

#include "core/encoders.h"
#include "core/mod_basico.h"

namespace lumetra {

void open_framed_block(std::string& out, std::string_view title, int colspan) {
  out += "<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\" "
         " style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black "
         "1px solid;border-right:black 1px solid;background-color:#FFFFFF;\">";
  out += "<tr class=\"Class_TituloCorFundo\" style=\"height:20px;\"><th colspan=\"";
  out += std::to_string(colspan);
  out += "\" align=\"center\" style=\"border-bottom:black 1px solid;\"><div style=\"text-align:center;\">";
  out += title;
  out += "</div><div style=\"float:right;margin-top:-13px;\">"
         "<a href=\"javascript:MinMax('MinMaxEmpenho', 'tbEmpenho');\">"
         "<img id=\"MinMaxEmpenho\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>";
}

void entity_row(HeaderRows& rows, const db::Recordset& d) {
  rows.open()
      .markup("<td width=\"10%\"></td><td width=\"15%\" align=\"right\">")
      .markup(kPortalTitle)
      .markup(" - &nbsp;</td><td width=\"25%\">")
      .text(TrataNulo(d.field("ds_NomePrefeitura")))
      .markup("</td><td width=\"15%\" align=\"right\">Atualizado em:&nbsp;</td><td width=\"25%\">" + update_time_text() +
              "</td><td width=\"10%\"></td>")
      .close();
  rows.spacer();
}

std::string update_time_text() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M", &tm);
  return buf;
}

HeaderRows& HeaderRows::wide(std::string_view v) {
  out_ += "<td colspan=\"3\">";
  append_html_escaped(out_, v);
  out_ += "</td>";
  return *this;
}

HeaderRows& HeaderRows::value(std::string_view v) {
  out_ += "<td>";
  append_html_escaped(out_, v);
  out_ += "</td>";
  return *this;
}

HeaderRows& HeaderRows::text(std::string_view v) {
  append_html_escaped(out_, v);
  return *this;
}

}  // namespace lumetra
