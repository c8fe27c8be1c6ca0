// Extract bodies come from the warehouse: the streaming re-indenter must
// survive any text, and wherever both it and FormataXML accept a document
// they must lay it out byte for byte alike.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/xml_text.h"
#include "platform/xml/stream_indent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    char templ[] = "/tmp/lmt-indent-fuzz-XXXXXX";
    int fd = mkstemp(templ);
    close(fd);
    return std::string(templ);
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
  std::string streamed;
  bool ok = lumetra::xml::indent_file(path, [&](std::string_view p) { streamed.append(p); });
  std::string formatted = text;
  if (ok && lumetra::FormataXML(formatted) && formatted != streamed) std::abort();
  return 0;
}
