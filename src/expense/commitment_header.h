// The header table of a commitment page ("tbEmpenho"): the six-column HTML
// table, written as text, that identifies the commitment (entity, update
// time, period, unit, number, type, classification), names its creditor and
// procurement facts, states its values in the period and, on a direct
// purchase, its justification. The rows come from one details row, top to
// bottom, in the order the page shows them; the justification is one more
// statement on the connection the nature look-ups left open.
//
// Also the pieces other commitment pages share: the row and cell writers
// (every database text and caller value HTML-escaped, labels and screen
// titles written as markup), the portal's title, the nature-of-expense
// description look-up and the DD/MM/YYYY text of a date.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/tela.h"
#include "platform/db/recordset.h"
#include "services/report_object.h"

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

// "DD/MM/YYYY" of a date (its date part); "" for Null.
std::string dmy_date(const Variant& v);

// What the header needs of the page besides the details row.
struct HeaderContext {
  const Tela* items_screen;    // its Titulo and Exibir gate the procurement rows and the justification
  const Tela* details_screen;  // its Titulo titles the table
  int16_t layoutCPF = 0;
  int16_t layoutCNPJ = 0;
  std::string Ano;             // after the page's defaults
  std::string mesInicial, mesFinal;
  std::string UnGestora, Empenho, AnoEmissao;
  std::string DataInicial, DataFinal;
  std::string* period_start;   // the page's period texts: "//" becomes "-1" on a direct purchase
  std::string* period_end;
  std::string tipo_empenho;    // the commitment type code of the details row
  int32_t creditor = 0;        // the creditor code of the details row
};

// The whole header table for the current row of `details`.
std::string commitment_header(ReportObject& report, const db::Recordset& details, HeaderContext& context);

// The description of the first nature-of-expense entry in force at level
// `nrNivel` whose code begins with `parDespesa`, or "" (also on any failure).
// Opens a new connection on the report's Conexao and leaves it open.
std::string nature_description(ReportObject& report, const std::string& parDespesa, int16_t nrNivel);

}  // namespace lumetra
