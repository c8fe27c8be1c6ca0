// The frame of the revenue level pages and the table of its levels (see
// revenue_level.h); this file is the one place the steps live.
#include "revenue/revenue_level.h"

#include <memory>
#include <optional>
#include <string_view>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "revenue/revenue_amounts.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

// report name, level, links, navigation, own level, year switch, first-row
// rule, description from 2013, caption, title by level, note, empty
// message, link step, id key
const RevenueLevel kRevenueLevels[8] = {
    {"Receita Categoria Nivel 1", 1, RevenueLinks::NextScreen, true, false, true, false, "ds_Nivel", nullptr, false,
     true, false, 1, "&idNatureza="},
    {"Receita Categoria Nivel 2", 2, RevenueLinks::NextScreen, true, true, true, true, "ds_Nivel", nullptr, false,
     true, false, 1, "&idNatureza="},
    {"Receita Categoria Nivel 3", 3, RevenueLinks::NextScreen, true, true, true, true, "ds_Nivel", "Espécie: ", false,
     true, false, 1, "&idNatureza="},
    {"Receita Categoria Nivel 4", 4, RevenueLinks::NextScreen, true, true, true, true, "ds_Nivel", "Rubrica: ", false,
     true, false, 1, "&idNatureza="},
    {"Receita Categoria Nivel 5", 5, RevenueLinks::NextScreen, true, true, true, true, "ds_Nivel", nullptr, false,
     true, false, 1, "&idNatureza="},
    {"Receita Categoria Nivel 6", 6, RevenueLinks::NextScreen, true, true, true, true, "ds_Nivel", "Subalínea: ",
     false, true, false, 1, "&idNatureza="},
    {"Receita Categoria Nivel 7", 7, RevenueLinks::NextScreen, true, true, true, true, nullptr, "Detalhamento: ",
     false, true, false, 1, "&idNatureza="},
    {"Receita Categoria Nivel 8", 8, RevenueLinks::Never, false, false, true, true, nullptr, "Detalhamento: ", false,
     true, false, 1, "&idNatureza="},
};

// Level 0 selects the other procedure and parameter list. With no year switch, rows carry nature
// code and id in every year. A call with Nivel 3 is titled "Receita por Espécie", and its rows
// link with nivel 5, because link_step is 2.
const RevenueLevel kRevenueLevelByNatureId = {
    "Receita Categoria Nivel", 0, RevenueLinks::Always, true, false, false, false, nullptr, "Detalhamento: ", true,
    false, true, 2, "&IdNatureza="};

namespace {

// The title of the page by nature id for its level; "" past level 6.
const char* level_title(int16_t nivel) {
  static constexpr const char* kTitles[] = {"Receita por Natureza da Receita", "Receita por Origem",
                                            "Receita por Espécie", "Receita por Rubrica", "Receita por Alínea",
                                            "Receita por Subalínea"};
  // The range test guards the index: level 1 reads entry 0 and level 6 entry 5, while zero and
  // negative levels also give the empty title.
  return nivel >= 1 && nivel <= 6 ? kTitles[nivel - 1] : "";
}

// The level number raised by `step`, as the 16-bit arithmetic of the links.
int16_t raised(int16_t nivel, int16_t step) {
  // The sum is made in 32 bits so that it can be tested before narrowing: 32767 raised by 1 gives
  // 32768 and throws instead of wrapping. Only the upper bound is tested, which suffices for the
  // positive steps in the level tables.
  int32_t n = int32_t{nivel} + step;
  if (n > INT16_MAX) throw Error(kErrOverflow);
  return static_cast<int16_t>(n);
}

// The procedure's parameters: a level's filters and the codes above it, or
// the page by nature id's level, filters and nature id.
std::vector<Parameter> parameters(const RevenueLevel& level, const RevenueCall& call) {
  // The place of @Nivel depends on the page: before @Ano for the page by nature id, after it for
  // levels 1 to 8, whose value comes from the level table and not from the call.
  std::vector<Parameter> p;
  if (level.level == 0) p.push_back({"@Nivel", Variant(call.Nivel)});
  p.push_back({"@Ano", Variant(call.Ano)});
  if (level.level != 0) p.push_back({"@Nivel", Variant(level.level)});
  p.push_back({"@MesInicial", Variant(call.mesInicial)});
  p.push_back({"@MesFinal", Variant(call.mesFinal)});
  p.push_back({"@UnidadeGestora", Variant(call.UnidadeGestora)});
  p.push_back({"@FonteRecurso", Variant(call.FonteRecurso)});
  static constexpr const char* kN[] = {"@N1", "@N2", "@N3", "@N4", "@N5", "@N6", "@N7"};
  // Binds only the codes the call holds, seven at the most: two codes give @N1 and @N2, and the
  // remaining names are left out rather than bound as Null.
  for (size_t i = 0; i < call.Ni.size() && i < std::size(kN); ++i) p.push_back({kN[i], Variant(call.Ni[i])});
  if (level.level == 0) p.push_back({"@iidNaturezaReceita", Variant(call.idNatureza)});
  return p;
}

// Changes `call` on the way: Nivel, own_level and own_key are settled first and then written into
// the links, so the steps below depend on their order.
std::string render_rows(ReportObject& report, const RevenueLevel& level, RevenueCall& call) {
  bool links = level.links == RevenueLinks::Always;
  if (level.links == RevenueLinks::NextScreen) {
    // The screen asked for is one level down: level 3 with FonteRecurso "-1" looks up
    // Tela_ReceitaCategoriaEconomicaNivel4. Level 8 never links, so no ninth screen is looked up.
    std::string family = call.FonteRecurso == "-1" ? "Tela_ReceitaCategoriaEconomicaNivel" : "Tela_ReceitaFonteRecursoNivel";
    links = CarregaTela(true, family + std::to_string(level.level + 1), report.caminhoAplicacao).Exibir;
  }
  report.conexao().AbreBanco(report.strConn, report.strData);

  // A call that brings its own level uses it as Nivel. Otherwise Nivel stays as given, the nature
  // id becomes the own key and the own level starts at 1. This must come before Nivel is raised
  // and before after_key is built from both values.
  if (level.own_level) {
    if (call.own_level != 0) {
      call.Nivel = call.own_level;
    } else {
      call.own_key = to_int16(Variant(call.idNatureza));
      call.own_level = 1;
    }
  }
  const char* procedure = level.level == 0 ? "up_CP_ReceitaNaturezaNiveis" : "up_CP_ReceitaCategoriaNiveis";
  db::RecordsetRef rs = run_procedure(report, procedure, parameters(level, call));

  auto header = std::make_shared<Cabecalho>();
  // Takes the title from the level as called, so it has to stay ahead of the step that raises
  // Nivel for the links.
  if (level.title_by_level) header->tabelaTitulo = level_title(call.Nivel);
  // Returns before any field is looked up. Pages without this flag go on with no rows and render
  // the header and the amount table's frame.
  if (level.empty_message && rs->eof()) {
    header->tabelaTitulo = "Receita por Detalhamento";
    return MontaTabelaSemRegistros(header, "RECEITA", "", 0);
  }
  header->colunasAgrupadoNome = revenue_grouped_header();
  header->colunasNome = revenue_header_row();

  // From here on Nivel is the level the links lead to, no longer the one shown.
  if (level.navigation) call.Nivel = raised(call.Nivel, level.link_step);
  std::string base = report.URLLink;
  for (const Pair& p : std::vector<Pair>{{"&ano=", call.Ano}, {"&mesinicial=", call.mesInicial},
                                         {"&mesfinal=", call.mesFinal}, {"&unidadegestora=", call.UnidadeGestora},
                                         {"&fonterecurso=", call.FonteRecurso}}) {
    base += p.name;
    base += url_value(p.value);
  }
  // Keys count from 1, so Ni[0] becomes "&nivel1=". Up to 2012 each row then adds its own level:
  // on level 3 with two codes the base holds nivel1 and nivel2, and the row appends nivel3.
  for (size_t i = 0; i < call.Ni.size(); ++i) {
    base += "&nivel" + std::to_string(i + 1) + "=";
    base += url_value(call.Ni[i]);
  }

  // 2012 reads by level codes, 2013 by nature id. Without a year switch the test stops early and
  // Ano is not converted to a number here.
  bool by_id = !level.year_switch || to_int32(Variant(call.Ano)) >= 2013;
  // Starting at 2 keeps the counter from ever being 1, which switches off the first-row rule for
  // rows read by nature id.
  int32_t counter = by_id ? 2 : 1;
  int32_t rows = rs->RecordCount();

  // Fields are found by name once; every row reads them by position.
  std::vector<size_t> code;
  if (by_id) {
    code.push_back(field_position(*rs, "cd_NaturezaReceita"));
  } else {
    // Up to 2012 a level needs one code field for each level down to its own: level 3 reads
    // cd_CategoriaNivel1 to cd_CategoriaNivel3.
    for (int16_t n = 1; n <= level.level; ++n) code.push_back(field_position(*rs, "cd_CategoriaNivel" + std::to_string(n)));
  }
  size_t name = field_position(*rs, "ds_CatEconomica");
  std::optional<size_t> description;
  // Up to 2012 the description shares the position of the name field. Levels with no
  // description_2013 leave it unset in every year, and they have a fixed caption instead.
  if (level.description_2013) description = by_id ? field_position(*rs, level.description_2013) : name;
  std::optional<size_t> key;
  // The key field is required even when the next screen is hidden and no link is written; only a
  // level that never links can do without it.
  if (level.links != RevenueLinks::Never) {
    key = field_position(*rs, by_id ? "id_NaturezaReceita" : "cd_CategoriaNivel" + std::to_string(level.level));
  }
  RevenueAmounts amounts(*rs);
  // The pairs after the row's key, the same on every row.
  std::string after_key;
  // Takes the own level before raising: on level 4 with own level 3 the link says nivel=4, and
  // this part says Nivel4=3 followed by the own key. Both values are integers and need no
  // encoding.
  if (by_id && level.own_level) {
    std::string n = std::to_string(level.level);
    after_key = "&Nivel" + n + "=" + std::to_string(call.own_level) + "&idNaturezaNivel" + n + "=" +
                std::to_string(call.own_key);
  }

  // The link's form is read off its own text (the host's base; the keys are
  // plain), never off the visitor's values written into it.
  const item::LinkForm form = item::link_form(report.URLLink);
  auto table = std::make_shared<tabela>();
  std::string last_description;
  for (; !rs->eof(); rs->MoveNext(), ++counter) {
    // With five rows in 2012 the first is dropped and four are shown; a single row is kept. The
    // continue still runs the loop's step, so the cursor and the counter both advance.
    if (level.first_row_rule && rows != 1 && counter == 1) continue;
    // Overwritten on each row shown, so after the loop it holds the text of the last one, which
    // becomes the caption and title of levels without a fixed caption. A row dropped above does
    // not count.
    if (description) last_description = TrataNulo(rs->field(*description));
    std::string key_text = key ? TrataNulo(rs->field(*key)) : std::string();

    auto row = std::make_shared<item>();
    row->Dados.reserve(9);
    std::string text;
    for (size_t i = 0; i < code.size(); ++i) {
      if (i > 0) text += '.';
      // By nature id there is a single code, written as it is. Up to 2012 the first four codes are
      // written as they are and the fifth onward go through two_digits, joined by dots.
      text += i < 4 || by_id ? TrataNulo(rs->field(code[i])) : two_digits(rs->field(code[i]));
    }
    text += " - ";
    text += TrataNulo(rs->field(name));
    std::string& cell = row->Dados.emplace_back();
    append_cell_text(cell, text);
    cell += "||left"sv;
    amounts.append_cells(*rs, row->Dados);

    if (links) {
      std::string url = base;
      if (by_id) {
        // By nature id the plain "nivel" key carries the raised level, and id_key is the spelling
        // this page's links use for the id; the two level tables differ in its first letter's
        // case.
        url += "&nivel=" + std::to_string(call.Nivel) + level.id_key + url_value(key_text) + after_key;
      } else {
        url += "&nivel" + std::to_string(level.level) + "=" + url_value(key_text);
      }
      row->URL = std::move(url);
      row->Form = form;
    }
    table->Items.push_back(std::move(row));
  }

  // A fixed caption leaves the title as set earlier, if at all. Without one, both caption and
  // title come from the last row, so they can only be set after the loop.
  if (level.caption) {
    table->LegendaHistorico = level.caption;
  } else {
    table->LegendaHistorico = last_description + " ";
    header->tabelaTitulo = html_escape(last_description);
  }
  table->CabecalhoTabela = header;
  // The second argument is false, so the result is always page text and never an export path; that
  // is why the note can simply be appended.
  std::string html = table->MontaTabela(true, false, true, false);
  if (level.note) html += revenue_note();
  return html;
}

}  // namespace

// `call` is taken by value because render_rows rewrites its levels and key; the caller's copy
// keeps its values.
std::string render_revenue_level(ReportObject& report, const RevenueLevel& level, RevenueCall call) {
  return trapped_page(report, level.report_name, [&] { return render_rows(report, level, call); });
}

}  // namespace lumetra
