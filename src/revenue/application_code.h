// The application code of a source of funds as the revenue and transfer
// pages write it: at least seven digits, zeros in front, a point before the
// last four (25 is 000.0025, 1234567 is 123.4567, 12345678 is 1234.5678).
#pragma once

#include <string>

#include "platform/variant/variant.h"

namespace lumetra {

// The code's text; a Null gives "".
std::string application_code_text(const Variant& cd_Aplicacao);

// The description cell's text: "SEM DETALHAMENTO" for the codes 0 and -1 (and
// a Null code), else the code's text, " - " and the name (a Null name as "").
std::string application_description(const Variant& cd_Aplicacao, const Variant& nm_Aplicacao);

}  // namespace lumetra
