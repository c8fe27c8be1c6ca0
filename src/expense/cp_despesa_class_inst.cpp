// The institutional view: its four levels as level-page descriptions, the
// calls that fill them from each method's arguments (levels 1 to 3 hand an
// empty result over to level 4 through the frame), and the class's
// registration as Lumetra.CPDespesaClassInst. Only level 4 totals; level 3
// never adds the note.
#include "expense/cp_despesa_class_inst.h"

#include "core/encoders.h"
#include "expense/level_page.h"

namespace lumetra {

namespace {

// Level 2's next screen: the departments only while the switch is "S".
const char* units_next_screen(const LevelCall& call) {
  // The switch is looked up among the call's parameters, so this works only if the method that
  // built the call put it there, as MontaDespesaClassInstUnidade does.
  for (const Pair& p : call.parameters) {
    // The string_view makes this a comparison of characters. The value must be exactly "S"; a
    // lower-case "s" or an empty value falls through to the nature screen.
    if (std::string_view(p.name) == "@UsaDepartamento" && p.value == "S") {
      return "Tela_DespesaClassificacaoInstitucionalDepartamento";
    }
  }
  // Also the answer when the parameter is absent, and the same screen that kUnidade names as its
  // next_screen.
  return "Tela_DespesaClassificacaoInstitucionalCategoriaEconomica";
}

// Level 3's title: a fixed text without a Titulo argument, else this
// screen's title and the argument, escaped as the visitor's text it is.
std::string department_title(const std::string& titulo, const LevelCall& call) {
  // The fixed text replaces `titulo` altogether instead of extending it.
  if (call.title_argument.empty()) {
    return "Despesas por Classificação Institucional - 3º Nível da Classificação Institucional";
  }
  // Only the argument is escaped; `titulo` goes in as it comes. With the title "Departamentos" and
  // the argument "Obras" the result is "Departamentos Obras".
  return titulo + " " + html_escape(call.title_argument);
}

// The link carries the organ's code, which level 2 takes back as `Orgao`. The description comes
// from ds_UnidadeOrcamentaria, the field the unit and department pages read too, so the procedures
// of all three levels must return it.
const LevelPage kOrgao{
    .report_name = "Despesa Classificação Institucional Orgão",
    .screen = "Tela_DespesaClassificacaoInstitucionalOrgao",
    .next_screen = "Tela_DespesaClassificacaoInstitucionalUnidade",
    .procedure = "up_CP_Despesa_Classificacao_Institucional_Orgao",
    .procedure_nbcasp = nullptr,
    .history_label = "Órgão: ",
    .description_field = "ds_UnidadeOrcamentaria",
    .row_keys = {{"&orgao=", "cd_Orgao"}},
    .description_align = "right",
    .description_class = "class=\"Class_TDGray\"",
    .totals = false,
};

// choose_next_screen covers both cases by itself: the department screen when the switch is "S",
// otherwise the screen already named in next_screen.
const LevelPage kUnidade{
    .report_name = "Despesa Classificação Institucional Unidade",
    .screen = "Tela_DespesaClassificacaoInstitucionalUnidade",
    .next_screen = "Tela_DespesaClassificacaoInstitucionalCategoriaEconomica",
    .procedure = "up_CP_Despesa_Classificacao_Institucional_Unidade",
    .procedure_nbcasp = nullptr,
    .history_label = "Unidade: ",
    .description_field = "ds_UnidadeOrcamentaria",
    .row_keys = {{"&unid=", "cd_Unidade"}},
    .totals = false,
    .choose_next_screen = units_next_screen,
};

// The one page here with a computed title: department_title reads the title_argument that
// MontaDespesaClassInstDepartamento sets on the call.
const LevelPage kDepartamento{
    .report_name = "Despesa Classificação Institucional Departamento",
    .screen = "Tela_DespesaClassificacaoInstitucionalDepartamento",
    .next_screen = "Tela_DespesaClassificacaoInstitucionalCategoriaEconomica",
    .procedure = "up_CP_Despesa_Classificacao_Institucional_Departamento",
    .procedure_nbcasp = nullptr,
    .history_label = "Class. Inst.: ",
    .description_field = "ds_UnidadeOrcamentaria",
    .row_keys = {{"&depto=", "cd_Departamento"}},
    .totals = false,
    .note = NoteRule::Never,
    .title = department_title,
};

// Built by the shared nature_level helper, with one procedure for the years up to 2012 and the
// NBCASP one from 2013. The last argument is the link key of the rows in the later years.
const LevelPage kCatEconomica = nature_level(
    "Despesa Classificação Institucional Natureza da Despesa",
    "Tela_DespesaClassificacaoInstitucionalCategoriaEconomica", "Tela_DespesaClassificacaoInstitucionalCredores",
    "up_CP_Despesa_Classificacao_Institucional_CatEconomica",
    "up_CP_Despesa_Classificacao_Institucional_CatEconomica_NBCASP", "&idNatureza=");

}  // namespace

// Nothing is chosen above this level, so the department switch is the only filter beyond the
// period and the managing unit.
std::string CPDespesaClassInst::MontaDespesaClassInstOrgao(const std::string& Ano, const std::string& mesInicial,
                                                           const std::string& mesFinal,
                                                           const std::string& UnidadeGestora,
                                                           const std::string& UsaDepartamento, int16_t tipoArquivo) {
  LevelCall call = level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                              {department_switch(UsaDepartamento)});
  // The number of levels skipped, from 1 to 4. Levels 2 and 3 use 2 and 1 for the same target, so
  // the shift has to change if the target does.
  call.hand_over_shift = 3;
  // Captures the arguments by reference, which holds because render_level finishes before this
  // method returns. The three "-1" stand for organ, unit and department, none of them chosen yet.
  call.hand_over = [&] {
    return MontaDespesaClassInstCatEconomica(Ano, mesInicial, mesFinal, UnidadeGestora, "-1", "-1", "-1",
                                             UsaDepartamento, tipoArquivo);
  };
  return render_level(*this, kOrgao, std::move(call));
}

std::string CPDespesaClassInst::MontaDespesaClassInstUnidade(const std::string& Ano, const std::string& mesInicial,
                                                             const std::string& mesFinal,
                                                             const std::string& UnidadeGestora,
                                                             const std::string& Orgao,
                                                             const std::string& UsaDepartamento,
                                                             int16_t tipoArquivo) {
  // The switch is needed here for more than the query: units_next_screen looks for it in these
  // parameters, and without it the rows would lead to the nature screen even when departments are
  // in use.
  LevelCall call = level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                              {{"@Orgao", "&orgao=", Orgao}, department_switch(UsaDepartamento)});
  call.hand_over_shift = 2;
  // Keeps the chosen organ and leaves "-1" only for the unit and the department.
  call.hand_over = [&] {
    return MontaDespesaClassInstCatEconomica(Ano, mesInicial, mesFinal, UnidadeGestora, Orgao, "-1", "-1",
                                             UsaDepartamento, tipoArquivo);
  };
  return render_level(*this, kUnidade, std::move(call));
}

// Takes no department switch, because the units lead to this screen only while it is "S".
std::string CPDespesaClassInst::MontaDespesaClassInstDepartamento(const std::string& Ano,
                                                                  const std::string& mesInicial,
                                                                  const std::string& mesFinal,
                                                                  const std::string& UnidadeGestora,
                                                                  const std::string& Orgao,
                                                                  const std::string& Unidade,
                                                                  const std::string& Titulo, int16_t tipoArquivo) {
  LevelCall call = level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                              {{"@Orgao", "&orgao=", Orgao}, {"@Unidade", "&unid=", Unidade}});
  // Passed on unescaped, since department_title escapes it; escaping it here as well would do it
  // twice. An empty value selects the fixed title.
  call.title_argument = Titulo;
  call.hand_over_shift = 1;
  // Supplies "S" itself, as this method has no switch argument to forward, and keeps both the
  // organ and the unit.
  call.hand_over = [&] {
    return MontaDespesaClassInstCatEconomica(Ano, mesInicial, mesFinal, UnidadeGestora, Orgao, Unidade, "-1", "S",
                                             tipoArquivo);
  };
  return render_level(*this, kDepartamento, std::move(call));
}

// The common target of the three hand-overs, and also a screen of its own. It sets no hand-over,
// so an empty result ends here and the chain cannot loop.
std::string CPDespesaClassInst::MontaDespesaClassInstCatEconomica(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Orgao, const std::string& Unidade,
    const std::string& Departamento, const std::string& UsaDepartamento, int16_t tipoArquivo) {
  // All four filters are sent even when a level was skipped. After a hand-over from level 1 the
  // organ, unit and department are all "-1"; from level 2 with organ 5 they are 5, "-1" and "-1".
  return render_level(*this, kCatEconomica,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {{"@Orgao", "&orgao=", Orgao},
                                  {"@Unidade", "&unid=", Unidade},
                                  {"@Departamento", "&depto=", Departamento},
                                  department_switch(UsaDepartamento)}));
}

// The extra argument names follow the order of each method's parameters, between the common
// filters and tipoArquivo. Positions run from 6 to 9 in level order and must stay distinct.
LUMETRA_REGISTER(CPDespesaClassInst, 0) {
  auto b = expense_class<CPDespesaClassInst>(info);
  b.method("MontaDespesaClassInstOrgao", &CPDespesaClassInst::MontaDespesaClassInstOrgao,
           level_arguments({"UsaDepartamento"}))
      .at(6);
  b.method("MontaDespesaClassInstUnidade", &CPDespesaClassInst::MontaDespesaClassInstUnidade,
           level_arguments({"Orgao", "UsaDepartamento"}))
      .at(7);
  // Lists Titulo where the other levels have UsaDepartamento, matching the method's own
  // parameters.
  b.method("MontaDespesaClassInstDepartamento", &CPDespesaClassInst::MontaDespesaClassInstDepartamento,
           level_arguments({"Orgao", "Unidade", "Titulo"}))
      .at(8);
  b.method("MontaDespesaClassInstCatEconomica", &CPDespesaClassInst::MontaDespesaClassInstCatEconomica,
           level_arguments({"Orgao", "Unidade", "Departamento", "UsaDepartamento"}))
      .at(9);
}

}  // namespace lumetra
