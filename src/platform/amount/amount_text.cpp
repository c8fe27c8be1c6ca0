// Reading a typed amount (see amount_text.h): the blanks and the currency
// sign a visitor may type are not part of the number.
#include "platform/amount/amount_text.h"

#include <string>

#include "platform/variant/error.h"

namespace lumetra {

Currency read_amount_text(std::string_view typed) {
  std::string text;
  text.reserve(typed.size());
  for (char c : typed) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text.push_back(c);
  }
  if (text.starts_with("R$")) text.erase(0, 2);
  if (text.empty()) throw Error(kErrTypeMismatch);
  return to_currency(Variant(text));
}

}  // namespace lumetra
