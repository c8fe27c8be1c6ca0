// The section frame of the contract pages: a section is a description (its
// report text, grouped title cell, columns with a builder per body cell,
// whether it reads one row, its web-folder rule, the navigation origin it
// marks, whether it vanishes without a works status, the totals switch, a
// fold test) and a statement, or one statement per pass of a walk; the frame
// connects once, runs the statements, builds the header once and the rows
// of every pass under it, renders, closes and turns any failure into the
// section's error text. Callers that show the same events (a tender's or a
// supplier's contracts) reuse the column builders with their own profile.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/recordset.h"
#include "services/report_object.h"
#include "services/upload_link.h"

namespace lumetra {

// What a body cell builder sees: the row and the web folder (when the
// section works one out).
struct ContractRow {
  const db::Recordset& rs;
  const std::string& folder;
  size_t pass = 0;  // the walk's pass the row came from (0 for one statement)
};

class item;

// One column: its header cell string and the builder of its body cell string.
struct ContractColumn {
  std::string header;
  std::function<std::string(const ContractRow&)> cell;
};

// `first`, then the columns of `own`.
inline std::vector<ContractColumn> led_by(ContractColumn first, std::vector<ContractColumn> own) {
  std::vector<ContractColumn> out;
  out.reserve(own.size() + 1);
  out.push_back(std::move(first));
  for (auto& c : own) out.push_back(std::move(c));
  return out;
}

// The columns in order (built one by one: no initializer list of them).
template <class... C> std::vector<ContractColumn> columns_of(C... c) {
  std::vector<ContractColumn> out;
  out.reserve(sizeof...(c));
  (out.push_back(std::move(c)), ...);
  return out;
}

enum class WebFolder { None, Cleaned, AsIs };

struct ContractSectionSpec {
  ContractSectionSpec(std::string_view report_name, std::string title_text, std::vector<ContractColumn> cols)
      : report(report_name), title(std::move(title_text)), columns(std::move(cols)) {}

  std::string_view report;  // the error text's report name
  std::string title;        // the grouped cell's text
  const char* title_align = "center";
  bool grouped = true;      // false: the grouped row is drawn empty
  std::vector<ContractColumn> columns;
  bool first_row_only = false;
  WebFolder folder = WebFolder::None;
  std::string folder_path;  // the application folder the web folder comes from
  int16_t origin = 0;       // the LC navigation origin set while it is 0 (0: none)
  bool empty_without_works_status = false;
  bool totals = true;       // the table model's generic totals row
  // True when the row folds into `shown`, the row shown last (null before
  // the first): it then gets no row of its own. Runs before the row's cells.
  std::function<bool(const ContractRow&, item* shown)> folded;
  int colspan = 0;                 // the grouped cell's span; 0: the number of columns
  bool classified_table = false;   // rendered without totals, as the classification table
  const char* empty_text = nullptr;  // the text returned instead of a table without rows
};

// Runs the section: the statement is run by `statement` on the report's
// open connection (it keeps strSQL).
std::string render_section(ReportObject& report, const ContractSectionSpec& spec,
                           const std::function<db::RecordsetRef()>& statement);
// Runs the section over a walk: `statement(pass)` runs pass 0, 1, ... on the
// one open connection until it gives a null result; the rows of every pass
// join under the one header. Pass 0 runs before the header and web folder
// are worked out, as the single statement does.
std::string render_walk(ReportObject& report, const ContractSectionSpec& spec,
                        const std::function<db::RecordsetRef(size_t pass)>& statement);

// One section of a detail page: the screen entry that shows it and gives
// its title (null: the section is left out), whether the entry's Exibir
// gates it, and its call with that title.
struct DetailSection {
  const char* screen;
  bool gated;
  std::function<std::string(const std::string& title)> call;
};

// A detail page: the title of screen entry `screen`, `before` (the page's
// own state: the list reset, the federation unit), then every section whose
// entry is shown, their texts joined in the one cell of a one-row table;
// for `tipoArquivo` above 0 the table's export file path. A section's own
// error text stays in its place; a failure of the page itself is
// `report_name`'s error text.
std::string render_detail_page(ReportObject& report, std::string_view report_name, const char* screen,
                               int16_t tipoArquivo, const std::function<void()>& before,
                               std::span<const DetailSection> sections);

// The installation's federation unit: sg_UF of the first LC_Dim_Parametros
// row above 0 ("" for Null), read on a connection of kind 1 that is closed
// after; error 3021 when there is no such row. strSQL keeps the query.
std::string federation_unit(ReportObject& report);

// A section whose layout depends on what a first statement finds: `run`
// runs the statements on the open connection and gives the result and the
// layout it chose.
std::string render_section(ReportObject& report, std::string_view report_name,
                           const std::function<std::pair<db::RecordsetRef, const ContractSectionSpec*>()>& run);

// A cell string: the text escaped as cell text, the alignment and the
// attributes ("" none).
std::string text_cell(std::string_view text, std::string_view align, std::string_view attributes = {});
// A cell string of markup the section built itself.
std::string markup_cell(std::string markup, std::string_view align, std::string_view attributes = {});

// A column whose body is one field through a conversion.
inline ContractColumn field_column(std::string header, const char* field, std::string (*convert)(const Variant&),
                                  const char* align, const char* attributes = "") {
  return {std::move(header), [=](const ContractRow& r) { return text_cell(convert(r.rs.field(field)), align, attributes); }};
}

// "<a href="/FOLDER/index.asp?QUERY" title="TITLE"  > TEXT</a>": every
// value of `pairs` percent-encoded, TEXT escaped; `title_gap` the blanks
// before the title.
std::string portal_link(const std::string& folder, std::string_view fixed_query,
                        std::initializer_list<std::pair<const char*, std::string>> pairs, const char* title,
                        std::string_view text, const char* title_gap = " ");
// The same with a TEXT of markup the caller built (its values escaped).
std::string portal_link_markup(const std::string& folder, std::string_view fixed_query,
                               std::initializer_list<std::pair<const char*, std::string>> pairs, const char* title,
                               std::string_view markup, const char* title_gap = " ");
// The download link of an uploaded contract document (upload_link.h, in
// the contracts' upload area).
inline std::string download_link(const std::string& folder, const Variant& stored_path) {
  return download_link(folder, "/upload/licitacoes/", stored_path);
}

// The year of a date value ("" for Null).
std::string year_of(const Variant& date);

}  // namespace lumetra
