// The masked taxpayer number of the personnel pages: the first three and the
// last two digits hidden, "***456.789-**" (no point after the asterisks).
//
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

#include "personnel/gp_classe.h"
#include "platform/variant/variant.h"

namespace lumetra {

// "***", characters 4 to 6, ".", characters 7 to 9 and "-**" of an
// 11-character text (as far as it goes).
std::string cpf_mask(std::string_view eleven);

// The CPF of the payroll pages: the digits of `nr_CPF` (other characters
// dropped, Null none) filled on the left with "0" to 11 by PadLeft (more
// than 11 digits: its error 5), masked.
std::string masked_payroll_cpf(GPClasse& gp, const Variant& nr_CPF);

}  // namespace lumetra
