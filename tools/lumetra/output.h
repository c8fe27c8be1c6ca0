// How the command-line host prints a result: a text as it is, a number as
// the host language prints it, a Boolean as True/False, Empty as nothing, an
// object of a public class as Name=Value lines in interface order, a result
// set as tab-separated lines under a header of field names.
#pragma once

#include <string>

#include "platform/variant/variant.h"

namespace lumetra::cli {

std::string format_result(const Variant& v);

}  // namespace lumetra::cli
