// The application-code texts (see application_code.h).
#include "revenue/application_code.h"

#include <cstdlib>

#include "core/mod_basico.h"

namespace lumetra {

// Turns a numeric application code into dotted, zero-padded text and joins that text to the name
// for a description cell.
std::string application_code_text(const Variant& cd_Aplicacao) {
  if (cd_Aplicacao.is_null()) return "";
  int64_t code = to_int64(cd_Aplicacao);
  // The magnitude is taken in unsigned arithmetic, so the lowest int64 value does not overflow;
  // padding ignores the sign, and -25 becomes -000.0025.
  std::string digits = std::to_string(code < 0 ? -static_cast<uint64_t>(code) : static_cast<uint64_t>(code));
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  digits.insert(digits.size() - 4, 1, '.');
  return code < 0 ? "-" + digits : digits;
}

std::string application_description(const Variant& cd_Aplicacao, const Variant& nm_Aplicacao) {
  if (cd_Aplicacao.is_null()) return "SEM DETALHAMENTO";
  int64_t code = to_int64(cd_Aplicacao);
  if (code == 0 || code == -1) return "SEM DETALHAMENTO";
  return application_code_text(cd_Aplicacao) + " - " + TrataNulo(nm_Aplicacao);
}

}  // namespace lumetra
