// The command-line host reads script lines and typed arguments that a user
// or another program wrote. Each line that reads is written back in the
// script's quoting (a word with blanks, quotes or a leading "#" in double
// quotes, \" and \\ inside) and must read back to the same words; each word
// as an ARG gives a value or a usage error, and a plain decimal after
// "double:" is the number strtod reads.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/lumetra/arguments.cpp"

namespace {

std::string quoted(const std::string& w) {
  if (!w.empty() && w.find_first_of(" \t\"") == std::string::npos && w[0] != '#') return w;
  std::string out = "\"";
  for (char c : w) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// Digits with an optional sign, point and exponent: what strtod and the
// host must read alike.
bool plain_decimal(const std::string& s) {
  size_t i = s[0] == '-' ? 1 : 0, digits = 0;
  while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t e = i;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == e || i - e > 4) return false;
  }
  return i == s.size();
}

void check_arg(const std::string& w) {
  using namespace lumetra;
  Variant v;
  try {
    v = cli::parse_arg(w);
  } catch (const cli::UsageError&) {
    return;
  } catch (const Error&) {
    return;  // a number past Double's or Currency's range
  }
  if (w.rfind("double:", 0) == 0) {
    std::string rest = w.substr(7);
    if (!plain_decimal(rest)) return;
    double expected = std::strtod(rest.c_str(), nullptr);
    if (std::isfinite(expected) && to_double(v) != expected) std::abort();
  } else if (w.rfind("str:", 0) == 0) {
    if (!v.is_string() || v.str() != w.substr(4)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lumetra::cli::words_of;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    std::vector<std::string> words;
    try {
      words = words_of(line);
    } catch (const lumetra::cli::UsageError&) {
      continue;
    }
    std::string again;
    for (const std::string& w : words) again += (again.empty() ? "" : " ") + quoted(w);
    if (words_of(again) != words) std::abort();
    for (const std::string& w : words) check_arg(w);
  }
  return 0;
}
