// The stand-in's portal-content pages: the publications page with its filter
// form fed by the look-ups and the quick views of three themes, the sign-in
// of a portal user (the token kept in a cookie) and the restricted page that
// checks it.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/encoders.h"
#include "platform/hosting/registry.h"
#include "platform/variant/error.h"
#include "tools/portal/pages.h"

namespace portal {

namespace {

using lumetra::html_escape;
using lumetra::Variant;

// The catalogue database the publication tables live in.
const char* const kCatalogue = "MASTER_DW";
// The financial database whose managing units the form lists.
const char* const kUnitsDatabase = "DW_LC131_FC";

std::string query_value(const Query& q, const std::string& key, const std::string& fallback = "") {
  auto it = q.find(key);
  return it == q.end() ? fallback : it->second;
}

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
    body += "<p id=\"rapidas\">Visualização rápida: "
            "<button type=\"button\" onclick=\"visualizacaoRapida(1)\">Legislação</button> "
            "<button type=\"button\" onclick=\"visualizacaoRapida(2)\">Prestação de Contas</button> "
            "<button type=\"button\" onclick=\"visualizacaoRapida(3)\">Lei de Responsabilidade Fiscal</button></p>"
            "<ul id=\"rapida\"></ul>\n";
    std::string periodo = query_value(q, "periodo", "0");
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

// A cookie of the request, decoded.
std::string cookie(const std::string& cookies, const std::string& name) {
  const std::string key = name + "=";
  for (size_t at = 0; (at = cookies.find(key, at)) != std::string::npos; at += key.size()) {
    if (at != 0 && cookies[at - 1] != ' ' && cookies[at - 1] != ';') continue;
    size_t start = at + key.size();
    size_t end = cookies.find(';', start);
    return httplib::detail::decode_url(cookies.substr(start, end == std::string::npos ? end : end - start), false);
  }
  return "";
}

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
  if (token.empty()) {
    r.status = 401;
    r.body = page_html(site, "Entrar", sign_in_form("<div id=\"mensagem\" class=\"erro\">Usuário ou senha inválidos.</div>"));
    return r;
  }
  r.status = 303;
  r.headers.emplace_back("Location", "/restrito");
  const std::string attributes = "; Path=/; HttpOnly; SameSite=Strict";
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

}  // namespace

std::string functions_menu(const Site& site, const std::string& database) {
  try {
    lumetra::ObjectRef f = make(site, "Lumetra.Funcoes", database);
    return call_text(*f, "MenuFuncoes");
  } catch (const lumetra::Error&) {
    return "";
  }
}

bool content_page(const Site& site, const std::string& method, const std::string& path, const Query& query,
                  const std::string& cookies, Response& out) {
  if (path == "/publicacoes" && method == "GET") out = publications(site, query);
  else if (path == "/publicacoes/rapida" && method == "GET") out = quick_view(site, query);
  else if (path == "/entrar" && method == "POST") out = sign_in(site, query);
  else if (path == "/entrar") out.body = page_html(site, "Entrar", sign_in_form(""));
  else if (path == "/restrito") out = restricted(site, cookies);
  else if (path == "/index.asp" && query_value(query, "acao") == "3" && query_value(query, "item") == "7") {
    // The functions menu's target: the expense by function, at the chosen function.
    std::string funcao = query_value(query, "funcao");
    out.status = 303;
    out.headers.emplace_back("Location", funcao.empty() ? std::string("/despesa-funcional?visao=1")
                                                        : "/despesa-funcional?visao=2&funcao=" + lumetra::url_value(funcao));
  } else {
    return false;
  }
  return true;
}

}  // namespace portal
