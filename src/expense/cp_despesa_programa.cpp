// The programme view: its three levels as level-page descriptions, the calls
// that fill them from each method's arguments, and the class's registration
// as Lumetra.CPDespesaPrograma. All three levels share one report name and
// have no totals row; only the last switches its procedure from 2013.
#include "expense/cp_despesa_programa.h"

#include "expense/level_page.h"

namespace lumetra {

namespace {

const char* const kReport = "Despesa Por Programa";

const LevelPage kPrograma{
    kReport, "Tela_DespesaProgramaPrograma", "Tela_DespesaProgramaDestino",
    "up_CP_Despesa_Programa_Programa", nullptr, "Programa: ", "ds_Programa",
    {{"&programa=", "cd_Programa"}},
    "right", "class=\"Class_TDSilver\"", "Valor Em Liquidação", false, NoteRule::UpToZero,
};

const LevelPage kAcao{
    kReport, "Tela_DespesaProgramaDestino", "Tela_DespesaProgramaCategoriaEconomica",
    "up_CP_Despesa_Programa_Acao", nullptr, "Ação: ", "ds_ProjetoAtividade",
    {{"&projeto=", "cd_ProjetoAtividade"}, {"&dest=", "cd_Destino"}},
    "center", "class=\"Class_TDSilver\"", "No Período - Valor Em Liquidação", false, NoteRule::UpToZero,
};

const LevelPage kCatEconomica{
    kReport, "Tela_DespesaProgramaCategoriaEconomica", "Tela_DespesaProgramaCredores",
    "up_CP_Despesa_Programa_CatEconomica", "up_CP_Despesa_Programa_CatEconomica_NBCASP", "Nat. da Despesa: ", nullptr,
    {{"&categoria=", nullptr}},
    "center", "class=\"Class_TDSilver\"", "No Período - Valor Em Liquidação", false, NoteRule::OnlyZero,
};

}  // namespace

std::string CPDespesaPrograma::MontaDespesaPrograma(const std::string& Ano, const std::string& mesInicial,
                                                    const std::string& mesFinal, const std::string& UnidadeGestora,
                                                    const std::string& UsaDepartamento, int16_t tipoArquivo) {
  LevelCall call{Ano, filter_parameters(Ano, mesInicial, mesFinal, UnidadeGestora),
                 filter_pairs(Ano, mesInicial, mesFinal, UnidadeGestora), tipoArquivo};
  call.parameters.push_back({"@UsaDepartamento", UsaDepartamento});
  return render_level(*this, kPrograma, call);
}

std::string CPDespesaPrograma::MontaDespesaProgramaAcao(const std::string& Ano, const std::string& mesInicial,
                                                        const std::string& mesFinal, const std::string& UnidadeGestora,
                                                        const std::string& Programa,
                                                        const std::string& UsaDepartamento, int16_t tipoArquivo) {
  LevelCall call{Ano, filter_parameters(Ano, mesInicial, mesFinal, UnidadeGestora),
                 filter_pairs(Ano, mesInicial, mesFinal, UnidadeGestora), tipoArquivo};
  call.parameters.push_back({"@Programa", Programa});
  call.parameters.push_back({"@UsaDepartamento", UsaDepartamento});
  call.link_base.push_back({"&programa=", Programa});
  return render_level(*this, kAcao, call);
}

std::string CPDespesaPrograma::MontaDespesaProgramaCatEconomica(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Programa, const std::string& Projeto,
    const std::string& Destino, const std::string& UsaDepartamento, int16_t tipoArquivo) {
  // Every unit's natures, whatever unit was chosen above.
  LevelCall call{Ano, filter_parameters(Ano, mesInicial, mesFinal, "-1"),
                 filter_pairs(Ano, mesInicial, mesFinal, UnidadeGestora), tipoArquivo};
  call.parameters.push_back({"@Programa", Programa});
  call.parameters.push_back({"@Projeto", Projeto});
  call.parameters.push_back({"@Destino", Destino});
  call.parameters.push_back({"@UsaDepartamento", UsaDepartamento});
  call.link_base.push_back({"&programa=", Programa});
  call.link_base.push_back({"&projeto=", Projeto});
  call.link_base.push_back({"&dest=", Destino});
  return render_level(*this, kCatEconomica, call);
}

LUMETRA_REGISTER(CPDespesaPrograma, 0) {
  using hosting::arg;
  hosting::ClassBuilder<CPDespesaPrograma> b(info);
  b.creatable();
  register_expense_properties(b);
  b.method("MontaDespesaPrograma", &CPDespesaPrograma::MontaDespesaPrograma,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("UsaDepartamento"),
            arg("tipoArquivo")})
      .at(6);
  b.method("MontaDespesaProgramaAcao", &CPDespesaPrograma::MontaDespesaProgramaAcao,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("Programa"),
            arg("UsaDepartamento"), arg("tipoArquivo")})
      .at(7);
  b.method("MontaDespesaProgramaCatEconomica", &CPDespesaPrograma::MontaDespesaProgramaCatEconomica,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("Programa"), arg("Projeto"),
            arg("Destino"), arg("UsaDepartamento"), arg("tipoArquivo")})
      .at(8);
}

}  // namespace lumetra
