// The revenue amount set (see revenue_amounts.h): positions, per-row cells,
// header captions and note texts, in one place for every revenue page.
#include "revenue/revenue_amounts.h"

#include <memory>
#include <string_view>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "services/explanatory_notes.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// Per block: the net amount, the FUNDEB deduction, then the six others.
constexpr const char* kFields[16] = {
    "vl_ReceitaPrevista",  "vl_PrevDedFundeb",        "vl_PrevDedRenuncia",  "vl_PrevDedRestituicao",
    "vl_PrevDedDescontoConcedido", "vl_PrevDedCompensacao", "vl_PrevDedOutrasDeducoes", "vl_PrevDedRetificacao",
    "vl_ReceitaArrecadada", "vl_DedFundeb",           "vl_DedRenuncia",      "vl_DedRestituicao",
    "vl_DedDescontoConcedido", "vl_DedCompensacao",   "vl_DedOutrasDeducoes", "vl_DedRetificacao",
};

// Builds the cell in place at the end of the vector, as amount with two decimals, then "||", then
// the alignment. The reference stays valid because nothing else is added to the vector before its
// last use. A Null amount is handed on as it is and still takes up a cell, so the later columns
// keep their places.
void append_cell(std::vector<std::string>& cells, const Variant& amount) {
  std::string& cell = cells.emplace_back();
  cell.reserve(31);
  append_formata_moeda(cell, amount, 2);
  cell += "||right"sv;
}

}  // namespace

// Position i belongs to kFields[i], so the order of that array is what append_cells counts on: 0
// to 7 the forecast, 8 to 15 the collection. The positions fit the recordset given here; rows read
// later must come from it or from one with the same field order.
RevenueAmounts::RevenueAmounts(const db::Recordset& rs) {
  for (size_t i = 0; i < 16; ++i) position_[i] = field_position(rs, kFields[i]);
}

void RevenueAmounts::append_cells(const db::Recordset& rs, std::vector<std::string>& cells) const {
  // Two passes, block 0 and block 8. Within a block, offset 0 is the net amount, 1 the FUNDEB
  // deduction and 2 to 7 the other deductions.
  for (size_t block = 0; block < 16; block += 8) {
    // The other deductions first: a Null among them counts 0.
    Currency others{0};
    for (size_t i = block + 2; i < block + 8; ++i) {
      Variant v = rs.field(position_[i]);
      if (!v.is_null()) others += to_currency(v);
    }
    Variant net = rs.field(position_[block]);
    Variant fundeb = rs.field(position_[block + 1]);
    // A Null net or FUNDEB amount makes the gross Null, shown as R$ 0,00.
    Variant gross = Variant::null();
    // With net 100, FUNDEB 20 and others 5 the gross is 125. If FUNDEB is Null, the gross is Null
    // too, while the net cell still shows 100 and the others cell 5.
    if (!net.is_null() && !fundeb.is_null()) {
      Currency sum = to_currency(net);
      sum += others;
      sum += to_currency(fundeb);
      gross = Variant(sum);
    }
    // This order (gross, FUNDEB, others, net) must match the captions of both header layouts; a
    // swap here would put amounts under the wrong caption without any error.
    append_cell(cells, gross);
    append_cell(cells, fundeb);
    append_cell(cells, Variant(others));
    append_cell(cells, net);
  }
}

// Each entry is text, alignment and attributes, parted by "||". Five captions span two rows and
// two span two columns, which gives 5 + 2 * 2 = 9 columns: the description and the eight amounts.
std::vector<std::string> revenue_grouped_header() {
  return {
      "Descrição||center||class=\"Class_TDSilver\" rowspan=\"2\"",
      "Previsão Atualizada Bruta||center||class=\"Class_TDGray\" rowspan=\"2\"",
      "Previsão das Deduções||center||class=\"Class_TDGray\" colspan=\"2\"",
      "Previsão Atualizada Líquida||center||class=\"Class_TDGray\" rowspan=\"2\"",
      "Arrecadação Bruta||center||class=\"Class_TDSilver\" rowspan=\"2\"",
      "Deduções das Arrecadações||center||class=\"Class_TDSilver\" colspan=\"2\"",
      "Arrecadação Líquida||center||class=\"Class_TDSilver\" rowspan=\"2\"",
  };
}

// The empty entries stand for the columns whose caption already spans both rows. They keep FUNDEB
// and Demais at indexes 2, 3, 6 and 7, under the two captions with colspan 2.
std::vector<std::string> revenue_header_row() {
  return {
      "", "", "FUNDEB||right||class=\"Class_TDGray\"", "Demais||right||class=\"Class_TDGray\"", "", "",
      "FUNDEB||right||class=\"Class_TDSilver\"", "Demais||right||class=\"Class_TDSilver\"", "",
  };
}

// With Spans the first cell ends in class="Class_TDSilver" rowspan="1", and a deduction caption
// gets colspan="1" instead. The nine captions follow the description and the cell order of
// append_cells.
std::vector<std::string> revenue_one_row_header(OneRowAttributes form) {
  // Caption, class, and whether it is one of the four deduction captions.
  struct Caption {
    const char* text;
    const char* css;
    bool deduction;
  };
  static constexpr Caption kCaptions[] = {
      {"Descrição", "Class_TDSilver", false},
      {"Previsão Atualizada Bruta", "Class_TDGray", false},
      {"Previsão das Deduções FUNDEB", "Class_TDGray", true},
      {"Previsão das Deduções Demais", "Class_TDGray", true},
      {"Previsão Atualizada Líquida", "Class_TDGray", false},
      {"Arrecadação Bruta", "Class_TDSilver", false},
      {"Deduções das Arrecadações FUNDEB", "Class_TDSilver", true},
      {"Deduções das Arrecadações Demais", "Class_TDSilver", true},
      {"Arrecadação Líquida", "Class_TDSilver", false},
  };
  std::vector<std::string> cells;
  for (const Caption& c : kCaptions) {
    std::string cell = std::string(c.text) + "||center||class=\"" + c.css + "\"";
    if (form == OneRowAttributes::Spans) cell += c.deduction ? " colspan=\"1\"" : " rowspan=\"1\"";
    cells.push_back(std::move(cell));
  }
  return cells;
}

const char* const kRevenueNegativeColumns = "\"Arrecadação Bruta\",\"Deduções FUNDEB\",\"Demais Deduções\"";
const char* const kRevenueNoteSentence =
    "\"A coluna \"Valor Arrecadado Líquido\" corresponde ao total da coluna \"Valor Arrecadado Bruto\" menos o "
    "total da coluna \"Valor das Deduções\"\"";

std::string revenue_note() { return MontaTextoExplicativoArrecadacao(kRevenueNegativeColumns, kRevenueNoteSentence); }

// URLLink goes in as it stands; the four values are encoded, so an "&" or "=" inside one cannot
// start another pair.
std::string revenue_link_base(const std::string& URLLink, const std::string& Ano, const std::string& mesInicial,
                              const std::string& mesFinal, const std::string& UnidadeGestora) {
  return URLLink + "&ano=" + url_value(Ano) + "&mesinicial=" + url_value(mesInicial) + "&mesfinal=" +
         url_value(mesFinal) + "&unidadegestora=" + url_value(UnidadeGestora);
}

// Reads forward from the recordset's current row and does not rewind, so the caller must hand it
// over standing on the first row wanted.
std::string render_amount_table(db::Recordset& rs, const AmountTable& table, int16_t tipoArquivo,
                                const std::function<AmountRow(const db::Recordset&)>& row_of) {
  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = table.title;
  header->colunasAgrupadoNome = table.header;
  // Looks the fields up before the loop, so a missing amount field fails even when the result has
  // no rows.
  RevenueAmounts amounts(rs);
  const item::LinkForm form = item::link_form(table.URLLink);
  tabela out;
  for (; !rs.eof(); rs.MoveNext()) {
    // row_of should only read the current row; this loop alone moves the cursor, and append_cells
    // below reads the same row.
    AmountRow values = row_of(rs);
    auto row = std::make_shared<item>();
    // Room for the description and eight amounts. The reference taken next is last used before
    // append_cells adds to the vector.
    row->Dados.reserve(9);
    std::string& cell = row->Dados.emplace_back();
    append_cell_text(cell, values.description);
    cell += "||left"sv;
    amounts.append_cells(rs, row->Dados);
    if (!values.url.empty()) {
      row->URL = std::move(values.url);
      row->Form = form;
    }
    out.Items.push_back(std::move(row));
  }
  out.LegendaHistorico = table.legend;
  out.CabecalhoTabela = header;
  return out.MontaTabela(true, tipoArquivo > 0, true, false);
}

}  // namespace lumetra
