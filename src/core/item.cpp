// Body rows of the report tables: the three cell forms (plain, link, nested
// table), the comment mark, the money reading behind the totals row and the
// taxpayer-number layouts. Rows are written by plain concatenation straight
// into the table's text; values the row writes into its own attributes and
// script strings (row id, colour, comment, link, nested id) go through the
// encoders, so ordinary values come out as given and hostile ones stay inert.
#include "core/item.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "core/cell_string.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "core/tabela.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

constexpr std::string_view kCommentMarker = "possuiComentario";
constexpr std::string_view kNoWrapStyle = " style=\"white-space: nowrap;\"";

bool has_money_mark(std::string_view text) {
  for (size_t p = text.find("$ "); p != std::string_view::npos; p = text.find("$ ", p + 1)) {
    if (p > 0 && (text[p - 1] == 'R' || text[p - 1] == 'r')) return true;
  }
  return false;
}

std::string_view trim_blanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The text from its third character on (characters, not bytes).
std::string_view from_third_character(std::string_view s) {
  size_t i = 0;
  for (int skipped = 0; skipped < 2 && i < s.size(); ++skipped) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(i);
}

// An amount written the Brazilian way ("-1.234,56"; "." for thousands, at
// most two decimals after ","), or nothing.
std::optional<Currency> read_brazilian_amount(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t whole = 0;
  for (; i < s.size() && s[i] != ','; ++i) {
    if (s[i] == '.') continue;
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    if (whole > (kMax / Currency::kScale - 10) / 10) throw Error(kErrOverflow);
    whole = whole * 10 + (s[i] - '0');
  }
  int64_t fraction = 0;
  if (i < s.size()) {  // at the ","
    size_t decimals = s.size() - i - 1;
    if (decimals > 2) return std::nullopt;
    for (size_t k = i + 1; k < s.size(); ++k) {
      if (s[k] < '0' || s[k] > '9') return std::nullopt;
      fraction = fraction * 10 + (s[k] - '0');
    }
    fraction *= decimals == 1 ? 1000 : decimals == 2 ? 100 : 0;
  }
  int64_t scaled = whole * Currency::kScale + fraction;
  return Currency::from_scaled(negative ? -scaled : scaled);
}

// Writes pieces whose total length is known into the end of a text: the
// text grows once and each piece is copied into place.
class PieceWriter {
 public:
  PieceWriter(std::string& out, size_t length) {
    const size_t at = out.size();
    out.resize(at + length);
    p_ = out.data() + at;
  }
  void put(std::string_view s) {
    if (s.empty()) return;  // an empty view may have no data at all
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }

 private:
  char* p_;
};

// The attribute text of a body cell with every comment marker removed.
std::string without_marker(std::string_view attributes) {
  std::string out;
  size_t start = 0;
  for (size_t p = attributes.find(kCommentMarker); p != std::string_view::npos;
       p = attributes.find(kCommentMarker, start)) {
    out.append(attributes.substr(start, p - start));
    start = p + kCommentMarker.size();
  }
  out.append(attributes.substr(start));
  return out;
}

// Whether `s` reads the same after script and attribute escaping (a colour
// such as "#F5F5F5"): letters, digits and "#" only.
bool plain_word(std::string_view s) {
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#')) return false;
  }
  return true;
}

// A row's link as a script string in the link. Rows of one table link to
// one base and keys and differ in the values after the last "&", so the
// escaped text before that "&" is kept on the thread and reused while the
// next link starts the same. An "&" escapes by what follows it up to the
// next character that is no letter or digit, so the text before an "&"
// escapes alike whatever comes after that "&".
void append_link_target(std::string& to, std::string_view link) {
  thread_local std::string head;     // the link up to and including its last "&"
  thread_local std::string escaped;  // the text before that "&", escaped
  const size_t last = link.rfind('&');
  if (last == std::string_view::npos || last < 16) {
    append_js_string_in_link(to, link);
    return;
  }
  const std::string_view start = link.substr(0, last + 1);
  if (start != head) {
    head.assign(start);
    escaped.clear();
    append_js_string_in_link(escaped, link.substr(0, last));
  }
  to += escaped;
  append_js_string_in_link(to, link.substr(last));
}

// The table id as the row writes it, escaped for the row's attribute and
// for the link's script string: the same for every row of a table, so it
// is kept on the thread while the next row's table id is the same. (Only
// an id without "&" is written apart from its row suffix in the link.)
struct EscapedId {
  std::string id, in_attribute, in_link;
};
const EscapedId& escaped_id(const std::string& idTabela) {
  thread_local EscapedId kept;
  thread_local bool made = false;
  if (!made || kept.id != idTabela) {
    made = false;
    kept.id = idTabela;
    kept.in_attribute.clear();
    append_html_escaped(kept.in_attribute, idTabela);
    kept.in_link.clear();
    append_js_string_in_link(kept.in_link, idTabela);
    made = true;
  }
  return kept;
}

// Digits of `s`, without leading zeros.
std::string significant_digits(std::string_view s) {
  std::string d;
  for (char c : s) {
    if (c >= '0' && c <= '9' && !(d.empty() && c == '0')) d.push_back(c);
  }
  return d;
}

bool has_digit(std::string_view s) { return s.find_first_of("0123456789") != std::string_view::npos; }

// Lays `digits` into `mask` ("0" a digit, anything else kept): zero-filled on
// the left, extra leading digits in front of the first group.
std::string apply_mask(const std::string& digits, std::string_view mask) {
  size_t slots = 0;
  for (char c : mask) slots += c == '0';
  std::string padded = digits.size() >= slots ? digits : std::string(slots - digits.size(), '0') + digits;
  size_t extra = padded.size() - slots;
  std::string out = padded.substr(0, extra);
  size_t next = extra;
  for (char c : mask) out.push_back(c == '0' ? padded[next++] : c);
  return out;
}

}  // namespace

item::CellValue item::money_value(int16_t Coluna, Currency& amount) const {
  if (Coluna > static_cast<int32_t>(Dados.size())) return CellValue::Empty;
  if (Coluna < 1) throw Error(kErrSubscript);
  const std::string& cell = Dados[Coluna - 1];
  if (cell.empty()) throw Error(kErrSubscript);
  std::string_view text = cell_text(cell);
  if (trim_blanks(text).empty()) return CellValue::Blank;
  if (has_money_mark(text)) {
    if (auto read = read_brazilian_amount(trim_blanks(from_third_character(text)))) {
      amount = *read;
      return CellValue::Amount;
    }
  }
  return CellValue::NotMoney;
}

Variant item::RetornaValor(int16_t Coluna) const {
  Currency amount;
  switch (money_value(Coluna, amount)) {
    case CellValue::Empty: return Variant();
    case CellValue::Blank: return Variant("ignorar");
    case CellValue::NotMoney: return Variant("naonumero");
    case CellValue::Amount: break;
  }
  return Variant(amount);
}

bool item::ExisteColunaAcumulativa() const {
  for (const std::string& cell : Dados) {
    if (cell.empty()) throw Error(kErrSubscript);
    if (has_money_mark(cell_text(cell))) return true;
  }
  return false;
}

uint8_t item::RetornaQuantidadeColunasAPartirdoItem() const {
  for (const std::string& cell : Dados) {
    if (cell.empty()) throw Error(kErrSubscript);
  }
  if (Dados.size() > 255) throw Error(kErrOverflow);
  return static_cast<uint8_t>(Dados.size());
}

item::LinkForm item::link_form(std::string_view link) {
  // Only the link's own text counts: its base and keys. A value (after "="
  // up to the next "&") may be a visitor's, which the host carried into
  // URLLink or the report wrote from a filter, so it never picks the form.
  std::string own;
  own.reserve(link.size());
  for (size_t i = 0; i < link.size(); ++i) {
    own.push_back(link[i]);
    if (link[i] == '=') {
      size_t next = link.find('&', i + 1);
      if (next == std::string_view::npos) break;
      i = next - 1;
    }
  }
  if (own.find("location.href") != std::string::npos) return LinkForm::Script;
  return own.find(';') != std::string::npos ? LinkForm::List : LinkForm::Plain;
}

std::string item::MontaItem(const std::string& idTabela, int32_t parLinha, bool parArquivo) {
  std::string out;
  append_html(out, idTabela, parLinha, parArquivo);
  return out;
}

void item::append_html(std::string& out, const std::string& idTabela, int32_t parLinha, bool parArquivo) {
  const size_t mark = out.size();
  // The row id is idTabela + "_parLinha" + N; the suffix needs no escaping in
  // any encoder, so it is written after the escaped table id, never built.
  char number[16];
  std::string_view row_suffix(number, static_cast<size_t>(std::to_chars(number, number + sizeof number, parLinha).ptr - number));
  auto append_row_suffix = [&](std::string& to) {
    to += "_parLinha"sv;
    to += row_suffix;
  };
  try {
    const EscapedId& id = escaped_id(idTabela);
    out += "<tr id=\""sv;
    out += id.in_attribute;
    append_row_suffix(out);
    out += "\" bgcolor=\""sv;
    append_html_escaped(out, LineColor);
    out += "\" Class=\"Class_Relatorio\" onmouseover=\"mudar_cor_over(this);\" onmouseout=\"mudar_cor_out(this,'"sv;
    if (plain_word(LineColor)) {
      out += LineColor;
    } else {
      out += js_string_in_attr(LineColor);
    }
    out += "');\">"sv;

    std::string comment_mark;
    if (!Auxiliar.empty()) {
      // The comment may hold character references ("13&#47;2020"): they
      // show as their characters; anything else is escaped.
      comment_mark = "<span title='";
      comment_mark += html_escape_keeping_entities(Auxiliar);
      comment_mark += "'>&nbsp;*&nbsp;</span>"sv;
    }

    // The link's start tag is the same in every cell of the row: the first
    // cell writes it, the others copy it from there.
    std::string child_id;
    if (TabelaFilha) child_id = TabelaFilha->id;
    const bool linked = TabelaFilha || !URL.empty();
    auto write_link_start = [&](std::string& to) {
      if (TabelaFilha) {
        to += "<a href='#' onclick='MostraTela(\""sv;
        to += js_string_in_attr(child_id);
        to += "\");return false;'>"sv;
        return;
      }
      to += "<a href=\"javascript:"sv;
      if (AdicionaHistorico) {
        to += "IncluirHistorico('"sv;
        // An "&" is escaped by what follows it, so only a table id without
        // one can be written apart from its suffix.
        if (idTabela.find('&') == std::string::npos) {
          to += id.in_link;
          append_row_suffix(to);
        } else {
          std::string row_id = idTabela;
          append_row_suffix(row_id);
          append_js_string_in_link(to, row_id);
        }
        to += "');"sv;
      }
      to += "exibirAguarde();"sv;
      const LinkForm form = Form == LinkForm::FromURL ? link_form(URL) : Form;
      if (form == LinkForm::Script) {
        to += script_in_link(URL);
      } else {
        std::string_view link = URL;
        size_t first = form == LinkForm::List ? link.find(';') : std::string_view::npos;
        if (first != std::string_view::npos) {
          link = link.substr(first + 1);
          link = link.substr(0, link.find(';'));
        }
        to += "montaURLDetalhamentoItem('"sv;
        append_link_target(to, link);
        to += "');"sv;
      }
      to += "\" title=\"Mostrar Detalhes\">"sv;
    };
    size_t link_at = 0;
    size_t link_size = 0;  // 0 until the first cell wrote it

    std::string_view align;  // carries over within the row
    bool aligned = false;
    std::string cleaned;
    for (const std::string& cell : Dados) {
      CellPieces p = split_cell(cell);
      if (p.count == 0) throw Error(kErrSubscript);
      if (p.count >= 2) {
        align = p.align;
        aligned = true;
      }
      std::string_view attributes = p.attributes;
      bool marked = !attributes.empty() && attributes.find(kCommentMarker) != std::string_view::npos;
      if (marked) {
        cleaned = without_marker(attributes);
        attributes = cleaned;
      }
      if (TabelaFilha) {
        out += "<td "sv;
        out += attributes;
        if (attributes.find("white-space: normal") == std::string_view::npos) {
          out += " style=\"white-space: nowrap;\" "sv;
        }
        out += " align=\"center\">"sv;
      }
      // The plain start tag, the link and the rest of the cell have known
      // lengths once the row's first link is written: each cell after it is
      // written in one piece, its link copied from the first.
      const size_t start =
          TabelaFilha ? 0 : 4 + attributes.size() + kNoWrapStyle.size() + (aligned ? 9 + align.size() : 0) + 1;
      const size_t rest = p.text.size() + (linked ? 4 : 0) + (marked ? comment_mark.size() : 0) + 5;
      auto put_start = [&](PieceWriter& w) {
        if (TabelaFilha) return;
        w.put("<td "sv);
        w.put(attributes);
        w.put(kNoWrapStyle);
        if (aligned) {
          w.put(" align=\""sv);
          w.put(align);
          w.put("\""sv);
        }
        w.put(">"sv);
      };
      auto put_rest = [&](PieceWriter& w) {
        w.put(p.text);
        if (linked) w.put("</a>"sv);
        if (marked) w.put(comment_mark);
        w.put("</td>"sv);
      };
      if (linked && link_size == 0) {
        {
          PieceWriter w(out, start);
          put_start(w);
        }
        link_at = out.size();
        write_link_start(out);
        link_size = out.size() - link_at;
        PieceWriter w(out, rest);
        put_rest(w);
      } else {
        PieceWriter w(out, start + (linked ? link_size : 0) + rest);
        put_start(w);
        // Behind the room just made, so the copy never overlaps it.
        if (linked) w.put(std::string_view(out.data() + link_at, link_size));
        put_rest(w);
      }
    }
    out += "</tr>"sv;

    if (TabelaFilha) {
      out += "<tr id='"sv;
      append_html_escaped(out, child_id);
      out += "' style='display:none;'><td colspan='"sv;
      out += std::to_string(Dados.size());
      out += "'>"sv;
      out += TabelaFilha->MontaTabela(true, parArquivo, true, false);
      out += "</td></tr>"sv;
    }
  } catch (...) {
    Error e = current_error();
    out.resize(mark);
    out += "Ocorreu o seguinte erro ao montar o item "sv;
    append_html_escaped(out, idTabela);
    append_row_suffix(out);
    out += ": " + std::to_string(e.number()) + " - ";
    append_html_escaped(out, e.description());
  }
}

std::string item::FormataCPFCNPJ(const std::string& nrCPFCNPJ, int16_t& layoutCPF, int16_t& layoutCNPJ,
                                 int16_t& tipo) const {
  std::string digits = significant_digits(nrCPFCNPJ);
  size_t length = 0;  // digits, leading zeros included
  for (char c : nrCPFCNPJ) length += c >= '0' && c <= '9';
  if (tipo == 2 || length >= 12) {
    if (layoutCNPJ == 2) return "PESSOA JURÍDICA";
    if (!has_digit(nrCPFCNPJ)) return "";
    std::string masked = apply_mask(digits, "00.000.000/0000-00");
    if (layoutCNPJ == 1) return "**" + masked.substr(2, 14) + "**";
    return masked;
  }
  if (layoutCPF == 2) return "PESSOA FÍSICA";
  if (!has_digit(nrCPFCNPJ)) return "";
  std::string masked = apply_mask(digits, "000.000.000-00");
  if (layoutCPF == 1) return "***" + masked.substr(3, 9) + "**";
  return masked;
}

}  // namespace lumetra
