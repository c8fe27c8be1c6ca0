// StringBuilder: a text accumulator that keeps the appended pieces and joins
// them once, and fills numbered placeholders ("{0}", "{1}") before appending.
// Used while building statement texts, JSON lists and XML extracts. Internal;
// not visible to the host. Not thread-safe; one builder per call.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/variant/variant.h"

namespace lumetra {

class StringBuilder {
 public:
  StringBuilder();

  // Keeps `valor` as given; it is turned into text only by ToString.
  void Append(const Variant& valor);
  // Back to a new builder: no pieces, positions 0 to 50.
  void Clear();
  // Replaces "{i}" by the text of values[i], one value after the other, and
  // appends the result. A Null or an object raises.
  void AppendFormat(const std::string& formato, std::initializer_list<Variant> values = {});
  void AppendFormat(const std::string& formato, const std::vector<Variant>& values);
  // The pieces' texts joined in order. A Null or an object raises.
  std::string ToString() const;

  // The list's upper bound (50 on a new builder, grown by 50 at a time).
  size_t upper_bound() const { return upper_bound_; }
  size_t count() const { return parts_.size(); }

 private:
  static constexpr size_t kStep = 50;
  std::vector<Variant> parts_;
  size_t upper_bound_ = kStep;
};

}  // namespace lumetra
