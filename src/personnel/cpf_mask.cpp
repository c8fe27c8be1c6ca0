// The masked taxpayer number of the payroll pages (see cpf_mask.h).
#include "personnel/cpf_mask.h"

#include "core/mod_basico.h"
#include "personnel/staff_card.h"

namespace lumetra {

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
  return masked_cpf(Variant(digits));
}

}  // namespace lumetra
