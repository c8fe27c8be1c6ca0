// lumetra-demo-documents: writes the documents the demo warehouse's rows
// link to (published files, a commitment's supporting documents, agreement,
// contract, process and competition files), so that each one a visitor
// opens is a real one-page PDF saying what it stands for. The page goes
// through the component's own PDF export, as a one-column table.
//
// warehouse/build runs it with one document a line on standard input: the
// file to write, then the lines to print, separated by tabs.
#include <iostream>
#include <string>
#include <vector>

#include "core/encoders.h"
#include "platform/exporter/exporter.h"
#include "platform/variant/error.h"

namespace {

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t') out.emplace_back();
    else if (c != '\r') out.back().push_back(c);
  }
  return out;
}

// The page: the first line as its heading, each other line a row.
std::string page_html(const std::vector<std::string>& lines) {
  std::string html = "<table><tr><th>" + lumetra::html_escape(lines.size() > 1 ? lines[1] : "Documento") + "</th></tr>";
  for (size_t i = 2; i < lines.size(); ++i) html += "<tr><td>" + lumetra::html_escape(lines[i]) + "</td></tr>";
  html += "<tr><td>Documento de demonstração do Portal da Transparência.</td></tr></table>";
  return html;
}

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::cerr << "usage: lumetra-demo-documents < LIST\n"
                 "Each line of LIST: FILE<TAB>HEADING<TAB>LINE...; FILE is written as a one-page PDF.\n";
    return 2;
  }
  const lumetra::exporter::PdfExporter pdf;
  std::string line;
  int written = 0;
  while (std::getline(std::cin, line)) {
    std::vector<std::string> fields = split_tabs(line);
    if (fields[0].empty()) continue;
    try {
      pdf.write_html({page_html(fields)}, fields[0]);
      ++written;
    } catch (const lumetra::Error& e) {
      std::cerr << "lumetra-demo-documents: " << fields[0] << ": Erro " << e.number() << ": " << e.description() << "\n";
      return 1;
    }
  }
  return written > 0 || std::cin.eof() ? 0 : 1;
}
