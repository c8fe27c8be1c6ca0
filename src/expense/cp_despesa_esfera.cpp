// The sphere view: its two levels as level-page descriptions, the calls that
// fill them from each method's arguments, and the class's registration as
// Lumetra.CPDespesaEsfera. Both levels total and add the note only for
// tipoArquivo 0; level 1 captions the committed column without its period.
#include "expense/cp_despesa_esfera.h"

#include "expense/level_page.h"

namespace lumetra {

namespace {

// Expense by sphere is shown as two linked pages, each described by a constant and rendered by
// render_level. A method turns its arguments into a LevelCall, pairs it with its page and returns
// the rendered text. The pages are chained: the first names the second's screen as its next one,
// and its rows carry cd_Esfera under "&esfera=", the key under which level 2 passes its Esfera on.
// The constants are shared by all calls and hold nothing of a request.
const LevelPage kEsfera{
    .report_name = "Despesa Esfera",
    .screen = "Tela_DespesaEsferaEsfera",
    .next_screen = "Tela_DespesaEsferaCategoriaEconomica",
    .procedure = "up_CP_Despesa_Esfera",
    .procedure_nbcasp = nullptr,
    .history_label = "Esfera: ",
    .description_field = "ds_Esfera",
    .row_keys = {{"&esfera=", "cd_Esfera"}},
    .description_align = "right",
    .description_class = "class=\"Class_TDGray\"",
    .committed_caption = "Valor Empenhado",
};

// The strings are the report name, own screen, next screen, and the procedures up to 2012 and from
// 2013; a swap would still compile.
const LevelPage kCatEconomica =
    nature_level("Despesa Esfera Natureza da Despesa", "Tela_DespesaEsferaCategoriaEconomica",
                 "Tela_DespesaEsferaCredores", "up_CP_Despesa_Esfera_CatEconomica",
                 "up_CP_Despesa_Esfera_CatEconomica_NBCASP");

}  // namespace

std::string CPDespesaEsfera::MontaDespesaEsfera(const std::string& Ano, const std::string& mesInicial,
                                                const std::string& mesFinal, const std::string& UnidadeGestora,
                                                const std::string& UsaDepartamento, int16_t tipoArquivo) {
  return render_level(*this, kEsfera,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {department_switch(UsaDepartamento)}));
}

std::string CPDespesaEsfera::MontaDespesaEsferaCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                                            const std::string& mesFinal,
                                                            const std::string& UnidadeGestora,
                                                            const std::string& Esfera,
                                                            const std::string& UsaDepartamento, int16_t tipoArquivo) {
  // Each entry gives a procedure parameter, a link key and a value: Esfera "2" reaches the
  // procedure as @Esfera and the links as "&esfera=2".
  return render_level(*this, kCatEconomica,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {{"@Esfera", "&esfera=", Esfera}, department_switch(UsaDepartamento)}));
}

LUMETRA_REGISTER(CPDespesaEsfera, 0) {
  auto b = expense_class<CPDespesaEsfera>(info);
  // level_arguments names just what stands between UnidadeGestora and tipoArquivo, in signature
  // order.
  b.method("MontaDespesaEsfera", &CPDespesaEsfera::MontaDespesaEsfera, level_arguments({"UsaDepartamento"})).at(6);
  b.method("MontaDespesaEsferaCatEconomica", &CPDespesaEsfera::MontaDespesaEsferaCatEconomica,
           level_arguments({"Esfera", "UsaDepartamento"}))
      .at(7);
}

}  // namespace lumetra
