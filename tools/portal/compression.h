// The stand-in compresses its answers itself, at a fast level: the HTTP
// library's own Brotli runs at its best (and slowest) quality, which made a
// long list wait a second after it was built. What a client accepts picks
// the coding (Brotli at a low quality, else gzip at its fastest level).
#pragma once

#include <string>

namespace portal {

enum class Coding { none, gzip, brotli };

// The coding for a request's Accept-Encoding header: Brotli when it names
// "br", else gzip when it names "gzip", a coding given "q=0" refused.
Coding accepted_coding(const std::string& accept_encoding);

// Whether an answer of `content_type` is worth compressing (text, scripts,
// JSON, SVG): not the spreadsheets, PDFs and archives, which are packed.
bool compressible(const std::string& content_type);

// `body` in `coding`; false (and `out` untouched) when the coder failed.
bool compress(Coding coding, const std::string& body, std::string& out);

// The Content-Encoding name of `coding`.
const char* coding_name(Coding coding);

}  // namespace portal
