// The action view: its three levels as level-page descriptions, the calls
// that fill them from each method's arguments, and the class's registration
// as Lumetra.CPDespesaAcao. Every level ends with a totals row and adds the
// note only for tipoArquivo 0; level 2 is titled by its destination and its
// links carry no year.
#include "expense/cp_despesa_acao.h"

#include "expense/level_page.h"

namespace lumetra {

namespace {

// Level 2's title: the screen's title with the kind of action the
// destination stands for; any other destination leaves it as it is.
std::string project_title(const std::string& titulo, const LevelCall& call) {
  for (const Pair& p : call.parameters) {
    if (std::string_view(p.name) != "@Destino") continue;
    if (p.value == "0") return titulo + " - Operações Especiais";
    if (p.value == "1") return titulo + " - Projetos";
  }
  return titulo;
}

const LevelPage kDestino{
    "Despesa Ação Destino", "Tela_DespesaAcaoDestino", "Tela_DespesaAcaoAtividade",
    "up_CP_Despesa_Acao_Destino", nullptr, "Destino: ", "nm_Destino",
    {{"&dest=", "cd_Destino"}},
    "center", "class=\"Class_TDSilver\"", "Valor Em Liquidação", true, NoteRule::OnlyZero,
    /*title_only_with_rows=*/true,
};

const LevelPage kProjeto{
    "Despesa Ação Projeto", "Tela_DespesaAcaoAtividade", "Tela_DespesaAcaoCategoriaEconomica",
    "up_CP_Despesa_Acao_Projetos", nullptr, "Projeto: ", "ds_ProjetoAtividade",
    {{"&projeto=", "cd_ProjetoAtividade"}},
    "center", "class=\"Class_TDSilver\"", "No Período - Valor Em Liquidação", true, NoteRule::OnlyZero,
    /*title_only_with_rows=*/false, /*leading_empty_header=*/true, project_title,
};

const LevelPage kCatEconomica =
    nature_level("Despesa Ação Natureza da Despesa", "Tela_DespesaAcaoCategoriaEconomica", "Tela_DespesaAcaoCredores",
                 "up_CP_Despesa_Acao_CatEconomica", "up_CP_Despesa_Acao_CatEconomica_NBCASP");

}  // namespace

std::string CPDespesaAcao::MontaDespesaAcaoDestino(const std::string& Ano, const std::string& mesInicial,
                                                   const std::string& mesFinal, const std::string& UnidadeGestora,
                                                   const std::string& UsaDepartamento, int16_t tipoArquivo) {
  return render_level(*this, kDestino,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {department_switch(UsaDepartamento)}));
}

std::string CPDespesaAcao::MontaDespesaAcaoProjeto(const std::string& Ano, const std::string& mesInicial,
                                                   const std::string& mesFinal, const std::string& UnidadeGestora,
                                                   const std::string& Destino, const std::string& UsaDepartamento,
                                                   int16_t tipoArquivo) {
  LevelCall call{Ano, filter_parameters(Ano, mesInicial, mesFinal, UnidadeGestora),
                 {{"&mesinicial=", mesInicial}, {"&mesfinal=", mesFinal}, {"&unidadegestora=", UnidadeGestora}},
                 tipoArquivo};
  add_chosen(call, {{"@Destino", "&dest=", Destino}, department_switch(UsaDepartamento)});
  return render_level(*this, kProjeto, std::move(call));
}

std::string CPDespesaAcao::MontaDespesaAcaoCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                                        const std::string& mesFinal,
                                                        const std::string& UnidadeGestora, const std::string& Destino,
                                                        const std::string& Projeto,
                                                        const std::string& UsaDepartamento, int16_t tipoArquivo) {
  return render_level(*this, kCatEconomica,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {{"@Destino", "&dest=", Destino},
                                  {"@Projeto", "&projeto=", Projeto},
                                  department_switch(UsaDepartamento)}));
}

LUMETRA_REGISTER(CPDespesaAcao, 0) {
  auto b = expense_class<CPDespesaAcao>(info);
  // Position 6 is the payment-order schedule, 10 to 16 the wrappers and the
  // extracts; they register from their own files.
  b.method("MontaDespesaAcaoDestino", &CPDespesaAcao::MontaDespesaAcaoDestino, level_arguments({"UsaDepartamento"}))
      .at(7);
  b.method("MontaDespesaAcaoProjeto", &CPDespesaAcao::MontaDespesaAcaoProjeto,
           level_arguments({"Destino", "UsaDepartamento"}))
      .at(8);
  b.method("MontaDespesaAcaoCatEconomica", &CPDespesaAcao::MontaDespesaAcaoCatEconomica,
           level_arguments({"Destino", "Projeto", "UsaDepartamento"}))
      .at(9);
}

}  // namespace lumetra
