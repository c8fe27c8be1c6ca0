// Header rows of the report tables. Cells are written by plain
// concatenation, exactly as the portal's styles and scripts expect them; cell
// texts and attribute pieces are the reports' own markup and pass as given.
#include "core/cabecalho.h"

#include "core/cell_string.h"
#include "core/encoders.h"
#include "core/error_text.h"

namespace lumetra {

namespace {

// Writes one header row's cells. `attributes` carries over from one entry to
// the next, across rows, until an entry brings its own alignment.
void append_header_cells(std::string& out, const std::vector<std::string>& cells, std::string& attributes) {
  for (const std::string& cell : cells) {
    if (cell.empty()) continue;  // counted for the span, but no cell
    CellPieces p = split_cell(cell);
    if (p.count >= 2) {
      attributes = " align=\"";
      attributes += p.align;
      attributes += "\" ";
      if (p.count >= 3) attributes += p.attributes;
    }
    out += "<th ";
    out += attributes;
    out += '>';
    out += p.text;
    out += "</th>";
  }
}

}  // namespace

uint8_t Cabecalho::QuantidadeColunas() const {
  if (!colunasNome) return 0;
  if (colunasNome->size() > 255) throw Error(kErrOverflow);
  return static_cast<uint8_t>(colunasNome->size());
}

std::string Cabecalho::MontaCabecalho(const std::string& tabelaID) const {
  try {
    size_t count = (colunasAgrupadoNome ? colunasAgrupadoNome->size() : 0) + (colunasNome ? colunasNome->size() : 0);
    if (count > 255) throw Error(kErrOverflow);

    std::string rows;
    std::string attributes;
    if (colunasAgrupadoNome) {
      rows += "<tr Class='Class_TituloRel'>";
      append_header_cells(rows, *colunasAgrupadoNome, attributes);
      rows += "</tr>";
    }
    if (colunasNome) {
      rows += "<tr Class='Class_TituloRel'>";
      append_header_cells(rows, *colunasNome, attributes);
      rows += "</tr>";
    }
    if (tabelaTitulo.empty()) return rows;

    std::string out = "<tr><th class=\"Class_TituloCorFundo\" colspan='";
    out += std::to_string(colspan > 0 ? static_cast<size_t>(colspan) : count);
    out += "' align='center'><div style=\"text-align:center;\">";
    out += tabelaTitulo;
    out += "</div><div style=\"float:right;margin-top:-16px;\"><a href=\"javascript:MinMax('MinMax";
    std::string id_in_link = js_string_in_link(tabelaID);
    out += id_in_link;
    out += "', '";
    out += id_in_link;
    out += "');\"><img id=\"MinMax";
    append_html_escaped(out, tabelaID);
    out += "\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>";
    out += rows;
    return out;
  } catch (...) {
    Error e = current_error();
    std::string out = "Ocorreu o seguinte erro ao Montar o cabeçalho: " + std::to_string(e.number()) + " - ";
    append_html_escaped(out, e.description());
    return out;
  }
}

}  // namespace lumetra
