// The stand-in's revenue pages: the tax revenue, the revenue assessed, the
// revenue by nature (level by level, by level and parent, and in levels),
// the daily revenue and the revenue by source of funds.
//
// Each entry is a page: its path, the class, the screen entry and heading,
// and its levels (see Report in pages.h).
#include <vector>

#include "tools/portal/catalogue.h"

namespace portal {

namespace {

// The arguments of revenue level `n` (1 to 8): the filters, the codes of the
// levels above, the level, the parent key, the page's own level and key.
std::vector<Arg> revenue_level_args(int n) {
  // A code of a level above: its "nivel<k>" pair up to 2012, else (from
  // 2013) the parent's id the link carries.
  static const char* const kKeys[] = {"nivel1|idNatureza", "nivel2|idNatureza", "nivel3|idNatureza",
                                      "nivel4|idNatureza", "nivel5|idNatureza", "nivel6|idNatureza",
                                      "nivel7|idNatureza"};
  static const char* const kLevels[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  static const char* const kOwn[] = {"", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "Nivel6", "Nivel7", "Nivel8"};
  static const char* const kOwnKey[] = {"", "idNaturezaNivel2", "idNaturezaNivel3", "idNaturezaNivel4",
                                        "idNaturezaNivel5", "idNaturezaNivel6", "idNaturezaNivel7",
                                        "idNaturezaNivel8"};
  std::vector<Arg> args{kAno, kMesInicial, kMesFinal, kUnidade, kFonte};
  for (int k = 0; k + 1 < n; ++k) args.push_back({kKeys[k], "0"});
  args.push_back({"nivel", kLevels[n - 1]});
  args.push_back({"idNatureza", "0"});
  if (n > 1) {
    args.push_back({kOwn[n - 1], "0"});
    args.push_back({kOwnKey[n - 1], "0"});
  }
  return args;
}

}  // namespace

std::vector<Report> revenue_reports() {
  return {
      // The tax revenue: month, accounting type (paged), load type, and the
      // tax level whose method the load type names.
      {"/receitas-tributos", "Lumetra.ARReceitas", "Tela_ReceitasFiltro", "Receitas Tributárias",
       {
           {1, "MontaReceitasPeriodo", {kAno}},
           {2, "MontaReceitasTipoContabil", {kAno, {"mes", "1"}, {"numpag", "1"}, {"codigohistorico", ""}}},
           {3, "MontaReceitasSituacao", {kAno, {"mes", "1"}, {"tpmov", ""}}},
           {4, nullptr, {kAno, {"mes", "1"}, {"tpmov", ""}}, {}, nullptr, "tpcarga",
            {{"1", "MontaReceitasArrecadadasTributos"}, {"2", "MontaReceitasLancadasTributos"},
             {"3", "MontaReceitasDeduzidasTributos"}}},
       },
       2, 0, 2},
      {"/receita-lancada", "Lumetra.ARLancado", "Tela_ReceitaLancadaFiltro", "Receita Lançada",
       {
           {1, "MontaLancado_DetalhamentoMes", {kAno, kTipoArquivo}},
           {2, "MontaLancado_TipoContabil", {kAno, kMesInicial, kTipoArquivo}},
           {3, "MontaLancado_Tributo", {kAno, kMesInicial, {"tipocontab", ""}, kTipoArquivo}},
       },
       2, 0, 2, 1},
      // One method at every level: the level is the query's "nivel".
      {"/receita-lancada-natureza", "Lumetra.ARLancado", "Tela_LancReceitaInfConsol", "Receita Lançada por Natureza",
       {
           {0, "MontaReceitaLancadasNaturezaMultNiveis",
            {{"nivel", "1"}, kAno,
             {.key = "dtDataInicial", .fallback = "", .iso_date = true, .chosen = Chosen::first_dmy},
             {.key = "dtDataFinal", .fallback = "", .iso_date = true, .chosen = Chosen::last_dmy},
             {"codigoReceita|NumNaturezaReceitas", ""}, {"historico", "False"}, kTipoArquivo,
             {.key = "unidadegestora", .fallback = "999", .every_unit = "999"}}},
       },
       2, 0, 2, 1, true},
      {"/receita-natureza", "Lumetra.CPReceitaCategoria", "Tela_ReceitaCategoriaEconomicaFiltro", "Receita por Natureza",
       {
           {1, "MontaReceitaCategoriaNivel1", revenue_level_args(1)},
           {2, "MontaReceitaCategoriaNivel2", revenue_level_args(2)},
           {3, "MontaReceitaCategoriaNivel3", revenue_level_args(3)},
           {4, "MontaReceitaCategoriaNivel4", revenue_level_args(4)},
           {5, "MontaReceitaCategoriaNivel5", revenue_level_args(5)},
           {6, "MontaReceitaCategoriaNivel6", revenue_level_args(6)},
           {7, "MontaReceitaCategoriaNivel7", revenue_level_args(7)},
           {8, "MontaReceitaCategoriaNivel8", revenue_level_args(8)},
       },
       3, 0, 5},
      {"/receita-natureza-id", "Lumetra.CPReceitaCategoria", "Tela_ReceitaCategoriaEconomicaFiltro",
       "Receita por Natureza: Nível e Natureza",
       {
           {0, "MontaReceitaCategoriaNivel", {kAno, kMesInicial, kMesFinal, kUnidade, kFonte, {"nivel", "2"},
                                              {"IdNatureza", "1"}}},
       },
       3, 0, 5},
      {"/receita-diaria", "Lumetra.CPReceitaDiaria", "Tela_ReceitaDiariaFiltro", "Receitas Diárias",
       {
           {1, "MontaReceitaDiaria",
            {from_choice("datainicial", "01/01/2014", Chosen::first_dmy),
             from_choice("datafinal", "28/02/2014", Chosen::last_dmy), kUnidade, {"numpag", "1"},
             {"codigohistorico", ""}, kAno, {"itensporpagina", "0"}, kTipoArquivo, {"idsituacaoemergencia", "-1"}},
            {"ano", "unidadegestora", "datainicial", "datafinal"}},
       },
       3, 0, 5},
      {"/receita-niveis", "Lumetra.CPReceitaCategoria", "Tela_ReceitaCategoriaEconomicaFiltro",
       "Receita por Natureza em Níveis",
       {
           {0, "MontaReceitaCategoriaMultNiveis",
            {{"nivel", "1"}, kAno, kMesInicial, kMesFinal, kUnidade, kFonte, {"idNatureza|IdNatureza", "0"},
             {"historico", "False"}, kTipoArquivo}},
       },
       3, 0, 5},
      {"/receita-fonte", "Lumetra.CPReceitaCategoria", "Tela_ReceitaFonteRecursoFiltro", "Receita por Fonte de Recurso",
       {
           {1, "MontaReceitaCategoriaForRecurso", {kAno, kMesInicial, kMesFinal, kUnidade, kTipoArquivo}, {},
            "/receita-natureza?visao=1"},
       },
       3, 0, 5},
      {"/receita-fonte-detalhe", "Lumetra.CPReceitaCategoria", "Tela_ReceitaFonteRecursoFiltro",
       "Receita por Fonte de Recurso: Detalhamento",
       {
           {1, "MontaReceitaCategoriaForRecursoDEtalhamento",
            {kAno, kMesInicial, kMesFinal, kUnidade, kTipoArquivo, {"fonterecurso", "01"}}, {},
            "/receita-niveis?visao=1"},
       },
       3, 0, 5},
  };
}

}  // namespace portal
