// How the command-line host reads what it is given: an ARG's type prefix
// (int:, long:, double:, cur:, bool:, date:, null:, empty:, str:) and the
// words of a --script line. Both read outside input, so they live apart from
// the host's main, where the tests and the fuzz target reach them.
#pragma once

#include <string>
#include <vector>

#include "platform/variant/variant.h"

namespace lumetra::cli {

// A usage error: the host prints it and exits 2.
struct UsageError {
  std::string message;
};

// The Variant an ARG stands for: a text unless it has a type prefix. Raises
// UsageError for a prefixed value that is not of its type.
Variant parse_arg(const std::string& a);

// The words of a script line: separated by blanks, "#" starts a comment, a
// word in double quotes keeps its blanks, with \" and \\ inside. Raises
// UsageError for an unclosed quote.
std::vector<std::string> words_of(const std::string& line);

}  // namespace lumetra::cli
