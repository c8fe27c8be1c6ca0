// The host language's text functions that look-ups and renderers rely on:
// UCase (capitals, accented letters included), Trim (blanks only, as the
// host language trims) and Split. Text is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

// `s` in capitals: ASCII letters and the accented letters of Latin-1
// ("ç" to "Ç", "ã" to "Ã"); everything else unchanged.
std::string ucase(std::string_view s);
// The same, written over `s` itself (no new text: for values read by the
// thousand).
void ucase_in_place(std::string& s);

// `s` without the blanks (spaces, not tabs or line breaks) around it.
std::string trim(std::string_view s);

// The piece number `index` (0-based) of `s` split at `separator`, as
// Split(s, separator)(index); error 9 when there is no such piece (the
// empty text has none).
std::string split_piece(std::string_view s, char separator, size_t index);

// Every piece of `s` split at `separator`, in order, as views into `s`; the
// empty text gives one empty piece (callers rebuild what they split).
std::vector<std::string_view> split(std::string_view s, std::string_view separator);

}  // namespace lumetra
