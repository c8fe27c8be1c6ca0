// Extract bodies come from the warehouse: the streaming re-indenter must
// survive any text, and wherever both it and FormataXML accept a document
// they must lay it out byte for byte alike; the quick pass and the reader
// must agree everywhere. The indenter reads a file, so
// each input goes into one memory file, which leaves nothing on disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/xml_text.h"
#include "platform/xml/stream_indent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("lmt-indent-fuzz", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  std::string streamed, read;
  bool ok = lumetra::xml::indent_file(
      path, [&](std::string_view p) { streamed.append(p); }, [&] { streamed.clear(); });
  // The quick pass answers as the reader does, to the byte.
  bool read_ok = lumetra::xml::indent_file_by_reader(path, [&](std::string_view p) { read.append(p); });
  if (ok != read_ok || (ok && read != streamed)) std::abort();
  std::string formatted(reinterpret_cast<const char*>(data), size);
  if (ok && lumetra::FormataXML(formatted) && formatted != streamed) std::abort();
  return 0;
}
