// Independent readers of exported files for the tests: they open what the
// exporter wrote the way an office program would (unzip and the package's
// XML, pdftotext), without any of the exporter's own code, so a test
// compares what a visitor would see.
#pragma once

#include <string>
#include <vector>

#include "support/test_warehouse.h"  // read_file

namespace lumetra::testing {

// One cell as a spreadsheet holds it.
struct SheetCell {
  std::string text;    // string content, or the number/date as stored
  std::string type;    // "string", "number"/"float", "currency", "date", "" for an empty cell
  double number = 0;   // numeric cells
  std::string format;  // XLSX: the number format code; ODS: the data style's name
  bool bold = false;   // XLSX only
};
using Sheet = std::vector<std::vector<SheetCell>>;

// The first worksheet of an XLSX file, row by row, cells at their columns.
Sheet read_xlsx(const std::string& path);
// The first table of an ODS or ODT file (header rows included).
Sheet read_odf_table(const std::string& path);
// Text of a PDF laid out as pdftotext -layout gives it; pages split at "\f".
std::string pdf_text(const std::string& path);
// One entry of a zip package (unzip -p), and the names of its entries in order.
std::string zip_entry(const std::string& path, const std::string& entry);
std::vector<std::string> zip_entries(const std::string& path);
// The fields of a ";" CSV as RFC 4180 reads them (BOM removed).
std::vector<std::vector<std::string>> read_csv(const std::string& path);
// A new empty folder under the system's temporary folder.
std::string make_temp_folder();

}  // namespace lumetra::testing
