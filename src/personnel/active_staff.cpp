// The active staff list: one row per person, contract and month of a range
// of competences, filtered by name, bond, department or post, paged by the
// paged-list walker, with a box that counts every row of the result by
// situation, a salary tooltip and a link to the person's staff card per row.
// tipoArquivo 1 to 3 take the export route (active_staff_export.cpp).
#include <memory>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "personnel/active_staff.h"
#include "personnel/personnel_frame.h"
#include "personnel/staff_lists.h"
#include "platform/variant/text_functions.h"
#include "report/paged_list.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// Turns a bond code into a procedure call and its result into a paged table. active_list_call
// picks the procedure and its values, and the page method runs them, counts the situations over
// the whole result, rewinds and hands a row-making lambda to render_paged_list. The export branch
// leaves once the bond name is settled, before the list statement runs. The slots filled by
// AcumulaTotalSituacao feed situation_box. Counting and paging share one recordset, so the rewind
// between them is required.
constexpr size_t kSlots = 100;

// Characters `from` (0-based) to `from + n` of a text, as far as it goes.
std::string piece(const std::string& s, size_t from, size_t n) { return from < s.size() ? s.substr(from, n) : ""; }

// The box that counts every row of the result by situation code.
std::string situation_box(const std::vector<GPClasse::SituationSlot>& slots) {
  std::string out =
      "<div style='position:absolute;margin-top:-10px'><table style='background-color:#FFFFFF'><TR "
      "class='Class_TituloCorFundo'><td colspan=2><center>Total por situação</center></td></TR>";
  for (const auto& slot : slots) {
    // The table has a fixed number of slots, and those not claimed keep an empty key; they must
    // give no line.
    if (slot.key.empty()) continue;
    out += "<tr class='Class_Relatorio'><td><b>";
    out += situation_label(Variant(slot.key));
    out += "</b></td><td>" + std::to_string(slot.count) + "</td></tr>";
  }
  return out + "</table></div>";
}

}  // namespace

// Counts one code in a fixed table. The first pass looks for a slot that already holds the key,
// the second claims the first free one, so the codes 1, 1, 7 leave 1 with count 2 and 7 with count
// 1. Keys are compared trimmed but stored as they came. A new code that finds no free slot is left
// out of the count.
void GPClasse::AcumulaTotalSituacao(const std::string& chave, std::vector<SituationSlot>& slots) {
  const std::string key = trim(chave);
  for (SituationSlot& slot : slots) {
    if (trim(slot.key) == key && !slot.key.empty()) {
      ++slot.count;
      return;
    }
  }
  for (SituationSlot& slot : slots) {
    if (slot.key.empty()) {
      slot.key = chave;
      slot.count = 1;
      return;
    }
  }
}

// The caller binds only the values, so their order here is what ties them to the procedure's
// parameters: four values for codes 3 to 5, thirteen for the others.
ActiveListCall active_list_call(const std::string& cdVinculo, const std::string& nmVinculo,
                                const std::string& Unidade, const CompetenceRange& range, const std::string& stNome,
                                const BondLists& lists, const std::string& nmLotacaoCargo,
                                const std::string& iLotacaoCargo) {
  ActiveListCall c;
  c.codigo = to_int32(Variant(cdVinculo));
  c.vinculo = nmVinculo;
  // Here the caller's bond name is ignored and taken from the table by code less 3: code 5 gives
  // names[2], "RECEBIDOS".
  if (c.codigo >= 3 && c.codigo <= 5) {
    static const char* const names[] = {"CEDIDOS/RECEBIDOS", "CEDIDOS", "RECEBIDOS"};
    c.vinculo = names[c.codigo - 3];
    c.procedure = "up_GP_LC131_Servidores_cedidos_recebidos";
    // The last value is the code less 4, so 3 gives -1, 4 gives 0 and 5 gives 1.
    c.parameters = {{"", Variant(range.start)},
                    {"", Variant(range.end)},
                    {"", Variant(stNome)},
                    {"", Variant(static_cast<int16_t>(c.codigo - 4))}};
  } else {
    // These two names lose their accents before they are bound. The changed spelling also goes on
    // to the export and to the table shown when no row is found, since both take call.vinculo.
    if (c.vinculo == "ESTAGIÁRIOS") c.vinculo = "ESTAGIARIOS";
    if (c.vinculo == "TEMPORÁRIOS") c.vinculo = "TEMPORARIOS";
    c.procedure = "up_GP_LC131_Servidores_Ativo";
    // The end of the range comes last, far from its start in second place; the post or department
    // code is bound as a number.
    c.parameters = {{"", Variant(Unidade)},          {"", Variant(range.start)},       {"", Variant(stNome)},
                    {"", Variant(c.vinculo)},        {"", Variant(lists.efetivos)},    {"", Variant(lists.comissionados)},
                    {"", Variant(lists.temporarios)}, {"", Variant(lists.estagiarios)}, {"", Variant(lists.menor_aprendiz)},
                    {"", Variant(lists.agentes_politicos)}, {"", Variant(nmLotacaoCargo)},
                    {"", Variant(to_int32(Variant(iLotacaoCargo)))}, {"", Variant(range.end)}};
  }
  return c;
}

std::string GPClasse::GeraGestaoPessoas_ServidoresAtivos(
    const std::string& DataInicial, const std::string& Unidade, int16_t numeroPaginaAtual, const std::string& stNome,
    const std::string& cdVinculo, const std::string& nmVinculo, const std::string& iLotacaoCargo,
    const std::string& nmLotacaoCargo, int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
    const std::string& MesInicialGP, const std::string& MesFinalGP) {
  (void)DataInicial;  // the range comes from AnoGP and the months
  PersonnelFrame frame(*this, "Servidores Ativos", itensPorPagina);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    Tela tela = f.tela("Tela_ServidoresAtivosFiltro");
    // Zero asks for the default of 100 rows. This must come before items_per_page is read for the
    // paged call below.
    set_items_per_page(itensPorPagina == 0 ? 100 : itensPorPagina);
    set_lc_navigation_origin(0);
    BondLists lists = read_bond_lists(*this);
    f.open();
    CompetenceRange range = competence_range(*this, AnoGP, MesInicialGP, MesFinalGP);
    ActiveListCall call =
        active_list_call(cdVinculo, nmVinculo, Unidade, range, stNome, lists, nmLotacaoCargo, iLotacaoCargo);
    strSQL = statement_text(call.procedure, call.parameters);
    // A positive kind never runs the list statement. Kinds above 3 also go this way and fail in
    // the export's own switch.
    if (tipoArquivo > 0) {
      return export_active_list(*this, tipoArquivo, Unidade, range, stNome, call.vinculo, lists, nmLotacaoCargo,
                                iLotacaoCargo);
    }
    std::vector<Variant> values;
    for (const Parameter& p : call.parameters) values.push_back(p.value);
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), values);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", call.vinculo, 0);

    // Every row of the result counts in the box, before any is shown; a Null
    // code is not counted.
    std::vector<SituationSlot> slots(kSlots);
    for (; !rs->eof(); rs->MoveNext()) {
      Variant code = rs->field("in_SituacaoFuncional");
      if (!code.is_null()) AcumulaTotalSituacao(TrataNulo(code), slots);
    }
    // Counting left the recordset past its last row, and the walker needs it on the first. The
    // empty result has already returned, so there is a row to go back to.
    rs->MoveFirst();

    // These flags shape both the header and the cells, and the two must agree or titles and values
    // shift. Code 0 gives 8 columns, code 6 gives 6 for want of a registration number, and the
    // other codes give 7.
    const bool interns = call.codigo == 6, all_bonds = call.codigo == 0;
    std::vector<std::string> headers{"Competência||center", "Nome||center"};
    if (!interns) headers.emplace_back("Matrícula||center");
    headers.emplace_back("Cargo/Função||center");
    headers.emplace_back("Lotação||center");
    headers.emplace_back("Situação Funcional||center");
    if (all_bonds) headers.emplace_back("Vínculo||center");
    headers.emplace_back("Salário||center||Width = \"5%\"");
    // Taken before the move below, after which the size of headers can't be relied on; the closing
    // row needs it.
    const size_t columns = headers.size();
    header->colunasNome = std::move(headers);

    const int32_t per_page = items_per_page();
    // For code 6 the settings are reversed: totals but no position text, and further down no
    // situation box either.
    PagedList list{.short_result_page_one = false,
                   .export_shows_every_row = false,
                   .position_text = !interns,
                   .totals = interns,
                   .closing_row = [&](int32_t shown) { return count_row(shown, columns); }};
    const std::string paging = URLLink + "&numpag=";
    PagedCall paged{per_page, numeroPaginaAtual, tipoArquivo, "", paging, paging, "", "", ""};
    if (!interns) paged.lead = situation_box(slots);

    auto make_row = [&](const db::Recordset& r) {
      auto row = std::make_shared<item>();
      const std::string competencia = TrataNulo(r.field("dt_Competencia"));
      // The competence is cut by position, so 202403 becomes 03/2024. piece gives empty text when
      // the value is too short, where a plain substr could throw.
      row->Dados.push_back(piece(competencia, 4, 2) + "/" + piece(competencia, 0, 4) + "||center");
      row->Dados.push_back(html_escape(TrataNulo(r.field("Nome"))) + "||left");
      if (!interns) row->Dados.push_back(registration_text(r.field("Matricula"), r.field("Contrato")) + "||Center");
      row->Dados.push_back(html_escape(TrataNulo(r.field("Cargo"))) + "||left");
      row->Dados.push_back(html_escape(TrataNulo(r.field("Lotacao"))) + "||left");
      const std::string rescisao = TrataNulo(r.field("dt_Rescisao"));
      // A dismissal in or before the row's month overrides the situation code. Year and month are
      // compared as text, which orders correctly because the year comes first: a dismissal on
      // 20240315 marks the 202403 row "Exonerado(a)", while the 202402 row keeps its own label.
      const char* situation = !rescisao.empty() && piece(rescisao, 0, 6) <= piece(competencia, 0, 6)
                                  ? "Exonerado(a)"
                                  : situation_label(r.field("in_SituacaoFuncional"));
      row->Dados.push_back(std::string(situation) + "||left");
      const std::string vinculo = TrataNulo(r.field("Vinculo"));
      std::string shown_bond = vinculo;
      std::string link = URLLink + "&Matricula=" + url_value(TrataNulo(r.field("Matricula"))) +
                         "&cdPessoa=" + url_value(TrataNulo(r.field("cd_pessoa")));
      bool linked = true;
      // Only the list of all bonds shows the bond and adds its code to the link, since the rows
      // there can differ in bond.
      if (all_bonds) {
        // A row without a bond name has no code to look up: no card to open.
        if (vinculo.empty()) {
          shown_bond = "NÃO INFORMADO";
          linked = false;
        } else {
          link += "&Vinculo=" + std::to_string(MontaCdVinculo(vinculo));
        }
        row->Dados.push_back(html_escape(shown_bond) + "||left");
      }
      link += "&SeqContrato=" + url_value(TrataNulo(r.field("Contrato")));
      PayValues pay{r.field("Nome"),        r.field("dt_Admissao"), r.field("vl_Base"),   r.field("vl_Proventos"),
                    r.field("vl_Vantagens"), r.field("vl_Descontos"), r.field("vl_Liquido")};
      // The tooltip gets the bond as displayed, so it has to follow the block above that may
      // replace an empty name.
      row->Dados.push_back(salary_tooltip(pay, shown_bond) + "||center");
      if (linked) row->URL = std::move(link);
      return row;
    };
    tabela table;
    table.CabecalhoTabela = header;
    // The lambdas hold references to locals of this function, which is sound because the rendering
    // finishes before they go out of scope.
    return render_paged_list(*rs, table, list, paged, make_row);
  });
}

LUMETRA_REGISTER(GPClasse, 42) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("GeraGestaoPessoas_ServidoresAtivos", &GPClasse::GeraGestaoPessoas_ServidoresAtivos,
           {arg("DataInicial"), arg("Unidade"), arg("numeroPaginaAtual"), arg("stNome"), arg("cdVinculo"),
            arg("nmVinculo"), arg("iLotacaoCargo"), arg("nmLotacaoCargo"), arg("itensPorPagina"), arg("tipoArquivo"),
            arg("AnoGP"), arg("MesInicialGP"), arg("MesFinalGP")})
      .at(12);
}

}  // namespace lumetra
