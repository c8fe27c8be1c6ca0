// The framed header block of the detail and card pages: the bordered
// "tbEmpenho" table with its title row and minimise button, the row and cell
// writers that fill it (every database text and caller value HTML-escaped,
// labels and screen titles written as markup), the entity row that opens it
// (portal title, entity name, update time) and the update-time text. The
// commitment, creditor, payslip and transfer pages write their headers with
// these pieces, as text rather than through the table model.
//
// Thread safety: the writers touch only the text they are given.
#pragma once

#include <string>
#include <string_view>

#include "platform/db/recordset.h"

namespace lumetra {

// The portal's title in the entity row of every commitment page.
inline constexpr const char* kPortalTitle = "Portal da Transparência";

// The rows of a header table, appended to `out`. Labels and other markup
// pass as written; values are escaped.
class HeaderRows {
 public:
  explicit HeaderRows(std::string& out) : out_(out) {}
  HeaderRows& open() { out_ += "<tr>"; return *this; }
  HeaderRows& close() { out_ += "</tr>"; return *this; }
  HeaderRows& markup(std::string_view m) { out_ += m; return *this; }
  HeaderRows& empty() { return markup("<td></td>"); }
  // '<td align="right">LABEL:&nbsp;</td>' is given whole as markup.
  HeaderRows& label(std::string_view m) { return markup(m); }
  // '<td colspan="3">' value '</td>'.
  HeaderRows& wide(std::string_view value);
  // '<td>' value '</td>'.
  HeaderRows& value(std::string_view value);
  // A row of one cell: '<td colspan="6">&nbsp;</td>'.
  HeaderRows& spacer() { return markup("<tr><td colspan=\"6\">&nbsp;</td></tr>"); }
  // Appends an escaped value without a cell around it.
  HeaderRows& text(std::string_view value);
  // The text the rows are appended to.
  std::string& target() { return out_; }

 private:
  std::string& out_;
};

// Opens a framed header block ("tbEmpenho"): its table start tag and the
// title row with the minimise button, the title (markup) over `colspan`
// columns.
void open_framed_block(std::string& out, std::string_view title, int colspan);

// The present local time as "DD/MM/YYYY HH:mm".
std::string update_time_text();

// The entity row a commitment page's header table opens with, and the
// spacer after it: the portal's title, the entity's name
// (ds_NomePrefeitura of `d`) and the update time.
void entity_row(HeaderRows& rows, const db::Recordset& d);

}  // namespace lumetra
