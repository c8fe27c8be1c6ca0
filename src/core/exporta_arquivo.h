// The export conversion of the utility module: report HTML that the host
// sends back becomes a file of one of the five export kinds in the export
// folder, and the host gets the download div that links to it.
#pragma once

#include <cstdint>
#include <string>

namespace lumetra {

// Writes `html`, followed by the export banner, as a file of kind
// `tipoArquivo` (1 XLSX, 2 PDF, 3 CSV, 4 ODT, 5 ODS) named after the bare
// part of `nomeArquivo` in the export folder, and returns
// '<div id="file">files/NAME</div>'. Any other kind writes nothing and gives
// an empty NAME. A name that is empty, ".", ".." or holds control characters
// (after "/" and "\" folder parts are dropped) raises Error 52; write
// failures raise too.
std::string ExportaArquivo(const std::string& html, int16_t tipoArquivo, const std::string& nomeArquivo);

// The one-row banner appended to an export: product, date and time in the
// server's short formats, and the file name.
std::string export_banner(const std::string& nome_arquivo);

}  // namespace lumetra
