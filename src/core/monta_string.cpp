// Buffer grown in steps, written in place.
#include "core/monta_string.h"

#include <algorithm>

namespace lumetra {

void MontaString::Adiciona(std::string_view parTexto) {
  if (parTexto.empty()) return;
  if (text_.size() + parTexto.size() >= capacity_) {
    capacity_ += parTexto.size() <= kStep ? kStep : parTexto.size();
    // The storage itself doubles, so the copying stays linear in the total
    // length however many fixed steps the buffer takes.
    if (capacity_ > text_.capacity()) text_.reserve(std::max(capacity_, 2 * text_.capacity()));
  }
  text_.append(parTexto);
}

}  // namespace lumetra
