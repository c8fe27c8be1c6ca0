// The revenue amount set: the eight money columns every accounting revenue
// page shows after its description (gross forecast, its FUNDEB and other
// deductions, net forecast; the same for the collection), read from sixteen
// result fields, with the header captions in the two layouts the pages use
// and the two fixed texts of the note on collected revenue; and the frame of
// the pages that are one table of descriptions with those amounts (the
// sources of funds and the voluntary transfers received).
//
// The net amounts are the fields themselves; each gross amount is the net
// plus its deductions, computed per row and formatted unrounded. A Null net
// or FUNDEB amount shows R$ 0,00 in its own cell and in its block's gross; a
// Null among the six other deductions counts 0, so one Null does not end a
// page.
//
// Thread safety: stateless but for the positions an object keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/recordset.h"

namespace lumetra {

// The sixteen amount fields of a result, found by name once.
class RevenueAmounts {
 public:
  // Finds the positions in `rs`; error 3265 when a field is missing.
  explicit RevenueAmounts(const db::Recordset& rs);
  // Appends the eight cells ("R$ ...||right") of the current row of `rs`.
  void append_cells(const db::Recordset& rs, std::vector<std::string>& cells) const;

 private:
  std::array<size_t, 16> position_{};
};

// The two-row header: seven grouped captions (the undivided ones span both
// rows) and the nine entries of the header row under them.
std::vector<std::string> revenue_grouped_header();
std::vector<std::string> revenue_header_row();

// The one-row header's attribute texts: plain classes (the source-of-funds
// pages) or with rowspan="1"/colspan="1" (the multi-level page).
enum class OneRowAttributes { Plain, Spans };
// The nine centred captions of the one-row header.
std::vector<std::string> revenue_one_row_header(OneRowAttributes form);

// The note's list of columns that may show negative values.
extern const char* const kRevenueNegativeColumns;
// The note's sentence on the net collection (it opens and ends with quotes).
extern const char* const kRevenueNoteSentence;
// The note on collected revenue with both texts.
std::string revenue_note();

// URLLink and the four filter pairs ("&ano=", "&mesinicial=", "&mesfinal=",
// "&unidadegestora=", values percent-encoded) the amount tables' links begin
// with.
std::string revenue_link_base(const std::string& URLLink, const std::string& Ano, const std::string& mesInicial,
                              const std::string& mesFinal, const std::string& UnidadeGestora);

// What one table of descriptions with amounts fixes: the title, the one-row
// header's captions, the history caption and the base link the row links
// begin with (their form is read off it).
struct AmountTable {
  std::string title;
  std::vector<std::string> header;
  std::string legend;
  std::string URLLink;
};
// One row's description (escaped on writing) and link ("" for none).
struct AmountRow {
  std::string description;
  std::string url;
};
// Walks `rs`: per row the description cell and the eight amounts, in the
// procedure's order, with no totals row; the table as a page, or (tipoArquivo
// above 0) the export file's full path. No rows give the header alone.
std::string render_amount_table(db::Recordset& rs, const AmountTable& table, int16_t tipoArquivo,
                                const std::function<AmountRow(const db::Recordset&)>& row_of);

}  // namespace lumetra
