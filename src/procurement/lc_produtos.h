// LCProdutos: the products of the procurement area. The paged product list
// with each product's total quantity and value, one row per product linking
// to its page; the product page lists the contracts that bought it, a
// supplier's further contracts of one process folded into the row before.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class LCProdutos : public ReportObject {
 public:
  using S = const std::string&;

  // Page `numeroPaginaAtual` of the products that match the filters
  // (`itensPorPagina` rows, 0: 100) with a totals row; for `tipoArquivo`
  // above 0 the export file's full path. No rows: the empty-result table,
  // for an export too.
  std::string MontaProdutos(S DataInicial, S DataFinal, int16_t AnoVigencia, int16_t UnidadeGestora,
                            S DescricaoProduto, S TipoMaterial, int16_t numeroPaginaAtual, S codigoHistorico,
                            int32_t itensPorPagina, int16_t tipoArquivo);

  // The contracts that bought product `Produto` between the dates; for
  // `tipoArquivo` above 0 the export file's full path (kinds 1 and 3 write
  // the numbers as text formulas). `UnidadeGestoraLC` is not read.
  std::string MontaProdutoItens(int16_t UnidadeGestoraLC, int16_t layoutCPF, int16_t layoutCNPJ, S DataInicial,
                                S DataFinal, S Produto, int16_t tipoArquivo);
};

}  // namespace lumetra
