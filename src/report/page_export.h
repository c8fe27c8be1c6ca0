// The whole-page export writer: the detail and card pages (the commitment
// and creditor pages, the staff card, the payslip, the stock and fleet
// cards) do not go through the spreadsheet exporters; asked for a file, they
// write the page's HTML as it stands into a fresh temporary file of the
// export folder and return its path.
//
// Thread safety: each call writes its own new file.
#pragma once

#include <string>

namespace lumetra {

// Writes `text` and CR LF into a new temporary file of the export folder, in
// Windows-1252 with &#N; for other characters, following no symbolic link,
// and returns the file's full path.
std::string write_page_export(const std::string& text);

}  // namespace lumetra
