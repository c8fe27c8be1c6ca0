// ExportaArquivo: the bare-name rule, the banner and the download div around
// the export component's format classes.
#include "core/exporta_arquivo.h"

#include <ctime>

#include "core/encoders.h"
#include "platform/exporter/exporter.h"
#include "platform/settings/settings.h"
#include "services/temp_files.h"

namespace lumetra {

namespace {

// Date and time as the server's regional short formats write them.
std::string banner_time() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  if (settings().get("locale").rfind("en", 0) == 0) {
    int h12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, h12,
                  tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
  } else {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
  }
  return buf;
}

}  // namespace

std::string export_banner(const std::string& nome_arquivo) {
  // The name is the visitor's; in the banner it is text, not markup.
  return "<table><tr><td>VARELO LM - " + banner_time() + " - " + html_escape(nome_arquivo) + "</td></tr></table>";
}

std::string ExportaArquivo(const std::string& html, int16_t tipoArquivo, const std::string& nomeArquivo) {
  std::string folder = export_folder();
  // Control characters are refused in the whole name, before any folder
  // part is dropped.
  exporter::check_no_control_characters(nomeArquivo);
  size_t cut = nomeArquivo.find_last_of("/\\");
  std::string bare = cut == std::string::npos ? nomeArquivo : nomeArquivo.substr(cut + 1);
  exporter::check_bare_name(bare);
  // The content is the report followed by the banner, read as one text
  // without copying the report.
  const std::string banner = export_banner(bare);

  std::string written;
  if (auto exporter = exporter::exporter_for_kind(tipoArquivo)) {
    std::string path = exporter->save_html({html, banner}, bare, folder);
    size_t slash = path.find_last_of('/');
    written = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return "<div id=\"file\">files/" + html_escape(written) + "</div>";
}

}  // namespace lumetra
