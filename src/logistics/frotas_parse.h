// The fleet-expense list's period ends as a visitor typed them, read apart
// from the page so that the fuzz target reaches the reading on its own.
#pragma once

#include <string>

#include "platform/variant/variant.h"

namespace lumetra {

// A day given as DD/MM/YYYY or as the eight digits DDMMYYYY; error 13 for
// any other text (a day that does not exist, a year below 100 included).
Date expense_day(const std::string& text);

}  // namespace lumetra
