// The "Filtros Utilizados" box that frames every report page: the visitor's
// filters as label and value pairs, two pairs to a row, under a title row
// whose button calls the page script MinMax. One frame (FilterBox) serves
// every summary member of Funcoes; each member only says which pairs it
// shows. Values come from the visitor and are HTML-escaped as they are
// written; labels are the component's own.
//
// Not thread-safe; one box per call. The members read no database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/funcoes.h"

namespace lumetra {

class FilterBox {
 public:
  // A box whose title cell spans `span` columns (8 or 12).
  explicit FilterBox(int span);
  // One pair; `value` is escaped. The first, third, ... pair open a row.
  void pair(std::string_view label, std::string_view value);
  // The pair "&nbsp;" / "&nbsp;" (flips the row state like any pair).
  void filler();
  // A range pair: "from a to" under `both_label` when `to` is not empty,
  // else `from` alone under `single_label`.
  void range(std::string_view both_label, std::string_view single_label, std::string_view from, std::string_view to);
  // Closes an open row with the filler and the table; the box's HTML.
  std::string finish();

 private:
  void write(std::string_view label, std::string_view escaped_value);
  std::string html_;
  bool opens_row_ = true;
};

// The number a text stands for, as the host language converts it ("05" is
// 5); error 13 for a text that is not a number.
double numeric(const std::string& text);

// The accounting, transfer and personnel pages.
std::string MontaFiltroUtilizado(Funcoes&, const std::string& item, const std::string& Ano,
                                 const std::string& mesInicial, const std::string& mesFinal,
                                 const std::string& DataInicial, const std::string& DataFinal,
                                 const std::string& UnidadeGestora, const std::string& ApresentarPorCP,
                                 const std::string& TipoEmpenho, const std::string& EmpenhoFiltro,
                                 const std::string& NrCGCCPF, const std::string& NomeFornecedor,
                                 const std::string& Categoria, std::string& TipoMovimento, std::string& TipoServidorGP,
                                 std::string& UnidadeGP, std::string& NomeServidor, std::string& TipoDespesa,
                                 std::string& NMCargoServidor, std::string& NMLotacaoServidor,
                                 std::string& nmLotacaoCargo, std::string& iTipoLotacaoCargo,
                                 std::string& OrigemDespesa, std::string& FaixaSalarialDE,
                                 std::string& CargoBeneficiario);
// The personnel pages.
std::string MontaFiltroUtilizadoGP(Funcoes&, const std::string& item, const std::string& mesInicial,
                                   const std::string& UnidadeGestora, const std::string& ApresentarPorCP,
                                   std::string& TipoServidorGP, std::string& UnidadeGP, std::string& NomeServidor,
                                   std::string& TipoDespesa, std::string& NMCargoServidor,
                                   std::string& NMLotacaoServidor, std::string& nmLotacaoCargo,
                                   std::string& iTipoLotacaoCargo, std::string& FaixaSalarialDE,
                                   std::string& FaixaSalarialATE, std::string& CargoBeneficiario, std::string& AnoGP,
                                   std::string& MesInicialGP, std::string& MesFinalGP);
// The chronological payment-order schedule. "APagar" in SitOrdemCrono
// becomes "A Pagar", in the caller's argument too.
std::string MontaFiltroUtilizadoCP_OrdemCronologica(Funcoes&, const std::string& item, const std::string& Ano,
                                                    const std::string& UnidadeGestora,
                                                    const std::string& DataVencimentoDE,
                                                    const std::string& DataVencimentoATE,
                                                    const std::string& ValorPagamentoDE,
                                                    std::string& ValorPagamentoATE, std::string& SitOrdemCrono,
                                                    std::string& FonteRecursoOrdemCronologica,
                                                    std::string& CodigoAplicacao);
// The agreements pages.
std::string MontaFiltroUtilizadoConvenios(Funcoes&, const std::string& item, const std::string& Ano,
                                          const std::string& UnidadeGestora, const std::string& PeriodoDE,
                                          const std::string& PeriodoATE);
// Warehouse stock.
std::string MontaFiltroUtilizadoCM(Funcoes&, const std::string& item, const std::string& Ano,
                                   const std::string& DataInicial, const std::string& DataFinal,
                                   const std::string& UnidadeGestora, const std::string& Almoxarifado,
                                   const std::string& Localizacao, const std::string& Material,
                                   const std::string& TipoMovimento, const std::string& Classificacao);
// Fixed assets.
std::string MontaFiltroUtilizadoPP(Funcoes&, const std::string& item, const std::string& UnidadeGestora,
                                   const std::string& DescricaoBem, const std::string& DataInicial,
                                   const std::string& DataFinal, const std::string& Classificacao,
                                   const std::string& Localizacao, const std::string& SituacaoBem,
                                   const std::string& Status, const std::string& TipoIngresso);
// The vehicle fleet.
std::string MontaFiltroUtilizadoAF(Funcoes&, const std::string& item, const std::string& UnidadeGestora,
                                   const std::string& TipoVeiculo, const std::string& Descricao,
                                   const std::string& DataAquisicaoInicial, const std::string& DataAquisicaoFinal,
                                   const std::string& Localizacao, const std::string& Placa,
                                   const std::string& AnoFabricacao, const std::string& SituacaoOperacional);

// The contract, tender-process, supplier and product lists (item 1 to 4).
std::string MontaFiltroUtilizadoLC(
    Funcoes&, const std::string& item, const std::string& DataInicial, const std::string& DataFinal,
    const std::string& NomeFornecedor, const std::string& NrCGCCPF, const std::string& ValorContratoInicial,
    const std::string& ValorContratoFinal, const std::string& TipoContrato, const std::string& SomenteContratos,
    const std::string& DataFiltro, const std::string& Objeto, const std::string& NumeroContrato,
    const std::string& AnoContrato, const std::string& NumeroProcesso, const std::string& AnoProcesso,
    const std::string& ComAnexos, const std::string& TipoModalidade, const std::string& TipoLicitacao,
    const std::string& Estado, const std::string& Municipio, const std::string& PorteEmpresa,
    const std::string& Classificacao, const std::string& DescricaoProduto, const std::string& UnidadeGestoraLC,
    const std::string& AnoVigenciaLC, const std::string& SituacaoProcessoLC, const std::string& InstrumentoContratual,
    const std::string& SomenteComAnexos, const std::string& OrgaoLC);
// The tender-process list with its three modality switches.
std::string MontaFiltroUtilizadoLC_Licitacoes(
    Funcoes&, const std::string& item, const std::string& DataInicial, const std::string& DataFinal,
    const std::string& SomenteContratos, const std::string& DataFiltro, const std::string& Objeto,
    const std::string& NumeroProcesso, const std::string& NumeroModalidade, const std::string& AnoProcesso,
    const std::string& ComAnexos, const std::string& TipoModalidade, const std::string& TipoLicitacao,
    const std::string& Classificacao, const std::string& UnidadeGestoraLC, const std::string& AnoVigenciaLC,
    const std::string& SituacaoProcessoLC, const std::string& InstrumentoContratual,
    const std::string& TipoLicitacaoCredenciamento, const std::string& TipoLicitacaoCarona,
    const std::string& TipoLicitacaoChamamento, const std::string& SomenteComAnexos, const std::string& OrgaoLC);

}  // namespace lumetra
