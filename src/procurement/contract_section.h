// The section frame of the contract pages: a section is a description (its
// report text, grouped title cell, columns with a builder per body cell,
// whether it reads one row, its web-folder rule, whether it marks the
// navigation as coming from the contracts, whether it vanishes without a
// works status) and a statement; the frame connects, runs the statement,
// builds the header and the rows, renders, closes and turns any failure
// into the section's error text. Callers that show the same events (a
// tender's or a supplier's contracts) reuse the column builders with their
// own profile.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/recordset.h"
#include "services/report_object.h"

namespace lumetra {

// What a body cell builder sees: the row and the web folder (when the
// section works one out).
struct ContractRow {
  const db::Recordset& rs;
  const std::string& folder;
};

// One column: its header cell string and the builder of its body cell string.
struct ContractColumn {
  std::string header;
  std::function<std::string(const ContractRow&)> cell;
};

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
  bool contracts_origin = false;
  bool empty_without_works_status = false;
};

// Runs the section: the statement is run by `statement` on the report's
// open connection (it keeps strSQL).
std::string render_section(ReportObject& report, const ContractSectionSpec& spec,
                           const std::function<db::RecordsetRef()>& statement);

// The web folder of an application folder path: its second-to-last piece,
// split at "\" or "/"; error 9 with fewer than two pieces. `cleaned` trims it
// and removes its blanks.
std::string web_folder(const std::string& path, bool cleaned);

// A cell string: the text escaped as cell text, the alignment and the
// attributes ("" none).
std::string text_cell(const std::string& text, std::string_view align, std::string_view attributes = {});
// A cell string of markup the section built itself.
std::string markup_cell(const std::string& markup, std::string_view align, std::string_view attributes = {});

// "<a href="/FOLDER/index.asp?QUERY" title="TITLE"  > TEXT</a>": every
// value of `pairs` percent-encoded, TEXT escaped.
std::string portal_link(const std::string& folder, const std::string& fixed_query,
                        const std::vector<std::pair<const char*, std::string>>& pairs, const char* title,
                        const std::string& text);
// The download link of an uploaded contract document: the stored path's
// last piece (split at "\" or "/"); error 5 for a Null, empty, "." or ".."
// name.
std::string download_link(const std::string& folder, const Variant& stored_path);

// The year of a date value ("" for Null).
std::string year_of(const Variant& date);

}  // namespace lumetra
