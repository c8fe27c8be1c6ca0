// Personnel pages write taxpayer numbers and codes from the warehouse into
// masks. Any value and mask give a text: never more characters than the
// mask holds, and valid UTF-8 when both are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text/mask_formatter.h"
#include "platform/variant/error.h"

namespace {

bool valid_utf8(const std::string& s, size_t* count) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  if (count) *count = n;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lumetra::Variant;
  if (size < 1) return 0;
  // The first byte picks the value's type; the rest is the value, a NUL,
  // then the mask.
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t nul = rest.find('\0');
  std::string value_text = rest.substr(0, nul), mask = nul == std::string::npos ? "" : rest.substr(nul + 1);
  Variant value;
  switch (data[0] % 5) {
    case 0: value = Variant(value_text); break;
    case 1: value = Variant::null(); break;
    case 2: {
      double d = 0;
      std::memcpy(&d, value_text.data(), std::min(sizeof d, value_text.size()));
      value = Variant(d);
      break;
    }
    case 3: {
      int32_t n = 0;
      std::memcpy(&n, value_text.data(), std::min(sizeof n, value_text.size()));
      value = Variant(n);
      break;
    }
    default: value = Variant(); break;
  }
  std::string out;
  try {
    out = lumetra::mask_formatter().format(value, Variant(mask));
  } catch (const lumetra::Error&) {
    return 0;
  }
  size_t mask_chars = 0, out_chars = 0;
  if (valid_utf8(mask, &mask_chars) && (!value.is_string() || valid_utf8(value_text, nullptr))) {
    if (!valid_utf8(out, &out_chars)) std::abort();
    if (!mask.empty() && out_chars > mask_chars) std::abort();
  }
  return 0;
}
