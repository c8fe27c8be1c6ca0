// The commitment drill-down's two lists (creditors, and a creditor's
// commitments with subtotals) and the class's registration as
// Lumetra.Empenho. Each list is its statement, its columns and its links;
// the page window, paging and output are the paged-list walker's, the
// subtotals the accumulator's.
#include "expense/empenho.h"

#include <cstdio>
#include <optional>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "expense/commitment_columns.h"
#include "expense/commitment_header.h"
#include "expense/commitment_page.h"
#include "expense/commitment_travel.h"
#include "expense/level_page.h"
#include "platform/variant/text_functions.h"
#include "report/paged_list.h"
#include "report/subtotals.h"
#include "services/explanatory_notes.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// Every run_list call passes this name to text_or_error, so a failure of the travel details
// carries the same "Credor" label as a failure of the two lists.
const char* const kReport = "Credor";
// Both lists give this one value to the thread's items-per-page setting and to
// PagedCall.rows_per_page. The two have to agree, so change the size here and not in one of the
// calls.
constexpr int32_t kRowsPerPage = 100;

// A year or code read as a number, as the host language converts a text.
double number(const std::string& text) { return to_double(Variant(text)); }

// The note under a page: the host's column names with & < > escaped (its
// quotes are the note's own).
std::string note_of(const std::string& columns) {
  // Without column names there is no note at all, so the explanatory text is not built around an
  // empty list.
  if (columns.empty()) return "";
  std::string escaped;
  append_xml_text_escaped(escaped, columns);
  return MontaTextoExplicativoVlNegativos(escaped);
}

// A database text as the text piece of a cell, then "||" and the rest.
std::string text_cell(const Variant& v, std::string_view rest) {
  std::string cell;
  // A text value is viewed in place and any other value goes through TrataNulo first. The view is
  // used within this one expression, which keeps a temporary result alive until append_cell_text
  // returns. Moving the view into a local variable would leave it dangling.
  append_cell_text(cell, v.is_string() ? std::string_view(v.str()) : std::string_view(TrataNulo(v)));
  // The rest is added as it stands, after the value has gone through append_cell_text, because its
  // "||" marks separate the parts of the cell.
  cell += rest;
  return cell;
}

// The link value of a field: its text, percent-encoded.
std::string link_value(const Variant& v) { return url_value(TrataNulo(v)); }

// The header with the screen's title and no columns yet (what the empty
// result shows).
std::shared_ptr<Cabecalho> titled_header(const Tela& tela) {
  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = tela.Titulo;
  // The column list is set but empty. Both lists later dereference colunasNome to fill in their
  // captions, so it has to be present by then.
  header->colunasNome = std::vector<std::string>();
  return header;
}

// Runs `body` as a list does: the text it returns, or the error text; the
// connection is closed either way.
template <class Body> std::string run_list(Empenho& report, Body&& body) {
  // A return inside the body leaves only the lambda, so the empty-result exits also reach
  // FechaBanco. The body's locals, the recordset reference among them, are gone before the
  // connection is closed.
  std::string result = text_or_error(kReport, body);
  report.conexao().FechaBanco();
  return result;
}

}  // namespace

// Loads the screens, opens the connection, picks the procedure by year and gives render_paged_list
// the open recordset with a function that turns one record into one row. The whole body runs
// inside run_list before this method returns, so capturing the arguments by reference is sound.
std::string Empenho::MontaFornecedorUG(
    int16_t layoutCPF, int16_t layoutCNPJ, const std::string& pTelaAtual, const std::string& pTelaProxima,
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Destino, const std::string& Projeto, const std::string& Ni1,
    const std::string& Ni2, const std::string& Ni3, const std::string& Ni4, const std::string& Orgao,
    const std::string& Unidade, const std::string& Departamento, const std::string& Esfera,
    const std::string& FonteRecurso, const std::string& Detalhamento, const std::string& Funcao,
    const std::string& SubFuncao, const std::string& Programa, const std::string& Categoria,
    const std::string& UsaDepartamento, int16_t numeroPaginaAtual, const std::string& codigoHistorico,
    const std::string& codigoNatureza, std::string& strMensagemExplicativa, int16_t tipoArquivo) {
  return run_list(*this, [&]() -> std::string {
    Tela tela = CarregaTela(true, pTelaAtual, caminhoAplicacao);
    Tela proxima = CarregaTela(true, pTelaProxima, caminhoAplicacao);
    // Only Exibir is read from this screen. It is the display switch of the in-liquidation column,
    // and the year has to allow the column as well.
    Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", caminhoAplicacao);
    set_items_per_page(kRowsPerPage);
    set_lc_navigation_origin(0);
    // The connection has to be open before run_procedure is called. A failure from here on still
    // passes through run_list, which closes it.
    conexao().AbreBanco(strConn, strData);

    std::string natureza = codigoNatureza;
    // A Categoria other than "-1" replaces the nature id. With codigoNatureza "57", Categoria "31"
    // gives "31", while "-1" or an empty Categoria leaves "57". The empty test comes first so that
    // number() is not asked to convert an empty text.
    if (!Categoria.empty() && number(Categoria) != -1) natureza = Categoria;
    const double ano = number(Ano);
    // The year picks the procedure and its nature parameters: 2012 still uses the category and the
    // four levels, 2013 uses the single nature id.
    const bool nbcasp = ano > 2012;

    // Filters are passed on as received, "-1" included. Nothing is dropped on this side, so the
    // procedure is what interprets that value.
    std::vector<Pair> parameters = {
        {"@Ano", Ano}, {"@MesInicial", mesInicial}, {"@MesFinal", mesFinal}, {"@UnidadeGestora", UnidadeGestora},
        {"@Destino", Destino}, {"@Projeto", Projeto}, {"@Orgao", Orgao}, {"@Unidade", Unidade},
        {"@Departamento", Departamento}, {"@Esfera", Esfera}, {"@FonteRecurso", FonteRecurso},
        {"@Funcao", Funcao}, {"@SubFuncao", SubFuncao}, {"@Programa", Programa},
    };
    // In this branch Ni1 to Ni4 do not reach the statement, and Categoria reaches it only through
    // natureza. The level is fixed at "-1".
    if (nbcasp) {
      parameters.push_back({"@NaturezaDespesa", natureza});
      parameters.push_back({"@Nivel", "-1"});
    } else {
      // Up to 2012 the statement gets Categoria itself, not natureza. The nature id then travels
      // only in the paging links.
      parameters.push_back({"@Categoria", Categoria});
      parameters.push_back({"@Ni1", Ni1});
      parameters.push_back({"@Ni2", Ni2});
      parameters.push_back({"@Ni3", Ni3});
      parameters.push_back({"@Ni4", Ni4});
    }
    parameters.push_back({"@Detalhamento", Detalhamento});
    parameters.push_back({"@UsaDepartamento", UsaDepartamento});
    db::RecordsetRef rs = run_procedure(
        *this, nbcasp ? "up_CP_Fornecedor_Fornecedor_NBCASP" : "up_CP_Fornecedor_Fornecedor", parameters);

    auto header = titled_header(tela);
    // An empty result shows the title without captions. The field lookups, links and note below
    // are skipped.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "DESPESA", "", 0);

    const bool liquidation = liquidacao.Exibir && ano >= 2013;
    auto& captions = *header->colunasNome;
    // Captions and cells are matched by position. These two stand for the two cells the row
    // function pushes first, and the amount captions stand for the cells append_amount_cells adds,
    // so a new column has to be added in both places.
    captions = {"Nome||center", "CNPJ/CPF||center"};
    append_amount_captions(captions, liquidation);

    // Field names are resolved once, before the rows are walked, and each row then reads by
    // position.
    const size_t name = field_position(*rs, "nm_Fornecedor");
    const size_t taxpayer = field_position(*rs, "nr_CGCCPF");
    // Both switches get the same value here, whereas the commitment list passes the year test and
    // the display test separately.
    const std::vector<SubtotalColumn> money = amount_columns(*rs, liquidation, liquidation);
    // The creditor code is looked up only when rows will link. The 0 is a filler that is not read,
    // because the row function tests the same Exibir before using it.
    const size_t creditor = proxima.Exibir ? field_position(*rs, "cd_Fornecedor") : 0;

    // Only the period and the unit are added to URLLink here, not the classification filters. Each
    // value is encoded separately, so a character such as & inside one cannot start a new pair.
    const std::string base = URLLink + "&ano=" + url_value(Ano) + "&mesinicial=" + url_value(mesInicial) +
                             "&mesfinal=" + url_value(mesFinal) + "&unidadegestora=" + url_value(UnidadeGestora);
    const std::string nature_pair = "&idNatureza=" + url_value(natureza);
    // The page number lets the next screen lead back to this one. For page 3 and nature "57" the
    // ending is "&numpaghist=3&idNatureza=57" in 2013 and just "&numpaghist=3" in 2012.
    const std::string row_link_end =
        "&numpaghist=" + std::to_string(numeroPaginaAtual) + (nbcasp ? nature_pair : std::string());

    const item formatter;
    // Called for records while render_paged_list runs, so the locals it captures by reference are
    // still alive. It must not be kept beyond that call.
    auto row = [&](const db::Recordset& r) {
      auto it = std::make_shared<item>();
      it->Dados.reserve(3 + money.size());
      it->Dados.push_back(text_cell(r.field(name), "||left"sv));
      // The layouts are copied afresh for each row, so whatever the formatting call does to its
      // arguments cannot carry over to the next row.
      int16_t cpf = layoutCPF, cnpj = layoutCNPJ, kind = 0;
      it->Dados.push_back(formatter.FormataCPFCNPJ(TrataNulo(r.field(taxpayer)), cpf, cnpj, kind) +
                          "||left||exibir=\"3\"");
      append_amount_cells(it->Dados, r, money);
      // While the next screen is hidden the row's URL is left unset and the creditor field is not
      // read.
      if (proxima.Exibir) it->URL = base + "&forug=" + link_value(r.field(creditor)) + row_link_end;
      return it;
    };

    tabela table;
    table.LegendaHistorico = "Credor: ";
    table.CabecalhoTabela = header;
    PagedList list;
    list.totals = true;
    PagedCall call;
    call.rows_per_page = kRowsPerPage;
    call.page = numeroPaginaAtual;
    call.tipoArquivo = tipoArquivo;
    call.codigoHistorico = codigoHistorico;
    // Both links carry the same pairs in a different order. In pages_link the nature pair comes
    // before "&numpag=", while page_link ends with "&numpag=" and leaves the nature pair to
    // page_link_after.
    call.pages_link = base + nature_pair + "&numpag=";
    call.page_link = base + "&numpag=";
    call.page_link_after = nature_pair;
    call.note = note_of(strMensagemExplicativa);
    return render_paged_list(*rs, table, list, call, row);
  });
}

// Works like the creditor list, but first settles the nature arguments, then builds a link base
// that repeats the active filters, and adds a subtotal accumulator when no month is chosen. The
// order matters: statement and links both use the settled values, and the row links need the shown
// page, which depends on the record count.
std::string Empenho::MontaFornecedorUGEmpenho(
    const std::string& pTelaAtual, const std::string& pTelaProxima, const std::string& Ano,
    const std::string& mesInicial, const std::string& mesFinal, const std::string& UnidadeGestora,
    const std::string& Destino, const std::string& Projeto, const std::string& Ni1Arg, const std::string& Ni2,
    const std::string& Ni3, const std::string& Ni4, const std::string& Orgao, const std::string& Unidade,
    const std::string& Departamento, const std::string& Esfera, const std::string& FonteRecurso,
    const std::string& Detalhamento, const std::string& Funcao, const std::string& SubFuncao,
    const std::string& Programa, const std::string& Categoria, const std::string& Fornecedor,
    const std::string& EmpenhoFiltro, const std::string& NrCGCCPF, const std::string& NomeFornecedor,
    const std::string& DataInicial, const std::string& DataFinal, int16_t numeroPaginaAtual,
    const std::string& codigoHistorico, const std::string& idNaturezaArg, int16_t NivelEmpArg,
    int16_t idNaturezaNivelEmpArg, std::string& strMensagemExplicativa, int16_t tipoArquivo) {
  return run_list(*this, [&]() -> std::string {
    Tela tela = CarregaTela(true, pTelaAtual, caminhoAplicacao);
    Tela proxima = CarregaTela(true, pTelaProxima, caminhoAplicacao);
    Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", caminhoAplicacao);
    // Both months must be exactly "-1". A range such as "1" to "12" covers a whole year but still
    // gives the plain list without subtotals.
    const bool subtotals_on = mesInicial == "-1" && mesFinal == "-1";
    set_items_per_page(kRowsPerPage);
    conexao().AbreBanco(strConn, strData);

    // The nature arguments as the statement and the links use them.
    std::string idNatureza = idNaturezaArg;
    std::string Ni1 = Ni1Arg;
    int16_t NivelEmp = NivelEmpArg;
    int16_t idNaturezaNivelEmp = idNaturezaNivelEmpArg;
    // Any non-empty Categoria replaces the nature id here, "-1" included, which differs from the
    // creditor list. From 2013 a non-zero NivelEmp overrides the result again just below.
    if (!Categoria.empty()) idNatureza = Categoria;
    const double ano = number(Ano);
    const bool nbcasp = ano > 2012;
    if (nbcasp) {
      // With NivelEmp 3 and idNaturezaNivelEmp 57, the statement gets nature "57" at level "3",
      // whatever idNatureza and Ni1 held.
      if (NivelEmp != 0) {
        idNatureza = std::to_string(idNaturezaNivelEmp);
        Ni1 = std::to_string(NivelEmp);
      } else {
        // With NivelEmp 0 the copy goes the other way: nature "57" sets idNaturezaNivelEmp to 57
        // and NivelEmp to 1, so the row links hand on a filled pair. Ni1 stays as the caller gave
        // it and still serves as the level.
        idNaturezaNivelEmp = to_int16(Variant(idNatureza));
        NivelEmp = 1;
      }
    }
    const std::string nome = trim(NomeFornecedor);

    std::vector<Pair> parameters = {{"@Ano", Ano},           {"@MesInicial", mesInicial},
                                    {"@MesFinal", mesFinal}, {"@Fornecedor", Fornecedor},
                                    {"@UnGestora", UnidadeGestora}, {"@Destino", Destino},
                                    {"@Projeto", Projeto}};
    if (nbcasp) {
      // By now Ni1 holds either the text of NivelEmp or the caller's own first level, so the block
      // above has to run before the parameters are built.
      parameters.push_back({"@Nivel", Ni1});
    } else {
      parameters.push_back({"@Ni1", Ni1});
      parameters.push_back({"@Ni2", Ni2});
      parameters.push_back({"@Ni3", Ni3});
      parameters.push_back({"@Ni4", Ni4});
    }
    for (Pair p : std::initializer_list<Pair>{{"@Orgao", Orgao}, {"@Unidade", Unidade},
                                              {"@Departamento", Departamento}, {"@Esfera", Esfera},
                                              {"@FonteRecurso", FonteRecurso}, {"@Detalhamento", Detalhamento},
                                              {"@Funcao", Funcao}, {"@SubFuncao", SubFuncao},
                                              {"@Programa", Programa}}) {
      parameters.push_back(std::move(p));
    }
    // Up to 2012 the raw Categoria is sent, so the settled idNatureza then matters only for the
    // links.
    parameters.push_back(nbcasp ? Pair{"@NaturezaDespesa", idNatureza} : Pair{"@Categoria", Categoria});
    parameters.push_back({"@Empenho", EmpenhoFiltro});
    parameters.push_back({"@NrCGCCPF", NrCGCCPF});
    parameters.push_back({"@NomeFornecedor", nome});
    parameters.push_back({"@DataInicial", DataInicial});
    parameters.push_back({"@DataFinal", DataFinal});
    db::RecordsetRef rs = run_procedure(
        *this, nbcasp ? "up_CP_FornecedorUG_Empenho_NBCASP" : "up_CP_FornecedorUG_Empenho", parameters);

    auto header = titled_header(tela);
    if (rs->eof()) return MontaTabelaSemRegistros(header, "DESPESA", "", 0);

    // The captions, the column lookup and the width of the subtotal label all depend on this flag
    // and have to agree. The label spans 4 columns for all units and 2 for a single one.
    const bool all_units = UnidadeGestora == "-1";
    const bool liquidation = liquidacao.Exibir && ano >= 2013;
    *header->colunasNome = commitment_captions(all_units, liquidation);
    // In liquidation is summed from 2013 even while its column is hidden.
    const CommitmentColumns columns = commitment_columns(*rs, all_units, ano >= 2013, liquidation, proxima.Exibir);

    // The unit is left out on purpose: the row links start from this base, and the paging links
    // add the unit themselves further down.
    std::string base = URLLink + "&ano=" + url_value(Ano) + "&mesinicial=" + url_value(mesInicial) +
                       "&mesfinal=" + url_value(mesFinal);
    // A filter of "-1" leaves no trace in the link, so "-1" for orgao adds nothing and "12" adds
    // "&orgao=12". An empty value is not "-1" and still gets its key.
    auto add = [&](const char* key, const std::string& value, const std::string& tested) {
      if (tested == "-1") return;
      base += key;
      base += url_value(value);
    };
    add("&fornecedor=", Fornecedor, Fornecedor);
    add("&destino=", Destino, Destino);
    add("&projeto=", Projeto, Projeto);
    // This is the settled level, so from 2013 with NivelEmp 3 the link carries "&nivel1=3" even if
    // the caller passed another Ni1.
    add("&nivel1=", Ni1, Ni1);
    add("&nivel2=", Ni2, Ni2);
    add("&nivel3=", Ni3, Ni3);
    add("&nivel4=", Ni4, Ni4);
    add("&orgao=", Orgao, Orgao);
    add("&unidade=", Unidade, Unidade);
    add("&departamento=", Departamento, Departamento);
    add("&esfera=", Esfera, Esfera);
    add("&fonterecurso=", FonteRecurso, FonteRecurso);
    add("&detalhamento=", Detalhamento, Detalhamento);
    add("&funcao=", Funcao, Funcao);
    add("&subfuncao=", SubFuncao, SubFuncao);
    add("&programa=", Programa, Programa);
    add("&categoria=", Categoria, Categoria);
    add("&forcpjcnpj=", NrCGCCPF, NrCGCCPF);
    add("&datainicial=", DataInicial, DataInicial);
    add("&datafinal=", DataFinal, DataFinal);
    // The name as received decides whether the pair is added, while the trimmed name is what goes
    // into the link. This is the one filter where the two arguments differ.
    add("&fornome=", nome, NomeFornecedor);
    add("&idNatureza=", idNatureza, idNatureza);

    PagedList list;
    // This flag, the page size and the requested page are inputs of shown_page, so they are set
    // before that call. The rest of PagedCall is filled in later, once the links exist.
    list.short_result_page_one = true;
    list.totals = true;
    PagedCall call;
    call.rows_per_page = kRowsPerPage;
    call.page = numeroPaginaAtual;
    call.tipoArquivo = tipoArquivo;
    // Row links carry the page actually shown rather than the one requested, so the way back leads
    // to the page the reader was on.
    const int16_t page = shown_page(list, call, rs->RecordCount());
    const std::string row_link_end = "&numpaghist=" + std::to_string(page) + "&NivelEmp=" + std::to_string(NivelEmp) +
                                     "&idNaturezaNivelEmp=" + std::to_string(idNaturezaNivelEmp);

    auto row = [&](const db::Recordset& r) {
      auto it = commitment_row(r, columns);
      if (proxima.Exibir) it->URL = commitment_link(base, r, columns) + row_link_end;
      return it;
    };

    // The accumulator exists only for the list without months. It reads the same date and amount
    // columns the rows use, and it has to outlive render_paged_list, which receives a plain
    // pointer to it.
    std::optional<SubtotalAccumulator> sums;
    if (subtotals_on) sums.emplace(columns.date, columns.amounts, spanned_label(all_units ? 4 : 2));

    // Paging links carry the unit and the commitment filter as well.
    const std::string paging = base + "&unidadegestora=" + url_value(UnidadeGestora) + "&empftr=" +
                               url_value(EmpenhoFiltro) + "&numpag=";
    call.codigoHistorico = codigoHistorico;
    // Both kinds of paging link are identical here and end in "&numpag=", so page_link_after is
    // not set.
    call.pages_link = paging;
    call.page_link = paging;
    call.note = note_of(strMensagemExplicativa);

    tabela table;
    table.LegendaHistorico = "Nr. Empenho: ";
    table.CabecalhoTabela = header;
    // A null pointer stands for a list without subtotals.
    return render_paged_list(*rs, table, list, call, row, sums ? &*sums : nullptr);
  });
}

// The parameter Empenho hides the class name inside this method. run_list is not used, so error
// text and closing the connection are left to render_commitment_page.
std::string Empenho::MontaFornecedorUGItemEmpenho(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& pTelaItem,
                                                  const std::string& pTelaDetalhes, const std::string& Ano,
                                                  const std::string& mesInicial, const std::string& mesFinal,
                                                  const std::string& UnGestora, const std::string& Empenho,
                                                  const std::string& AnoEmissao, const std::string& DataInicial,
                                                  const std::string& DataFinal, std::string& strMensagemExplicativa,
                                                  int16_t tipoArquivo, int16_t TipoDespesa) {
  (void)strMensagemExplicativa;
  // The values are matched to CommitmentCall by position. Several neighbours share a type, so
  // swapping two of them, or reordering the struct, would still compile and silently mix up the
  // filters.
  CommitmentCall call{layoutCPF, layoutCNPJ, pTelaItem, pTelaDetalhes, Ano,         mesInicial, mesFinal,   UnGestora,
                      Empenho,   AnoEmissao, DataInicial, DataFinal,   tipoArquivo, TipoDespesa};
  return render_commitment_page(*this, call);
}

// Does not go through run_list, which would close the connection that this method leaves open for
// the object.
std::string Empenho::BuscaDescricaoDespesa(std::string& parDespesa, int16_t& nrNivel) {
  return nature_description(*this, parDespesa, nrNivel);
}

// Shares run_list with the two lists, so the connection is closed after the rows have been built
// as text.
std::string Empenho::DespesaDetalhesEmpenhoGeral(double nrEmpenho) {
  return run_list(*this, [&] { return travel_detail_rows(*this, nrEmpenho); });
}

// Argument names are listed in the order of the C++ parameters, and the expense wrappers call
// these methods by name with values in that same order. Moving a parameter therefore means
// changing the method, this list and the wrappers together.
LUMETRA_REGISTER(Empenho, 0) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<Empenho> b(info);
  b.creatable();
  // The properties take positions 1 to 5, which is why the methods start at 6.
  register_expense_properties(b);
  // Only the last two arguments may be omitted. The default empty text for strMensagemExplicativa
  // makes note_of return no note.
  b.method("MontaFornecedorUG", &Empenho::MontaFornecedorUG,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("pTelaAtual"), arg("pTelaProxima"), arg("Ano"),
            arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("Destino"), arg("Projeto"), arg("Ni1"),
            arg("Ni2"), arg("Ni3"), arg("Ni4"), arg("Orgao"), arg("Unidade"), arg("Departamento"), arg("Esfera"),
            arg("FonteRecurso"), arg("Detalhamento"), arg("Funcao"), arg("SubFuncao"), arg("Programa"),
            arg("Categoria"), arg("UsaDepartamento"), arg("numeroPaginaAtual"), arg("codigoHistorico"),
            arg("codigoNatureza"), opt("strMensagemExplicativa", Variant("")),
            opt("tipoArquivo", Variant(int16_t{0}))})
      .at(6);
  b.method("MontaFornecedorUGEmpenho", &Empenho::MontaFornecedorUGEmpenho,
           {arg("pTelaAtual"), arg("pTelaProxima"), arg("Ano"), arg("mesInicial"), arg("mesFinal"),
            arg("UnidadeGestora"), arg("Destino"), arg("Projeto"), arg("Ni1"), arg("Ni2"), arg("Ni3"), arg("Ni4"),
            arg("Orgao"), arg("Unidade"), arg("Departamento"), arg("Esfera"), arg("FonteRecurso"),
            arg("Detalhamento"), arg("Funcao"), arg("SubFuncao"), arg("Programa"), arg("Categoria"),
            arg("Fornecedor"), arg("EmpenhoFiltro"), arg("NrCGCCPF"), arg("NomeFornecedor"), arg("DataInicial"),
            arg("DataFinal"), arg("numeroPaginaAtual"), arg("codigoHistorico"), arg("idNatureza"),
            arg("NivelEmp"), arg("idNaturezaNivelEmp"), opt("strMensagemExplicativa", Variant("")),
            opt("tipoArquivo", Variant(int16_t{0}))})
      .at(7);
  // TipoDespesa may be left out and is then 0, the same value the wrappers pass explicitly.
  b.method("MontaFornecedorUGItemEmpenho", &Empenho::MontaFornecedorUGItemEmpenho,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("pTelaItem"), arg("pTelaDetalhes"), arg("Ano"), arg("mesInicial"),
            arg("mesFinal"), arg("UnGestora"), arg("Empenho"), arg("AnoEmissao"), arg("DataInicial"),
            arg("DataFinal"), opt("strMensagemExplicativa", Variant("")), opt("tipoArquivo", Variant(int16_t{0})),
            opt("TipoDespesa", Variant(int16_t{0}))})
      .at(8);
  b.method("BuscaDescricaoDespesa", &Empenho::BuscaDescricaoDespesa, {arg("parDespesa"), arg("nrNivel")}).at(9);
  b.method("DespesaDetalhesEmpenhoGeral", &Empenho::DespesaDetalhesEmpenhoGeral, {arg("nrEmpenho")}).at(10);
}

}  // namespace lumetra
