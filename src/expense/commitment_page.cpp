// The commitment page's frame: the steps in their fixed order, the items
// section, the section frame the other sections share, the assembly and the
// output (see commitment_page.h). The header table is commitment_header's.
#include "expense/commitment_page.h"

#include <ctime>
#include <optional>

#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/mod_basico.h"
#include "core/tabela_sem_registros.h"
#include "expense/commitment_header.h"
#include "expense/commitment_sections.h"
#include "expense/commitment_travel.h"
#include "platform/variant/text_functions.h"
#include "report/page_export.h"
#include "services/portal_parameters.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// The year in the machine's local time zone. localtime_r() fills the caller's own struct, so
// concurrent calls share no buffer; tm_year counts from 1900, so 124 gives "2024".
std::string current_year() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return std::to_string(tm.tm_year + 1900);
}

// What one page call reads and derives, handed from step to step.
struct Page {
  // A copy of the caller's request, so the defaults written into it do not reach the caller.
  CommitmentCall call;  // mesInicial, mesFinal and Ano get their defaults before the details
  Tela item_screen, details_screen;
  Tela documents, travel, beneficiaries, liquidations, payments, withholdings;
  bool direct_purchase = false;
  std::string state;
  // The header step receives pointers to these and may rewrite them, so the movement sections must
  // read them afterwards.
  std::string period_start, period_end;
  // Sum of the items' "Total" cells, before any discount.
  Currency items_total;
  // Stays "0" without a details row and becomes "" when the row's code is Null; assemble() turns
  // the latter back into "0".
  std::string tipo_empenho = "0";
  int32_t creditor = 0;
  std::string header_text;
  PageSection items, travel_rows, beneficiary_rows, liquidation_rows, payment_rows, withholding_rows, location_rows,
      document_rows;
};

// The money of a field, or nullopt for Null ("-" and nothing added).
std::optional<Currency> money_of(const Variant& v) {
  if (v.is_null()) return std::nullopt;
  return to_currency(v);
}

// The items query and rows; false when the commitment has no item.
bool items_section(ReportObject& report, Page& p) {
  // The year of issue is bound as a number.
  to_double(Variant(p.call.AnoEmissao));
  // Runs on the connection page_steps() has just opened.
  db::RecordsetRef rs = section_rows(
      report, false, "up_CP_FornecedorUG_Item_Empenho",
      {{"@UnGestora", p.call.UnGestora}, {"@Empenho", p.call.Empenho}, {"@AnoEmissao", p.call.AnoEmissao}});
  std::string title = p.direct_purchase ? "Descrição da Compra Direta" : p.item_screen.Titulo;
  if (rs->eof()) {
    // begin() is not called, so the section stays unbuilt; the caller uses this header, a title
    // without columns, for its no-records table.
    p.items.header->tabelaTitulo = title;
    p.items.header->colunasNome = std::vector<std::string>();
    return false;
  }
  p.items.begin(title, {"Item||center", "Quantidade||center", "Unidade||center", "Valor Unitário||center",
                        "Total||center"});
  // Positions are looked up once, ahead of the loop, instead of by name for each row.
  const size_t description = field_position(*rs, "ds_Item"), quantity = field_position(*rs, "qt_ItemEmpenho"),
               unit = field_position(*rs, "un_Item"), unit_value = field_position(*rs, "vl_ItemEmpenho"),
               total = field_position(*rs, "vl_TotalEmpenho");
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    row->Dados.reserve(5);
    std::string text;
    append_cell_text(text, TrataNulo(rs->field(description)));
    row->Dados.push_back(text + "||left||style=\"white-space: normal;\"");
    Variant q = rs->field(quantity);
    row->Dados.push_back(q.is_null() || to_int32(q) == 0 ? "-||center" : FormataNumero(q, 4) + "||center");
    std::string u = ucase(TrataNulo(rs->field(unit)));
    // Blankness is tested on the trimmed text, while the cell gets the untrimmed one, in capitals
    // and escaped so that it cannot break the cell's "||" format.
    row->Dados.push_back(trim(u).empty() ? "-||center" : cell_text_escape(u) + "||center");
    // Null and zero both show "-" and add nothing. Only the total column passes `sum`; summing the
    // unit value too would spoil the net amount of the discount row.
    auto money_cell = [&](size_t field, bool sum) {
      std::optional<Currency> m = money_of(rs->field(field));
      if (!m || m->scaled == 0) return std::string("-||right");
      if (sum) p.items_total += *m;
      return FormataMoeda(Variant(*m), 2) + "||right";
    };
    row->Dados.push_back(money_cell(unit_value, false));
    row->Dados.push_back(money_cell(total, true));
    p.items.rows.push_back(std::move(row));
  }
  return true;
}

// The details query, the discount row and the header table.
void details_section(ReportObject& report, Page& p) {
  CommitmentCall& c = p.call;
  // Written through the reference into the page's copy, so the header and the documents see them.
  // They must not be set earlier: page_steps() still needs the "-1" to tell a month period from a
  // date period.
  if (c.mesInicial == "-1") c.mesInicial = "1";
  if (c.mesFinal == "-1") c.mesFinal = "12";
  if (c.Ano == "-1") c.Ano = current_year();
  report.strSQL.clear();
  // Only this screen, and only with a start date, sends dates in place of months to the details
  // query.
  const bool daily = c.pTelaDetalhes == "Tela_MovimentacaoDiariaDetalhesEmpenho" && !c.DataInicial.empty();
  db::RecordsetRef rs = details_rows(report, c, daily);
  if (!rs->eof()) {
    // A Null discount gives no row; the row stays out of the totals, which
    // already hold the items it discounts.
    Variant discount = rs->field("vl_Desconto");
    if (!discount.is_null() && to_int32(discount) != 0) {
      Currency d = to_currency(discount);
      // Net is the items' total plus the negated discount: items of 1000.00 and a discount of
      // 50.00 give 950.00. items_total itself is left unchanged.
      Currency net = p.items_total;
      net += Currency::from_scaled(-d.scaled);
      auto row = std::make_shared<item>();
      row->excluded_from_totals = true;
      row->Dados = {"Descontos||left||style=\"white-space: normal;\"", "-||center", "-||center",
                    FormataMoeda(Variant(d), 2) + "||right", FormataMoeda(Variant(net), 2) + "||right"};
      p.items.rows.push_back(std::move(row));
    }
  }
  p.items.table->Items = p.items.rows;
  p.tipo_empenho = "0";
  // Without a details row the header text stays empty and the creditor 0, yet the remaining
  // sections still run.
  if (rs->eof()) return;
  Variant creditor = rs->field("cd_Fornecedor");
  p.creditor = creditor.is_null() ? 0 : to_int32(creditor);
  p.tipo_empenho = TrataNulo(rs->field("cd_TipoEmpenho"));
  // The screens and period texts are passed as pointers into `p`, which outlives the call; the
  // rest is copied, with the month and year defaults already in place.
  HeaderContext h;
  h.items_screen = &p.item_screen;
  h.details_screen = &p.details_screen;
  h.layoutCPF = c.layoutCPF;
  h.layoutCNPJ = c.layoutCNPJ;
  h.Ano = c.Ano;
  h.mesInicial = c.mesInicial;
  h.mesFinal = c.mesFinal;
  h.UnGestora = c.UnGestora;
  h.Empenho = c.Empenho;
  h.AnoEmissao = c.AnoEmissao;
  h.DataInicial = c.DataInicial;
  h.DataFinal = c.DataFinal;
  h.period_start = &p.period_start;
  h.period_end = &p.period_end;
  h.tipo_empenho = p.tipo_empenho;
  h.creditor = p.creditor;
  p.header_text = commitment_header(report, *rs, h);
}

// The section tables in the page's order, each when shown and built.
std::string assemble(ReportObject& report, Page& p) {
  // A hidden items screen suppresses all the sections, not only the items.
  if (!p.item_screen.Exibir) return "";
  const int16_t kind = p.call.tipoArquivo;
  // Only the items table asks for totals; the other sections are rendered without them.
  std::string out = p.items.render(true, kind);
  if (p.documents.Exibir) {
    const CommitmentCall& c = p.call;
    // A Null type code of the details row is bound as no type, as without a row.
    DocumentsCall d{p.documents.Titulo, c.UnGestora, c.Empenho, c.AnoEmissao,
                    document_month(c.mesInicial, c.mesInicial), document_month(c.mesFinal, c.mesInicial),
                    p.tipo_empenho.empty() ? "0" : p.tipo_empenho};
    // This section is queried here and not in page_steps(), so it runs only when its screen entry
    // is shown.
    documents_section(report, documents_profile(), d, p.document_rows);
    if (p.document_rows.built) out += p.document_rows.render(false, kind);
  }
  struct Shown {
    const Tela& entry;
    PageSection& section;
  } order[] = {
      {p.liquidations, p.liquidation_rows}, {p.liquidations, p.location_rows}, {p.payments, p.payment_rows},
      {p.withholdings, p.withholding_rows}, {p.travel, p.travel_rows},     {p.beneficiaries, p.beneficiary_rows},
  };
  for (Shown& s : order) {
    // The other sections were queried beforehand whatever their setting, so both tests are needed:
    // shown by configuration and actually filled. The location rows have no setting of their own
    // and follow the liquidations entry.
    if (s.entry.Exibir && s.section.built) out += s.section.render(false, kind);
  }
  return out;
}

std::string page_steps(ReportObject& report, const CommitmentCall& call) {
  Page p;
  p.call = call;
  const std::string& path = report.caminhoAplicacao;
  p.item_screen = CarregaTela(true, call.pTelaItem, path);
  p.details_screen = CarregaTela(true, call.pTelaDetalhes, path);
  p.documents = CarregaTela(false, "Campo_Documentos_Comprobatorios", path);
  p.travel = CarregaTela(false, "grupo_Info_viagens", path);
  p.beneficiaries = CarregaTela(false, "grupo_Infor_Beneficiarios", path);
  p.liquidations = CarregaTela(false, "grupo_Infor_Liquidacoes", path);
  p.payments = CarregaTela(false, "grupo_Infor_Pagamentos", path);
  p.withholdings = CarregaTela(false, "grupo_Infor_Retencao", path);
  p.direct_purchase = p.item_screen.Titulo == "Tela_Compras_Diretas";
  report.conexao().AbreBanco(report.strConn, report.strData);

  // Without items the page ends here: no other section is queried and no header is made.
  if (!items_section(report, p)) return MontaTabelaSemRegistros(p.items.header, "DESPESA", "", 0);
  p.state = ConsultaEstadoSiglaCP(report.funcoes(), report.strConn, report.strData);
  // Must be worked out before details_section(), which replaces "-1" with "1" and "12" and so
  // would make every period look like months.
  const bool by_month = p.call.mesInicial != "-1";
  p.period_start = period_text(by_month ? p.call.mesInicial : p.call.DataInicial);
  p.period_end = period_text(by_month ? p.call.mesFinal : p.call.DataFinal);
  const CommitmentCall& c = p.call;
  // Built before the defaults are applied, so travel and beneficiaries get the months as
  // requested, "-1" included.
  TravelCall travel{c.Empenho,     c.UnGestora, c.AnoEmissao,    c.mesInicial, c.mesFinal,
                    c.DataInicial, c.DataFinal, c.pTelaDetalhes, c.TipoDespesa, p.state};
  travel_section(report, travel, p.travel_rows);
  beneficiaries_section(report, travel, p.beneficiaries.Titulo, p.beneficiary_rows);
  // Has to follow the items, whose total the discount row uses, and precede the movements, which
  // need the creditor and the final period texts.
  details_section(report, p);
  // The period texts as the details step left them ("-1" on a direct purchase).
  MovementCall movements{p.call.Empenho, p.call.UnGestora, p.period_start, p.period_end, p.creditor};
  movement_section(report, liquidations_profile(), movements, p.liquidation_rows);
  movement_section(report, payments_profile(), movements, p.payment_rows);
  movement_section(report, withholdings_profile(), movements, p.withholding_rows);
  location_section(report, location_profile(), p.call.Empenho, p.call.UnGestora, p.call.AnoEmissao,
                   p.location_rows);

  // The documents run inside the assembly, on the location's connection.
  std::string sections = assemble(report, p);
  // With the details screen hidden, the sections are returned directly, without header or export
  // file, even when an export kind was requested.
  if (!p.details_screen.Exibir) return sections;
  std::string page = p.header_text + sections;
  // Zero or less means the page is shown, above zero that it is exported; render() applies the
  // same limit.
  if (call.tipoArquivo <= 0) return page;
  return write_page_export(page);
}

}  // namespace

void PageSection::begin(const std::string& title, std::vector<std::string> columns) {
  // Marks the section as having something to show; assemble() skips the optional sections where
  // this is still false.
  built = true;
  header->tabelaTitulo = title;
  header->colunasNome = std::move(columns);
  table->CabecalhoTabela = header;
}

std::string PageSection::render(bool totals, int16_t tipoArquivo) {
  table->CabecalhoTabela = header;
  // The rows are handed over only now, so everything added after begin(), such as the discount
  // row, is included.
  table->Items = rows;
  return table->MontaTabela(totals, tipoArquivo > 0, false, false);
}

db::RecordsetRef details_rows(ReportObject& report, const CommitmentCall& c, bool dates) {
  // Must agree with the layout test in commitment_header(), which reads the fields of the
  // procedure chosen here.
  const bool nbcasp = to_double(Variant(c.AnoEmissao)) > 2012;
  return section_rows(report, false,
                      nbcasp ? "up_CP_Despesa_Detalhes_Empenho_NBCASP" : "up_CP_Despesa_Detalhes_Empenho",
                      {{"@MesInicial", dates ? c.DataInicial : c.mesInicial},
                       {"@MesFinal", dates ? c.DataFinal : c.mesFinal},
                       {"@UnGestora", c.UnGestora},
                       {"@Empenho", c.Empenho},
                       {"@AnoEmissao", c.AnoEmissao}});
}

db::RecordsetRef section_rows(ReportObject& report, bool fresh, const char* procedure,
                              const std::vector<Pair>& parameters) {
  // Without `fresh` the statement runs on the connection an earlier step left open, so one must
  // exist.
  if (fresh) report.conexao().AbreBanco(report.strConn, report.strData);
  return run_procedure(report, procedure, parameters);
}

std::string period_text(const std::string& s) {
  // The position check keeps substr() from throwing on short texts, whose missing pieces become
  // "". So "20240315" gives "2024/03/15", "3" gives "3//" and an empty text gives "//", the form
  // justification_row() looks for.
  auto piece = [&](size_t at, size_t n) { return at < s.size() ? s.substr(at, n) : std::string(); };
  return piece(0, 4) + "/" + piece(4, 2) + "/" + piece(6, 2);
}

std::string render_commitment_page(ReportObject& report, const CommitmentCall& call) {
  // The lambda refers to the caller's arguments, so it has to run before this function returns.
  return trapped_page(report, "Credor", [&] { return page_steps(report, call); });
}

}  // namespace lumetra
