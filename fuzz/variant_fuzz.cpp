// Arbitrary texts through every Variant conversion, the money and number
// formatters and the link level shift: each either gives a value or raises
// lumetra::Error; nothing else may happen (no crash, no other exception).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/mod_basico.h"
#include "platform/variant/variant.h"

namespace {

template <class Fn> void quietly(Fn fn) {
  try {
    fn();
  } catch (const lumetra::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumetra;
  if (size < 1) return 0;
  // The first byte picks the level shift; the rest is the text.
  int16_t shift = static_cast<int16_t>(static_cast<int8_t>(data[0]));
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Variant v(text);
  quietly([&] { to_int16(v); });
  quietly([&] { to_int32(v); });
  quietly([&] { to_int64(v); });
  quietly([&] { to_double(v); });
  quietly([&] { to_text(Variant(to_currency(v))); });
  quietly([&] { to_text(Variant(to_decimal(v))); });
  quietly([&] { to_bool(v); });
  quietly([&] { to_text(Variant(to_date(v))); });
  quietly([&] { is_numeric(v); });
  quietly([&] { FormataMoeda(v, 2); });
  quietly([&] { FormataNumero(v, 4); });
  quietly([&] { FormataDecimal(v); });
  quietly([&] { FormataDataNula(v); });
  quietly([&] { IncrementaVisao(text, shift); });
  return 0;
}
