// Small value conversions of the filter summaries: the capitals of a
// visitor's text and the month name of a month number.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

// `s` in capitals: ASCII letters and the accented letters of Latin-1.
std::string upper_case(std::string_view s);

// "JANEIRO" .. "DEZEMBRO" for a month number given as text ("3", "03");
// "" for any other number; error 13 for a text that is not a number.
std::string month_name_upper(const std::string& mes);

}  // namespace lumetra
