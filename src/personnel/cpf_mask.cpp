// The masked taxpayer number (see cpf_mask.h).
#include "personnel/cpf_mask.h"

#include "core/mod_basico.h"

namespace lumetra {

std::string cpf_mask(std::string_view eleven) {
  auto piece = [&](size_t from, size_t n) { return from < eleven.size() ? eleven.substr(from, n) : ""; };
  std::string out = "***";
  out += piece(3, 3);
  out += '.';
  out += piece(6, 3);
  out += "-**";
  return out;
}

std::string masked_payroll_cpf(GPClasse& gp, const Variant& nr_CPF) {
  std::string digits;
  for (char c : TrataNulo(nr_CPF)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.size() != 11) {
    Variant text(digits);
    int16_t length = 11;
    std::string pad = "0";
    digits = gp.PadLeft(text, length, pad);
  }
  return cpf_mask(digits);
}

}  // namespace lumetra
