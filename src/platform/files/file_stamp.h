// File stamps: which file a path names and the version of its contents, as
// stat sees them, so a reader that keeps what it read from a file can tell
// whether the file is still the one it read.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumetra {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of `path`; nothing when it cannot be read.
std::optional<FileStamp> stamp_file(const std::string& path);

// True when the stamp's modification time is over a second old: a file
// rewritten within the file system's clock tick can keep its time and size,
// so only an older stamp tells an unchanged file.
bool settled(const FileStamp& stamp);

}  // namespace lumetra
