// The text-mask formatter that personnel and portal pages reach as a
// per-thread object made on first use: it writes a value into a mask, each
// "X" of the mask taking the value's next character and every other mask
// character copied, until the value runs out; characters the mask has no
// room for are dropped. Text is UTF-8; a character is a code point.
//
// Thread safety: one formatter per thread (mask_formatter()).
#pragma once

#include <string>

#include "platform/variant/variant.h"

namespace lumetra {

class MaskFormatter {
 public:
  // `value` written into `mask`; a Null or empty mask gives the value's text
  // as it is, a Null value the empty text.
  std::string format(const Variant& value, const Variant& mask) const;
};

// This thread's formatter.
MaskFormatter& mask_formatter();

}  // namespace lumetra
