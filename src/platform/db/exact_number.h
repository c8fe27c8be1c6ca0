// Reading an exact amount that a driver receives as text ("-1234.5678", "."
// as the decimal mark) into Currency or Decimal without passing through a
// binary double.
#pragma once

#include <optional>
#include <string_view>

#include "platform/variant/variant.h"

namespace lumetra::db {

// The value of `text` as `t` (Currency or Decimal); nothing when the text is
// not a number or does not fit.
std::optional<Variant> exact_number(std::string_view text, VarType t);

}  // namespace lumetra::db
