// The module application path (the component's own folder, per thread), the
// export folder derived from it, and the temporary export files that report
// exports write their HTML into.
#pragma once

#include <string>

namespace lumetra {

// The component's own folder, without a trailing "/"; filled on first read
// on each thread and kept for the thread's life.
const std::string& module_application_path();
// Empties this thread's module application path, so that the next read takes
// the component's folder afresh (for tests that change the settings).
void clear_module_application_path();
// The module application path less its last three characters, plus "files/".
std::string export_folder();
// Creates a new, empty, uniquely named file in the export folder and returns
// its full path (at most 255 characters). Raises Error when it cannot.
std::string zzzGeraNomeTemporario();

}  // namespace lumetra
