// tabela: the report table of the component. A report (or the navigation
// history) fills it with a Cabecalho, item rows, the links of its paging bar
// and its history label, and asks it for its HTML: top paging bar, table
// start tag, header, rows in alternating colours with a totals row when the
// rows carry money, table end and bottom paging bar. For an export the same
// lines go into a new temporary file in the export folder (Windows-1252, CR LF
// line ends) and the file's full path comes back instead.
// Internal to the component; the host never sees it.
//
// A table rendered at once can also take its rows as they are made
// (RowWriter): each row is written into the page (or the file) when it
// comes, the totals kept as running values, so a long result never stands
// in memory as rows of cell strings; the bytes are those of MontaTabela
// over the same rows.
//
// Not thread-safe; one table per call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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

  class RowWriter;
  // MontaTabela with the rows handed over one by one instead of held in
  // Items: the top bar, start tag and header are written now, each row()
  // writes its row, finish() the totals row, table end and bottom bar.
  RowWriter write_rows(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop);

 private:
  enum class Totals { Generic, None, PerInstrument };
  std::string render(Totals totals, bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop);
  void add_totals_rows(Totals totals);

  std::string link_anterior_;
};

class TableFile;

// The rows of one rendering, written as they come. A failure of the table's
// own (a totals cell it cannot read, the export file) keeps the first error:
// later rows are ignored and finish() gives the table's error text, nothing
// else of the table, as MontaTabela does. What the caller raises between
// rows is the caller's; a writer that goes unfinished leaves no file.
class tabela::RowWriter {
 public:
  RowWriter(RowWriter&&) noexcept;
  ~RowWriter();
  // The rows still to come, when known: the page text is sized from the
  // first row's width, and a long one is written into the thread's kept
  // buffer (platform/text/page_buffer.h), which the caller may give back
  // once done with the text.
  void expect_rows(size_t rows) { expected_ = rows; }
  // Writes `row` as the next row (its LineColor is set); the writer keeps
  // nothing of it, so the caller may refill the same item for the next.
  void row(item& row);
  // The totals row (when the first counted row has money), the table end
  // and the bottom bar; the table's text, the export file's path, or the
  // table's error text.
  std::string finish();
  // A column's running total (tabela.cpp).
  struct ColumnTotal;

 private:
  friend class tabela;
  RowWriter(tabela& table, Totals kind, bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop);
  void write(item& row);
  void fail();

  tabela* table_;
  bool totals_allowed_ = false;  // every condition but the first row's
  bool decided_ = false;         // the first counted row came
  bool summing_ = false;
  std::vector<ColumnTotal> running_;
  std::unique_ptr<TableFile> file_;
  std::string out_;
  std::string line_;
  std::string path_;
  const char* colour_ = nullptr;
  int32_t number_ = 0;
  size_t expected_ = 0;
  size_t populated_ = 0;  // how far the page text's buffer is populated
  std::optional<std::string> failure_;  // the table's error text
};

}  // namespace lumetra
