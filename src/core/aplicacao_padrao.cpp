// The built-in default screen-configuration document, built afresh on every
// request: the fixed catalogue (aplicacao_padrao_catalogo.cpp) written out in
// document order, with five parts generated from the warehouse inserted where
// the catalogue hosts them: the revenue-level chains (twice), the payroll-item
// settings and the staff screens of every personnel database, and one screen
// per managing unit of the financial area.
//
// The text is one line of elements; every value goes through the XML text
// escaper, so a name from the warehouse holding "&" or "<" cannot break it.
#include <string>
#include <vector>

#include "core/aplicacao_padrao_catalogo.h"
#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/textos_verbas.h"
#include "platform/variant/text_functions.h"
#include "services/funcoes.h"
#include "services/option_lists.h"

namespace lumetra {

namespace {

// Accumulates the one-line document, each tag preceded by its indentation.
class XmlWriter {
 public:
  explicit XmlWriter(int level = 0) : level_(level) {}

  void open(const char* tag) {
    indent();
    out_ += '<';
    out_ += tag;
    out_ += '>';
    ++level_;
  }
  void close(const char* tag) {
    --level_;
    indent();
    out_ += "</";
    out_ += tag;
    out_ += '>';
  }
  void element(const char* tag, std::string_view text) {
    indent();
    out_ += '<';
    out_ += tag;
    out_ += '>';
    append_xml_text_escaped(out_, text);
    out_ += "</";
    out_ += tag;
    out_ += '>';
  }
  void raw(std::string_view text) { out_ += text; }
  int level() const { return level_; }
  std::string& text() { return out_; }

 private:
  void indent() { out_.append(static_cast<size_t>(level_) * 2, ' '); }
  std::string out_;
  int level_;
};

// The child elements of each Comando layout, in order: c Codigo, d Descricao,
// t Titulo, x Exibir, o Conteudo, l LinkGenerico, s SubComandos, m a field
// Comando standing directly inside, T the command's screen.
const char* comando_children(Layout l) {
  switch (l) {
    case Layout::A: return "cdxsT";
    case Layout::B: return "cdtxos";
    case Layout::C: return "ctdxosT";
    case Layout::D: return "ctdxos";
    case Layout::E: return "ctdxo";
    case Layout::F: return "cdxT";
    case Layout::G: return "cdx";
    case Layout::H: return "cdtxosT";
    case Layout::I: return "cdtxolsT";
    case Layout::J: return "cdxs";
    case Layout::K: return "cdxsmmT";
    case Layout::Field: return "cdx";
    default: return "";
  }
}

bool is_tela(Layout l) { return l == Layout::Tela || l == Layout::TelaLeaf || l == Layout::TelaRevenue; }

const char* flag(bool b) { return b ? "true" : "false"; }

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    parts.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) return parts;
    start = p + 1;
  }
}

// Piece `i` of a split entry; error 9 when the entry has fewer pieces (a
// name holding "|" splits its entry).
std::string part(const std::vector<std::string>& parts, size_t i) {
  if (i >= parts.size()) throw Error(kErrSubscript);
  return parts[i];
}

// The module's Funcoes, pointed at the module connection settings, for the
// look-ups that feed the generated parts.
Funcoes& lookup_funcoes() {
  Funcoes& f = module_funcoes();
  const ModuleConnection& s = module_connection();
  f.strConn = s.server;
  f.strData = s.database;
  return f;
}

void write_tela_fields(XmlWriter& w, std::string_view codigo, std::string_view titulo, std::string_view destino,
                       std::string_view repeticoes, bool exibir) {
  w.element("Codigo", codigo);
  w.element("Titulo", titulo);
  w.element("Destino", destino);
  w.element("Repeticoes", repeticoes);
  w.element("Exibir", flag(exibir));
}

void write_closing_tela(XmlWriter& w) {
  w.open("Tela");
  write_tela_fields(w, "", "", "", "0", false);
  w.element("SubTelas", "");
  w.close("Tela");
}

// --- the generators ---

// The revenue-level chain for `prefixo`: one Tela per level, each in the
// SubTelas of the one before; "" when there are no levels.
std::string MontaSubTelasReceita(const Variant& prefixo) {
  const std::string levels = BuscaEstruturaNiveisReceita(lookup_funcoes());
  if (trim(levels).empty()) return "";
  const std::string prefix = to_text(prefixo);
  const std::vector<std::string> entries = split(levels, '|');
  XmlWriter w;
  for (size_t p = 1; p <= entries.size(); ++p) {
    const std::string name = part(split(entries[p - 1], '#'), 1);
    w.open("SubTelas");
    w.open("Tela");
    write_tela_fields(w, "Tela_" + prefix + std::to_string(p), "Receita por " + name,
                      "Quarvela.Web.CP.ReceitaCategoria.ReceitaCategoriaNivel" + std::to_string(p), "0", true);
  }
  for (size_t p = 0; p < entries.size(); ++p) {
    w.close("Tela");
    w.close("SubTelas");
  }
  return std::move(w.text());
}

// "OWNER#database|" entries of the personnel databases, the empty piece
// after the last "|" left out; empty when there are none.
std::vector<std::vector<std::string>> personnel_databases() {
  const std::string list = RetornaTodosDatabases(lookup_funcoes(), "1");
  std::vector<std::vector<std::string>> out;
  if (trim(list).empty()) return out;
  std::vector<std::string> pieces = split(list, '|');
  pieces.pop_back();
  for (const std::string& p : pieces) out.push_back(split(p, '#'));
  return out;
}

struct PayrollItem {
  const char* codigo;  // followed by the database's position
  const char* descricao;
  const char* titulo;  // nullptr: as Descricao
  const char* conteudo;
};

constexpr PayrollItem kPayrollItems[] = {
    {"VerbaDescontosCd", "Tela_VerbaDescontos - Folha Mensal - Código", "1156", "1156"},
    {"VerbaDescontos13Cd", "Tela_VerbaDescontos - Folha Décimo Terceiro - Código", "1156", "1156"},
    {"VerbaDescontosDs", "Tela_VerbaDescontos - Descrição", nullptr, kTextoDescontos},
    {"VerbaLiquidoDs", "Tela_VerbaLíquido - Descrição", nullptr, kTextoLiquido},
};

constexpr const char* kStaffSuffixes[] = {
    "_ServidoresEfetivos", "_ServidoresComissionados", "_ServidoresEstagiarios",   "_ServidoresTemporarios",
    "_TipoAtoAdimissao",   "_TipoAtoNomeacao",         "_TipoAtoExoneracao",       "_TipoAtoDetalhamentoCargo",
    "_TipoAtoCessao",
};

// The payroll-item settings: per personnel database, a Comando holding its
// four payroll items and the download switch.
std::string MontaComandosVerbasFolha() {
  XmlWriter w;
  size_t i = 0;
  for (const std::vector<std::string>& db : personnel_databases()) {
    const std::string owner = part(db, 0);
    const std::string name = part(db, 1);
    const std::string title = "Tela_" + name + " - " + owner;
    w.open("Comando");
    w.element("Codigo", name);
    w.element("Titulo", title);
    w.element("Descricao", title);
    w.element("Exibir", "true");
    w.element("Conteudo", "");
    w.open("SubComandos");
    for (const PayrollItem& item : kPayrollItems) {
      w.open("Comando");
      w.element("Codigo", item.codigo + std::to_string(i));
      w.element("Descricao", item.descricao);
      w.element("Titulo", item.titulo ? item.titulo : item.descricao);
      w.element("Exibir", "true");
      w.element("Conteudo", item.conteudo);
      w.element("SubComandos", "");
      w.close("Comando");
    }
    w.open("Comando");
    w.element("Codigo", "SubComando_GestaoPessoasPermiteDownloadBD");
    w.element("Titulo", "Permitir Download de banco de dados ?");
    w.element("Descricao", "Permitir Download de banco de dados ?");
    w.element("Exibir", "true");
    w.element("Conteudo", "1");
    w.close("Comando");
    w.close("SubComandos");
    w.close("Comando");
    ++i;
  }
  return std::move(w.text());
}

// The staff-screen chains: nine nested screens per personnel database.
Variant MontaTelasServidores() {
  XmlWriter w;
  constexpr size_t n = std::size(kStaffSuffixes);
  for (const std::vector<std::string>& db : personnel_databases()) {
    const std::string name = part(db, 1);
    for (size_t k = 0; k < n; ++k) {
      const std::string_view suffix = kStaffSuffixes[k];
      w.open("Tela");
      write_tela_fields(w, "Tela_" + name + std::string(suffix), "0", "", suffix == "_TipoAtoAdimissao" ? "" : "0", true);
      if (k + 1 < n) w.open("SubTelas");
    }
    for (size_t k = 0; k < n; ++k) {
      if (k > 0) w.close("SubTelas");
      w.close("Tela");
    }
  }
  return Variant(std::move(w.text()));
}

// The unit chain from position `indice` of `lista` (entries "code#name#db",
// the last piece empty): each unit's Tela holds the next one in its SubTelas.
// Positions are 8-bit: a step to position 256 is error 6.
std::string MontaTelaPadrao(const std::vector<std::string>& lista, uint8_t indice) {
  const size_t units = lista.empty() ? 0 : lista.size() - 1;
  XmlWriter w;
  size_t opened = 0;
  for (size_t n = indice;; ++n) {
    if (n > 255) throw Error(kErrOverflow);
    const std::vector<std::string> unit = split(part(lista, n), '#');
    const std::string code = part(unit, 0);
    w.open("Tela");
    write_tela_fields(w, "Tela_" + part(unit, 2) + "_" + code, part(unit, 1), code, "0", true);
    ++opened;
    if (n + 1 >= units) {
      w.element("SubTelas", "");
      break;
    }
    w.open("SubTelas");
  }
  for (size_t k = 0; k < opened; ++k) {
    if (k > 0) w.close("SubTelas");
    w.close("Tela");
  }
  return std::move(w.text());
}

// The managing-unit command, or "" when the financial area has no units.
std::string MontaComandoUnidadesGestoras() {
  const std::string list = BuscaTdasUgsFinanceira(lookup_funcoes());
  if (trim(list).empty()) return "";
  const std::vector<std::string> units = split(list, '|');
  XmlWriter w(1);
  w.open("Comando");
  w.element("Codigo", "Comando_Unidades_Gestoras");
  w.element("Descricao", "Unidades Gestoras");
  w.element("Exibir", "true");
  w.open("SubComandos");
  w.open("Comando");
  w.element("Codigo", "SubComando_Unidades_Gestoras");
  w.element("Descricao", "Unidades Gestoras");
  w.element("Exibir", "true");
  w.element("SubComandos", "");
  w.raw(MontaTelaPadrao(units, 0));
  w.close("Comando");
  w.close("SubComandos");
  write_closing_tela(w);
  w.close("Comando");
  return std::move(w.text());
}

// --- assembly ---

class CatalogueWriter {
 public:
  CatalogueWriter(std::span<const CatalogueEntry> rows, XmlWriter& w) : rows_(rows), w_(w) {}

  // Writes the top-level entries (depth 0) in order.
  void write_all() {
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].depth == 0) write(i);
    }
  }

 private:
  // The rows one depth below row i, up to the next row at i's depth or above.
  std::vector<size_t> children(size_t i) const {
    std::vector<size_t> out;
    for (size_t j = i + 1; j < rows_.size() && rows_[j].depth > rows_[i].depth; ++j) {
      if (rows_[j].depth == rows_[i].depth + 1) out.push_back(j);
    }
    return out;
  }

  void write(size_t i) {
    const CatalogueEntry& e = rows_[i];
    const std::vector<size_t> kids = children(i);
    if (is_tela(e.layout)) {
      w_.open("Tela");
      write_tela_fields(w_, e.codigo, e.texto, e.destino, "0", e.exibir);
      if (e.layout == Layout::Tela) {
        w_.open("SubTelas");
        for (size_t k : kids) write(k);
        w_.close("SubTelas");
      } else if (e.layout == Layout::TelaRevenue) {
        w_.raw(MontaSubTelasReceita(Variant(e.revenue_prefix)));
      }
      w_.close("Tela");
      return;
    }
    w_.open("Comando");
    size_t next_field = 0;
    for (const char* c = comando_children(e.layout); *c; ++c) {
      switch (*c) {
        case 'c': w_.element("Codigo", e.codigo); break;
        case 'd': w_.element("Descricao", e.texto); break;
        case 't': w_.element("Titulo", e.titulo ? e.titulo : e.texto); break;
        case 'x': w_.element("Exibir", flag(e.exibir)); break;
        case 'o': w_.element("Conteudo", e.conteudo ? e.conteudo : e.texto); break;
        case 'l': w_.element("LinkGenerico", kCatalogueLink); break;
        case 's':
          w_.open("SubComandos");
          for (size_t k : kids) {
            if (!is_tela(rows_[k].layout) && rows_[k].layout != Layout::Field) write(k);
          }
          if (e.layout == Layout::K) {
            w_.raw(MontaComandosVerbasFolha());
            w_.raw(to_text(MontaTelasServidores()));
          }
          w_.close("SubComandos");
          break;
        case 'm':
          while (next_field < kids.size() && rows_[kids[next_field]].layout != Layout::Field) ++next_field;
          if (next_field < kids.size()) write(kids[next_field++]);
          break;
        case 'T':
          for (size_t k : kids) {
            if (is_tela(rows_[k].layout)) {
              write(k);
              break;
            }
          }
          break;
      }
    }
    w_.close("Comando");
  }

  std::span<const CatalogueEntry> rows_;
  XmlWriter& w_;
};

}  // namespace

Variant MontaAplicacaoPadrao() {
  XmlWriter w;
  w.raw("<?xml version=\"1.0\"?>");
  w.raw("<Aplicacao xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
  w.element("Nome", "Quarvela");
  w.open("Comandos");
  CatalogueWriter(aplicacao_catalogue(), w).write_all();
  w.raw(MontaComandoUnidadesGestoras());
  w.close("Comandos");
  w.raw("</Aplicacao>");
  return Variant(std::move(w.text()));
}

}  // namespace lumetra
