// CPDespesaAcao: expense of a period by government action, in three
// drill-down levels: the destinations of the actions (special operations,
// projects, activities), the projects or activities of one destination, and
// the natures of expense within one of them. Each level is a level page (see
// level_page.h); rows of the last level lead to the creditors of the view.
// The class also carries the payment-order schedule (its own file) and the
// open-data extracts, which live with their subsystem.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "expense/expense_report.h"

namespace lumetra {

class CPDespesaAcao : public ExpenseReport {
 public:
  // The payment-order schedule (ordem_cronologica.cpp): payment orders by
  // resource source and date, the optional columns switched by the
  // catalogue's financial parameters, 50 rows a page or every row exported.
  std::string Gera_Despesas_Ordem_Cronologica_Cronograma(const std::string& UnidadeGestora,
                                                         const std::string& DtVencimentoInicial,
                                                         const std::string& DtVencimentoFinal,
                                                         const std::string& ValorInicial,
                                                         const std::string& ValorFinal, const std::string& Situacao,
                                                         const std::string& FonteRecurso,
                                                         const std::string& CodigoAplicacao,
                                                         int16_t numeroPaginaAtual, int16_t tipoArquivo);
  // Level 1: one row per destination, linking with "&dest=".
  std::string MontaDespesaAcaoDestino(const std::string& Ano, const std::string& mesInicial,
                                      const std::string& mesFinal, const std::string& UnidadeGestora,
                                      const std::string& UsaDepartamento, int16_t tipoArquivo);
  // Level 2: the projects or activities of `Destino`, linking with
  // "&projeto="; its links carry no year.
  std::string MontaDespesaAcaoProjeto(const std::string& Ano, const std::string& mesInicial,
                                      const std::string& mesFinal, const std::string& UnidadeGestora,
                                      const std::string& Destino, const std::string& UsaDepartamento,
                                      int16_t tipoArquivo);
  // Level 3: the natures of expense of one project or activity, linking with
  // "&categoria=".
  std::string MontaDespesaAcaoCatEconomica(const std::string& Ano, const std::string& mesInicial,
                                           const std::string& mesFinal, const std::string& UnidadeGestora,
                                           const std::string& Destino, const std::string& Projeto,
                                           const std::string& UsaDepartamento, int16_t tipoArquivo);
};

}  // namespace lumetra
