// File errors without the server's paths, and the thread's last one in full.
#include "platform/files/file_errors.h"

namespace lumetra {

namespace {
// Holds the full path, then ": " and the cause, of this thread's latest failure; each new one
// replaces it.
thread_local std::string t_file_failure;

void remember(std::string_view path, std::string_view why) {
  t_file_failure.assign(path);
  if (!why.empty()) {
    t_file_failure += ": ";
    t_file_failure += why;
  }
}
}  // namespace

std::string_view file_name_of(std::string_view path) {
  size_t slash = path.find_last_of('/');
  // Without a slash the whole path is the name; "/a/b.csv" gives "b.csv", and a path ending in "/"
  // gives an empty name.
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

Error file_error(int32_t number, std::string_view what, std::string_view path, std::string_view why) {
  remember(path, why);
  std::string text(what);
  text += ' ';
  text += file_name_of(path);
  if (!why.empty()) {
    text += ": ";
    text += why;
  }
  return Error(number, std::move(text));
}

Error folder_error(int32_t number, std::string_view what, std::string_view folder, std::string_view why) {
  remember(folder, why);
  // Unlike file_error, no part of the path enters this text, so `what` alone must tell which
  // folder is meant.
  std::string text(what);
  if (!why.empty()) {
    text += ": ";
    text += why;
  }
  return Error(number, std::move(text));
}

const std::string& last_file_failure() { return t_file_failure; }

void clear_last_file_failure() { t_file_failure.clear(); }

}  // namespace lumetra
