// MontaString: a text accumulator that writes pieces into one buffer grown in
// steps of at least 2048 characters, so a row of many cells costs a few
// enlargements rather than a copy per cell. The row renderer of the report
// table uses it. Internal; not visible to the host. Not thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

class MontaString {
 public:
  // The written pieces.
  std::string Texto() const { return buffer_.substr(0, used_); }
  // Appends `parTexto`; an empty text changes nothing.
  void Adiciona(std::string_view parTexto);

  size_t capacity() const { return buffer_.size(); }
  size_t length() const { return used_; }
  // The written pieces without a copy; valid until the next Adiciona.
  std::string_view view() const { return std::string_view(buffer_).substr(0, used_); }

 private:
  static constexpr size_t kStep = 2048;
  std::string buffer_;  // written pieces, then filler
  size_t used_ = 0;
};

}  // namespace lumetra
