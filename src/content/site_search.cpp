// The site search and the favourites.
#include "content/site_search.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/organisation_structure.h"
#include "content/published_files.h"
#include "core/aplicacao_xml.h"
#include "content/content_text.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/variant/error.h"
#include "platform/variant/text_functions.h"
#include "platform/xml/xml.h"
#include "services/lookup_frame.h"
#include "services/query_runner.h"
#include "services/text_services.h"

namespace lumetra {

namespace {

// Builds the answers as JSON text. A search fills one buffer that opens with "[": the menu, the
// questions, the files and the entities are appended in turn, and comma() parts the hits whichever
// group they come from. The first two groups read recordsets from a LookupSession, the last two
// stream rows straight into the buffer. The favourites instead match a table of codes against the
// menu document. The session must be open before that document is loaded, and a failure comes back
// as text in place of the JSON.
const char* const kCatalogue = "Master_dw";


// Folds only A to Z and leaves accented bytes as they are, which is enough for comparing flags
// such as "true" and "false".
std::string lcase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Both sides are put in capitals first. An empty `part` is found in every string, so it counts as
// contained.
bool contains_ignoring_case(const std::string& s, const std::string& part) {
  return ucase(s).find(ucase(part)) != std::string::npos;
}

// A stored date's text ("YYYY-MM-DD[ HH:MM:SS[.fff]]", as the drivers give
// it) as DD/MM/YYYY, with the time when it is not midnight; another text as
// it is. Written over `out`.
void date_text_of(std::string_view iso, std::string& out) {
  // The length is tested before any character is read, so a short text gives false instead of a
  // read past its end.
  auto digits = [&](size_t from, size_t n) {
    if (iso.size() < from + n) return false;
    for (size_t i = from; i < from + n; ++i)
      if (iso[i] < '0' || iso[i] > '9') return false;
    return true;
  };
  // Only the shape is checked, not the calendar: "2024-03-05" becomes "05/03/2024", and
  // "2024-99-99" would become "99/99/2024". The size test must stand before the reads of positions
  // 4 and 7.
  if (!digits(0, 4) || iso.size() < 10 || iso[4] != '-' || !digits(5, 2) || iso[7] != '-' || !digits(8, 2)) {
    out.assign(iso);
    return;
  }
  // `iso` must not be a view of `out` itself, because `out` is emptied before the pieces are
  // copied.
  out.clear();
  out.append(iso.substr(8, 2)).append("/").append(iso.substr(5, 2)).append("/").append(iso.substr(0, 4));
  // Eight characters are taken from position 11, so a fraction is dropped: "2024-03-05
  // 14:30:00.000" gives "05/03/2024 14:30:00". A time without seconds is too short for this test
  // and leaves the date alone.
  if (iso.size() >= 19 && (iso[10] == ' ' || iso[10] == 'T') && digits(11, 2) && digits(14, 2) && digits(17, 2)) {
    std::string_view time = iso.substr(11, 8);
    if (time != "00:00:00") out.append(" ").append(time);
  }
}

// A value of the search's JSON: each carriage return as "<BR>", then JSON.
std::string value(std::string_view s) {
  std::string out;
  append_search_value(out, s);
  return out;
}

// Before a hit: a comma unless it is the first (the text opens with "[").
void comma(std::string& out) {
  if (out.size() > 1) out += ",";
}

// The size of the last result on this thread: the next search reserves as
// much again, so a result of thousands of files is not copied as it grows.
thread_local size_t t_last_result = 0;

// The menu document: the catalogue's stored text when it is not blank, else
// the file aplicacao.xml in the module application path. False when nothing
// parsed.
bool load_menu_document(LookupSession& s, xml::Document& doc) {
  Conexao& c = s.funcoes().conexao();
  if (!c.connBanco) throw Error(kErrDbNoConnection);
  // Read directly on the connection, as the document loader does.
  db::RecordsetRef rs = c.connBanco->execute("SELECT ds_aplicacaoXML, ckAtualiza FROM Parametros", {});
  if (!rs->eof()) {
    std::string stored = text_of(rs->field(size_t{0}));
    // A stored text that is not blank decides the result by itself: if it does not parse, the file
    // is not tried.
    if (!trim(stored).empty()) return static_cast<bool>(doc.parse(stored));
  }
  const std::string path = aplicacao_file_path();
  if (!xml::file_exists(path)) return false;
  // An error raised while loading the file counts as no document, so the caller carries on without
  // it.
  try {
    return static_cast<bool>(doc.load_file(path));
  } catch (const Error&) {
    return false;
  }
}

// The second child element's text (a command's or sub-command's Descricao).
std::string second_child_text(xml::Node n) {
  // Counts by position whatever the tag, passing over text and comment nodes; with fewer than two
  // child elements the result is "".
  int k = 0;
  for (xml::Node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (++k == 2) return xml::text(c);
  }
  return "";
}

// Walks each shown command's SubComandos and writes at most one hit for each such block, gathering
// the sub-commands whose folded description holds the folded search text. A match alone is not
// enough: it also needs a link, from its favourite or from a generic entry of the second document.
void menu_hits(LookupSession& s, const xml::Document& doc, const std::string& search, std::string& out) {
  const std::string wanted = ucase(removeAcentos(search));
  xml::for_each_element(doc.document(), "Comandos", [&](xml::Node comandos) {
    for (xml::Node cmd = comandos.first_child(); cmd; cmd = cmd.next_sibling()) {
      if (cmd.type() != pugi::node_element) continue;
      // Here only the exact text "true" lets a command through, whereas the look-ups below drop an
      // entry only when its flag reads "false", in any case.
      if (xml::text(xml::child(cmd, "Exibir")) != "true") continue;
      const std::string pai = second_child_text(cmd);
      for (xml::Node subs = cmd.first_child(); subs; subs = subs.next_sibling()) {
        if (subs.type() != pugi::node_element || xml::name(subs) != "SubComandos") continue;
        // The two lists are always pushed together, so position i of one belongs to position i of
        // the other.
        std::vector<std::string> children, links;
        for (xml::Node sub = subs.first_child(); sub; sub = sub.next_sibling()) {
          if (sub.type() != pugi::node_element) continue;
          const std::string description = second_child_text(sub);
          if (ucase(removeAcentos(description)).find(wanted) == std::string::npos) continue;
          // The title of an existing screen replaces the description in the two look-ups that
          // follow, but the hit still shows the description.
          Tela t = CarregaTela(false, description);
          const std::string title = t.Existe ? t.Titulo : description;
          // Only the first row found is used. A "%" or "_" inside the title acts as a wildcard.
          db::RecordsetRef fav =
              s.run("SELECT cd_codigo, ds_link FROM MENU_FAVORITOS WHERE ds_descricao LIKE ?", {Variant("%" + title + "%")});
          xml::Document lookup;
          const bool parsed = static_cast<bool>(lookup.parse(CarregaAplicacaoXML()));
          // Without a favourite, every matching generic entry adds its own link, so one
          // description can be listed several times.
          if (fav->eof()) {
            if (!parsed) continue;
            xml::for_each_element(lookup.document(), "Comando", [&](xml::Node c) {
              const std::string codigo = xml::text(xml::child(c, "Codigo"));
              xml::Node link = xml::child(c, "LinkGenerico");
              if ((contains_ignoring_case(codigo, "add") || contains_ignoring_case(codigo, "BotaoDinamico")) &&
                  contains_ignoring_case(xml::text(xml::child(c, "Descricao")), title) &&
                  lcase(xml::text(xml::child(c, "Exibir"))) != "false" && link) {
                links.push_back(trim(xml::text(link)));
                children.push_back(description);
              }
              return true;
            });
          } else if (parsed) {
            // With a favourite, its stored link is used, but only if a Tela with its code exists
            // and is not hidden; otherwise the sub-command gives no hit.
            const std::string code = trim(text_of(fav->field(size_t{0})));
            const std::string href = trim(text_of(fav->field(size_t{1})));
            xml::for_each_element(lookup.document(), "Tela", [&](xml::Node tela) {
              if (ucase(trim(xml::text(xml::child(tela, "Codigo")))) == ucase(code) &&
                  lcase(xml::text(xml::child(tela, "Exibir"))) != "false") {
                links.push_back(href);
                children.push_back(description);
              }
              return true;
            });
          }
        }
        if (children.empty()) continue;
        // Each value is escaped by itself and then joined, so descriptions A and B with links x
        // and y come out as "A|B" and "x|y".
        auto joined = [](const std::vector<std::string>& v) {
          std::string j;
          for (size_t i = 0; i < v.size(); ++i) j += (i ? "|" : "") + value(v[i]);
          return j;
        };
        comma(out);
        out += "{\"Pai\" : \"" + value(pai) + "\",\"Filho\" : \"" + joined(children) + "\",\"URL\" : \"" +
               joined(links) + "\"}";
      }
    }
    return true;
  });
}

}  // namespace

std::string ResultadoPesquisa(Funcoes& f, const std::string& txtPesquisa) {
  try {
    LookupSession s(f);
    s.open(kCatalogue);
    std::string out;
    // Reserves at least 64 KiB, or the last size plus an eighth: after 800,000 bytes, 900,000.
    out.reserve(std::max<size_t>(64 * 1024, t_last_result + t_last_result / 8));
    out += "[";
    xml::Document doc;
    // Without a menu document the other three groups are still searched.
    if (load_menu_document(s, doc)) menu_hits(s, doc, txtPesquisa, out);
    // Accents are kept here, unlike in the menu search, and "%" or "_" in the text works as a
    // wildcard.
    const Variant pattern("%" + ucase(txtPesquisa) + "%");

    db::RecordsetRef q = s.run(
        "SELECT DS_PERGUNTA, DS_RESPOSTA FROM PERGUNTAS_FREQUENTES WHERE IN_VISIVEL_PORTAL = 1 AND "
        "(UPPER(DS_PERGUNTA) LIKE ? OR UPPER(DS_RESPOSTA) LIKE ?)",
        {pattern, pattern});
    for (; !q->eof(); q->MoveNext()) {
      comma(out);
      // Line feeds are replaced before value() runs, which deals with the carriage returns itself.
      out += "{\"Pergunta\" : \"" + value(text_of(q->field(size_t{0}))) + "\", \"Resposta\": \"" +
             value(replace_all(text_of(q->field(size_t{1})), "\n", " <br> ")) + "\"}";
    }

    // The order of the values must follow the markers: the join stands before the WHERE, so its
    // open end comes first, then the pattern once for each of the six columns, seven values in
    // all.
    std::vector<Variant> file_values{published_open_end()};
    std::string like;
    for (const char* column : {"t.DS_NOME_TEMA", "t.DS_DESCRICAO_TEMA", "g.DS_NOME_REDUZIDO", "g.DS_DESCRICAO",
                               "r.DS_RELATORIO", "g.IMG_ARQUIVO"}) {
      like += std::string(like.empty() ? "" : " OR ") + "UPPER(" + column +
              ") COLLATE SQL_Latin1_General_CP1251_CI_AS LIKE ?";
      file_values.push_back(pattern);
    }
    // The files are read forward and written as they come: thousands of
    // rows, each value cleaned up in `v` (its room kept from row to row).
    std::string v;
    // Every field but the last leaves a comma behind it; the one put with `last` closes the
    // object, so it must be written at the end.
    auto put = [&](std::string_view key, std::string_view text, bool last = false) {
      out += '"';
      out += key;
      out += "\": \"";
      append_search_value(out, text);
      out += last ? "\" }" : "\", ";
    };
    // In capitals; `lf` ' ' writes each line feed as a space, '\0' drops it.
    auto put_upper = [&](std::string_view key, std::string_view text, char lf = '\n', bool last = false) {
      v.assign(text);
      ucase_in_place(v);
      if (lf == ' ') std::replace(v.begin(), v.end(), '\n', ' ');
      else if (lf == '\0') std::erase(v, '\n');
      put(key, v, last);
    };
    // The row.text() numbers below follow this column list, so a change in one needs the same in
    // the other. The report's objective replaces only an empty description; a NULL one stays NULL,
    // since NULL = '' is not true.
    read_forward_snapshot(
        "SELECT g.ID_AREA, t.DS_NOME_TEMA, CD_TEMA_PADRAO_MENU, t.DS_DESCRICAO_TEMA, g.DS_NOME_REDUZIDO, g.IMG_ARQUIVO,"
        " g.DT_VIGENCIA_INICIO, g.DT_VIGENCIA_FIM, CASE WHEN g.DS_DESCRICAO = '' THEN r.DS_OBJETIVO ELSE"
        " g.DS_DESCRICAO END AS DS_DESCRICAO, r.DS_RELATORIO" + std::string(kPublishedFileJoin) + " WHERE " + like +
            " ORDER BY t.DS_NOME_TEMA, g.DT_VIGENCIA DESC, g.DS_DESCRICAO DESC, g.IMG_ARQUIVO",
        f.conexao(), file_values, [&](const db::RowView& row) {
          comma(out);
          out += "{ ";
          put("ID_AREA", row.text(0));
          put("CD_TEMAPADRAOMENU", row.text(2));
          put_upper("Nome_tema", row.text(1));
          put_upper("Descricao_tema", row.text(3), ' ');
          put("Nome_arquivo", row.text(4));
          put("IMG_ARQUIVO", row.text(5));
          // `v` is shared by the dates and the capitals, so each value must be put before the next
          // one overwrites it.
          date_text_of(row.text(6), v);
          put("DT_VIGENCIA_INICIO", v);
          date_text_of(row.text(7), v);
          put("DT_VIGENCIA_FIM", v);
          put_upper("DS_DESCRICAO", row.text(8), '\0');
          put_upper("NOME_RELATORIO", row.text(9), '\n', true);
        });

    // Entities without an order number sort as 9999, and the identifier settles ties.
    f.strSQL =
        "SELECT e.ID_ESTRUTURA_ORGANIZACIONAL, e.DS_ENTIDADE_NOME, (SELECT p.DS_ENTIDADE_NOME FROM "
        "ESTRUTURA_ORGANIZACIONAL p WHERE p.ID_ESTRUTURA_ORGANIZACIONAL = e.ID_ENTIDADE_PAI) AS Entidade_principal,"
        " e.DS_ENTIDADE_ESTRUTURAORGANIZACIONAL_CAMINHO_ARQUIVO, e.DS_ENTIDADE_COMPETENCIA, e.DS_ENTIDADE_LOGRADOURO,"
        " e.DS_ENTIDADE_BAIRRO, e.DS_ENTIDADE_CEP, e.DS_ENTIDADE_COMPLEMENTO, e.NR_ENTIDADE_TELEFONE,"
        " e.NR_ENTIDADE_CELULAR, e.NR_ENTIDADE_FAX, e.DS_ENTIDADE_SITE, e.DS_ENTIDADE_HORARIO_ATENDIMENTO,"
        " e.DS_ENTIDADE_CONTATO_ELETRONICO, e.DS_RESPONSAVEL_NOME, e.DS_RESPONSAVEL_EMAIL, e.NR_RESPONSAVEL_TELEFONE,"
        " e.NR_RESPONSAVEL_CELULAR, ISNULL(e.NR_ORDENACAO, 9999) AS NR_ORDENACAO FROM ESTRUTURA_ORGANIZACIONAL e"
        " WHERE UPPER(e.DS_ENTIDADE_NOME) LIKE ? OR UPPER(e.DS_ENTIDADE_COMPETENCIA) LIKE ?"
        " ORDER BY ISNULL(e.NR_ORDENACAO, 9999), e.ID_ESTRUTURA_ORGANIZACIONAL";
    read_forward_snapshot(f.strSQL, f.conexao(), {pattern, pattern}, [&](const db::RowView& row) {
      comma(out);
      out += "{";
      append_search_entity(out, row);
    });
    out += "]";
    // Reached only on success, so a failed search leaves the earlier size in place.
    t_last_result = out.size();
    return out;
  } catch (...) {
    Error e = current_error();
    // These three file errors give an empty answer; any other gives its error text. Hits already
    // gathered are lost either way.
    if (e.number() == kErrFileNotFound || e.number() == kErrPermissionDenied || e.number() == kErrPathFileAccess)
      return "";
    return error_text_after("", e);
  }
}

// Goes through the favourites in description order and looks each code up among the document's
// screens, so a favourite whose screen is absent or hidden is left out.
std::string ResultadoBuscaFavoritos(Funcoes& f) {
  try {
    LookupSession s(f);
    s.open(kCatalogue);
    xml::Document doc;
    const bool loaded = load_menu_document(s, doc);
    db::RecordsetRef rs = s.run(
        "SELECT DISTINCT f.cd_codigo, f.ds_descricao, f.ds_link FROM [MASTER_DW].[dbo].[MENU_FAVORITOS] f INNER JOIN "
        "MENU_FAVORITOS_XML x ON x.cd_codigo = f.cd_codigo ORDER BY f.ds_descricao");
    std::string items;
    // If the document did not load, the loop never starts and the answer is an empty "Dados" list,
    // not an error.
    for (; loaded && !rs->eof(); rs->MoveNext()) {
      const std::string code = trim(text_of(rs->field(size_t{0})));
      const std::string link = trim(text_of(rs->field(size_t{2})));
      xml::for_each_element(doc.document(), "Tela", [&](xml::Node tela) {
        if (ucase(xml::text(xml::child(tela, "Codigo"))) != ucase(code) ||
            lcase(xml::text(xml::child(tela, "Exibir"))) == "false") {
          return true;
        }
        Tela t = CarregaTela(true, code);
        // The current screen title is shown, not the description stored with the favourite; the
        // code stands in when no screen exists.
        const std::string title = trim(t.Existe ? t.Titulo : code);
        if (!items.empty()) items += ",";
        items += "{ \"descricao\": \"" + json_string(title) + "\", \"value\": \"" + json_string(link) + "\" }";
        return true;
      });
    }
    return "{ \"Dados\" : [" + items + "] }";
  } catch (...) {
    return error_text_after("Busca Favoritos - ", current_error());
  }
}

LUMETRA_REGISTER(Funcoes, 15104) {
  using hosting::arg;
  hosting::ClassBuilder<Funcoes> b(info);
  b.method("ResultadoBuscaFavoritos", &ResultadoBuscaFavoritos).at(64);
  b.method("ResultadoPesquisa", &ResultadoPesquisa, {arg("txtPesquisa")}).at(65);
}

}  // namespace lumetra
