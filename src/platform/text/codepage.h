// Single-byte code pages at the edge of the component. Text is UTF-8 inside;
// the temporary HTML export files are read back by hosts that expect
// Windows-1252, and the XML extracts declare ISO-8859-1. A character the code
// page cannot hold is written as the HTML/XML character reference "&#N;", so
// nothing is lost and the file stays single-byte.
//
// Stateless and thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

// Appends `utf8` to `out` in Windows-1252. Bytes that are not valid UTF-8 are
// written as "&#65533;" (the replacement character).
void append_windows1252(std::string& out, std::string_view utf8);
std::string to_windows1252(std::string_view utf8);

// The same for ISO-8859-1 (Latin-1): U+0000 to U+00FF as one byte each.
void append_latin1(std::string& out, std::string_view utf8);
std::string to_latin1(std::string_view utf8);

}  // namespace lumetra
