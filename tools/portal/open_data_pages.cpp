// The stand-in's open-data page: a period and a button per extract of the
// budget, revenue, stock, assets and fleet data; the extract the visitor
// picks writes its archive and the page links it. The extracts are a table:
// an entry names the class, the member and the query keys of its arguments.
//
// Each extract writes an archive of a fixed name, so every request gets a
// folder of its own, below the export folder and named by a random token:
// the link carries the token alone (nothing of the query names a path), the
// download is named after the entity, the extract and its dates, and a
// folder is removed an hour after it was made.
#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/encoders.h"
#include "platform/hosting/registry.h"
#include "platform/variant/error.h"
#include "services/temp_files.h"
#include "tools/portal/catalogue.h"
#include "tools/portal/request.h"

namespace portal {

using lumetra::html_escape;
using lumetra::Variant;
namespace hosting = lumetra::hosting;

namespace {

// One open-data extract the page offers: the member and the query keys of
// its arguments; "pasta" stands for the export folder the stand-in serves.
struct Extract {
  const char* key;
  const char* label;
  const char* progid;
  const char* method;
  std::vector<Arg> args;
};

const std::vector<Extract>& extracts() {
  static const Arg kIni{"dtinicial", ""}, kFim{"dtfinal", ""}, kPasta{"pasta", ""}, kVazio{"nada", ""},
      kIni112{"dtinicial", "112"}, kFim112{"dtfinal", "112"};
  static const std::vector<Extract> table = {
      {"planejamento", "Planejamento e execução orçamentária", "Lumetra.CPDespesaAcao",
       "RetornaDadosExportacaoBDPlanejamentoExecucao", {kAno, kIni, kFim, kUnidade, kPasta}},
      {"empenhos", "Empenhos", "Lumetra.CPDespesaAcao", "RetornaDadosExportacaoBDEmpenhos",
       {kAno, kIni, kFim, kUnidade, kVazio, kVazio, kVazio, kPasta}},
      {"restos", "Restos a pagar", "Lumetra.CPDespesaAcao", "RetornaDadosExportacaoBDRestosAPagar",
       {kAno, kIni, kFim, kUnidade, kVazio, kVazio, kVazio, kPasta}},
      {"extras", "Documentos extraorçamentários", "Lumetra.CPDespesaAcao", "RetornaDadosExportacaoBDDocumentosExtras",
       {kAno, kIni, kFim, kUnidade, kPasta}},
      {"arrecadacao-diaria", "Arrecadação diária", "Lumetra.CPReceitaDiaria", "RetornaDadosExportacaoBD",
       {kIni, kFim, kUnidade, kPasta}},
      // Stock, assets and fleet read their bounds as yyyymmdd.
      {"estoque", "Estoque", "Lumetra.Estoque", "RetornaDadosExportacaoBD", {kAno, kIni112, kFim112, kUnidade, kPasta}},
      {"patrimonio", "Patrimônio", "Lumetra.Patrimonio", "RetornaDadosExportacaoBD",
       {kAno, kIni112, kFim112, kUnidade, kPasta}},
      {"frotas", "Frotas", "Lumetra.Frotas", "RetornaDadosExportacaoBD", {kAno, kIni112, kFim112, kUnidade, kPasta}},
      // The kind of the tax extract is the button's own, never the query's.
      {"lancamentos", "Lançamentos tributários", "Lumetra.ARReceitas", "RetornaDadosExportacaoBD",
       {{"", "1"}, kIni, kFim, kUnidade, kPasta}},
      {"arrecadacao", "Lançamentos e arrecadação", "Lumetra.ARReceitas", "RetornaDadosExportacaoBD",
       {{"", "2"}, kIni, kFim, kUnidade, kPasta}},
  };
  return table;
}

// The folder below the export folder that holds the extracts' own folders.
std::string extracts_folder() { return lumetra::export_folder() + "extratos/"; }

// How long an extract's folder stays.
constexpr auto kExtractLifetime = std::chrono::hours(1);
// A token: 32 hexadecimal digits of 16 random bytes.
constexpr size_t kTokenLength = 32;
// The file beside the archive that names it and the visitor's download.
const char* const kNamesFile = ".nomes";

std::string new_token() {
  if (sodium_init() < 0) throw lumetra::Error(5);
  unsigned char bytes[kTokenLength / 2];
  randombytes_buf(bytes, sizeof bytes);
  char hex[kTokenLength + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return std::string(hex, kTokenLength);
}

bool is_token(std::string_view text) {
  return text.size() == kTokenLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Whether the folder at `path` was made longer ago than an extract stays.
bool expired(const std::filesystem::path& path) {
  std::error_code ec;
  auto made = std::filesystem::last_write_time(path, ec);
  return ec || std::filesystem::file_time_type::clock::now() - made > kExtractLifetime;
}

// Removes the extracts' folders whose time is up.
void remove_expired() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(extracts_folder(), ec), end; !ec && it != end; it.increment(ec)) {
    if (is_token(it->path().filename().string()) && expired(it->path())) {
      std::error_code ignored;
      std::filesystem::remove_all(it->path(), ignored);
    }
  }
}

// A date of the form as the download's name carries it (YYYY-MM-DD); any
// other text as a file name's part.
std::string name_date(const std::string& date) {
  std::string digits;
  for (char c : date) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  if (digits.size() == 8) return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
  return file_stem(date);
}

// The visitor's name of an extract's archive: the entity, the extract and
// its dates ("planejamento-prefeitura-municipal-de-vale-verde-2013-01-01-2013-12-31.zip").
std::string download_name(const Site& site, const std::string& database, const Extract& e, const Query& query,
                          const std::string& archive) {
  std::string ano = value_of(query, kAno.key, kAno.fallback);
  std::string name = std::string(e.key) + "-" + file_stem(entity_name(site, database, ano)) + "-" +
                     name_date(value_of(query, "dtinicial", "")) + "-" + name_date(value_of(query, "dtfinal", ""));
  size_t dot = archive.rfind('.');
  return name + (dot == std::string::npos ? "" : archive.substr(dot));
}

}  // namespace

// An extract's archive by its token: the one file its folder names, as the
// download the page named; nothing for a token that is not one served or
// whose time is up.
Response open_data_file(const Site& site, const std::string& token) {
  std::filesystem::path folder = extracts_folder() + token;
  std::string archive, shown;
  if (is_token(token) && !expired(folder)) {
    std::ifstream names(folder / kNamesFile);
    std::getline(names, archive);
    std::getline(names, shown);
  }
  if (archive.empty()) return error_page(site, 404, "Dados abertos", "Arquivo não encontrado.");
  return download(site, folder.string() + "/", archive, shown);
}

// The open-data page: a period and one button per extract; the answer links
// the archive, which the extract writes into a folder of its own.
Response open_data_page(const Site& site, const Query& query) {
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end())
    return error_page(site, 404, "Dados abertos", "Entidade desconhecida.");
  std::string ano = value_of(query, kAno.key, "2013");
  std::string body = "<h1>Dados abertos</h1>\n<form id=\"dadosabertos\" method=\"get\" action=\"/dados-abertos\">"
                     "<label>Entidade <select name=\"banco\">";
  for (const std::string& db : site.databases)
    body += "<option value=\"" + html_escape(db) + "\"" + (db == database ? " selected" : "") + ">" +
            html_escape(entity_label(site, db, ano)) + "</option>";
  body += "</select></label> <label>Exercício <select name=\"ano\">";
  for (int y = 2011; y <= 2015; ++y) {
    std::string year = std::to_string(y);
    body += "<option" + std::string(year == ano ? " selected" : "") + ">" + year + "</option>";
  }
  body += "</select></label> <label>De <input type=\"date\" name=\"dtinicial\" value=\"" +
          html_escape(value_of(query, "dtinicial", ano + "-01-01")) + "\"></label> <label>Até <input type=\"date\" "
          "name=\"dtfinal\" value=\"" + html_escape(value_of(query, "dtfinal", ano + "-12-31")) +
          "\"></label> <label>Unidade gestora <input name=\"unidadegestora\" size=\"3\" value=\"" +
          html_escape(value_of(query, kUnidade.key, kUnidade.fallback)) + "\"></label><p>";
  for (const Extract& e : extracts())
    body += "<button type=\"submit\" name=\"extrato\" value=\"" + std::string(e.key) + "\">" + html_escape(e.label) +
            "</button> ";
  body += "</p></form>\n";
  std::string key = value_of(query, "extrato", "");
  for (const Extract& e : extracts()) {
    if (key != e.key) continue;
    remove_expired();
    std::string result, token, folder;
    try {
      mkdir(lumetra::export_folder().c_str(), 0775);
      mkdir(extracts_folder().c_str(), 0775);
      token = new_token();
      folder = extracts_folder() + token;  // the extract joins folder and name with "/"
      if (mkdir(folder.c_str(), 0775) != 0) throw lumetra::Error(75);
      lumetra::ObjectRef obj = hosting::create(e.progid);
      hosting::set_property(*obj, "strConn", Variant(site.server));
      hosting::set_property(*obj, "strData", Variant(database));
      std::vector<Variant> args;
      for (const Arg& a : e.args)
        if (std::string_view(a.fallback) == "112") {  // "2014-01-31" as 20140131
          std::string date = value_of(query, a.key, "");
          date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
          args.emplace_back(date);
        } else {
          args.emplace_back(std::string_view(a.key) == "pasta" ? folder
                            : *a.key == '\0'                  ? std::string(a.fallback)
                                                               : value_of(query, a.key, a.fallback));
        }
      result = lumetra::to_text(hosting::call(*obj, e.method, args));
    } catch (const lumetra::Error& err) {
      body += error_box(e.method, err);
      result = "ERRO#";
    }
    struct stat st;
    const bool written = !result.empty() && result.rfind("ERRO#", 0) != 0 && result.find('/') == std::string::npos &&
                         result[0] != '.' && stat((folder + "/" + result).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    std::string shown;
    if (written) {
      shown = download_name(site, database, e, query, result);
      std::ofstream names(folder + "/" + kNamesFile, std::ios::binary);
      names << result << "\n" << shown << "\n";
      if (!names.flush()) result = "ERRO#" + lumetra::Error(75).description();
    }
    if (!written || result.rfind("ERRO#", 0) == 0) {
      std::error_code ignored;
      if (!token.empty()) std::filesystem::remove_all(folder, ignored);
    }
    if (result.empty()) {
      body += "<div id=\"resultado\">Não há dados para o período selecionado.</div>\n";
    } else if (result.rfind("ERRO#", 0) == 0) {
      if (result.size() > 5) body += "<div id=\"resultado\" class=\"erro\">" + html_escape(result.substr(5)) + "</div>\n";
    } else if (!written) {
      body += "<div id=\"resultado\" class=\"erro\">O extrato não gravou o arquivo " + html_escape(result) + ".</div>\n";
    } else {
      body += "<div id=\"resultado\">Arquivo gerado: <a id=\"arquivo\" href=\"/dados-abertos/arquivo/" + token +
              "\">" + html_escape(shown) + "</a></div>\n";
    }
    break;
  }
  Response r;
  r.body = page_html(site, "Dados abertos", body);
  return r;
}

}  // namespace portal
