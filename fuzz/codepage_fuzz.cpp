// The code-page edge: bytes that a host wrote in Windows-1252 decode to
// UTF-8 and encode back to the same bytes (the five undefined bytes come
// back as the reference "&#65533;"); any text encodes to Windows-1252 and to
// ISO-8859-1, and ISO-8859-1 written in pieces, cut anywhere, is the text
// written whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumetra;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string expected;
  for (unsigned char b : bytes) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) expected += "&#65533;";
    else expected.push_back(static_cast<char>(b));
  }
  if (to_windows1252(from_windows1252(bytes)) != expected) std::abort();

  // The same bytes as UTF-8 text, whole and in pieces cut by the first byte.
  std::string whole = to_latin1(bytes);
  (void)to_windows1252(bytes);
  if (size < 1) return 0;
  size_t step = data[0] % 7 + 1;
  Latin1Stream stream;
  std::string pieces;
  for (size_t at = 0; at < bytes.size(); at += step) stream.append(pieces, bytes.substr(at, step));
  stream.finish(pieces);
  if (pieces != whole) std::abort();
  return 0;
}
