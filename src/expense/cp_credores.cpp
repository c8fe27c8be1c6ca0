// The creditors view's lists and detail door, and the class's registration
// as Lumetra.CPCredores. Both lists are the paged-list walker's (the
// commitments with the subtotal accumulator); what is theirs is the
// statement, the columns and the links.
#include "expense/cp_credores.h"

#include <optional>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "expense/commitment_columns.h"
#include "expense/commitment_header.h"
#include "expense/empenho.h"
#include "expense/level_page.h"
#include "platform/hosting/registry.h"
#include "platform/variant/text_functions.h"
#include "report/paged_list.h"
#include "report/subtotals.h"
#include "services/explanatory_notes.h"
#include "services/query_runner.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// Lists creditors, lists commitments in one table per commitment type, and opens the detail page
// of a single commitment. Each list settles its screens and filters, runs a stored procedure on
// the report's connection, and gives the recordset to render_paged_list with a lambda that turns a
// record into a row. Row links carry the filters onward as query text. The connection is shared
// state: it must be open before a statement runs, and the commitments list closes and reopens it
// for each type. The detail door picks screen names and then dispatches on the commitment type.
const char* const kReport = "Credor";
// Column names put into the note on negative values; both lists use them, and the detail page
// receives the same text.
const char* const kNoteColumns = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";
// Serves as page size and as the threshold below which a table is forced to page 1, so both uses
// must stay the same number.
constexpr int32_t kCommitmentRows = 100;

// A text read as a number; "" is 0 (a view without an expense type), any
// other text that is not a number raises 13.
double number(const std::string& text) { return text.empty() ? 0 : to_double(Variant(text)); }

// Exact comparison is enough because the codes are small whole numbers. Type 44, for example, is
// not in the set and keeps the ordinary screens.
bool transfers_granted(double tipo) { return tipo == 4 || tipo == 41 || tipo == 42 || tipo == 43 || tipo == 45; }

// Gives an absent filter a single spelling, so that later tests need to compare with "-1" alone.
std::string or_minus_one(const std::string& s) { return s.empty() ? "-1" : s; }

// A database text as a cell's text, then "||" and the rest.
std::string text_cell(const Variant& v, std::string_view rest) {
  // Just the database text goes through append_cell_text. The rest is added as it stands because
  // its bars are the cell's own separators.
  std::string cell;
  append_cell_text(cell, TrataNulo(v));
  cell += rest;
  return cell;
}

std::string link_value(const Variant& v) { return url_value(TrataNulo(v)); }

// The label a transfer's nature puts before its name, or nullptr.
const char* transfer_label(const Variant& nature) {
  // Null is tested before the conversion, so a record without a nature simply gets no label.
  if (nature.is_null()) return nullptr;
  switch (to_int16(nature)) {
    case 41: return "Contribuições";
    case 42: return "Auxílios";
    case 43: return "Subvenções Sociais";
    case 45: return "Subvenções Econômicas";
    default: return nullptr;
  }
}

// The connection type is set before opening. The creditors list repeats these steps itself because
// it also has to set a timeout before AbreBanco.
void open_connection(CPCredores& report) {
  report.conexao().tpConn = 1;
  report.conexao().AbreBanco(report.strConn, report.strData);
}

// The codes a commitment-type selection names, in the order of their bits.
std::vector<int> selected_types(const std::string& TipoEmpenho) {
  // "-1" stands for all types and skips the bit test.
  if (TipoEmpenho == "-1") return {1, 2, 3};
  // The selection is a sum of bits: "5" is 1 + 4 and yields codes 1 and 3, while "0" or "8" sets
  // none of the three bits and yields an empty list.
  const int16_t mask = to_int16(Variant(TipoEmpenho));
  std::vector<int> codes;
  if (mask & 1) codes.push_back(1);
  if (mask & 2) codes.push_back(2);
  // Codes count bit positions from one, so the third bit, worth 4, stands for code 3.
  if (mask & 4) codes.push_back(3);
  return codes;
}

// The code becomes the @TipoEmpenho value of one procedure call; the description becomes the
// heading over that call's table.
struct CommitmentType {
  int16_t code;
  std::string description;
};

// The selected types as the type table returns them. The codes are fixed
// numbers, written into the statement; no selection is refused as the
// server refuses an empty list.
std::vector<CommitmentType> commitment_types(CPCredores& report, const std::string& TipoEmpenho) {
  open_connection(report);
  std::vector<int> codes = selected_types(TipoEmpenho);
  // Stops a selection such as "0" before an IN list with nothing in it is written.
  if (codes.empty()) throw Error(kErrDbCommand, "Sintaxe incorreta próxima a ')'.");
  std::string sql = "SELECT cd_TipoEmpenho, ds_TipoEmpenho FROM CP_Dim_TipoEmpenho WHERE cd_TipoEmpenho IN (";
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i) sql += ", ";
    sql += std::to_string(codes[i]);
  }
  sql += ")";
  report.strSQL = sql;
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(sql, report.conexao());
  // Positions are looked up once, ahead of the loop, instead of by name for each record.
  const size_t code = field_position(*rs, "cd_TipoEmpenho");
  const size_t description = field_position(*rs, "ds_TipoEmpenho");
  std::vector<CommitmentType> types;
  // Everything is copied out before the connection closes, since the caller reopens that same
  // connection for each type. The order in which rows arrive becomes the order of the tables.
  for (; !rs->eof(); rs->MoveNext()) types.push_back({to_int16(rs->field(code)), TrataNulo(rs->field(description))});
  report.conexao().FechaBanco();
  return types;
}

}  // namespace

// Lists creditors under the given filters. The expense type and start date choose the screens, the
// year chooses the procedure, and each row links to the commitments list with the same filters. An
// empty result returns a table without records before a column is looked up.
std::string CPCredores::MontaCredoresFornecedorUG(
    int16_t layoutCPF, int16_t layoutCNPJ, const std::string& Ano, const std::string& mesInicial,
    const std::string& mesFinal, const std::string& UnidadeGestoraArg, const std::string& Empenho,
    const std::string& NrCGCCPFArg, const std::string& NomeFornecedorArg, const std::string& DataInicial,
    const std::string& DataFinal, const std::string& SomaTipoEmpenho, const std::string& UsaDepartamento,
    int16_t numeroPaginaAtual, const std::string& codigoHistorico, const std::string& TipoDespesaArg,
    int32_t itensPorPagina, int16_t tipoArquivo, const std::string& CargoBeneficiario, std::string& telaChamante) {
  return trapped_page(*this, kReport, [&]() -> std::string {
    const double tipo = number(TipoDespesaArg);
    const char* screen = "Tela_CredoresCredores";
    const char* next = "Tela_CredoresEmpenhos";
    // Transfers win over dates: type 41 with a start date still uses the transfer screens.
    // Otherwise a DataInicial other than "-1" selects the daily-movement pair.
    if (transfers_granted(tipo)) {
      screen = "Tela_ConveniosConcedidosFiltros";
      next = "Tela_ConveniosConcedidosItens";
    } else if (DataInicial != "-1") {
      screen = "Tela_MovimentacaoDiariaCredores";
      next = "Tela_MovimentacaoDiariaEmpenhos";
    }
    Tela tela = CarregaTela(true, screen, caminhoAplicacao);
    Tela proxima = CarregaTela(true, next, caminhoAplicacao);
    Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", caminhoAplicacao);
    const int32_t size = begin_paged_list(itensPorPagina);
    set_lc_navigation_origin(0);
    conexao().tpConn = 1;
    // The timeout is set before AbreBanco, so it is in place when the connection opens.
    conexao().ConexaoTimeOut = 360;
    conexao().AbreBanco(strConn, strData);

    std::string NrCGCCPF = NrCGCCPFArg;
    // Two characters count as no filter. This also catches "-1" itself, which would lose its
    // hyphen in the other branch and become a search for "1".
    if (NrCGCCPF.empty() || NrCGCCPF.size() == 2) {
      NrCGCCPF = "-1";
    } else {
      // Leaves the bare number for the procedure: "11.222.333/0001-81" becomes "11222333000181".
      std::erase_if(NrCGCCPF, [](char c) { return c == '.' || c == '-' || c == '/'; });
    }
    const std::string NomeFornecedor = or_minus_one(NomeFornecedorArg);
    const std::string UnidadeGestora = or_minus_one(UnidadeGestoraArg);
    const double ano = to_double(Variant(Ano));
    // True from 2013 on. It decides the procedure, how a missing expense type is written, and
    // whether @CargoBeneficiario is sent.
    const bool nbcasp = ano > 2012;
    std::string TipoDespesa = TipoDespesaArg;
    // The two eras spell "no expense type" differently. For 2012 a "0" is cleared and the
    // parameter is then left out; for 2013 an empty text becomes "0" and is sent.
    if (!nbcasp && TipoDespesa == "0") TipoDespesa.clear();
    if (nbcasp && TipoDespesa.empty()) TipoDespesa = "0";

    std::vector<Pair> parameters = {{"@Ano", Ano},
                                    {"@MesInicial", mesInicial},
                                    {"@MesFinal", mesFinal},
                                    {"@UnidadeGestora", UnidadeGestora},
                                    {"@Empenho", Empenho},
                                    {"@NrCGCCPF", NrCGCCPF},
                                    {"@NomeFornecedor", NomeFornecedor},
                                    {"@DataInicial", DataInicial},
                                    {"@DataFinal", DataFinal},
                                    {"@TipoEmpenho", SomaTipoEmpenho},
                                    {"@UsaDepartamento", UsaDepartamento}};
    // Can be empty here just for years up to 2012, because later years have had "0" filled in
    // above.
    if (!TipoDespesa.empty()) parameters.push_back({"@TipoDespesa", TipoDespesa});
    if (nbcasp) parameters.push_back({"@CargoBeneficiario", CargoBeneficiario});
    parameters.push_back({"@TelaChamante", telaChamante});
    db::RecordsetRef rs = run_procedure(
        *this, nbcasp ? "up_CP_Credores_Fornecedores_NBCASP" : "up_CP_Credores_Fornecedores", parameters);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    header->colunasNome = std::vector<std::string>();
    // The header already has its title and an empty caption list here, which is all the table
    // without records is given. The field lookups below therefore run on a result that has rows.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "DESPESA", "", 0);

    // Narrower than transfers_granted: just type 4 mixes several natures and needs a label before
    // each name. Type 42 uses the transfer screens but shows plain names.
    const bool transfers = tipo == 4;
    const bool liquidation = liquidacao.Exibir && ano >= 2013;
    // A reference into the shared header, so filling it changes what the table will show; the
    // header's list must not be replaced afterwards.
    auto& captions = *header->colunasNome;
    captions = {transfers ? "Transferência/Nome||center" : "Nome||center", "CNPJ/CPF||center"};
    // Takes the same liquidation flag as amount_columns below. If the two differed, captions and
    // amounts would no longer line up.
    append_amount_captions(captions, liquidation);

    const size_t name = field_position(*rs, "nm_Fornecedor");
    const size_t taxpayer = field_position(*rs, "nr_CGCCPF");
    const size_t kind = field_position(*rs, "cd_TipoFornecedor");
    // The 0 is a filler and is not read: the row lambda touches this position under the same
    // transfers test.
    const size_t nature = transfers ? field_position(*rs, "cd_NaturezaDespesa") : 0;
    const std::vector<SubtotalColumn> money = amount_columns(*rs, liquidation, liquidation);
    size_t creditor = 0, id = 0;
    // These two columns serve the row link alone, so they are looked up when the next screen is
    // shown; the lambda repeats the test.
    if (proxima.Exibir) {
      creditor = field_position(*rs, "cd_Fornecedor");
      id = field_position(*rs, "id_fornecedor");
    }

    // The common start of row links and paging links. Values pass through url_value so that a
    // character such as "&" in a filter cannot split the query.
    std::string base = URLLink + "&ano=" + url_value(Ano) + "&mesinicial=" + url_value(mesInicial) +
                       "&mesfinal=" + url_value(mesFinal) + "&unidadegestora=" + url_value(UnidadeGestora);
    if (NrCGCCPF != "-1") base += "&forcpjcnpj=" + url_value(NrCGCCPF);
    // Dates are dropped when empty, not when "-1", so a "-1" date travels on in the link and the
    // next list receives it as its own unset value.
    if (!DataInicial.empty()) base += "&datainicial=" + url_value(DataInicial);
    if (!DataFinal.empty()) base += "&datafinal=" + url_value(DataFinal);
    if (NomeFornecedor != "-1") base += "&fornome=" + url_value(trim(NomeFornecedorArg));

    PagedList list;
    list.short_result_page_one = true;
    PagedCall call;
    call.rows_per_page = size;
    call.page = numeroPaginaAtual;
    call.tipoArquivo = tipoArquivo;
    call.codigoHistorico = codigoHistorico;
    // Ends in an open "&numpag=", leaving the page number to be appended.
    call.pages_link = base + "&numpag=";
    call.page_link = call.pages_link;
    call.note = MontaTextoExplicativoVlNegativos(kNoteColumns);
    // Needs list and call filled in first, as the page is worked out from both and the record
    // count. Row links carry it so that the page of this list is not lost on the next screen.
    const std::string numpaghist = "&numpaghist=" + std::to_string(shown_page(list, call, rs->RecordCount()));

    const item formatter;
    // Turns one record into a row whose cells follow the caption order: name, taxpayer number,
    // amounts. It captures locals by reference, which holds because it is used within this call.
    auto row = [&](const db::Recordset& r) {
      auto it = std::make_shared<item>();
      it->Dados.reserve(3 + money.size());
      std::string label = TrataNulo(r.field(name));
      if (transfers) {
        // With nature 42 a creditor "Casa Lar" is shown as "Auxílios/Casa Lar"; a nature without a
        // label leaves the name as it is.
        if (const char* t = transfer_label(r.field(nature))) label = std::string(t) + "/" + label;
      }
      it->Dados.push_back(text_cell(Variant(label), "||left"sv));
      // Fresh copies for each row, so nothing the formatter might do to its arguments reaches the
      // next row.
      int16_t cpf = layoutCPF, cnpj = layoutCNPJ;
      const Variant kind_value = r.field(kind);
      // A creditor without a kind is passed to the formatter as 0.
      int16_t person = kind_value.is_null() ? 0 : to_int16(kind_value);
      it->Dados.push_back(formatter.FormataCPFCNPJ(TrataNulo(r.field(taxpayer)), cpf, cnpj, person) +
                          "||left||exibir=\"3\"");
      append_amount_cells(it->Dados, r, money);
      if (proxima.Exibir) {
        it->URL = base + "&forug=" + link_value(r.field(creditor)) + numpaghist + "&IdFornecedor=" +
                  link_value(r.field(id));
      }
      return it;
    };

    tabela table;
    table.LegendaHistorico = transfers ? "" : "Credor: ";
    table.CabecalhoTabela = header;
    return render_paged_list(*rs, table, list, call, row);
  });
}

// Lists commitments in one table per selected type, each with its own query, connection and page
// number. For the screen the tables are joined and the note on negative values follows; for an
// export each table is prefixed with "#" and the note is left out.
std::string CPCredores::MontaCredoresFornecedorUGEmpenho(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestoraArg, const std::string& FornecedorArg, const std::string& DataInicialArg,
    const std::string& DataFinalArg, const std::string& TipoEmpenho, const std::string& NomeFornecedorArg,
    const std::string& NrCGCCPFArg, const std::string& EmpenhoArg, const std::string& UsaDepartamento,
    int16_t numeroPaginaAtual, int16_t numeroPaginaAtual2, int16_t numeroPaginaAtual3,
    const std::string& codigoHistorico, int16_t tipoArquivo, int32_t Id_fornecedor, int16_t TipoDespesa) {
  return trapped_page(*this, kReport, [&]() -> std::string {
    const bool transfers = transfers_granted(TipoDespesa);
    Tela tela = CarregaTela(true, transfers ? "Tela_ConveniosConcedidosItens" : "Tela_CredoresEmpenhos",
                            caminhoAplicacao);
    Tela proxima = CarregaTela(true, transfers ? "Tela_ConveniosConcedidosDetalhes" : "Tela_CredoresEmpenhoItens",
                               caminhoAplicacao);
    Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", caminhoAplicacao);
    set_items_per_page(kCommitmentRows);
    set_lc_navigation_origin(0);

    // Read completely before the loop, because the lookup opens and closes the connection that the
    // loop then uses.
    const std::vector<CommitmentType> types = commitment_types(*this, TipoEmpenho);
    // Tests the arguments as received, so both months must be exactly "-1"; this is what switches
    // on the subtotals by date.
    const bool all_months = mesInicial == "-1" && mesFinal == "-1";
    const std::string UnidadeGestora = or_minus_one(UnidadeGestoraArg);
    const std::string Fornecedor = or_minus_one(FornecedorArg);
    const std::string DataInicial = or_minus_one(DataInicialArg);
    const std::string DataFinal = or_minus_one(DataFinalArg);
    const std::string NomeFornecedor = or_minus_one(NomeFornecedorArg);
    const std::string NrCGCCPF = or_minus_one(NrCGCCPFArg);
    const std::string Empenho = or_minus_one(EmpenhoArg);
    const bool all_units = UnidadeGestora == "-1";
    // Any expense type other than 0 takes the second procedure, not just the transfer types. Both
    // are called with the same parameters.
    const char* procedure = TipoDespesa == 0 ? "up_CP_Credores_Empenhos" : "up_CP_Credores_Empenhos_DiariasPassagens";
    // Working copies, because a short table resets its own entry to 1 and the links of later
    // tables then carry the corrected number.
    int16_t pages[3] = {numeroPaginaAtual, numeroPaginaAtual2, numeroPaginaAtual3};
    static const char* const kPageKeys[3] = {"&numpag=", "&numpag2=", "&numpag3="};

    std::string result, exports;
    for (size_t n = 0; n < types.size(); ++n) {
      // Each pass opens its own connection, and both ways out of the pass must close it.
      open_connection(*this);
      const std::vector<Parameter> parameters = {{"@Ano", Variant(Ano)},
                                                 {"@MesInicial", Variant(mesInicial)},
                                                 {"@MesFinal", Variant(mesFinal)},
                                                 {"@UnidadeGestora", Variant(UnidadeGestora)},
                                                 {"@Fornecedor", Variant(Fornecedor)},
                                                 {"@TipoEmpenho", Variant(types[n].code)},
                                                 {"@DataInicial", Variant(DataInicial)},
                                                 {"@DataFinal", Variant(DataFinal)},
                                                 {"@Empenho", Variant(Empenho)},
                                                 {"@NrCGCCPF", Variant(NrCGCCPF)},
                                                 {"@NomeFornecedor", Variant(NomeFornecedor)},
                                                 {"@UsaDepartamento", Variant(UsaDepartamento)},
                                                 {"@id_fornecedor", Variant(Id_fornecedor)},
                                                 {"@TipoDespesa", Variant(TipoDespesa)}};
      db::RecordsetRef rs = run_procedure(*this, procedure, parameters);
      const double ano = to_double(Variant(Ano));
      const bool liquidation = liquidacao.Exibir && ano >= 2013;

      auto header = std::make_shared<Cabecalho>();
      // The tables form one page, so the title stands over the first alone.
      if (n == 0) header->tabelaTitulo = tela.Titulo;
      header->colunasNome = std::vector<std::string>();
      if (!rs->eof()) {
        std::string grouped;
        append_cell_text(grouped, types[n].description);
        // Listing all units adds a unit column, so the heading spans 9 columns instead of 8.
        grouped += all_units ? "||center||class=\"Class_TDSilver\" colspan=\"9\""
                             : "||center||class=\"Class_TDSilver\" colspan=\"8\"";
        header->colunasAgrupadoNome = std::vector<std::string>{std::move(grouped)};
        *header->colunasNome = commitment_captions(all_units, liquidation);
      }

      std::string base = URLLink + "&ano=" + url_value(Ano) + "&mesinicial=" + url_value(mesInicial) +
                         "&mesfinal=" + url_value(mesFinal);
      if (Fornecedor != "-1") base += "&fornecedor=" + url_value(Fornecedor);
      // 0, the registered default, means no creditor id and adds nothing to the links.
      if (Id_fornecedor > 0) base += "&idFornecedor=" + std::to_string(Id_fornecedor);

      const int32_t count = rs->RecordCount();
      const size_t own = n < 3 ? n : 2;  // a fourth type pages as the third
      // Fewer than 100 rows fit on one page, so a page number left from a longer result would
      // point past the end. With 99 rows the page becomes 1; with 100 it stays as asked.
      if (count < kCommitmentRows) pages[own] = 1;
      const int16_t page = pages[own];
      // Keeps the other tables on their pages while this one turns. For the second table with
      // pages 3, 2 and 1 it reads "&numpag=3&numpag3=1&numpag2=", its own key last and open for
      // the number.
      std::string suffix;
      for (size_t k = 0; k < 3; ++k) {
        if (k == own) continue;
        suffix += kPageKeys[k];
        suffix += std::to_string(pages[k]);
      }
      suffix += kPageKeys[own];
      // False for an empty result and also for a page below 1. Column lookups and subtotals depend
      // on it.
      const bool rows_read = count > 0 && page >= 1;

      tabela table;
      table.id = "tbTabela" + std::to_string(n + 1);
      table.LegendaHistorico = "Nr. Empenho: ";
      table.CabecalhoTabela = header;
      if (!rows_read && tipoArquivo != 0) {
        // The continue skips the close at the end of the loop, so the connection is closed here.
        conexao().FechaBanco();
        continue;  // an export leaves out a table without rows
      }

      CommitmentColumns columns;
      size_t type = 0;
      if (rows_read) {
        columns = commitment_columns(*rs, all_units, liquidation, liquidation, proxima.Exibir);
        if (proxima.Exibir) type = field_position(*rs, "cd_TipoEmpenho");
      }

      // Adds the commitment type to the link because MontaDetalhesCredores chooses its page by
      // that value.
      auto row = [&](const db::Recordset& r) {
        auto it = commitment_row(r, columns);
        if (proxima.Exibir) {
          it->URL = commitment_link(base, r, columns) + "&tipoempenho=" + link_value(r.field(type));
        }
        return it;
      };

      // Lives outside the call that uses it, since render_paged_list gets a pointer to it. Without
      // all months, or without rows, it stays empty and a null pointer is passed.
      std::optional<SubtotalAccumulator> sums;
      if (all_months && rows_read) sums.emplace(columns.date, columns.amounts, spanned_label(all_units ? 4 : 2));

      // Paging links carry the unit as well (row links carry the row's).
      const std::string paging = base + "&unidadegestora=" + url_value(UnidadeGestora) + suffix;
      PagedList list;
      list.position_text = false;
      list.totals = true;
      PagedCall call;
      call.rows_per_page = kCommitmentRows;
      call.page = page;
      call.tipoArquivo = tipoArquivo;
      call.codigoHistorico = codigoHistorico;
      call.pages_link = paging;
      call.page_link = paging;
      std::string html = render_paged_list(*rs, table, list, call, row, sums ? &*sums : nullptr);
      if (tipoArquivo == 0) {
        result += html;
      } else {
        // The mark precedes every table, the first included: two tables give "#A#B", and an export
        // with no rows at all gives "".
        exports += "#";
        exports += html;
      }
      // Releases the connection before the next pass opens it for another type.
      conexao().FechaBanco();
    }
    if (tipoArquivo != 0) return exports;
    return result + MontaTextoExplicativoVlNegativos(kNoteColumns);
  });
}

// Chooses the item and details screens, then the page by commitment type: "1" goes to the member
// below, "2" to "4" to members found by name, and any other text returns "".
std::string CPCredores::MontaDetalhesCredores(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& Ano,
                                              const std::string& mesInicial, const std::string& mesFinal,
                                              const std::string& UnGestora, const std::string& Empenho,
                                              const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                              const std::string& DataInicial, const std::string& DataFinal,
                                              int16_t tipoArquivo, int16_t carCD, int16_t TipoDespesa) {
  const char* items = "Tela_CredoresItensEmpenho";
  const char* details = "Tela_CredoresDetalhesEmpenho";
  // Transfers rule out the other two cases. Among those, carCD is tested last and overrides the
  // dates, so a direct purchase with a start date still gets the direct-purchase screens.
  if (transfers_granted(TipoDespesa)) {
    items = "Tela_ConveniosConcedidosItens";
    details = "Tela_ConveniosConcedidosDetalhes";
  } else {
    if (DataInicial != "-1") {
      items = "Tela_MovimentacaoDiariaItensEmpenho";
      details = "Tela_MovimentacaoDiariaDetalhesEmpenho";
    }
    if (carCD == 1) {
      items = "Tela_Compras_Diretas";
      details = "Detalhes de Compras Diretas";
    }
  }
  set_lc_navigation_origin(0);

  if (TipoEmpenho == "1") {
    return to_text(MontaDetalhesCredoresEmpenhosMontaFornecedorUGItemEmpenho(
        layoutCPF, layoutCNPJ, Variant(items), Variant(details), Ano, mesInicial, mesFinal, UnGestora, Empenho,
        AnoEmissao, DataInicial, DataFinal, tipoArquivo, TipoDespesa));
  }
  if (TipoEmpenho == "2" || TipoEmpenho == "3" || TipoEmpenho == "4") {
    // The remains-to-pay and extra-budgetary pages, late bound: error 438
    // while the class has no such member.
    std::vector<Variant> args = {Variant(layoutCPF),  Variant(layoutCNPJ), Variant(items),      Variant(details),
                                 Variant(Ano),        Variant(mesInicial), Variant(mesFinal),   Variant(UnGestora),
                                 Variant(Empenho),    Variant(AnoEmissao), Variant(TipoEmpenho), Variant(DataInicial),
                                 Variant(DataFinal),  Variant(tipoArquivo)};
    // Types "3" and "4" share one member and are told apart by the TipoEmpenho argument. The
    // arguments go by position, and TipoDespesa is not among them.
    return to_text(hosting::call(*this,
                                 TipoEmpenho == "2" ? "MontaDetalhesCredoresEmpenhosRestos"
                                                    : "MontaDetalhesCredoresEmpenhosExtra",
                                 args));
  }
  return "";
}

// Builds the page on a separate Empenho object that works with this report's settings. The text is
// wrapped in a Variant, which MontaDetalhesCredores converts back.
Variant CPCredores::MontaDetalhesCredoresEmpenhosMontaFornecedorUGItemEmpenho(
    int16_t layoutCPF, int16_t layoutCNPJ, const Variant& pTelaItem, const Variant& pTelaDescricao,
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnGestora, const std::string& Empenho, const std::string& AnoEmissao,
    const std::string& DataInicial, const std::string& DataFinal, int16_t tipoArquivo, int16_t TipoDespesa) {
  const std::string item_screen = to_text(pTelaItem);
  const std::string details_screen = to_text(pTelaDescricao);
  // The qualified name is required: the parameter Empenho hides the class of the same name in this
  // method.
  auto page = std::make_shared<lumetra::Empenho>();
  // The new object knows nothing of this report, so link, connection texts and application path
  // must be copied before the page is asked for.
  page->URLLink = URLLink;
  page->strConn = strConn;
  page->strData = strData;
  page->caminhoAplicacao = caminhoAplicacao;
  std::string note = kNoteColumns;
  return Variant(page->MontaFornecedorUGItemEmpenho(layoutCPF, layoutCNPJ, item_screen, details_screen, Ano,
                                                    mesInicial, mesFinal, UnGestora, Empenho, AnoEmissao,
                                                    DataInicial, DataFinal, note, tipoArquivo, TipoDespesa));
}

// Both parameters are references to the caller's variables, so whatever nature_description writes
// to them reaches the caller.
std::string CPCredores::BuscaDescricaoDespesa(std::string& parDespesa, int16_t& nrNivel) {
  return nature_description(*this, parDespesa, nrNivel);
}

LUMETRA_REGISTER(CPCredores, 0) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<CPCredores> b(info);
  b.creatable();
  register_expense_properties(b);
  // Names are listed in the order of the C++ parameters, because each one describes the argument
  // at its position. The two optional ones default to empty text.
  b.method("MontaCredoresFornecedorUG", &CPCredores::MontaCredoresFornecedorUG,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("Ano"), arg("mesInicial"), arg("mesFinal"),
            arg("UnidadeGestora"), arg("Empenho"), arg("NrCGCCPF"), arg("NomeFornecedor"), arg("DataInicial"),
            arg("DataFinal"), arg("SomaTipoEmpenho"), arg("UsaDepartamento"), arg("numeroPaginaAtual"),
            arg("codigoHistorico"), arg("TipoDespesa"), arg("itensPorPagina"), arg("tipoArquivo"),
            opt("CargoBeneficiario", Variant("")), opt("telaChamante", Variant(""))})
      .at(6);
  // Left out, the optional arguments are 0: no creditor id in the links, the ordinary screens and
  // the plain commitments procedure.
  b.method("MontaCredoresFornecedorUGEmpenho", &CPCredores::MontaCredoresFornecedorUGEmpenho,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("Fornecedor"),
            arg("DataInicial"), arg("DataFinal"), arg("TipoEmpenho"), arg("NomeFornecedor"), arg("NrCGCCPF"),
            arg("Empenho"), arg("UsaDepartamento"), arg("numeroPaginaAtual"), arg("numeroPaginaAtual2"),
            arg("numeroPaginaAtual3"), arg("codigoHistorico"), arg("tipoArquivo"),
            opt("Id_fornecedor", Variant(int32_t{0})), opt("TipoDespesa", Variant(int16_t{0}))})
      .at(7);
  // With both defaults at 0 the screens depend on DataInicial alone.
  b.method("MontaDetalhesCredores", &CPCredores::MontaDetalhesCredores,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnGestora"),
            arg("Empenho"), arg("AnoEmissao"), arg("TipoEmpenho"), arg("DataInicial"), arg("DataFinal"),
            arg("tipoArquivo"), opt("carCD", Variant(int16_t{0})), opt("TipoDespesa", Variant(int16_t{0}))})
      .at(10);
  // Registered as well, so a caller can supply its own two screen names and bypass the choice made
  // in MontaDetalhesCredores.
  b.method("MontaDetalhesCredoresEmpenhosMontaFornecedorUGItemEmpenho",
           &CPCredores::MontaDetalhesCredoresEmpenhosMontaFornecedorUGItemEmpenho,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("pTelaItem"), arg("pTelaDescricao"), arg("Ano"),
            arg("mesInicial"), arg("mesFinal"), arg("UnGestora"), arg("Empenho"), arg("AnoEmissao"),
            arg("DataInicial"), arg("DataFinal"), arg("tipoArquivo"), opt("TipoDespesa", Variant(int16_t{0}))})
      .at(11);
  b.method("BuscaDescricaoDespesa", &CPCredores::BuscaDescricaoDespesa, {arg("parDespesa"), arg("nrNivel")}).at(12);
}

}  // namespace lumetra
