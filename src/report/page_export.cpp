// The whole-page export writer (see page_export.h). The file is opened
// without following a link: the temporary name is ours, but the folder is
// shared with every other export.
#include "report/page_export.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/files/file_errors.h"
#include "platform/text/codepage.h"
#include "platform/variant/error.h"
#include "services/temp_files.h"

namespace lumetra {

std::string write_page_export(const std::string& text) {
  std::string path = zzzGeraNomeTemporario();
  std::string bytes;
  bytes.reserve(text.size() + 2);
  append_windows1252(bytes, text);
  bytes += "\r\n";
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw file_error(kErrPathFileAccess, "Não foi possível abrir o arquivo", path, std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int e = errno;
      ::close(fd);
      throw file_error(kErrPathFileAccess, "Não foi possível gravar o arquivo", path, std::strerror(e));
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) throw file_error(kErrPathFileAccess, "Não foi possível gravar o arquivo", path);
  return path;
}

}  // namespace lumetra
