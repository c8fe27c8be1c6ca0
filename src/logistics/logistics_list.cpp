// The stock, asset and vehicle list frame (see logistics_list.h) over the
// paged-list walker.
#include "logistics/logistics_list.h"

#include <memory>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "report/paged_list.h"

namespace lumetra {

// Turns a list description and the caller's three callbacks into a finished list. The statement
// callback runs once the connection is open, and the row lambda then builds an item per record,
// first its cells, then its link from the row keys. A cell is one string whose parts are joined by
// "||": text, alignment and, when given, attributes. The row lambda holds references to locals, so
// it may only be called while render_logistics_list is running.
void add_cell(std::vector<std::string>& cells, const std::string& text, const char* align, const char* attributes) {
  std::string& cell = cells.emplace_back();
  append_cell_text(cell, text);
  cell += "||";
  cell += align;
  if (attributes) {
    cell += "||";
    cell += attributes;
  }
}

std::string render_logistics_list(ReportObject& report, const LogisticsList& list, const LogisticsCall& call,
                                  const ListStatement& statement, const ListCells& cells, const ListKeys& keys) {
  int32_t size;
  if (list.own_page_size) {
    size = begin_paged_list(call.itensPorPagina);
    set_lc_navigation_origin(0);
  } else {
    // A thread where no list ran yet pages by 100 rather than dividing by 0.
    size = items_per_page();
    if (size == 0) size = begin_paged_list(0);
  }
  Tela title = CarregaTela(true, list.title_entry, report.caminhoAplicacao);
  const bool links = CarregaTela(true, list.link_entry, report.caminhoAplicacao).Exibir;

  report.conexao().AbreBanco(report.strConn, report.strData);
  db::RecordsetRef rs = statement();

  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = title.Titulo;
  header->colunasNome = std::vector<std::string>();
  // The header cells are added only after this test, so an empty result gets a column vector that
  // is set but has no entries.
  if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
  for (const char* h : list.headers) header->colunasNome->push_back(h);

  const std::string page_pair = "&numpaghist=" + std::to_string(call.page);
  auto row = [&](const db::Recordset& r) {
    auto it = std::make_shared<item>();
    it->Dados.reserve(list.headers.size());
    cells(r, it->Dados);
    if (links) {
      // The URL and the form link grow in step, and both end with the current page: page 3 adds
      // "&numpaghist=3".
      std::string link = report.URLLink, own = report.URLLink;
      append_link_pairs(link, own, keys(r));
      link += page_pair;
      own += page_pair;
      it->URL = std::move(link);
      it->Form = item::link_form(own);
    }
    return it;
  };

  // Ends in an open "&numpag=", so the page number has to follow it directly.
  std::string base = report.URLLink + "&numpag=";
  PagedCall paged{size, call.page, call.tipoArquivo, "", base, base, call.page_link_after, call.note, ""};
  PagedList shape;
  shape.totals = list.totals;
  shape.top_bar = list.top_bar;
  tabela table;
  table.CabecalhoTabela = header;
  return render_paged_list(*rs, table, shape, paged, row);
}

}  // namespace lumetra
