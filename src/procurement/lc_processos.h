// LCProcessos: the tender processes. The paged list of the processes that
// match the visitor's filters, one row per process linking to its detail
// page, or the same page in a temporary export file; the detail page of one
// process and its sections, each a member the host may call alone. The
// object keeps the contract list its contracts section fills for the
// sections of the contracts' events.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/variant/variant.h"
#include "procurement/contract_list.h"
#include "services/report_object.h"

namespace lumetra {

class LCProcessos : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the processes, `itensPorPagina` rows a page
  // (0: 100); for `tipoArquivo` 1 to 5 the export file's full path;
  // "fimarquivo" for an export without rows. Blank filters are not applied.
  std::string MontaProcessos(int16_t AnoVigencia, S UnidadeGestora, S DataInicial, S DataFinal, S DataFiltro,
                             S Objeto, S NumeroProcesso, S NrAnoProcesso, S NumeroModalidade, S SomenteComAnexos,
                             S TipoModalidade, S TipoLicitacao, int16_t numeroPaginaAtual, S codigoHistorico,
                             S situacaoProcesso, S TipoLicitacaoCredenciamento, S TipoLicitacaoCarona,
                             S TipoLicitacaoChamamento, int32_t itensPorPagina, int16_t tipoArquivo, S Orgao,
                             int16_t IdSituacaoEmergencia);

  // Sections of a process's page. Each opens and closes its own connection
  // and returns its table, or its error text.
  // The notice: criterion, execution term, justification, opening date and hour.
  std::string MontaProcessoInformacoesEdital(S Titulo, S strAnoProcesso, S strNrProcesso);
  // The winning proposals, with the totals of their amounts.
  std::string MontaProcessoVencedores(S Titulo, S NrProcesso, S AnoProcesso);
  // The bids per lot and item, each row linking to its bid history.
  std::string MontaConsultaLances(S Titulo, S NrProcesso, S AnoProcesso);
  // The bids of one lot and item; "Sem Lances" text without any.
  std::string MontaConsultaHistoricoLances(S Titulo, S NrProcesso, S AnoProcesso, S nrLote, S NrItem);
  // The suppliers that took part.
  std::string MontaProcessoParticipantes(S Titulo, S NrProcesso, S AnoProcesso);
  // The classification of the proposals, per lot when the process was made
  // in lots, else per item.
  std::string MontaProcessoFornecClassificados(S Titulo, S NrProcesso, S AnoProcesso);
  // The disqualified suppliers and why.
  std::string MontaProcessoFornecDesclassificados(S Titulo, S NrProcesso, S AnoProcesso);

  // The process page and its contract sections. Each section returns its
  // table or its own error text.
  // The page of process NrProcesso/AnoProcesso: its sections in one cell
  // (TipoLicitacao "1024" leaves out the budget); for `tipoArquivo` 1 to 5
  // the export file's full path. BancoDados is not read.
  std::string MontaProcessoItens(S AnoProcesso, S NrProcesso, S BancoDados, S TipoLicitacao, int16_t tipoArquivo);
  // The process's contractual instruments; the shown contracts join the
  // contract list. Kinds 1 and 3 write the numbers as text formulas.
  std::string MontaProcessoContratosProcessos(S Titulo, S AnoProcesso, S NrProcesso, int16_t tipoArquivo);
  // The amendments of the listed contracts; UF "MG" or "PR" adds its columns.
  std::string MontaProcessoAditivos(S Titulo, S UF);
  // The price adjustments of the listed contracts.
  std::string MontaProcessoReajustesContrato(S Titulo);
  // The rescissions of the listed contracts.
  std::string MontaProcessoRescisaoContrato(S Titulo);
  // The suspensions and cancellations of the listed contracts.
  std::string MontaProcessoSuspensaoContrato(S Titulo);
  // The budget allocations the process draws on.
  std::string MontaProcessoDespesasOrcamentarias(S Titulo, S AnoProcesso, S NrProcesso);
  // The process's own documents, linked into the upload folder of the web
  // folder of `caminhoAplicacao` (the argument).
  std::string MontaProcessoAnexos(S Titulo, S NrProcesso, S AnoProcesso, S caminhoAplicacao);

  // The contract list (read by tests and the host's own checks).
  const ContractList& contratos() const { return contratos_; }

 private:
  ContractList contratos_;
};

// A supplier's tax number in the sections of a process: a text of digits
// only takes the company pattern "00.000.000/0000-00" when longer than 11,
// else the person pattern "000.000.000-00", zeros padded in front (digits
// beyond the pattern go in front); Null shows " - ", any other text as it is.
std::string process_tax_number(const Variant& nr_CGCCPF);

}  // namespace lumetra
