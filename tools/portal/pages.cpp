// The portal stand-in's pages: the page frame, the index with its filter
// form and list of reports, the report page that calls the component as the
// portal's server pages do and frames its HTML with the stand-in's styles,
// scripts, filter summary and navigation history, the downloads, and the
// routing of a request to its page. The report pages themselves are the
// catalogue, one source per area (catalogue.h).
#include "tools/portal/pages.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/mod_basico.h"
#include "core/module_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/files/file_stamp.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "platform/text/codepage.h"
#include "platform/variant/error.h"
#include "services/temp_files.h"
#include "tools/portal/assets.h"
#include "tools/portal/catalogue.h"
#include "tools/portal/request.h"
#include "tools/portal/titles.h"

namespace portal {

using lumetra::html_escape;
using lumetra::Variant;
namespace hosting = lumetra::hosting;

namespace {

// The index's reports by theme, in menu order; a page no theme names
// follows them, area by area. The expense pages are every entity's (a
// council's warehouse holds its own accounts); the other themes' warehouses
// are the municipality's, the first database the site serves.
struct Theme {
  const char* heading;
  std::vector<const char*> paths;
  bool every_entity = false;
};

const std::vector<Theme>& themes() {
  static const std::vector<Theme> table = {
      {"Despesas",
       {"/despesa-programa", "/despesa-acao", "/despesa-categoria", "/despesa-natureza", "/despesa-esfera",
        "/despesa-fonte", "/despesa-funcional", "/despesa-funcional-programa", "/despesa-institucional", "/empenho",
        "/credores", "/despesa-diaria", "/compras-diretas", "/empenhos-pagar", "/ordem-cronologica"},
       true},
      {"Receitas",
       {"/receitas-tributos", "/receita-lancada", "/receita-lancada-natureza", "/receita-natureza",
        "/receita-natureza-id", "/receita-niveis", "/receita-fonte", "/receita-fonte-detalhe", "/receita-diaria"}},
      {"Transferências", {"/transferencias", "/convenios", "/transferencias-voluntarias"}},
      {"Pessoal",
       {"/pessoal", "/pessoal-servidores", "/pessoal-quadro", "/pessoal-inativos", "/folha", "/plano-cargos",
        "/tabela-cargos", "/concursos", "/nomeacoes"}},
      {"Licitações e Contratos", {"/licitacoes", "/contratos", "/fornecedores", "/produtos"}},
      {"Almoxarifado", {"/estoque"}},
      {"Patrimônio e Frota", {"/patrimonio", "/frotas"}},
  };
  return table;
}

// A report's place in the menu: its theme's, then its own within it.
size_t menu_place(std::string_view path) {
  size_t place = 0;
  for (const Theme& t : themes()) {
    for (const char* p : t.paths) {
      if (path == p) return place;
      ++place;
    }
  }
  return place;
}

}  // namespace

const std::vector<Report>& reports() {
  static const std::vector<Report> table = [] {
    std::vector<Report> all;
    for (auto area : {expense_reports, revenue_reports, transfer_reports, personnel_reports, procurement_reports,
                      logistics_reports}) {
      std::vector<Report> pages = area();
      all.insert(all.end(), std::make_move_iterator(pages.begin()), std::make_move_iterator(pages.end()));
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Report& a, const Report& b) { return menu_place(a.path) < menu_place(b.path); });
    return all;
  }();
  return table;
}

namespace {

// The page around a body. `historico` is the navigation history the page
// shows (report pages only): the page script hands it back to the cookie
// whenever the page is shown, so Back or a reload continue from this page.
std::string page(const Site& site, const std::string& title, std::initializer_list<std::string_view> body,
                 const std::string* historico = nullptr) {
  std::string out;
  size_t length = 1024;
  for (std::string_view piece : body) length += piece.size();
  out.reserve(length);
  out += "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
  out += html_escape(title);
  out += "</title>";
  if (site.inline_assets) {
    out += "<style>" + std::string(find_asset("/portal.css")->body) + "</style><script>" +
           std::string(find_asset("/portal.js")->body) + "</script>";
  } else {
    out += "<link rel=\"stylesheet\" href=\"/portal.css\"><script src=\"/portal.js\"></script>";
  }
  out += "</head>\n<body";
  if (historico) out += " data-historico=\"" + html_escape(*historico) + "\"";
  out += ">";
  out += "<div id=\"topo\"><a href=\"/\" onclick=\"LimparHistorico();\">Portal da Transparência</a>"
         "<span> &mdash; demonstração local</span>" + frame_search_box() + "</div>\n";
  for (std::string_view piece : body) out += piece;
  out += frame_footer(site);
  out += "<div id=\"aguarde\" style=\"display:none;\">Aguarde...</div></body></html>\n";
  return out;
}

std::string page(const Site& site, const std::string& title, const std::string& body,
                 const std::string* historico = nullptr) {
  return page(site, title, {std::string_view(body)}, historico);
}

}  // namespace

std::string page_html(const Site& site, const std::string& title, const std::string& body) {
  return page(site, title, body);
}

std::string error_box(const std::string& what, const lumetra::Error& e) {
  return "<div class=\"erro\">" + html_escape(what) + ": Erro " + std::to_string(e.number()) + ": " +
         html_escape(e.description()) + "</div>";
}

Response error_page(const Site& site, int status, const std::string& title, const std::string& message) {
  Response r;
  r.status = status;
  r.body = page(site, title, "<div class=\"erro\">" + html_escape(message) + "</div>");
  return r;
}

namespace {

// The portal's report-services object for this page, on the site's database.
lumetra::ObjectRef site_funcoes(const Site& site, const std::string& database) {
  lumetra::ObjectRef f = hosting::create("Lumetra.Funcoes");
  hosting::set_property(*f, "strConn", Variant(site.server));
  hosting::set_property(*f, "strData", Variant(database));
  return f;
}

// A look-up of the page frame, kept until the warehouse changes (see
// kept_text): the same on every page of an entity.
std::string kept_lookup(lumetra::Object& funcoes, const std::string& database, const char* method,
                        std::vector<Variant> args) {
  std::string key = std::string(method) + "\n" + lumetra::to_text(hosting::get_property(funcoes, "strConn")) + "\n" +
                    database;
  for (const Variant& a : args) key += "\n" + lumetra::to_text(a);
  return kept_text(key, {database}, [&] { return lumetra::to_text(hosting::call(funcoes, method, args)); });
}

// The entity's name, from the component's list of the accounting
// databases' owners for the year, else for the years the index offers (a
// warehouse the catalogue lists for other years only keeps its owner); the
// database name when none names it.
std::string entity_name(lumetra::Object& funcoes, const std::string& database, const std::string& ano) {
  auto owner = [&](const std::string& year) -> std::string {
    try {
      nlohmann::json doc = nlohmann::json::parse(kept_lookup(funcoes, database, "RetornaUnidadeCP", {Variant(year)}));
      std::string suffix = "|" + database + "|";
      for (const auto& item : doc.at("Dados")) {
        std::string id = item.at("id").get<std::string>();
        if (id.size() >= suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
          return item.at("text").get<std::string>();
      }
    } catch (const std::exception&) {
      // no name for this year
    }
    return "";
  };
  std::string name = owner(ano);
  for (int y = kLastYear; name.empty() && y >= kFirstYear; --y) {
    if (std::to_string(y) != ano) name = owner(std::to_string(y));
  }
  return name.empty() ? database : name;
}

}  // namespace

std::string entity_name(const Site& site, const std::string& database, const std::string& ano) {
  try {
    lumetra::ObjectRef f = site_funcoes(site, database);
    return entity_name(*f, database, ano);
  } catch (const lumetra::Error&) {
    return database;
  }
}

namespace {

// The managing units of the entity's warehouse, code and name, from the
// component's list of the units of the financial databases.
std::vector<std::pair<std::string, std::string>> units_of(lumetra::Object& funcoes, const std::string& database) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string list;
  try {
    list = kept_lookup(funcoes, database, "BuscaTdasUgsFinanceira", {});
  } catch (const lumetra::Error&) {
    return out;
  }
  std::istringstream entries(list);
  std::string entry;
  while (std::getline(entries, entry, '|')) {
    size_t a = entry.find('#'), b = entry.rfind('#');
    if (a == std::string::npos || a == b || entry.substr(b + 1) != database) continue;
    out.emplace_back(entry.substr(0, a), entry.substr(a + 1, b - a - 1));
  }
  return out;
}

bool all_digits(const std::string& v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A date as a visitor reads it, DD/MM/YYYY, from the forms links carry
// (YYYY-MM-DD, YYYYMMDD); any other text as it is.
std::string shown_date(const std::string& v) {
  if (v.size() == 10 && v[4] == '-' && v[7] == '-') return v.substr(8, 2) + "/" + v.substr(5, 2) + "/" + v.substr(0, 4);
  if (v.size() == 8 && all_digits(v)) return v.substr(6, 2) + "/" + v.substr(4, 2) + "/" + v.substr(0, 4);
  return v;
}

// A competence as a visitor reads it, MM/YYYY, from YYYYMMDD or YYYYMM.
std::string shown_competence(const std::string& v) {
  if ((v.size() == 8 || v.size() == 6) && all_digits(v)) return v.substr(4, 2) + "/" + v.substr(0, 4);
  return v;
}

// A managing unit by name; none, "-1" or "0" (every unit) as "Todas".
std::string shown_unit(lumetra::Object& funcoes, const std::string& database, const std::string& unit) {
  if (unit.empty() || unit == "-1" || unit == "0") return "Todas";
  for (const auto& [code, name] : units_of(funcoes, database)) {
    if (code == unit) return name;
  }
  return unit;
}

// The visitor's filters above the report, as the portal's summary shows
// them: the entity and the unit by name, dates and competences as a visitor
// writes them, each filter the level reads.
std::string filter_line(lumetra::Object& funcoes, const Query& q, const std::string& database, const Report& report,
                        const Level& level) {
  auto reads = [&](const char* key) {
    return std::any_of(level.args.begin(), level.args.end(), [&](const Arg& a) { return a.key && std::string(a.key) == key; });
  };
  // The value the visitor gave for `key`: the level's own when it reads the
  // key (its fallback, or what the chosen year makes of it), else the query's.
  auto v = [&](const char* key, const char* fallback) {
    for (const Arg& a : level.args) {
      if (a.key && std::string(a.key) == key) return given_value(q, a);
    }
    return value_of(q, key, fallback);
  };
  if (reads("tipoempresa") || reads("descricaoproduto")) {  // the supplier and product lists
    auto var = [&](const char* key, const char* fallback) { return Variant(v(key, fallback)); };
    const Variant none("");
    std::vector<Variant> args{Variant(reads("tipoempresa") ? "3" : "4"), var("datainicial", ""), var("datafinal", ""),
                              var("fornecedor", ""), var("cgccpf", ""), none, none, none, none, none, none, none, none,
                              none, none, none, none, none, var("estado", ""), var("municipio", ""),
                              var("tipoempresa", ""), var("tipomaterial", ""), var("descricaoproduto", ""),
                              Variant(shown_unit(funcoes, database, v("unidadegestora", "0"))),
                              var("anovigencia", "2021"), none, none, none};
    return "<div id=\"filtros\">" + lumetra::to_text(hosting::call(funcoes, "MontaFiltroUtilizadoLC", args)) +
           "</div>\n";
  }
  if (reads("anovigencia")) {  // the tender processes: the procurement summary
    auto var = [&](const char* key, const char* fallback) { return Variant(v(key, fallback)); };
    std::vector<Variant> args{Variant("2"), var("datainicial", ""), var("datafinal", ""), Variant(""),
                              var("datafiltro", "0"), var("objeto", ""), var("nrprocesso", ""), var("nrmodalidade", ""),
                              var("anoprocesso", ""), Variant(""), var("tipomodalidade", "0"), var("tipolicitacao", "0"),
                              Variant(""), Variant(shown_unit(funcoes, database, v("unidadegestora", "0"))),
                              var("anovigencia", "2021"), var("situacaoprocesso", ""), Variant(""),
                              var("credenciamento", "0"), var("carona", "0"), var("chamamento", "0"),
                              var("somentecomanexos", ""), var("orgao", "")};
    return "<div id=\"filtros\">" + lumetra::to_text(hosting::call(funcoes, "MontaFiltroUtilizadoLC_Licitacoes", args)) +
           "</div>\n";
  }
  if (reads("nrlote")) return "";  // the bid history of one lot and item: no filters
  // The value the level passes for `key` (its fallback when the query has none).
  auto passed = [&](const char* key) {
    for (const Arg& a : level.args) {
      if (a.key && std::string(a.key) == key) return given_value(q, a);
    }
    return std::string();
  };
  std::string year;
  for (const char* key : {"ano", "exercicio", "anodiario"}) {
    if (year.empty() && reads(key)) year = passed(key);
  }
  // A personnel page's competence (YYYYMMDD), a payroll's (YYYYMM).
  std::string competence = report.produto == 4 ? (reads("dtini") ? passed("dtini") : reads("vigencia") ? passed("vigencia") : "")
                                               : "";
  std::string entity_year = !year.empty() && year != "-1" ? year : competence.substr(0, 4);
  std::string out = "<div id=\"filtros\">Entidade: <b>" +
                    html_escape(entity_name(funcoes, database, entity_year.empty() ? kAno.fallback : entity_year)) + "</b>";
  auto pair = [&](const char* label, const std::string& value) {
    out += std::string(" &nbsp; ") + label + ": <b>" + html_escape(value) + "</b>";
  };
  if (!year.empty()) pair("Exercício", year == "-1" ? "Todos" : year);
  if (!competence.empty()) pair("Competência", shown_competence(competence));
  if (reads("mesinicial") && reads("mesfinal")) {
    std::string first = passed("mesinicial"), last = passed("mesfinal");
    if (first == "-1" && last == "-1") pair("Meses", "Todos");
    else if (!first.empty()) out += " &nbsp; Meses: <b>" + html_escape(first) + "</b> a <b>" + html_escape(last) + "</b>";
  }
  // A period, in the first pair of date keys the level reads.
  static const std::pair<const char*, const char*> kPeriods[] = {
      {"datainicial", "datafinal"}, {"dtinicial", "dtfinal"}, {"dtDataInicial", "dtDataFinal"},
      {"dtvencimentoinicial", "dtvencimentofinal"}, {"dtini", "dtfim"}};
  for (const auto& [from, to] : kPeriods) {
    if (!reads(from) || (report.produto == 4 && std::string(from) == "dtini")) continue;
    std::string first = passed(from), last = passed(to);
    if ((first.empty() || first == "-1") && (last.empty() || last == "-1")) break;
    out += " &nbsp; Período: <b>" + html_escape(shown_date(first)) + "</b>";
    if (!last.empty() && last != "-1") out += " a <b>" + html_escape(shown_date(last)) + "</b>";
    break;
  }
  for (const Arg& a : level.args) {
    if (!a.key || std::string(a.key) != kUnidade.key) continue;
    std::string unit = value_of(q, a);
    pair("Unidade gestora", a.every_unit && unit == a.every_unit ? "Todas" : shown_unit(funcoes, database, unit));
    break;
  }
  return out + "</div>\n";
}

// The last-update bar of the report's area, with its print and export
// buttons, as the component renders it (kept until the warehouse changes),
// less the buttons of the export kinds the level does not take.
std::string update_bar(lumetra::Object& funcoes, const Report& report, const Level& level, int visao) {
  std::string html;
  try {
    std::vector<Variant> args{Variant(static_cast<int16_t>(report.produto)), Variant(true),
                              Variant(static_cast<int16_t>(visao)), Variant(static_cast<int16_t>(report.item))};
    html = kept_lookup(funcoes, lumetra::to_text(hosting::get_property(funcoes, "strData")), "MontaInfoAtualizacao",
                       std::move(args));
  } catch (const lumetra::Error& e) {
    html = error_box("MontaInfoAtualizacao", e);
  }
  static const char* const kButtons[] = {"btExportarXLS", "btExportarPDF", "btExportarCSV", "btExportarODT",
                                         "btExportarODS"};
  for (unsigned kind = 1; kind <= 5; ++kind) {
    if (level.export_kinds & (1u << (kind - 1))) continue;
    size_t at = html.find("<input id=\"" + std::string(kButtons[kind - 1]) + "\"");
    size_t end = at == std::string::npos ? at : html.find("/>", at);
    if (end != std::string::npos) html.erase(at, end + 2 - at);
  }
  return "<div id=\"atualizacao\">" + html + "</div>\n";
}

// The navigation history beside the report, as the component renders it,
// under the report's column set. The staff lists' bond and the payroll's
// emergency switch, which that set reads, come from the query.
std::string history_box(lumetra::Object& funcoes, const std::string& history, const Query& query,
                        const Report& report) {
  if (history.find_first_not_of(' ') == std::string::npos) return "";
  std::string html;
  try {
    auto number = [](int n) { return Variant(static_cast<int16_t>(n)); };
    std::vector<Variant> args{number(report.history_product),
                              Variant(history),
                              number(report.history_item),
                              Variant(value_of(query, kAno.key, kAno.fallback)),
                              Variant(""),
                              Variant(value_of(query, "nmvinculo", "")),
                              number(0),
                              number(report.history_hides_code ? 1 : 0),
                              number(value_of(query, "emergencia", "0") == "1" ? 1 : 0)};
    html = lumetra::to_text(hosting::call(funcoes, "MontaHistoricoNavegacao", args));
  } catch (const lumetra::Error& e) {
    html = error_box("Histórico de navegação", e);
  }
  return "<div id=\"historico\">" + html + "</div>\n";
}

// The page heading: the title of the report's screen entry when the
// document has one. Asking through the door also points this thread's
// screen look-ups at the site's database, as the portal's pages do; a thread
// already pointed there asks again only when the warehouse (where the
// document is stored) or the document's file has changed.
std::string heading(lumetra::Object& funcoes, const Site& site, const std::string& database, const Report& report) {
  auto ask = [&]() -> std::string {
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
  };
  const lumetra::ModuleConnection& pointed = lumetra::module_connection();
  if (pointed.server != site.server || pointed.database != database) return ask();
  std::optional<lumetra::FileStamp> file = lumetra::stamp_file(lumetra::aplicacao_file_path());
  if (file && !lumetra::settled(*file)) return ask();
  std::string key = "titulo\n" + site.server + "\n" + database + "\n" + report.screen + "\n";
  if (file) {
    key += std::to_string(file->device) + ":" + std::to_string(file->inode) + ":" + std::to_string(file->size) + ":" +
           std::to_string(file->modified_ns);
  }
  return kept_text(key, {database}, ask);
}

}  // namespace

std::string file_stem(const std::string& text) {
  static const std::pair<const char*, char> kAccents[] = {
      {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"é", 'e'}, {"ê", 'e'}, {"í", 'i'}, {"ó", 'o'},
      {"ô", 'o'}, {"õ", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ç", 'c'}, {"Á", 'a'}, {"Â", 'a'}, {"Ã", 'a'},
      {"É", 'e'}, {"Ê", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ô", 'o'}, {"Õ", 'o'}, {"Ú", 'u'}, {"Ç", 'c'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char plain = 0;
    size_t width = 1;
    if (std::isalnum(c)) {
      plain = static_cast<char>(std::tolower(c));
    } else if (c >= 0x80) {
      for (const auto& [accented, letter] : kAccents) {
        if (text.compare(i, std::strlen(accented), accented) == 0) {
          plain = letter;
          width = std::strlen(accented);
          break;
        }
      }
      // Any other letter beyond ASCII is left out whole.
      while (!plain && i + width < text.size() && (static_cast<unsigned char>(text[i + width]) & 0xC0) == 0x80) ++width;
    }
    if (plain) out.push_back(plain);
    else if (!out.empty() && out.back() != '-') out.push_back('-');
    i += width;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "relatorio" : out;
}

namespace {

// An export's name as the visitor gets it, without its extension: the
// report and the year the level reads ("despesas-por-programa-de-governo-2014").
std::string download_name(const Report& report, const Level& level, const Query& query) {
  std::string name = file_stem(report.heading);
  for (const Arg& a : level.args) {
    if (!a.key) continue;
    std::string key = a.key;
    if (key != "ano" && key != "exercicio" && key != "anovigencia" && key != "dtini" && key != "vigencia") continue;
    std::string year = arg_value(query, a).substr(0, 4);
    if (year.size() == 4 && std::all_of(year.begin(), year.end(), ::isdigit)) return name + "-" + year;
  }
  return name;
}

// The extension of a file name, with its dot ("" without one).
std::string extension_of(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || name.find('/', dot) != std::string::npos ? "" : name.substr(dot);
}

// An export's result is a file in the export folder: the page links to it,
// the download named `shown` (and the file keeping its unique name).
std::string export_link(const std::string& result, const std::string& shown) {
  std::string folder = lumetra::export_folder();
  if (result.rfind(folder, 0) != 0 || result.find('/', folder.size()) != std::string::npos) {
    return "<div id=\"relatorio\">" + result + "</div>";
  }
  std::string name = result.substr(folder.size());
  std::string label = shown + extension_of(name);
  return "<div id=\"relatorio\"><p>Arquivo gerado: <a id=\"arquivo\" href=\"/files/" +
         html_escape(lumetra::url_value(name) + "?nome=" + lumetra::url_value(label)) + "\">" + html_escape(label) +
         "</a></p></div>";
}

// The export kind a query asks for: tipoarquivo 1 (XLSX) to 5 (ODS), else 0.
int export_kind(const Query& query) {
  std::string k = value_of(query, kTipoArquivo.key, "0");
  return k.size() == 1 && k[0] >= '1' && k[0] <= '5' ? k[0] - '0' : 0;
}

Response export_file(const Site& site, const std::string& name, const std::string& shown = "");

// An export button's answer: the level ran in file mode and wrote its table
// to a temporary file in the export folder (in Windows-1252); Funcoes.Exportar
// turns that table into a file of the kind asked for, which is the answer.
// The answer is named `shown` and the file's extension.
Response export_download(const Site& site, lumetra::Object& funcoes, const std::string& result, int kind,
                         const std::string& shown) {
  std::string folder = lumetra::export_folder();
  // The active staff list writes its own file and names it.
  const std::string own = "<div id='file'>files/";
  if (result.rfind(own, 0) == 0 && result.size() > own.size() + 6) {
    std::string name = result.substr(own.size(), result.size() - own.size() - 6);
    return export_file(site, name, shown + extension_of(name));
  }
  // The table the level wrote to a temporary file, or (the creditor's
  // commitments, a table per commitment type) each table's file after a "#".
  auto temporary = [&](const std::string& path) {
    return path.size() > folder.size() && path.rfind(folder, 0) == 0 && path.find('/', folder.size()) == std::string::npos;
  };
  std::vector<std::string> files;
  if (result.size() > 1 && result[0] == '#') {
    std::istringstream list(result.substr(1));
    for (std::string path; std::getline(list, path, '#');) files.push_back(path);
    if (!std::all_of(files.begin(), files.end(), temporary)) files.clear();
  } else if (temporary(result)) {
    files.push_back(result);
  }
  std::string html;
  if (!files.empty()) {
    for (const std::string& path : files) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      if (!in) return error_page(site, 500, "Exportação", "O arquivo temporário do relatório não pôde ser lido.");
      html += lumetra::from_windows1252(bytes.str());
    }
  } else if (result.rfind('<', 0) == 0) {
    html = result;  // the empty-result table
  } else {
    // The report's error text, which the component has already escaped.
    Response r;
    r.status = 500;
    r.body = page(site, "Exportação", "<div class=\"erro\">" + lumetra::html_escape_keeping_entities(result) + "</div>");
    return r;
  }
  std::vector<Variant> none;
  std::string temp = lumetra::to_text(hosting::call(funcoes, "zzzGeraNomeTemporario", none));
  std::string name = temp.substr(temp.rfind('/') + 1);
  std::vector<Variant> args{Variant(html), Variant(static_cast<int16_t>(kind)), Variant(name)};
  std::string div = lumetra::to_text(hosting::call(funcoes, "Exportar", args));
  const std::string open = "<div id=\"file\">files/", close = "</div>";
  if (div.rfind(open, 0) != 0 || div.size() < open.size() + close.size())
    return error_page(site, 500, "Exportação", "A exportação não gerou arquivo.");
  std::string file = div.substr(open.size(), div.size() - open.size() - close.size());
  return export_file(site, file, shown + extension_of(file));
}

Response report_page(const Site& site, const Report& report, const Query& query, const std::string& history) {
  std::string visao_text = value_of(query, "visao", "1");
  const Level* level = nullptr;
  const char* method = nullptr;
  // A level whose key names no method gives way to one of the same visao
  // that names it; its other method serves when none does.
  const Level* other = nullptr;
  for (const Level& l : report.levels) {
    if (l.visao != 0 && std::to_string(l.visao) != visao_text) continue;
    const char* named = l.method;
    if (l.method_key) {
      named = nullptr;
      std::string key = value_of(query, Arg{l.method_key, ""});
      for (const auto& [value, m] : l.methods) {
        if (key == value) named = m;
      }
      if (!named && l.other_method && !other) other = &l;
      if (!named && (level || other)) continue;
    }
    level = &l;
    method = named;
  }
  if (other && !method) {
    level = other;
    method = other->other_method;
  }
  int visao = level && level->visao == 0 ? std::atoi(visao_text.c_str()) : level ? level->visao : 0;
  if (!level || !method || visao < 1) return error_page(site, 404, report.heading, "Nível de detalhamento desconhecido.");
  // Only the warehouses the site serves can be named.
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end()) {
    return error_page(site, 404, report.heading, "Entidade desconhecida.");
  }
  int kind = export_kind(query);
  // A worker thread serves one visitor after another: the procurement page
  // family an earlier request left on it would override this report's
  // history columns, so every request starts with none, as a new visitor's.
  lumetra::set_lc_navigation_origin(0);
  std::string trail = trail_for(history, site, report, database, visao, query);
  std::string body;
  lumetra::ObjectRef funcoes;
  try {
    funcoes = site_funcoes(site, database);
    if (!kind) {
      body = "<h1>" + html_escape(heading(*funcoes, site, database, report)) + "</h1>\n" + filter_line(*funcoes, query, database, report, *level) +
             history_box(*funcoes, trail, query, report) +
             update_bar(*funcoes, report, *level, visao);
    }
  } catch (const lumetra::Error& e) {
    if (kind) return error_page(site, 500, "Exportação", "Erro " + std::to_string(e.number()) + ": " + e.description());
    body = "<h1>" + html_escape(report.heading) + "</h1>\n" + error_box("Lumetra.Funcoes", e);
  }
  try {
    lumetra::ObjectRef obj = hosting::create(report.progid);
    std::string link = level->next ? std::string(level->next)
                                   : std::string(report.path) + "?visao=" + std::to_string(visao + 1);
    if (database != site.databases.front()) link += "&banco=" + lumetra::url_value(database);
    for (const char* key : level->carry) {
      auto it = query.find(key);
      if (it != query.end()) {
        link += std::string("&") + key + "=" + lumetra::url_value(it->second);
        continue;
      }
      // A value the chosen year gave goes on too, so that the paging links
      // keep the visitor's period.
      for (const Arg& a : level->args) {
        if (a.chosen == Chosen::none || !a.key || std::string_view(a.key) != key) continue;
        std::string chosen = chosen_value(query, a.chosen);
        if (!chosen.empty()) link += std::string("&") + key + "=" + lumetra::url_value(chosen);
      }
    }
    hosting::set_property(*obj, "URLLink", Variant(link));
    hosting::set_property(*obj, "strConn", Variant(site.server));
    hosting::set_property(*obj, "strData", Variant(database));
    hosting::set_property(*obj, "caminhoAplicacao", Variant(site.application_folder));
    std::vector<Variant> args;
    for (const Arg& a : level->args) {
      if (a.history_row) {
        std::string row = history_row(trail);
        if (row.empty() && level->row_without_history) row = level->row_without_history(site, database, query);
        args.emplace_back(row);
      } else if (a.entity) {
        args.emplace_back(funcoes ? entity_name(*funcoes, database, value_of(query, kAno.key, kAno.fallback)) : database);
      } else {
        args.emplace_back(arg_value(query, a));
      }
    }
    Variant value = hosting::call(*obj, method, args);
    // A long page is kept as the component returned it and copied once,
    // into the page around it.
    std::string result = value.is_string() ? value.release_str() : lumetra::to_text(value);
    if (kind) return export_download(site, *funcoes, result, kind, download_name(report, *level, query));
    bool exporting = value_of(query, kTipoArquivo.key, "0") != "0" && result.rfind('<', 0) != 0;
    if (!exporting) {
      Response r;
      r.body = page(site, page_title(report, visao, result, trail), {body, "<div id=\"relatorio\">", result, "</div>\n"},
                    &trail);
      return r;
    }
    body += export_link(result, download_name(report, *level, query));
  } catch (const lumetra::Error& e) {
    if (kind) return error_page(site, 500, "Exportação", "Erro " + std::to_string(e.number()) + ": " + e.description());
    body += "<div id=\"relatorio\">" + error_box(method, e) + "</div>\n";
  }
  Response r;
  r.body = page(site, page_title(report, visao, "", trail), body, &trail);
  return r;
}

// Whether `report` is offered for `database`: the themes of every entity
// for any, all for the first (the municipality's).
bool offered(const Site& site, const std::string& database, const Report& report) {
  if (database == site.databases.front()) return true;
  for (const Theme& t : themes()) {
    if (std::find(t.paths.begin(), t.paths.end(), std::string_view(report.path)) != t.paths.end()) return t.every_entity;
  }
  return false;
}

// The index: the filter form, with the entities by name and the managing
// units of the chosen entity's warehouse, and the reports by theme.
Response index_page(const Site& site, const Query& query) {
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end())
    database = site.databases.front();
  std::string ano = value_of(query, kAno.key, kAno.fallback);
  std::string body = "<h1>Portal da Transparência</h1>\n<form id=\"filtro\" method=\"get\" action=\"/despesa-programa\" "
                     "onsubmit=\"if (!validarMeses(this)) return false; LimparHistorico(); "
                     "this.action = this.relatorio.value;\">"
                     "<input type=\"hidden\" name=\"visao\" value=\"1\">"
                     "<label>Relatório <select name=\"relatorio\">";
  for (const Report& rep : reports()) {
    if (!offered(site, database, rep)) continue;
    body += "<option value=\"" + html_escape(rep.path) + "\">" + html_escape(rep.heading) + "</option>";
  }
  // Another entity lists its own units: the form reloads with it.
  body += "</select></label> <label>Entidade <select name=\"banco\" "
          "onchange=\"location.href = '/?banco=' + encodeURIComponent(this.value) + '&amp;ano=' + "
          "encodeURIComponent(this.form.ano.value);\">";
  std::vector<std::pair<std::string, std::string>> units;
  for (const std::string& db : site.databases) {
    std::string name = db;
    try {
      lumetra::ObjectRef f = site_funcoes(site, db);
      name = entity_name(*f, db, ano);
      if (db == database) units = units_of(*f, db);
    } catch (const lumetra::Error&) {
      // the database name stands in, with no units
    }
    body += "<option value=\"" + html_escape(db) + "\"" + (db == database ? " selected" : "") + ">" +
            html_escape(name) + "</option>";
  }
  body += "</select></label> <label>Exercício <select name=\"ano\">";
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    std::string year = std::to_string(y);
    body += "<option" + std::string(year == ano ? " selected" : "") + ">" + year + "</option>";
  }
  const std::string first = value_of(query, kMesInicial.key, kMesInicial.fallback);
  const std::string last = value_of(query, kMesFinal.key, kMesFinal.fallback);
  body += "</select></label> <label>Mês inicial <input name=\"mesinicial\" value=\"" + html_escape(first) +
          "\" size=\"2\" inputmode=\"numeric\"></label>"
          " <label>Mês final <input name=\"mesfinal\" value=\"" + html_escape(last) +
          "\" size=\"2\" inputmode=\"numeric\"></label>"
          " <label>Unidade gestora <select name=\"unidadegestora\"><option value=\"-1\">Todas</option>";
  for (const auto& [code, name] : units) {
    body += "<option value=\"" + html_escape(code) + "\">" + html_escape(code) + " - " + html_escape(name) + "</option>";
  }
  body += "</select></label> <button type=\"submit\">Consultar</button> <span id=\"avisoMeses\" "
          "class=\"aviso-campo\" role=\"alert\"></span></form>\n<div id=\"relatorios\">";
  std::string banco = database == site.databases.front() ? "" : "&amp;banco=" + html_escape(lumetra::url_value(database));
  // A year the visitor chose goes into the report links, with its months
  // (the page script keeps them in step with the form).
  std::string chosen;
  if (query.count(kAno.key)) {
    chosen = "&amp;ano=" + html_escape(lumetra::url_value(ano)) + "&amp;mesinicial=" +
             html_escape(lumetra::url_value(first)) + "&amp;mesfinal=" + html_escape(lumetra::url_value(last));
  }
  std::vector<const Report*> listed;
  for (const Theme& t : themes()) {
    std::string items;
    for (const char* path : t.paths) {
      for (const Report& rep : reports()) {
        if (std::string_view(rep.path) != path || !offered(site, database, rep)) continue;
        items += "<li><a href=\"" + html_escape(rep.path) + "?visao=1" + banco + chosen +
                 "\" onclick=\"LimparHistorico();\">" +
                 html_escape(rep.heading) + "</a></li>";
        listed.push_back(&rep);
      }
    }
    if (!items.empty()) body += "<h2>" + html_escape(t.heading) + "</h2><ul>" + items + "</ul>";
  }
  // A page no theme names still has its link.
  std::string others;
  for (const Report& rep : reports()) {
    if (std::find(listed.begin(), listed.end(), &rep) != listed.end() || !offered(site, database, rep)) continue;
    others += "<li><a href=\"" + html_escape(rep.path) + "?visao=1" + banco + chosen +
              "\" onclick=\"LimparHistorico();\">" +
              html_escape(rep.heading) + "</a></li>";
  }
  if (!others.empty()) body += "<h2>Outros</h2><ul>" + others + "</ul>";
  body += "</div>\n<h2>Publicações</h2>\n<p><a id=\"publicacoes\" href=\"/publicacoes\">Arquivos publicados por tema</a>"
          " &middot; <a id=\"estrutura-link\" href=\"/estrutura\">Estrutura Organizacional</a> &middot; "
          "<a id=\"perguntas-link\" href=\"/perguntas\">Perguntas Frequentes</a> &middot; <a id=\"entrar\" "
          "href=\"/entrar\">Área restrita</a></p>\n";
  body += "<h2>Dados Abertos</h2>\n<p><a id=\"dados-abertos\" href=\"/dados-abertos" +
          (banco.empty() ? "" : "?" + banco.substr(5)) + "\">Extratos em XML por período</a></p>\n";
  // The expense-functions menu, as the component writes it for the page
  // script: each choice opens the expense of that function.
  body += "<h2 id=\"menuFuncoesTitulo\">Despesas por Função de Governo</h2>\n<div id=\"menuFuncoes\" "
          "role=\"navigation\" aria-labelledby=\"menuFuncoesTitulo\"></div><script>" + functions_menu(site, database) +
          "</script>\n";
  Response r;
  r.body = page(site, "Portal da Transparência", body);
  return r;
}

// The content type of an export file, by its extension.
std::string file_type(const std::string& name) {
  static const std::pair<const char*, const char*> types[] = {
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {".pdf", "application/pdf"},
      {".csv", "text/csv; charset=utf-8"},
      {".odt", "application/vnd.oasis.opendocument.text"},
      {".ods", "application/vnd.oasis.opendocument.spreadsheet"},
      {".zip", "application/zip"},
      // Temporary report files are written in Windows-1252.
      {".html", "text/html; charset=windows-1252"},
      {".htm", "text/html; charset=windows-1252"},
  };
  for (const auto& [ext, type] : types) {
    std::string e = ext;
    if (name.size() > e.size()) {
      std::string tail = name.substr(name.size() - e.size());
      std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
      if (tail == e) return type;
    }
  }
  return "application/octet-stream";
}

// Whether `name` may be served from the export folder: a plain file name,
// never a hidden one ("." and "..", and the writers' temporary files) nor one
// holding a control character (a NUL would cut it short).
bool servable_name(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    return false;
  }
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

Response download(const Site& site, const std::string& folder, const std::string& name, const std::string& shown) {
  const std::string file = folder + name;
  struct stat st;
  if (!servable_name(name) || stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return error_page(site, 404, "Arquivo", "Arquivo não encontrado.");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return error_page(site, 404, "Arquivo", "Arquivo não encontrado.");
  std::stringstream ss;
  ss << in.rdbuf();
  Response r;
  r.body = ss.str();
  r.content_type = file_type(name);
  const std::string& given = servable_name(shown) ? shown : name;
  std::string plain;
  for (unsigned char c : given) plain.push_back(c < 0x20 || c == '"' || c == '\\' || c == 0x7F ? '_' : c);
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + plain + "\"");
  return r;
}

namespace {

// A file the component wrote into the export folder, as a download named
// `shown` (its own name when "").
Response export_file(const Site& site, const std::string& name, const std::string& shown) {
  return download(site, lumetra::export_folder(), name, shown);
}

// The upload areas below the web folder whose documents rows link to: the
// contracts' and processes', the competitions', a commitment's supporting
// documents, the agreements' and their amendments', and the published files
// by area.
constexpr std::string_view kUploadAreas[] = {
    "licitacoes", "AdmPessoal/Concursos", "Financeira/DocumentoLiquidacao", "Financeira/Convenios",
    "Financeira/ConveniosTermosAditivos", "Gestao_de_Pessoal", "Administracao_Geral", "Arrecadacao",
    "Financeira", "Outros"};

// The entity's web folder, "/FOLDER/...", where the component's sections
// link to: "/FOLDER/index.asp?item=N&visao=V&..." is a procurement screen
// (item 1 the contract report, 2 the tender-process report, 3 the supplier
// report, 4 the product report, each answered by its level V with the same
// query), and "/FOLDER/upload/AREA/NAME" a document of one of the upload
// areas rows link to (kUploadAreas), from the warehouse's upload folder,
// whose name may not leave it. False for any other path.
bool web_folder(const Site& site, const std::string& path, const Query& query, const std::string& history,
                Response& out) {
  size_t second = path.find('/', 1);
  if (second == std::string::npos) return false;
  const std::string_view rest = std::string_view(path).substr(second);
  if (rest.starts_with("/upload/")) {
    std::string_view inside = rest.substr(8);
    size_t slash = inside.rfind('/');
    std::string_view area = slash == std::string_view::npos ? std::string_view() : inside.substr(0, slash);
    if (std::find(std::begin(kUploadAreas), std::end(kUploadAreas), area) == std::end(kUploadAreas)) return false;
    out = download(site, lumetra::db::sqlite::warehouse_folder() + "/upload/" + std::string(area) + "/",
                   std::string(inside.substr(slash + 1)));
    return true;
  }
  if (rest != "/index.asp") return false;
  static const std::pair<const char*, const char*> kItems[] = {
      {"1", "/contratos"}, {"2", "/licitacoes"}, {"3", "/fornecedores"}, {"4", "/produtos"}};
  const std::string item = value_of(query, "item", "");
  for (const auto& [code, target] : kItems) {
    if (item != code) continue;
    for (const Report& rep : reports()) {
      if (std::string_view(rep.path) == target) {
        out = report_page(site, rep, query, history);
        return true;
      }
    }
  }
  out = error_page(site, 404, "Página não encontrada", "Página não encontrada.");
  return true;
}

}  // namespace

std::string entity_label(const Site& site, const std::string& database, const std::string& ano) {
  try {
    lumetra::ObjectRef f = site_funcoes(site, database);
    return entity_name(*f, database, ano);
  } catch (const lumetra::Error&) {
    return database;  // the database name stands in
  }
}

Response handle(const Site& site, const std::string& path, const Query& query, const std::string& history,
                const std::string& cookies) {
  if (path == "/" || path == "/index.html") return index_page(site, query);
  if (const Asset* a = find_asset(path)) {
    Response r;
    r.content_type = a->content_type;
    r.body = a->body;
    return r;
  }
  if (path.rfind("/files/", 0) == 0) return export_file(site, path.substr(7), value_of(query, "nome", ""));
  if (path == "/dados-abertos") return open_data_page(site, query);
  if (path.rfind("/dados-abertos/arquivo/", 0) == 0) return open_data_file(site, path.substr(23));
  if (path == "/frotas/despesas") return fleet_expenses(site, query);
  if (Response r; content_page(site, "GET", path, query, cookies, r)) return r;
  if (Response r; web_folder(site, path, query, history, r)) return r;
  for (const Report& rep : reports()) {
    if (path == rep.path) return report_page(site, rep, query, history);
  }
  return error_page(site, 404, "Página não encontrada", "Página não encontrada.");
}

}  // namespace portal
