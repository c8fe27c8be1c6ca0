// XLSX through libxlsxwriter, in its constant-memory mode: rows go to disk as
// they are written, so a report of any length needs little memory. Cells are
// typed by classify(); text stays a string cell, which no office program
// evaluates: a text such as "=1+1" or "-x" is stored as a shared string, never
// as a formula, and the text form ="TEXT" as the string TEXT.
//
// The library keeps rows and parts in temporary files until it closes, and
// does not notice when writing them fails (a full disk, a file-size limit):
// it then packages the truncated parts and reports success. So every call's
// result is checked, the row file's error state is read before closing, and
// the finished package is read back: each of its XML parts must end with the
// end tag of its root element.
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/writers.h"
#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {

// The workbook's formats, made once per combination of weight, wrapping and
// number layout.
class XlsxFormats {
 public:
  explicit XlsxFormats(lxw_workbook* wb) : wb_(wb) {}

  lxw_format* get(bool bold, const CellValue& v, bool wrap) {
    // Key: kind, decimals, grouping, time, wrapping and weight in one number.
    uint32_t key = uint32_t(v.kind) | uint32_t(v.decimals) << 3 | uint32_t(v.grouped) << 8 | uint32_t(v.has_time) << 9 |
                   uint32_t(wrap) << 10 | uint32_t(bold) << 11;
    if (made_[key]) return cache_[key];
    std::string num_format;
    switch (v.kind) {
      case CellValue::Kind::Money:
      case CellValue::Kind::Number: num_format = number_format(v); break;
      case CellValue::Kind::Date: num_format = v.has_time ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy"; break;
      case CellValue::Kind::Text: break;
    }
    lxw_format* f = nullptr;
    if (bold || wrap || !num_format.empty()) {
      f = workbook_add_format(wb_);
      if (bold) format_set_bold(f);
      if (wrap) format_set_text_wrap(f);
      if (!num_format.empty()) format_set_num_format(f, num_format.c_str());
    }
    made_[key] = true;
    cache_[key] = f;
    return f;
  }

 private:
  static std::string number_format(const CellValue& v) {
    std::string body = v.kind == CellValue::Kind::Number && !v.grouped ? "0" : "#,##0";
    if (v.decimals > 0) body += "." + std::string(size_t(v.decimals), '0');
    if (v.kind == CellValue::Kind::Money) return "\"R$ \"" + body + ";\"R$ \"-" + body;
    return body;
  }

  // Looked up for every cell: indexed by the key (12 bits) rather than hashed.
  static constexpr size_t kKeys = 1u << 12;
  lxw_workbook* wb_;
  std::vector<lxw_format*> cache_ = std::vector<lxw_format*>(kKeys, nullptr);
  std::vector<bool> made_ = std::vector<bool>(kKeys, false);
};

namespace {

// A cell holds at most 32,767 characters; a longer text is cut there (at a
// character boundary) rather than refused, which would leave the cell empty.
constexpr size_t kMaxCellText = 32767;
std::string cut_to_cell(std::string_view text) {
  size_t chars = 0, i = 0;
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > kMaxCellText) break;
  }
  return std::string(text.substr(0, i));
}

void check(lxw_error err, const std::string& path) {
  if (err != LXW_NO_ERROR) {
    throw file_error(kErrPathFileAccess, "Não foi possível gravar a planilha", path, lxw_strerror(err));
  }
}

[[noreturn]] void incomplete(const std::string& path) {
  throw file_error(kErrPathFileAccess, "Não foi possível gravar a planilha", path,
                   "um arquivo temporário da gravação ficou incompleto");
}

// Whether an XML part's text, given by its first and last bytes, ends with
// the end tag of its root element (or is one empty root element).
bool whole_part(std::string_view head, std::string_view tail) {
  size_t at = 0;
  while (true) {
    at = head.find('<', at);
    if (at == std::string_view::npos || at + 1 >= head.size()) return false;
    if (head[at + 1] != '?' && head[at + 1] != '!') break;
    ++at;
  }
  size_t end = head.find_first_of(" \t\r\n/>", at + 1);
  if (end == std::string_view::npos) return false;
  std::string_view root = head.substr(at + 1, end - at - 1);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.remove_suffix(1);
  std::string close = "</" + std::string(root) + ">";
  if (tail.size() >= close.size() && tail.substr(tail.size() - close.size()) == close) return true;
  // An empty root, <root .../>, is a whole part too.
  size_t start_end = head.find('>', at);
  return start_end != std::string_view::npos && head[start_end - 1] == '/' && tail.ends_with("/>");
}

// Reads the written package back; raises when a part is cut short.
void check_package(const std::string& path) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!za) incomplete(path);
  std::unique_ptr<zip_t, int (*)(zip_t*)> archive(za, zip_close);
  zip_int64_t entries = zip_get_num_entries(za, 0);
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < entries; ++i) {
    std::string_view name = zip_get_name(za, zip_uint64_t(i), 0);
    if (!(name.ends_with(".xml") || name.ends_with(".rels"))) continue;
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
    if (!f) incomplete(path);
    std::string head, tail;
    zip_int64_t n = 0;
    while ((n = zip_fread(f, buffer.data(), buffer.size())) > 0) {
      std::string_view chunk(buffer.data(), size_t(n));
      if (head.size() < 512) head.append(chunk.substr(0, 512 - head.size()));
      tail.append(chunk);
      if (tail.size() > 1024) tail.erase(0, tail.size() - 512);
    }
    zip_fclose(f);
    if (n < 0 || !whole_part(head, tail)) incomplete(path);
  }
}

}  // namespace

XlsxRowWriter::XlsxRowWriter(const std::string& path, bool constant_memory)
    : path_(path), workbook_(nullptr, lxw_workbook_free) {
  lxw_workbook_options options{};
  options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
  options.use_zip64 = LXW_TRUE;
  // Its temporary files go beside the file, in the export folder.
  size_t slash = path.find_last_of('/');
  std::string tmpdir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  options.tmpdir = tmpdir.data();
  // Freed by workbook_close; before that, by the guard on a failure.
  workbook_.reset(workbook_new_opt(path.c_str(), &options));
  if (!workbook_) throw file_error(kErrPathFileAccess, "Não foi possível criar a planilha", path);
  sheet_ = workbook_add_worksheet(workbook_.get(), "Relatório");
  if (!sheet_) throw file_error(kErrPathFileAccess, "Não foi possível criar a planilha", path);
  formats_ = std::make_unique<XlsxFormats>(workbook_.get());
}

XlsxRowWriter::~XlsxRowWriter() = default;

void XlsxRowWriter::row(const Row& row) {
  const bool bold = row.kind == RowKind::Header || row.kind == RowKind::Totals;
  const lxw_row_t xr = lxw_row_t(next_row_);
  for (const Cell& cell : row.cells) {
    // Columns are fitted to their content: the widest single-column cell.
    const uint64_t end = uint64_t(cell.column) + cell.colspan;
    if (widths_.size() < end) widths_.resize(size_t(end), kMinWidth);
    if (cell.colspan == 1) {
      uint32_t n = uint32_t(std::min<size_t>(display_width(cell.text) + 1, kMaxWidth));
      if (n > widths_[cell.column]) widths_[cell.column] = n;
    }
    lxw_col_t xc = lxw_col_t(cell.column);
    CellValue v = classify(cell.text, row.kind != RowKind::Header);
    bool wrap = v.kind == CellValue::Kind::Text && v.text.find('\n') != std::string_view::npos;
    lxw_format* f = formats_->get(bold, v, wrap);
    if (cell.colspan > 1 || cell.rowspan > 1) {
      // A span is a merged range; its first cell is then given the value.
      lxw_row_t last_row = lxw_row_t(std::min<size_t>(next_row_ + cell.rowspan, kMaxRows) - 1);
      lxw_col_t last_col = lxw_col_t(cell.column + cell.colspan - 1);
      check(worksheet_merge_range(sheet_, xr, xc, last_row, last_col, "", f), path_);
    }
    lxw_error written = LXW_NO_ERROR;
    switch (v.kind) {
      case CellValue::Kind::Money:
      case CellValue::Kind::Number: written = worksheet_write_number(sheet_, xr, xc, v.number, f); break;
      case CellValue::Kind::Date: written = worksheet_write_number(sheet_, xr, xc, spreadsheet_serial(v), f); break;
      case CellValue::Kind::Text:
        if (v.text.size() > kMaxCellText) {
          written = worksheet_write_string(sheet_, xr, xc, cut_to_cell(v.text).c_str(), f);
        } else if (v.text_form) {
          if (!v.text.empty()) written = worksheet_write_string(sheet_, xr, xc, std::string(v.text).c_str(), f);
        } else if (!cell.text.empty()) {
          written = worksheet_write_string(sheet_, xr, xc, cell.text.c_str(), f);
        }
        break;
    }
    check(written, path_);
  }
  ++next_row_;
}

void XlsxRowWriter::finish() {
  for (uint32_t c = 0; c < widths_.size(); ++c) {
    check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), widths_[c], nullptr), path_);
  }
  // The rows written so far sit in the row file; a failed write there is
  // only seen in its error state.
  if (sheet_->optimize_tmpfile && (std::fflush(sheet_->optimize_tmpfile) != 0 || std::ferror(sheet_->optimize_tmpfile))) {
    incomplete(path_);
  }
  // Closing reads the clock through gmtime and localtime, whose results sit
  // in one buffer of the process: two workbooks closing at once would read
  // each other's (and race on it). So closes take turns.
  lxw_error closed;
  {
    static std::mutex closing;
    std::lock_guard<std::mutex> lock(closing);
    closed = workbook_close(workbook_.release());
  }
  check(closed, path_);
  check_package(path_);
}

bool has_rowspan(const Row& row) {
  return std::any_of(row.cells.begin(), row.cells.end(), [](const Cell& c) { return c.rowspan > 1; });
}

void write_xlsx(const Grid& grid, const std::string& path) {
  // Rowspans need cells of later rows before those rows are written, which
  // the constant-memory mode cannot do; the reports that have them are short.
  bool rowspans = std::any_of(grid.rows.begin(), grid.rows.end(), [](const Row& r) { return has_rowspan(r); });
  XlsxRowWriter writer(path, !rowspans);
  for (const Row& row : grid.rows) writer.row(row);
  writer.finish();
}

}  // namespace lumetra::exporter
