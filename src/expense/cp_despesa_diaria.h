// CPDespesaDiaria: the daily movement of commitments. Its list shows the
// commitments by movement day with day, month and period totals when no
// month is given (daily_list.h); its creditor list and commitment page are
// CPCredores' own.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class CPDespesaDiaria : public ReportObject {
 public:
  // CPCredores' creditor list on the daily screens ("-1" for blank filters).
  std::string MontaFornecedorUGEmpenhoDiaria(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& UnidadeGestora,
                                             const std::string& NomeFornecedor, const std::string& CNPJFornecedor,
                                             const std::string& Empenho, const std::string& DataInicial,
                                             const std::string& DataFinal, const std::string& TipoEmpenho,
                                             const std::string& UsaDepartamento, int16_t numeroPaginaAtual,
                                             const std::string& codigoHistorico, const std::string& Ano,
                                             int16_t tipoArquivo);
  // The commitments of the filters, `itensPorPagina` a page (0: 100): HTML,
  // an export file's path, or "fimarquivo" for an export without rows.
  std::string MontaCredoresFornecedorUGEmpenhoDiaria(
      const std::string& Ano, const std::string& AnoDiario, const std::string& mesInicial,
      const std::string& mesFinal, const std::string& UnidadeGestora, const std::string& Fornecedor,
      const std::string& DataInicial, const std::string& DataFinal, const std::string& TipoEmpenho,
      const std::string& NomeFornecedor, const std::string& NrCGCCPF, const std::string& Empenho,
      const std::string& Categoria, const std::string& UsaDepartamento, int32_t numeroPaginaAtual,
      const std::string& codigoHistorico, int32_t itensPorPagina, int16_t tipoArquivo,
      const std::string& IdSituacaoEmergencia);
  // CPCredores' commitment page.
  std::string MontaDetalhesCredoresDiaria(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& Ano,
                                          const std::string& mesInicial, const std::string& mesFinal,
                                          const std::string& UnGestora, const std::string& Empenho,
                                          const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                          const std::string& DataInicial, const std::string& DataFinal,
                                          int16_t tipoArquivo);
};

}  // namespace lumetra
