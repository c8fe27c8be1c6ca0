// The screen-configuration document's per-thread state, its loader and the
// look-ups the reports call. Every look-up reads the stored document afresh
// (parsing it again only when the text or the file changed) and walks it in
// document order, comparing the codes in code: the host's code
// never becomes part of an XPath expression or a statement.
#include "core/aplicacao_xml.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/error_text.h"
#include "platform/files/file_stamp.h"
#include "platform/variant/text_functions.h"
#include "services/funcoes.h"
#include "services/temp_files.h"
#include "services/version_gate.h"

namespace lumetra {

namespace {

thread_local std::shared_ptr<Conexao> t_conexao;
thread_local std::shared_ptr<Funcoes> t_funcoes;

constexpr const char* kSelectDocument = "SELECT ds_aplicacaoXML, ckAtualiza FROM Parametros";

// One character of `s` from `i`, lower-cased as the host language's LCase
// does for the letters codes use (ASCII and the Latin-1 letters); any other
// byte stands for itself.
uint32_t next_folded(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return (c >= 'A' && c <= 'Z') ? c + 32u : c;
  }
  if (c == 0xC3 && i + 1 < s.size()) {
    unsigned char d = static_cast<unsigned char>(s[i + 1]);
    if (d >= 0x80 && d <= 0xBF) {
      i += 2;
      uint32_t cp = 0xC0u + (d - 0x80u);
      if (cp <= 0xDE && cp != 0xD7) cp += 0x20;  // À..Þ, not ×
      return cp;
    }
  }
  ++i;
  return 0x100u + c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (next_folded(a, i) != next_folded(b, j)) return false;
  }
  return i == a.size() && j == b.size();
}

// `s` folded as equal_ignoring_case compares it: equal keys, equal codes.
std::u32string folded(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(static_cast<char32_t>(next_folded(s, i)));
  return out;
}

// Byte length of the first `n` characters of UTF-8 text (all of it when
// shorter).
size_t prefix_bytes(std::string_view s, size_t n) {
  size_t i = 0;
  while (i < s.size() && n > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

size_t char_count(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Position (from 1, in characters) of the first `ch` at or after character
// `start`; 0 when none.
size_t char_position(std::string_view s, char ch, size_t start = 1) {
  size_t pos = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    ++pos;
    if (pos >= start && s[i] == ch) return pos;
  }
  return 0;
}


const char* entry_tag(bool tela) { return tela ? "Tela" : "Comando"; }

bool is_file_error(int32_t n) { return n == kErrFileNotFound || n == kErrPermissionDenied || n == kErrPathFileAccess; }

}  // namespace

// --- per-thread module state ---

std::shared_ptr<Conexao>& module_conexao() {
  if (!t_conexao) t_conexao = std::make_shared<Conexao>();
  return t_conexao;
}

Funcoes& module_funcoes() {
  if (!t_funcoes) t_funcoes = std::make_shared<Funcoes>();
  return *t_funcoes;
}

// --- loading ---

std::string aplicacao_file_path() { return module_application_path() + "/aplicacao.xml"; }

namespace {

// Reads what the document is loaded from, as every look-up does: opens the
// module connection, asks the version gate and reads the stored text; hands
// `parse` the stored text when it is not blank, else the file's path when
// the file exists (`is_file`), and returns what `parse` returns. False, with
// nothing handed, without a connection or when the gate fails. Never raises;
// a failure goes to `failure` as load_aplicacao says.
template <class Parse> bool read_source(std::optional<Error>* failure, Parse&& parse) {
  Conexao& conn = *module_conexao();
  try {
    const std::string path = aplicacao_file_path();
    const ModuleConnection& s = module_connection();
    conn.AbreBanco(s.server, s.database);
    if (!conn.connBanco) return false;
    bool parsed = false;
    if (ValidaModules(module_funcoes(), module_conexao())) {
      // The document is read where the engine holds it, from the first row
      // only: it is large, every look-up reads it, and most of the time it
      // is the text this thread parsed already.
      bool stored_used = false, first = true;
      conn.connBanco->read_forward(kSelectDocument, {}, [&](const db::RowView& row) {
        if (!first) return;
        first = false;
        std::string_view stored = row.is_null(0) ? std::string_view() : row.text(0);
        if (stored.find_first_not_of(' ') == std::string_view::npos) return;
        // A stored text is used alone, even when it does not parse.
        stored_used = true;
        parsed = parse(stored, false);
      });
      if (!stored_used && xml::file_exists(path)) parsed = parse(path, true);
    }
    conn.FechaBanco();
    return parsed;
  } catch (...) {
    Error e = current_error();
    conn.FechaBanco();
    if (failure && !is_file_error(e.number())) *failure = std::move(e);
    return false;
  }
}

// The document this thread parsed last and what it was parsed from: the
// stored text itself, or the file's path and stamp (trusted once settled).
// The entries of one kind of a parsed document, in document order, with the
// first entry of each code: a look-up finds its entry without walking, and
// meets an entry lacking Codigo where the walk would have met it.
struct EntryIndex {
  std::vector<xml::Node> entries;
  std::unordered_map<std::u32string, size_t> first;  // folded code -> entry
  size_t first_without_code = SIZE_MAX;
};

struct ParsedDocument {
  bool from_file = false;
  std::string source;  // the stored text, or the file's path
  std::optional<FileStamp> stamp;
  std::shared_ptr<const xml::Document> doc;  // nullptr: did not parse
  std::optional<EntryIndex> index[2];        // Comando, Tela; made on first use
};

thread_local ParsedDocument t_parsed;

}  // namespace

bool load_aplicacao(xml::Document& doc, std::optional<Error>* failure) {
  return read_source(failure, [&](std::string_view source, bool is_file) {
    return is_file ? doc.load_file(std::string(source)).ok : doc.parse(source).ok;
  });
}

std::shared_ptr<const xml::Document> loaded_aplicacao(std::optional<Error>* failure) {
  std::shared_ptr<const xml::Document> result;
  read_source(failure, [&](std::string_view source, bool is_file) {
    ParsedDocument& last = t_parsed;
    std::optional<FileStamp> stamp;
    if (is_file) stamp = stamp_file(std::string(source));
    const bool same = last.from_file == is_file && last.source == source &&
                      (!is_file || (stamp && last.stamp && *stamp == *last.stamp && settled(*stamp)));
    if (!same) {
      auto doc = std::make_shared<xml::Document>();
      bool ok = is_file ? doc->load_file(std::string(source)).ok : doc->parse(source).ok;
      last.from_file = is_file;
      last.source = std::string(source);
      last.stamp = stamp;
      last.doc = ok ? std::move(doc) : nullptr;
      last.index[0].reset();
      last.index[1].reset();
    }
    result = last.doc;
    return result != nullptr;
  });
  return result;
}

std::string CarregaAplicacaoXML() {
  std::optional<Error> failure;
  if (auto doc = loaded_aplicacao(&failure)) return doc->xml();
  if (!failure) return "";
  return "Um Erro Ocorreu: " + std::to_string(failure->number()) + " - " + failure->description();
}

// --- look-ups over a parsed document ---

namespace {

// This thread's index of the entries of a kind, when `doc` is the document it
// keeps; nullptr for any other document.
const EntryIndex* index_of(const xml::Document& doc, bool tela) {
  ParsedDocument& last = t_parsed;
  if (last.doc.get() != &doc) return nullptr;
  std::optional<EntryIndex>& index = last.index[tela ? 1 : 0];
  if (!index) {
    index.emplace();
    std::string buffer;
    xml::for_each_element(doc.document(), entry_tag(tela), [&](xml::Node n) {
      const size_t at = index->entries.size();
      index->entries.push_back(n);
      if (xml::Node c = xml::child(n, "Codigo")) {
        index->first.try_emplace(folded(xml::text_view(c, buffer)), at);
      } else if (index->first_without_code == SIZE_MAX) {
        index->first_without_code = at;
      }
      return true;
    });
  }
  return &*index;
}

// The entry the walk of tela_from finds: the first of its kind whose code
// matches; Error 91 when an entry before it (or any, when none matches)
// lacks Codigo.
xml::Node find_entry(const xml::Document& doc, bool tela, std::string_view codigo) {
  if (const EntryIndex* index = index_of(doc, tela)) {
    auto it = index->first.find(folded(codigo));
    const size_t match = it == index->first.end() ? SIZE_MAX : it->second;
    if (index->first_without_code < match) xml::required_child(index->entries[index->first_without_code], "Codigo");
    return match == SIZE_MAX ? xml::Node() : index->entries[match];
  }
  xml::Node entry;
  std::string buffer;
  xml::for_each_element(doc.document(), entry_tag(tela), [&](xml::Node n) {
    if (!equal_ignoring_case(xml::text_view(xml::required_child(n, "Codigo"), buffer), codigo)) return true;
    entry = n;
    return false;
  });
  return entry;
}

}  // namespace

Tela tela_from(const xml::Document& doc, bool tela, std::string_view codigo) {
  Tela t;
  t.Titulo = std::string(codigo);
  xml::Node entry = find_entry(doc, tela, codigo);
  if (!entry) return t;
  std::string buffer;
  t.Titulo = xml::text(xml::required_child(entry, tela ? "Titulo" : "Descricao"));
  if (tela) {
    if (xml::Node r = xml::child(entry, "Repeticoes")) {
      Variant v(xml::text(r));
      if (is_numeric(v)) t.Repeticoes = to_int16(v);
    }
  }
  t.Exibir = !equal_ignoring_case(xml::text_view(xml::required_child(entry, "Exibir"), buffer), "false");
  if (xml::Node c = xml::child(entry, "Conteudo")) t.conteudo = xml::text(c);
  t.Existe = true;
  return t;
}

std::string generic_links_from(const xml::Document& doc, bool tela, std::string_view codigo) {
  // The family base of the asked code: up to its first "-", or all of it.
  const size_t asked_dash = char_position(codigo, '-');
  const std::string_view base = asked_dash > 0 ? codigo.substr(0, prefix_bytes(codigo, asked_dash - 1)) : codigo;
  const bool underscore_late = char_position(codigo, '_', 12) > 0;
  std::string out;
  xml::for_each_element(doc.document(), entry_tag(tela), [&](xml::Node n) {
    const std::string code = xml::text(xml::required_child(n, "Codigo"));
    const size_t p = char_position(code, '-');
    const std::string exibir = xml::text(xml::required_child(n, "Exibir"));
    if (exibir == "false") return true;  // case-sensitive here, unlike CarregaTela
    xml::Node link = xml::child(n, "LinkGenerico");
    if (!link) return true;
    bool qualifies = equal_ignoring_case(code, codigo);
    if (!qualifies && p > 0) {
      std::string prefix = code.substr(0, prefix_bytes(code, p - 1));
      if (underscore_late) prefix += '_';
      qualifies = equal_ignoring_case(prefix, base);
    }
    if (!qualifies) return true;
    out += code;
    out += ',';
    out += xml::text(xml::required_child(n, "Descricao"));
    out += ',';
    out += xml::text(xml::required_child(n, "Titulo"));
    out += ',';
    out += exibir;
    out += ',';
    if (xml::Node c = xml::child(n, "Conteudo")) {
      out += xml::text(c);
      out += ',';
    }
    out += xml::text(link);
    out += ';';
    return true;
  });
  return out;
}

std::string destinations_from(const xml::Document& doc, std::string_view texto) {
  std::string list;
  xml::for_each_element(doc.document(), "Tela", [&](xml::Node n) {
    const std::string destino = xml::text(xml::required_child(n, "Destino"));
    const std::string code = xml::text(xml::required_child(n, "Codigo"));
    if (code.find(texto) == std::string::npos) return true;
    if (!is_numeric(Variant(destino))) return true;
    if (!equal_ignoring_case(xml::text(xml::required_child(n, "Exibir")), "true")) return true;
    list += trim(destino);
    list += ',';
    return true;
  });
  if (list.empty()) return "";
  list.pop_back();
  return "(" + list + ")";
}

std::string levels_from(const xml::Document& doc, std::string_view prefixo) {
  std::string out;
  int k = 0;
  std::string buffer;
  xml::for_each_element(doc.document(), "Codigo", [&](xml::Node c) {
    const std::string_view code = xml::text_view(c, buffer);
    if (code.empty()) return true;
    const size_t n = char_count(code);
    const bool qualifies = code.substr(0, prefix_bytes(code, n - 1)) == prefixo ||
                           (n >= 2 && code.substr(0, prefix_bytes(code, n - 2)) == prefixo);
    if (!qualifies) return true;
    xml::Node entry = xml::parent(c);
    xml::Node second = xml::child_at(entry, 1);
    xml::Node fifth = xml::child_at(entry, 4);
    if (!second || !fifth) throw Error(kErrObjectNotSet);
    out += std::to_string(++k);
    out += '#';
    out += xml::text(second);
    out += '#';
    out += xml::text(fifth);
    out += '|';
    return true;
  });
  if (out.empty()) throw Error(kErrInvalidCall, "Nenhum nível configurado para " + std::string(prefixo));
  out.pop_back();
  return out;
}

// --- look-ups, each on a freshly loaded document ---

Tela CarregaTela(bool tela, std::string_view codigo, std::string_view /*caminho*/, int /*unused*/) {
  auto doc = loaded_aplicacao();
  if (!doc) {
    Tela t;
    t.Titulo = std::string(codigo);
    return t;
  }
  return tela_from(*doc, tela, codigo);
}

std::string CarregaTelaGenerico(bool tela, std::string_view codigo) {
  auto doc = loaded_aplicacao();
  if (!doc) return "";
  return generic_links_from(*doc, tela, codigo);
}

std::string RetornaDestinosPorCodigo(std::string_view texto) {
  try {
    auto doc = loaded_aplicacao();
    if (!doc) return "";
    return destinations_from(*doc, texto);
  } catch (...) {
    return "";
  }
}

std::string RetornaNiveisConfiguracao(std::string_view prefixo) {
  auto doc = loaded_aplicacao();
  if (!doc) throw Error(kErrObjectNotSet, "O documento de configuração de telas não foi carregado");
  return levels_from(*doc, prefixo);
}

bool existe_comando_exibido(std::string_view codigo) {
  auto doc = loaded_aplicacao();
  if (!doc) return false;
  bool found = false;
  std::string buffer;
  xml::for_each_element(doc->document(), "Comando", [&](xml::Node n) {
    if (!equal_ignoring_case(xml::text_view(xml::required_child(n, "Codigo"), buffer), codigo)) return true;
    // A hidden twin does not end the walk: a later one may be shown.
    found = equal_ignoring_case(xml::text_view(xml::required_child(n, "Exibir"), buffer), "true");
    return !found;
  });
  return found;
}

}  // namespace lumetra
