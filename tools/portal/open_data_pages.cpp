// The stand-in's open-data page: a period and a button per extract of the
// budget, revenue, stock, assets and fleet data; the extract the visitor
// picks writes its archive into the export folder and the page links it.
// The extracts are a table: an entry names the class, the member and the
// query keys of its arguments.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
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

}  // namespace

// The open-data page: a period and one button per extract; the answer links
// the archive, which the extract writes into the export folder.
Response open_data_page(const Site& site, const Query& query) {
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end())
    return error_page(site, 404, "Dados abertos", "Entidade desconhecida.");
  std::string ano = value_of(query, kAno.key, "2013");
  std::string body = "<h1>Dados abertos</h1>\n<form id=\"dadosabertos\" method=\"get\" action=\"/dados-abertos\">"
                     "<label>Entidade <select name=\"banco\">";
  for (const std::string& db : site.databases)
    body += "<option value=\"" + html_escape(db) + "\"" + (db == database ? " selected" : "") + ">" + html_escape(db) +
            "</option>";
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
    std::string folder = lumetra::export_folder();
    mkdir(folder.c_str(), 0775);
    folder.pop_back();  // the extract joins folder and name with "/"
    std::string result;
    try {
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
      break;
    }
    if (result.empty()) {
      body += "<div id=\"resultado\">Não há dados para o período selecionado.</div>\n";
    } else if (result.rfind("ERRO#", 0) == 0) {
      body += "<div id=\"resultado\" class=\"erro\">" + html_escape(result.substr(5)) + "</div>\n";
    } else {
      body += "<div id=\"resultado\">Arquivo gerado: <a id=\"arquivo\" href=\"/files/" +
              html_escape(lumetra::url_value(result)) + "\">" + html_escape(result) + "</a></div>\n";
    }
  }
  Response r;
  r.body = page_html(site, "Dados abertos", body);
  return r;
}

}  // namespace portal
