// The portal stand-in's pages: the catalogue of report pages, the index with
// its filter form, and the report page that calls the component as the
// portal's server pages do and frames its HTML with the stand-in's styles,
// scripts, filter summary and navigation history.
#include "tools/portal/pages.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/encoders.h"
#include "platform/hosting/registry.h"
#include "platform/variant/error.h"
#include "services/temp_files.h"
#include "tools/portal/assets.h"

namespace portal {

using lumetra::html_escape;
using lumetra::Variant;
namespace hosting = lumetra::hosting;

namespace {

// The filters every expense level receives first, and the switches after.
const Arg kAno{"ano", "2014"};
const Arg kMesInicial{"mesinicial", "1"};
const Arg kMesFinal{"mesfinal", "12"};
const Arg kUnidade{"unidadegestora", "-1"};
const Arg kUsaDepartamento{"usadepartamento", "N"};
const Arg kTipoArquivo{"tipoarquivo", "0"};
const Arg kLayoutCPF{"layoutcpf", "1"};
const Arg kLayoutCNPJ{"layoutcnpj", "0"};

}  // namespace

const std::vector<Report>& reports() {
  static const std::vector<Report> table = {
      {"/despesa-programa", "Lumetra.CPDespesaPrograma", "Tela_DespesaProgramaFiltro", "Despesas por Programa de Governo",
       {
           {1, "MontaDespesaPrograma", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
           {2, "MontaDespesaProgramaAcao",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"programa", "-1"}, kUsaDepartamento, kTipoArquivo}},
           {3, "MontaDespesaProgramaCatEconomica",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"programa", "-1"}, {"projeto", "-1"}, {"dest", "-1"},
             kUsaDepartamento, kTipoArquivo}},
           {4, "MontaFornecedorUGPrograma",
            {kLayoutCPF, kLayoutCNPJ, kAno, kMesInicial, kMesFinal, kUnidade, {"programa", "-1"}, {"projeto", "-1"},
             {"categoria", "-1"}, {"dest", "-1"}, kUsaDepartamento, {"numpag", "1"}, {"codigohistorico", ""},
             {"idNatureza", "-1"}, kTipoArquivo}},
       }},
      {"/despesa-acao", "Lumetra.CPDespesaAcao", "Tela_DespesaAcaoFiltro", "Despesas por Ação de Governo",
       {
           {1, "MontaDespesaAcaoDestino", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
           {2, "MontaDespesaAcaoProjeto",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"dest", "-1"}, kUsaDepartamento, kTipoArquivo}},
           {3, "MontaDespesaAcaoCatEconomica",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"dest", "-1"}, {"projeto", "-1"}, kUsaDepartamento,
             kTipoArquivo}},
           {4, "MontaFornecedorUGAcao",
            {kLayoutCPF, kLayoutCNPJ, kAno, kMesInicial, kMesFinal, kUnidade, {"dest", "-1"}, {"projeto", "-1"},
             {"categoria", "-1"}, kUsaDepartamento, {"numpag", "1"}, {"codigohistorico", ""}, {"idNatureza", "-1"},
             kTipoArquivo}},
       }},
  };
  return table;
}

namespace {

std::string value_of(const Query& q, const std::string& key, const std::string& fallback) {
  auto it = q.find(key);  // keys that differ in case are different keys
  return it == q.end() ? fallback : it->second;
}

std::string page(const std::string& title, const std::string& body) {
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>";
  out += html_escape(title);
  out += "</title><link rel=\"stylesheet\" href=\"/portal.css\"><script src=\"/portal.js\"></script></head>\n<body>";
  out += "<div id=\"topo\"><a href=\"/\" onclick=\"LimparHistorico();\">Portal da Transparência</a>"
         "<span> &mdash; demonstração local</span></div>\n";
  out += body;
  out += "<div id=\"aguarde\" style=\"display:none;\">Aguarde...</div></body></html>\n";
  return out;
}

std::string error_box(const std::string& what, const lumetra::Error& e) {
  return "<div class=\"erro\">" + html_escape(what) + ": Erro " + std::to_string(e.number()) + ": " +
         html_escape(e.description()) + "</div>";
}

// The visitor's filters above the report, as the portal's summary shows them.
std::string filter_line(const Query& q, const std::string& database) {
  std::string unidade = value_of(q, kUnidade.key, kUnidade.fallback);
  return "<div id=\"filtros\">Entidade: <b>" + html_escape(database) + "</b> &nbsp; Exercício: <b>" + html_escape(value_of(q, kAno.key, kAno.fallback)) +
         "</b> &nbsp; Meses: <b>" + html_escape(value_of(q, kMesInicial.key, kMesInicial.fallback)) + "</b> a <b>" +
         html_escape(value_of(q, kMesFinal.key, kMesFinal.fallback)) + "</b> &nbsp; Unidade gestora: <b>" +
         (unidade == "-1" ? std::string("Todas") : html_escape(unidade)) + "</b></div>\n";
}

// The portal's report-services object for this page, on the site's database.
lumetra::ObjectRef site_funcoes(const Site& site, const std::string& database) {
  lumetra::ObjectRef f = hosting::create("Lumetra.Funcoes");
  hosting::set_property(*f, "strConn", Variant(site.server));
  hosting::set_property(*f, "strData", Variant(database));
  return f;
}

// The navigation history beside the report, as the component renders it.
std::string history_box(lumetra::Object& funcoes, const std::string& history, const std::string& ano) {
  if (history.find_first_not_of(' ') == std::string::npos) return "";
  std::string html;
  try {
    std::vector<Variant> args{Variant(int16_t{3}), Variant(history), Variant(int16_t{0}), Variant(ano)};
    html = lumetra::to_text(hosting::call(funcoes, "MontaHistoricoNavegacao", args));
  } catch (const lumetra::Error& e) {
    html = error_box("Histórico de navegação", e);
  }
  return "<div id=\"historico\">" + html + "</div>\n";
}

// The page heading: the title of the report's screen entry when the
// document has one. Asking through the door also points this thread's
// screen look-ups at the site's database, as the portal's pages do.
std::string heading(lumetra::Object& funcoes, const Report& report) {
  try {
    std::vector<Variant> args{Variant(true), Variant(std::string(report.screen))};
    lumetra::ObjectRef tela = hosting::call(funcoes, "BuscaTela", args).obj();
    if (tela && lumetra::to_bool(hosting::get_property(*tela, "Existe"))) {
      return lumetra::to_text(hosting::get_property(*tela, "Titulo"));
    }
  } catch (const lumetra::Error&) {
    // The catalogue's heading stands in.
  }
  return report.heading;
}

// An export's result is a file in the export folder: the page links to it.
std::string export_link(const std::string& result) {
  std::string folder = lumetra::export_folder();
  if (result.rfind(folder, 0) != 0 || result.find('/', folder.size()) != std::string::npos) {
    return "<div id=\"relatorio\">" + result + "</div>";
  }
  std::string name = result.substr(folder.size());
  return "<div id=\"relatorio\"><p>Arquivo gerado: <a id=\"arquivo\" href=\"/files/" + lumetra::url_value(name) +
         "\">" + html_escape(name) + "</a></p></div>";
}

Response report_page(const Site& site, const Report& report, const Query& query, const std::string& history) {
  Response r;
  std::string visao_text = value_of(query, "visao", "1");
  const Level* level = nullptr;
  for (const Level& l : report.levels) {
    if (std::to_string(l.visao) == visao_text) level = &l;
  }
  if (!level) {
    r.status = 404;
    r.body = page(report.heading, "<div class=\"erro\">Nível de detalhamento desconhecido.</div>");
    return r;
  }
  // Only the warehouses the site serves can be named.
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end()) {
    r.status = 404;
    r.body = page(report.heading, "<div class=\"erro\">Entidade desconhecida.</div>");
    return r;
  }
  std::string title = report.heading;
  std::string body;
  try {
    lumetra::ObjectRef funcoes = site_funcoes(site, database);
    title = heading(*funcoes, report);
    body = "<h1>" + html_escape(title) + "</h1>\n" + filter_line(query, database) +
           history_box(*funcoes, history, value_of(query, kAno.key, kAno.fallback));
  } catch (const lumetra::Error& e) {
    body = "<h1>" + html_escape(title) + "</h1>\n" + error_box("Lumetra.Funcoes", e);
  }
  try {
    lumetra::ObjectRef obj = hosting::create(report.progid);
    std::string link = std::string(report.path) + "?visao=" + std::to_string(level->visao + 1);
    if (database != site.databases.front()) link += "&banco=" + lumetra::url_value(database);
    hosting::set_property(*obj, "URLLink", Variant(link));
    hosting::set_property(*obj, "strConn", Variant(site.server));
    hosting::set_property(*obj, "strData", Variant(database));
    hosting::set_property(*obj, "caminhoAplicacao", Variant(site.application_folder));
    std::vector<Variant> args;
    for (const Arg& a : level->args) args.emplace_back(value_of(query, a.key, a.fallback));
    std::string result = lumetra::to_text(hosting::call(*obj, level->method, args));
    bool exporting = value_of(query, kTipoArquivo.key, "0") != "0" && result.rfind('<', 0) != 0;
    body += exporting ? export_link(result) : "<div id=\"relatorio\">" + result + "</div>\n";
  } catch (const lumetra::Error& e) {
    body += "<div id=\"relatorio\">" + error_box(level->method, e) + "</div>\n";
  }
  r.body = page(title, body);
  return r;
}

Response index_page(const Site& site) {
  std::string body = "<h1>Despesas</h1>\n<form id=\"filtro\" method=\"get\" action=\"/despesa-programa\" "
                     "onsubmit=\"LimparHistorico(); this.action = this.relatorio.value;\">"
                     "<input type=\"hidden\" name=\"visao\" value=\"1\">"
                     "<label>Relatório <select name=\"relatorio\">";
  for (const Report& rep : reports()) {
    body += "<option value=\"" + html_escape(rep.path) + "\">" + html_escape(rep.heading) + "</option>";
  }
  body += "</select></label> <label>Entidade <select name=\"banco\">";
  for (const std::string& db : site.databases) {
    body += "<option value=\"" + html_escape(db) + "\">" + html_escape(db) + "</option>";
  }
  body += "</select></label> <label>Exercício <select name=\"ano\">";
  for (int y = 2011; y <= 2015; ++y) {
    body += "<option" + std::string(y == 2014 ? " selected" : "") + ">" + std::to_string(y) + "</option>";
  }
  body += "</select></label> <label>Mês inicial <input name=\"mesinicial\" value=\"1\" size=\"2\"></label>"
          " <label>Mês final <input name=\"mesfinal\" value=\"12\" size=\"2\"></label>"
          " <label>Unidade gestora <select name=\"unidadegestora\"><option value=\"-1\">Todas</option>"
          "<option value=\"1\">1 - Prefeitura Municipal</option><option value=\"2\">2 - Fundo Municipal de Saúde</option>"
          "<option value=\"3\">3 - Fundo Municipal de Assistência Social</option></select></label>"
          " <button type=\"submit\">Consultar</button></form>\n<ul id=\"relatorios\">";
  for (const Report& rep : reports()) {
    body += "<li><a href=\"" + html_escape(rep.path) + "?visao=1\" onclick=\"LimparHistorico();\">" +
            html_escape(rep.heading) + "</a></li>";
  }
  body += "</ul>\n";
  Response r;
  r.body = page("Portal da Transparência", body);
  return r;
}

// A file the component wrote into the export folder; the name may not leave it.
Response export_file(const std::string& name) {
  Response r;
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    r.status = 404;
    r.body = page("Arquivo", "<div class=\"erro\">Arquivo não encontrado.</div>");
    return r;
  }
  std::ifstream in(lumetra::export_folder() + name, std::ios::binary);
  if (!in) {
    r.status = 404;
    r.body = page("Arquivo", "<div class=\"erro\">Arquivo não encontrado.</div>");
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  r.body = ss.str();
  // Temporary report files are written in Windows-1252.
  r.content_type = "text/html; charset=windows-1252";
  return r;
}

}  // namespace

Response handle(const Site& site, const std::string& path, const Query& query, const std::string& history) {
  if (path == "/" || path == "/index.html") return index_page(site);
  if (const Asset* a = find_asset(path)) {
    Response r;
    r.content_type = a->content_type;
    r.body = a->body;
    return r;
  }
  if (path.rfind("/files/", 0) == 0) return export_file(path.substr(7));
  for (const Report& rep : reports()) {
    if (path == rep.path) return report_page(site, rep, query, history);
  }
  Response r;
  r.status = 404;
  r.body = page("Página não encontrada", "<div class=\"erro\">Página não encontrada.</div>");
  return r;
}

}  // namespace portal
