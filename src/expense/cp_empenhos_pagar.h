// CPEmpenhosPagar: the commitments payable. The list groups the amounts
// payable per supplier by due date (a group header, captions, the suppliers,
// the day's total; a grand total at the end), each supplier line opening the
// detail: the commitments behind that line for one due date, under a small
// history box naming the date, the supplier and the amount.
//
// Both return their text; a failure comes back as "Um Erro Ocorreu: Credor - ",
// the number, " - " and the description, and the connection is closed on
// every exit.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <string>

#include "services/report_object.h"

namespace lumetra {

class CPEmpenhosPagar : public ReportObject {
 public:
  // The list: HTML, an export file's path (tipoArquivo above 0) or the
  // empty-result table. `Ano` is not used.
  std::string MontaEmpenhosPagar(const std::string& Ano, const std::string& DataInicial,
                                 const std::string& DataFinal, const std::string& UnidadeGestora,
                                 const Variant& tipoArquivo, const std::string& NomeFornecedor,
                                 const std::string& NrCGCCPF);
  // The detail of one supplier and due date (`DataFiltro` as the list's link
  // writes it): the box and the table for tipoArquivo 0, the table alone
  // below 0, an export file's path above 0.
  std::string MontaEmpenhosPagarDetalhe(const std::string& Ano, const std::string& DataInicial,
                                        const std::string& DataFinal, const std::string& DataFiltro,
                                        const std::string& UnidadeGestora, const std::string& Fornecedor,
                                        const Variant& tipoArquivo);
};

}  // namespace lumetra
