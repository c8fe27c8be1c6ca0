// The navigation history: the history text is parsed into levels, each level
// into a row of the report-table model, under the column heads of the
// product's page family, and rendered by the table like any report.
#include "services/navigation_history.h"

#include <memory>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/history_columns.h"

namespace lumetra {

namespace {

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  // An empty search text matches at every position and would loop without end. rewrite_link relies
  // on this guard, because its search texts stay empty until a link supplies them. The search
  // resumes after the inserted text, so replacing &nivel=1 by &nivel=12 does not match its own
  // result.
  if (from.empty()) return;
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "ção" has five bytes but
// counts as 3.
size_t characters(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The texts a call's links carry over from one level to the next.
struct LinkState {
  // One instance serves all levels of a call, so a link that lacks one of these parameters is
  // rewritten with the value of an earlier level. Each text includes its "&name=" part.
  std::string department_search, department_replacement, level_search, level_replacement;
};

// The last parameter of a location.href='...' link carries the closing quote: 2' becomes 2.
// Without a quote, npos keeps the whole value.
std::string cut_at_quote(std::string_view v) { return std::string(v.substr(0, v.find('\''))); }

// The level's link rewritten to lead back to that level.
std::string rewrite_link(std::string link, int16_t tpProduto, LinkState& st) {
  bool last_level = false;
  // For other products the four texts stay empty and their replacements below do nothing. The
  // views point into `link`, so it must not change until the loop has copied the values out.
  if (tpProduto == 4) {
    for (std::string_view pair : split(link, "&")) {
      std::vector<std::string_view> elements = split(pair, "=");
      for (size_t i = 0; i < elements.size(); ++i) {
        std::string_view e = elements[i];
        if (e == "ultimonivel") {
          last_level = true;
          continue;
        }
        if (e != "cdlothist" && e != "cdlot" && e != "nivelhist" && e != "nivel") continue;
        // A parameter name with no "=" after it, such as a bare "&nivel", raises a subscript error
        // that ends the whole call.
        if (i + 1 >= elements.size()) throw Error(kErrSubscript);
        std::string_view v = elements[i + 1];
        if (e == "cdlothist") st.department_replacement = "&cdlot=" + std::string(v);
        if (e == "cdlot") st.department_search = "&cdlot=" + std::string(v);
        if (e == "nivelhist") st.level_replacement = "&nivel=" + cut_at_quote(v);
        if (e == "nivel") st.level_search = "&nivel=" + cut_at_quote(v);
      }
    }
  }
  // With cdlot=7, cdlothist=5, nivel=3 and nivelhist=2, "&cdlot=7" becomes "&cdlot=5" here and
  // "&nivel=3" becomes "&nivel=2" further down. The "=" in the search text keeps "&nivelhist="
  // untouched.
  replace_all(link, st.department_search, st.department_replacement);
  link = IncrementaVisao(link, -1);
  if (last_level) link = IncrementaVisao(link, -1);
  replace_all(link, st.level_search, st.level_replacement);
  replace_all(link, "&numpaghist=", "&numpag=");
  return link;
}

struct CellContext {
  int16_t tpProduto, item, tipoArquivo, visao2Receitas;
};

// The alignment a product's page family fixes for a position, or nullptr.
const char* fixed_alignment(int16_t tpProduto, int16_t item, size_t position) {
  if (tpProduto == 4 && (item == 3 || item == 8)) {
    if (position == 0) return "center";
    if (position == 1) return "left";
  }
  if (tpProduto == 4 && item == 7) {
    static const char* const kAlign[] = {"center", "right", "left", "left", "left", "right", "left", "right"};
    if (position < 8) return kAlign[position];
  }
  if (tpProduto == 4 && item == 9) {
    if (position == 0) return "left";
    if (position <= 6) return "center";
  }
  if (tpProduto == 3 && (item == 20 || item == 21)) {
    if (position == 0) return "left";
    if (position == 1) return "center";
    if (position <= 5) return "left";
  }
  // Positions outside the lists above keep the alignment that cell_string has already chosen.
  return nullptr;
}

std::string cell_string(std::string_view part, size_t position, const CellContext& c) {
  std::string text(part);
  // Only the first "::" separates the label, so "a::b::c" shows "b::c".
  size_t sep = text.find("::");
  if (sep != std::string::npos) {
    text = text.substr(sep + 2);
    if (starts_with(text, "SubCategoria Econômica")) replace_all(text, "SubCategoria Econômica", "Origem");
    if (starts_with(text, "Fonte")) replace_all(text, "Fonte", "Espécie");
  }
  // Later rules win: the position gives a default, an amount goes right, and a fixed alignment
  // overrides both. For product 4, item 7, "R$ 10" at position 2 therefore ends up left.
  std::string align = position == 0 ? "left" : "center";
  if (starts_with(text, "R$ ")) align = "right";
  if (const char* fixed = fixed_alignment(c.tpProduto, c.item, position)) align = fixed;
  // Measured before escaping, so the character references that escaping adds do not count towards
  // the 100.
  if (characters(text) > 100) align += "||style=\"white-space:normal;\"";
  if (c.tpProduto == 1) replace_all(text, "*", "");
  std::string shown;
  if (c.tipoArquivo == 1 || c.tipoArquivo == 3) {
    // A spreadsheet text formula; quotes inside it are doubled.
    replace_all(text, "\"", "\"\"");
    shown = "=\"" + html_escape_keeping_entities(text) + "\"";
  } else {
    shown = html_escape_keeping_entities(text);
  }
  // The text cannot contain "|", because the caller split the level on it. The first "||"
  // therefore marks the end of the text, which the title-row branch of MontaHistoricoNavegacao
  // depends on.
  std::string out = shown + "||" + align;
  // Applies to product 2 with item 1, and to item 2 of any product. The cell is hidden instead of
  // left out, so the row keeps its cell count.
  if (c.visao2Receitas != 0 && position == 2 && ((c.tpProduto == 2 && c.item == 1) || c.item == 2)) {
    out += "||style=display:none;";
  }
  return out;
}

// A relative link. A "'" is allowed (the history's own links carry one after
// a level number, and the row writes the link escaped inside its script
// string), but not where the link is script itself (`in_script`); a ";" only
// there (the row reads a plain link with ";" as a list).
bool is_relative_link(std::string_view link, bool in_script) {
  // Browsers read both prefixes as the start of another host's address.
  if (starts_with(link, "//") || starts_with(link, "/\\")) return false;
  for (char ch : link) {
    // Unsigned, so that the bytes of accented UTF-8 letters are not taken for control characters.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F || (in_script && ch == '\'') || ch == '"' || ch == '\\' || ch == '<' || ch == '>' ||
        ch == '`' || (!in_script && ch == ';')) {
      return false;
    }
  }
  // A colon ahead of any "/", "?" or "#" would end a scheme: "abc:x" is refused, while "p?t=10:30"
  // passes. An empty link passes too.
  size_t p = link.find_first_of(":/?#");
  return p == std::string_view::npos || link[p] != ':';
}

}  // namespace

bool is_component_link(std::string_view link) {
  constexpr std::string_view kScript = "location.href='";
  if (starts_with(link, kScript)) {
    std::string_view rest = link.substr(kScript.size());
    size_t end = rest.find('\'');
    if (end == std::string_view::npos) return false;
    std::string_view after = rest.substr(end + 1);
    // Nothing but one ";" may follow the closing quote: location.href='p?a=1'; passes, but further
    // script after it is refused.
    return (after.empty() || after == ";") && is_relative_link(rest.substr(0, end), true);
  }
  return is_relative_link(link, false);
}

std::string MontaHistoricoNavegacao(Funcoes&, int16_t tpProduto, const std::string& Historico, int16_t item,
                                    const std::string& Ano, const std::string& /*AnoDiario*/,
                                    const std::string& TipoServidor, int16_t tipoArquivo, int16_t visao2Receitas,
                                    int16_t IdSituacaoEmergencia) {
  if (Historico.find_first_not_of(' ') == std::string::npos) return "";
  // The liquidation column's screen entry (shown also when the document has
  // no such entry).
  bool liquidacao = CarregaTela(false, "Campo_Em_Liquidacao").Exibir;

  tabela table;
  table.id = "tbHistorico||style=\"margin-bottom:15px;\"";
  auto header = std::make_shared<Cabecalho>();
  header->colunasAgrupadoNome.emplace();
  header->colunasNome.emplace();
  int16_t origin = lc_navigation_origin();
  // Replaced before both the column inputs and the cell context are built, so heads and cells
  // follow the same item.
  if (origin >= 1 && origin <= 4) item = origin;
  HistoryColumnInputs columns{tpProduto, item, Historico, Ano, TipoServidor, visao2Receitas, IdSituacaoEmergencia,
                              liquidacao};
  if (!fill_history_columns(*header, columns)) return "";
  table.CabecalhoTabela = header;
  header->tabelaTitulo = "Histórico de Navegação";

  CellContext context{tpProduto, item, tipoArquivo, visao2Receitas};
  LinkState links;
  for (std::string_view level : split(Historico, "<br />")) {
    std::vector<std::string_view> parts = split(level, "|");
    // The type needs its qualified name because the parameter `item` hides it.
    auto row = std::make_shared<lumetra::item>();
    // `position` counts link parts as well, so a cell that follows a link part gets the alignment
    // of the later position.
    for (size_t position = 0; position < parts.size(); ++position) {
      std::string_view part = parts[position];
      // Must be tested before the general "link_" prefix, which it also matches. It restyles only
      // the cells already added, cutting each at its first "||", so earlier alignment and style
      // are dropped.
      if (part == "link_legenda") {
        for (std::string& cell : row->Dados) {
          cell = cell.substr(0, cell.find("||")) +
                 "||center||style=\"border:solid 1px black;\" class=\"Class_TituloRel\"";
        }
      } else if (starts_with(part, "link_")) {
        row->AdicionaHistorico = false;
        std::string link = rewrite_link(std::string(part.substr(5)), tpProduto, links);
        // The check runs on the rewritten link, the text that is actually stored. If a level has
        // several link parts, the last one decides.
        row->URL = is_component_link(link) ? link : "";
      } else {
        row->Dados.push_back(cell_string(part, position, context));
      }
    }
    // A level of fewer than two parts gives no row, which also drops the empty level a final "<br
    // />" can leave. Its link has still updated `links` for the levels after it.
    if (parts.size() >= 2) table.Items.push_back(std::move(row));
  }
  return table.MontaTabela(false, tipoArquivo > 0, true, false);
}

LUMETRA_REGISTER(Funcoes, 2111) {
  using hosting::arg;
  using hosting::opt;
  // The arguments are listed in the function's parameter order after Funcoes. Only tpProduto and
  // Historico are required.
  hosting::ClassBuilder<Funcoes>(info)
      .method("MontaHistoricoNavegacao", &MontaHistoricoNavegacao,
              {arg("tpProduto"), arg("Historico"), opt("item", Variant(int16_t{0})), opt("Ano", Variant("")),
               opt("AnoDiario", Variant("")), opt("TipoServidor", Variant("")),
               opt("tipoArquivo", Variant(int16_t{0})), opt("visao2Receitas", Variant(int16_t{0})),
               opt("IdSituacaoEmergencia", Variant(int16_t{0}))})
      .at(82);
}

}  // namespace lumetra
