// The frame of the tax revenue drill pages (see drill_page.h): the steps
// live here once, the report classes only describe their pages.
#include "revenue/drill_page.h"

#include <memory>
#include <optional>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "report/paged_list.h"
#include "services/explanatory_notes.h"

namespace lumetra {

using namespace std::string_view_literals;

const std::vector<AmountCell>& load_type_cells(int16_t load_type) {
  static const std::vector<AmountCell> kCells[] = {
      {{{"vl_Arrecadado"}}, {{"vl_DividaAtivaArrecadado"}}, {{"vl_AjuizadoArrecadado"}}},
      {{{"vl_Lancado"}}, {{"vl_DividaAtivaLancado"}}, {{"vl_AjuizadoLancado"}}},
      {{{"vl_Deduzido"}}, {{"vl_DividaAtivaDeduzido"}}, {{"vl_AjuizadoDeduzido"}}},
  };
  static const std::vector<AmountCell> kNone;
  return load_type >= 1 && load_type <= 3 ? kCells[load_type - 1] : kNone;
}

namespace {

// An amount cell with its fields found in the result.
struct PlacedCell {
  std::vector<size_t> parts;
  const char* attributes;
};

std::vector<PlacedCell> place(const db::Recordset& rs, const std::vector<AmountCell>& cells) {
  std::vector<PlacedCell> placed;
  for (const AmountCell& c : cells) {
    PlacedCell p{{}, c.attributes};
    for (const char* f : c.parts) p.parts.push_back(field_position(rs, f));
    placed.push_back(std::move(p));
  }
  return placed;
}

// A field alone, or the sum of parts as money: Null when any part is Null.
Variant amount(const db::Recordset& rs, const PlacedCell& cell) {
  if (cell.parts.size() == 1) return rs.field(cell.parts[0]);
  Currency sum;
  for (size_t p : cell.parts) {
    const Variant& v = rs.field(p);
    if (v.is_null()) return Variant::null();
    sum += to_currency(v);
  }
  return Variant(sum);
}

// What a step needs of a result, found once.
struct Fields {
  size_t description;
  size_t load_type = 0;
  std::vector<size_t> keys;                 // the row keys' fields, while rows link
  std::vector<PlacedCell> fixed;            // Fixed or CallLoadType
  // RowLoadType: the cells of each load type, found when a row first needs
  // them (a result carries the fields of the load types its rows have).
  std::optional<std::vector<PlacedCell>> by_load_type[3];
};

// One body row of the current result row.
std::shared_ptr<item> make_row(const db::Recordset& rs, const DrillPage& page, Fields& f,
                               const std::string& base, const std::string& tail, item::LinkForm form,
                               bool links) {
  auto row = std::make_shared<item>();
  std::string text;
  const Variant& d = rs.field(f.description);
  switch (page.description) {
    case Description::MonthName: text = RetornaNomeMes(to_int16(d)); break;
    case Description::Text: append_html_escaped(text, TrataNulo(d)); break;
    case Description::TextOrSpace: {
      std::string t = TrataNulo(d);
      if (t.empty()) {
        text = "&nbsp;";
      } else {
        append_html_escaped(text, t);
      }
      break;
    }
  }
  text += "||left"sv;
  row->Dados.push_back(std::move(text));

  const std::vector<PlacedCell>* cells = &f.fixed;
  if (page.amounts == Amounts::RowLoadType) {
    int16_t type = to_int16(rs.field(f.load_type));
    if (type >= 1 && type <= 3) {
      auto& placed = f.by_load_type[type - 1];
      if (!placed) placed = place(rs, load_type_cells(type));
      cells = &*placed;
    } else {
      // Another load type shows its description alone and stays out of the
      // totals, which still sum the other rows.
      cells = nullptr;
      row->excluded_from_totals = true;
    }
  }
  if (cells) {
    for (const PlacedCell& c : *cells) {
      std::string cell;
      append_formata_moeda(cell, amount(rs, c), 2);
      cell += "||right"sv;
      if (c.attributes) {
        cell += "||"sv;
        cell += c.attributes;
      }
      row->Dados.push_back(std::move(cell));
    }
  }
  if (links) {
    std::string url = base;
    for (size_t k = 0; k < f.keys.size(); ++k) {
      url += page.row_keys[k].key;
      url += url_value(TrataNulo(rs.field(f.keys[k])));
    }
    url += tail;
    row->URL = std::move(url);
    row->Form = form;
  }
  return row;
}

std::string render_rows(ReportObject& report, const DrillPage& page, const DrillCall& call) {
  if (page.items_per_page > 0) set_items_per_page(page.items_per_page);
  Tela tela = CarregaTela(true, page.screen, report.caminhoAplicacao);
  bool links = false;
  if (page.next_screen) links = CarregaTela(true, page.next_screen, report.caminhoAplicacao).Exibir;

  report.conexao().AbreBanco(report.strConn, report.strData);
  if (page.origin == Origin::AfterOpen) set_lc_navigation_origin(0);
  std::vector<Parameter> parameters = call.parameters;
  if (page.whole_numbers) {
    for (Parameter& p : parameters) p.value = Variant(to_int32(p.value));
  }
  db::RecordsetRef rs = run_procedure(report, page.procedure, parameters);
  if (page.origin == Origin::AfterStatement) set_lc_navigation_origin(0);

  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = tela.Titulo;
  header->colunasNome = std::vector<std::string>();
  if (rs->eof()) return MontaTabelaSemRegistros(header, "RECEITA", "", 0);
  if (page.origin == Origin::WithRows) set_lc_navigation_origin(0);
  for (const char* c : page.captions) header->colunasNome->push_back(std::string(c) + "||center");

  // The link's form is read off its own text (the host's base and the
  // keys), never off the visitor's values written between them.
  std::string base = report.URLLink;
  std::string own = report.URLLink;
  append_link_pairs(base, own, call.link_base);
  for (const DrillKey& k : page.row_keys) own += k.key;
  std::string tail;
  append_link_pairs(tail, own, call.row_tail);
  const item::LinkForm form = item::link_form(own);

  Fields f;
  f.description = field_position(*rs, page.description_field);
  switch (page.amounts) {
    case Amounts::Fixed: f.fixed = place(*rs, page.cells); break;
    case Amounts::CallLoadType: f.fixed = place(*rs, load_type_cells(call.load_type)); break;
    case Amounts::RowLoadType: f.load_type = field_position(*rs, page.load_type_field); break;
  }
  if (links) {
    for (const DrillKey& k : page.row_keys) f.keys.push_back(field_position(*rs, k.field));
  }

  auto table = std::make_shared<tabela>();
  table->CabecalhoTabela = header;
  if (page.novo_cabecalho) table->NovoCabecalhoHistorico = page.novo_cabecalho;
  if (page.paged) {
    // The commitment lists' walk: rows before the page read and skipped,
    // nothing read after it; the paging links step "visao" back by one.
    const PagedList list{.short_result_page_one = false, .export_shows_every_row = false, .position_text = false,
                         .totals = page.totals};
    const std::string numpag = base + "&numpag=";
    const PagedCall paging{page.items_per_page, call.page, 0, call.codigoHistorico, numpag, numpag, "",
                           MontaTextoExplicativoVlNegativos(page.note_columns), ""};
    return render_paged_list(*rs, *table, list, paging,
                             [&](const db::Recordset& r) { return make_row(r, page, f, base, tail, form, links); });
  }
  table->Items.reserve(static_cast<size_t>(rs->RecordCount()));
  for (; !rs->eof(); rs->MoveNext()) table->Items.push_back(make_row(*rs, page, f, base, tail, form, links));

  bool file = page.output == Output::PageOrExport && call.tipoArquivo > 0;
  std::string html = table->MontaTabela(page.totals, file, true, false);
  bool note = page.output == Output::PageWithNote || call.tipoArquivo == 0;
  if (note) html += MontaTextoExplicativoVlNegativos(page.note_columns);
  return html;
}

}  // namespace

std::string render_drill(ReportObject& report, const DrillPage& page, const DrillCall& call) {
  std::string_view name = *page.report_name ? std::string_view(page.report_name) : std::string_view(call.report_name);
  return trapped_page(report, name, [&] { return render_rows(report, page, call); });
}

}  // namespace lumetra
