// Reading file stamps.
#include "platform/files/file_stamp.h"

#include <sys/stat.h>

#include <chrono>

namespace lumetra {

std::optional<FileStamp> stamp_file(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so the stamp is that of the file the link leads to.
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStamp s;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

bool settled(const FileStamp& stamp) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // An age of exactly one second, or a modification time ahead of the clock, still counts as not
  // settled.
  return now - stamp.modified_ns > 1000000000;
}

}  // namespace lumetra
