// LCContratos: the contract pages of the procurement area. The paged
// contract list (further contracts of one process and supplier folded into
// the row before them, a totals row after each run of one instrument type),
// and the contract detail page, which joins the contract's sections into one
// table; the sections are public too (contract_sections.h builds them).
//
// Thread safety: an object is used on the thread that created it; one call
// at a time (the sections share its connection and strSQL).
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class LCContratos : public ReportObject {
 public:
  using S = const std::string&;

  // A text the host may set and read; nothing in the class uses it.
  std::string strSQLClassProp;

  // Page `numeroPaginaAtual` of the contracts that match the filters
  // (`itensPorPagina` rows, 0: 100); for `tipoArquivo` above 0 the export
  // file's full path; "fimarquivo" for an export without rows.
  std::string MontaContratos(int16_t AnoVigencia, S UnidadeGestora, int16_t layoutCPF, int16_t layoutCNPJ,
                             S DataInicial, S DataFinal, S NomeFornecedor, S ValorContratoInicial,
                             S ValorContratoFinal, S NumeroContrato, S AnoContrato, S TipoCompra,
                             S SomenteContratos, int16_t numeroPaginaAtual, S codigoHistorico,
                             int32_t itensPorPagina, int16_t tipoArquivo, S InstrumentoContratual,
                             S SomenteComAnexos, S Orgao, int16_t IdSituacaoEmergencia);

  // The contract detail page: the shown sections joined in one table; for
  // `tipoArquivo` above 0 the export file's full path. `Contrato` is cut at
  // its first "/"; `BancoDados` is not read.
  std::string MontaContratoItens(S DataInicial, S DataFinal, S TipoCompra, S ValorContratoInicial,
                                 S ValorContratoFinal, S Fornecedor, S Contrato, S AnoContrato, S AnoProcesso,
                                 S NrProcesso, S dsTipoContrato, S BancoDados, int16_t tipoArquivo,
                                 int16_t SomenteComAnexos);

  // The sections: each the HTML of one table or its error text.
  std::string MontaContratoProcessoLicitatorio(S Titulo, S DataInicial, S DataFinal, S TipoCompra,
                                               S ValorContratoInicial, S ValorContratoFinal, S Fornecedor,
                                               S Contrato, S AnoContrato, S NrProcesso, S AnoProcesso, S UF);
  std::string MontaContratoDespesasOrcamentarias(S Titulo, S AnoProcesso, S NrProcesso);
  std::string MontaContratoAditivosContrato(S Titulo, S Fornecedor, S Contrato, S AnoContrato, S UF,
                                            S SomenteComAnexos);
  // "" when the contract has no works status.
  std::string MontaContratoSituacaoObra(S Titulo, S Contrato, S AnoContrato);
  std::string MontaContratoReajustesContrato(S Titulo, S Fornecedor, S Contrato, S AnoContrato, S SomenteComAnexos);
  std::string MontaContratoRescisaoContrato(S Titulo, S Fornecedor, S Contrato, S AnoContrato);
  // `Fornecedor` is not read.
  std::string MontaContratoSuspensaoContrato(S Titulo, S Fornecedor, S Contrato, S AnoContrato);
  std::string MontaContratoObjeto(S Titulo, S DataInicial, S DataFinal, S TipoCompra, S ValorContratoInicial,
                                  S ValorContratoFinal, S Fornecedor, S Contrato, S AnoContrato, S NrProcesso,
                                  S AnoProcesso);
  // `TpContrato` 3 a purchase authorisation, 4 a service order.
  std::string MontaContratoInstrumentoOUOrdem(S Titulo, S DataInicial, S DataFinal, S TipoCompra,
                                              S ValorContratoInicial, S ValorContratoFinal, S Fornecedor,
                                              S Contrato, S AnoContrato, S NrProcesso, S AnoProcesso,
                                              S TpContrato);
  std::string MontaContratoAnexos(S Titulo, S NrProcesso, S AnoProcesso, S Contrato, S caminhoAplicacao);
  std::string MontaContratoAnexosAditivos(S Titulo, S NrProcesso, S AnoProcesso, S Contrato, S caminhoAplicacao);
};

}  // namespace lumetra
