// Piece list with one join at the end.
#include "core/string_builder.h"

namespace lumetra {

// Collects values as separate pieces and converts them to text only when ToString joins them in
// order. AppendFormat instead fills its numbered placeholders at once and adds the result as one
// piece. ToString leaves the pieces in place, so more can follow.
StringBuilder::StringBuilder() { parts_.reserve(kStep + 1); }

void StringBuilder::Append(const Variant& valor) {
  if (parts_.size() > upper_bound_) upper_bound_ += kStep;
  parts_.push_back(valor);
}

void StringBuilder::Clear() {
  parts_.clear();
  upper_bound_ = kStep;
}

void StringBuilder::AppendFormat(const std::string& formato, std::initializer_list<Variant> values) {
  AppendFormat(formato, std::vector<Variant>(values));
}

void StringBuilder::AppendFormat(const std::string& formato, const std::vector<Variant>& values) {
  std::string text = formato;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string placeholder = "{" + std::to_string(i) + "}";
    const std::string value = to_text(values[i]);
    std::string out;
    size_t pos = 0;
    while (true) {
      // The search resumes past each placeholder: with values a and b, "{0}-{1}-{0}" becomes
      // "a-{1}-a", then "a-b-a".
      size_t hit = text.find(placeholder, pos);
      if (hit == std::string::npos) break;
      out.append(text, pos, hit - pos);
      out += value;
      pos = hit + placeholder.size();
    }
    if (pos == 0 && out.empty()) continue;  // no occurrence
    out.append(text, pos, std::string::npos);
    text = std::move(out);
  }
  Append(Variant(std::move(text)));
}

std::string StringBuilder::ToString() const {
  std::string out;
  size_t total = 0;
  // The 16 is only an estimate for pieces that are not strings; out still grows when their text is
  // longer.
  for (const Variant& v : parts_) total += v.is_string() ? v.str().size() : 16;
  out.reserve(total);
  for (const Variant& v : parts_) {
    if (v.is_string()) out += v.str();
    else out += to_text(v);
  }
  return out;
}

}  // namespace lumetra
