// Fast compression of the stand-in's answers: gzip through zlib at level 1
// and Brotli at quality 4, both one shot over the whole body (pages are
// built whole before they are sent).
#include "tools/portal/compression.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <cctype>
#include <cstdlib>

namespace portal {

namespace {

constexpr int kBrotliQuality = 4;

std::string lower_trimmed(const std::string& s, size_t begin, size_t end) {
  while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
  std::string out = s.substr(begin, end - begin);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Coding accepted_coding(const std::string& accept_encoding) {
  bool gzip = false, brotli = false;
  size_t start = 0;
  while (start <= accept_encoding.size()) {
    size_t comma = accept_encoding.find(',', start);
    if (comma == std::string::npos) comma = accept_encoding.size();
    size_t semi = accept_encoding.find(';', start);
    // The search for a semicolon runs to the end of the header, so it may find one of a later
    // entry. In "gzip, br;q=0" the comma is at 4 and the semicolon at 8, and gzip's name therefore
    // ends at the comma.
    size_t name_end = semi < comma ? semi : comma;
    std::string name = lower_trimmed(accept_encoding, start, name_end);
    bool refused = false;
    if (semi < comma) {
      std::string param = lower_trimmed(accept_encoding, semi + 1, comma);
      // Only a weight of zero or less counts; others do not rank the codings, so "gzip;q=1,
      // br;q=0.1" still gives Brotli. strtod returns 0 when it finds no number, so a bare "q="
      // refuses the coding too.
      if (param.rfind("q=", 0) == 0) refused = std::strtod(param.c_str() + 2, nullptr) <= 0.0;
    }
    if (!refused && name == "br") brotli = true;
    if (!refused && (name == "gzip" || name == "x-gzip")) gzip = true;
    // With no comma left, comma is the size, so start becomes size + 1 and the loop ends. An empty
    // header makes one pass with an empty name.
    start = comma + 1;
  }
  return brotli ? Coding::brotli : gzip ? Coding::gzip : Coding::none;
}

bool compressible(const std::string& content_type) {
  return content_type.rfind("text/", 0) == 0 || content_type.rfind("application/javascript", 0) == 0 ||
         content_type.rfind("application/json", 0) == 0 || content_type.rfind("image/svg+xml", 0) == 0;
}

bool compress(Coding coding, const std::string& body, std::string& out) {
  if (coding == Coding::brotli) {
    std::string packed(BrotliEncoderMaxCompressedSize(body.size()), '\0');
    size_t size = packed.size();
    // BrotliEncoderMaxCompressedSize returns 0 when the bound does not fit in size_t; the empty
    // buffer then counts as a failure.
    if (packed.empty() ||
        !BrotliEncoderCompress(kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, body.size(),
                               reinterpret_cast<const uint8_t*>(body.data()), &size,
                               reinterpret_cast<uint8_t*>(packed.data())))
      return false;
    packed.resize(size);
    out = std::move(packed);
    return true;
  }
  if (coding == Coding::gzip) {
    z_stream z{};
    // 15 + 16: a gzip wrapper around the deflate stream.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // The buffer must hold the worst case, because deflate is called once with Z_FINISH and
    // anything but Z_STREAM_END is a failure.
    std::string packed(deflateBound(&z, body.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    int rc = deflate(&z, Z_FINISH);
    size_t size = packed.size() - z.avail_out;
    // Freed before rc is tested, so that the failing return releases zlib's state as well.
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return false;
    packed.resize(size);
    out = std::move(packed);
    return true;
  }
  return false;
}

const char* coding_name(Coding coding) {
  return coding == Coding::brotli ? "br" : coding == Coding::gzip ? "gzip" : "identity";
}

}  // namespace portal
