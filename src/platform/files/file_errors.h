// Errors about the server's own files, as the texts that reach a visitor
// name them: a file by its name inside its folder (the export folder, the
// upload folder), a folder by what it is for, never by the server's path.
// The full path and the cause stay with the thread, for a host that shows
// them to the installation (the command-line host with db.diagnostics).
//
// Thread safety: the last failure is per thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/variant/error.h"

namespace lumetra {

// The name of `path` inside its folder: the text after its last "/".
std::string_view file_name_of(std::string_view path);

// Error `number` reading `what`, a blank and the file's name, then ": " and
// `why` when there is one. The full path and `why` become the thread's last
// file failure.
Error file_error(int32_t number, std::string_view what, std::string_view path, std::string_view why = {});

// Error `number` reading `what`, then ": " and `why` when there is one; the
// folder's path and `why` become the thread's last file failure.
Error folder_error(int32_t number, std::string_view what, std::string_view folder, std::string_view why = {});

// The full path and cause of the thread's last file error ("" for none).
const std::string& last_file_failure();
void clear_last_file_failure();

}  // namespace lumetra
