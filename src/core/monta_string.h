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
  std::string Texto() const { return text_; }
  // Appends `parTexto`; an empty text changes nothing.
  void Adiciona(std::string_view parTexto);

  // The buffer's length as the steps make it: 0, then grown by 2048 (or by
  // the piece's own length when longer) each time a piece reaches it.
  size_t capacity() const { return capacity_; }
  size_t length() const { return text_.size(); }
  // The written pieces without a copy; valid until the next Adiciona.
  std::string_view view() const { return text_; }

 private:
  static constexpr size_t kStep = 2048;
  std::string text_;
  size_t capacity_ = 0;
};

}  // namespace lumetra
