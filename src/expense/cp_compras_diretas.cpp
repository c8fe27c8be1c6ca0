// The members of CPComprasDiretas: the direct purchases (the commitment page on their own screens), as the daily-expense list's profile and the
// forwarders to CPCredores; registration as Lumetra.CPComprasDiretas.
#include "expense/cp_compras_diretas.h"

#include "expense/daily_list.h"

namespace lumetra {

// Shows direct purchases by handing its work to the shared daily-expense routines, passing the
// report object itself along with the caller's arguments. The creditor list and the commitment
// page each forward in a single call; the commitments list first packs its arguments into a
// DailyCall and names the profile kDirectPurchases. No query or markup is built here, so a change
// of content belongs in those routines or in the profile. The closing block makes the members
// callable by name.
std::string CPComprasDiretas::MontaFornecedorUGEmpenhoDiaria(int16_t layoutCPF, int16_t layoutCNPJ,
                                                   const std::string& UnidadeGestora,
                                                   const std::string& NomeFornecedor,
                                                   const std::string& CNPJFornecedor, const std::string& Empenho,
                                                   const std::string& DataInicial, const std::string& DataFinal,
                                                   const std::string& TipoEmpenho, const std::string& UsaDepartamento,
                                                   int16_t numeroPaginaAtual, const std::string& codigoHistorico,
                                                   const std::string& Ano, int16_t tipoArquivo) {
  return daily_creditor_list(*this, layoutCPF, layoutCNPJ, UnidadeGestora, NomeFornecedor, CNPJFornecedor, Empenho,
                             DataInicial, DataFinal, TipoEmpenho, UsaDepartamento, numeroPaginaAtual, codigoHistorico,
                             Ano, tipoArquivo);
}

// Packs the filters into one DailyCall and lets render_daily_list produce the text under the
// direct-purchases profile.
std::string CPComprasDiretas::MontaCredoresFornecedorUGEmpenhoDiaria(
    const std::string& Ano, const std::string& AnoDiario, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Fornecedor, const std::string& DataInicial,
    const std::string& DataFinal, const std::string& TipoEmpenho, const std::string& NomeFornecedor,
    const std::string& NrCGCCPF, const std::string& Empenho, const std::string& Categoria,
    const std::string& UsaDepartamento, int32_t numeroPaginaAtual, const std::string& codigoHistorico,
    int32_t itensPorPagina, int16_t tipoArquivo, int16_t FlagJustificativa) {
  // The values fill DailyCall by position, so their order must follow its member order. Most
  // neighbours are strings, and two swapped ones would still compile and filter by the wrong
  // field.
  DailyCall call{Ano,      AnoDiario, mesInicial, mesFinal,  UnidadeGestora,  Fornecedor,        DataInicial,
                 DataFinal, TipoEmpenho, NomeFornecedor, NrCGCCPF, Empenho, Categoria, UsaDepartamento,
                 numeroPaginaAtual, codigoHistorico, itensPorPagina, tipoArquivo};
  // Set by name because the positional list above ends at tipoArquivo.
  call.FlagJustificativa = FlagJustificativa;
  return render_daily_list(*this, kDirectPurchases, std::move(call));
}

std::string CPComprasDiretas::MontaDetalhesCredoresDiaria(int16_t layoutCPF, int16_t layoutCNPJ, const std::string& Ano,
                                                const std::string& mesInicial, const std::string& mesFinal,
                                                const std::string& UnGestora, const std::string& Empenho,
                                                const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                                const std::string& DataInicial, const std::string& DataFinal,
                                                int16_t tipoArquivo) {
  // The closing 1 is fixed here and not open to the caller; the other arguments pass through
  // unchanged.
  return daily_commitment_page(*this, layoutCPF, layoutCNPJ, Ano, mesInicial, mesFinal, UnGestora, Empenho,
                               AnoEmissao, TipoEmpenho, DataInicial, DataFinal, tipoArquivo, 1);
}

LUMETRA_REGISTER(CPComprasDiretas, 0) {
  hosting::ClassBuilder<CPComprasDiretas> b(info);
  b.creatable();
  register_report_properties(b);
  // A caller that leaves out FlagJustificativa gets -1 as a 16-bit integer, the type the method
  // takes.
  register_daily_members(b, hosting::opt("FlagJustificativa", Variant(int16_t{-1})));
}

}  // namespace lumetra
