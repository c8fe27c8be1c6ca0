// The three forms in which the page's filter controls receive their options,
// written in one place so that every list escapes the same way:
//   - the Dados list: { "Dados" : [{ "id": "3", "text": "MARÇO" },...] },
//     ids and texts as JSON string content;
//   - the delimited list: each entry's parts joined by "#", then "|";
//   - option elements: <option value=V selected>LABEL</option>, value and
//     label HTML-escaped.
// No line break is written anywhere.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

class OptionListWriter {
 public:
  enum class Form { Dados, Delimited, Options };

  explicit OptionListWriter(Form form) : form_(form) {}

  // A Dados entry, or a delimited entry of two parts in this order.
  void add(std::string_view first, std::string_view second) { add({first, second}); }
  // A delimited entry of any number of parts; a Dados entry takes exactly
  // two (id, text).
  void add(std::initializer_list<std::string_view> parts) { add_parts(parts.begin(), parts.size()); }
  void add(const std::vector<std::string>& parts);
  // An option element; " selected" only when `selected`.
  void add_option(std::string_view value, std::string_view label, bool selected);

  bool empty() const { return entries_ == 0; }

  // The finished text. `drop_final_bar` removes the "|" after the last
  // entry of a delimited list that has entries.
  std::string text(bool drop_final_bar = false) const;

 private:
  void add_parts(const std::string_view* parts, size_t n);

  Form form_;
  std::string run_;
  size_t entries_ = 0;
};

}  // namespace lumetra
