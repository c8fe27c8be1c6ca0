// Capitals and month names for the filter summaries.
#include "services/filter_values.h"

#include "platform/variant/variant.h"

namespace lumetra {

std::string upper_case(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      out.push_back(static_cast<char>(c - 32));
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // U+00E0..U+00FE (but U+00F7, the division sign) map 32 code points down.
      unsigned char n = static_cast<unsigned char>(s[i + 1]);
      out.push_back(static_cast<char>(c));
      out.push_back(static_cast<char>(n >= 0xA0 && n <= 0xBE && n != 0xB7 ? n - 0x20 : n));
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string month_name_upper(const std::string& mes) {
  static const char* const kMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                       "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  double n = to_double(Variant(mes));
  for (int m = 1; m <= 12; ++m) {
    if (n == m) return kMeses[m - 1];
  }
  return "";
}

}  // namespace lumetra
