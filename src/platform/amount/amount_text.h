// The amount-text converter: an amount as a visitor typed it in a filter box
// ("R$ 1.234,56", "1234,5", " 10 ") read into the money a statement compares
// with. It stands in for the utility library the portal used for this; one
// function, no state, so it is the same on every thread.
#pragma once

#include <string_view>

#include "platform/variant/variant.h"

namespace lumetra {

// Drops every blank and a leading "R$", then reads the rest in the Brazilian
// way ("." thousands, "," decimals). Raises error 13 for a text that is not
// an amount (the empty text included), 6 beyond the money range.
Currency read_amount_text(std::string_view typed);

}  // namespace lumetra
