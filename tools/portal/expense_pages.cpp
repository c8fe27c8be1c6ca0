// The stand-in's expense pages: the views of the budget execution by programme,
// action, nature, sphere, source, function and institution, each drilling
// down to its creditors, their commitments and a commitment's page; the
// commitment and creditor drill-downs on their own; the payment-order
// schedule, the daily movement, the direct purchases and the commitments
// payable.
//
// Each entry is a page: its path, the class, the screen entry and heading,
// and its levels (see Report in pages.h).
#include <vector>

#include "tools/portal/catalogue.h"

namespace portal {

namespace {

// The commitment drill-down's note on the value columns it shows.
const Arg kNota{nullptr, "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\""};

// The sixteen classification filters of the commitment lists, under the keys
// the commitment list's own links write.
const std::vector<Arg> kFiltrosEmpenho = {
    {"destino", "-1"}, {"projeto", "-1"}, {"nivel1", "-1"}, {"nivel2", "-1"}, {"nivel3", "-1"}, {"nivel4", "-1"},
    {"orgao", "-1"}, {"unidade", "-1"}, {"departamento", "-1"}, {"esfera", "-1"}, {"fonterecurso", "-1"},
    {"detalhamento", "-1"}, {"funcao", "-1"}, {"subfuncao", "-1"}, {"programa", "-1"}, {"categoria", "-1"}};

// The nature levels' level number and parent nature, as their links write them.
const Arg kNivel{"nivel", "1"};
const Arg kIdNatureza{"IdNatureza", "0"};

// A view's levels followed by `more`.
std::vector<Level> with(std::vector<Level> levels, const std::vector<Level>& more) {
  levels.insert(levels.end(), more.begin(), more.end());
  return levels;
}

// The three levels below a view's last, from `visao` on: its creditors, a
// creditor's commitments and a commitment's page, through the view's own
// wrappers. The creditor level reads the last level's row keys (the view's
// filters and `nature`); the lists' row links do not repeat the view's
// filters, so their base links carry the `carry` keys from the query. An
// absent "categoria" reaches the commitment list empty, as a portal page
// reads a missing key, so that the nature the creditor's link carries (from
// 2013, "idNatureza") is not replaced by a "-1".
std::vector<Level> commitment_levels(int visao, const char* creditors, const char* commitments,
                                     const std::vector<Arg>& creditor_filters,
                                     const std::vector<Arg>& commitment_filters, const std::vector<const char*>& carry,
                                     Arg nature = {"idNatureza", "-1"}, bool usa_departamento = false) {
  std::vector<Arg> list{kLayoutCPF, kLayoutCNPJ, kAno, kMesInicial, kMesFinal, kUnidade};
  list.insert(list.end(), creditor_filters.begin(), creditor_filters.end());
  list.insert(list.end(), {kUsaDepartamento, {"numpag", "1"}, {"codigohistorico", ""}, nature, kTipoArquivo});
  std::vector<Arg> own{kAno, kMesInicial, kMesFinal, kUnidade};
  own.insert(own.end(), commitment_filters.begin(), commitment_filters.end());
  own.push_back({"forug", "-1"});
  if (usa_departamento) own.push_back(kUsaDepartamento);
  own.insert(own.end(), {{"numpag", "1"}, {"codigohistorico", ""}, {"idNatureza", "-1"}, {"NivelEmp", "0"},
                         {"idNaturezaNivelEmp", "0"}, kTipoArquivo});
  return {
      {visao, creditors, list, carry},
      {visao + 1, commitments, own, carry},
      {visao + 2, "MontaFornecedorUGItemEmpenho",
       {kLayoutCPF, kLayoutCNPJ, kAno, kMesInicial, kMesFinal, {"unidadegestora", "-1"}, {"empenho", "-1"},
        {"anoemissao", "-1"}, {"datainicial", "-1"}, {"datafinal", "-1"}, kTipoArquivo}},
  };
}

// The single nature level serves every depth: the page's "visao" N is the
// level its rows' link (visao N + 1) goes on from. The last (5) links on to
// the chosen nature's creditors, as the economic-category view's natures do.
std::vector<Level> nature_levels() {
  std::vector<Level> levels;
  for (int visao = 1; visao <= 5; ++visao) {
    levels.push_back({visao, "MontaDespesaCategoriaNivel",
                      {kAno, kMesInicial, kMesFinal, kUnidade, kNivel, kIdNatureza, kTipoArquivo}});
  }
  return with(levels, commitment_levels(6, "MontaFornecedorUGCategoria", "MontaFornecedorUGEmpenhoCategoria",
                                        {{"nivel1", "-1"}, {"nivel2", "-1"}, {"nivel3", "-1"}, {"nivel4", "-1"}},
                                        {{"nivel1", "-1"}, {"nivel2", "-1"}, {"nivel3", "-1"}, {"nivel4", "-1"}},
                                        {"IdNatureza"}, {"IdNatureza|idNatureza", "-1"}));
}

// The functional view by one of its two level-2 branches.
std::vector<Level> functional_levels(const char* branch) {
  return with({
      {1, "MontaDespesaFuncionalFuncao", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
      {2, branch, {kAno, kMesInicial, kMesFinal, kUnidade, {"funcao", "-1"}, kUsaDepartamento, kTipoArquivo}},
      {3, "MontaDespesaFuncionalCatEconomica",
       {kAno, kMesInicial, kMesFinal, kUnidade, {"funcao", "-1"}, {"sfuncao", "-1"}, {"programa", "-1"},
        kUsaDepartamento, kTipoArquivo}},
  },
      commitment_levels(4, "MontaFornecedorUGFuncional", "MontaFornecedorUGEmpenhoFuncional",
                        {{"funcao", "-1"}, {"sfuncao", "-1"}, {"programa", "-1"}, {"categoria", "-1"}},
                        {{"funcao", "-1"}, {"sfuncao", "-1"}, {"programa", "-1"}, {"categoria", ""}},
                        {"funcao", "sfuncao", "programa", "categoria"}));
}

// Argument lists, one after another.
std::vector<Arg> join(std::vector<std::vector<Arg>> parts) {
  std::vector<Arg> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The daily lists' filters (months "-1": with their totals) and their last
// argument; the filters their paging links do not write are carried.
std::vector<Arg> daily_list_args(Arg last) {
  return {kAno, {"anodiario|ano", "2014"}, {"mesinicial", "-1"}, {"mesfinal", "-1"}, kUnidade,
          {"fornecedor", "-1"}, {"datainicial", "-1"}, {"datafinal", "-1"}, {"tipoempenho", "-1"},
          {"fornome", "-1"}, {"forcpjcnpj", "-1"}, {"empenho", "-1"}, {"categoria", "-1"}, kUsaDepartamento,
          {"numpag", "1"}, {"codigohistorico", ""}, kItensPorPagina, kTipoArquivo, last};
}
const std::vector<const char*> kDailyCarry = {"datainicial", "datafinal", "tipoempenho", "fornome", "forcpjcnpj",
                                              "empenho", "categoria", "itensporpagina", "flagjustificativa"};
// A daily row's commitment page: its movement day as both dates.
std::vector<Arg> daily_page_args() {
  return {kLayoutCPF, kLayoutCNPJ, kAno, {"mesinicial", "-1"}, {"mesfinal", "-1"}, kUnidade, {"empenho", ""},
          {"anoemissao", ""}, {"tipoempenho", ""}, {.key = "dtRegSelec", .fallback = "-1", .dmy_digits = true},
          {.key = "dtRegSelec", .fallback = "-1", .dmy_digits = true}, kTipoArquivo};
}

}  // namespace

std::vector<Report> expense_reports() {
  return {
      {"/despesa-programa", "Lumetra.CPDespesaPrograma", "Tela_DespesaProgramaFiltro", "Despesas por Programa de Governo",
       with({
           {1, "MontaDespesaPrograma", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
           {2, "MontaDespesaProgramaAcao",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"programa", "-1"}, kUsaDepartamento, kTipoArquivo}},
           {3, "MontaDespesaProgramaCatEconomica",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"programa", "-1"}, {"projeto", "-1"}, {"dest", "-1"},
             kUsaDepartamento, kTipoArquivo}},
       },
           commitment_levels(4, "MontaFornecedorUGPrograma", "MontaFornecedorUGEmpenhoPrograma",
                             {{"programa", "-1"}, {"projeto", "-1"}, {"categoria", "-1"}, {"dest", "-1"}},
                             {{"programa", "-1"}, {"projeto", "-1"}, {"categoria", ""}},
                             {"programa", "projeto", "categoria", "dest"}))},
      {"/despesa-acao", "Lumetra.CPDespesaAcao", "Tela_DespesaAcaoFiltro", "Despesas por Ação de Governo",
       with({
           {1, "MontaDespesaAcaoDestino", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
           // Its rows' links write no year: the base link carries the visitor's.
           {2, "MontaDespesaAcaoProjeto",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"dest", "-1"}, kUsaDepartamento, kTipoArquivo}, {"ano"}},
           {3, "MontaDespesaAcaoCatEconomica",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"dest", "-1"}, {"projeto", "-1"}, kUsaDepartamento,
             kTipoArquivo}},
       },
           commitment_levels(4, "MontaFornecedorUGAcao", "MontaFornecedorUGEmpenhoAcao",
                             {{"dest", "-1"}, {"projeto", "-1"}, {"categoria", "-1"}},
                             {{"dest", "-1"}, {"projeto", "-1"}, {"categoria", ""}}, {"dest", "projeto", "categoria"},
                             {"idNatureza", "-1"}, true))},
      {"/despesa-categoria", "Lumetra.CPDespesaCategoria", "Tela_DespesaCategoriaEconomicaFiltro",
       "Despesas por Natureza da Despesa",
       with({
           {1, "MontaDespesaCategoriaNiveis1",
            {kAno, kMesInicial, kMesFinal, kUnidade, kNivel, kIdNatureza, {"Nivel1", "0"}, {"idNaturezaNivel1", "0"},
             kTipoArquivo}},
           {2, "MontaDespesaCategoriaNiveis2",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"nivel1", "-1"}, kNivel, kIdNatureza, {"Nivel2", "0"},
             {"idNaturezaNivel2", "0"}, kTipoArquivo}},
           {3, "MontaDespesaCategoriaNiveis3",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"nivel1", "-1"}, {"nivel2", "-1"}, kNivel, kIdNatureza,
             {"Nivel3", "0"}, {"idNaturezaNivel3", "0"}, kTipoArquivo}},
           {4, "MontaDespesaCategoriaNiveis4",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"nivel1", "-1"}, {"nivel2", "-1"}, {"nivel3", "-1"}, kNivel,
             kIdNatureza, {"Nivel4", "0"}, {"idNaturezaNivel4", "0"}, {"idNaturezaNivel3", "0"}, kTipoArquivo}},
       },
           commitment_levels(5, "MontaFornecedorUGCategoria", "MontaFornecedorUGEmpenhoCategoria",
                             {{"nivel1", "-1"}, {"nivel2", "-1"}, {"nivel3", "-1"}, {"nivel4", "-1"}},
                             {{"nivel1", "-1"}, {"nivel2", "-1"}, {"nivel3", "-1"}, {"nivel4", "-1"}},
                             {"nivel1", "nivel2", "nivel3", "nivel4"}, {"IdNatureza|idNatureza", "-1"}))},
      // One level of natures by level number and parent, at every depth.
      {"/despesa-natureza", "Lumetra.CPDespesaCategoria", "Tela_DespesaCategoriaEconomicaFiltro",
       "Despesas por Natureza da Despesa em Níveis", nature_levels()},
      {"/despesa-esfera", "Lumetra.CPDespesaEsfera", "Tela_DespesaEsferaFiltro", "Despesas por Esfera Administrativa",
       with({
           {1, "MontaDespesaEsfera", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
           {2, "MontaDespesaEsferaCatEconomica",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"esfera", "-1"}, kUsaDepartamento, kTipoArquivo}},
       },
           commitment_levels(3, "MontaFornecedorUGEsfera", "MontaFornecedorUGEmpenhoEsfera",
                             {{"esfera", "-1"}, {"categoria", "-1"}}, {{"esfera", "-1"}, {"categoria", ""}},
                             {"esfera", "categoria"}))},
      {"/despesa-fonte", "Lumetra.CPDespesaFonteCategoria", "Tela_DespesaFonteRecursoFiltro",
       "Despesas por Fonte de Recursos",
       with({
           {1, "MontaDespesaFonteCatFoRecurso", {kAno, kMesInicial, kMesFinal, kUnidade, {"idNatureza", "-1"}, kTipoArquivo}},
           {2, "MontaDespesaFonteCatDetalhamento",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"forecurso", "-1"}, kTipoArquivo}},
           {3, "MontaDespesaFonteCategoria",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"forecurso", "-1"}, {"det", "-1"}, kTipoArquivo}},
       },
           commitment_levels(4, "MontaFornecedorUGFonteCategoria", "MontaFornecedorUGEmpenhoFonteCategoria",
                             {{"forecurso", "-1"}, {"det", "-1"}, {"categoria", "-1"}},
                             {{"forecurso", "-1"}, {"det", "-1"}, {"categoria", ""}}, {"forecurso", "det", "categoria"}))},
      {"/despesa-funcional", "Lumetra.CPDespesaFuncional", "Tela_DespesaFuncaoFiltro", "Despesas por Função",
       functional_levels("MontaDespesaFuncionalSubFuncao")},
      {"/despesa-funcional-programa", "Lumetra.CPDespesaFuncional", "Tela_DespesaFuncaoFiltro",
       "Despesas por Função e Programa", functional_levels("MontaDespesaFuncionalPrograma")},
      {"/despesa-institucional", "Lumetra.CPDespesaClassInst", "Tela_DespesaClassificacaoInstitucionalFiltro",
       "Despesas por Classificação Institucional",
       with({
           {1, "MontaDespesaClassInstOrgao", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
           {2, "MontaDespesaClassInstUnidade",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"orgao", "-1"}, kUsaDepartamento, kTipoArquivo}},
           {3, "MontaDespesaClassInstDepartamento",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"orgao", "-1"}, {"unid", "-1"}, {"titulo", ""}, kTipoArquivo}},
           {4, "MontaDespesaClassInstCatEconomica",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"orgao", "-1"}, {"unid", "-1"}, {"depto", "-1"},
             kUsaDepartamento, kTipoArquivo}},
       },
           commitment_levels(5, "MontaFornecedorUGClassInstitucional", "MontaFornecedorUGEmpenhoClassInstitucional",
                             {{"orgao", "-1"}, {"unid", "-1"}, {"depto", "-1"}, {"categoria", "-1"}},
                             {{"orgao", "-1"}, {"unid", "-1"}, {"depto", "-1"}, {"categoria", ""}},
                             {"orgao", "unid", "depto", "categoria"}))},
      // The commitment drill-down on its own, with the programme view's screens.
      {"/empenho", "Lumetra.Empenho", "Tela_DespesaProgramaCredores", "Empenhos por Credor",
       {
           {1, "MontaFornecedorUG",
            join({{kLayoutCPF, kLayoutCNPJ, {nullptr, "Tela_DespesaProgramaCredores"},
                   {nullptr, "Tela_DespesaProgramaEmpenhos"}, kAno, kMesInicial, kMesFinal, kUnidade},
                  kFiltrosEmpenho,
                  {kUsaDepartamento, {"numpag", "1"}, {"codigohistorico", ""}, {"idNatureza", "-1"}, kNota,
                   kTipoArquivo}}),
            {"destino", "projeto", "nivel1", "nivel2", "nivel3", "nivel4", "orgao", "unidade", "departamento",
             "esfera", "fonterecurso", "detalhamento", "funcao", "subfuncao", "programa", "categoria"}},
           {2, "MontaFornecedorUGEmpenho",
            join({{{nullptr, "Tela_DespesaProgramaEmpenhos"}, {nullptr, "Tela_DespesaProgramaEmpenhoItens"}, kAno,
                   kMesInicial, kMesFinal, kUnidade},
                  kFiltrosEmpenho,
                  {{"fornecedor|forug", "-1"}, {"empftr", "-1"}, {"forcpjcnpj", "-1"}, {"fornome", "-1"},
                   {"datainicial", "-1"}, {"datafinal", "-1"}, {"numpag", "1"}, {"codigohistorico", ""},
                   {"idNatureza", "-1"}, {"NivelEmp", "0"}, {"idNaturezaNivelEmp", "0"}, kNota, kTipoArquivo}})},
           {3, "MontaFornecedorUGItemEmpenho",
            {kLayoutCPF, kLayoutCNPJ, {nullptr, "Tela_DespesaProgramaItensEmpenho"},
             {nullptr, "Tela_DespesaProgramaDetalhesEmpenho"}, kAno, kMesInicial, kMesFinal, kUnidade,
             {"empenho", ""}, {"anoemissao", ""}, {"datainicial", "-1"}, {"datafinal", "-1"}, kNota, kTipoArquivo,
             {nullptr, "0"}}},
       }},
      // The creditors view: a unit's creditors, a creditor's commitments in a
      // table per commitment type, then a commitment's page by its type.
      {"/credores", "Lumetra.CPCredores", "Tela_CredoresFiltro", "Credores",
       {
           {1, "MontaCredoresFornecedorUG",
            {kLayoutCPF, kLayoutCNPJ, kAno, kMesInicial, kMesFinal, kUnidade, {"empenho", "-1"},
             {"forcpjcnpj", "-1"}, {"fornome", "-1"}, {"datainicial", "-1"}, {"datafinal", "-1"},
             {nullptr, "-1"}, kUsaDepartamento, {"numpag", "1"}, {"codigohistorico", ""}, {"tipodespesa", "0"},
             {nullptr, "0"}, kTipoArquivo, {nullptr, ""}, {nullptr, "Tela_CredoresFiltro"}}},
           {2, "MontaCredoresFornecedorUGEmpenho",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"fornecedor|forug", "-1"}, {"datainicial", "-1"},
             {"datafinal", "-1"}, {"tipoempenho", "-1"}, {"fornome", "-1"}, {"forcpjcnpj", "-1"}, {"empenho", "-1"},
             kUsaDepartamento, {"numpag", "1"}, {"numpag2", "1"}, {"numpag3", "1"}, {"codigohistorico", ""},
             kTipoArquivo, {"IdFornecedor|idFornecedor", "0"}, {"tipodespesa", "0"}}},
           {3, "MontaDetalhesCredores",
            {kLayoutCPF, kLayoutCNPJ, kAno, {"mesinicial", "-1", false, 1}, {"mesfinal", "-1", false, 2}, kUnidade,
             {"empenho", ""}, {"anoemissao", ""}, {"tipoempenho", ""}, {"datainicial", "-1"}, {"datafinal", "-1"},
             kTipoArquivo, {nullptr, "0"}, {"tipodespesa", "0"}}},
       }},
      // The payment-order schedule: one page of 50 orders; its URLLink
      // carries the filters, its paging links add only "&numpag=".
      {"/ordem-cronologica", "Lumetra.CPDespesaAcao", "Tela_OrdemCronologicaPagamentosFiltro",
       "Ordem Cronológica de Pagamentos",
       {
           {1, "Gera_Despesas_Ordem_Cronologica_Cronograma",
            {kUnidade, from_choice("dtvencimentoinicial", "", Chosen::first_dmy),
             from_choice("dtvencimentofinal", "", Chosen::last_dmy), {"valorinicial", ""},
             {"valorfinal", ""}, {"situacao", ""}, {"fonterecurso", ""}, {"codigoaplicacao", ""}, {"numpag", "1"},
             kTipoArquivo},
            {"unidadegestora", "dtvencimentoinicial", "dtvencimentofinal", "valorinicial", "valorfinal", "situacao",
             "fonterecurso", "codigoaplicacao"}},
       }},
      // The daily movement and the direct purchases: commitments by day,
      // paged, with their totals; a row opens its commitment page for its
      // movement day.
      {"/despesa-diaria", "Lumetra.CPDespesaDiaria", "Tela_MovimentacaoDiariaFiltro", "Movimentação Diária",
       {
           {1, "MontaCredoresFornecedorUGEmpenhoDiaria", daily_list_args({nullptr, "-1"}), kDailyCarry},
           {2, "MontaDetalhesCredoresDiaria", daily_page_args()},
       }},
      {"/compras-diretas", "Lumetra.CPComprasDiretas", "Tela_ComprasDiretasFiltro", "Compras Diretas",
       {
           {1, "MontaCredoresFornecedorUGEmpenhoDiaria", daily_list_args({"flagjustificativa", "1"}), kDailyCarry},
           {2, "MontaDetalhesCredoresDiaria", daily_page_args()},
       }},
      // The commitments payable by due date; a supplier line opens its detail.
      {"/empenhos-pagar", "Lumetra.CPEmpenhosPagar", "Tela_EmpenhosPagarFiltro", "Empenhos a Pagar",
       {
           {1, "MontaEmpenhosPagar",
            {kAno, from_choice("dtini", "01/12/2014", Chosen::first_dmy),
             from_choice("dtfim", "31/01/2015", Chosen::last_dmy), kUnidade, kTipoArquivo, {"fornome", ""},
             {"forcpjcnpj", ""}}},
           {2, "MontaEmpenhosPagarDetalhe",
            {kAno, {"dtini", ""}, {"dtfim", ""}, {"dtfiltro", ""}, kUnidade, {"forug", ""}, kTipoArquivo}},
       }},
  };
}

}  // namespace portal
