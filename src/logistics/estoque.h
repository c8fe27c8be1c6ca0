// Estoque: the warehouse stock pages. The balance of each material over a
// month range (before, in, out, now), the movements of one material with the
// explanatory note, a movement's card, the pending-requisition flag that
// decides how a current balance is shown, the federation units of the
// supplier contracts, and the class's own copy of the query runner.
//
// Thread safety: an object is used on the thread that created it; the
// movements page pages by the size the last list left on that thread.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class Estoque : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the balances of year `AnoVigencia`
  // (`itensPorPagina` rows, 0: 100); for `tipoArquivo` above 0 the export
  // file's full path. "" or "9999" units, "" or "-1" operations: all.
  std::string MontaEstoque(S AnoVigencia, S UnidadeGestora, S MesMovimentoInicial, S MesMovimentoFinal,
                           S Almoxarifado, S Localizacao, S Material, S TipoMovimento, S Classificacao,
                           int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo);
  // The federation units of the contract items of `database`, as JSON.
  std::string ConsultaAlmoxarifado(S database);
  // The movements of `cd_material`, paged by the thread's page size.
  std::string MontaEstoqueItens(S cd_material, int16_t numeroPaginaAtual, S MesMovimentoInicial,
                                S MesMovimentoFinal, S Almoxarifado, int16_t tipoArquivo, S cdTipoOperacao,
                                S anoExercicio);
  // The card of movement `idMovimento` at location `idLocalFisico` ("" any);
  // "" when there is none; for `tipoArquivo` above 0 the export file's path.
  std::string MontaEstoqueDetalhes(S idMovimento, S idLocalFisico, int16_t tipoArquivo);
  // The note under the movements.
  std::string MontaTextoExplicativoEstoque();
  // Whether "inRequisicaoPendente" is set; False on any failure.
  bool RequisicaoPendente();
};

}  // namespace lumetra
