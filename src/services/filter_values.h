// The capitals of a visitor's text, as the filter summaries show names.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

// `s` in capitals: ASCII letters and the accented letters of Latin-1.
std::string upper_case(std::string_view s);

}  // namespace lumetra
