// The one place where an error becomes the text that report pages and most
// look-ups return instead of raising: "Um Erro Ocorreu: ", the label (a
// report's name, or a look-up's arguments), " - ", the error number, " - "
// and the description. Label and description are HTML-escaped: both may
// carry caller text or a driver's message into the page.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/variant/error.h"

namespace lumetra {

std::string error_text(std::string_view label, const Error& e);

// "Um Erro Ocorreu: ", `lead`, the error number, " - " and the description,
// for the look-ups whose text puts their arguments or a fixed label (or
// nothing) straight before the number. Lead and description are escaped.
std::string error_text_after(std::string_view lead, const Error& e);

// The Error a caught exception stands for (a std::exception becomes error 5
// with its message; bad_alloc error 7). Call inside a catch block.
Error current_error();

// Runs `fn` and returns its text, or error_text(label, ...) when it raises.
// Its reads share one span (see db::ReadSpan), also when it is called
// without the host's dispatch.
template <class Fn> std::string text_or_error(std::string_view label, Fn&& fn) {
  db::ReadSpan reads;
  try {
    return fn();
  } catch (...) {
    return error_text(label, current_error());
  }
}

}  // namespace lumetra
