// The masked taxpayer number of the payroll pages: the staff cards' mask
// (staff_card.h), except that a number of more than 11 digits is refused by
// the left fill instead of cut.
//
// Thread safety: a call uses only its object, on the caller's thread.
#pragma once

#include <string>

#include "personnel/gp_classe.h"
#include "platform/variant/variant.h"

namespace lumetra {

// The digits of `nr_CPF` (other characters dropped, Null none) filled on the
// left with "0" to 11 by PadLeft (more than 11 digits: its error 5), masked
// as "***456.789-**".
std::string masked_payroll_cpf(GPClasse& gp, const Variant& nr_CPF);

}  // namespace lumetra
