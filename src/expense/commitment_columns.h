// The columns that the creditor and commitment lists of the commitment
// drill-down (Empenho) and of the creditors view (CPCredores) share: the
// amount columns (committed, in liquidation where the list has it,
// liquidated, paid, annulled; the last hidden from one export kind), and the
// commitment list's date, number and name columns with its row link. A list
// says what differs (whether it reads and shows the in-liquidation amount,
// whether every unit is listed, whether rows link); these write the captions
// and cells. Database texts are cell-escaped and link values percent-encoded
// where they are written. Missing fields raise as field_position() does,
// in column order.
//
// Thread safety: plain functions over the caller's values.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/item.h"
#include "platform/db/recordset.h"
#include "report/subtotals.h"

namespace lumetra {

// Appends the amount captions: "Valor Empenhado", "Valor Em Liquidação"
// when `liquidation`, then liquidated, paid and annulled.
void append_amount_captions(std::vector<std::string>& captions, bool liquidation);

// The amount fields' positions in `rs`, in column order; the in-liquidation
// amount is read when `read_liquidation` (it may be summed while hidden) and
// shown when `show_liquidation` as well.
std::vector<SubtotalColumn> amount_columns(const db::Recordset& rs, bool read_liquidation, bool show_liquidation);

// Appends the money cells of the shown amounts of the current row of `r`;
// the last one is hidden from the export kind that hides it (exibir="0").
void append_amount_cells(std::vector<std::string>& cells, const db::Recordset& r,
                         const std::vector<SubtotalColumn>& amounts);

// The columns of a creditor's commitments: issue date, number, the unit and
// creditor names when every unit is listed, then the amounts.
struct CommitmentColumns {
  bool all_units = false;
  size_t date = 0, number = 0, unit_name = 0, creditor_name = 0;
  std::vector<SubtotalColumn> amounts;
  size_t unit = 0, creditor = 0, year = 0;  // the row link's fields, read when the rows link
};

// The commitment list's captions, in column order.
std::vector<std::string> commitment_captions(bool all_units, bool liquidation);

// The commitment columns' positions in `rs`; the link's fields when `linked`.
CommitmentColumns commitment_columns(const db::Recordset& rs, bool all_units, bool read_liquidation,
                                     bool show_liquidation, bool linked);

// The current row of `r` as a commitment list row, without its link.
std::shared_ptr<item> commitment_row(const db::Recordset& r, const CommitmentColumns& c);

// The row link: `base`, then the row's unit, creditor, issue year and
// number ("&unidadegestora=", "&forug=", "&anoemissao=", "&empenho=").
std::string commitment_link(const std::string& base, const db::Recordset& r, const CommitmentColumns& c);

}  // namespace lumetra
