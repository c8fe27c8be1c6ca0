// A streaming re-indenter for documents too large to hold in memory (the
// open-data extracts). It reads a file with libxml2's forward reader (or,
// for the plain documents extracts mostly are, a quick pass of its own that
// lays them out alike at several times the speed) and writes the same
// document laid out exactly as FormataXML lays it out:
// one node a line, a tab per depth, LF line ends, "<a />" for an element
// without children, an element whose only child is text on one line, mixed
// content kept on the line it shares with its text, no declaration.
// Whitespace-only text is dropped, as FormataXML drops it.
//
// Known differences from FormataXML, all outside what well-formed extract
// bodies hold: namespace declarations are written before an element's other
// attributes; a DOCTYPE, an undefined entity or a character reference to a
// control character counts as not well-formed here.
//
// Thread-safe: each call has its own reader and buffers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumetra::xml {

// Writes the document held in file `path` (UTF-8), re-indented, through
// `out`, in consecutive pieces. Returns False when the file cannot be read or
// does not hold one well-formed document; `out` may then have received part
// of the output, which the caller discards. A document of plain elements,
// attributes and text is laid out by a quick pass of our own; where that pass
// meets anything else it calls `restart`, after which the caller drops what
// `out` has received and the output begins again from the reader.
bool indent_file(const std::string& path, const std::function<void(std::string_view)>& out,
                 const std::function<void()>& restart);

// The same layout by libxml2's reader alone: what the quick pass must write
// wherever it writes at all.
bool indent_file_by_reader(const std::string& path, const std::function<void(std::string_view)>& out);

}  // namespace lumetra::xml
