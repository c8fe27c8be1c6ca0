// tabela: the report table of the component. A report (or the navigation
// history) fills it with a Cabecalho, item rows, the links of its paging bar
// and its history label, and asks it for its HTML: top paging bar, table
// start tag, header, rows in alternating colours with a totals row when the
// rows carry money, table end and bottom paging bar. For an export the same
// lines go into a new temporary file in the export folder (Windows-1252, CR LF
// line ends) and the file's full path comes back instead.
// Internal to the component; the host never sees it.
//
// Not thread-safe; one table per call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cabecalho.h"
#include "core/item.h"

namespace lumetra {

class tabela {
 public:
  // The table id, optionally followed by "||" and further attribute text for
  // the table start tag; empty means "tbTabela". Rendering replaces it by the
  // bare id. "tbHistorico" (the navigation history) never totals.
  std::string id;
  // The header; must be set.
  std::shared_ptr<Cabecalho> CabecalhoTabela;
  // The rows. Rendering may append totals rows, and they stay.
  std::vector<std::shared_ptr<item>> Items;
  // Links of the previous and next page; empty for none.
  std::string URLAntes;
  std::string URLDepois;
  // Link of the numbered pages, to which the page number is appended.
  std::string URLLinkPaginas;
  int32_t URLQtdPaginas = 0;
  int16_t URLPaginaAtual = 0;
  // The history label, written as the table's legenda attribute.
  std::string LegendaHistorico;
  // The history code; paging links first call ExcluirHistorico with it.
  std::string codigoHistorico;
  // Written as the table's novocab attribute when not empty.
  std::string NovoCabecalhoHistorico;

  // The table's HTML. `parExibeSomaGenerica` allows the totals row;
  // `parArquivo` and `criaTMP` together write the table to a new temporary
  // export file and return its full path; `RetiraPagTop` leaves out the top
  // paging bar. An error comes back as the table's error text instead (in
  // file mode with no file left under the name it would have returned).
  std::string MontaTabela(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop);
  // MontaTabela that never builds a totals row (the supplier ranking).
  std::string MontaTabelaFornecedoresClassificados(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP,
                                                   bool RetiraPagTop);
  // MontaTabela with a subtotal row after each run of rows of one contract
  // instrument (the third cell) in place of the totals row.
  std::string MontaTabelaContratos(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop);
  // The paging bar as a table with id `id`, or "" when there is neither a
  // previous nor a next link. Raises 6 past 32767 pages.
  std::string MontaAnteriorProxima(const std::string& id) const;
  // Keeps `link` with the numeric value of key `elemento` lowered by 2 as the
  // previous-level link. Raises 9 when the key ends its pair, 6 on overflow.
  void GeraLinkAnterior(const std::string& link, const std::string& elemento);
  // The link GeraLinkAnterior kept ("" before).
  const std::string& LinkAnterior() const { return link_anterior_; }

 private:
  enum class Totals { Generic, None, PerInstrument };
  std::string render(Totals totals, bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop);
  void add_totals_rows(Totals totals);

  std::string link_anterior_;
};

}  // namespace lumetra
