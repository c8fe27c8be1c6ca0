// The stand-in's procurement pages: the tender processes with their pages
// and bid histories, the suppliers, the products and the contracts.
//
// Each entry is a page: its path, the class, the screen entry and heading,
// and its levels (see Report in pages.h).
#include <vector>

#include "tools/portal/catalogue.h"

namespace portal {

namespace {

// The tender-process list's filters, under the keys its links carry.
const std::vector<Arg> kLicitacoes = {
    from_choice("anovigencia", "2021", Chosen::year), {"unidadegestora", "0"}, {"datainicial", ""},
    {"datafinal", ""}, {"datafiltro", "0"},
    {"objeto", ""}, {"nrprocesso", ""}, {"anoprocesso", ""}, {"nrmodalidade", ""}, {"somentecomanexos", ""},
    {"tipomodalidade", "0"}, {"tipolicitacao", "0"}, {"numpag", "1"}, {"codigohistorico", ""},
    {"situacaoprocesso", ""}, {"credenciamento", "0"}, {"carona", "0"}, {"chamamento", "0"},
    {"itensporpagina", "0"}, kTipoArquivo, {"orgao", ""}, {"idsituacaoemergencia", "0"}};

}  // namespace

std::vector<Report> procurement_reports() {
  return {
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
       1, 2, 1, 2},
      // The suppliers: the paged list, the filters carried in its links.
      {"/fornecedores", "Lumetra.LCFornecedores", "Tela_FornecedoresFiltro", "Fornecedores",
       {
           {1, "MontaFornecedores",
            {kLayoutCPF, kLayoutCNPJ, from_choice("anovigencia", "2021", Chosen::year), {"unidadegestora", "0"},
             {"estado", ""}, {"municipio", ""}, {"fornecedor", ""}, {"cgccpf", ""}, {"tipoempresa", ""},
             {"numpag", "1"}, {"codigohistorico", ""}, {"itensporpagina", "0"}, kTipoArquivo},
            {"anovigencia", "unidadegestora", "estado", "municipio", "fornecedor", "cgccpf", "tipoempresa",
             "itensporpagina"}},
           // The supplier's page reads the served entity's warehouse.
           {2, "MontaFornecedorItens", {{"unidadegestora", "0"}, {"forn", ""}, {"banco", "DW_LC131"}, kTipoArquivo}},
       },
       1, 3, 1, 3},
      // The products: the paged list, the filters carried in its links.
      {"/produtos", "Lumetra.LCProdutos", "Tela_ProdutosFiltro", "Produtos",
       {
           {1, "MontaProdutos",
            {{"datainicial", ""}, {"datafinal", ""}, from_choice("anovigencia", "2021", Chosen::year),
             {"unidadegestora", "0"}, {"descricaoproduto", ""}, {"tipomaterial", ""}, {"numpag", "1"},
             {"codigohistorico", ""}, {"itensporpagina", "0"}, kTipoArquivo},
            {"datainicial", "datafinal", "anovigencia", "unidadegestora", "descricaoproduto", "tipomaterial",
             "itensporpagina"}},
           {2, "MontaProdutoItens",
            {{"unidadegestora", "0"}, kLayoutCPF, kLayoutCNPJ, {"datainicial", ""}, {"datafinal", ""},
             {"produto", ""}, kTipoArquivo}},
       },
       1, 4, 1, 4},
      // The contracts: the paged list, the filters carried in its links.
      {"/contratos", "Lumetra.LCContratos", "Tela_ContratosFiltro", "Contratos",
       {
           {1, "MontaContratos",
            {from_choice("anovigencia", "-1", Chosen::year), {"unidadegestora", ""}, kLayoutCPF, kLayoutCNPJ,
             {"datainicial", ""}, {"datafinal", ""}, {"fornecedor", ""}, {"valorinicial", ""}, {"valorfinal", ""},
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
       1, 1, 1, 1},
  };
}

}  // namespace portal
