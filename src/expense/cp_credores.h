// CPCredores: the creditors view. The creditors of a managing unit for a
// period (a page of a paged list, with the amounts of each creditor), the
// commitments of one creditor in one independently paged table per
// commitment type (day, month and period subtotals when no month is given),
// and the door to a commitment's detail page by commitment type. The daily
// movement and direct purchase views call the list and the door with their
// own arguments.
//
// The lists return their text; a failure comes back as "Um Erro Ocorreu:
// Credor - ", the number, " - " and the description, and the connection is
// closed on every exit. The door traps nothing: the pages it calls trap
// their own errors.
//
// Thread safety: an object is used on the thread that created it; the lists
// set this thread's items per page as they start.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"
#include "platform/variant/variant.h"

namespace lumetra {

class CPCredores : public ExpenseReport {
 public:
  // The creditors within the filters, `itensPorPagina` a page (0: 100);
  // rows link to the creditor's commitments while the next screen is shown.
  // `TipoDespesa` 4, 41, 42, 43 or 45 is the transfers-granted view, a
  // `DataInicial` other than "-1" the daily-movement view.
  std::string MontaCredoresFornecedorUG(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& Ano,
                                        const std::string& mesInicial, const std::string& mesFinal,
                                        const std::string& UnidadeGestora, const std::string& Empenho,
                                        const std::string& NrCGCCPF, const std::string& NomeFornecedor,
                                        const std::string& DataInicial, const std::string& DataFinal,
                                        const std::string& SomaTipoEmpenho, const std::string& UsaDepartamento,
                                        int16_t numeroPaginaAtual, const std::string& codigoHistorico,
                                        const std::string& TipoDespesa, int32_t itensPorPagina, int16_t tipoArquivo,
                                        const std::string& CargoBeneficiario, std::string& telaChamante);

  // The commitments of creditor `Fornecedor`, a table per commitment type
  // of `TipoEmpenho` ("-1" all three, else a bit mask: 1, 2 and 4 select
  // types 1, 2 and 3), each with its own page; an export gives "#" and a
  // file path per table with rows.
  std::string MontaCredoresFornecedorUGEmpenho(
      const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
      const std::string& UnidadeGestora, const std::string& Fornecedor, const std::string& DataInicial,
      const std::string& DataFinal, const std::string& TipoEmpenho, const std::string& NomeFornecedor,
      const std::string& NrCGCCPF, const std::string& Empenho, const std::string& UsaDepartamento,
      int16_t numeroPaginaAtual, int16_t numeroPaginaAtual2, int16_t numeroPaginaAtual3,
      const std::string& codigoHistorico, int16_t tipoArquivo, int32_t Id_fornecedor, int16_t TipoDespesa);

  // The page of a remains-to-pay commitment (type "2") and of an
  // extra-budgetary one ("3", "4"): a header table written as text, then
  // items, documents, liquidations, location, payments and withholdings.
  // `mesInicial`, `mesFinal`, `DataInicial` and `DataFinal` are YYYYMMDD
  // texts or "-1". An export writes the page into a temporary file and
  // returns its path.
  std::string MontaDetalhesCredoresEmpenhosRestos(int16_t layoutCPF, int16_t layoutCNPJ, const Variant& pTelaItem,
                                                  const Variant& pTelaDetalhes, const std::string& Ano,
                                                  const std::string& mesInicial, const std::string& mesFinal,
                                                  const std::string& UnGestora, const std::string& Empenho,
                                                  const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                                  const std::string& DataInicial, const std::string& DataFinal,
                                                  int16_t tipoArquivo);
  std::string MontaDetalhesCredoresEmpenhosExtra(int16_t layoutCPF, int16_t layoutCNPJ, const Variant& pTelaItem,
                                                 const Variant& pTelaDetalhes, const std::string& Ano,
                                                 const std::string& mesInicial, const std::string& mesFinal,
                                                 const std::string& UnGestora, const std::string& Empenho,
                                                 const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                                 const std::string& DataInicial, const std::string& DataFinal,
                                                 int16_t tipoArquivo);

  // The detail page of a commitment by its type ("1" budget, "2" remains to
  // pay, "3" and "4" extra-budgetary; anything else gives ""), with the
  // screen pair of the calling view.
  std::string MontaDetalhesCredores(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& Ano,
                                    const std::string& mesInicial, const std::string& mesFinal,
                                    const std::string& UnGestora, const std::string& Empenho,
                                    const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                    const std::string& DataInicial, const std::string& DataFinal,
                                    int16_t tipoArquivo, int16_t carCD, int16_t TipoDespesa);

  // A budget commitment's page: Empenho's commitment page, made for this
  // call with this object's connection properties.
  Variant MontaDetalhesCredoresEmpenhosMontaFornecedorUGItemEmpenho(
      int16_t layoutCPF, int16_t layoutCNPJ, const Variant& pTelaItem, const Variant& pTelaDescricao,
      const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
      const std::string& UnGestora, const std::string& Empenho, const std::string& AnoEmissao,
      const std::string& DataInicial, const std::string& DataFinal, int16_t tipoArquivo, int16_t TipoDespesa);

  // The description of the first nature of expense in force at level
  // `nrNivel` whose code begins with `parDespesa` (a LIKE pattern), or "".
  std::string BuscaDescricaoDespesa(std::string& parDespesa, int16_t& nrNivel);
};

}  // namespace lumetra
