// The settings file is edited by hand. Any text either reads or raises
// lumetra::Error; what reads, written back as "key = value" lines (those
// not at their default), reads again to the same values. The text is read from a memory file, so the
// target leaves nothing on disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/settings/settings.h"
#include "platform/variant/error.h"

namespace {

const char* const kKeys[] = {"driver",     "warehouse",          "odbc.driver",      "odbc.port",
                             "odbc.tds_version", "odbc.pooling", "db.user",          "db.password",
                             "db.password_file", "db.timeout",   "db.idle_seconds", "db.diagnostics",   "component.folder",
                             "locale",     "nfe.url",            "auth.token_key_file", "auth.max_verifications"};

bool read(int fd, const std::string& path, const std::string& text, lumetra::Settings& out) {
  if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
    std::abort();
  try {
    out = lumetra::Settings::from_file(path);
    return true;
  } catch (const lumetra::Error&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("lmt-settings-fuzz", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0) std::abort();
  lumetra::Settings first;
  if (!read(fd, path, std::string(reinterpret_cast<const char*>(data), size), first)) return 0;
  const lumetra::Settings defaults;
  std::string again;
  for (const char* k : kKeys) {
    const std::string& v = first.get(k);
    // A value never keeps blanks at its ends or a comment.
    if (v.find('#') != std::string::npos || v.find('\n') != std::string::npos) std::abort();
    if (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t')) std::abort();
    // A key at its default is left out (auth.max_verifications, say,
    // refuses its empty default written out).
    if (v != defaults.get(k)) again += std::string(k) + " = " + v + "\n";
  }
  lumetra::Settings second;
  if (!read(fd, path, again, second)) std::abort();
  for (const char* k : kKeys)
    if (second.get(k) != first.get(k)) std::abort();
  return 0;
}
