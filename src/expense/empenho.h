// Empenho: the commitment drill-down the expense views share. An expense
// view (or the creditors view) makes one for a call, copies its connection
// properties into it and asks for one screen: the creditors of a managing
// unit within the view's filters (100 a page), one creditor's commitments
// with day, month and period subtotals (100 a page), both paged lists
// (report/paged_list.h), or the page of one commitment (commitment_page.h). Every method returns its text; a failure comes back as
// "Um Erro Ocorreu: Credor - ", the number, " - " and the description, and
// the connection is closed on every exit.
//
// Thread safety: an object is used on the thread that created it; the lists
// set this thread's items per page (100) as they start.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class Empenho : public ExpenseReport {
 public:
  // The creditors of the view's filters, one row per creditor with its
  // committed, in-liquidation, liquidated, paid and annulled amounts; rows
  // link with "&forug=" while `pTelaProxima` is shown. "-1" filters are not
  // applied; `codigoNatureza` is the nature id of the years from 2013.
  std::string MontaFornecedorUG(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& pTelaAtual,
                                const std::string& pTelaProxima, const std::string& Ano,
                                const std::string& mesInicial, const std::string& mesFinal,
                                const std::string& UnidadeGestora, const std::string& Destino,
                                const std::string& Projeto, const std::string& Ni1, const std::string& Ni2,
                                const std::string& Ni3, const std::string& Ni4, const std::string& Orgao,
                                const std::string& Unidade, const std::string& Departamento,
                                const std::string& Esfera, const std::string& FonteRecurso,
                                const std::string& Detalhamento, const std::string& Funcao,
                                const std::string& SubFuncao, const std::string& Programa,
                                const std::string& Categoria, const std::string& UsaDepartamento,
                                int16_t numeroPaginaAtual, const std::string& codigoHistorico,
                                const std::string& codigoNatureza, std::string& strMensagemExplicativa,
                                int16_t tipoArquivo);

  // The commitments of creditor `Fornecedor` within the view's filters, one
  // row per commitment linking to its page while `pTelaProxima` is shown;
  // with both months "-1" the rows are grouped by day and month with
  // subtotal rows and a period total on the last page.
  std::string MontaFornecedorUGEmpenho(
      const std::string& pTelaAtual, const std::string& pTelaProxima, const std::string& Ano,
      const std::string& mesInicial, const std::string& mesFinal, const std::string& UnidadeGestora,
      const std::string& Destino, const std::string& Projeto, const std::string& Ni1, const std::string& Ni2,
      const std::string& Ni3, const std::string& Ni4, const std::string& Orgao, const std::string& Unidade,
      const std::string& Departamento, const std::string& Esfera, const std::string& FonteRecurso,
      const std::string& Detalhamento, const std::string& Funcao, const std::string& SubFuncao,
      const std::string& Programa, const std::string& Categoria, const std::string& Fornecedor,
      const std::string& EmpenhoFiltro, const std::string& NrCGCCPF, const std::string& NomeFornecedor,
      const std::string& DataInicial, const std::string& DataFinal, int16_t numeroPaginaAtual,
      const std::string& codigoHistorico, const std::string& idNatureza, int16_t NivelEmp,
      int16_t idNaturezaNivelEmp, std::string& strMensagemExplicativa, int16_t tipoArquivo);

  // The commitment page of `Empenho` (issued in `AnoEmissao`) of unit
  // `UnGestora`: header table and section tables (commitment_page.h).
  // `strMensagemExplicativa` is part of the callers' contract and not read.
  std::string MontaFornecedorUGItemEmpenho(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& pTelaItem,
                                           const std::string& pTelaDetalhes, const std::string& Ano,
                                           const std::string& mesInicial, const std::string& mesFinal,
                                           const std::string& UnGestora, const std::string& Empenho,
                                           const std::string& AnoEmissao, const std::string& DataInicial,
                                           const std::string& DataFinal, std::string& strMensagemExplicativa,
                                           int16_t tipoArquivo, int16_t TipoDespesa);

  // The description of the first nature of expense in force at level
  // `nrNivel` whose code begins with `parDespesa`; "" when none or on any
  // failure. Leaves the connection it opened as the object's current one.
  std::string BuscaDescricaoDespesa(std::string& parDespesa, int16_t& nrNivel);

  // The travel details of commitment `nrEmpenho` (its first travel row) as
  // nine label/value table rows; "" without a travel row.
  std::string DespesaDetalhesEmpenhoGeral(double nrEmpenho);
};

}  // namespace lumetra
