// LCFornecedores: the suppliers of the procurement area. The paged supplier
// list, one row per supplier linking to its page; the supplier page, which
// joins the supplier's contracts, their amendments and the items supplied
// under them; each section is a member the host may call alone. The object
// keeps the contract list its contracts section fills for the sections
// after it.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "procurement/contract_list.h"
#include "services/report_object.h"

namespace lumetra {

class LCFornecedores : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the suppliers that match the filters
  // (`itensPorPagina` rows, 0: 100); for `tipoArquivo` above 0 the export
  // file's full path. No rows: the empty-result table, for an export too.
  std::string MontaFornecedores(int16_t layoutCPF, int16_t layoutCNPJ, int16_t AnoVigencia, int16_t UnidadeGestora,
                                S Estado, S Municipio, S NomeFornecedor, S NrCGCCPF, S TipoEmpresa,
                                int16_t numeroPaginaAtual, S codigoHistorico, int32_t itensPorPagina,
                                int16_t tipoArquivo);

  // The supplier page: its shown sections in one cell; for `tipoArquivo`
  // above 0 the export file's full path. `BancoDados` becomes strData and
  // stays; `UnidadeGestoraLC` is not read.
  std::string MontaFornecedorItens(S UnidadeGestoraLC, S Fornecedor, S BancoDados, int16_t tipoArquivo);
  // The supplier's contracts; the shown contracts join the contract list.
  std::string MontaFornecedorContratos(S Titulo, S Fornecedor);
  // The amendments of the listed contracts; UF "MG" or "PR" adds its columns.
  // `Fornecedor` is not read.
  std::string MontaFornecedorAditivos(S Titulo, S Fornecedor, S UF);
  // The items of the listed contracts (`tipo` 1) or their authorised items
  // (any other `tipo`, with the delivery date); UF "MG" swaps quantity and
  // unit value where the row says so. `Fornecedor` is not read.
  std::string MontaFornecedor_FornecedorItens(S Titulo, S Fornecedor, int16_t tipo, S UF);

  // The contract list (read by tests and the host's own checks).
  const ContractList& contratos() const { return contratos_; }

 private:
  ContractList contratos_;
};

}  // namespace lumetra
