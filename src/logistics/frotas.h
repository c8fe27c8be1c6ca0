// Frotas: the fleet pages. The paged list of the entity's vehicles (the
// warehouse procedure's rows, filters cleaned and bound). The object holds a
// second connection beside the report state's, for the catalogue's portal
// parameter and the expense entries.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class Frotas : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the vehicles (`itensPorPagina` rows, 0: 100);
  // dates DD/MM/YYYY or "".
  std::string MontaFrotas(S UnidadeGestora, S TipoVeiculo, S Descricao, S DatatAquisicaoInicial,
                          S DatatAquisicaoFinal, S Localizacao, S Placa, S AnoFabricacao, S Situacao,
                          int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo);

  // The card of vehicle `CodigoVeiculo`, followed (when the portal shows
  // fleet expenses) by the box of its 30 newest expenses; for `tipoArquivo`
  // above 0 the export file's path.
  std::string MontaFrotasItens(int32_t CodigoVeiculo, int16_t tipoArquivo);
  // The vehicle's expenses as JSON: at most `nrMovimento` (0: 30), of the
  // types chosen (`ckTodas` 1: 1 to 3; none chosen: all), in the period
  // when both ends are given (DD/MM/YYYY or DDMMYYYY), newest first for
  // `ordenacao` 1.
  std::string GridDespesas(int32_t CodigoVeiculo, int16_t nrMovimento, S dtInicio, S dtFim, int16_t ckAbastecimento,
                           int16_t ckOutrasManutencoes, int16_t ckimpostos, int16_t ckTodas, int16_t ordenacao);

  // The second connection, made on first use.
  Conexao& conexao2();

 private:
  std::shared_ptr<Conexao> conexao2_;
};

}  // namespace lumetra
