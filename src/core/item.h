// item: one body row of a report table. It holds the row's cell strings,
// its link, its comment and an optional nested table, renders itself to
// HTML for the portal's scripts (mudar_cor_over/out, IncluirHistorico,
// exibirAguarde, montaURLDetalhamentoItem, MostraTela), and answers the
// table's questions for the totals row. It also lays out taxpayer numbers.
// Internal to the component: reports fill it, tabela renders it.
//
// The cell string is "text||align||attributes":
//   text        the cell's content, markup the report built, written as is;
//   align       optional; written as align="..."; a cell without one takes
//               the alignment of the closest earlier cell of the row;
//   attributes  optional; written inside the td start tag as is. The marker
//               "possuiComentario" is removed from it and, when Auxiliar is
//               set, puts a comment mark after the text; "white-space: normal"
//               drops the nowrap style in a row with a nested table.
// The empty text is not a cell string: rendering it fails (error 9).
//
// Not thread-safe; one row per call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant/variant.h"

namespace lumetra {

class tabela;

class item {
 public:
  // The row's cells, one cell string per column.
  std::vector<std::string> Dados;
  // A nested table shown in a hidden row under this row; null for none.
  std::shared_ptr<tabela> TabelaFilha;
  // The row's background colour; the table sets it before each row.
  std::string LineColor;
  // The row's link; empty for none. A link holding "location.href" is script
  // run as it is; one holding ";" links to the text between its first two ";".
  std::string URL;
  // Which of those forms URL takes. FromURL reads it off URL with link_form;
  // a report may also tell it, chosen on its own text before the values.
  enum class LinkForm { FromURL, Script, List, Plain };
  LinkForm Form = LinkForm::FromURL;
  // The form of `link` read off its own text only: its base and keys. The
  // value of each pair (after "=" up to the next "&") is left out, so no
  // visitor's value can turn the link into script or move its target.
  static LinkForm link_form(std::string_view link);
  // Whether a click on the link first records the row in the history.
  bool AdicionaHistorico = true;
  // The comment shown as a tooltip on cells marked "possuiComentario".
  std::string Auxiliar;
  // A row the totals row leaves out (a subtotal or a discount row): it is
  // neither summed nor counted as the first row whose cells set the columns.
  bool excluded_from_totals = false;

  // The money value of cell `Coluna` (from 1): a Currency for an "R$ "
  // amount with at most two decimals, "ignorar" for a blank text,
  // "naonumero" for any other text, Empty past the last cell.
  Variant RetornaValor(int16_t Coluna) const;
  // RetornaValor without making a Variant (the totals row reads every cell):
  // Amount sets `amount`; Blank is "ignorar", NotMoney "naonumero".
  enum class CellValue { Empty, Blank, NotMoney, Amount };
  CellValue money_value(int16_t Coluna, Currency& amount) const;
  // Whether some cell's text holds "R$ " (any case).
  bool ExisteColunaAcumulativa() const;
  // Number of cells; raises 6 past 255 and 9 for an empty cell string.
  uint8_t RetornaQuantidadeColunasAPartirdoItem() const;
  // The row's HTML (and its hidden row when there is a nested table) as row
  // `parLinha` of table `idTabela`; an error comes back as the row's error
  // text instead. `parArquivo` reaches only the nested table.
  std::string MontaItem(const std::string& idTabela, int32_t parLinha, bool parArquivo);
  // A taxpayer number laid out as CPF (000.000.000-00) or CNPJ
  // (00.000.000/0000-00): CNPJ when `tipo` is 2 or the number has 12 or more
  // digits. Layout 0 writes it whole, 1 hides the first and last digits,
  // 2 writes "PESSOA FÍSICA" / "PESSOA JURÍDICA". Characters other than
  // digits are ignored; a text without digits gives "". The by-reference
  // arguments are not changed.
  std::string FormataCPFCNPJ(const std::string& nrCPFCNPJ, int16_t& layoutCPF, int16_t& layoutCNPJ, int16_t& tipo) const;

  // MontaItem appending to `out`; on an error what it wrote is replaced by the
  // row's error text. The table renderer's fast path.
  void append_html(std::string& out, const std::string& idTabela, int32_t parLinha, bool parArquivo);
};

}  // namespace lumetra
