// The functional view: its four levels as level-page descriptions, the calls
// that fill them from each method's arguments, and the class's registration
// as Lumetra.CPDespesaFuncional, whose own property funcaoSelecionada stands
// before caminhoAplicacao. Every level totals and adds the note only for
// tipoArquivo 0.
#include "expense/cp_despesa_funcional.h"

#include "expense/level_page.h"

namespace lumetra {

namespace {

// Level 3's next screen: the subfunction branch (Programa -1) leads to its
// own creditors screen. A Programa that is not a number fails here.
const char* creditors_screen(const LevelCall& call) {
  // The call's own parameters are searched, so the choice depends on the value sent to the
  // procedure and needs no extra argument.
  for (const Pair& p : call.parameters) {
    // Wrapping the name in a string_view compares the text; comparing a plain C string with the
    // literal would compare addresses.
    if (std::string_view(p.name) != "@Programa") continue;
    // The comparison is numeric. "-1", which the subfunction links carry, gives
    // Tela_DespesaFuncaoProgramaCredores; a real programme such as "15" gives
    // Tela_DespesaFuncaoCredores.
    return to_double(Variant(p.value)) == -1 ? "Tela_DespesaFuncaoProgramaCredores" : "Tela_DespesaFuncaoCredores";
  }
  // Reached when no parameter is called @Programa; the result is then the same as for a real
  // programme.
  return "Tela_DespesaFuncaoCredores";
}

// The cd_Funcao value linked here is what both level-2 methods take as Funcao. The next screen
// named is the subfunction one; the programme page is not reached through this field.
const LevelPage kFuncao{
    .report_name = "Despesa Funcional Função",
    .screen = "Tela_DespesaFuncao",
    .next_screen = "Tela_DespesaFuncaoSubFuncao",
    .procedure = "up_CP_Despesa_Funcional_Funcao",
    .procedure_nbcasp = "up_CP_Despesa_Funcional_Funcao_NBCASP",
    .history_label = "Função: ",
    .description_field = "ds_Funcao",
    .row_keys = {{"&funcao=", "cd_Funcao"}},
    .description_align = "right",
    .description_class = "class=\"Class_TDGray\"",
};

// This page and the programme page lead to the same level-3 screen, so the screen name cannot tell
// the branches apart; the "-1" that branch_call puts in the links does.
const LevelPage kSubFuncao{
    .report_name = "Despesa Funcional Subfunção",
    .screen = "Tela_DespesaFuncaoSubFuncao",
    .next_screen = "Tela_DespesaFuncaoCategoriaEconomica",
    .procedure = "up_CP_Despesa_Funcional_SubFuncao",
    .procedure_nbcasp = nullptr,
    .history_label = "SubFunção: ",
    .description_field = "ds_SubFuncao",
    .row_keys = {{"&sfuncao=", "cd_SubFuncao"}},
};

// Unlike the subfunction page, this one has a second procedure from 2013, which is why its method
// also fills parameters_nbcasp.
const LevelPage kPrograma{
    .report_name = "Despesa Funcional Programa",
    .screen = "Tela_DespesaFuncaoPrograma",
    .next_screen = "Tela_DespesaFuncaoCategoriaEconomica",
    .procedure = "up_CP_Despesa_Funcional_Programa",
    .procedure_nbcasp = "up_CP_Despesa_Funcional_Programa_NBCASP",
    .history_label = "Programa: ",
    .description_field = "ds_Programa",
    .row_keys = {{"&programa=", "cd_Programa"}},
};

// The lambda is run once on the spot, so the page can be adjusted after nature_level and still end
// up const.
const LevelPage kCatEconomica = [] {
  // The sixth argument, which the other views leave out, sets the link key used for natures from
  // 2013.
  LevelPage page = nature_level("Despesa Funcional Natureza da Despesa", "Tela_DespesaFuncaoCategoriaEconomica",
                                "Tela_DespesaFuncaoCredores", "up_CP_Despesa_Funcional_CatEconomica",
                                "up_CP_Despesa_Funcional_CatEconomica_NBCASP", "&idNatureza=");
  // A fixed next screen cannot serve both branches, so the hook picks it for each call from the
  // @Programa value.
  page.choose_next_screen = creditors_screen;
  return page;
}();

// The call of a level-2 method: the function's code, then the other
// branch's code as the fixed "-1" in the links.
LevelCall branch_call(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                      const std::string& UnidadeGestora, const std::string& Funcao,
                      const std::string& UsaDepartamento, const char* other_key, int16_t tipoArquivo) {
  // The entry without a parameter name goes into the links and not to the procedure. With
  // "&sfuncao=" as other_key, a row of programme 15 links with "&sfuncao=-1" and "&programa=15",
  // so level 3 receives a value for both codes and can see which branch it came from.
  return level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                    {{"@Funcao", "&funcao=", Funcao}, department_switch(UsaDepartamento), {nullptr, other_key, "-1"}});
}

}  // namespace

std::string CPDespesaFuncional::MontaDespesaFuncionalFuncao(const std::string& Ano, const std::string& mesInicial,
                                                            const std::string& mesFinal,
                                                            const std::string& UnidadeGestora,
                                                            const std::string& UsaDepartamento, int16_t tipoArquivo) {
  LevelCall call = level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                              {department_switch(UsaDepartamento)});
  // At 0, the default, or below, the parameter is left out altogether instead of being sent as 0.
  // It is added to the procedure's parameters alone, so the links do not carry it, and it must be
  // added before the call is moved.
  if (funcaoSelecionada > 0) call.parameters.push_back({"@FuncaoSelecionada", std::to_string(funcaoSelecionada)});
  return render_level(*this, kFuncao, std::move(call));
}

std::string CPDespesaFuncional::MontaDespesaFuncionalSubFuncao(const std::string& Ano, const std::string& mesInicial,
                                                               const std::string& mesFinal,
                                                               const std::string& UnidadeGestora,
                                                               const std::string& Funcao,
                                                               const std::string& UsaDepartamento,
                                                               int16_t tipoArquivo) {
  // "&programa=" is the branch not taken here: its fixed "-1" later makes creditors_screen choose
  // the subfunction branch's creditors.
  return render_level(*this, kSubFuncao,
                      branch_call(Ano, mesInicial, mesFinal, UnidadeGestora, Funcao, UsaDepartamento, "&programa=",
                                  tipoArquivo));
}

std::string CPDespesaFuncional::MontaDespesaFuncionalPrograma(const std::string& Ano, const std::string& mesInicial,
                                                              const std::string& mesFinal,
                                                              const std::string& UnidadeGestora,
                                                              const std::string& Funcao,
                                                              const std::string& UsaDepartamento,
                                                              int16_t tipoArquivo) {
  // The roles are reversed from the subfunction method: the subfunction is the fixed "-1" and each
  // row supplies its programme.
  LevelCall call = branch_call(Ano, mesInicial, mesFinal, UnidadeGestora, Funcao, UsaDepartamento, "&sfuncao=",
                               tipoArquivo);
  // Only the 2013 procedure takes the nature, always unfiltered.
  call.parameters_nbcasp = call.parameters;
  // The addition goes to the copy, which ends up one entry longer than the original. Adding it to
  // call.parameters before copying would send it to the older procedure too.
  call.parameters_nbcasp.push_back({"@id_NaturezaDespesa", "-1"});
  return render_level(*this, kPrograma, std::move(call));
}

std::string CPDespesaFuncional::MontaDespesaFuncionalCatEconomica(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Funcao, const std::string& SubFuncao,
    const std::string& Programa, const std::string& UsaDepartamento, int16_t tipoArquivo) {
  // Both branches arrive here, with "-1" in SubFuncao or Programa for the one not taken. The name
  // @Programa must stay as it is, since creditors_screen searches for that exact text.
  return render_level(*this, kCatEconomica,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {{"@Funcao", "&funcao=", Funcao},
                                  {"@SubFuncao", "&sfuncao=", SubFuncao},
                                  {"@Programa", "&programa=", Programa},
                                  department_switch(UsaDepartamento)}));
}

LUMETRA_REGISTER(CPDespesaFuncional, 0) {
  // The 6 moves caminhoAplicacao back one place so that funcaoSelecionada can take 5. The methods
  // therefore start at 7 here, where the other views start at 6.
  auto b = expense_class<CPDespesaFuncional>(info, 6);
  b.property("funcaoSelecionada", &CPDespesaFuncional::funcaoSelecionada).at(5);
  b.method("MontaDespesaFuncionalFuncao", &CPDespesaFuncional::MontaDespesaFuncionalFuncao,
           level_arguments({"UsaDepartamento"}))
      .at(7);
  b.method("MontaDespesaFuncionalSubFuncao", &CPDespesaFuncional::MontaDespesaFuncionalSubFuncao,
           level_arguments({"Funcao", "UsaDepartamento"}))
      .at(8);
  b.method("MontaDespesaFuncionalPrograma", &CPDespesaFuncional::MontaDespesaFuncionalPrograma,
           level_arguments({"Funcao", "UsaDepartamento"}))
      .at(9);
  // The names follow the signature's order; as all four are strings, an exchanged pair would go
  // unnoticed by the compiler.
  b.method("MontaDespesaFuncionalCatEconomica", &CPDespesaFuncional::MontaDespesaFuncionalCatEconomica,
           level_arguments({"Funcao", "SubFuncao", "Programa", "UsaDepartamento"}))
      .at(10);
}

}  // namespace lumetra
