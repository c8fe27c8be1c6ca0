// The daily-expense list: the commitments a warehouse procedure returns for
// the visitor's filters, by movement day, on the paged-list walker, with the
// subtotal accumulator's day, month and period rows when no month is given;
// each row opens its commitment page. The daily movement and the direct
// purchases are one list with a profile each (title, columns, liquidation
// switch, last parameters, empty result, note). In order it
//   1. opens the connection, sets the thread's items per page (0 means 100)
//      and turns each empty filter into "-1" (no trimming);
//   2. runs up_CP_Credores_Empenhos_Diarias (Ano up to 2012) or its _NBCASP
//      twin, every value bound;
//   3. with no row answers the profile's empty result;
//   4. builds the columns (the liquidation column from AnoDiario 2013 and the
//      command entry, where the profile has the switch), walks and renders.
// Any failure is "Um Erro Ocorreu: Credor - " with its number and text; the
// connection is closed on every exit.
//
// The forwarders hand the creditor list and the commitment page to a fresh
// CPCredores with the caller's properties.
//
// Thread safety: a call uses its own values, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/hosting/bind.h"
#include "services/report_object.h"

namespace lumetra {

// What sets the two lists apart.
struct DailyProfile {
  const char* title;
  bool direct_purchases;  // seven fixed columns, one amount, the justification
  bool liquidation_switch;
  bool empty_export_is_end;  // an export without rows answers "fimarquivo"
  const char* note_columns;  // the negative-values note's columns
};

extern const DailyProfile kDailyMovement;
extern const DailyProfile kDirectPurchases;

// The values of one call, as the host passes them.
struct DailyCall {
  std::string Ano, AnoDiario, mesInicial, mesFinal, UnidadeGestora, Fornecedor, DataInicial, DataFinal,
      TipoEmpenho, NomeFornecedor, NrCGCCPF, Empenho, Categoria, UsaDepartamento;
  int32_t numeroPaginaAtual = 1;
  std::string codigoHistorico;
  int32_t itensPorPagina = 0;
  int16_t tipoArquivo = 0;
  std::string IdSituacaoEmergencia = "-1";  // the daily list's last argument
  int16_t FlagJustificativa = -1;           // the direct purchases' last argument
};

// The list's text: HTML, an export file's path, "fimarquivo" or the error text.
std::string render_daily_list(ReportObject& report, const DailyProfile& profile, DailyCall call);

// The creditor list of CPCredores for the daily screens.
std::string daily_creditor_list(const ReportObject& report, int16_t layoutCPF, int16_t layoutCNPJ,
                                std::string UnidadeGestora, std::string NomeFornecedor, std::string CNPJFornecedor,
                                std::string Empenho, std::string DataInicial, std::string DataFinal,
                                const std::string& TipoEmpenho, const std::string& UsaDepartamento,
                                int16_t numeroPaginaAtual, const std::string& codigoHistorico, const std::string& Ano,
                                int16_t tipoArquivo);

// The commitment page of CPCredores, `carCD` 1 with the direct purchases' screens.
std::string daily_commitment_page(const ReportObject& report, int16_t layoutCPF, int16_t layoutCNPJ,
                                  const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                                  const std::string& UnGestora, const std::string& Empenho,
                                  const std::string& AnoEmissao, const std::string& TipoEmpenho,
                                  const std::string& DataInicial, const std::string& DataFinal, int16_t tipoArquivo,
                                  int16_t carCD);

// Registers the three members the daily movement and the direct purchases
// share, at their interface positions: the creditor list (6), the list (7),
// whose last optional argument `last` is each class's own, and the
// commitment page (8).
template <class C> void register_daily_members(hosting::ClassBuilder<C>& b, hosting::Param last) {
  using hosting::arg;
  b.method("MontaFornecedorUGEmpenhoDiaria", &C::MontaFornecedorUGEmpenhoDiaria,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("UnidadeGestora"), arg("NomeFornecedor"), arg("CNPJFornecedor"),
            arg("Empenho"), arg("DataInicial"), arg("DataFinal"), arg("TipoEmpenho"), arg("UsaDepartamento"),
            arg("numeroPaginaAtual"), arg("codigoHistorico"), arg("Ano"), arg("tipoArquivo")})
      .at(6);
  b.method("MontaCredoresFornecedorUGEmpenhoDiaria", &C::MontaCredoresFornecedorUGEmpenhoDiaria,
           {arg("Ano"), arg("AnoDiario"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("Fornecedor"),
            arg("DataInicial"), arg("DataFinal"), arg("TipoEmpenho"), arg("NomeFornecedor"), arg("NrCGCCPF"),
            arg("Empenho"), arg("Categoria"), arg("UsaDepartamento"), arg("numeroPaginaAtual"),
            arg("codigoHistorico"), arg("itensPorPagina"), arg("tipoArquivo"), std::move(last)})
      .at(7);
  b.method("MontaDetalhesCredoresDiaria", &C::MontaDetalhesCredoresDiaria,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnGestora"),
            arg("Empenho"), arg("AnoEmissao"), arg("TipoEmpenho"), arg("DataInicial"), arg("DataFinal"),
            arg("tipoArquivo")})
      .at(8);
}

}  // namespace lumetra
