// One-entry zip archives over libzip. libzip itself writes the archive to a
// temporary file beside the name it is given and renames it on zip_close; we
// give it a hidden temporary name of our own and rename that in turn, so
// that a failed or killed write never leaves a half archive (or libzip's own
// temporary) under the final name.
#include "platform/archive/zip_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::archive {

namespace {

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

[[noreturn]] void fail(const std::string& what, const std::string& path, const std::string& why) {
  throw file_error(kErrPathFileAccess, what, path, why);
}

}  // namespace

void write_single_entry(const std::string& path, const std::string& entry_name, const std::string& source_file) {
  std::string folder = folder_of(path);
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw folder_error(kErrPathNotFound, "Não foi possível localizar a pasta do arquivo compactado", folder);

  // A unique hidden name in the same folder, so the rename stays on one file system.
  std::string templ = (folder.back() == '/' ? folder : folder + "/") + ".lmt-XXXXXX.part";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = mkstemps(buf.data(), 5);
  if (fd < 0) {
    throw folder_error(kErrPathFileAccess, "Não foi possível criar arquivo na pasta do arquivo compactado", folder,
                       std::strerror(errno));
  }
  close(fd);
  std::string temp(buf.data());

  int err = 0;
  zip_t* za = zip_open(temp.c_str(), ZIP_TRUNCATE, &err);
  if (!za) {
    unlink(temp.c_str());
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    fail("Não foi possível criar o arquivo compactado", path, why);
  }
  auto give_up = [&](const std::string& why) {
    zip_discard(za);
    unlink(temp.c_str());
    fail("Não foi possível gravar o arquivo compactado", path, why);
  };
  zip_source_t* src = zip_source_file(za, source_file.c_str(), 0, -1);
  if (!src) give_up(zip_strerror(za));
  zip_int64_t index = zip_file_add(za, entry_name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(src);
    give_up(zip_strerror(za));
  }
  zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  if (zip_close(za) != 0) give_up(zip_strerror(za));
  chmod(temp.c_str(), 0644);  // the web server serves it
  if (rename(temp.c_str(), path.c_str()) != 0) {
    int e = errno;
    unlink(temp.c_str());
    fail("Não foi possível gravar o arquivo compactado", path, std::strerror(e));
  }
}

}  // namespace lumetra::archive
