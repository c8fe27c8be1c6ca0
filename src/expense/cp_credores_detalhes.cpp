// The creditors view's own commitment pages: remains to pay and
// extra-budgetary. One frame for both (a row of DetailPage says where they
// differ), in this order:
//   1. three screen entries, the web folder, the connection, the item kind;
//   2. the items (4 columns; the discount row joins them after the header);
//   3. the period values with their defaults;
//   4. the header statement and the header table, written as text;
//   5. the period bounds; liquidations, payments, withholdings and the
//      location of spending, on the commitment page's section builders with
//      this view's profiles, each on a fresh connection;
//   6. the assembly: items, documents, note, then the movement tables; the
//      page, its export file, or the sections alone (details hidden).
// Any failure discards everything and returns the view's error text; the
// connection is closed on every exit.
#include <ctime>

#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "expense/commitment_header.h"
#include "expense/commitment_page.h"
#include "expense/commitment_sections.h"
#include "expense/cp_credores.h"
#include "platform/hosting/registry.h"
#include "platform/variant/text_functions.h"
#include "report/header_block.h"
#include "report/page_export.h"
#include "services/explanatory_notes.h"

namespace lumetra {

namespace {

// The column names handed to MontaTextoExplicativoVlNegativos when detail_steps asks for the note.
// The inner quotes belong to the text, so a renamed column has to be changed here with its quotes
// kept.
const char* const kNoteColumns = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";

// What tells the two pages apart.
struct DetailPage {
  // Decides which header rows appear, how missing month values are filled, which pair of period
  // values the statements receive and whether hidden details still leave the documents in the
  // returned text.
  bool remains;  // the remains-to-pay page; else the extra-budgetary one
  // Held by reference: the profile bound here must live as long as the static DetailPage that
  // refers to it.
  const DocumentsProfile& documents;
};

// The remains page's documents: the commitment page's columns, with the
// document's type, number and series description and the value's header
// aligned left. The extra-budgetary page has the commitment page's own.
const DocumentsProfile& remains_documents() {
  // Built once, on the first call, from a copy of the commitment page's profile, so the changes
  // below do not reach that page.
  static const DocumentsProfile p = [] {
    DocumentsProfile d = documents_profile();
    // Column numbers count from zero and rely on the column order of documents_profile(): a column
    // inserted there would move these alignments to the wrong cells.
    auto align = [&](size_t column, const char* header, const char* body) {
      d.columns[column].header_align = header;
      d.columns[column].body_align = body;
    };
    align(1, "Left", "left");
    align(2, "Left", "left");
    align(4, "Left", "Left");
    // Only the header changes here; the body keeps the alignment it was copied with, which is why
    // the helper above is not used.
    d.columns[7].header_align = "Left";
    return d;
  }();
  return p;
}

// The movement sections with this view's profile: the commitment page's,
// with the unit of the liquidations bound as it came, a Null liquidation
// amount as "R$ 0,00" in both cells and the payment number's header aligned
// "Right"; each on a fresh connection.
const MovementProfile& liquidations() {
  // The changes go into a private copy, made on the first call and kept for later ones; the
  // commitment page's own profile stays as it is.
  static const MovementProfile p = [] {
    MovementProfile m = liquidations_profile();
    m.unit_floor = false;
    m.null_amount_in_both = true;
    return m;
  }();
  return p;
}

const MovementProfile& payments() {
  static const MovementProfile p = [] {
    MovementProfile m = payments_profile();
    // Index 1 is the second column, the payment number; it has to follow if payments_profile()
    // reorders its columns.
    m.columns[1].header_align = "Right";
    return m;
  }();
  return p;
}

const LocationProfile& location() {
  static const LocationProfile p{"10%", "12%", true};
  return p;
}

// The year by the server's local time, used when no year was given. tm_year counts from 1900, so
// 124 gives "2024"; localtime_r fills the caller's own structure instead of a shared one.
std::string current_year() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return std::to_string(tm.tm_year + 1900);
}

// Converts by the Variant rules so that arguments and field texts can be compared as numbers.
// header_table tests the dates and the row's year for empty text before it calls this.
double number(const std::string& text) { return to_double(Variant(text)); }

// Field text by way of TrataNulo. Where a Null needs its own treatment, as with the organ or the
// discount, the code tests the field itself before converting it.
std::string field_text(const db::Recordset& rs, std::string_view name) { return TrataNulo(rs.field(name)); }

// The arguments of one page call, defaults applied as the steps go.
struct Call {
  // The texts are copies, and detail_steps takes the whole Call by value, so the defaults it
  // writes into the months, dates and year never reach the caller's arguments.
  int16_t layoutCPF, layoutCNPJ;
  std::string Ano, mesInicial, mesFinal, UnGestora, Empenho, AnoEmissao, TipoEmpenho, DataInicial, DataFinal;
  int16_t tipoArquivo;
};

// The month name of an eight-digit date's characters 5 and 6.
std::string month_name(const std::string& value) { return RetornaNomeMes(to_int16(Variant(value.substr(4, 2)))); }

// A month value that has characters 5 and 6; "-1", and the "1" and "12"
// the extra-budgetary page puts in its place, name no period.
bool names_month(const std::string& value) { return value.size() > 4; }

// The header table for the current row of `d` (both parts), closed.
std::string header_table(CPCredores& report, const DetailPage& page, const Call& c, const db::Recordset& d,
                         const Tela& items_screen) {
  std::string out;
  // The rows are written into `out` as the calls are made, so the order of the statements below is
  // the order of the rows on the page.
  HeaderRows rows(out);
  const bool R = page.remains;
  rows.markup("<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\">");
  entity_row(rows, d);
  // The period: the dates when both are given, else the months and the year.
  rows.open().markup("<td width=\"10%\"></td>");
  // Both dates must be present and differ from -1 for the date form. "20240301" with "-1" falls to
  // the branch of months and year.
  const std::string di = trim(c.DataInicial), df = trim(c.DataFinal);
  if (!di.empty() && !df.empty() && number(di) != -1 && number(df) != -1) {
    rows.markup("<td width=\"15%\" align=\"right\">Período:&nbsp;</td><td width=\"25%\">")
        .text(ConverteDataAAAAMMDD(c.DataInicial))
        .markup(" a ")
        .text(ConverteDataAAAAMMDD(c.DataFinal))
        .markup("</td></tr>");
  } else {
    // Without a period the label is left out, as for an empty month value.
    if (names_month(c.mesInicial) && names_month(c.mesFinal)) {
      // names_month has to be tested first, because month_name takes the two characters after the
      // first four: "20240301" gives "03", March, while a text shorter than four characters would
      // make substr throw.
      rows.markup("<td width=\"15%\" align=\"right\">Período:&nbsp;</td><td width=\"25%\">")
          .markup(month_name(c.mesInicial))
          .markup(" a ")
          .markup(month_name(c.mesFinal));
    }
    // The year is written whether or not the period label was, and comes from the header row, not
    // from the Ano argument.
    rows.markup("</td><td width=\"15%\" align=\"right\">Ano:&nbsp;</td><td width=\"25%\">")
        .text(field_text(d, "nr_Ano"))
        .markup("</td><td width=\"10%\"></td>")
        .close();
  }
  rows.open().markup("<td colspan=\"6\">&nbsp;</td>").open();
  rows.open().empty().label("<td align=\"right\">Unidade Gestora:&nbsp;</td>").wide(field_text(d, "ds_UnidadeGestora"))
      .empty().close();
  rows.open().empty().label("<td align=\"right\">Número Empenho:&nbsp;").markup("</td>")
      .value(RetiraZerosEsquerda(c.Empenho))
      .markup("<td style=\"white-space: nowrap;\">Tipo Empenho:&nbsp;")
      .text(field_text(d, "ds_TipoEmpenho"))
      .markup("</td>");
  // The year of the header row, not the one asked for, chooses the layout of the category and
  // issue date cells below.
  const std::string year = field_text(d, "nr_Ano");
  const std::string issued = dmy_date(d.field("dt_EmissaoEmpenho"));
  // From 2013 on, the category and the issue date take a cell each; for an earlier or empty year
  // the issue date alone spans both columns.
  if (!year.empty() && number(year) >= 2013) {
    // On the extra-budgetary page type 3 has no category cell, while type 4 has one; the remains
    // page writes it for whatever type it gets.
    if (R || number(c.TipoEmpenho) != 3) {
      rows.markup("<td style=\"white-space: nowrap;\" align=\"left\">Categoria:&nbsp;")
          .text(field_text(d, "dsCatEmpenho"))
          .markup("</td>");
    }
    rows.markup("<td style=\"white-space: nowrap;\" align=\"center\">Data Emissão:&nbsp;").text(issued).markup("</td>");
  } else {
    rows.markup("<td style=\"white-space: nowrap;\" colspan=\"2\" align=\"center\">Data Emissão:&nbsp;")
        .text(issued)
        .markup("</td>");
  }
  rows.close();
  if (R) {
    // The Null test comes before TrataNulo so that an absent organ gets its own wording; an organ
    // with empty text is written as it is.
    Variant organ = d.field("ds_Orgao");
    rows.open().empty().label("<td align=\"right\">Órgão:&nbsp;</td>")
        .wide(organ.is_null() ? "NÃO CADASTRADO" : TrataNulo(organ)).empty().close();
    rows.open().empty().label("<td align=\"right\">Unidade:&nbsp;</td>").wide(field_text(d, "ds_Unidade")).empty()
        .close();
    // The row depends on the flag alone, compared without regard to case or surrounding spaces.
    // Its label is data too: the department's text stands where other rows have a fixed caption.
    if (ucase(trim(field_text(d, "id_UsaDepartamento"))) == "S") {
      rows.open().empty().markup("<td align=\"right\">").text(trim(field_text(d, "ds_Departamento")))
          .markup(":&nbsp;</td>").wide(field_text(d, "ds_UnidadeOrcamentaria")).empty().close();
    }
    if (!d.field("cd_CategoriaNivel1").is_null()) {
      rows.open().empty().label("<td align=\"right\">Natureza da Despesa:&nbsp;</td>")
          .wide(field_text(d, "cd_CategoriaNivel1") + "." + field_text(d, "cd_CategoriaNivel2") + "." +
                two_digits(d.field("cd_CategoriaNivel3")) + "." + two_digits(d.field("cd_CategoriaNivel4")) + " - " +
                field_text(d, "ds_CatEconomicaDetalhada"))
          .empty().close();
    }
    rows.open().empty().label("<td align=\"right\">Fonte de Recursos:&nbsp;</td>").value(field_text(d, "ds_FonteRecurso"));
    rows.open().markup("<td colspan=\"6\">&nbsp;</td>").open();
  } else {
    rows.open().empty().label("<td align=\"right\">Conta:&nbsp;</td>")
        .wide(field_text(d, "cd_ContaContabil") + " - " + field_text(d, "ds_ContaContabil")).empty().close();
  }
  rows.open().empty().label("<td align=\"right\">Credor:&nbsp;</td>").wide(field_text(d, "nm_Fornecedor")).empty()
      .close();
  // `c` is const here, so the formatter gets local copies of the two layouts; `kind` starts at 0
  // and is not read after the call.
  int16_t cpf = c.layoutCPF, cnpj = c.layoutCNPJ, kind = 0;
  const item formatter;
  rows.open().empty().label("<td align=\"right\">CPF/CNPJ:&nbsp;</td>")
      .value(formatter.FormataCPFCNPJ(field_text(d, "nr_CGCCPF"), cpf, cnpj, kind));
  const std::string ie = field_text(d, "nr_InscricaoEstadual");
  // Without a state registration two blank cells take the place of label and value, which keeps
  // the row's column count.
  if (!trim(ie).empty()) {
    rows.label("<td align=\"right\">IE:&nbsp;</td>").value(ie);
  } else {
    rows.markup("<td></td><td></td>");
  }
  rows.empty().close();

  // Procurement, contract and agreement; the movement values; the
  // justification of a direct purchase.
  const bool direct = R && items_screen.Titulo == "Tela_Compras_Diretas";
  // A direct purchase is recognised by the title of the items screen, and only on the remains
  // page. It loses everything from procurement to agreement and gains the justification row after
  // the amounts.
  if (!direct) {
    rows.open().markup("<td colspan=\"6\">&nbsp;</td>").open();
    rows.open().empty().label("<td align=\"right\">Licitação:&nbsp;</td>").value(field_text(d, "ds_TipoLicitacao"))
        .label("<td align=\"right\">Nr. Licitação:&nbsp;</td>").value(trim(field_text(d, "nr_Licitacao"))).empty()
        .close();
    Variant tender_year = d.field("dt_AnoLicitacao");
    // A year of 0 is shown as blank, 2015 as "2015". is_numeric is tested before to_double, so a
    // text that is no number skips the conversion and is shown unchanged.
    const bool zero = !tender_year.is_null() && is_numeric(tender_year) && to_double(tender_year) == 0;
    rows.open().empty().label("<td align=\"right\">Ano:&nbsp;</td>").value(zero ? "" : TrataNulo(tender_year)).empty();
    rows.open().empty();
    std::string purchase = field_text(d, "nr_ProcessoCompra"), purchase_year = field_text(d, "nr_AnoProcessoCompra");
    std::string process = field_text(d, "nr_ProcessoAdministrativo");
    std::string process_year = field_text(d, "nr_AnoProcessoAdministrativo");
    rows.open().empty().label("<td align=\"right\">Processo da Compra:&nbsp;</td>").markup("<td>").text(purchase)
        .markup("&nbsp;&nbsp;&nbsp;&nbsp;Ano:&nbsp;").text(purchase_year).markup("</td>")
        .label("<td align=\"right\">Processo Administrativo:&nbsp;</td>").markup("<td>").text(process)
        .markup("&nbsp;&nbsp;&nbsp;&nbsp;Ano:&nbsp;").text(process_year).markup("</td>").close();
    rows.open().empty().label("<td align=\"right\">Nº Contrato:&nbsp;</td>").value(field_text(d, "nr_Contrato")).empty()
        .close();
    if (R) {
      // Only the year of the agreement's date is shown. A Null date is not converted and leaves
      // the year blank, while the row itself still appears.
      Variant agreed = d.field("dt_Convenio");
      std::string agreement_year;
      if (!agreed.is_null()) {
        int y, m, dd, hh, mm, ss;
        to_date(agreed).parts(y, m, dd, hh, mm, ss);
        agreement_year = std::to_string(y);
      }
      rows.open().empty().label("<td align=\"right\">Nº Convênio:&nbsp;</td>").markup("<td>")
          .text(field_text(d, "nr_Convenio")).markup("&nbsp;&nbsp;&nbsp;&nbsp;Ano:&nbsp;").text(agreement_year)
          .markup("</td>").empty().close().empty().close();
    }
  }
  rows.open().markup("<td colspan=\"6\">&nbsp;</td>").open();
  rows.open().markup("<td colspan=\"6\">&nbsp;</td>").open().open().empty()
      .markup("<td colspan=\"2\" align=\"center\" style=\"white-space: nowrap;\">Valores de Movimentação do Empenho "
              "Relativos ao Período Selecionado</td><td>&nbsp;</td><td>&nbsp;</td>")
      .empty().close();
  // Writes one amount row from a field of the current header row. The label argument carries its
  // own cell markup, so it must be a complete cell.
  auto amount = [&](const char* label, const char* field) {
    rows.open().empty().markup(label).markup("<td align=\"right\">").markup(FormataMoeda(d.field(field), 2))
        .markup("</td><td>&nbsp;</td><td>&nbsp;</td>").empty().close();
  };
  amount("<td align=\"right\">Empenhado:&nbsp;</td>", "vl_Empenhado");
  Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", report.caminhoAplicacao);
  // Either year is enough: a commitment issued in 2012 and viewed for 2013 qualifies. detail_steps
  // replaces an Ano of "-1" with the current year before this runs, so the test sees a real year.
  const bool recent = number(c.Ano) >= 2013 || number(c.AnoEmissao) >= 2013;
  if (liquidacao.Exibir && recent) amount("<td align=\"right\">Em Liquidação:&nbsp;</td>", "vl_EmLiquidacao");
  amount("<td align=\"right\">Liquidado:&nbsp;</td>", "vl_Liquidado");
  amount("<td align=\"right\">Pago:&nbsp;</td>", "vl_Pago");
  amount("<td align=\"right\">Anulado:&nbsp;</td>", "vl_Anulado");
  if (direct) {
    rows.open().empty().label("<td align=\"right\">Justificativa:&nbsp;</td>").markup("<td align=\"right\">")
        .text(field_text(d, "ds_justificativa")).markup("</td><td>&nbsp;</td><td>&nbsp;</td>").empty().close();
  }
  rows.markup("</table>");
  return out;
}

// Runs the whole page for both methods. The order matters: the defaults must be set before the
// header statement reads them, and the header row must be read before the movements, which need
// its creditor code. Errors are left to trapped_page in the callers.
std::string detail_steps(CPCredores& report, const DetailPage& page, Call c, const Variant& pTelaItem,
                         const Variant& pTelaDetalhes) {
  const std::string& path = report.caminhoAplicacao;
  Tela items_screen = CarregaTela(true, to_text(pTelaItem), path);
  Tela details_screen = CarregaTela(true, to_text(pTelaDetalhes), path);
  Tela documents = CarregaTela(false, "Campo_Documentos_Comprobatorios", path);
  // The download links' folder; a path without a separator has none.
  if (path.empty()) throw Error(kErrSubscript);
  web_folder(path);
  report.conexao().tpConn = 1;
  report.conexao().AbreBanco(report.strConn, report.strData);
  set_lc_navigation_origin(0);
  const double type = number(c.TipoEmpenho);
  // The items statement takes a kind of its own: "3" and "4" become "2", and the rest, remains
  // type "2" included, become "1". The header statement and the documents get TipoEmpenho
  // unchanged.
  const std::string item_kind = type == 3 || type == 4 ? "2" : "1";

  // Items.
  PageSection items;
  db::RecordsetRef rs = section_rows(report, false, "up_CP_Credores_Item_Empenho",
                                     {{"@UnGestora", c.UnGestora},
                                      {"@Empenho", c.Empenho},
                                      {"@AnoEmissao", c.AnoEmissao},
                                      {"@TipoEmpenho", item_kind}});
  // Texts are joined to their alignment by "||"; a body cell may add a third part with cell
  // attributes, as the item description does below.
  items.begin(items_screen.Titulo, {"Item||center", "Quantidade||center", "Valor Un.||center", "Total||center"});
  // Sums the item totals only to work out the net value in the discount row.
  Currency items_total;
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    std::string text;
    append_cell_text(text, field_text(*rs, "ds_Item"));
    row->Dados.push_back(text + "||left||style=\"white-space: normal;\"");
    row->Dados.push_back(cell_text_escape(field_text(*rs, "qt_ItemEmpenho")) + "||center");
    row->Dados.push_back(FormataMoeda(rs->field("vl_ItemEmpenho"), 2) + "||right");
    // A Null total shows "-" and adds nothing, as a zero one.
    Variant total = rs->field("vl_TotalEmpenho");
    Currency t = total.is_null() ? Currency{} : to_currency(total);
    // The test is on the scaled integer, so it is exact, and a Null has already become zero by
    // this point.
    if (t.scaled != 0) {
      row->Dados.push_back(FormataMoeda(total, 2) + "||right");
      items_total += t;
    } else {
      row->Dados.push_back("-||right");
    }
    items.rows.push_back(std::move(row));
  }

  // The period values and the year.
  if (page.remains) {
    // A missing month takes the date of the same end: "-1" with DataInicial "20240101" becomes
    // "20240101", which names_month accepts. If the date is "-1" as well, the value stays "-1" and
    // the period label is left out.
    if (c.mesInicial == "-1") c.mesInicial = c.DataInicial;
    if (c.mesFinal == "-1") c.mesFinal = c.DataFinal;
  } else {
    if (c.mesInicial == "-1") c.mesInicial = "1";
    if (c.mesFinal == "-1") c.mesFinal = "12";
  }
  // Must come before header_table, which compares Ano with 2013 to decide on the row of amounts in
  // liquidation.
  if (c.Ano == "-1") c.Ano = current_year();
  if (!page.remains && trim(c.DataInicial) == "-1" && trim(c.DataFinal) == "-1" && trim(c.mesInicial) != "1" &&
      trim(c.mesFinal) != "1") {
    // On this page the header statement, the document months and the movement bounds are all read
    // from the dates, so a period given as months is moved there. With "20240301" and "20240331"
    // the header then also prints the two dates instead of month names.
    c.DataInicial = c.mesInicial;
    c.DataFinal = c.mesFinal;
  }

  // Header statement, discount row, header table.
  db::RecordsetRef d = section_rows(report, false, "up_CP_Credores_Detalhes_Empenho",
                                    {{"@MesInicial", page.remains ? c.mesInicial : c.DataInicial},
                                     {"@MesFinal", page.remains ? c.mesFinal : c.DataFinal},
                                     {"@UnGestora", c.UnGestora},
                                     {"@Empenho", c.Empenho},
                                     {"@AnoEmissao", c.AnoEmissao},
                                     {"@TipoEmpenho", c.TipoEmpenho}});
  // Stays 0 when the header statement returns no row or the code is Null; the movement sections
  // are still requested with that value.
  int32_t creditor = 0;
  // Without a header row this remains empty, yet the items, note and movement sections are still
  // added to it.
  std::string page_text;
  if (!d->eof()) {
    // A Null discount gives no row; the row stays out of the totals, which
    // already hold the items it discounts.
    Variant discount = d->field("vl_Desconto");
    if (!discount.is_null() && to_int32(discount) != 0) {
      // The discount is subtracted by adding its negated scaled value, which keeps fixed-point
      // arithmetic: items of 1.000,00 less 50,00 give a net of 950,00.
      Currency net = items_total;
      net += Currency::from_scaled(-to_currency(discount).scaled);
      auto row = std::make_shared<item>();
      row->excluded_from_totals = true;
      // The third cell, under the unit value, shows the discount, and the fourth the net value
      // after it.
      row->Dados = {"Descontos||left||style=\"white-space: normal;\"", "-||center",
                    FormataMoeda(discount, 2) + "||right", FormataMoeda(Variant(net), 2) + "||right"};
      items.rows.push_back(std::move(row));
    }
    Variant code = d->field("cd_Fornecedor");
    creditor = code.is_null() ? 0 : to_int32(code);
    // The header row is consumed entirely here, before the movement sections move on to fresh
    // connections.
    page_text = header_table(report, page, c, *d, items_screen);
  }

  // Movements and location, with the period bounds.
  const bool months = page.remains && c.mesInicial != "-1";
  // The remains page uses its month values, which by now hold the dates where months were missing;
  // the extra-budgetary page always uses the dates. Both ends come from the same pair.
  MovementCall movements{c.Empenho, c.UnGestora, period_text(months ? c.mesInicial : c.DataInicial),
                         period_text(months ? c.mesFinal : c.DataFinal), creditor};
  // The screen entries do not decide whether a section is queried, only whether it is shown in the
  // assembly. A failure in a hidden section therefore still discards the page.
  Tela liquidation_entry = CarregaTela(false, "grupo_Infor_Liquidacoes", path);
  PageSection liquidation_rows, payment_rows, withholding_rows, location_rows;
  movement_section(report, liquidations(), movements, liquidation_rows);
  Tela payment_entry = CarregaTela(false, "grupo_Infor_Pagamentos", path);
  movement_section(report, payments(), movements, payment_rows);
  Tela withholding_entry = CarregaTela(false, "grupo_Infor_Retencao", path);
  movement_section(report, withholdings_profile(), movements, withholding_rows);
  // Selected by commitment, unit and year of issue, without the period bounds, so it does not
  // change with the months or dates chosen.
  location_section(report, location(), c.Empenho, c.UnGestora, c.AnoEmissao, location_rows);

  // Assembly.
  const int16_t kind = c.tipoArquivo;
  std::string result;
  const std::string note = MontaTextoExplicativoVlNegativos(kNoteColumns);
  if (items_screen.Exibir) {
    result = items.render(true, kind);
    std::string documents_text;
    if (documents.Exibir) {
      // The documents are filtered by month numbers taken from the same pair the header statement
      // used: "20240315" gives "03", and a value of four characters or fewer, such as "-1", gives
      // empty text.
      const std::string& start = page.remains ? c.mesInicial : c.DataInicial;
      const std::string& end = page.remains ? c.mesFinal : c.DataFinal;
      auto month = [](const std::string& v) { return v.size() > 4 ? v.substr(4, 2) : std::string(); };
      DocumentsCall call{documents.Titulo, c.UnGestora, c.Empenho, c.AnoEmissao, month(start), month(end),
                         c.TipoEmpenho};
      PageSection document_rows;
      documents_section(report, page.documents, call, document_rows);
      if (document_rows.built) documents_text = document_rows.render(false, kind);
    }
    if (page.remains) {
      // `result` keeps the items alone here, whereas the other branch adds the documents to it.
      // The difference shows when the details are hidden: only the extra-budgetary page then
      // returns its documents. The note goes into the full page alone.
      page_text += result + documents_text + note;
    } else {
      result += documents_text;
      page_text += result + note;
    }
  }
  std::string sections;
  // The location has no screen entry of its own: it follows the liquidations' entry, and can
  // appear even when no liquidation section was built.
  if (liquidation_entry.Exibir) {
    if (liquidation_rows.built) sections += liquidation_rows.render(false, kind);
    if (location_rows.built) sections += location_rows.render(false, kind);
  }
  if (payment_entry.Exibir && payment_rows.built) sections += payment_rows.render(false, kind);
  if (withholding_entry.Exibir && withholding_rows.built) sections += withholding_rows.render(false, kind);
  // Tested before the export, so with the details hidden no file is written even when tipoArquivo
  // is above 0; the caller gets the text itself, without header table or note.
  if (!details_screen.Exibir) return result + sections;
  if (kind <= 0) return page_text + sections;
  // For an export the caller receives what write_page_export returns, the path of the file, in
  // place of the page.
  return write_page_export(page_text + sections);
}

// Passed to trapped_page as the view's name, the "Credor" of the error text that callers see.
const char* const kReport = "Credor";

}  // namespace

std::string CPCredores::MontaDetalhesCredoresEmpenhosRestos(
    int16_t layoutCPF, int16_t layoutCNPJ, const Variant& pTelaItem, const Variant& pTelaDetalhes,
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal, const std::string& UnGestora,
    const std::string& Empenho, const std::string& AnoEmissao, const std::string& TipoEmpenho,
    const std::string& DataInicial, const std::string& DataFinal, int16_t tipoArquivo) {
  // Made on the first call and shared by later ones; it holds nothing that depends on the request,
  // which travels in the Call.
  static const DetailPage page{true, remains_documents()};
  Call c{layoutCPF, layoutCNPJ, Ano, mesInicial, mesFinal, UnGestora, Empenho, AnoEmissao, TipoEmpenho,
         DataInicial, DataFinal, tipoArquivo};
  // The lambda captures by reference, which holds because trapped_page has to run it before
  // returning the text.
  return trapped_page(*this, kReport, [&] { return detail_steps(*this, page, c, pTelaItem, pTelaDetalhes); });
}

std::string CPCredores::MontaDetalhesCredoresEmpenhosExtra(
    int16_t layoutCPF, int16_t layoutCNPJ, const Variant& pTelaItem, const Variant& pTelaDetalhes,
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal, const std::string& UnGestora,
    const std::string& Empenho, const std::string& AnoEmissao, const std::string& TipoEmpenho,
    const std::string& DataInicial, const std::string& DataFinal, int16_t tipoArquivo) {
  // Uses the commitment page's documents profile as it stands, without the alignment changes of
  // the remains page.
  static const DetailPage page{false, documents_profile()};
  Call c{layoutCPF, layoutCNPJ, Ano, mesInicial, mesFinal, UnGestora, Empenho, AnoEmissao, TipoEmpenho,
         DataInicial, DataFinal, tipoArquivo};
  return trapped_page(*this, kReport, [&] { return detail_steps(*this, page, c, pTelaItem, pTelaDetalhes); });
}

LUMETRA_REGISTER(CPCredores, 1) {
  using hosting::arg;
  hosting::ClassBuilder<CPCredores> b(info);
  // One list serves both methods because their signatures are identical. The names follow the
  // order of the C++ parameters, so a parameter added or moved in either method must be matched
  // here.
  const std::vector<hosting::Param> params = {
      arg("layoutCPF"), arg("layoutCNPJ"), arg("pTelaItem"),   arg("pTelaDetalhes"), arg("Ano"),
      arg("mesInicial"), arg("mesFinal"),  arg("UnGestora"),   arg("Empenho"),       arg("AnoEmissao"),
      arg("TipoEmpenho"), arg("DataInicial"), arg("DataFinal"), arg("tipoArquivo")};
  // The position is given explicitly, so it does not depend on the order of these statements; the
  // two pages hold 8 and 9, and another method of the class must not take either.
  b.method("MontaDetalhesCredoresEmpenhosRestos", &CPCredores::MontaDetalhesCredoresEmpenhosRestos, params).at(8);
  b.method("MontaDetalhesCredoresEmpenhosExtra", &CPCredores::MontaDetalhesCredoresEmpenhosExtra, params).at(9);
}

}  // namespace lumetra
