// The stand-in's portal-content pages: the publications page with its filter
// form fed by the look-ups and the quick views of three themes, the sign-in
// of a portal user (the token kept in a cookie) and the restricted page that
// checks it; and the page frame's footer and functions menu, which every
// page shows and which are kept until their warehouse changes.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/encoders.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/files/file_stamp.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "platform/variant/error.h"
#include "tools/portal/pages.h"
#include "tools/portal/request.h"

namespace portal {

namespace {

using lumetra::html_escape;
using lumetra::Variant;

// The catalogue database the publication tables live in.
const char* const kCatalogue = "MASTER_DW";
// The financial database whose managing units the form lists.
const char* const kUnitsDatabase = "DW_LC131_FC";

// The fallback stands in for a missing key only. A field sent empty, as a form does with a blank
// input, is found and gives an empty string, so periodo= reaches the component as "" and not as
// the "0" its caller names.
std::string query_value(const Query& q, const std::string& key, const std::string& fallback = "") {
  auto it = q.find(key);
  return it == q.end() ? fallback : it->second;
}

// Both connection properties are set before the object is handed out, so callers can go straight
// to a method. Every use in these pages is inside a try block, so an error raised here is handled
// together with those of the calls that follow.
lumetra::ObjectRef make(const Site& site, const char* progid, const std::string& database) {
  lumetra::ObjectRef obj = lumetra::hosting::create(progid);
  lumetra::hosting::set_property(*obj, "strConn", Variant(site.server));
  lumetra::hosting::set_property(*obj, "strData", Variant(database));
  return obj;
}

std::string call_text(lumetra::Object& obj, const char* method, std::vector<Variant> args = {}) {
  return lumetra::to_text(lumetra::hosting::call(obj, method, args));
}

// A select filled from an option list of the look-ups; the chosen id kept.
std::string select_of(const char* name, const char* label, const std::string& json, const std::string& chosen,
                      bool with_all) {
  // name and label go into the markup as they are and must be literals without special characters;
  // the ids and texts of the look-up are data and are escaped below.
  std::string out = "<label>" + std::string(label) + " <select name=\"" + name + "\" id=\"" + name + "\">";
  if (with_all) out += "<option value=\"\">Todos</option>";
  try {
    const nlohmann::json doc = nlohmann::json::parse(json);
    for (const auto& e : doc.at("Dados")) {
      std::string id = e.at("id").get<std::string>();
      out += "<option value=\"" + html_escape(id) + "\"" + (id == chosen ? " selected" : "") + ">" +
             html_escape(e.at("text").get<std::string>()) + "</option>";
    }
  } catch (const std::exception&) {
    // An error text from the look-up leaves the list empty.
  }
  return out + "</select></label> ";
}

Response publications(const Site& site, const Query& q) {
  std::string body = "<h1>Publicações</h1>\n";
  try {
    lumetra::ObjectRef p = make(site, "Lumetra.Publicacoes", kCatalogue);
    const std::string tema = query_value(q, "tema"), ano = query_value(q, "ano");
    // The load years come numbered; the form sends the year itself.
    std::string years = "{ \"Dados\" : [";
    try {
      bool first = true;
      const nlohmann::json doc = nlohmann::json::parse(call_text(*p, "BuscaAnoCargas"));
      for (const auto& e : doc.at("Dados")) {
        std::string y = e.at("text").get<std::string>();
        // Rebuilds the look-up's document in the shape select_of reads, with the year as id too:
        // 2014 and 2013 give { "Dados" : [{ "id": "2014", "text": "2014" },{ "id": "2013", "text":
        // "2013" }] }.
        years += std::string(first ? "" : ",") + "{ \"id\": \"" + lumetra::json_string(y) + "\", \"text\": \"" +
                 lumetra::json_string(y) + "\" }";
        first = false;
      }
    } catch (const std::exception&) {
    }
    years += "] }";
    body += "<form id=\"publicacoes\" method=\"get\" action=\"/publicacoes\">";
    body += "<label>Nome <input name=\"nome\" value=\"" + html_escape(query_value(q, "nome")) + "\"></label> ";
    body += select_of("tema", "Tema", call_text(*p, "BuscaTemas"), tema, true);
    body += select_of("ano", "Exercício", years, ano, true);
    body += select_of("entidade", "Entidade", call_text(*p, "BuscaEntidadesPublicacoes", {Variant(ano), Variant(tema)}),
                      query_value(q, "entidade"), true);
    body += select_of("unidade", "Unidade gestora",
                      call_text(*p, "BuscaUnidadesGestorasPublicacoes", {Variant(kUnitsDatabase), Variant(ano)}),
                      query_value(q, "unidade"), true);
    body += "<label>Período <select name=\"periodo\"><option value=\"0\">Todo o exercício</option>"
            "<option value=\"1\">Semestre</option><option value=\"3\">Trimestre</option></select></label> "
            "<label>Referência <input name=\"referencia\" size=\"2\" value=\"" +
            html_escape(query_value(q, "referencia")) + "\"></label> "
            "<label>Ordenar por <select name=\"ordenacao\"><option value=\"0\">Padrão</option>"
            "<option value=\"1\">Exercício</option><option value=\"2\">Vigência Inicial</option>"
            "<option value=\"4\">Nome do Arquivo</option></select></label> "
            "<button type=\"submit\">Consultar</button></form>\n";
    // The buttons call visualizacaoRapida of the page scripts, which fetches /publicacoes/rapida
    // with the theme number and fills the list by its id, rapida; the id, the path and the
    // function name have to change together.
    body += "<p id=\"rapidas\">Visualização rápida: "
            "<button type=\"button\" onclick=\"visualizacaoRapida(1)\">Legislação</button> "
            "<button type=\"button\" onclick=\"visualizacaoRapida(2)\">Prestação de Contas</button> "
            "<button type=\"button\" onclick=\"visualizacaoRapida(3)\">Lei de Responsabilidade Fiscal</button></p>"
            "<ul id=\"rapida\"></ul>\n";
    std::string periodo = query_value(q, "periodo", "0");
    // The twelve arguments are positional. The sixth, eighth and ninth have no field in the form
    // and go empty as placeholders; dropping one would shift those after it. criterio has no field
    // either, so it is "1" unless the address names it.
    std::vector<Variant> args{Variant(query_value(q, "nome")), Variant(tema), Variant(ano), Variant(periodo),
                              Variant(query_value(q, "referencia")), Variant(""), Variant(query_value(q, "unidade")),
                              Variant(""), Variant(""), Variant(query_value(q, "entidade")),
                              Variant(query_value(q, "ordenacao", "0")), Variant(query_value(q, "criterio", "1"))};
    body += "<div id=\"relatorio\">" + lumetra::to_text(lumetra::hosting::call(*p, "RetornaArquivosPublicados", args)) +
            "</div>\n";
  } catch (const lumetra::Error& e) {
    body += "<div class=\"erro\">Erro " + std::to_string(e.number()) + ": " + html_escape(e.description()) + "</div>";
  }
  Response r;
  r.body = page_html(site, "Publicações", body);
  return r;
}

Response quick_view(const Site& site, const Query& q) {
  Response r;
  r.content_type = "application/json; charset=utf-8";
  try {
    lumetra::ObjectRef p = make(site, "Lumetra.Publicacoes", kCatalogue);
    r.body = call_text(*p, "RetornaArqPubliVisualizacaoRapida", {Variant(query_value(q, "tema", "0"))});
  } catch (const lumetra::Error& e) {
    r.status = 400;
    r.body = "{ \"erro\": \"" + lumetra::json_string(e.description()) + "\" }";
  }
  return r;
}

// message is inserted as markup, so a caller must escape the parts that are data, as sign_in does
// with the error's description.
std::string sign_in_form(const std::string& message) {
  return "<h1>Entrar</h1>\n" + message +
         "<form id=\"entrar\" method=\"post\" action=\"/entrar\"><label>Usuário <input name=\"usuario\" "
         "autocomplete=\"username\"></label> <label>Senha <input type=\"password\" name=\"senha\" "
         "autocomplete=\"current-password\"></label> <button type=\"submit\">Entrar</button></form>\n";
}

Response sign_in(const Site& site, const Query& form) {
  Response r;
  const std::string usuario = query_value(form, "usuario");
  std::string token;
  try {
    lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", kCatalogue);
    token = call_text(*f, "ValidaUsuario", {Variant(usuario), Variant(query_value(form, "senha"))});
  } catch (const lumetra::Error& e) {
    r.status = 500;
    r.body = page_html(site, "Entrar", sign_in_form("<div class=\"erro\">Erro " + std::to_string(e.number()) + ": " +
                                                    html_escape(e.description()) + "</div>"));
    return r;
  }
  // An empty token is the component's refusal of the name or password, answered with the form
  // again and 401. An error raised by the call is a different case, a failure of the check itself,
  // and has already been answered with 500.
  if (token.empty()) {
    r.status = 401;
    r.body = page_html(site, "Entrar", sign_in_form("<div id=\"mensagem\" class=\"erro\">Usuário ou senha inválidos.</div>"));
    return r;
  }
  // 303 makes the browser follow with a GET, so reloading the restricted page does not send the
  // password again.
  r.status = 303;
  r.headers.emplace_back("Location", "/restrito");
  const std::string attributes = "; Path=/; HttpOnly; SameSite=Strict";
  // Both values are encoded, since a semicolon in a user name would otherwise end the cookie's
  // value and start an attribute. Without Max-Age or Expires the cookies last for the browser
  // session. HttpOnly keeps page scripts from reading them, and SameSite=Strict keeps them off
  // requests that come from another site.
  r.headers.emplace_back("Set-Cookie", "lumetra_usuario=" + lumetra::url_value(usuario) + attributes);
  r.headers.emplace_back("Set-Cookie", "lumetra_token=" + lumetra::url_value(token) + attributes);
  return r;
}

Response restricted(const Site& site, const std::string& cookies) {
  Response r;
  const std::string usuario = cookie(cookies, "lumetra_usuario");
  bool ok = false;
  try {
    lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", kCatalogue);
    std::vector<Variant> args{Variant(usuario), Variant(cookie(cookies, "lumetra_token"))};
    // This call is the one place where ok can become true; a false result or an error leads to the
    // 403 page. The name cookie alone proves nothing, so the name is shown only after the
    // component has accepted it together with the token.
    ok = lumetra::to_bool(lumetra::hosting::call(*f, "Autenticado", args));
  } catch (const lumetra::Error&) {
    ok = false;
  }
  if (!ok) {
    r.status = 403;
    r.body = page_html(site, "Área restrita",
                       "<h1>Área restrita</h1>\n<p id=\"negado\">Acesso negado. <a href=\"/entrar\">Entrar</a></p>\n");
    return r;
  }
  r.body = page_html(site, "Área restrita",
                     "<h1>Área restrita</h1>\n<p id=\"bemvindo\">Bem-vindo, " + html_escape(usuario) + ".</p>\n");
  return r;
}

// The organisation structure as a tree, from the component's document: each
// entity under its superior, by the superior's name, in display order.
Response structure(const Site& site) {
  std::string body = "<h1>Estrutura Organizacional</h1>\n";
  try {
    lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", kCatalogue);
    const nlohmann::json doc = nlohmann::json::parse(call_text(*f, "RetornaEstruturaOrganizacional", {Variant("0")}));
    // Recursive, hence the std::function, which the lambda can call through its reference capture.
    // Each level scans the whole document for entries whose superior has the given name, so
    // siblings keep the document's order. The first call passes an empty name, which selects the
    // entries without a superior; an entry whose superior is not itself in the tree is not shown.
    std::function<std::string(const std::string&, int)> branch = [&](const std::string& parent, int depth) {
      std::string out;
      // Levels 0 to 10 are listed, eleven in all. The limit also ends a loop in the names: an
      // entry with neither name nor superior counts as its own child and would otherwise recurse
      // without end.
      if (depth > 10) return out;
      for (const auto& e : doc) {
        if (e.value("nmEntidadePrincipal", "") != parent) continue;
        const std::string name = e.value("nomeEntidade", "");
        out += "<li class=\"entidade\"><b>" + html_escape(name) + "</b>";
        std::string details;
        for (const char* key : {"Logradouro", "Bairro", "TelefoneFixo", "hroAtendimento", "nmResponsavel"}) {
          std::string v = e.value(key, "");
          if (!v.empty()) details += (details.empty() ? "" : " &middot; ") + html_escape(v);
        }
        if (!details.empty()) out += "<div class=\"detalhes\">" + details + "</div>";
        if (e.contains("Programas")) {
          out += "<div class=\"programas\">Programas: ";
          for (const auto& item : e["Programas"]) out += html_escape(item.get<std::string>()) + "; ";
          out += "</div>";
        }
        std::string children = branch(name, depth + 1);
        if (!children.empty()) out += "<ul>" + children + "</ul>";
        out += "</li>";
      }
      return out;
    };
    // The tree is complete before it is appended, so an error while it is built leaves just the
    // heading and the error text.
    body += "<ul id=\"estrutura\">" + branch("", 0) + "</ul>\n";
  } catch (const std::exception& e) {
    body += "<div class=\"erro\">" + html_escape(e.what()) + "</div>";
  }
  Response r;
  r.body = page_html(site, "Estrutura Organizacional", body);
  return r;
}

// Questions and the information-request texts; the answers' line breaks
// are the only markup kept.
Response questions(const Site& site) {
  std::string body = "<h1>Perguntas Frequentes</h1>\n<dl id=\"perguntas\">";
  auto with_breaks = [](const std::string& text) {
    std::string out = html_escape(text);
    // The escaped break is 10 characters long and its replacement 4, so the search goes on at at +
    // 4, just behind it. The match is exact: a break written with a slash or in capitals stays
    // visible as text.
    for (size_t at = out.find("&lt;br&gt;"); at != std::string::npos; at = out.find("&lt;br&gt;", at + 4))
      out.replace(at, 10, "<br>");
    return out;
  };
  try {
    lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", kCatalogue);
    const nlohmann::json faq = nlohmann::json::parse(call_text(*f, "RetornaPerguntasFrequentes"));
    for (const auto& q : faq)
      body += "<dt>" + html_escape(q.value("Pergunta", "")) + "</dt><dd>" + with_breaks(q.value("Resposta", "")) + "</dd>";
    body += "</dl>\n<h2>Pedido de Informação</h2>\n";
    const nlohmann::json requests = nlohmann::json::parse(call_text(*f, "RetornaPedidosInformacao"));
    for (const auto& r : requests)
      body += "<p class=\"pedido\">" + with_breaks(r.value("texto", "")) + " <a href=\"" +
              html_escape(r.value("linkPedidos", "")) + "\">Fazer um pedido</a></p>\n";
  } catch (const std::exception& e) {
    body += "</dl><div class=\"erro\">" + html_escape(e.what()) + "</div>";
  }
  Response r;
  r.body = page_html(site, "Perguntas Frequentes", body);
  return r;
}

// Keeps empty parts, so that positions hold: "A||B" gives A, an empty part and B, and an empty
// string gives one empty part. search pairs names with links by these positions.
std::vector<std::string> split_bar(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = s.find('|', start)) != std::string::npos; start = at + 1) out.push_back(s.substr(start, at - start));
  out.push_back(s.substr(start));
  return out;
}

// The search's hits by kind; a menu hit's screens as links.
Response search(const Site& site, const Query& q) {
  const std::string text = query_value(q, "q");
  std::string body = "<h1>Pesquisa</h1>\n";
  try {
    lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", kCatalogue);
    const nlohmann::json hits = nlohmann::json::parse(call_text(*f, "ResultadoPesquisa", {Variant(text)}));
    std::string menu, faq, files, entities;
    for (const auto& h : hits) {
      if (h.contains("Pai")) {
        std::vector<std::string> names = split_bar(h.value("Filho", "")), links = split_bar(h.value("URL", ""));
        menu += "<li>" + html_escape(h.value("Pai", "")) + ": ";
        // Filho "Receita|Despesa" with URL "/r|/d" gives two links. When the lists differ in
        // length the loop stops at the shorter, so a name without its link is left out.
        for (size_t i = 0; i < names.size() && i < links.size(); ++i) {
          const std::string& link = links[i];
          // Only site-relative and web links are followed.
          bool safe = link.rfind("/", 0) == 0 || link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0;
          menu += safe ? "<a class=\"menu\" href=\"" + html_escape(link) + "\">" + html_escape(names[i]) + "</a> "
                       : html_escape(names[i]) + " ";
        }
        menu += "</li>";
      } else if (h.contains("Pergunta")) {
        faq += "<li>" + html_escape(h.value("Pergunta", "")) + "</li>";
      } else if (h.contains("IMG_ARQUIVO")) {
        files += "<li>" + html_escape(h.value("Nome_tema", "")) + ": " +
                 html_escape(h.value("Nome_arquivo", "").empty() ? h.value("IMG_ARQUIVO", "") : h.value("Nome_arquivo", "")) +
                 "</li>";
      } else if (h.contains("nomeEntidade")) {
        entities += "<li>" + html_escape(h.value("nomeEntidade", "")) + "</li>";
      }
    }
    auto section = [&](const char* id, const char* title, const std::string& items) {
      if (!items.empty()) body += "<h2>" + std::string(title) + "</h2><ul id=\"" + id + "\">" + items + "</ul>\n";
    };
    section("menu", "Menu", menu);
    section("resultado-perguntas", "Perguntas", faq);
    section("arquivos", "Publicações", files);
    section("entidades", "Entidades", entities);
    if (hits.empty()) body += "<p id=\"nada\">Nada encontrado.</p>\n";
  } catch (const std::exception& e) {
    body += "<div class=\"erro\">" + html_escape(e.what()) + "</div>";
  }
  Response r;
  r.body = page_html(site, "Pesquisa", body);
  return r;
}

}  // namespace

std::string frame_search_box() {
  return "<form id=\"pesquisa\" method=\"get\" action=\"/pesquisa\"><input name=\"q\" placeholder=\"Pesquisar\"> "
         "<button type=\"submit\">Pesquisar</button></form>";
}

namespace {

// The file of `database` in the warehouse folder ("" when it has none),
// looked for again only when the folder's entries may have changed: its
// stamp moved, or is too recent to tell. (A page asks for the same few
// warehouses several times, and the look-up reads the whole folder.)
std::string database_file(const std::string& database) {
  static std::mutex mutex;
  static std::map<std::string, std::pair<lumetra::FileStamp, std::string>> found;  // folder, database -> file
  const std::string folder = lumetra::db::sqlite::warehouse_folder();
  const std::string key = folder + "\n" + database;
  // The stamp is the folder's own, which changes when a file is added, removed or renamed, not
  // when one is written to; changes inside a database are left to warehouse_version.
  std::optional<lumetra::FileStamp> entries = lumetra::stamp_file(folder);
  const bool trusted = entries && lumetra::settled(*entries);
  if (trusted) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = found.find(key);
    if (it != found.end() && it->second.first == *entries) return it->second.second;
  }
  // Done without the lock, so that one slow look-up does not hold up other requests; two of them
  // may look at once and each store its answer. The stamp was taken before the look-up: if the
  // folder changes meanwhile, the entry carries the old stamp and is not used next time.
  std::string file = lumetra::db::sqlite::find_database(folder, database);
  if (trusted) {
    std::lock_guard<std::mutex> lock(mutex);
    // An empty result is kept too, so a missing database is not searched for again until the
    // folder changes.
    found[key] = {*entries, file};
  }
  return file;
}

// What a warehouse's files are now: the database and its write-ahead log as
// stat sees them; nothing when that cannot tell a change (another driver, a
// file missing or rewritten within the clock's tick).
std::optional<std::string> warehouse_version(const std::string& database) {
  if (lumetra::settings().get("driver") != "sqlite") return std::nullopt;
  std::string file = database_file(database);
  if (file.empty()) return std::nullopt;
  std::string version;
  // In SQLite's write-ahead mode a commit goes to the -wal file and may leave the database file as
  // it was, so both are stamped. A missing log adds just its semicolon, which makes its appearance
  // or removal a change of version as well.
  for (const std::string& path : {file, file + "-wal"}) {
    std::optional<lumetra::FileStamp> stamp = lumetra::stamp_file(path);
    if (stamp && !lumetra::settled(*stamp)) return std::nullopt;
    if (stamp) {
      version += std::to_string(stamp->device) + ":" + std::to_string(stamp->inode) + ":" +
                 std::to_string(stamp->size) + ":" + std::to_string(stamp->modified_ns);
    }
    version += ";";
  }
  return version;
}

// How much the frame keeps. Keys carry the visitor's own values (the year a
// link names), so a stand-in left running would meet ever more of them: past
// either bound the store is emptied and refills from the pages asked next.
constexpr size_t kMaxKeptTexts = 1024;
constexpr size_t kMaxKeptBytes = 2 << 20;

// bytes has to equal the sum of kept_size over texts whenever the mutex is free; keep changes both
// while it holds the lock.
struct KeptTexts {
  std::mutex mutex;
  std::map<std::string, std::pair<std::string, std::string>> texts;  // key -> (version, text)
  size_t bytes = 0;  // of the keys, versions and texts held
};

size_t kept_size(const std::string& key, const std::pair<std::string, std::string>& entry) {
  return key.size() + entry.first.size() + entry.second.size();
}

// Keeps `text` under `key`, within the bounds: a text larger than the whole
// store is not kept at all.
void keep(KeptTexts& k, const std::string& key, std::string version, const std::string& text) {
  std::pair<std::string, std::string> entry{std::move(version), text};
  const size_t size = kept_size(key, entry);
  if (size > kMaxKeptBytes) return;
  std::lock_guard<std::mutex> lock(k.mutex);
  auto it = k.texts.find(key);
  // The old entry under this key leaves the count first, so that a replaced text is not measured
  // against the bounds along with its successor.
  if (it != k.texts.end()) {
    k.bytes -= kept_size(it->first, it->second);
    k.texts.erase(it);
  }
  // With 2,000,000 bytes held, an entry of 100,000 would make 2,100,000, over the bound of
  // 2,097,152, so the store is emptied. The new entry then fits, because larger ones were turned
  // away above.
  if (k.texts.size() >= kMaxKeptTexts || k.bytes + size > kMaxKeptBytes) {
    k.texts.clear();
    k.bytes = 0;
  }
  k.texts.emplace(key, std::move(entry));
  k.bytes += size;
}

}  // namespace

std::string kept_text(const std::string& key, std::initializer_list<std::string> databases,
                      const std::function<std::string()>& make) {
  static KeptTexts kept;
  // The version joins the states of all the databases named, one part each, so a change in one is
  // enough to make the text anew. With no database it stays empty, and a kept text would hold
  // until the store is emptied.
  std::optional<std::string> version = std::string();
  for (const std::string& database : databases) {
    std::optional<std::string> one = warehouse_version(database);
    if (!one) return make();
    *version += *one + "|";
  }
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    auto it = kept.texts.find(key);
    // Returned as a copy made while the lock is held, since another request may clear the store
    // right after.
    if (it != kept.texts.end() && it->second.first == *version) return it->second.second;
  }
  // make runs without the lock, so other requests need not wait for it. The version was read
  // before it, so a change of the data while it runs leaves the text under an outdated version,
  // and the next request makes it again.
  std::string text = make();
  keep(kept, key, std::move(*version), text);
  return text;
}

namespace {

std::string make_footer(const Site& site) {
  std::string out = "<div id=\"rodape\">";
  try {
    lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", kCatalogue);
    const nlohmann::json favourites = nlohmann::json::parse(call_text(*f, "ResultadoBuscaFavoritos"));
    out += "<span id=\"favoritos\">Favoritos: ";
    for (const auto& item : favourites.at("Dados")) {
      const std::string link = item.value("value", "");
      if (link.rfind("/", 0) == 0)
        // Starred, so that a favourite never reads like the report link beside it.
        out += "<a href=\"" + html_escape(link) + "\">&#9733; " + html_escape(item.value("descricao", "")) + "</a> ";
    }
    out += "</span>";
    const std::string who = call_text(*f, "BuscaDadosResponsavel");
    if (!who.empty()) {
      std::string shown = who;
      std::replace(shown.begin(), shown.end(), '#', '|');
      out += " <span id=\"responsavel\">Responsável: " + html_escape(shown) + "</span>";
    }
  } catch (const std::exception&) {
    // A catalogue without the portal's tables leaves the footer empty.
  }
  return out + "</div>";
}

}  // namespace

std::string frame_footer(const Site& site) {
  // The first part of the key separates footers from menus, which share one store, and the server
  // is in it because the same catalogue name on another server may hold other data.
  return kept_text("rodape\n" + site.server, {kCatalogue}, [&] { return make_footer(site); });
}

std::string functions_menu(const Site& site, const std::string& database) {
  // The return type is written out because the lambda returns a std::string in one place and a
  // literal in the other, which deduction would refuse. An error gives an empty menu, which is
  // kept like any other text until the warehouse changes.
  return kept_text("menu\n" + site.server + "\n" + database, {database}, [&]() -> std::string {
    try {
      lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", database);
      return call_text(*f, "MenuFuncoes");
    } catch (const lumetra::Error&) {
      return "";
    }
  });
}

bool content_page(const Site& site, const std::string& method, const std::string& path, const Query& query,
                  const std::string& cookies, Response& out) {
  // The order of the tests matters for /entrar: POST is tried first, with the posted fields in
  // query, and every other method gets the empty form.
  if (path == "/publicacoes" && method == "GET") out = publications(site, query);
  else if (path == "/publicacoes/rapida" && method == "GET") out = quick_view(site, query);
  else if (path == "/entrar" && method == "POST") out = sign_in(site, query);
  else if (path == "/entrar") out.body = page_html(site, "Entrar", sign_in_form(""));
  else if (path == "/restrito") out = restricted(site, cookies);
  else if (path == "/estrutura") out = structure(site);
  else if (path == "/perguntas") out = questions(site);
  else if (path == "/pesquisa") out = search(site, query);
  else if (path == "/index.asp" && query_value(query, "acao") == "3" && query_value(query, "item") == "7") {
    // The functions menu's target: the expense by function, at the chosen function.
    std::string funcao = query_value(query, "funcao");
    out.status = 303;
    // funcao=10 leads to /despesa-funcional?visao=2&funcao=10, and a missing or empty funcao to
    // visao=1.
    out.headers.emplace_back("Location", funcao.empty() ? std::string("/despesa-funcional?visao=1")
                                                        : "/despesa-funcional?visao=2&funcao=" + lumetra::url_value(funcao));
  } else {
    return false;
  }
  return true;
}

}  // namespace portal
