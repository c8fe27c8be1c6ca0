// The creditor and commitment lists' shared columns (see
// commitment_columns.h): captions, field positions, cells and the row link,
// each written once for Empenho's and CPCredores' lists.
#include "expense/commitment_columns.h"

#include <string_view>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "expense/commitment_header.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// A database text as a cell's text, then "||" and the rest.
void push_text_cell(std::vector<std::string>& cells, const Variant& v, std::string_view rest) {
  // A string value is viewed where it lies; any other value goes through TrataNulo first. A
  // temporary from TrataNulo lasts only to the end of this statement, so the view is used up
  // inside the call and must not be kept in a variable.
  std::string cell;
  append_cell_text(cell, v.is_string() ? std::string_view(v.str()) : std::string_view(TrataNulo(v)));
  // Added after the escaping, because the "||" in it are separators and have to reach the cell as
  // they are.
  cell += rest;
  cells.push_back(std::move(cell));
}

// The link value of a field: its text, percent-encoded.
void append_link_value(std::string& out, const Variant& v) { out += url_value(TrataNulo(v)); }

}  // namespace

// The order here must match amount_columns(), and `liquidation` must be true exactly when that
// function both reads and shows the amount; otherwise captions and cells drift apart by one
// column.
void append_amount_captions(std::vector<std::string>& captions, bool liquidation) {
  captions.push_back("Valor Empenhado||center");
  if (liquidation) captions.push_back("Valor Em Liquidação||center");
  for (const char* c : {"Valor Liquidado||center", "Valor Pago||center", "Valor Anulado||center"}) {
    captions.push_back(c);
  }
}

std::vector<SubtotalColumn> amount_columns(const db::Recordset& rs, bool read_liquidation, bool show_liquidation) {
  std::vector<SubtotalColumn> amounts = {{field_position(rs, "vl_Empenhado"), true}};
  // Read but not shown gives five entries of which four make cells; `show_liquidation` without
  // `read_liquidation` has no effect.
  if (read_liquidation) amounts.push_back({field_position(rs, "vl_EmLiquidacao"), show_liquidation});
  for (const char* f : {"vl_Liquidado", "vl_Pago", "vl_Anulado"}) amounts.push_back({field_position(rs, f), true});
  return amounts;
}

void append_amount_cells(std::vector<std::string>& cells, const db::Recordset& r,
                         const std::vector<SubtotalColumn>& amounts) {
  for (size_t i = 0; i < amounts.size(); ++i) {
    if (!amounts[i].shown) continue;
    std::string cell;
    cell.reserve(40);
    append_formata_moeda(cell, r.field(amounts[i].field), 2);
    // "Last" is judged by the position in the whole list, hidden entries included. That works
    // because amount_columns() ends with vl_Anulado, which is shown in every case.
    cell += i + 1 == amounts.size() ? "||right||exibir=\"0\""sv : "||right"sv;
    cells.push_back(std::move(cell));
  }
}

std::vector<std::string> commitment_captions(bool all_units, bool liquidation) {
  std::vector<std::string> captions = {"Data Emissão Empenho||center", "Número do Empenho||center"};
  if (all_units) {
    captions.push_back("Unidade Gestora||center");
    captions.push_back("Credor||center");
  }
  append_amount_captions(captions, liquidation);
  return captions;
}

CommitmentColumns commitment_columns(const db::Recordset& rs, bool all_units, bool read_liquidation,
                                     bool show_liquidation, bool linked) {
  // Names are resolved to positions once, so the row functions index directly. Positions that are
  // not resolved stay 0, which is also a real position: commitment_link() therefore needs columns
  // built with `linked`.
  CommitmentColumns c;
  c.all_units = all_units;
  c.date = field_position(rs, "dt_EmissaoEmpenho");
  c.number = field_position(rs, "nr_Empenho");
  if (all_units) {
    c.unit_name = field_position(rs, "ds_UnidadeGestora");
    c.creditor_name = field_position(rs, "nm_Fornecedor");
  }
  c.amounts = amount_columns(rs, read_liquidation, show_liquidation);
  if (linked) {
    c.unit = field_position(rs, "cd_UnidadeGestora");
    c.creditor = field_position(rs, "cd_Fornecedor");
    c.year = field_position(rs, "dt_AnoEmissao");
  }
  return c;
}

std::shared_ptr<item> commitment_row(const db::Recordset& r, const CommitmentColumns& c) {
  auto it = std::make_shared<item>();
  // Upper bound: date, number, two names and the amounts, hidden ones counted too.
  it->Dados.reserve(4 + c.amounts.size());
  it->Dados.push_back(dmy_date(r.field(c.date)) + "||center||exibir=\"0\"");
  push_text_cell(it->Dados, r.field(c.number), "||center"sv);
  if (c.all_units) {
    push_text_cell(it->Dados, r.field(c.unit_name), "||left||exibir=\"0\""sv);
    push_text_cell(it->Dados, r.field(c.creditor_name), "||left||exibir=\"3\""sv);
  }
  append_amount_cells(it->Dados, r, c.amounts);
  return it;
}

std::string commitment_link(const std::string& base, const db::Recordset& r, const CommitmentColumns& c) {
  std::string url = base;
  // The first part already starts with "&", so `base` must carry its "?" and a first parameter.
  // "forug" takes the creditor code, not the unit.
  url += "&unidadegestora=";
  append_link_value(url, r.field(c.unit));
  url += "&forug=";
  append_link_value(url, r.field(c.creditor));
  url += "&anoemissao=";
  append_link_value(url, r.field(c.year));
  url += "&empenho=";
  append_link_value(url, r.field(c.number));
  return url;
}

}  // namespace lumetra
