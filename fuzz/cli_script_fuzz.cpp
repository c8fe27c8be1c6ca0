// The command-line host reads script lines and typed arguments that a user
// or another program wrote. Each line that reads is written back in the
// script's quoting (a word with blanks, quotes or a leading "#" in double
// quotes, \" and \\ inside) and must read back to the same words; each word
// as an ARG gives a value or a usage error, and a plain decimal after
// "double:" is the number strtod reads. The whole text then runs through
// the host's script loop, and the words after the first NUL (NUL between
// them) as its command line: the options, each --set NAME=VALUE read back
// as it was written, and the call with its properties set, as the host runs
// them. The loop's objects are of a class of this program alone (one
// property and one argument of each type the dispatcher converts to), so a
// run reads no warehouse and writes no file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hosting/bind.h"
#include "platform/variant/error.h"
#include "tools/lumetra/arguments.h"
#include "tools/lumetra/runs.h"

namespace lumetra {
namespace {

class Sonda : public Object {
 public:
  std::string Rotulo = "inicial";
  int16_t Numero = 0;
  int32_t Longo = 0;
  int64_t Grande = 0;
  double Taxa = 0;
  bool Ativo = false;
  Currency Valor{};
  Date Dia{};
  Variant Qualquer;

  Variant Eco(Variant v) { return v; }
  int16_t Soma(int16_t a, int16_t b) { return static_cast<int16_t>(a + b); }
  int32_t Dobra(int32_t& x) {
    x = x / 2 * 2;
    return x;
  }
  std::string Junta(std::string a, std::string b) { return a + "|" + b; }
  std::string Tipos(Currency c, double d, Date dt, bool b, int64_t n) {
    return to_text(Variant(c)) + to_text(Variant(d)) + to_text(Variant(dt)) + to_text(Variant(b)) +
           std::to_string(n);
  }
  std::shared_ptr<Sonda> Copia() { return std::make_shared<Sonda>(*this); }
};

LUMETRA_REGISTER(Sonda, 0) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<Sonda>(info)
      .creatable()
      .property("Rotulo", &Sonda::Rotulo)
      .property("Numero", &Sonda::Numero)
      .property("Longo", &Sonda::Longo)
      .property("Grande", &Sonda::Grande)
      .property("Taxa", &Sonda::Taxa)
      .property("Ativo", &Sonda::Ativo)
      .property("Valor", &Sonda::Valor)
      .property("Dia", &Sonda::Dia)
      .property("Qualquer", &Sonda::Qualquer)
      .method("Eco", &Sonda::Eco, {opt("v")})
      .method("Soma", &Sonda::Soma, {arg("a"), arg("b")})
      .method("Dobra", &Sonda::Dobra, {arg("x")})
      .method("Junta", &Sonda::Junta, {arg("a"), opt("b", Variant("b"))})
      .method("Tipos", &Sonda::Tipos, {arg("c"), arg("d"), arg("dt"), arg("b"), opt("n", Variant(int64_t{7}))})
      .method("Copia", &Sonda::Copia);
}

}  // namespace
}  // namespace lumetra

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

void check_lines(const std::string& text) {
  using lumetra::cli::words_of;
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
}

// The command line: --set pairs read back to their words, and the call runs
// as the host runs it.
void check_command_line(const std::vector<std::string>& args, std::FILE* sink) {
  using namespace lumetra;
  cli::Options o;
  try {
    o = cli::parse_options(args);
  } catch (const cli::UsageError&) {
    return;
  }
  // The options in turn, each value taken by its option.
  size_t seen = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") break;
    if (a == "--list") continue;
    if (i + 1 == args.size() || (a != "--config" && a != "--script" && a != "--set")) break;
    if (a == "--set") {
      if (seen == o.sets.size()) std::abort();
      const auto& [name, value] = o.sets[seen++];
      if (name.empty() || name.find('=') != std::string::npos || name + "=" + value != args[i + 1]) std::abort();
    }
    ++i;
  }
  if (o.help) return;
  if (seen != o.sets.size()) std::abort();
  if (o.list || !o.script.empty()) return;
  if (o.call.size() < 2) std::abort();
  int status = cli::run_call(o, sink, sink);
  if (status < 0 || status > 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Results and error lines go nowhere: the fuzzer's own output is the log.
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string text = input.substr(0, nul);
  check_lines(text);
  std::istringstream in(text);
  int status = lumetra::cli::run_script(in, sink, sink);
  if (status < 0 || status > 2) std::abort();
  if (nul != std::string::npos) {
    std::vector<std::string> args(1);
    for (size_t i = nul + 1; i < input.size(); ++i) {
      if (input[i] == '\0') args.emplace_back();
      else args.back().push_back(input[i]);
    }
    check_command_line(args, sink);
  }
  return 0;
}
