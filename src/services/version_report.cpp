// Two Funcoes members that read Parametros for the portal's own pages: the
// "Valor Em Liquidação" setting as a Tela, and the version report, a
// diagnostic page with the warehouse's version and load dates and the files
// of the component's folder and its parent (sorted by name, so the page reads
// the same on every call).
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/files/file_errors.h"
#include "platform/settings/settings.h"
#include "services/query_runner.h"
#include "services/screen_doors.h"

namespace lumetra {

namespace {

// Pads a single digit: 7 gives "07" and 12 gives "12".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "31/12/2020 23:59"; "" for Null.
std::string date_minutes(const Variant& v) {
  if (v.is_null() || v.is_empty()) return "";
  int y, mo, d, h, mi, s;
  // parts fills all six variables, but the seconds are dropped, not rounded: 23:59:59 shows as
  // 23:59.
  to_date(v).parts(y, mo, d, h, mi, s);
  return two(d) + "/" + two(mo) + "/" + std::to_string(y) + " " + two(h) + ":" + two(mi);
}

std::string file_time(const std::string& path) {
  struct stat st;
  // A file that disappears between the folder listing and this call gets an empty date cell
  // instead of failing the whole report.
  if (::stat(path.c_str(), &st) != 0) return "";
  std::tm tm{};
  // The time is in the server's local zone. tm_mon counts from 0 and tm_year from 1900, so 11 and
  // 120 become 12 and 2020.
  localtime_r(&st.st_mtime, &tm);
  return two(tm.tm_mday) + "/" + two(tm.tm_mon + 1) + "/" + std::to_string(tm.tm_year + 1900) + " " +
         two(tm.tm_hour) + ":" + two(tm.tm_min);
}

// One row per file of `folder` (sub-folders left out), sorted by name.
std::string MontaLinhasArquivos(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  }
  // A directory iterator gives no fixed order. The sort compares bytes, so upper-case names come
  // before lower-case ones.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) {
    out += "<tr><td>" + html_escape(n) + "</td><td>" + file_time((folder / n).string()) + "</td></tr>";
  }
  return out;
}

std::string folder_block(const std::filesystem::path& folder) {
  // Tested first so that a missing folder raises the platform's path error rather than the
  // library's filesystem_error. A path ending in "/" has an empty filename, and its parent_path is
  // then the same folder without the slash.
  if (!std::filesystem::is_directory(folder)) {
    throw file_error(kErrPathNotFound, std::string(error_description(kErrPathNotFound)) + ":",
                     folder.filename().empty() ? folder.parent_path().string() : folder.string());
  }
  return "<tr><td colspan=\"2\" align=\"center\">" + html_escape(folder.filename().string()) + "</td></tr>" +
         MontaLinhasArquivos(folder);
}

}  // namespace

std::shared_ptr<Tela> BuscaValorEmLiquidacaoConfig(Funcoes& f) {
  Conexao& conn = f.conexao();
  try {
    conn.AbreBanco(f.strConn, f.strData);
    f.strSQL = "SELECT tp_EmLiquidacao FROM Parametros ";
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, conn);
    // Made only after the statement has run, which separates the two outcomes: no row gives a Tela
    // with initial values, a failure gives nullptr.
    auto t = std::make_shared<Tela>();
    if (!rs->eof()) {
      const Variant& v = rs->field("tp_EmLiquidacao");
      if (!v.is_null()) t->Titulo = to_text(v);
    }
    rs->Close();
    conn.FechaBanco();
    return t;
  } catch (...) {
    conn.FechaBanco();
    return nullptr;
  }
}

std::string ConsultarVersao(Funcoes& f) {
  Conexao& conn = f.conexao();
  try {
    std::string out =
        "<div><table border=\"1\" style=\"font-family:Verdana;font-size:11px;\">"
        "<tr><td colspan=\"2\" align=\"center\">Ambiente DW</td></tr>";
    conn.AbreBanco(f.strConn, f.strData);
    f.strSQL = "SELECT cd_Versao, dt_Criacao, dt_Modulo_AR, dt_Modulo_GP, dt_Modulo_LC, dt_Modulo_CP";
    f.strSQL += " FROM Parametros";
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, conn);
    // With no Parametros row the report still goes on, with just the heading and the file lists.
    if (!rs->eof()) {
      // The rowspan makes this label cover the next row as well, so the version row has a single
      // cell and must follow directly.
      out += "<tr><td rowspan=\"2\">VARELO DW Criação</td><td align=\"center\">" + date_minutes(rs->field("dt_Criacao")) +
             "</td></tr>";
      out += "<tr><td align=\"center\">" + html_escape(TrataNuloTraco(rs->field("cd_Versao"))) + "</td></tr>";
      // Each pair is a label and its column; a column added here must also be in the SELECT above.
      static const char* const kModules[][2] = {
          {"Módulo AR", "dt_Modulo_AR"}, {"Módulo GP", "dt_Modulo_GP"}, {"Módulo LC", "dt_Modulo_LC"}, {"Módulo CP", "dt_Modulo_CP"}};
      for (const auto& m : kModules) {
        out += std::string("<tr><td>") + m[0] + "</td><td align=\"center\">" + date_minutes(rs->field(m[1])) + "</td></tr>";
      }
    }
    rs->Close();
    const std::filesystem::path folder(component_folder());
    out += folder_block(folder);
    // For "/srv/portal/bin" the page lists bin and then portal. This relies on component_folder()
    // having no trailing "/", since parent_path would otherwise return the same folder again.
    out += folder_block(folder.parent_path());
    out += "</table></div>";
    conn.FechaBanco();
    return out;
  } catch (...) {
    // Unlike BuscaValorEmLiquidacaoConfig, this closes the connection and passes the error on, and
    // the partly built page is lost.
    conn.FechaBanco();
    throw;
  }
}

}  // namespace lumetra
