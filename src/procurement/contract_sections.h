// The columns of the contract sections, one builder per section. The
// contract detail page uses them as they are; the pages that list the same
// events for a tender's or a supplier's contracts pass a profile: columns in
// front (the contract's own link) and how the "PR" amendment types are
// written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "procurement/contract_list.h"
#include "procurement/contract_section.h"

namespace lumetra {

struct ContractProfile {
  std::vector<ContractColumn> leading;  // columns before the section's own
  bool pr_types_as_dates = false;      // "PR" amendment types through the date formatter
  bool inspector_first = false;        // amendments: the inspector before the amendment number
  bool inspector = true;               // amendments: the inspector's column at all
  bool mg_types_as_dates = false;      // "MG" amendment types through the date formatter
  const char* reason_align = "center";  // adjustments: the justification's alignment
  const char* suspension_date = "Data de Suspensão/Cancelamento||center";  // suspensions: the date's header
};

// The "Quantidade" (`quantity_column`) or "Valor Unitário" cell of an item
// row: under `uf` "MG" a purchase of type 1 shows its quantity with two
// decimals, and a row whose unit value is 1 for a quantity above 1 trades
// the two figures (each with the other's alignment); otherwise the quantity
// with four decimals, centred, and the unit value as money with four.
std::string item_quantity_cell(const ContractRow& r, const std::string& uf, bool quantity_column);
// Items of the process: eight columns; `uf` "MG" switches the quantity and
// unit-value rule.
std::vector<ContractColumn> process_item_columns(const std::string& uf);
// The object: inspector and the description linked to the process page.
std::vector<ContractColumn> object_columns(const std::string& AnoProcesso, const std::string& NrProcesso);
// Purchase authorisation (3) or service order (other kinds): date and observation.
std::vector<ContractColumn> order_columns(double kind);
// Budget allocations: seven columns, the code in the expense mask.
std::vector<ContractColumn> budget_columns(const ContractProfile& profile = {});
// Amendments: "MG" and "PR" add two type columns each.
std::vector<ContractColumn> amendment_columns(const std::string& uf, const ContractProfile& profile = {});
// Price adjustments: five columns.
// The amendments of a listed contract, as a walk over the page's contract
// list asks for them (every amendment, with or without attachments).
db::RecordsetRef listed_amendments(ReportObject& report, const typContratos& e);
std::vector<ContractColumn> adjustment_columns(const ContractProfile& profile = {});
// Works status: four columns.
std::vector<ContractColumn> works_status_columns();
// Rescissions (`suspension` false) or suspensions: date and reason.
std::vector<ContractColumn> ending_columns(bool suspension, const ContractProfile& profile = {});
// Documents: download, name, date, description.
std::vector<ContractColumn> document_columns(const ContractProfile& profile = {});

// The contractual instruments of a process: ten columns, the number linked
// to the contract's page (the process keys as the caller passed them), the
// supplier linked to its page; `text_form` writes the number as a
// spreadsheet text formula.
std::vector<ContractColumn> instrument_columns(const std::string& AnoProcesso, const std::string& NrProcesso,
                                               bool text_form);
// "Número do Contrato" of the walked entry: linked to the contract's page
// with the row's process number and `year_field` as the process keys, or
// the plain number and year when `year_field` is null; `blank_nulls` writes
// a Null process key as an empty value (else " - ").
ContractColumn contract_entry_column(const ContractList& list, const char* year_field, bool blank_nulls = false);

// The budget allocations of a process ("Contrato Itens" on failure).
std::string budget_section(ReportObject& report, const std::string& Titulo, const std::string& AnoProcesso,
                           const std::string& NrProcesso);
// The documents of a process (`contrato` and `aditivo` 0), of a contract
// (`aditivo` 0) or of its amendments (1), linked into the upload folder of
// the web folder of `caminho`.
std::string documents_section(ReportObject& report, std::string_view report_name, const std::string& Titulo,
                              const std::string& NrProcesso, const std::string& AnoProcesso, const Variant& contrato,
                              int16_t aditivo, const std::string& caminho);

// The twelve places of the expense mask "#.#.##.##.##.##.##": the code's
// digits right-aligned, "0" where none, extra digits in front; "" for Null.
std::string expense_mask(const Variant& code);
// The adjustment index as "###,###.0000" writes it in the server's number
// convention (no leading zero), then " %"; "-" for Null.
std::string adjustment_index(const Variant& v);

}  // namespace lumetra
