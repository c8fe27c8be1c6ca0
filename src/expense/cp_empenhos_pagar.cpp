// The commitments payable (see cp_empenhos_pagar.h): the list grouped by
// whole calendar due date with its own labels, the detail with its history
// box, and the class's registration as Lumetra.CPEmpenhosPagar. Amounts are
// Currency end to end; a Null amount shows R$ 0,00 and counts 0.
#include "expense/cp_empenhos_pagar.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "expense/commitment_header.h"
#include "platform/variant/text_functions.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Builds two pages from stored procedures: a list of suppliers grouped by due date, and the
// commitments behind one of its lines. Both methods run inside trapped_page, open the connection,
// run their procedure, answer an empty table when it has no row, then walk the recordset once into
// table rows. The small helpers make cells as text, alignment and attributes separated by "||",
// and keep the sums in Currency. The two pages meet in the line's link: the list writes the due
// date into it as text, and the detail keeps the rows whose date converts to exactly that text.
const char* const kReport = "Credor";
constexpr const char* kBold = "style=\"font-weight:bold;white-space: nowrap;\"";

// Each call makes a new item, so a caller may still set its URL before the row goes into the
// table.
std::shared_ptr<item> row_of(std::vector<std::string> cells) {
  auto it = std::make_shared<item>();
  it->Dados = std::move(cells);
  return it;
}

// `rest` must bring its own leading "||": a name N with "||right" becomes the cell N||right.
std::string text_cell(const Variant& v, std::string_view rest) {
  std::string cell;
  append_cell_text(cell, TrataNulo(v));
  cell += rest;
  return cell;
}

// Carries no alignment, because the history box needs the bare text; table rows append "||right"
// themselves.
std::string money_text(const Variant& v) {
  std::string out;
  append_formata_moeda(out, v, 2);
  return out;
}

// A Null amount counts 0.
Currency amount_of(const Variant& v) { return v.is_null() ? Currency{} : to_currency(v); }

// The calendar day of a due date (Null: none).
std::optional<int64_t> day_of(const Variant& v) {
  // A Null date has no day, and two empty optionals compare equal, so consecutive Null rows fall
  // into one group.
  if (v.is_null()) return std::nullopt;
  int y, m, d, hh, mm, ss;
  to_date(v).parts(y, m, d, hh, mm, ss);
  // Packs the day into one number and drops the time: 5 March 2024 at any hour gives (2024 * 100 +
  // 3) * 100 + 5 = 20240305.
  return (static_cast<int64_t>(y) * 100 + m) * 100 + d;
}

// The number of characters of a UTF-8 text.
size_t characters(std::string_view s) {
  size_t n = 0;
  // Counts the bytes that do not continue a character (continuation bytes are 10xxxxxx): "ção" has
  // 5 bytes but counts 3.
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

// Used for the day totals and the grand total; the row gets no URL, so it opens no detail.
std::shared_ptr<item> total_row(const char* label, Currency total) {
  return row_of({std::string(label) + "||right||" + kBold, money_text(Variant(total)) + "||right||" + kBold});
}

}  // namespace

// Groups with a control break in one pass: each row is compared only with the one before it. The
// rows must therefore arrive ordered by due date; a day that came back later would open a second
// group with its own total.
std::string CPEmpenhosPagar::MontaEmpenhosPagar(const std::string& Ano, const std::string& DataInicialArg,
                                                const std::string& DataFinalArg,
                                                const std::string& UnidadeGestoraArg, const Variant& tipoArquivo,
                                                const std::string& NomeFornecedorArg,
                                                const std::string& NrCGCCPFArg) {
  (void)Ano;
  // The whole body sits in the lambda, so a failure at any step, from opening the connection to
  // rendering, passes through trapped_page.
  return trapped_page(*this, kReport, [&]() -> std::string {
    // Only a strictly empty text becomes "-1"; blanks are passed on as they came.
    auto or_all = [](const std::string& v) { return v.empty() ? std::string("-1") : v; };
    const std::string UnidadeGestora = or_all(UnidadeGestoraArg);
    const std::string DataInicial = or_all(DataInicialArg);
    const std::string DataFinal = or_all(DataFinalArg);
    // Here a name of blanks alone also counts as no filter, but a real name goes to the procedure
    // untrimmed.
    const std::string NomeFornecedor = trim(NomeFornecedorArg).empty() ? "-1" : NomeFornecedorArg;
    std::string NrCGCCPF = "-1";
    // Any two-character value means no filter. This covers "-1" itself, which the loop below would
    // otherwise strip to "1" and send as a real document number.
    if (!NrCGCCPFArg.empty() && characters(NrCGCCPFArg) != 2) {
      NrCGCCPF.clear();
      for (char ch : NrCGCCPFArg) {
        // Drops the punctuation so that the bare number is compared: "12.345/6-7" is sent as
        // "1234567".
        if (ch != '.' && ch != '-' && ch != '/') NrCGCCPF.push_back(ch);
      }
    }
    conexao().AbreBanco(strConn, strData);
    db::RecordsetRef rs = run_procedure(*this, "up_CP_Credores_Empenhos_Pagar_Consolidado",
                                        std::vector<Pair>{{"@UnidadeGestora", UnidadeGestora},
                                                          {"@DataInicial", DataInicial},
                                                          {"@DataFinal", DataFinal},
                                                          {"@NrCGCCPF", NrCGCCPF},
                                                          {"@NomeFornecedor", NomeFornecedor}});
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = "Empenhos a Pagar";
    header->colunasNome = std::vector<std::string>();
    // Must come before the rows are read; everything below, including the closing totals, relies
    // on at least one row.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "DESPESA", "", 0);

    // The table's own captions, set next, are hidden by style because every due-date group brings
    // visible ones as an ordinary row.
    header->colunasAgrupadoNome = std::vector<std::string>();
    *header->colunasNome = {"Fornecedor||left|| style=\"visibility:hidden\"",
                            "Valor a Pagar||center|| style=\"visibility:hidden\""};
    // The field dt_EmissaoEmpenho serves as the due date here: it drives the grouping, the
    // "Vencimento" header and the link.
    const size_t date = field_position(*rs, "dt_EmissaoEmpenho");
    const size_t name = field_position(*rs, "nm_Fornecedor");
    const size_t amount = field_position(*rs, "vl_Total_pagar");
    const size_t supplier = field_position(*rs, "id_Fornecedor");
    const size_t unit = field_position(*rs, "cd_UnidadeGestora");
    // Takes the values after the defaults, so an open bound travels to the detail as "-1".
    const std::string dates = "&dtini=" + url_value(DataInicial) + "&dtfim=" + url_value(DataFinal);

    tabela table;
    table.LegendaHistorico = "";
    table.CabecalhoTabela = header;
    auto& rows = table.Items;
    Currency day_total{}, grand_total{};
    // Needed besides `previous`, which starts empty just like a Null day: without it, a list
    // starting with Null dates would get no group header.
    bool first = true;
    std::optional<int64_t> previous;
    for (; !rs->eof(); rs->MoveNext()) {
      Variant due = rs->field(date);
      std::optional<int64_t> day = day_of(due);
      const bool new_group = first || day != previous;
      // Closes the finished day before the next header is written. Amounts 100 and 50 on one day
      // and 25 on the next give day totals of 150 and 25 and a grand total of 175.
      if (!first && new_group) {
        rows.push_back(total_row("Total do dia", day_total));
        day_total = Currency{};
      }
      // The header is a single cell spanning both columns; for a Null date it reads "Vencimento: "
      // with nothing after it.
      if (new_group) {
        rows.push_back(row_of({"Vencimento: " + (due.is_null() ? std::string() : dmy_date(due)) +
                               "||left||colspan=\"2\" style=\"font-weight:bold;white-space: nowrap;"
                               "background-color: #999999;\""}));
        rows.push_back(row_of({" Fornecedor||left|| style=\"font-weight:bold;\"",
                               " Valor a Pagar||right|| style=\"font-weight:bold;\""}));
      }
      Variant value = rs->field(amount);
      auto line = row_of({text_cell(rs->field(name), "||left||exibir=\"0\""), money_text(value) + "||right"});
      // The unit comes from the row and not from the filter, so a list over all units still links
      // to one. `dtfiltro` must keep using TrataNulo on the date, the conversion the detail
      // applies when it compares; the day shown in the header is formatted by another function.
      line->URL = URLLink + "&forug=" + url_value(TrataNulo(rs->field(supplier))) + "&unidadegestora=" +
                  url_value(TrataNulo(rs->field(unit))) + dates + "&dtfiltro=" + url_value(TrataNulo(due));
      rows.push_back(std::move(line));
      day_total += amount_of(value);
      grand_total += amount_of(value);
      previous = day;
      first = false;
    }
    // The last day has no following row to trigger its total, so it is written here, before the
    // grand total.
    rows.push_back(total_row("Total do dia", day_total));
    rows.push_back(total_row("Total geral", grand_total));
    // Only values above 0 export; 0 and negative values both give the HTML table.
    const bool export_file = to_double(tipoArquivo) > 0;
    return table.MontaTabela(true, export_file, true, false);
  });
}

// The procedure is not given the due date: it gets the supplier, unit and period, and the loop
// picks the rows of `DataFiltro`. The supplier's name and the total in the box therefore come from
// the kept rows only.
std::string CPEmpenhosPagar::MontaEmpenhosPagarDetalhe(const std::string& Ano, const std::string& DataInicialArg,
                                                       const std::string& DataFinalArg,
                                                       const std::string& DataFiltro,
                                                       const std::string& UnidadeGestoraArg,
                                                       const std::string& FornecedorArg,
                                                       const Variant& tipoArquivo) {
  (void)Ano;
  return trapped_page(*this, kReport, [&]() -> std::string {
    auto or_all = [](const std::string& v) { return v.empty() ? std::string("-1") : v; };
    conexao().AbreBanco(strConn, strData);
    db::RecordsetRef rs = run_procedure(*this, "up_CP_Credores_Empenhos_Pagar_Detalhado",
                                        std::vector<Pair>{{"@UnidadeGestora", or_all(UnidadeGestoraArg)},
                                                          {"@DataInicial", or_all(DataInicialArg)},
                                                          {"@DataFinal", or_all(DataFinalArg)},
                                                          {"@IdFornecedor", or_all(FornecedorArg)}});
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = CarregaTela(true, "Tela_EmpenhosPagarDetalhesEmpenho", caminhoAplicacao).Titulo;
    header->colunasNome = std::vector<std::string>();
    // Covers only a procedure without rows. When rows exist but none has the wanted date, the page
    // goes on with an empty table, an empty supplier name and a zero total.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "EMPENHO", "", 0);

    header->colunasAgrupadoNome = std::vector<std::string>();
    // The seven widths passed below add up to 100 percent (10 + 10 + 15 + 35 + 10 + 10 + 10), so
    // widening one column means narrowing another.
    auto silver = [](const char* caption, const char* align, int width) {
      return std::string(caption) + "||" + align + "||class=\"Class_TDSilver\" style=\"width: " +
             std::to_string(width) + "%;\" ";
    };
    *header->colunasNome = {silver("Número do Empenho", "left", 10), silver("Tipo Empenho", "center", 10),
                            silver("Fonte de Recurso", "center", 15), silver("Descrição", "left", 35),
                            silver("Licitação", "center", 10),          silver("Valor Empenhado", "center", 10),
                            silver("Valor a Pagar", "center", 10)};
    const size_t date = field_position(*rs, "dt_emissaoempenho");
    const size_t number = field_position(*rs, "nr_Empenho");
    const size_t type = field_position(*rs, "ds_TipoEmpenho");
    const size_t source = field_position(*rs, "ds_FonteRecurso");
    const size_t description = field_position(*rs, "ds_Item");
    const size_t tender = field_position(*rs, "nr_Licitacao");
    const size_t committed = field_position(*rs, "vl_Empenhado");
    const size_t payable = field_position(*rs, "vl_Total_Pagar");
    const size_t name = field_position(*rs, "nm_Fornecedor");

    tabela table;
    table.LegendaHistorico = "Esfera: ";
    table.CabecalhoTabela = header;
    std::string supplier;
    Currency total{};
    for (; !rs->eof(); rs->MoveNext()) {
      // Compares text, not dates, so the filter must be written exactly as TrataNulo writes the
      // field. Skipped rows touch neither the total nor the name.
      if (TrataNulo(rs->field(date)) != DataFiltro) continue;
      Variant value = rs->field(payable);
      // The cells follow the order of the seven captions. The description alone is allowed to
      // wrap, since it may be long.
      table.Items.push_back(row_of({text_cell(rs->field(number), "||center"), text_cell(rs->field(type), "||center"),
                                    text_cell(rs->field(source), "||left"),
                                    text_cell(rs->field(description), "||left||style=\"white-space: normal;\""),
                                    text_cell(rs->field(tender), "||center"),
                                    money_text(rs->field(committed)) + "||right", money_text(value) + "||right"}));
      // Takes the first kept row that has a name; later rows do not replace it.
      if (supplier.empty()) supplier = TrataNulo(rs->field(name));
      total += amount_of(value);
    }
    const double kind = to_double(tipoArquivo);
    // Rendered before the branch because every kind needs it: above 0 the result is returned as it
    // is, below 0 it is the bare table, and at 0 the box goes in front.
    std::string html = table.MontaTabela(false, kind > 0, true, false);
    if (kind != 0) return html;

    // The ids in the MinMax call must match those of the table and the image here, or the button
    // has nothing to fold.
    std::string box =
        "<table id=\"tbHistorico\" style=\"margin-bottom:15px;\"><tbody><tr class=\"Class_TituloCorFundo\">"
        "<th colspan=\"4\" align=\"center\"><div style=\"text-align:center;\">Histórico de Navegação</div>"
        "<div style=\"float:right;margin-top:-16px;\"><a href=\"javascript:MinMax('MinMaxtbHistorico', "
        "'tbHistorico');\"><img id=\"MinMaxtbHistorico\" src=\"min.png\" alt=\"Minimizar\"></a></div></th></tr>"
        "<tr id=\"tbHistorico_linha1\" class=\"Class_Relatorio\">"
        "<td width=\"25%\" style=\"white-space: nowrap;font-weight:bold;\" align=\"right\">Vencimento</td>"
        "<td width=\"25%\" style=\"white-space: nowrap;\" align=\"left\">";
    // The date is the caller's own text and goes straight into markup, so it is escaped; the
    // supplier's name below is treated alike.
    append_html_escaped(box, DataFiltro);
    box += "</td><td width=\"25%\"></td><td width=\"25%\"></td></tr>"
           "<tr id=\"tbHistorico_linha2\" class=\"Class_Relatorio\">"
           "<td width=\"25%\" style=\"white-space: nowrap;font-weight:bold;\" align=\"right\">Fornecedor</td>"
           "<td width=\"25%\" style=\"white-space: nowrap;\" align=\"left\">";
    append_html_escaped(box, supplier);
    box += "</td><td width=\"25%\" style=\"white-space: nowrap;font-weight:bold;\" align=\"right\">Valor a Pagar</td>"
           "<td width=\"25%\" style=\"white-space: nowrap;\" align=\"left\">";
    // Sums the payable amounts of the kept rows, not the committed ones.
    box += money_text(Variant(total));
    box += "</td></tr></tbody></table>";
    return box + html;
  });
}

// Binds both methods at fixed positions, 6 and 7. The argument names are listed in the order of
// the C++ parameters, so a change to a signature must be repeated here.
LUMETRA_REGISTER(CPEmpenhosPagar, 0) {
  using hosting::arg;
  hosting::ClassBuilder<CPEmpenhosPagar> b(info);
  b.creatable();
  register_report_properties(b);
  b.method("MontaEmpenhosPagar", &CPEmpenhosPagar::MontaEmpenhosPagar,
           {arg("Ano"), arg("DataInicial"), arg("DataFinal"), arg("UnidadeGestora"), arg("tipoArquivo"),
            arg("NomeFornecedor"), arg("NrCGCCPF")})
      .at(6);
  b.method("MontaEmpenhosPagarDetalhe", &CPEmpenhosPagar::MontaEmpenhosPagarDetalhe,
           {arg("Ano"), arg("DataInicial"), arg("DataFinal"), arg("DataFiltro"), arg("UnidadeGestora"),
            arg("Fornecedor"), arg("tipoArquivo")})
      .at(7);
}

}  // namespace lumetra
