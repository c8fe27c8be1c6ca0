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
// Windows-1252 bytes back to UTF-8, as a host reads such a file; the five
// bytes the code page leaves undefined become U+FFFD. Character references
// stay as they are.
std::string from_windows1252(std::string_view bytes);

// The same for ISO-8859-1 (Latin-1): U+0000 to U+00FF as one byte each.
void append_latin1(std::string& out, std::string_view utf8);
std::string to_latin1(std::string_view utf8);

// ISO-8859-1 for UTF-8 that arrives in pieces (a streamed document): a
// sequence cut between two pieces is held back and decoded with the next.
class Latin1Stream {
 public:
  void append(std::string& out, std::string_view piece);
  // Writes what is held back (a sequence the text never completed).
  void finish(std::string& out);

 private:
  std::string carry_;
};

}  // namespace lumetra
