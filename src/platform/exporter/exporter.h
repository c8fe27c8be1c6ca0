// The export component: turns a report into a file in an export folder. One
// class per file kind (spreadsheet XLSX, PDF, CSV, text document ODT,
// spreadsheet document ODS), each taking either the report HTML that the
// host sends back (with a file name) or the titled list text of the staff
// exports (with a new unique file name), and returning the written file's
// full path. Both read their input into a grid and hand it to the kind's
// writer, so every report is written by one implementation per kind.
//
// Thread safety: the classes hold no shared state; a call writes its own
// file, first under a temporary name and then renamed into place, so a
// reader never sees half a file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exporter/grid.h"

namespace lumetra::exporter {

class FormatExporter {
 public:
  virtual ~FormatExporter() = default;

  // The kind's file extension, with its dot (".xlsx").
  virtual const char* extension() const = 0;

  // Writes `html` into `folder` as `name` with the kind's extension: an
  // extension already there is kept, every other "." becomes "_" (so no
  // name ends up as "x.html" or "x.php.csv"). `name` must be a bare file
  // name; the folder is made when missing. Returns the full path.
  std::string save_html(std::string_view html, std::string_view name, const std::string& folder) const;
  // The same for HTML given in pieces (the report, then the banner), read
  // as their joined text without joining them.
  std::string save_html(std::initializer_list<std::string_view> html, std::string_view name,
                        const std::string& folder) const;

  // Writes the list text (see grid_from_delimited) under a new, unique name
  // in `folder` and returns its full path.
  std::string save_list(std::string_view title, std::string_view data, const std::string& folder) const;

  // Writes `grid` to `path` (created or replaced).
  virtual void write(const Grid& grid, const std::string& path) const = 0;
  // Writes the report HTML to `path`: by default through its whole grid.
  virtual void write_html(std::initializer_list<std::string_view> html, const std::string& path) const;
};

class XlsxExporter : public FormatExporter {
 public:
  const char* extension() const override { return ".xlsx"; }
  void write(const Grid& grid, const std::string& path) const override;
  // Each row goes to the sheet as it is read; only a report with rowspans
  // (which the streaming mode cannot write) is read again into a grid.
  void write_html(std::initializer_list<std::string_view> html, const std::string& path) const override;
};

class PdfExporter : public FormatExporter {
 public:
  PdfExporter() = default;
  // Relative column widths, in column order; empty sizes columns by content.
  explicit PdfExporter(std::vector<int32_t> widths) : widths_(std::move(widths)) {}
  const char* extension() const override { return ".pdf"; }
  void write(const Grid& grid, const std::string& path) const override;

 private:
  std::vector<int32_t> widths_;
};

class CsvExporter : public FormatExporter {
 public:
  const char* extension() const override { return ".csv"; }
  void write(const Grid& grid, const std::string& path) const override;
};

class OdtExporter : public FormatExporter {
 public:
  const char* extension() const override { return ".odt"; }
  void write(const Grid& grid, const std::string& path) const override;
};

class OdsExporter : public FormatExporter {
 public:
  const char* extension() const override { return ".ods"; }
  void write(const Grid& grid, const std::string& path) const override;
};

// A new, empty file in `folder` (ending in "/") for a file being written:
// hidden (".lmt-XXXXXX.part"), so the portal neither lists nor serves it, and
// renamed into place only once complete. Such files older than an hour (left
// by a writer that was killed) are removed first.
std::string new_temporary_file(const std::string& folder);

// Whether a bare file name is one of those temporary files (or a temporary
// file a library made beside one).
bool is_temporary_file(std::string_view name);

// The exporter of an export kind (1 XLSX, 2 PDF, 3 CSV, 4 ODT, 5 ODS), or
// nullptr for any other kind.
std::unique_ptr<FormatExporter> exporter_for_kind(int kind);

// Raises Error 52 unless `name` can name a file inside a folder: not empty,
// not "." or "..", no "/" or "\", no control characters.
void check_bare_name(std::string_view name);

// Raises Error 52 when `name` holds a control character.
void check_no_control_characters(std::string_view name);

// The file name save_html writes for `name` and `extension`.
std::string file_name_with_extension(std::string_view name, std::string_view extension);

}  // namespace lumetra::exporter
