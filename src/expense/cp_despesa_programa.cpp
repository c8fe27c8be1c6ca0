// The programme view: its three levels as level-page descriptions, the calls
// that fill them from each method's arguments, and the class's registration
// as Lumetra.CPDespesaPrograma. All three levels share one report name and
// have no totals row; only the last switches its procedure from 2013.
#include "expense/cp_despesa_programa.h"

#include "expense/level_page.h"

namespace lumetra {

namespace {

// Expense by programme is drilled from programmes to actions to natures of expense, with one page
// constant for each level. Each method combines its arguments into a LevelCall and hands it to
// render_level with its page. The codes chosen on one page return as arguments of the next method,
// which sends them to its procedure and repeats them in its links. The last level departs from
// this pattern by giving its procedure a different unit from the one in its links. This report
// name is shared by all three pages.
const char* const kReport = "Despesa Por Programa";

// These values are matched to LevelPage by position, so a field inserted or reordered there shifts
// everything after it. The false near the end turns the totals row off.
const LevelPage kPrograma{
    kReport, "Tela_DespesaProgramaPrograma", "Tela_DespesaProgramaDestino",
    "up_CP_Despesa_Programa_Programa", nullptr, "Programa: ", "ds_Programa",
    {{"&programa=", "cd_Programa"}},
    "right", "class=\"Class_TDSilver\"", "Valor Em Liquidação", false, NoteRule::UpToZero,
};

// A row needs two keys, project and destination, and level 3 takes both back as Projeto and
// Destino; with one of them missing, its filter would be incomplete.
const LevelPage kAcao{
    kReport, "Tela_DespesaProgramaDestino", "Tela_DespesaProgramaCategoriaEconomica",
    "up_CP_Despesa_Programa_Acao", nullptr, "Ação: ", "ds_ProjetoAtividade",
    {{"&projeto=", "cd_ProjetoAtividade"}, {"&dest=", "cd_Destino"}},
    "center", "class=\"Class_TDSilver\"", "No Período - Valor Em Liquidação", false, NoteRule::UpToZero,
};

// No level of this view totals.
const LevelPage kCatEconomica = [] {
  // The null second procedure of the two pages above keeps them on one procedure for all years,
  // while this page has a separate one from 2013.
  LevelPage page = nature_level(kReport, "Tela_DespesaProgramaCategoriaEconomica", "Tela_DespesaProgramaCredores",
                                "up_CP_Despesa_Programa_CatEconomica", "up_CP_Despesa_Programa_CatEconomica_NBCASP");
  // Pages built by nature_level in the other views keep their totals row, so it has to be switched
  // off here.
  page.totals = false;
  return page;
}();

}  // namespace

std::string CPDespesaPrograma::MontaDespesaPrograma(const std::string& Ano, const std::string& mesInicial,
                                                    const std::string& mesFinal, const std::string& UnidadeGestora,
                                                    const std::string& UsaDepartamento, int16_t tipoArquivo) {
  return render_level(*this, kPrograma,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {department_switch(UsaDepartamento)}));
}

std::string CPDespesaPrograma::MontaDespesaProgramaAcao(const std::string& Ano, const std::string& mesInicial,
                                                        const std::string& mesFinal, const std::string& UnidadeGestora,
                                                        const std::string& Programa,
                                                        const std::string& UsaDepartamento, int16_t tipoArquivo) {
  // Programa filters the actions and is repeated in the links, because level 3 needs it beside the
  // project and destination of the row.
  return render_level(*this, kAcao,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {{"@Programa", "&programa=", Programa}, department_switch(UsaDepartamento)}));
}

std::string CPDespesaPrograma::MontaDespesaProgramaCatEconomica(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Programa, const std::string& Projeto,
    const std::string& Destino, const std::string& UsaDepartamento, int16_t tipoArquivo) {
  // Every unit's natures, whatever unit was chosen above.
  LevelCall call{Ano, filter_parameters(Ano, mesInicial, mesFinal, "-1"),
                 filter_pairs(Ano, mesInicial, mesFinal, UnidadeGestora), tipoArquivo};
  // By now the call holds two units: with UnidadeGestora "5" the procedure parameters were built
  // with "-1", while the link pairs keep 5 for the next screen. level_call takes a single unit for
  // both, which is why the call is assembled by hand and the choices are added afterwards.
  add_chosen(call, {{"@Programa", "&programa=", Programa},
                    {"@Projeto", "&projeto=", Projeto},
                    {"@Destino", "&dest=", Destino},
                    department_switch(UsaDepartamento)});
  return render_level(*this, kCatEconomica, std::move(call));
}

LUMETRA_REGISTER(CPDespesaPrograma, 0) {
  auto b = expense_class<CPDespesaPrograma>(info);
  b.method("MontaDespesaPrograma", &CPDespesaPrograma::MontaDespesaPrograma, level_arguments({"UsaDepartamento"}))
      .at(6);
  b.method("MontaDespesaProgramaAcao", &CPDespesaPrograma::MontaDespesaProgramaAcao,
           level_arguments({"Programa", "UsaDepartamento"}))
      .at(7);
  // The four names must keep the signature's order, Projeto before Destino, the same order in
  // which the action page lists its row keys.
  b.method("MontaDespesaProgramaCatEconomica", &CPDespesaPrograma::MontaDespesaProgramaCatEconomica,
           level_arguments({"Programa", "Projeto", "Destino", "UsaDepartamento"}))
      .at(8);
}

}  // namespace lumetra
