// Temporary export files. The file is created exclusively (mkstemp), so two
// threads or processes never get the same name.
#include "services/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/settings/settings.h"
#include "platform/files/file_errors.h"
#include "platform/variant/error.h"
#include "platform/hosting/bind.h"
#include "services/funcoes.h"

namespace lumetra {

namespace {
thread_local std::string t_application_path;
}

const std::string& module_application_path() {
  if (t_application_path.empty()) t_application_path = component_folder();
  return t_application_path;
}

void clear_module_application_path() { t_application_path.clear(); }

std::string export_folder() {
  const std::string& app = module_application_path();
  // Exactly three characters go ("…/bin" becomes "…/"), whatever they are.
  std::string base = app.size() >= 3 ? app.substr(0, app.size() - 3) : std::string();
  return base + "files/";
}

std::string zzzGeraNomeTemporario() {
  std::string folder = export_folder();
  std::string templ = folder + "lmt" + "XXXXXX";
  if (templ.size() > 255) throw folder_error(kErrPathFileAccess, "Caminho da pasta de exportação longo demais", folder);
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0 && errno == ENOENT) {
    // The export folder is made on first use.
    mkdir(folder.c_str(), 0775);
    std::memcpy(buf.data(), templ.c_str(), templ.size() + 1);
    fd = mkstemp(buf.data());
  }
  if (fd < 0) {
    int err = errno;
    throw folder_error(err == EACCES ? kErrPermissionDenied : kErrPathFileAccess,
                       "Não foi possível criar o arquivo temporário na pasta de exportação", folder, std::strerror(err));
  }
  fchmod(fd, 0644);  // the web server reads it back
  close(fd);
  return std::string(buf.data());
}

LUMETRA_REGISTER(Funcoes, 2103) {
  hosting::ClassBuilder<Funcoes>(info).method("zzzGeraNomeTemporario", +[](Funcoes&) { return zzzGeraNomeTemporario(); }).at(120);
}

}  // namespace lumetra
