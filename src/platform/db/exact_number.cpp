// Exact amounts from driver texts.
#include "platform/db/exact_number.h"

#include "platform/variant/number_text.h"

namespace lumetra::db {

std::optional<Variant> exact_number(std::string_view text, VarType t) {
  auto d = parse_number(text, NumberStyle{'.', '\0'});
  if (!d) return std::nullopt;
  // The digits with an exponent read the same in every number convention.
  std::string canonical;
  canonical.reserve(d->digits.size() + 16);
  if (d->negative) canonical.push_back('-');
  canonical.append(d->digits.empty() ? std::string_view("0") : std::string_view(d->digits));
  canonical.push_back('E');
  canonical.append(std::to_string(d->exponent));
  try {
    Variant v(canonical);
    return t == VarType::Currency ? Variant(to_currency(v)) : Variant(to_decimal(v));
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace lumetra::db
