// Zip archives of one entry, for the open-data extracts. The entry's bytes
// come from a file that the caller has already written (so a document of any
// size is never held in memory), and the archive is written under a temporary
// name beside its final one and renamed into place: a reader sees the whole
// archive or the one it replaces, never half of one.
//
// Stateless and thread-safe.
#pragma once

#include <string>

namespace lumetra::archive {

// Writes the archive `path` holding one deflated entry named `entry_name`
// with the bytes of `source_file`, replacing any archive of that name.
// Raises Error 76 when the folder of `path` does not exist, 75 for any other
// failure (libzip's or the file system's reason in the description); on
// failure nothing is left under `path` that was not there before.
void write_single_entry(const std::string& path, const std::string& entry_name, const std::string& source_file);

}  // namespace lumetra::archive
