// The visitor's Accept-Encoding header picks how the stand-in packs its
// answers. Any header gives a coding; the codings it lists count alike in
// any order, case and spacing; and a header made of known codings and
// weights gives what each coding's weight says: Brotli when "br" is listed
// without q=0, else gzip when "gzip" or "x-gzip" is, else none. There is no
// second reader to compare with (the HTTP library leaves the header to the
// stand-in), so that rule is written out here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/portal/compression.h"

namespace {

std::vector<std::string> elements(const std::string& header) {
  std::vector<std::string> out;
  for (size_t at = 0; at <= header.size();) {
    size_t comma = header.find(',', at);
    if (comma == std::string::npos) comma = header.size();
    out.push_back(header.substr(at, comma - at));
    at = comma + 1;
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? between : "") + parts[i];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using portal::Coding;
  std::string header(reinterpret_cast<const char*>(data), size);
  const Coding coding = portal::accepted_coding(header);
  (void)portal::coding_name(coding);

  // The same codings in the reverse order, in capitals, with blanks around.
  std::vector<std::string> parts = elements(header);
  std::reverse(parts.begin(), parts.end());
  if (portal::accepted_coding(joined(parts, ",")) != coding) std::abort();
  std::string upper = header;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  if (portal::accepted_coding(upper) != coding) std::abort();
  for (std::string& p : parts) p = " " + p + "\t";
  if (portal::accepted_coding(joined(parts, ",")) != coding) std::abort();

  // A header of known codings: each byte names one and its weight.
  static const char* kNames[] = {"br", "gzip", "x-gzip", "deflate", "identity", "*", "compress", "zstd"};
  static const char* kWeights[] = {"", ";q=0", ";q=0.0", ";q=1", ";q=0.5", ";q=0.001", ";q=0.000", ";q=1.0"};
  std::vector<std::string> listed;
  bool br = false, gzip = false;
  for (size_t i = 0; i < size && i < 16; ++i) {
    const char* name = kNames[data[i] % 8];
    const char* weight = kWeights[(data[i] >> 3) % 8];
    bool refused = std::string(weight) == ";q=0" || std::string(weight) == ";q=0.0" || std::string(weight) == ";q=0.000";
    listed.push_back(std::string(name) + weight);
    if (!refused && std::string(name) == "br") br = true;
    if (!refused && (std::string(name) == "gzip" || std::string(name) == "x-gzip")) gzip = true;
  }
  Coding want = br ? Coding::brotli : gzip ? Coding::gzip : Coding::none;
  if (portal::accepted_coding(joined(listed, ", ")) != want) std::abort();
  return 0;
}
