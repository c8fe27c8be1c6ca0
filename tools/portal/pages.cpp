// The portal stand-in's pages: the catalogue of report pages, the index with
// its filter form, and the report page that calls the component as the
// portal's server pages do and frames its HTML with the stand-in's styles,
// scripts, filter summary and navigation history.
#include "tools/portal/pages.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/encoders.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "platform/text/codepage.h"
#include "platform/variant/error.h"
#include "services/temp_files.h"
#include "tools/portal/assets.h"

namespace portal {

using lumetra::html_escape;
using lumetra::Variant;
namespace hosting = lumetra::hosting;

namespace {

// The filters every expense level receives first, and the switches after.
const Arg kAno{"ano", "2014"};
const Arg kMesInicial{"mesinicial", "1"};
const Arg kMesFinal{"mesfinal", "12"};
const Arg kUnidade{"unidadegestora", "-1"};
const Arg kUsaDepartamento{"usadepartamento", "N"};
const Arg kTipoArquivo{"tipoarquivo", "0"};
const Arg kLayoutCPF{"layoutcpf", "1"};
const Arg kLayoutCNPJ{"layoutcnpj", "0"};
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

// The arguments of a staff card from a row of the active staff list: its
// registration, person and contract keys, the entity, the row the visitor
// clicked, the list's period and, last, `last` (the contract sequence, or
// the bond code of a loaned-staff card).
std::vector<Arg> card_args(const char* last) {
  return {{"Matricula", "0"},      {"cdPessoa", "0"},
          {nullptr, "", false, 0, false, false, true},  // OrgaoAdmin
          {nullptr, ""},                                // MesCompetencia
          {nullptr, "", false, 0, false, true},         // strURL
          {"itensporpagina", "20"}, kTipoArquivo,  {"ano", "2015"}, {"mesinicial", "10"},
          {"mesfinal", "12"},       {last, "0"}};
}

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
// level its rows' link (visao N + 1) goes on from.
std::vector<Level> nature_levels() {
  std::vector<Level> levels;
  for (int visao = 1; visao <= 5; ++visao) {
    levels.push_back({visao, "MontaDespesaCategoriaNivel",
                      {kAno, kMesInicial, kMesFinal, kUnidade, kNivel, kIdNatureza, kTipoArquivo}});
  }
  return levels;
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

std::vector<Arg> join(std::vector<std::vector<Arg>> parts) {
  std::vector<Arg> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The revenue filters after the expense ones.
const Arg kFonte{"fonterecurso", "-1"};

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
// The personnel pages: the competence (the demo's newest by default) and the
// rows per page, which their tables only store.
const Arg kCompetencia{"dtini", "20151231"};
const Arg kItensPorPagina{"itensporpagina", "0"};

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

// The tender-process list's filters, under the keys its links carry.
const std::vector<Arg> kLicitacoes = {
    {"anovigencia", "2021"}, {"unidadegestora", "0"}, {"datainicial", ""}, {"datafinal", ""}, {"datafiltro", "0"},
    {"objeto", ""}, {"nrprocesso", ""}, {"anoprocesso", ""}, {"nrmodalidade", ""}, {"somentecomanexos", ""},
    {"tipomodalidade", "0"}, {"tipolicitacao", "0"}, {"numpag", "1"}, {"codigohistorico", ""},
    {"situacaoprocesso", ""}, {"credenciamento", "0"}, {"carona", "0"}, {"chamamento", "0"},
    {"itensporpagina", "0"}, kTipoArquivo, {"orgao", ""}, {"idsituacaoemergencia", "0"}};

const std::vector<Report>& reports() {
  static const std::vector<Report> table = {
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
       2, 0, 2},
      // One method at every level: the level is the query's "nivel".
      {"/receita-lancada-natureza", "Lumetra.ARLancado", "Tela_LancReceitaInfConsol", "Receita Lançada por Natureza",
       {
           {0, "MontaReceitaLancadasNaturezaMultNiveis",
            {{"nivel", "1"}, kAno, {"dtDataInicial", "", true}, {"dtDataFinal", "", true},
             {"codigoReceita|NumNaturezaReceitas", ""}, {"historico", "False"}, kTipoArquivo,
             {"unidadegestora", "999"}}},
       },
       2, 0, 2, {"nivel", "codigoReceita"}},
      // Financial transfers: the list of a period, then one transfer.
      {"/transferencias", "Lumetra.CPTransferencias", "Tela_TransferenciasFinanceirasFiltro", "Transferências Financeiras",
       {
           {1, "MontaTransferenciasFinanceiras",
            {{"tipo", "CONCESSÃO", false, 0, true}, {"dtinicial", "2014-01-01"}, {"dtfinal", "2014-12-31"}, kTipoArquivo}},
           {2, "MontaTransferenciasFinanceirasDetalhe",
            {{"tipo", "CONCESSÃO", false, 0, true}, {"exercicio", "2014"}, {"mesinicial", ""}, {"mesfinal", ""},
             {"siglaUF", ""}, {"isMostrarFonteRecurso", "False"}, {"forecurso", "0"}, {"fonteRecurso", "0"},
             kTipoArquivo}},
       },
       3, 14, 3},
      // Agreements: the list of a period, 50 a page; its base link carries
      // the list's filters, so the paging links keep them.
      {"/convenios", "Lumetra.CPTransferencias", "Tela_ConveniosFiltro", "Convênios",
       {
           {1, "MontaConvenios",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"tipoconvenio", "R"}, {"numpag", "1"}, kTipoArquivo},
            {"ano", "mesinicial", "mesfinal", "unidadegestora", "tipoconvenio"}},
           {2, "MontaConveniosDetalhamento",
            {{"UnidadeGestora", "0"}, {"AnoConvenioInicial", "0"}, {"NumConvenioInicial", ""}, {"TipoConvenio", "0"}}},
       },
       3, 20, 3},
      // Voluntary transfers received: by origin and source, a source by
      // application code, then that source's nature levels (level 1 when the
      // link names none), each linking to the next. The origin the list's
      // links carry stays in the levels' links.
      {"/transferencias-voluntarias", "Lumetra.CPTransferencias", "Tela_ConveniosRecebidosFiltros",
       "Transferências Voluntárias Recebidas",
       {
           {0, "MontaTransferenciasVoluntariasRecebidosNiveis",
            {{"nivel", "1"}, kAno, kMesInicial, kMesFinal, kUnidade, kFonte, {"NaturezaReceita", "0"},
             {"historico", "False"}, kTipoArquivo},
            {"Origem"}},
           {1, "MontaTransferenciasVoluntariasRecebidos", {{"origem", "-1"}, kAno, kMesInicial, kMesFinal, kUnidade,
                                                           kTipoArquivo}},
           {2, "MontaTransferenciasVoluntariasRecebidosDetalhamento",
            {kAno, kMesInicial, kMesFinal, kUnidade, kTipoArquivo, kFonte, {"NaturezaReceita", "0"}, {"Origem", "0"}},
            {"Origem"}},
       },
       3, 0, 5, {"nivel", "NaturezaReceita", "historico"}},
      {"/despesa-acao", "Lumetra.CPDespesaAcao", "Tela_DespesaAcaoFiltro", "Despesas por Ação de Governo",
       with({
           {1, "MontaDespesaAcaoDestino", {kAno, kMesInicial, kMesFinal, kUnidade, kUsaDepartamento, kTipoArquivo}},
           {2, "MontaDespesaAcaoProjeto",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"dest", "-1"}, kUsaDepartamento, kTipoArquivo}},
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
       "Despesas por Natureza da Despesa", nature_levels()},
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
      {"/empenho", "Lumetra.Empenho", "Tela_DespesaProgramaCredores", "Credores",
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
       3, 0, 5,
       {"nivel", "idNatureza", "Nivel2", "idNaturezaNivel2", "Nivel3", "idNaturezaNivel3", "Nivel4", "idNaturezaNivel4",
        "Nivel5", "idNaturezaNivel5", "Nivel6", "idNaturezaNivel6", "Nivel7", "idNaturezaNivel7"}},
      {"/receita-natureza-id", "Lumetra.CPReceitaCategoria", "Tela_ReceitaCategoriaEconomicaFiltro",
       "Receita por Natureza: Nível e Natureza",
       {
           {0, "MontaReceitaCategoriaNivel", {kAno, kMesInicial, kMesFinal, kUnidade, kFonte, {"nivel", "2"},
                                              {"IdNatureza", "1"}}},
       },
       3, 0, 5, {"nivel", "IdNatureza"}},
      {"/receita-diaria", "Lumetra.CPReceitaDiaria", "Tela_ReceitaDiariaFiltro", "Receitas Diárias",
       {
           {1, "MontaReceitaDiaria",
            {{"datainicial", "01/01/2014"}, {"datafinal", "28/02/2014"}, kUnidade, {"numpag", "1"},
             {"codigohistorico", ""}, kAno, {"itensporpagina", "0"}, kTipoArquivo, {"idsituacaoemergencia", "-1"}},
            {"ano", "unidadegestora"}},
       },
       3, 0, 5},
      {"/receita-niveis", "Lumetra.CPReceitaCategoria", "Tela_ReceitaCategoriaEconomicaFiltro",
       "Receita por Natureza em Níveis",
       {
           {0, "MontaReceitaCategoriaMultNiveis",
            {{"nivel", "1"}, kAno, kMesInicial, kMesFinal, kUnidade, kFonte, {"idNatureza|IdNatureza", "0"},
             {"historico", "False"}, kTipoArquivo}},
       },
       3, 0, 5, {"nivel", "idNatureza", "IdNatureza", "historico"}},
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
      // Stock: balances, a material's movements; assets; vehicles.
      {"/estoque", "Lumetra.Estoque", "Tela_EstoqueFiltro", "Estoque",
       {
           {1, "MontaEstoque",
            {kAno, {"unidadegestora", ""}, kMesInicial, kMesFinal, {"almoxarifado", ""}, {"localizacao", ""},
             {"material", ""}, {"tipomovimento", ""}, {"classificacao", ""}, {"numpag", "1"}, kItensPorPagina,
             kTipoArquivo},
            {"ano", "mesinicial", "mesfinal", "almoxarifado", "tipomovimento"}},
           {2, "MontaEstoqueItens",
            {{"cdmaterial", ""}, {"numpag", "1"}, kMesInicial, kMesFinal, {"almoxarifado", ""}, kTipoArquivo,
             {"tipomovimento", ""}, kAno},
            {"ano", "mesinicial", "mesfinal", "almoxarifado", "tipomovimento"}},
           {3, "MontaEstoqueDetalhes", {{"idMovimento", ""}, {"idLocalFisico", ""}, kTipoArquivo}},
       },
       1, 5, 1},
      {"/patrimonio", "Lumetra.Patrimonio", "Tela_PatrimonioFiltro", "Patrimônio",
       {
           {1, "MontaPatrimonio",
            {{"unidadegestora", ""}, {"descricao", ""}, {"datainicial", ""}, {"datafinal", ""},
             {"classificacao", ""}, {"localizacao", ""}, {"tipobem", ""}, {"situacao", ""}, {"numpag", "1"},
             kItensPorPagina, kTipoArquivo, {"tipobaixaouingresso", ""}, {nullptr, "DW_PP"}}},
           {2, "MontaPatrimonioItens", {{"cdItem", "0"}, kTipoArquivo}},
       },
       1, 6, 1},
      {"/frotas", "Lumetra.Frotas", "Tela_FrotasFiltro", "Frotas",
       {
           {1, "MontaFrotas",
            {{"unidadegestora", ""}, {"tipoveiculo", ""}, {"descricao", ""}, {"datainicial", ""}, {"datafinal", ""},
             {"localizacao", ""}, {"placa", ""}, {"anofabricacao", ""}, {"situacao", ""}, {"numpag", "1"},
             kItensPorPagina, kTipoArquivo}},
           {2, "MontaFrotasItens", {{"id_Veiculo", "0"}, kTipoArquivo}},
       },
       1, 7, 1},
      {"/pessoal", "Lumetra.GPClasse", "Tela_LotacaoFiltro", "Salários por Lotação/Cargo",
       {
           {1, "GeraPeriodo", {kCompetencia, kItensPorPagina, kTipoArquivo}},
           {2, "GeraLotacao", {kCompetencia, {"nivel", "1"}, kItensPorPagina, kTipoArquivo, {"cdlot", ""}}},
           {3, "GeraCargo", {kCompetencia, {"cdlot", ""}, kItensPorPagina, kTipoArquivo}},
           {4, "GeraServidor", {kCompetencia, {"cdlot", ""}, {"cdcargo", ""}, kItensPorPagina, kTipoArquivo}},
       },
       4},
      // The tender processes: the list; a row opens the process page.
      {"/licitacoes", "Lumetra.LCProcessos", "Tela_LicitacoesFiltro", "Licitações",
       {
           {1, "MontaProcessos", kLicitacoes,
            {"anovigencia", "unidadegestora", "datainicial", "datafinal", "datafiltro", "objeto", "nrprocesso",
             "anoprocesso", "nrmodalidade", "somentecomanexos", "tipomodalidade", "tipolicitacao",
             "situacaoprocesso", "credenciamento", "carona", "chamamento", "itensporpagina", "orgao",
             "idsituacaoemergencia"}},
           {2, "MontaProcessoItens",
            {{"anoproc", ""}, {"nrproc", ""}, {nullptr, ""}, {"tipolicitacao", "0"}, kTipoArquivo}},
           // The bid history of a lot and item, from the bids section's links.
           {3, "MontaConsultaHistoricoLances",
            {{nullptr, "Histórico de Lances"}, {"nrprocesso", ""}, {"anoprocesso", ""}, {"nrlote", ""},
             {"nritem", ""}}},
       },
       1, 2, 1},
      // The staff lists take the site's database as the unit. A row opens
      // the card of its bond ("Vinculo" in an all-bonds list, else the list's
      // own "vinculo", which the base link carries).
      {"/pessoal-servidores", "Lumetra.GPClasse", "Tela_ServidoresAtivosFiltro", "Servidores/Empregados Ativos",
       {
           {1, "GeraGestaoPessoas_ServidoresAtivos",
            {{"dtini", ""}, {"banco", "DW_LC131"}, {"numpag", "1"}, {"nome", ""}, {"vinculo", "0"},
             {"nmvinculo", "TODOS"}, {"ilotacaocargo", "0"}, {"nmlotacaocargo", ""}, {"itensporpagina", "20"},
             kTipoArquivo, {"ano", "2015"}, {"mesinicial", "10"}, {"mesfinal", "12"}},
            {"ano", "mesinicial", "mesfinal", "vinculo", "nmvinculo"}},
           {2, nullptr, card_args("SeqContrato"), {}, nullptr, "Vinculo|vinculo",
            {{"1", "GeraGestaoPessoas_Efetivos"},
             {"2", "GeraGestaoPessoas_Comissionados"},
             {"7", "GeraGestaoPessoas_Temporarios"},
             {"8", "GeraGestaoPessoas_Agentes_Politicos"}},
            "GeraGestaoPessoas_Menor_Aprendiz"},
           {2, nullptr, card_args("Vinculo|vinculo"), {}, nullptr, "Vinculo|vinculo",
            {{"3", "GeraGestaoPessoas_CedidosRecebidos"},
             {"4", "GeraGestaoPessoas_CedidosRecebidos"},
             {"5", "GeraGestaoPessoas_CedidosRecebidos"}}},
           {2, nullptr,
            {{"cdPessoa", "0"}, {nullptr, "", false, 0, false, false, true}, {nullptr, ""},
             {nullptr, "", false, 0, false, true},
             {"itensporpagina", "20"}, kTipoArquivo, {"ano", "2015"}, {"mesinicial", "10"}, {"mesfinal", "12"}},
            {}, nullptr, "Vinculo|vinculo", {{"6", "GeraGestaoPessoas_Estagiarios"}}},
       },
       4, 0, 4, {}, 3},
      {"/pessoal-quadro", "Lumetra.GPClasse", "Tela_QuadroPessoalPeriodo", "Quadro de Pessoal",
       {{1, "GeraGestaoPessoasQuadroPessoal", {kCompetencia, {"banco", "DW_LC131"}, kItensPorPagina, kTipoArquivo}}},
       4},
      {"/pessoal-inativos", "Lumetra.GPClasse", "Tela_ServidoresInativosFiltro", "Servidores Inativos",
       {{1, "GeraGestaoPessoas_ServidoresInativos",
         {kCompetencia, {"banco", "DW_LC131"}, {"nome", ""}, kItensPorPagina, kTipoArquivo}}},
       4},
      // The payment-order schedule: one page of 50 orders; its URLLink
      // carries the filters, its paging links add only "&numpag=".
      {"/ordem-cronologica", "Lumetra.CPDespesaAcao", "Tela_OrdemCronologicaPagamentosFiltro",
       "Ordem Cronológica de Pagamentos",
       {
           {1, "Gera_Despesas_Ordem_Cronologica_Cronograma",
            {kUnidade, {"dtvencimentoinicial", ""}, {"dtvencimentofinal", ""}, {"valorinicial", ""},
             {"valorfinal", ""}, {"situacao", ""}, {"fonterecurso", ""}, {"codigoaplicacao", ""}, {"numpag", "1"},
             kTipoArquivo},
            {"unidadegestora", "dtvencimentoinicial", "dtvencimentofinal", "valorinicial", "valorfinal", "situacao",
             "fonterecurso", "codigoaplicacao"}},
       }},
      // The payroll: the salary list of a month (or its emergency hires);
      // a row opens its payslip, the month carried in the link.
      {"/folha", "Lumetra.GPClasse", "Tela_ConsultaSalarioColaboradorFiltro", "Folha de Pagamento",
       {
           {1, "MontaConsultaSalariosColaboradores",
            {{"vigencia", "201512"}, {"cargo", ""}, {"lotacao", ""}, {"nome", ""}, {"numpag", "1"},
             {"itensporpagina", "20"}, kTipoArquivo, {"emergencia", "0"}},
            {"vigencia", "cargo", "lotacao", "nome", "itensporpagina", "emergencia"}},
           {2, "MontaConsultaSalariosColaboradores_Detalhado",
            {{"CdMatricula", "0"}, {"sqContrato", "0"}, {"tpCalculo", "0"}, {"dtCompetencia", ""},
             {"vigencia", "201512"}, kTipoArquivo}},
       },
       4},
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
            {kAno, {"dtini", "01/12/2014"}, {"dtfim", "31/01/2015"}, kUnidade, kTipoArquivo, {"fornome", ""},
             {"forcpjcnpj", ""}}},
           {2, "MontaEmpenhosPagarDetalhe",
            {kAno, {"dtini", ""}, {"dtfim", ""}, {"dtfiltro", ""}, kUnidade, {"forug", ""}, kTipoArquivo}},
       }},
      // The suppliers: the paged list, the filters carried in its links.
      {"/fornecedores", "Lumetra.LCFornecedores", "Tela_FornecedoresFiltro", "Fornecedores",
       {
           {1, "MontaFornecedores",
            {kLayoutCPF, kLayoutCNPJ, {"anovigencia", "2021"}, {"unidadegestora", "0"}, {"estado", ""},
             {"municipio", ""}, {"fornecedor", ""}, {"cgccpf", ""}, {"tipoempresa", ""}, {"numpag", "1"},
             {"codigohistorico", ""}, {"itensporpagina", "0"}, kTipoArquivo},
            {"anovigencia", "unidadegestora", "estado", "municipio", "fornecedor", "cgccpf", "tipoempresa",
             "itensporpagina"}},
           // The supplier's page reads the served entity's warehouse.
           {2, "MontaFornecedorItens", {{"unidadegestora", "0"}, {"forn", ""}, {"banco", "DW_LC131"}, kTipoArquivo}},
       },
       1, 3, 1, {}, 3},
      // The products: the paged list, the filters carried in its links.
      {"/produtos", "Lumetra.LCProdutos", "Tela_ProdutosFiltro", "Produtos",
       {
           {1, "MontaProdutos",
            {{"datainicial", ""}, {"datafinal", ""}, {"anovigencia", "2021"}, {"unidadegestora", "0"},
             {"descricaoproduto", ""}, {"tipomaterial", ""}, {"numpag", "1"}, {"codigohistorico", ""},
             {"itensporpagina", "0"}, kTipoArquivo},
            {"datainicial", "datafinal", "anovigencia", "unidadegestora", "descricaoproduto", "tipomaterial",
             "itensporpagina"}},
           {2, "MontaProdutoItens",
            {{"unidadegestora", "0"}, kLayoutCPF, kLayoutCNPJ, {"datainicial", ""}, {"datafinal", ""},
             {"produto", ""}, kTipoArquivo}},
       },
       1, 4, 1, {}, 4},
      // The careers: the plan, then the staff of a band from the row's keys
      // (blanks and accents in them, the period as the link writes it).
      {"/plano-cargos", "Lumetra.GPClasse", "Tela_ConsultaPlanodeCargosSalarios", "Plano de Cargos e Salários",
       {
           {1, "GeraGestaoPessoas_PlanoCargosSalarios",
            {{"dtini", ""}, {"banco", "DW_LC131"}, {"numpag", "1"}, {"cargo", ""}, {"vinculo", "0"},
             {"nmvinculo", ""}, {"faixade", ""}, {"faixaate", ""}, {"itensporpagina", "20"}, kTipoArquivo,
             {"ano", "2015"}, {"mesinicial", "10"}, {"mesfinal", "12"}},
            {"ano", "mesinicial", "mesfinal", "cargo", "vinculo", "faixade", "faixaate", "itensporpagina"}},
           {2, "GeraGestaoPessoas_PlanoCargosSalarios_Detalhado",
            {{"Cargo", ""}, {"Vigencia Inicial", ""}, {"ValorFaixa", ""}, {"Vinculo", ""},
             {.key = "Ano|Vigencia Inicial", .fallback = "2015", .period = 1},
             {.key = "Mês Inicial|Vigencia Inicial", .fallback = "10", .period = 2},
             {.key = "Mês Final|Vigencia Final", .fallback = "12", .period = 2}, {"vinculo", "0"}, {"CdFaixa", ""}}},
       },
       4},
      {"/tabela-cargos", "Lumetra.GPClasse", "Tela_ConsultaTabeladeCargosSalarios",
       "Tabela de Remuneração dos Cargos e Funções",
       {
           {1, "GeraGestaoPessoas_TabelaCargosSalarios",
            {{"dtini", "20151201"}, {"banco", "DW_LC131"}, {"numpag", "1"}, {"itensporpagina", "20"}, kTipoArquivo},
            {"dtini", "itensporpagina"}},
           {2, "GeraGestaoPessoas_TabelaCargosSalarios_Detalhado", {{"Cargo", ""}, {"Vigencia", "20151201"}}},
       },
       4},
      // The competitions by kind, then a competition's documents.
      {"/concursos", "Lumetra.GPClasse", "Tela_ConcursosFiltro", "Concursos Públicos",
       {
           {1, "GeraGestaoPessoas_Concursos",
            {{"dtini", "20130101"}, {"banco", "DW_LC131"}, {"tipoconcurso", "0"}, {"numpag", "1"},
             {"itensporpagina", "20"}, kTipoArquivo},
            {"dtini", "tipoconcurso", "itensporpagina"}},
           {2, "GeraGestaoPessoas_Concursos_DocumentosAnexos", {{"idAnexoConcurso", ""}}},
       },
       4},
      {"/nomeacoes", "Lumetra.GPClasse", "Tela_NomeacoesFiltro", "Nomeações e Convocações",
       {{1, "GeraGestaoPessoas_Nomeacao_Convocacao",
         {{"dtini", "20150101"}, {"banco", "DW_LC131"}, {"numpag", "1"}, {"itensporpagina", "20"}, kTipoArquivo},
         {"dtini", "itensporpagina"}}},
       4},
      // The contracts: the paged list, the filters carried in its links.
      {"/contratos", "Lumetra.LCContratos", "Tela_ContratosFiltro", "Contratos",
       {
           {1, "MontaContratos",
            {{"anovigencia", "-1"}, {"unidadegestora", ""}, kLayoutCPF, kLayoutCNPJ, {"datainicial", ""},
             {"datafinal", ""}, {"fornecedor", ""}, {"valorinicial", ""}, {"valorfinal", ""},
             {"numerocontrato", ""}, {"anocontrato", ""}, {"tipocompra", ""}, {"somentecontratos", ""},
             {"numpag", "1"}, {"codigohistorico", ""}, {"itensporpagina", "10"}, kTipoArquivo,
             {"instrumento", ""}, {"anexos", ""}, {"orgao", "0"}, {"emergencia", "0"}},
            {"anovigencia", "unidadegestora", "datainicial", "datafinal", "fornecedor", "valorinicial", "valorfinal",
             "numerocontrato", "anocontrato", "tipocompra", "somentecontratos", "itensporpagina", "instrumento",
             "anexos", "orgao", "emergencia"}},
           {2, "MontaContratoItens",
            {{"datainicial", ""}, {"datafinal", ""}, {"tipocompra", ""}, {"valorinicial", ""}, {"valorfinal", ""},
             {"cdforn", ""}, {"contrato", ""}, {"anocontrato", ""}, {"anoproc", ""}, {"nrproc", ""},
             {"dsTipoContrato", ""}, {nullptr, ""}, kTipoArquivo, {"anexos", "0"}}},
       },
       1, 1, 1},
  };
  return table;
}

namespace {

std::string value_of(const Query& q, const std::string& key, const std::string& fallback) {
  auto it = q.find(key);  // keys that differ in case are different keys
  return it == q.end() ? fallback : it->second;
}

// An argument's value: the first of its keys the query has, else its fallback.
std::string value_of(const Query& q, const Arg& a) {
  if (!a.key) return a.fallback;
  std::string keys = a.key;
  for (size_t start = 0;;) {
    size_t bar = keys.find('|', start);
    auto it = q.find(keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (it != q.end()) return it->second;
    if (bar == std::string::npos) return a.fallback;
    start = bar + 1;
  }
}

// The first or last day of month `month` ("-1": January or December) of
// `year` as YYYYMMDD; a month that is not 1 to 12 passes as it is.
std::string month_bound(const std::string& year, const std::string& month, bool last) {
  int m = 0;
  if (month == "-1") {
    m = last ? 12 : 1;
  } else if (month.size() <= 2 && !month.empty() && std::all_of(month.begin(), month.end(), ::isdigit)) {
    m = std::stoi(month);
  }
  if (m < 1 || m > 12 || year.size() != 4) return month;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y = std::atoi(year.c_str());
  int day = last ? kDays[m - 1] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) : 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, day);
  return buf;
}

// The competence year or month a career-plan link carries: "Todos" is every
// year ("0"), a month name its number, "YYYY/MM/DD" its year or month.
std::string period_value(const std::string& v, bool year) {
  static const char* const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                                        "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  if (v == "Todos") return "0";
  for (int m = 0; m < 12; ++m) {
    if (v == kMonths[m]) return std::to_string(m + 1);
  }
  if (v.size() == 10 && v[4] == '/' && v[7] == '/') return year ? v.substr(0, 4) : std::to_string(std::atoi(v.substr(5, 2).c_str()));
  return v;
}

// The value a level passes for `a`; a link's YYYY-MM-DD date as DD/MM/YYYY.
std::string arg_value(const Query& q, const Arg& a) {
  std::string v = value_of(q, a);
  if (a.iso_date && v.size() == 10 && v[4] == '-' && v[7] == '-') v = v.substr(8, 2) + "/" + v.substr(5, 2) + "/" + v.substr(0, 4);
  if (a.month_bound) v = month_bound(value_of(q, kAno.key, kAno.fallback), v, a.month_bound == 2);
  if (a.movement) v = v == "CONCESSÃO" ? "0" : "1";
  if (a.dmy_digits && v.size() == 8 && std::all_of(v.begin(), v.end(), ::isdigit)) {
    v = v.substr(4, 4) + v.substr(2, 2) + v.substr(0, 2);
  }
  if (a.period) v = period_value(v, a.period == 1);
  return v;
}

// The page around a body. `historico` is the navigation history the page
// shows (report pages only): the page script hands it back to the cookie
// whenever the page is shown, so Back or a reload continue from this page.
std::string page(const Site& site, const std::string& title, std::initializer_list<std::string_view> body,
                 const std::string* historico = nullptr) {
  std::string out;
  size_t length = 1024;
  for (std::string_view piece : body) length += piece.size();
  out.reserve(length);
  out += "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>";
  out += html_escape(title);
  out += "</title>";
  if (site.inline_assets) {
    out += "<style>" + std::string(find_asset("/portal.css")->body) + "</style><script>" +
           std::string(find_asset("/portal.js")->body) + "</script>";
  } else {
    out += "<link rel=\"stylesheet\" href=\"/portal.css\"><script src=\"/portal.js\"></script>";
  }
  out += "</head>\n<body";
  if (historico) out += " data-historico=\"" + html_escape(*historico) + "\"";
  out += ">";
  out += "<div id=\"topo\"><a href=\"/\" onclick=\"LimparHistorico();\">Portal da Transparência</a>"
         "<span> &mdash; demonstração local</span>" + frame_search_box() + "</div>\n";
  for (std::string_view piece : body) out += piece;
  out += frame_footer(site);
  out += "<div id=\"aguarde\" style=\"display:none;\">Aguarde...</div></body></html>\n";
  return out;
}

std::string page(const Site& site, const std::string& title, const std::string& body,
                 const std::string* historico = nullptr) {
  return page(site, title, {std::string_view(body)}, historico);
}

std::string error_box(const std::string& what, const lumetra::Error& e) {
  return "<div class=\"erro\">" + html_escape(what) + ": Erro " + std::to_string(e.number()) + ": " +
         html_escape(e.description()) + "</div>";
}

// The portal's report-services object for this page, on the site's database.
lumetra::ObjectRef site_funcoes(const Site& site, const std::string& database) {
  lumetra::ObjectRef f = hosting::create("Lumetra.Funcoes");
  hosting::set_property(*f, "strConn", Variant(site.server));
  hosting::set_property(*f, "strData", Variant(database));
  return f;
}

// The entity's name, from the component's list of the accounting
// databases' owners for the year; the database name when it has none.
std::string entity_name(lumetra::Object& funcoes, const std::string& database, const std::string& ano) {
  try {
    std::vector<Variant> args{Variant(ano)};
    nlohmann::json doc = nlohmann::json::parse(lumetra::to_text(hosting::call(funcoes, "RetornaUnidadeCP", args)));
    std::string suffix = "|" + database + "|";
    for (const auto& item : doc.at("Dados")) {
      std::string id = item.at("id").get<std::string>();
      if (id.size() >= suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
        return item.at("text").get<std::string>();
    }
  } catch (const std::exception&) {
    // the database name stands in
  }
  return database;
}

// The managing units of the entity's warehouse, code and name, from the
// component's list of the units of the financial databases.
std::vector<std::pair<std::string, std::string>> units_of(lumetra::Object& funcoes, const std::string& database) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string list;
  try {
    std::vector<Variant> none;
    list = lumetra::to_text(hosting::call(funcoes, "BuscaTdasUgsFinanceira", none));
  } catch (const lumetra::Error&) {
    return out;
  }
  std::istringstream entries(list);
  std::string entry;
  while (std::getline(entries, entry, '|')) {
    size_t a = entry.find('#'), b = entry.rfind('#');
    if (a == std::string::npos || a == b || entry.substr(b + 1) != database) continue;
    out.emplace_back(entry.substr(0, a), entry.substr(a + 1, b - a - 1));
  }
  return out;
}

// The visitor's filters above the report, as the portal's summary shows
// them: the entity and the unit by name.
std::string filter_line(lumetra::Object& funcoes, const Query& q, const std::string& database, const Level& level) {
  auto reads = [&](const char* key) {
    return std::any_of(level.args.begin(), level.args.end(), [&](const Arg& a) { return a.key && std::string(a.key) == key; });
  };
  if (reads("tipoempresa") || reads("descricaoproduto")) {  // the supplier and product lists
    auto v = [&](const char* key, const char* fallback) { return Variant(value_of(q, key, fallback)); };
    const Variant none("");
    std::vector<Variant> args{Variant(reads("tipoempresa") ? "3" : "4"), v("datainicial", ""), v("datafinal", ""),
                              v("fornecedor", ""), v("cgccpf", ""), none, none, none, none, none, none, none, none,
                              none, none, none, none, none, v("estado", ""), v("municipio", ""),
                              v("tipoempresa", ""), v("tipomaterial", ""), v("descricaoproduto", ""),
                              v("unidadegestora", "0"), v("anovigencia", "2021"), none, none, none};
    return "<div id=\"filtros\">" + lumetra::to_text(hosting::call(funcoes, "MontaFiltroUtilizadoLC", args)) +
           "</div>\n";
  }
  if (reads("anovigencia")) {  // the tender processes: the procurement summary
    auto v = [&](const char* key, const char* fallback) { return Variant(value_of(q, key, fallback)); };
    std::vector<Variant> args{Variant("2"), v("datainicial", ""), v("datafinal", ""), Variant(""),
                              v("datafiltro", "0"), v("objeto", ""), v("nrprocesso", ""), v("nrmodalidade", ""),
                              v("anoprocesso", ""), Variant(""), v("tipomodalidade", "0"), v("tipolicitacao", "0"),
                              Variant(""), v("unidadegestora", "0"), v("anovigencia", "2021"),
                              v("situacaoprocesso", ""), Variant(""), v("credenciamento", "0"), v("carona", "0"),
                              v("chamamento", "0"), v("somentecomanexos", ""), v("orgao", "")};
    return "<div id=\"filtros\">" + lumetra::to_text(hosting::call(funcoes, "MontaFiltroUtilizadoLC_Licitacoes", args)) +
           "</div>\n";
  }
  if (reads("nrlote")) return "";  // the bid history of one lot and item: no filters
  if (!reads(kAno.key)) {  // the personnel pages: the entity and the competence
    std::string competencia = value_of(q, kCompetencia.key, kCompetencia.fallback);
    return "<div id=\"filtros\">Entidade: <b>" + html_escape(entity_name(funcoes, database, competencia.substr(0, 4))) +
           "</b> &nbsp; Competência: <b>" + html_escape(competencia) + "</b></div>\n";
  }
  std::string ano = value_of(q, kAno.key, kAno.fallback);
  std::string unidade = value_of(q, kUnidade.key, kUnidade.fallback);
  std::string unidade_name = unidade == "-1" ? "Todas" : unidade;
  for (const auto& [code, name] : units_of(funcoes, database)) {
    if (code == unidade) unidade_name = name;
  }
  return "<div id=\"filtros\">Entidade: <b>" + html_escape(entity_name(funcoes, database, ano)) +
         "</b> &nbsp; Exercício: <b>" + html_escape(ano) + "</b> &nbsp; Meses: <b>" +
         html_escape(value_of(q, kMesInicial.key, kMesInicial.fallback)) + "</b> a <b>" +
         html_escape(value_of(q, kMesFinal.key, kMesFinal.fallback)) + "</b> &nbsp; Unidade gestora: <b>" +
         html_escape(unidade_name) + "</b></div>\n";
}

// %XX sequences of a query value decoded ("+" is a blank).
std::string decode_query_value(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// The part of the visitor's history that leads to this page. Each entry of
// the history is a row chosen on a level, ending "|link_" and the link of
// the level it opened; the trail keeps the leading entries whose links are
// the levels above this one (visao 2, 3, ...) of the same report and entity,
// each with filters and keys this page still has. Back, a reload or a link
// opened directly thus never show another report's, entity's or level's
// trail.
std::string trail_for(const std::string& history, const Site& site, const Report& report,
                      const std::string& database, int visao, const Query& query) {
  std::string out;
  const std::string sep = "<br />";
  size_t start = 0;
  for (int depth = 2; depth <= visao && start <= history.size(); ++depth) {
    size_t end = history.find(sep, start);
    std::string entry = history.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t at = entry.rfind("|link_");
    if (at == std::string::npos) break;
    std::string link = entry.substr(at + 6);
    size_t question = link.find('?');
    if (question == std::string::npos || link.substr(0, question) != report.path) break;
    Query pairs;
    std::istringstream parts(link.substr(question + 1));
    std::string pair;
    while (std::getline(parts, pair, '&')) {
      size_t eq = pair.find('=');
      if (eq != std::string::npos) pairs.emplace(pair.substr(0, eq), decode_query_value(pair.substr(eq + 1)));
    }
    bool leads_here = value_of(pairs, "visao", "") == std::to_string(depth) &&
                      value_of(pairs, "banco", site.databases.front()) == database;
    for (const auto& [key, value] : pairs) {
      // A page position ("numpag", "numpaghist") is not a filter the
      // levels below carry either.
      bool changes = key == "numpag" || key == "numpaghist" ||
                     std::find_if(report.changing_keys.begin(), report.changing_keys.end(),
                                  [&](const char* k) { return key == k; }) != report.changing_keys.end();
      // A key without a value may come without its pair.
      if (key != "visao" && key != "banco" && !changes && value_of(query, key, value.empty() ? "" : "\x01") != value)
        leads_here = false;
    }
    if (!leads_here) break;
    if (!out.empty()) out += sep;
    out += entry;
    if (end == std::string::npos) break;
    start = end + sep.size();
  }
  return out;
}

// The cells of the trail's last entry, the row that opened this page,
// without the link it ends with; "" without a trail.
std::string history_row(const std::string& trail) {
  size_t start = trail.rfind("<br />");
  std::string entry = start == std::string::npos ? trail : trail.substr(start + 6);
  size_t link = entry.rfind("|link_");
  return link == std::string::npos ? "" : entry.substr(0, link);
}

// The last-update bar of the report's area, with its print and export
// buttons, as the component renders it.
std::string update_bar(lumetra::Object& funcoes, const Report& report, int visao) {
  std::string html;
  try {
    std::vector<Variant> args{Variant(static_cast<int16_t>(report.produto)), Variant(true),
                              Variant(static_cast<int16_t>(visao)), Variant(static_cast<int16_t>(report.item))};
    html = lumetra::to_text(hosting::call(funcoes, "MontaInfoAtualizacao", args));
  } catch (const lumetra::Error& e) {
    html = error_box("MontaInfoAtualizacao", e);
  }
  return "<div id=\"atualizacao\">" + html + "</div>\n";
}

// The navigation history beside the report, as the component renders it.
std::string history_box(lumetra::Object& funcoes, const std::string& history, const std::string& ano, int product,
                        int item) {
  if (history.find_first_not_of(' ') == std::string::npos) return "";
  std::string html;
  try {
    std::vector<Variant> args{Variant(static_cast<int16_t>(product)), Variant(history),
                              Variant(static_cast<int16_t>(item)), Variant(ano)};
    html = lumetra::to_text(hosting::call(funcoes, "MontaHistoricoNavegacao", args));
  } catch (const lumetra::Error& e) {
    html = error_box("Histórico de navegação", e);
  }
  return "<div id=\"historico\">" + html + "</div>\n";
}

// The page heading: the title of the report's screen entry when the
// document has one. Asking through the door also points this thread's
// screen look-ups at the site's database, as the portal's pages do.
std::string heading(lumetra::Object& funcoes, const Report& report) {
  try {
    std::vector<Variant> args{Variant(true), Variant(std::string(report.screen))};
    lumetra::ObjectRef tela = hosting::call(funcoes, "BuscaTela", args).obj();
    if (tela && lumetra::to_bool(hosting::get_property(*tela, "Existe"))) {
      return lumetra::to_text(hosting::get_property(*tela, "Titulo"));
    }
  } catch (const lumetra::Error&) {
    // The catalogue's heading stands in.
  }
  return report.heading;
}

// An export's result is a file in the export folder: the page links to it.
std::string export_link(const std::string& result) {
  std::string folder = lumetra::export_folder();
  if (result.rfind(folder, 0) != 0 || result.find('/', folder.size()) != std::string::npos) {
    return "<div id=\"relatorio\">" + result + "</div>";
  }
  std::string name = result.substr(folder.size());
  return "<div id=\"relatorio\"><p>Arquivo gerado: <a id=\"arquivo\" href=\"/files/" + lumetra::url_value(name) +
         "\">" + html_escape(name) + "</a></p></div>";
}

// The export kind a query asks for: tipoarquivo 1 (XLSX) to 5 (ODS), else 0.
int export_kind(const Query& query) {
  std::string k = value_of(query, kTipoArquivo.key, "0");
  return k.size() == 1 && k[0] >= '1' && k[0] <= '5' ? k[0] - '0' : 0;
}

Response error_page(const Site& site, int status, const std::string& title, const std::string& message) {
  Response r;
  r.status = status;
  r.body = page(site, title, "<div class=\"erro\">" + html_escape(message) + "</div>");
  return r;
}

Response export_file(const Site& site, const std::string& name);

// An export button's answer: the level ran in file mode and wrote its table
// to a temporary file in the export folder (in Windows-1252); Funcoes.Exportar
// turns that table into a file of the kind asked for, which is the answer.
Response export_download(const Site& site, lumetra::Object& funcoes, const std::string& result, int kind) {
  std::string folder = lumetra::export_folder();
  // The active staff list writes its own file and names it.
  const std::string own = "<div id='file'>files/";
  if (result.rfind(own, 0) == 0 && result.size() > own.size() + 6) {
    return export_file(site, result.substr(own.size(), result.size() - own.size() - 6));
  }
  std::string html;
  if (result.rfind(folder, 0) == 0 && result.find('/', folder.size()) == std::string::npos) {
    std::ifstream in(result, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) return error_page(site, 500, "Exportação", "O arquivo temporário do relatório não pôde ser lido.");
    html = lumetra::from_windows1252(bytes.str());
  } else if (result.rfind('<', 0) == 0) {
    html = result;  // the empty-result table
  } else {
    return error_page(site, 500, "Exportação", result);  // the report's error text
  }
  std::vector<Variant> none;
  std::string temp = lumetra::to_text(hosting::call(funcoes, "zzzGeraNomeTemporario", none));
  std::string name = temp.substr(temp.rfind('/') + 1);
  std::vector<Variant> args{Variant(html), Variant(static_cast<int16_t>(kind)), Variant(name)};
  std::string div = lumetra::to_text(hosting::call(funcoes, "Exportar", args));
  const std::string open = "<div id=\"file\">files/", close = "</div>";
  if (div.rfind(open, 0) != 0 || div.size() < open.size() + close.size())
    return error_page(site, 500, "Exportação", "A exportação não gerou arquivo.");
  return export_file(site, div.substr(open.size(), div.size() - open.size() - close.size()));
}

Response report_page(const Site& site, const Report& report, const Query& query, const std::string& history) {
  std::string visao_text = value_of(query, "visao", "1");
  const Level* level = nullptr;
  const char* method = nullptr;
  // A level whose key names no method gives way to one of the same visao
  // that names it; its other method serves when none does.
  const Level* other = nullptr;
  for (const Level& l : report.levels) {
    if (l.visao != 0 && std::to_string(l.visao) != visao_text) continue;
    const char* named = l.method;
    if (l.method_key) {
      named = nullptr;
      std::string key = value_of(query, Arg{l.method_key, ""});
      for (const auto& [value, m] : l.methods) {
        if (key == value) named = m;
      }
      if (!named && l.other_method && !other) other = &l;
      if (!named && (level || other)) continue;
    }
    level = &l;
    method = named;
  }
  if (other && !method) {
    level = other;
    method = other->other_method;
  }
  int visao = level && level->visao == 0 ? std::atoi(visao_text.c_str()) : level ? level->visao : 0;
  if (!level || !method || visao < 1) return error_page(site, 404, report.heading, "Nível de detalhamento desconhecido.");
  // Only the warehouses the site serves can be named.
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end()) {
    return error_page(site, 404, report.heading, "Entidade desconhecida.");
  }
  int kind = export_kind(query);
  std::string trail = trail_for(history, site, report, database, visao, query);
  std::string title = report.heading;
  std::string body;
  lumetra::ObjectRef funcoes;
  try {
    funcoes = site_funcoes(site, database);
    if (!kind) {
      title = heading(*funcoes, report);
      body = "<h1>" + html_escape(title) + "</h1>\n" + filter_line(*funcoes, query, database, *level) +
             history_box(*funcoes, trail, value_of(query, kAno.key, kAno.fallback), report.history_product,
                         report.history_item) +
             update_bar(*funcoes, report, visao);
    }
  } catch (const lumetra::Error& e) {
    if (kind) return error_page(site, 500, "Exportação", "Erro " + std::to_string(e.number()) + ": " + e.description());
    body = "<h1>" + html_escape(title) + "</h1>\n" + error_box("Lumetra.Funcoes", e);
  }
  try {
    lumetra::ObjectRef obj = hosting::create(report.progid);
    std::string link = level->next ? std::string(level->next)
                                   : std::string(report.path) + "?visao=" + std::to_string(visao + 1);
    if (database != site.databases.front()) link += "&banco=" + lumetra::url_value(database);
    for (const char* key : level->carry) {
      auto it = query.find(key);
      if (it != query.end()) link += std::string("&") + key + "=" + lumetra::url_value(it->second);
    }
    hosting::set_property(*obj, "URLLink", Variant(link));
    hosting::set_property(*obj, "strConn", Variant(site.server));
    hosting::set_property(*obj, "strData", Variant(database));
    hosting::set_property(*obj, "caminhoAplicacao", Variant(site.application_folder));
    std::vector<Variant> args;
    for (const Arg& a : level->args) {
      if (a.history_row) {
        args.emplace_back(history_row(trail));
      } else if (a.entity) {
        args.emplace_back(funcoes ? entity_name(*funcoes, database, value_of(query, kAno.key, kAno.fallback)) : database);
      } else {
        args.emplace_back(arg_value(query, a));
      }
    }
    Variant value = hosting::call(*obj, method, args);
    // A long page is kept as the component returned it and copied once,
    // into the page around it.
    std::string result = value.is_string() ? value.release_str() : lumetra::to_text(value);
    if (kind) return export_download(site, *funcoes, result, kind);
    bool exporting = value_of(query, kTipoArquivo.key, "0") != "0" && result.rfind('<', 0) != 0;
    if (!exporting) {
      Response r;
      r.body = page(site, title, {body, "<div id=\"relatorio\">", result, "</div>\n"}, &trail);
      return r;
    }
    body += export_link(result);
  } catch (const lumetra::Error& e) {
    if (kind) return error_page(site, 500, "Exportação", "Erro " + std::to_string(e.number()) + ": " + e.description());
    body += "<div id=\"relatorio\">" + error_box(method, e) + "</div>\n";
  }
  Response r;
  r.body = page(site, title, body, &trail);
  return r;
}

// The index: the filter form, with the entities by name and the managing
// units of the chosen entity's warehouse, and the list of reports.
Response index_page(const Site& site, const Query& query) {
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end())
    database = site.databases.front();
  std::string ano = value_of(query, kAno.key, kAno.fallback);
  std::string body = "<h1>Despesas</h1>\n<form id=\"filtro\" method=\"get\" action=\"/despesa-programa\" "
                     "onsubmit=\"LimparHistorico(); this.action = this.relatorio.value;\">"
                     "<input type=\"hidden\" name=\"visao\" value=\"1\">"
                     "<label>Relatório <select name=\"relatorio\">";
  for (const Report& rep : reports()) {
    body += "<option value=\"" + html_escape(rep.path) + "\">" + html_escape(rep.heading) + "</option>";
  }
  // Another entity lists its own units: the form reloads with it.
  body += "</select></label> <label>Entidade <select name=\"banco\" "
          "onchange=\"location.href = '/?banco=' + encodeURIComponent(this.value) + '&amp;ano=' + "
          "encodeURIComponent(this.form.ano.value);\">";
  std::vector<std::pair<std::string, std::string>> units;
  for (const std::string& db : site.databases) {
    std::string name = db;
    try {
      lumetra::ObjectRef f = site_funcoes(site, db);
      name = entity_name(*f, db, ano);
      if (db == database) units = units_of(*f, db);
    } catch (const lumetra::Error&) {
      // the database name stands in, with no units
    }
    body += "<option value=\"" + html_escape(db) + "\"" + (db == database ? " selected" : "") + ">" +
            html_escape(name) + "</option>";
  }
  body += "</select></label> <label>Exercício <select name=\"ano\">";
  for (int y = 2011; y <= 2015; ++y) {
    std::string year = std::to_string(y);
    body += "<option" + std::string(year == ano ? " selected" : "") + ">" + year + "</option>";
  }
  body += "</select></label> <label>Mês inicial <input name=\"mesinicial\" value=\"1\" size=\"2\"></label>"
          " <label>Mês final <input name=\"mesfinal\" value=\"12\" size=\"2\"></label>"
          " <label>Unidade gestora <select name=\"unidadegestora\"><option value=\"-1\">Todas</option>";
  for (const auto& [code, name] : units) {
    body += "<option value=\"" + html_escape(code) + "\">" + html_escape(code) + " - " + html_escape(name) + "</option>";
  }
  body += "</select></label> <button type=\"submit\">Consultar</button></form>\n<ul id=\"relatorios\">";
  std::string banco = database == site.databases.front() ? "" : "&amp;banco=" + html_escape(lumetra::url_value(database));
  for (const Report& rep : reports()) {
    body += "<li><a href=\"" + html_escape(rep.path) + "?visao=1" + banco + "\" onclick=\"LimparHistorico();\">" +
            html_escape(rep.heading) + "</a></li>";
  }
  body += "</ul>\n<p><a id=\"dados-abertos\" href=\"/dados-abertos" + (banco.empty() ? "" : "?" + banco.substr(5)) +
          "\">Dados abertos</a></p>\n";
  body += "<p><a id=\"publicacoes\" href=\"/publicacoes\">Publicações</a> &middot; <a id=\"estrutura-link\" "
          "href=\"/estrutura\">Estrutura Organizacional</a> &middot; <a id=\"perguntas-link\" href=\"/perguntas\">"
          "Perguntas Frequentes</a> &middot; <a id=\"entrar\" href=\"/entrar\">Área restrita</a></p>\n";
  // The expense-functions menu, as the component writes it for the page script.
  body += "<div id=\"menuFuncoes\"></div><script>" + functions_menu(site, database) + "</script>\n";
  Response r;
  r.body = page(site, "Portal da Transparência", body);
  return r;
}

// One open-data extract the page offers: the member and the query keys of
// its arguments; "pasta" stands for the export folder the stand-in serves.
struct Extract {
  const char* key;
  const char* label;
  const char* progid;
  const char* method;
  std::vector<Arg> args;
};

const std::vector<Extract>& extracts() {
  static const Arg kIni{"dtinicial", ""}, kFim{"dtfinal", ""}, kPasta{"pasta", ""}, kVazio{"nada", ""},
      kIni112{"dtinicial", "112"}, kFim112{"dtfinal", "112"};
  static const std::vector<Extract> table = {
      {"planejamento", "Planejamento e execução orçamentária", "Lumetra.CPDespesaAcao",
       "RetornaDadosExportacaoBDPlanejamentoExecucao", {kAno, kIni, kFim, kUnidade, kPasta}},
      {"empenhos", "Empenhos", "Lumetra.CPDespesaAcao", "RetornaDadosExportacaoBDEmpenhos",
       {kAno, kIni, kFim, kUnidade, kVazio, kVazio, kVazio, kPasta}},
      {"restos", "Restos a pagar", "Lumetra.CPDespesaAcao", "RetornaDadosExportacaoBDRestosAPagar",
       {kAno, kIni, kFim, kUnidade, kVazio, kVazio, kVazio, kPasta}},
      {"extras", "Documentos extraorçamentários", "Lumetra.CPDespesaAcao", "RetornaDadosExportacaoBDDocumentosExtras",
       {kAno, kIni, kFim, kUnidade, kPasta}},
      {"arrecadacao-diaria", "Arrecadação diária", "Lumetra.CPReceitaDiaria", "RetornaDadosExportacaoBD",
       {kIni, kFim, kUnidade, kPasta}},
      // Stock, assets and fleet read their bounds as yyyymmdd.
      {"estoque", "Estoque", "Lumetra.Estoque", "RetornaDadosExportacaoBD", {kAno, kIni112, kFim112, kUnidade, kPasta}},
      {"patrimonio", "Patrimônio", "Lumetra.Patrimonio", "RetornaDadosExportacaoBD",
       {kAno, kIni112, kFim112, kUnidade, kPasta}},
      {"frotas", "Frotas", "Lumetra.Frotas", "RetornaDadosExportacaoBD", {kAno, kIni112, kFim112, kUnidade, kPasta}},
      // The kind of the tax extract is the button's own, never the query's.
      {"lancamentos", "Lançamentos tributários", "Lumetra.ARReceitas", "RetornaDadosExportacaoBD",
       {{"", "1"}, kIni, kFim, kUnidade, kPasta}},
      {"arrecadacao", "Lançamentos e arrecadação", "Lumetra.ARReceitas", "RetornaDadosExportacaoBD",
       {{"", "2"}, kIni, kFim, kUnidade, kPasta}},
  };
  return table;
}

// The open-data page: a period and one button per extract; the answer links
// the archive, which the extract writes into the export folder.
Response open_data_page(const Site& site, const Query& query) {
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end())
    return error_page(site, 404, "Dados abertos", "Entidade desconhecida.");
  std::string ano = value_of(query, kAno.key, "2013");
  std::string body = "<h1>Dados abertos</h1>\n<form id=\"dadosabertos\" method=\"get\" action=\"/dados-abertos\">"
                     "<label>Entidade <select name=\"banco\">";
  for (const std::string& db : site.databases)
    body += "<option value=\"" + html_escape(db) + "\"" + (db == database ? " selected" : "") + ">" + html_escape(db) +
            "</option>";
  body += "</select></label> <label>Exercício <select name=\"ano\">";
  for (int y = 2011; y <= 2015; ++y) {
    std::string year = std::to_string(y);
    body += "<option" + std::string(year == ano ? " selected" : "") + ">" + year + "</option>";
  }
  body += "</select></label> <label>De <input type=\"date\" name=\"dtinicial\" value=\"" +
          html_escape(value_of(query, "dtinicial", ano + "-01-01")) + "\"></label> <label>Até <input type=\"date\" "
          "name=\"dtfinal\" value=\"" + html_escape(value_of(query, "dtfinal", ano + "-12-31")) +
          "\"></label> <label>Unidade gestora <input name=\"unidadegestora\" size=\"3\" value=\"" +
          html_escape(value_of(query, kUnidade.key, kUnidade.fallback)) + "\"></label><p>";
  for (const Extract& e : extracts())
    body += "<button type=\"submit\" name=\"extrato\" value=\"" + std::string(e.key) + "\">" + html_escape(e.label) +
            "</button> ";
  body += "</p></form>\n";
  std::string key = value_of(query, "extrato", "");
  for (const Extract& e : extracts()) {
    if (key != e.key) continue;
    std::string folder = lumetra::export_folder();
    mkdir(folder.c_str(), 0775);
    folder.pop_back();  // the extract joins folder and name with "/"
    std::string result;
    try {
      lumetra::ObjectRef obj = hosting::create(e.progid);
      hosting::set_property(*obj, "strConn", Variant(site.server));
      hosting::set_property(*obj, "strData", Variant(database));
      std::vector<Variant> args;
      for (const Arg& a : e.args)
        if (std::string_view(a.fallback) == "112") {  // "2014-01-31" as 20140131
          std::string date = value_of(query, a.key, "");
          date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
          args.emplace_back(date);
        } else {
          args.emplace_back(std::string_view(a.key) == "pasta" ? folder
                            : *a.key == '\0'                  ? std::string(a.fallback)
                                                               : value_of(query, a.key, a.fallback));
        }
      result = lumetra::to_text(hosting::call(*obj, e.method, args));
    } catch (const lumetra::Error& err) {
      body += error_box(e.method, err);
      break;
    }
    if (result.empty()) {
      body += "<div id=\"resultado\">Não há dados para o período selecionado.</div>\n";
    } else if (result.rfind("ERRO#", 0) == 0) {
      body += "<div id=\"resultado\" class=\"erro\">" + html_escape(result.substr(5)) + "</div>\n";
    } else {
      body += "<div id=\"resultado\">Arquivo gerado: <a id=\"arquivo\" href=\"/files/" +
              html_escape(lumetra::url_value(result)) + "\">" + html_escape(result) + "</a></div>\n";
    }
  }
  Response r;
  r.body = page(site, "Dados abertos", body);
  return r;
}

// The content type of an export file, by its extension.
std::string file_type(const std::string& name) {
  static const std::pair<const char*, const char*> types[] = {
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {".pdf", "application/pdf"},
      {".csv", "text/csv; charset=utf-8"},
      {".odt", "application/vnd.oasis.opendocument.text"},
      {".ods", "application/vnd.oasis.opendocument.spreadsheet"},
      {".zip", "application/zip"},
      // Temporary report files are written in Windows-1252.
      {".html", "text/html; charset=windows-1252"},
      {".htm", "text/html; charset=windows-1252"},
  };
  for (const auto& [ext, type] : types) {
    std::string e = ext;
    if (name.size() > e.size()) {
      std::string tail = name.substr(name.size() - e.size());
      std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
      if (tail == e) return type;
    }
  }
  return "application/octet-stream";
}

// Whether `name` may be served from the export folder: a plain file name,
// never a hidden one ("." and "..", and the writers' temporary files) nor one
// holding a control character (a NUL would cut it short).
bool servable_name(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    return false;
  }
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// A file the component wrote into the export folder, as a download; the
// name may not leave the folder.
Response export_file(const Site& site, const std::string& name) {
  struct stat st;
  if (!servable_name(name) || stat((lumetra::export_folder() + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return error_page(site, 404, "Arquivo", "Arquivo não encontrado.");
  }
  std::ifstream in(lumetra::export_folder() + name, std::ios::binary);
  if (!in) return error_page(site, 404, "Arquivo", "Arquivo não encontrado.");
  std::stringstream ss;
  ss << in.rdbuf();
  Response r;
  r.body = ss.str();
  r.content_type = file_type(name);
  std::string shown;
  for (unsigned char c : name) shown.push_back(c < 0x20 || c == '"' || c == '\\' || c == 0x7F ? '_' : c);
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + shown + "\"");
  return r;
}

// An uploaded document, "/FOLDER/upload/licitacoes/NAME" (a contract's) or
// "/FOLDER/upload/AdmPessoal/Concursos/NAME" (a competition's), from the
// warehouse's upload folder; the name may not leave it.
bool uploaded_document(const Site& site, const std::string& path, Response& out) {
  size_t second = path.find('/', 1);
  if (second == std::string::npos) return false;
  std::string kUpload;
  for (const char* area : {"/upload/licitacoes/", "/upload/AdmPessoal/Concursos/"}) {
    if (path.compare(second, std::strlen(area), area) == 0) kUpload = area;
  }
  if (kUpload.empty()) return false;
  std::string name = path.substr(second + kUpload.size());
  std::string file = lumetra::settings().get("warehouse") + kUpload + name;
  struct stat st;
  std::ifstream in;
  if (servable_name(name) && stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) in.open(file, std::ios::binary);
  if (!in.is_open() || !in) {
    out = error_page(site, 404, "Arquivo", "Arquivo não encontrado.");
    return true;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out.body = ss.str();
  out.content_type = file_type(name);
  std::string shown;
  for (unsigned char c : name) shown.push_back(c < 0x20 || c == '"' || c == '\\' || c == 0x7F ? '_' : c);
  out.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + shown + "\"");
  return true;
}

// The procurement screens the sections link to, "/FOLDER/index.asp?item=N&
// visao=V&…": item 1 is the contract report, 2 the tender-process report,
// 3 the supplier report, 4 the product report, each answered by its level V
// with the same query.
bool procurement_screen(const Site& site, const std::string& path, const Query& query, const std::string& history,
                        Response& out) {
  static const std::string kScreen = "/index.asp";
  size_t second = path.find('/', 1);
  if (second == std::string::npos || path.compare(second, std::string::npos, kScreen) != 0) return false;
  static const std::pair<const char*, const char*> kItems[] = {
      {"1", "/contratos"}, {"2", "/licitacoes"}, {"3", "/fornecedores"}, {"4", "/produtos"}};
  const std::string item = value_of(query, "item", "");
  for (const auto& [code, target] : kItems) {
    if (item != code) continue;
    for (const Report& rep : reports()) {
      if (std::string_view(rep.path) == target) {
        out = report_page(site, rep, query, history);
        return true;
      }
    }
  }
  out = error_page(site, 404, "Página não encontrada", "Página não encontrada.");
  return true;
}

}  // namespace

// The vehicle card's expense list, as the portal's page script asks for it:
// Frotas.GridDespesas with the box's choices, as JSON.
Response fleet_expenses(const Site& site, const Query& query) {
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end()) {
    return error_page(site, 404, "Frotas", "Entidade desconhecida.");
  }
  Response r;
  r.content_type = "application/json; charset=utf-8";
  try {
    lumetra::ObjectRef obj = hosting::create("Lumetra.Frotas");
    hosting::set_property(*obj, "strConn", Variant(site.server));
    hosting::set_property(*obj, "strData", Variant(database));
    std::vector<Variant> args;
    for (const char* key : {"id_Veiculo", "nrMovimento", "dtInicio", "dtFim", "ckAbastecimento",
                            "ckOutrasManutencoes", "ckImpostos", "ckTodas", "ordenacao"}) {
      std::string fallback = std::string(key).rfind("dt", 0) == 0 ? "" : "0";
      args.emplace_back(value_of(query, key, fallback));
    }
    r.body = lumetra::to_text(hosting::call(*obj, "GridDespesas", args));
  } catch (const lumetra::Error& e) {
    r.status = 400;
    r.body = "{ \"erro\": \"" + lumetra::json_string(e.description()) + "\" }";
  }
  return r;
}

std::string page_html(const Site& site, const std::string& title, const std::string& body) {
  return page(site, title, body);
}

Response handle(const Site& site, const std::string& path, const Query& query, const std::string& history,
                const std::string& cookies) {
  if (path == "/" || path == "/index.html") return index_page(site, query);
  if (const Asset* a = find_asset(path)) {
    Response r;
    r.content_type = a->content_type;
    r.body = a->body;
    return r;
  }
  if (path.rfind("/files/", 0) == 0) return export_file(site, path.substr(7));
  if (path == "/dados-abertos") return open_data_page(site, query);
  if (path == "/frotas/despesas") return fleet_expenses(site, query);
  if (Response r; content_page(site, "GET", path, query, cookies, r)) return r;
  if (Response doc; uploaded_document(site, path, doc)) return doc;
  if (Response screen; procurement_screen(site, path, query, history, screen)) return screen;
  for (const Report& rep : reports()) {
    if (path == rep.path) return report_page(site, rep, query, history);
  }
  return error_page(site, 404, "Página não encontrada", "Página não encontrada.");
}

}  // namespace portal
