// The members of CPDespesaDiaria: the daily movement, as the daily-expense list's profile and the
// forwarders to CPCredores; registration as Lumetra.CPDespesaDiaria.
#include "expense/cp_despesa_diaria.h"

#include "expense/daily_list.h"

namespace lumetra {

// Three members put the daily-expense screens in front of shared free functions, each passing the
// object itself as the first argument. The creditor list and the commitment page hand their
// arguments straight on, while the paged commitment list first packs its arguments into a
// DailyCall and picks the kDailyMovement profile. The class keeps no state of its own here, so the
// members can be called in any order.
std::string CPDespesaDiaria::MontaFornecedorUGEmpenhoDiaria(int16_t layoutCPF, int16_t layoutCNPJ,
                                                   const std::string& UnidadeGestora,
                                                   const std::string& NomeFornecedor,
                                                   const std::string& CNPJFornecedor, const std::string& Empenho,
                                                   const std::string& DataInicial, const std::string& DataFinal,
                                                   const std::string& TipoEmpenho, const std::string& UsaDepartamento,
                                                   int16_t numeroPaginaAtual, const std::string& codigoHistorico,
                                                   const std::string& Ano, int16_t tipoArquivo) {
  // Arguments go on in the order of the signature; most neighbours are strings, so two swapped
  // ones would still compile and filter by the wrong field.
  return daily_creditor_list(*this, layoutCPF, layoutCNPJ, UnidadeGestora, NomeFornecedor, CNPJFornecedor, Empenho,
                             DataInicial, DataFinal, TipoEmpenho, UsaDepartamento, numeroPaginaAtual, codigoHistorico,
                             Ano, tipoArquivo);
}

std::string CPDespesaDiaria::MontaCredoresFornecedorUGEmpenhoDiaria(
    const std::string& Ano, const std::string& AnoDiario, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Fornecedor, const std::string& DataInicial,
    const std::string& DataFinal, const std::string& TipoEmpenho, const std::string& NomeFornecedor,
    const std::string& NrCGCCPF, const std::string& Empenho, const std::string& Categoria,
    const std::string& UsaDepartamento, int32_t numeroPaginaAtual, const std::string& codigoHistorico,
    int32_t itensPorPagina, int16_t tipoArquivo, const std::string& IdSituacaoEmergencia) {
  // The braces fill DailyCall by position: fourteen strings, then the page number, history code,
  // page size and file type. A field added or moved in DailyCall has to be matched here.
  DailyCall call{Ano,      AnoDiario, mesInicial, mesFinal,  UnidadeGestora,  Fornecedor,        DataInicial,
                 DataFinal, TipoEmpenho, NomeFornecedor, NrCGCCPF, Empenho, Categoria, UsaDepartamento,
                 numeroPaginaAtual, codigoHistorico, itensPorPagina, tipoArquivo};
  // Set by name because it is not among the positional values, and before the move below gives the
  // call away.
  call.IdSituacaoEmergencia = IdSituacaoEmergencia;
  return render_daily_list(*this, kDailyMovement, std::move(call));
}

std::string CPDespesaDiaria::MontaDetalhesCredoresDiaria(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& Ano,
                                                const std::string& mesInicial, const std::string& mesFinal,
                                                const std::string& UnGestora, const std::string& Empenho,
                                                const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                                const std::string& DataInicial, const std::string& DataFinal,
                                                int16_t tipoArquivo) {
  // The closing 0 is fixed here; this member has no parameter for it, so callers cannot change it.
  return daily_commitment_page(*this, layoutCPF, layoutCNPJ, Ano, mesInicial, mesFinal, UnGestora, Empenho,
                               AnoEmissao, TipoEmpenho, DataInicial, DataFinal, tipoArquivo, 0);
}

LUMETRA_REGISTER(CPDespesaDiaria, 0) {
  hosting::ClassBuilder<CPDespesaDiaria> b(info);
  b.creatable();
  register_report_properties(b);
  // The default is the text "-1", not a number, in keeping with the string parameter that ends the
  // paged list's signature.
  register_daily_members(b, hosting::opt("IdSituacaoEmergencia", Variant("-1")));
}

}  // namespace lumetra
