// Buffer grown in steps, written in place.
#include "core/monta_string.h"

#include <cstring>

namespace lumetra {

void MontaString::Adiciona(std::string_view parTexto) {
  if (parTexto.empty()) return;
  if (used_ + parTexto.size() >= buffer_.size()) {
    size_t grow = parTexto.size() <= kStep ? kStep : parTexto.size();
    // std::string reserves geometrically underneath, so the copying stays
    // linear in the total length even with fixed steps.
    buffer_.resize(buffer_.size() + grow, ' ');
  }
  std::memcpy(buffer_.data() + used_, parTexto.data(), parTexto.size());
  used_ += parTexto.size();
}

}  // namespace lumetra
