// Writing the screen-configuration document: storing a whole document (in
// Parametros when the version gate passes, always in aplicacao.xml), editing
// one entry from the administration pages, and carrying a stored document's
// values into a fresh default when the entry to edit is missing from it.
//
// The administration page has no other way to learn that a store failed, so
// every failure raises, with a description that says what was written and
// what was not. Three guards keep a bad edit from breaking every later
// look-up: a text that does not parse, an empty code (it would anchor on the
// first empty element and edit the entry around it) and a repetitions value
// that does not fit 16 bits are refused before anything is stored.
#include "core/aplicacao_xml.h"

#include <array>
#include <optional>
#include <unordered_map>

#include "core/error_text.h"
#include "services/version_gate.h"

namespace lumetra {

namespace {

constexpr const char* kUpdateDocument = "UPDATE Parametros SET ds_aplicacaoXML = ?, ckAtualiza = 0";

// The children a merge never copies: structure, not values.
bool is_structural(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kNames = {"SubTelas", "Tela", "Comando", "SubComandos", "Codigo"};
  for (std::string_view n : kNames) {
    if (n == name) return true;
  }
  return false;
}

constexpr std::string_view kDocument = "O documento de configuração de telas";
constexpr std::string_view kNothingWritten = ": nada foi gravado";
constexpr std::string_view kOnlyRebuilt = ": o documento foi refeito a partir do padrão, sem alterar nenhuma entrada";

// `e` again, with what the store or edit was doing around its description:
// "<lead> (<description>)<tail>".
Error with_context(const Error& e, std::string_view lead, std::string_view tail) {
  return Error(e.number(), std::string(lead) + " (" + e.description() + ")" + std::string(tail));
}

// The named child of the entry anchored on `code`; Error 91 naming both.
// `where` follows the code ("" or " do documento padrão"), `tail` the name.
xml::Node entry_child(xml::Node entry, std::string_view name, const std::string& code, std::string_view where,
                      std::string_view tail) {
  xml::Node c = xml::child(entry, name);
  if (!c) {
    throw Error(kErrObjectNotSet,
                "A entrada " + code + std::string(where) + " não tem o elemento " + std::string(name) + std::string(tail));
  }
  return c;
}

// The default document's text; nothing has been written when it fails.
std::string default_text() {
  try {
    return to_text(MontaAplicacaoPadrao());
  } catch (...) {
    throw with_context(current_error(), "O documento padrão de configuração de telas não pôde ser montado", kNothingWritten);
  }
}

// Loads the document for the editor. False when it quietly does not load (no
// connection, the gate, nothing stored, a text that does not parse); any
// other failure raises, `tail` saying what was written so far.
bool load_for_edit(xml::Document& doc, std::string_view tail) {
  std::optional<Error> failure;
  if (load_aplicacao(doc, &failure)) return true;
  if (failure) throw with_context(*failure, std::string(kDocument) + " não pôde ser lido", tail);
  return false;
}

// Writes `text` to Parametros (when connected and the gate lets it), closes
// the module connection, then writes the file.
void store(const std::string& text, const xml::Document& doc) {
  const std::string path = aplicacao_file_path();
  Conexao& conn = *module_conexao();
  bool updated = false;
  try {
    const ModuleConnection& s = module_connection();
    conn.AbreBanco(s.server, s.database);
    if (conn.connBanco && ValidaModules(module_funcoes(), module_conexao())) {
      conn.connBanco->execute(kUpdateDocument, {Variant(text)});
      updated = true;
    }
  } catch (...) {
    Error e = current_error();
    conn.FechaBanco();
    throw with_context(e, std::string(kDocument) + " não pôde ser gravado no banco de dados", kNothingWritten);
  }
  conn.FechaBanco();
  try {
    doc.save_file(path);
  } catch (...) {
    // The table keeps the new text: it is whole, and the loader prefers it.
    if (updated) throw with_context(current_error(), std::string(kDocument) + " foi gravado no banco de dados, mas não no arquivo", "");
    throw with_context(current_error(), std::string(kDocument) + " não pôde ser gravado no arquivo", kNothingWritten);
  }
}

}  // namespace

xml::Node find_anchor(const xml::Document& doc, std::string_view code, size_t k) {
  xml::Node found;
  xml::for_each_element(doc.document(), [&](xml::Node n) {
    if (!xml::text_equals(n, code) || k-- > 0) return true;
    found = n;
    return false;
  });
  return found;
}

void GravaAplicacaoXML(const std::string& texto) {
  const std::string text = texto.empty() ? default_text() : texto;
  xml::Document doc;
  xml::ParseStatus parsed = doc.parse(text);
  if (!parsed) {
    throw Error(kErrInvalidCall, std::string(kDocument) + " não é um XML bem formado (posição " +
                                     std::to_string(parsed.offset) + ")" + std::string(kNothingWritten));
  }
  store(text, doc);
}

void MesclaAplicacaoXML(const xml::Document& source, xml::Document& target) {
  std::string buffer;
  // A code may stand on several entries (one screen under two menus): the
  // k-th stored entry of a code carries into the k-th default entry of it,
  // so twins keep their own values.
  std::unordered_map<std::string, size_t> seen;
  xml::for_each_element(source.document(), "Codigo", [&](xml::Node c) {
    const std::string code = xml::text(c);
    if (code.empty()) return true;
    xml::Node anchor = find_anchor(target, code, seen[code]++);
    if (!anchor) return true;  // the default no longer has this entry (or fewer of it)
    xml::Node target_entry = xml::parent(anchor);
    for (xml::Node child = xml::child_at(xml::parent(c), 0); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element || is_structural(xml::name(child))) continue;
      xml::set_text(entry_child(target_entry, xml::name(child), code, " do documento padrão", ""),
                    xml::text_view(child, buffer));
    }
    return true;
  });
}

void SalvaTelaAplicacao(bool tela, bool exibir, const std::string& codigo, const std::string& repeticoes,
                        const std::string& texto) {
  // An empty code anchors on the first empty element (an empty SubComandos,
  // say) and would edit whatever entry holds it.
  if (codigo.empty()) throw Error(kErrInvalidCall, "O código da entrada a alterar não foi informado: nada foi gravado");
  const Variant rep(repeticoes);
  const bool rep_numeric = is_numeric(rep);
  // Every look-up of the entry reads Repeticoes as a 16-bit integer; a value
  // outside that range would make each of them fail.
  if (rep_numeric) to_int16(rep);
  xml::Document doc;
  if (!load_for_edit(doc, kNothingWritten)) return;
  const bool rebuild = !find_anchor(doc, codigo);
  if (rebuild) {
    xml::Document merged;
    merged.parse(default_text());
    try {
      MesclaAplicacaoXML(doc, merged);
    } catch (...) {
      throw with_context(current_error(), std::string(kDocument) + " não pôde ser refeito a partir do padrão", kNothingWritten);
    }
    GravaAplicacaoXML(merged.xml());
  }
  xml::Document edited;
  const std::string_view so_far = rebuild ? kOnlyRebuilt : kNothingWritten;
  if (!load_for_edit(edited, so_far)) return;
  xml::Node anchor = find_anchor(edited, codigo);
  if (!anchor) {
    throw Error(kErrInvalidCall, "O código " + codigo + " não existe no documento de configuração de telas" +
                                     (rebuild ? " nem no documento padrão" : "") + std::string(so_far));
  }
  xml::Node entry = xml::parent(anchor);
  // Find every child first, so a missing one changes nothing.
  xml::Node title = entry_child(entry, tela ? "Titulo" : "Descricao", codigo, "", so_far);
  xml::Node reps = tela && rep_numeric ? entry_child(entry, "Repeticoes", codigo, "", so_far) : xml::Node();
  xml::Node shown = entry_child(entry, "Exibir", codigo, "", so_far);
  xml::Node content = xml::child(entry, "Conteudo");
  xml::set_text(title, texto);
  if (reps) xml::set_text(reps, repeticoes);
  xml::set_text(shown, exibir ? "true" : "false");
  if (content) xml::set_text(content, texto);
  GravaAplicacaoXML(edited.xml());
}

}  // namespace lumetra
