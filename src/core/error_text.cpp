// Error texts of the report pages and look-ups.
#include "core/error_text.h"

#include <new>

#include "core/encoders.h"

namespace lumetra {

std::string error_text(std::string_view label, const Error& e) {
  // The label stays raw here because error_text_after escapes the whole lead; escaping it twice
  // would show entities as text.
  std::string lead(label);
  lead += " - ";
  return error_text_after(lead, e);
}

std::string error_text_after(std::string_view lead, const Error& e) {
  std::string out = "Um Erro Ocorreu: ";
  append_html_escaped(out, lead);
  out += std::to_string(e.number());
  out += " - ";
  append_html_escaped(out, e.description());
  return out;
}

Error current_error() {
  try {
    // Rethrows to sort by type; with no exception in flight this would terminate the program.
    throw;
  } catch (const Error& e) {
    return e;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler must stay first.
    return Error(kErrOutOfMemory);
  } catch (const std::exception& e) {
    return Error(kErrInvalidCall, e.what());
  } catch (...) {
    return Error(kErrInvalidCall);
  }
}

}  // namespace lumetra
