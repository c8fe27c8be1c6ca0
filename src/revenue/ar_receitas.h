// ARReceitas: the tax revenue of a year in four drill-down steps: by month,
// one month by accounting type (100 rows a page), one accounting type by
// load type (collected, assessed, deducted), and one load type by tax. Each
// step is a drill page (see drill_page.h); the steps pass the year, month,
// accounting type and load type on only through their links.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

class ARReceitas : public ReportObject {
 public:
  // The months of `Ano`: assessed, collected and deducted amounts, each the
  // sum of the exercise, overdue-debt and judicial parts; rows link with "&mes=".
  std::string MontaReceitasPeriodo(const std::string& Ano);
  // The accounting types of one month, page `numeroPaginaAtual` (from 1) of
  // 100 rows; rows link with "&tpmov=" and "&numpaghist=".
  std::string MontaReceitasTipoContabil(const std::string& Ano, int16_t Mes, int16_t numeroPaginaAtual,
                                        const std::string& codigoHistorico);
  // The load types of one month and accounting type, each with its own three
  // parts; rows link with "&tpcarga=".
  std::string MontaReceitasSituacao(const std::string& Ano, const std::string& Mes, const std::string& TipoContabil);
  // The taxes of load type 1 (collected), 2 (assessed) and 3 (deducted).
  std::string MontaReceitasArrecadadasTributos(const std::string& Ano, const std::string& Mes,
                                               const std::string& TipoContabil);
  std::string MontaReceitasLancadasTributos(const std::string& Ano, const std::string& Mes,
                                            const std::string& TipoContabil);
  std::string MontaReceitasDeduzidasTributos(const std::string& Ano, const std::string& Mes,
                                             const std::string& TipoContabil);

 private:
  std::string MontaReceitasTipoTributo(int16_t tipoCarga, const std::string& Ano, const std::string& Mes,
                                       const std::string& TipoContabil);
};

}  // namespace lumetra
