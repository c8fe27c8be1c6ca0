// The format classes' shared half: checking the name, making the folder,
// writing under a temporary name and renaming the finished file into place.
// Renaming (rather than writing through an existing name) also means a link
// planted under the target name is replaced, never followed.
#include "platform/exporter/exporter.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>

#include "platform/exporter/html_grid.h"
#include "platform/exporter/writers.h"
#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {

namespace {

// Turns report HTML or delimited list text into a finished file in an export folder. The save
// methods check their input, make the folder and pass a writing callback to write_into_place,
// which gives it a temporary path and renames the result over the target. Because the temporary
// file lies in the same folder, the rename stays within one directory. The format classes supply
// the extension and the writer, and XlsxExporter also replaces the HTML path to stream rows.
// Failures leave as exceptions after the temporary file has been unlinked.
constexpr int32_t kErrBadFileName = 52;

std::string with_slash(const std::string& folder) {
  if (folder.empty()) throw Error(kErrPathNotFound, "Pasta de exportação não informada");
  return folder.back() == '/' ? folder : folder + "/";
}

void make_folder(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return;
  // EEXIST counts as success because another process may make the folder between the stat and the
  // mkdir. Only the last path level is created, so a missing parent raises the error.
  if (mkdir(folder.c_str(), 0775) != 0 && errno != EEXIST) {
    throw folder_error(kErrPathNotFound, "Não foi possível criar a pasta de exportação", folder, std::strerror(errno));
  }
}

// A new, empty file in `folder` named prefix + unique part + suffix.
std::string unique_file(const std::string& folder, const std::string& prefix, const std::string& suffix) {
  // mkstemps overwrites the six X's in place, so it needs a writable, NUL-terminated buffer, and
  // the suffix length tells it where they end. The file stays on disk after the close, which keeps
  // the name reserved for the caller.
  std::string templ = folder + prefix + "XXXXXX" + suffix;
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = mkstemps(buf.data(), int(suffix.size()));
  if (fd < 0) {
    int err = errno;
    throw folder_error(err == EACCES ? kErrPermissionDenied : kErrPathFileAccess,
                       "Não foi possível criar arquivo na pasta de exportação", folder, std::strerror(err));
  }
  close(fd);
  return std::string(buf.data());
}

constexpr std::string_view kTemporaryPrefix = ".lmt-";
constexpr time_t kStaleAfter = 3600;

// Removes the temporary files in `folder` that are older than an hour.
void remove_stale_temporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  // Cleaning up is best effort: a folder that cannot be opened is left to the file creation that
  // follows, which reports the error.
  if (!dir) return;
  const time_t cutoff = time(nullptr) - kStaleAfter;
  while (dirent* e = readdir(dir)) {
    if (!is_temporary_file(e->d_name)) continue;
    struct stat st;
    // The age is counted from the last modification, so a long export that keeps writing is not
    // taken for an abandoned one. Links are examined themselves, not their targets, and anything
    // but a regular file is left alone.
    if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_mtime < cutoff) {
      unlinkat(dirfd(dir), e->d_name, 0);
    }
  }
  closedir(dir);
}

// Writes through `write` into a temporary file beside `target`, then
// renames it to `target`.
void write_into_place(const std::string& folder, const std::string& target, const std::function<void(const std::string&)>& write) {
  std::string temp = new_temporary_file(folder);
  try {
    write(temp);
    // mkstemps gives the file owner-only access and rename carries the mode along, so it is
    // widened before the file appears under its final name.
    chmod(temp.c_str(), 0644);  // the web server serves it
    if (rename(temp.c_str(), target.c_str()) != 0) {
      throw file_error(kErrPathFileAccess, "Não foi possível gravar", target, std::strerror(errno));
    }
  } catch (const Error& e) {
    unlink(temp.c_str());
    // The writers name the file they were given; the caller knows the target.
    std::string description = e.description();
    const std::string_view from = file_name_of(temp), to = file_name_of(target);
    // The search resumes after the inserted name, so a target name that itself contains the
    // temporary name cannot make the loop run forever.
    for (size_t at = description.find(from); at != std::string::npos; at = description.find(from, at + to.size())) {
      description.replace(at, from.size(), to);
    }
    throw Error(e.number(), description);
  } catch (...) {
    unlink(temp.c_str());
    throw;
  }
}

bool ends_with_nocase(std::string_view s, std::string_view tail) {
  // The size test must come first: with a shorter `s` the pointer would start before its text.
  return s.size() >= tail.size() && strncasecmp(s.data() + s.size() - tail.size(), tail.data(), tail.size()) == 0;
}

}  // namespace

std::string new_temporary_file(const std::string& folder) {
  remove_stale_temporaries(folder);
  return unique_file(folder, std::string(kTemporaryPrefix), ".part");
}

bool is_temporary_file(std::string_view name) { return name.starts_with(kTemporaryPrefix); }

void check_no_control_characters(std::string_view name) {
  // The bytes are read as unsigned so that the UTF-8 bytes of accented letters, 0x80 and up, do
  // not turn negative and pass for control characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) throw Error(kErrBadFileName, "Nome de arquivo com caracteres de controle");
  }
}

void check_bare_name(std::string_view name) {
  check_no_control_characters(name);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos) {
    throw Error(kErrBadFileName, "Nome de arquivo inválido para a exportação");
  }
}

// For ".xlsx", "vendas.2023.XLSX" splits into "vendas.2023" and ".XLSX" and gives
// "vendas_2023.XLSX". A name that is nothing but the extension counts as a stem, so ".xlsx" gives
// "_xlsx.xlsx".
std::string file_name_with_extension(std::string_view name, std::string_view extension) {
  std::string_view stem = name, tail = extension;
  if (ends_with_nocase(name, extension) && name.size() > extension.size()) {
    stem = name.substr(0, name.size() - extension.size());
    tail = name.substr(stem.size());  // the name's own spelling of it
  }
  // No other dot survives: a web server must not see ".php" or ".html" in it.
  std::string out(stem);
  for (char& c : out) {
    if (c == '.') c = '_';
  }
  return out + std::string(tail);
}

std::string FormatExporter::save_html(std::string_view html, std::string_view name, const std::string& folder) const {
  return save_html({html}, name, folder);
}

std::string FormatExporter::save_html(std::initializer_list<std::string_view> html, std::string_view name,
                                      const std::string& folder) const {
  // The name is checked before the folder is made, so a refused name leaves nothing on disk.
  check_bare_name(name);
  std::string dir = with_slash(folder);
  std::string path = dir + file_name_with_extension(name, extension());
  make_folder(dir);
  write_into_place(dir, path, [&](const std::string& temp) { write_html(html, temp); });
  return path;
}

void FormatExporter::write_html(std::initializer_list<std::string_view> html, const std::string& path) const {
  write(grid_from_html(html), path);
}

// Streams rows into the sheet while watching for a rowspan. Once one is seen the remaining rows
// are read but not written, and the report is read a second time into a full grid. A restart of
// the reader clears the flag too, since the rows that set it are delivered again.
void XlsxExporter::write_html(std::initializer_list<std::string_view> html, const std::string& path) const {
  bool rowspans = false;
  {
    auto writer = std::make_unique<XlsxRowWriter>(path, true);
    read_html_rows(
        html,
        [&](Row& row) {
          rowspans = rowspans || has_rowspan(row);
          if (!rowspans) writer->row(row);
        },
        [&] {
          // The first writer goes, leaving no file, before the new one starts.
          writer.reset();
          rowspans = false;
          writer = std::make_unique<XlsxRowWriter>(path, true);
        });
    if (!rowspans) {
      writer->finish();
      return;
    }
  }
  // The streaming writer has gone out of scope here, so it no longer holds `path` when the grid
  // writer opens it.
  write(grid_from_html(html), path);
}

std::string FormatExporter::save_list(std::string_view title, std::string_view data, const std::string& folder) const {
  std::string dir = with_slash(folder);
  // The list is parsed before the folder and file are created, so one past the grid limits leaves
  // nothing behind.
  Grid grid = grid_from_delimited(title, data);
  make_folder(dir);
  // This empty file reserves the unique name while the content is written elsewhere; the rename
  // then replaces it. On failure it has to be unlinked as well, or an empty list would stay in the
  // folder.
  std::string path = unique_file(dir, "lista_", extension());
  try {
    write_into_place(dir, path, [&](const std::string& temp) { write(grid, temp); });
  } catch (...) {
    unlink(path.c_str());
    throw;
  }
  return path;
}

void XlsxExporter::write(const Grid& grid, const std::string& path) const { write_xlsx(grid, path); }
void PdfExporter::write(const Grid& grid, const std::string& path) const { write_pdf(grid, path, widths_); }
void CsvExporter::write(const Grid& grid, const std::string& path) const { write_csv(grid, path); }
void OdtExporter::write(const Grid& grid, const std::string& path) const { write_odt(grid, path); }
void OdsExporter::write(const Grid& grid, const std::string& path) const { write_ods(grid, path); }

// The PDF exporter made here has no widths, so its columns are sized by content. Callers must test
// for nullptr before use.
std::unique_ptr<FormatExporter> exporter_for_kind(int kind) {
  switch (kind) {
    case 1: return std::make_unique<XlsxExporter>();
    case 2: return std::make_unique<PdfExporter>();
    case 3: return std::make_unique<CsvExporter>();
    case 4: return std::make_unique<OdtExporter>();
    case 5: return std::make_unique<OdsExporter>();
    default: return nullptr;
  }
}

}  // namespace lumetra::exporter
