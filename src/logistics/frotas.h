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

  // The second connection, made on first use.
  Conexao& conexao2();

 private:
  std::shared_ptr<Conexao> conexao2_;
};

}  // namespace lumetra
