// The frame of the multi-level revenue page (see revenue_multilevel.h).
#include "revenue/revenue_multilevel.h"

#include <memory>
#include <string_view>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "revenue/revenue_amounts.h"
#include "services/portal_parameters.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

// Builds one page of revenue records: it runs stored procedures in a fixed order and turns each
// record of the last one into a table row. The entry point hands its own copy of the call to the
// row builder, inside the page's error trap. The history step rewrites the level and node in that
// copy, and the bound parameters are rebuilt from it for each run, so the order of the steps
// decides which level each procedure sees. Each row's own level flag then settles its link and its
// extra cells.
const MultiLevelOptions kRevenueMultiLevel = {"Receita Categoria Nivel 3", true, true, true, "&idNatureza=", false,
                                              false};

namespace {

const char* const kSummary = "up_CP_ReceitaNaturezaNiveis_NBCASP";
const char* const kHistory = "up_CP_ReceitaNaturezaNiveis_NBCASP_Historico";
const char* const kDetailed = "up_CP_ReceitaNaturezaNiveis_NBCASP_Detalhada";

// A Boolean field compared with True or False: a Null is neither.
enum class Flag { False, True, Null };
Flag flag_of(const Variant& v) {
  // Null has to be caught before the conversion to Boolean. A row whose flag is Null gets no link
  // and no unit or date cell, because those test for True and for False.
  if (v.is_null()) return Flag::Null;
  return to_bool(v) ? Flag::True : Flag::False;
}

// "DD/MM/YYYY" from "YYYYMMDD" by position; a Null gives the separators alone.
std::string collection_date(const Variant& v) {
  std::string s = TrataNulo(v);
  // A start past the end gives "", where substr alone would throw. "20240315" becomes
  // "15/03/2024", and the short "202403" becomes "/03/2024".
  auto mid = [&](size_t from, size_t n) { return from < s.size() ? s.substr(from, n) : std::string(); };
  return mid(6, 2) + "/" + mid(4, 2) + "/" + mid(0, 4);
}

// Reads the call as it stands at that moment, so a list built before the history step differs from
// one built after it.
std::vector<Parameter> parameters(const MultiLevelOptions& options, const MultiLevelCall& call) {
  Variant node = options.node_as_number ? Variant(call.idNatureza) : Variant(std::to_string(call.idNatureza));
  return {{"@Nivel", Variant(call.Nivel)},           {"@Ano", Variant(call.Ano)},
          {"@MesInicial", Variant(call.mesInicial)}, {"@MesFinal", Variant(call.mesFinal)},
          {"@UnidadeGestora", Variant(call.UnidadeGestora)}, {"@FonteRecurso", Variant(call.FonteRecurso)},
          {"@idNatureza", node}};
}

std::string render_rows(ReportObject& report, const MultiLevelOptions& options, MultiLevelCall& call) {
  bool shown = true;
  if (options.next_screen) {
    int16_t level = to_int16(Variant(call.Nivel));
    // The sum below is done in int and would quietly name level 32768, so the 16-bit limit is
    // enforced by hand.
    if (level == INT16_MAX) throw Error(kErrOverflow);
    // A funding source other than "-1" has its own family of screens. Level "2" with source "-1"
    // looks up "Tela_ReceitaCategoriaEconomicaNivel3".
    std::string family = call.FonteRecurso != "-1" ? "Tela_ReceitaFonteRecursoNivel" : "Tela_ReceitaCategoriaEconomicaNivel";
    shown = CarregaTela(true, family + std::to_string(level + 1), report.caminhoAplicacao).Exibir;
  }
  Conexao& conexao = report.conexao();
  if (options.detailed) conexao.ConexaoTimeOut = 360;
  conexao.AbreBanco(report.strConn, report.strData);

  // Without the probe the summary listing always runs.
  bool has_next = !options.detailed;
  bool all_units = false;
  if (options.detailed) {
    // For a single unit the probe is skipped and has_next stays false, so the detailed listing
    // runs.
    all_units = to_double(Variant(call.UnidadeGestora)) == -1;
    if (all_units) {
      // Uses the level and node as received, before the history step moves them. Only the first
      // record is read, and an empty answer leaves has_next false.
      db::RecordsetRef probe = run_procedure(report, kSummary, parameters(options, call));
      // A Null answer counts as no level below.
      if (!probe->eof()) has_next = flag_of(probe->field("haProximo")) == Flag::True;
    }
  }
  if (call.Historico) {
    int16_t level = to_int16(Variant(call.Nivel));
    if (level == INT16_MIN) throw Error(kErrOverflow);
    // The level moves up first, so the history procedure gets the new level with the old node. Its
    // answer then replaces the node: from level "3", the main listing runs at "2" under the
    // parent's id.
    call.Nivel = std::to_string(level - 1);
    db::RecordsetRef parent = run_procedure(report, kHistory, parameters(options, call));
    call.idNatureza = to_int16(parent->field("id_NaturezaReceitaPai"));
  }
  db::RecordsetRef rs = run_procedure(report, has_next ? kSummary : kDetailed, parameters(options, call));

  if (options.empty_table && rs->eof()) return MontaTabelaSemRegistros(std::make_shared<Cabecalho>(), "", "", 0);

  bool detail = options.detailed && !has_next;  // the listing of collections
  auto header = std::make_shared<Cabecalho>();
  std::vector<std::string> captions;
  // The optional captions stand first and last, in the same places as the optional cells of a row.
  // A change to one side needs the same change to the other.
  if (detail && all_units) captions.push_back("Unidade Gestora||left||class=\"Class_TDSilver\" rowspan=\"1\"");
  for (std::string& c : revenue_one_row_header(OneRowAttributes::Spans)) captions.push_back(std::move(c));
  if (detail) captions.push_back("Data da Arrecadação||center||class=\"Class_TDSilver\" rowspan=\"1\"");
  header->colunasAgrupadoNome = std::move(captions);

  // Holds the part of the link that is the same for all rows; the level and node are added row by
  // row.
  std::string base = report.URLLink;
  for (const Pair& p : std::vector<Pair>{{"&ano=", call.Ano}, {"&mesinicial=", call.mesInicial},
                                         {"&mesfinal=", call.mesFinal}, {"&unidadegestora=", call.UnidadeGestora},
                                         {"&fonterecurso=", call.FonteRecurso}}) {
    base += p.name;
    base += url_value(p.value);
  }

  // Positions are looked up once, ahead of the loop. The unit and date fields are read by name
  // inside it, only for rows that show them.
  size_t level_name = field_position(*rs, "ds_Nivel");
  size_t node = field_position(*rs, "id_NaturezaReceita");
  size_t next_flag = field_position(*rs, "haProximo");
  size_t code = field_position(*rs, "cd_NaturezaReceita");
  size_t name = field_position(*rs, "ds_CatEconomica");
  RevenueAmounts amounts(*rs);

  // The link's form is read off its own text (the host's base; the keys are
  // plain), never off the visitor's values written into it.
  const item::LinkForm form = item::link_form(report.URLLink);
  auto table = std::make_shared<tabela>();
  std::string title;
  std::string last_level_name;
  for (; !rs->eof(); rs->MoveNext()) {
    // A Null level name is an empty one.
    last_level_name = TrataNulo(rs->field(level_name));
    // The two spaces after "por" are part of the text that the state titles are compared with
    // below. The last row's title is the one kept, and with no rows it stays empty.
    title = "Receita por  " + last_level_name;
    Flag below = flag_of(rs->field(next_flag));

    auto row = std::make_shared<item>();
    row->Dados.reserve(11);
    if (options.detailed && below == Flag::False && all_units) {
      std::string& unit = row->Dados.emplace_back();
      append_cell_text(unit, TrataNulo(rs->field("ds_UnidadeGestora")));
      unit += "||left"sv;
    }
    // This reference is finished with before the next cell is added, since growth of the vector
    // could move the strings.
    std::string& cell = row->Dados.emplace_back();
    append_cell_text(cell, TrataNulo(rs->field(code)) + " - " + TrataNulo(rs->field(name)));
    cell += "||left"sv;
    amounts.append_cells(*rs, row->Dados);
    if (options.detailed && below == Flag::False) {
      std::string& date = row->Dados.emplace_back();
      append_cell_text(date, collection_date(rs->field("dt_Arrecadada")));
      date += "||right"sv;
    }
    if (below == Flag::True && shown) {
      // The next level comes from the row itself, not from adding one to the call's level.
      row->URL = base + "&nivel=" + url_value(TrataNulo(rs->field("nrNivelSeguinte"))) + options.node_key +
                 url_value(TrataNulo(rs->field(node)));
      row->Form = form;
    }
    table->Items.push_back(std::move(row));
  }

  if (options.state_titles) {
    std::string uf = ConsultaEstadoSiglaCP(report.funcoes(), report.strConn, report.strData);
    // Compared while the title is still plain text, because escaping could change the accented
    // letters.
    if (uf == "ES") {
      if (title == "Receita por  SubCategoria Econômica") title = "Receita por Origem";
      else if (title == "Receita por  Fonte") title = "Receita por Espécie";
    }
  }
  header->tabelaTitulo = html_escape(title);
  // The legend keeps the level name as the last row gave it, without the state's renaming.
  table->LegendaHistorico = last_level_name + " ";
  table->CabecalhoTabela = header;
  return table->MontaTabela(true, call.tipoArquivo > 0, true, false);
}

}  // namespace

std::string render_multilevel(ReportObject& report, const MultiLevelOptions& options, MultiLevelCall call) {
  // The lambda refers to this function's own copy of the call, so it must not be kept after the
  // function returns.
  return trapped_page(report, options.report_name, [&] { return render_rows(report, options, call); });
}

}  // namespace lumetra
