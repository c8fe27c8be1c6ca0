// The file writers of the export component: one function per file kind, each
// writing a whole grid to the path it is given (which it creates or
// replaces). They raise Error when the file cannot be written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/exporter/grid.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace lumetra::exporter {

class XlsxFormats;

// XLSX written row by row, as write_xlsx writes a grid: each row() goes to
// the sheet at once (to disk, in the constant-memory mode, which cannot take
// rowspans), and finish() fits the columns and closes the package. A writer
// dropped unfinished leaves no file at `path`.
class XlsxRowWriter {
 public:
  XlsxRowWriter(const std::string& path, bool constant_memory);
  ~XlsxRowWriter();
  void row(const Row& row);
  void finish();

 private:
  static constexpr uint32_t kMinWidth = 8, kMaxWidth = 60;
  std::string path_;
  std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> workbook_;
  lxw_worksheet* sheet_ = nullptr;
  std::unique_ptr<XlsxFormats> formats_;
  std::vector<uint32_t> widths_;
  size_t next_row_ = 0;
};

// Whether a cell of `row` spans rows.
bool has_rowspan(const Row& row);

// XLSX: header and totals rows bold, amounts as numbers in reais, dates as
// dates, columns fitted to their content.
void write_xlsx(const Grid& grid, const std::string& path);

// PDF, A4 landscape: the grid as a ruled table, the leading header rows
// repeated at the top of every page, text kept as text. `widths`, when
// given, are the relative widths of the columns in order (missing ones take
// the average); otherwise columns are sized by their content. No column is
// narrower than its widest word, date or amount: a cell wraps only between
// words, and a table whose words do not fit the page takes a smaller type
// (see pdf_columns.h).
void write_pdf(const Grid& grid, const std::string& path, const std::vector<int32_t>& widths = {});

// CSV: UTF-8 with a byte-order mark, fields separated by ";", lines ended by
// CR LF, fields quoted as RFC 4180 says; every line has the grid's width.
void write_csv(const Grid& grid, const std::string& path);

// OpenDocument text (ODT) and spreadsheet (ODS) packages.
void write_odt(const Grid& grid, const std::string& path);
void write_ods(const Grid& grid, const std::string& path);

}  // namespace lumetra::exporter
