// The per-thread module connection settings.
#include "core/module_connection.h"

namespace lumetra {

ModuleConnection& module_connection() {
  thread_local ModuleConnection settings;
  return settings;
}

}  // namespace lumetra
