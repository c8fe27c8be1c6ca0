// The daily-expense list of the daily movement and the direct purchases (see
// daily_list.h for the steps), and the two forwarders to CPCredores.
#include "expense/daily_list.h"

#include <algorithm>
#include <cstdio>
#include <limits>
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
#include "expense/cp_credores.h"
#include "platform/variant/text_functions.h"
#include "report/paged_list.h"
#include "report/subtotals.h"
#include "services/explanatory_notes.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

// Renders one list for two profiles and forwards two other pages to CPCredores. render_daily_list
// fills in the defaults of its own copy of the call, picks the procedure by year, and derives the
// columns from the profile and the filters. It then hands the open recordset, a row-building
// lambda and, when no month is chosen, a subtotal accumulator to render_paged_list, which does the
// walking. Captions, cells and subtotals all follow the same list of money columns, so they have
// to change together.
const DailyProfile kDailyMovement{"Movimentação Diária", false, true, true,
                                  "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\""};
// Its note names its only money column.
const DailyProfile kDirectPurchases{"Compras Diretas", true, false, false, "\"Valor Empenho\""};

namespace {

const char* const kReport = "Credor";

// The text comes first and `rest` supplies alignment and attributes with its own leading "||".
std::string text_cell(const Variant& v, std::string_view rest) {
  std::string cell;
  append_cell_text(cell, TrataNulo(v));
  cell += rest;
  return cell;
}

std::string money_cell(const Variant& v, std::string_view rest) {
  std::string cell;
  append_formata_moeda(cell, v, 2);
  cell += rest;
  return cell;
}

// The movement date as the row link's eight digits DDMMYYYY ("" for Null).
std::string link_date(const Variant& v) {
  // A Null date leaves the link's dtRegSelec value empty.
  if (v.is_null()) return "";
  int y, m, d, hh, mm, ss;
  to_date(v).parts(y, m, d, hh, mm, ss);
  char buf[16];
  // Zero padding keeps the width fixed: 5 March 2024 gives "05032024".
  std::snprintf(buf, sizeof buf, "%02d%02d%04d", d, m, y);
  return buf;
}

// One money column: caption, field, the cell's own attributes.
struct MoneyColumn {
  const char* caption;
  const char* field;
  // A view does not own its text, so it must point to something that outlives the column list; the
  // entries below use literals.
  std::string_view rest;
};

}  // namespace

// Takes the call by value because the defaults are written into it. The lambdas capture locals by
// reference, which holds because the walk finishes before this function returns.
std::string render_daily_list(ReportObject& report, const DailyProfile& profile, DailyCall c) {
  return trapped_page(report, kReport, [&]() -> std::string {
    report.conexao().AbreBanco(report.strConn, report.strData);
    // Both months must be exactly "-1". They are not among the filters defaulted below, so an
    // empty month does not switch the subtotals on.
    const bool months_all = c.mesInicial == "-1" && c.mesFinal == "-1";
    // The returned count, not the raw argument, is what the walker gets as rows per page.
    const int32_t n = begin_paged_list(c.itensPorPagina);
    // Writes through pointers into `c`. Later tests for "-1" on the unit and the supplier rely on
    // this having run.
    for (std::string* v : {&c.UnidadeGestora, &c.Fornecedor, &c.DataInicial, &c.DataFinal, &c.NomeFornecedor,
                           &c.NrCGCCPF, &c.Empenho, &c.Categoria, &c.TipoEmpenho}) {
      if (v->empty()) *v = "-1";
    }
    Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", report.caminhoAplicacao);

    // Decides both the procedure and the parameter list: "2012" takes the older procedure, "2013"
    // the newer one.
    const bool older = to_double(Variant(c.Ano)) <= 2012;
    std::vector<Parameter> parameters = {
        {"@Ano", Variant(c.Ano)},
        {"@MesInicial", Variant(c.mesInicial)},
        {"@MesFinal", Variant(c.mesFinal)},
        {"@UnidadeGestora", Variant(c.UnidadeGestora)},
        {"@Fornecedor", Variant(c.Fornecedor)},
        {"@TipoEmpenho", Variant(c.TipoEmpenho)},
        {"@DataInicial", Variant(c.DataInicial)},
        {"@DataFinal", Variant(c.DataFinal)},
        {"@Empenho", Variant(c.Empenho)},
        {"@NrCGCCPF", Variant(c.NrCGCCPF)},
        {"@NomeFornecedor", Variant(c.NomeFornecedor)},
        {"@UsaDepartamento", Variant(c.UsaDepartamento)},
        {"@CdCatempenho", Variant(c.Categoria)},
    };
    // Each profile passes its own last argument and fixes the other at -1. The direct purchases
    // send the justification flag only to the newer procedure, so they bind 14 parameters for 2012
    // and 15 for 2013; the daily movement binds 15 in both cases.
    if (profile.direct_purchases) {
      parameters.push_back({"@idsituacaoEmergencia", Variant(int16_t{-1})});
      if (!older) parameters.push_back({"@FlagJustificativa", Variant(c.FlagJustificativa)});
    } else {
      parameters.push_back({"@idsituacaoEmergencia", Variant(c.IdSituacaoEmergencia)});
      parameters.push_back({"@flagjustificativa", Variant(int16_t{-1})});
    }
    db::RecordsetRef rs = run_procedure(
        report, older ? "up_CP_Credores_Empenhos_Diarias" : "up_CP_Credores_Empenhos_Diarias_NBCASP", parameters);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = profile.title;
    header->colunasNome = std::vector<std::string>();
    if (rs->eof()) {
      // Only an export under a profile with this flag gets the end mark; a screen request, or the
      // other profile, gets the empty table.
      if (profile.empty_export_is_end && c.tipoArquivo != 0) return "fimarquivo";
      return MontaTabelaSemRegistros(header, "DESPESA", "", 0);
    }

    // Goes by AnoDiario, not by the Ano that chose the procedure; the profile and the screen entry
    // must allow the column too.
    const bool liquidation =
        profile.liquidation_switch && liquidacao.Exibir && to_double(Variant(c.AnoDiario)) >= 2013;
    // With one unit chosen, the daily movement leaves out both the unit and the creditor column;
    // the direct purchases keep them.
    const bool names = profile.direct_purchases || c.UnidadeGestora == "-1";
    // Date, number and type make 3; unit and creditor make 5. The subtotal labels use this count
    // to fill the space before the amounts.
    const int text_columns = names ? 5 : 3;

    // The order here is the order on the page. The daily movement has at most 5 text and 5 money
    // columns; the direct purchases have 5 text columns, 1 amount and the justification, which
    // makes 7.
    std::vector<MoneyColumn> money = {{"Valor Empenho", "vl_Empenhado", "||right"sv}};
    if (!profile.direct_purchases) {
      if (liquidation) money.push_back({"Valor Em Liquidação", "vl_EmLiquidacao", "||right"sv});
      money.push_back({"Valor Liquidado", "vl_Liquidado", "||right"sv});
      money.push_back({"Valor Pago", "vl_Pago", "||right"sv});
      money.push_back({"Valor Anulado", "vl_Anulado", "||right||exibir=\"0\""sv});
    }
    auto& captions = *header->colunasNome;
    captions = {"Data Movimento||center", "Número do Empenho||center", "Tipo Empenho||center"};
    if (names) {
      captions.push_back("Unidade Gestora||center");
      captions.push_back("Credor||center");
    }
    for (const MoneyColumn& m : money) captions.push_back(std::string(m.caption) + "||center");
    if (profile.direct_purchases) captions.push_back("Justificativa||center");

    const size_t date = field_position(*rs, "dt_EmissaoEmpenho");
    const size_t number = field_position(*rs, "nr_Empenho");
    const size_t year = field_position(*rs, "dt_AnoEmissao");
    const size_t type_name = field_position(*rs, "ds_TipoEmpenho");
    const size_t type = field_position(*rs, "cd_TipoEmpenhoOriginal");
    const size_t unit = field_position(*rs, "cd_UnidadeGestora");
    const size_t unit_name = field_position(*rs, "ds_UnidadeGestora");
    const size_t creditor = field_position(*rs, "cd_Fornecedor");
    const size_t creditor_name = field_position(*rs, "nm_Fornecedor");
    // Looked up only for the profile that shows it; the 0 is never read otherwise, because the row
    // lambda tests the same flag.
    const size_t justification = profile.direct_purchases ? field_position(*rs, "ds_Justificativa") : 0;
    std::vector<SubtotalColumn> amounts;
    // Keeps amounts[i] and money[i] on the same column, which the row lambda relies on when it
    // pairs a field with its attributes.
    for (const MoneyColumn& m : money) amounts.push_back({field_position(*rs, m.field), true});

    std::string base = report.URLLink + "&ano=" + url_value(c.Ano) + "&mesinicial=" + url_value(c.mesInicial) +
                       "&mesfinal=" + url_value(c.mesFinal);
    // The supplier filter is added only when one was given; the row's own creditor travels
    // separately as `forug`.
    if (c.Fornecedor != "-1") base += "&fornecedor=" + url_value(c.Fornecedor);
    const std::string page_pair = "&numpaghist=" + std::to_string(c.numeroPaginaAtual);

    // Builds one row from the current record. The cells must be pushed in the order of the
    // captions above, under the same conditions.
    auto row = [&](const db::Recordset& r) {
      auto it = std::make_shared<item>();
      // Room for five text cells, the justification and the amounts, the most any profile pushes.
      it->Dados.reserve(6 + amounts.size());
      Variant day = r.field(date);
      it->Dados.push_back((day.is_null() ? std::string() : dmy_date(day)) + "||center||exibir=\"0\"");
      Variant nr = r.field(number);
      it->Dados.push_back(text_cell(nr, "||center"sv));
      it->Dados.push_back(text_cell(r.field(type_name), "||center||exibir=\"3\""sv));
      if (names) {
        it->Dados.push_back(text_cell(r.field(unit_name), "||left||exibir=\"0\""sv));
        it->Dados.push_back(text_cell(r.field(creditor_name), "||left||exibir=\"0\""sv));
      }
      for (size_t i = 0; i < amounts.size(); ++i) it->Dados.push_back(money_cell(r.field(amounts[i].field), money[i].rest));
      if (profile.direct_purchases) it->Dados.push_back(text_cell(r.field(justification), "||left||exibir=\"0\""sv));
      // Unit, creditor, year and type come from the record, so the link names one commitment even
      // when the filters are open. The type sent is the code, while the cell shows its name.
      it->URL = base + "&unidadegestora=" + url_value(TrataNulo(r.field(unit))) + "&forug=" +
                url_value(TrataNulo(r.field(creditor))) + "&anoemissao=" + url_value(TrataNulo(r.field(year))) +
                "&empenho=" + url_value(TrataNulo(nr)) + "&tipoempenho=" + url_value(TrataNulo(r.field(type))) +
                "&dtRegSelec=" + link_date(day) + page_pair;
      return it;
    };

    // Stays empty when a month is given, and the walker then receives a null pointer instead of an
    // accumulator.
    std::optional<SubtotalAccumulator> sums;
    if (months_all) {
      sums.emplace(date, amounts, spanned_label(text_columns));
      // For this kind the day label does not span: it takes one cell and " - " fills the others, 4
      // of them with 5 text columns or 2 with 3, so the amounts stay in their columns.
      if (c.tipoArquivo == 3) {
        SubtotalLabel day_label{"left ", " style=\"font-weight:bold;\"",
                                std::vector<std::string>(text_columns - 1, " - ||center")};
        sums->set_day_break_label(std::move(day_label));
      }
    }

    tabela table;
    table.LegendaHistorico = "Nr. Empenho: ";
    table.CabecalhoTabela = header;
    PagedList list;
    list.position_text = false;
    PagedCall call;
    call.rows_per_page = n;
    // Clamped before narrowing: page 40000 becomes 32767, where a plain cast would wrap to -25536.
    call.page = static_cast<int16_t>(std::clamp<int32_t>(c.numeroPaginaAtual, std::numeric_limits<int16_t>::min(),
                                                         std::numeric_limits<int16_t>::max()));
    call.tipoArquivo = c.tipoArquivo;
    call.codigoHistorico = c.codigoHistorico;
    // Uses the unit filter, possibly "-1", and not a row's unit, so changing page keeps the same
    // list. It ends at "&numpag=" for the page number to follow.
    call.pages_link = base + "&unidadegestora=" + url_value(c.UnidadeGestora) + "&numpag=";
    call.page_link = call.pages_link;
    call.note = MontaTextoExplicativoVlNegativos(profile.note_columns);
    return render_paged_list(*rs, table, list, call, row, sums ? &*sums : nullptr);
  });
}

namespace {

// A fresh CPCredores with the caller's properties, in the order they are set.
std::shared_ptr<CPCredores> creditors_of(const ReportObject& report) {
  // A fresh object for each call keeps the forwarded page from changing the caller's report, which
  // is only read.
  auto c = std::make_shared<CPCredores>();
  c->URLLink = report.URLLink;
  c->strConn = report.strConn;
  c->strData = report.strData;
  c->caminhoAplicacao = report.caminhoAplicacao;
  return c;
}

}  // namespace

// Always asks for all months by passing "-1" twice. `Ano` comes near the end here but third in the
// forwarded call, so check the order when adding an argument.
std::string daily_creditor_list(const ReportObject& report, int16_t layoutCPF, int16_t layoutCNPJ,
                                std::string UnidadeGestora, std::string NomeFornecedor, std::string CNPJFornecedor,
                                std::string Empenho, std::string DataInicial, std::string DataFinal,
                                const std::string& TipoEmpenho, const std::string& UsaDepartamento,
                                int16_t numeroPaginaAtual, const std::string& codigoHistorico, const std::string& Ano,
                                int16_t tipoArquivo) {
  for (std::string* v : {&NomeFornecedor, &CNPJFornecedor, &Empenho, &DataInicial, &DataFinal, &UnidadeGestora}) {
    // Unlike the list above, blanks alone also count as empty here; other values are passed on
    // untrimmed.
    if (trim(*v).empty()) *v = "-1";
  }
  std::string telaChamante;
  // The temporary shared pointer lives until the full expression ends, so the object exists for
  // the whole call.
  return creditors_of(report)->MontaCredoresFornecedorUG(
      layoutCPF, layoutCNPJ, Ano, "-1", "-1", UnidadeGestora, Empenho, CNPJFornecedor, NomeFornecedor, DataInicial,
      DataFinal, TipoEmpenho, UsaDepartamento, numeroPaginaAtual, codigoHistorico, "", 0, tipoArquivo, "",
      telaChamante);
}

// Passes its filters on without defaults, so an empty one reaches CPCredores empty; only the last
// argument is fixed, at 0.
std::string daily_commitment_page(const ReportObject& report, int16_t layoutCPF, int16_t layoutCNPJ,
                                  const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                                  const std::string& UnGestora, const std::string& Empenho,
                                  const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                  const std::string& DataInicial, const std::string& DataFinal, int16_t tipoArquivo,
                                  int16_t carCD) {
  return creditors_of(report)->MontaDetalhesCredores(layoutCPF, layoutCNPJ, Ano, mesInicial, mesFinal, UnGestora,
                                                     Empenho, AnoEmissao, TipoEmpenho, DataInicial, DataFinal,
                                                     tipoArquivo, carCD, 0);
}

}  // namespace lumetra
