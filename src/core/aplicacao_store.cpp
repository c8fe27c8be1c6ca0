// Writing the screen-configuration document: storing a whole document (in
// Parametros when the version gate passes, always in aplicacao.xml), editing
// one entry from the administration pages, and carrying a stored document's
// values into a fresh default when the entry to edit is missing from it.
//
// Two guards keep a bad edit from breaking every later look-up: a text that
// does not parse is refused before it reaches the table or the file, and a
// repetitions value that does not fit 16 bits is refused before anything is
// stored.
#include "core/aplicacao_xml.h"

#include <array>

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


// Writes `text` to Parametros (when the gate lets it) and to the file.
void store(const std::string& text, const xml::Document& doc) {
  Conexao& conn = *module_conexao();
  try {
    const std::string path = aplicacao_file_path();
    const ModuleConnection& s = module_connection();
    conn.AbreBanco(s.server, s.database);
    if (conn.connBanco && ValidaModules(module_funcoes(), module_conexao())) {
      conn.connBanco->execute(kUpdateDocument, {Variant(text)});
    }
    conn.FechaBanco();
    doc.save_file(path);
  } catch (...) {
    // What was written before the failure stays written; the store reports
    // nothing, as the editor that calls it expects.
    conn.FechaBanco();
  }
}

}  // namespace

xml::Node find_anchor(const xml::Document& doc, std::string_view code) {
  xml::Node found;
  xml::for_each_element(doc.document(), [&](xml::Node n) {
    if (!xml::text_equals(n, code)) return true;
    found = n;
    return false;
  });
  return found;
}

void GravaAplicacaoXML(const std::string& texto) {
  std::string text;
  try {
    text = texto.empty() ? to_text(MontaAplicacaoPadrao()) : texto;
  } catch (...) {
    return;  // the default could not be built: nothing is written
  }
  xml::Document doc;
  xml::ParseStatus parsed = doc.parse(text);
  if (!parsed) {
    throw Error(kErrInvalidCall, "O documento de configuração de telas não é um XML bem formado (posição " +
                                     std::to_string(parsed.offset) + "): nada foi gravado");
  }
  store(text, doc);
}

void MesclaAplicacaoXML(const xml::Document& source, xml::Document& target) {
  std::string buffer;
  xml::for_each_element(source.document(), "Codigo", [&](xml::Node c) {
    const std::string code = xml::text(c);
    if (code.empty()) return true;
    xml::Node anchor = find_anchor(target, code);
    if (!anchor) return true;  // the default no longer has this entry
    xml::Node target_entry = xml::parent(anchor);
    for (xml::Node child = xml::child_at(xml::parent(c), 0); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element || is_structural(xml::name(child))) continue;
      xml::set_text(xml::required_child(target_entry, xml::name(child)), xml::text_view(child, buffer));
    }
    return true;
  });
}

void SalvaTelaAplicacao(bool tela, bool exibir, const std::string& codigo, const std::string& repeticoes,
                        const std::string& texto) {
  const Variant rep(repeticoes);
  const bool rep_numeric = is_numeric(rep);
  // Every look-up of the entry reads Repeticoes as a 16-bit integer; a value
  // outside that range would make each of them fail.
  if (rep_numeric) to_int16(rep);
  try {
    xml::Document doc;
    if (!load_aplicacao(doc)) return;
    if (!find_anchor(doc, codigo)) {
      xml::Document merged;
      merged.parse(to_text(MontaAplicacaoPadrao()));
      MesclaAplicacaoXML(doc, merged);
      GravaAplicacaoXML(merged.xml());
    }
    xml::Document edited;
    if (!load_aplicacao(edited)) return;
    xml::Node anchor = find_anchor(edited, codigo);
    if (!anchor) return;  // neither the stored nor the default document has it
    xml::Node entry = xml::parent(anchor);
    // Find every child first, so a missing one changes nothing.
    xml::Node title = xml::required_child(entry, tela ? "Titulo" : "Descricao");
    xml::Node reps = tela && rep_numeric ? xml::required_child(entry, "Repeticoes") : xml::Node();
    xml::Node shown = xml::required_child(entry, "Exibir");
    xml::Node content = xml::child(entry, "Conteudo");
    xml::set_text(title, texto);
    if (reps) xml::set_text(reps, repeticoes);
    xml::set_text(shown, exibir ? "true" : "false");
    if (content) xml::set_text(content, texto);
    GravaAplicacaoXML(edited.xml());
  } catch (...) {
    // The editor reports nothing; a failure leaves the document as it was.
  }
}

}  // namespace lumetra
