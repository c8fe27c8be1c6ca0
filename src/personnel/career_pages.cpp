// The pieces the career, salary-table and competition pages share (see
// career_pages.h).
#include "personnel/career_pages.h"

#include <cstdio>

#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "platform/variant/error.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// Supplies the career pages with dates, cells and tables. reference_date uses digits to check and
// convert each part of a date. dash_cell escapes its text and then calls built_cell, which only
// joins, so finished markup goes straight to built_cell and isn't escaped twice. Both render
// functions take the same kind of row maker: one passes it to the paged walker, the other loops
// over the rows itself.
bool digits(const std::string& s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

Date reference_date(const std::string& text) {
  int y = 0, m = 0, d = 0;
  const bool compact = text.size() == 8 && digits(text, 0, 4, y) && digits(text, 4, 2, m) && digits(text, 6, 2, d);
  // The length test comes first, so positions 4 and 7 are read only in a text of ten characters.
  const bool slashed = text.size() == 10 && text[4] == '/' && text[7] == '/' && digits(text, 0, 4, y) &&
                       digits(text, 5, 2, m) && digits(text, 8, 2, d);
  if (!compact && !slashed) throw Error(kErrTypeMismatch);
  // A day past the month's end would roll over into the next month.
  Date date = Date::from_parts(y, m, d);
  int yy, mm, dd, h, mi, s;
  date.parts(yy, mm, dd, h, mi, s);
  // Splitting the date again exposes a rollover: 20240230 comes back as month 3, day 1, which
  // differs from the 2 and 30 that were read. Years below 100 are refused even when the date
  // exists.
  if (y < 100 || yy != y || mm != m || dd != d) throw Error(kErrTypeMismatch);
  return date;
}

std::string slashed_date(Date d) {
  int y, m, day, h, mi, s;
  d.parts(y, m, day, h, mi, s);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, day);
  return buf;
}

db::RecordsetRef run_statement(GPClasse& gp, const std::string& sql, const std::vector<Variant>& values) {
  // Each call replaces the text kept before, so strSQL holds the latest statement run this way.
  gp.strSQL = sql;
  return executeCommandWithIsolationLevelSNAPSHOT(sql, gp.conexao(), values);
}

std::string dash_cell(const Variant& v, const char* align, const char* attributes) {
  return built_cell(cell_text_escape(TrataNuloTraco(v)), align, attributes);
}

std::string built_cell(const std::string& markup, const char* align, const char* attributes) {
  std::string cell = markup;
  cell += "||";
  cell += align;
  if (attributes) {
    cell += "||";
    cell += attributes;
  }
  return cell;
}

std::string render_career_list(GPClasse& gp, db::Recordset& rs, std::shared_ptr<Cabecalho> header,
                               int16_t numeroPaginaAtual, int16_t tipoArquivo, const PagedRow& row) {
  PagedList list{.position_text = false};
  const std::string paging = gp.URLLink + "&numpag=";
  PagedCall call{items_per_page(), numeroPaginaAtual, tipoArquivo, "", paging, paging, "", "", ""};
  tabela table;
  table.CabecalhoTabela = std::move(header);
  return render_paged_list(rs, table, list, call, row);
}

std::string render_career_table(db::Recordset& rs, std::shared_ptr<Cabecalho> header, bool totals,
                                const PagedRow& row) {
  tabela table;
  table.CabecalhoTabela = std::move(header);
  // Starts at the recordset's current row, so the caller must not have moved past rows it wants
  // shown.
  for (; !rs.eof(); rs.MoveNext()) table.Items.push_back(row(rs));
  return table.MontaTabela(totals, false, true, false);
}

}  // namespace lumetra
