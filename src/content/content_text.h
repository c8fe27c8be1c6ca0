// Small text helpers the portal-content members share.
#pragma once

#include <string>
#include <string_view>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/variant/variant.h"

namespace lumetra {

// Every occurrence of `from` (not empty) replaced by `to`, left to right.
inline std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

// `v` as JSON string content of the site search, each carriage return
// written as "<BR>" first; appended without a temporary.
inline void append_search_value(std::string& out, std::string_view v) {
  for (size_t cr; (cr = v.find('\r')) != std::string_view::npos; v.remove_prefix(cr + 1)) {
    append_json_string(out, v.substr(0, cr));
    out += "<BR>";
  }
  append_json_string(out, v);
}

// A field's text; Null (and Empty) read "".
inline std::string text_of(const Variant& v) { return v.is_null() || v.is_empty() ? std::string() : TrataNulo(v); }

}  // namespace lumetra
