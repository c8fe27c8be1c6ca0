// The filter-summary frame and the summary members of the accounting,
// transfer, personnel, stock, asset and fleet pages.
#include "services/filter_summary.h"

#include "core/encoders.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/text_services.h"

namespace lumetra {

// Builds the table of filters shown with a report. Each page function makes a box, adds a label
// and value for each filter that counts as chosen, and returns the finished markup, so the order
// of its tests is the order on the page. The box sets two pairs side by side in a row and keeps
// track of whether the next pair opens or closes one; a last row left half full is completed at
// the end. Values are escaped on their way in, while labels are written as they are. The
// registration at the end offers the page functions to the host.
FilterBox::FilterBox(int span) {
  html_ = "<table id=\"tbFiltros\" style=\"margin-top:10px;margin-bottom:15px;\"><tr class=\"Class_TituloCorFundo\">"
          "<th colspan=\"";
  html_ += std::to_string(span);
  html_ += "\" align=\"center\"><div style=\"text-align:center;\">Filtros Utilizados</div>"
           "<div style=\"float:right;margin-top:-16px;\"><a href=\"javascript:MinMax('MinMaxFiltros', 'tbFiltros');\">"
           "<img id=\"MinMaxFiltros\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>";
}

// The row writer: a label cell and a value cell, opening or closing a row.
void FilterBox::write(std::string_view label, std::string_view escaped_value) {
  // The flag flips after each pair. With three pairs, the first opens a row, the second closes it
  // and the third opens another, which finish() has to complete.
  if (opens_row_) html_ += "<tr class=\"Class_Relatorio\">";
  html_ += "<td width=\"25%\" style=\"white-space: nowrap;font-weight:bold; \" align=\"right\" valign=\"top\">";
  html_ += label;
  html_ += "</td><td width=\"25%\" style=\"white-space: nowrap; \" align=\"left\" valign=\"top\">";
  // Written as it is, so the value must be escaped by now; pair() does that.
  html_ += escaped_value;
  html_ += "</td>";
  if (!opens_row_) html_ += "</tr>";
  opens_row_ = !opens_row_;
}

void FilterBox::pair(std::string_view label, std::string_view value) { write(label, html_escape(value)); }

// Goes straight to write(), because pair() would escape the ampersand and show "&nbsp;" as text.
void FilterBox::filler() { write("&nbsp;", "&nbsp;"); }

void FilterBox::range(std::string_view both_label, std::string_view single_label, std::string_view from,
                      std::string_view to) {
  // Only the end is tested, so callers check the start first. From "1" to "3" gives "1 a 3" under
  // the first label; with no end, "1" stands alone under the second.
  if (!to.empty()) {
    pair(both_label, std::string(from) + " a " + std::string(to));
  } else {
    pair(single_label, from);
  }
}

std::string FilterBox::finish() {
  // An odd number of pairs leaves a row open, and the blank pair closes it before the table ends.
  if (!opens_row_) filler();
  html_ += "</table>";
  // A member is not moved on return unless asked. The box has given its text away after this, so
  // finish() must be the last call and made once.
  return std::move(html_);
}

// Lets codes be compared by value instead of by spelling, so "05" matches 5.
double numeric(const std::string& text) { return to_double(Variant(text)); }

namespace {

std::string or_when(const std::string& value, const char* special, const char* shown) {
  return value == special ? shown : value;
}

// The label of a transfer or travel-expense kind.
const char* expense_kind_label(const std::string& tipo) {
  // The match is exact, including capitals and accents. "DIÁRIAS" gets "Tipo de Despesa", and a
  // kind not listed here falls to the transfer label.
  return tipo == "PASSAGENS" || tipo == "DIÁRIAS" || tipo == "ADIANTAMENTO DE VIAGEM" ? "Tipo de Despesa"
                                                                                        : "Tipo da Transferência";
}

// One name field serves two filters, and the type code picks its label: "0" for the department,
// "1" for the post. Another code writes nothing, even when a name is present.
void lotacao_cargo(FilterBox& box, const std::string& nmLotacaoCargo, const std::string& iTipoLotacaoCargo) {
  if (nmLotacaoCargo.empty()) return;
  if (iTipoLotacaoCargo == "0") box.pair("Lotação do Servidor", nmLotacaoCargo);
  if (iTipoLotacaoCargo == "1") box.pair("Cargo do Servidor", nmLotacaoCargo);
}

}  // namespace

// Most filters appear only when their text is not empty. The tests are independent of each other,
// so a filter left out moves the later ones up by one cell pair and leaves no gap.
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
                                 std::string& OrigemDespesa, std::string& /*FaixaSalarialDE*/,
                                 std::string& CargoBeneficiario) {
  FilterBox box(8);
  if (!Ano.empty()) box.pair("Exercício", or_when(Ano, "-1", "Todos"));
  if (!NomeServidor.empty()) box.pair("Nome do Servidor", NomeServidor);
  if (!NMCargoServidor.empty()) box.pair("Cargo do Servidor", NMCargoServidor);
  if (!NMLotacaoServidor.empty()) box.pair("Lotação do Servidor", NMLotacaoServidor);
  lotacao_cargo(box, nmLotacaoCargo, iTipoLotacaoCargo);
  // "SELECIONE" counts as no choice here, the same as an empty text.
  if (!TipoServidorGP.empty() && TipoServidorGP != "SELECIONE") box.pair("Vínculo", TipoServidorGP);
  if (!UnidadeGP.empty()) box.pair("Unidade", UnidadeGP);
  // A start of ", " also counts as no date. The date range and the month range below are separate
  // tests, so a call that fills both shows both.
  if (!DataInicial.empty() && DataInicial != ", ") box.range("Período", "Data", DataInicial, DataFinal);
  if (!mesInicial.empty()) box.range("Período", "Mês", mesInicial, mesFinal);
  // Page "4" leaves the unit out. This is a text comparison, unlike the numeric page tests further
  // down.
  if (item != "4" && !UnidadeGestora.empty()) box.pair("Unidade Gestora", or_when(UnidadeGestora, "-1", "Todas"));
  if (!ApresentarPorCP.empty()) box.pair("Apresentar Por", ApresentarPorCP);
  if (!TipoEmpenho.empty()) box.pair("Tipos de Empenho", TipoEmpenho);
  if (!TipoMovimento.empty()) box.pair("Tipo Movimento", TipoMovimento);
  if (!EmpenhoFiltro.empty()) box.pair("Empenho", EmpenhoFiltro);
  if (!Categoria.empty()) box.pair("Categoria", Categoria);
  if (!NrCGCCPF.empty()) box.pair("CPF/CNPJ", NrCGCCPF);
  // Upper case is applied before pair() escapes the value; the other way round it would also
  // change the letters of the entities.
  if (!NomeFornecedor.empty()) box.pair("Nome do Fornecedor", ucase(NomeFornecedor));
  if (!OrigemDespesa.empty() && OrigemDespesa != "-1") {
    // Only 1, 2 and 3 have wording; another number adds no pair. "-1" is turned away above, before
    // the conversion.
    double origem = numeric(OrigemDespesa);
    if (origem == 1) box.pair("Origem", "União");
    if (origem == 2) box.pair("Origem", "Estado");
    if (origem == 3) box.pair("Origem", "Outros");
  }
  // The chosen kind supplies the value and also decides its label, so "PASSAGENS" is shown under
  // "Tipo de Despesa".
  if (!TipoDespesa.empty() && TipoDespesa != "SELECIONE") box.pair(expense_kind_label(TipoDespesa), TipoDespesa);
  if (!CargoBeneficiario.empty()) box.pair("Cargo do Beneficiário", ucase(CargoBeneficiario));
  return box.finish();
}

// The personnel version of the summary. It has its own year and month arguments, and a filter
// whose text is empty adds no pair.
std::string MontaFiltroUtilizadoGP(Funcoes&, const std::string& item, const std::string& mesInicial,
                                   const std::string& UnidadeGestora, const std::string& ApresentarPorCP,
                                   std::string& TipoServidorGP, std::string& UnidadeGP, std::string& NomeServidor,
                                   std::string& TipoDespesa, std::string& NMCargoServidor,
                                   std::string& NMLotacaoServidor, std::string& nmLotacaoCargo,
                                   std::string& iTipoLotacaoCargo, std::string& FaixaSalarialDE,
                                   std::string& FaixaSalarialATE, std::string& CargoBeneficiario, std::string& AnoGP,
                                   std::string& MesInicialGP, std::string& MesFinalGP) {
  FilterBox box(8);
  if (!NomeServidor.empty()) box.pair("Nome do Servidor", NomeServidor);
  if (!NMCargoServidor.empty()) box.pair("Cargo do Servidor", NMCargoServidor);
  if (!NMLotacaoServidor.empty()) box.pair("Lotação do Servidor", NMLotacaoServidor);
  lotacao_cargo(box, nmLotacaoCargo, iTipoLotacaoCargo);
  if (!FaixaSalarialDE.empty()) box.pair("Faixa Salarial de", FaixaSalarialDE);
  if (!FaixaSalarialATE.empty()) box.pair("Faixa Salarial de", FaixaSalarialATE);
  if (!TipoServidorGP.empty() && TipoServidorGP != "SELECIONE") box.pair("Vínculo", TipoServidorGP);
  if (!UnidadeGP.empty()) box.pair("Unidade", UnidadeGP);
  // Shown as received, while the two personnel months below are turned into their descriptions.
  if (!mesInicial.empty()) box.pair("Mês", mesInicial);
  if (!AnoGP.empty()) {
    // In this argument "0" is the code for all years, where the other summaries use "-1".
    box.pair("Ano", or_when(AnoGP, "0", "TODOS"));
    // The year and the blank are two pairs, so they leave the row position as it was. If the year
    // opens a row, the blank completes it and the months start on a new one.
    box.filler();
  }
  if (!MesInicialGP.empty()) box.pair("Mês Inicial", RetornaDescricaoMes(Variant(MesInicialGP)));
  if (!MesFinalGP.empty()) box.pair("Mês Final", RetornaDescricaoMes(Variant(MesFinalGP)));
  if (item != "4" && !UnidadeGestora.empty()) box.pair("Unidade Gestora", or_when(UnidadeGestora, "-1", "Todas"));
  // "SELECIONE" is also treated as no choice here, which the general summary does not do for this
  // filter.
  if (!ApresentarPorCP.empty() && ApresentarPorCP != "SELECIONE") box.pair("Apresentar Por", ApresentarPorCP);
  if (!TipoDespesa.empty() && TipoDespesa != "SELECIONE") box.pair(expense_kind_label(TipoDespesa), TipoDespesa);
  if (!CargoBeneficiario.empty()) box.pair("Cargo do Beneficiário", ucase(CargoBeneficiario));
  return box.finish();
}

// The summary for the payment-order page. Its two ranges depend on their start value: an end date
// or end amount given without a start is not shown.
std::string MontaFiltroUtilizadoCP_OrdemCronologica(Funcoes&, const std::string& item, const std::string& Ano,
                                                    const std::string& UnidadeGestora,
                                                    const std::string& DataVencimentoDE,
                                                    const std::string& DataVencimentoATE,
                                                    const std::string& ValorPagamentoDE,
                                                    std::string& ValorPagamentoATE, std::string& SitOrdemCrono,
                                                    std::string& FonteRecursoOrdemCronologica,
                                                    std::string& CodigoAplicacao) {
  FilterBox box(8);
  if (!Ano.empty()) box.pair("Exercício", or_when(Ano, "-1", "Todos"));
  if (!FonteRecursoOrdemCronologica.empty()) box.pair("Fonte de Recurso", FonteRecursoOrdemCronologica);
  if (!CodigoAplicacao.empty()) box.pair("Código de Aplicação", CodigoAplicacao);
  if (!SitOrdemCrono.empty()) {
    // The replacement is 7 characters long, one more than the text it replaces, so the search
    // resumes just after it. In "APagar,APagar" the first match is at 0, the search goes on from 7
    // and the second is found at 8. The edit is made in the argument itself, which is passed by
    // reference.
    for (size_t p = SitOrdemCrono.find("APagar"); p != std::string::npos; p = SitOrdemCrono.find("APagar", p + 7)) {
      SitOrdemCrono.replace(p, 6, "A Pagar");
    }
    box.pair("Situação", SitOrdemCrono);
  }
  if (!DataVencimentoDE.empty()) box.range("Período", "Data", DataVencimentoDE, DataVencimentoATE);
  // "100" and "500" give "100 a 500" under "Valor de"; "100" alone goes under "Valor a partir de".
  if (!ValorPagamentoDE.empty()) box.range("Valor de", "Valor a partir de", ValorPagamentoDE, ValorPagamentoATE);
  if (item != "4" && !UnidadeGestora.empty()) box.pair("Unidade Gestora", or_when(UnidadeGestora, "-1", "Todas"));
  return box.finish();
}

std::string MontaFiltroUtilizadoConvenios(Funcoes&, const std::string&, const std::string& Ano,
                                          const std::string& UnidadeGestora, const std::string& PeriodoDE,
                                          const std::string& PeriodoATE) {
  FilterBox box(8);
  if (!Ano.empty()) box.pair("Exercício", or_when(Ano, "-1", "Todos"));
  if (!PeriodoDE.empty()) box.range("Período", "Data", PeriodoDE, PeriodoATE);
  // Shown whatever the page, as this summary makes no page test.
  if (!UnidadeGestora.empty()) box.pair("Unidade Gestora", or_when(UnidadeGestora, "-1", "Todas"));
  return box.finish();
}

std::string MontaFiltroUtilizadoCM(Funcoes&, const std::string& item, const std::string& Ano,
                                   const std::string& DataInicial, const std::string& DataFinal,
                                   const std::string& UnidadeGestora, const std::string& Almoxarifado,
                                   const std::string& Localizacao, const std::string& Material,
                                   const std::string& TipoMovimento, const std::string& Classificacao) {
  double page = numeric(item);
  FilterBox box(12);
  // These first two pairs are written unconditionally, so an empty year or unit still takes its
  // place, and "-1" is not reworded.
  box.pair("Ano da Vigência", Ano);
  box.pair("Unidade Gestora", UnidadeGestora);
  // Only page 5 shows a period. An empty start or "-1" means there is none.
  if (page == 5 && !DataInicial.empty() && DataInicial != "-1") {
    if (!DataFinal.empty()) {
      // An end left at "SELECIONE" stands for the edge of the year. With both unchosen the text is
      // "Janeiro a Dezembro"; with only the start chosen, it runs from that start to "Dezembro".
      box.pair("Período", or_when(DataInicial, "SELECIONE", "Janeiro") + " a " + or_when(DataFinal, "SELECIONE", "Dezembro"));
    } else {
      box.pair("Data", DataInicial);
    }
  }
  if (!Almoxarifado.empty() && Almoxarifado != "SELECIONE") box.pair("Almoxarifado", Almoxarifado);
  if (!Localizacao.empty()) box.pair("Localização", Localizacao);
  if (!Material.empty()) box.pair("Material", Material);
  if (!TipoMovimento.empty() && TipoMovimento != "SELECIONE") box.pair("Movimento", TipoMovimento);
  if (!Classificacao.empty()) box.pair("Classificação", Classificacao);
  return box.finish();
}

std::string MontaFiltroUtilizadoPP(Funcoes&, const std::string& item, const std::string& UnidadeGestora,
                                   const std::string& DescricaoBem, const std::string& DataInicial,
                                   const std::string& DataFinal, const std::string& Classificacao,
                                   const std::string& Localizacao, const std::string& SituacaoBem,
                                   const std::string& Status, const std::string& TipoIngresso) {
  double page = numeric(item);
  FilterBox box(12);
  box.pair("Unidade Gestora", UnidadeGestora);
  // Only page 6 shows the acquisition range, and a start of "-1" counts as none.
  if (page == 6 && !DataInicial.empty() && DataInicial != "-1") box.range("Aquisição", "Data", DataInicial, DataFinal);
  if (!DescricaoBem.empty()) box.pair("Descrição do Bem", DescricaoBem);
  if (!Classificacao.empty()) box.pair("Classificação", Classificacao);
  if (!Localizacao.empty()) box.pair("Localização", Localizacao);
  // For these three only "SELECIONE" suppresses the pair, so an empty text still adds its label
  // with an empty value.
  if (SituacaoBem != "SELECIONE") box.pair("Tipo do Bem", SituacaoBem);
  if (Status != "SELECIONE") box.pair("Situação", Status);
  if (TipoIngresso != "SELECIONE") box.pair("Tipo Ingresso", TipoIngresso);
  return box.finish();
}

std::string MontaFiltroUtilizadoAF(Funcoes&, const std::string&, const std::string& UnidadeGestora,
                                   const std::string& TipoVeiculo, const std::string& Descricao,
                                   const std::string& DataAquisicaoInicial, const std::string& DataAquisicaoFinal,
                                   const std::string& Localizacao, const std::string& Placa,
                                   const std::string& AnoFabricacao, const std::string& SituacaoOperacional) {
  FilterBox box(12);
  box.pair("Unidade Gestora", UnidadeGestora);
  // The same start test as on the asset page, but with no condition on the page number.
  if (!DataAquisicaoInicial.empty() && DataAquisicaoInicial != "-1") {
    box.range("Aquisição", "Data", DataAquisicaoInicial, DataAquisicaoFinal);
  }
  if (TipoVeiculo != "SELECIONE") box.pair("Tipo do Veiculo", TipoVeiculo);
  if (!Descricao.empty()) box.pair("Descrição", Descricao);
  if (!Localizacao.empty()) box.pair("Localização", Localizacao);
  if (!Placa.empty()) box.pair("Placa", Placa);
  if (!AnoFabricacao.empty()) box.pair("Ano de Fabricação", AnoFabricacao);
  // As with the vehicle type above, an empty text is shown as an empty value; only "SELECIONE"
  // leaves the pair out.
  if (SituacaoOperacional != "SELECIONE") box.pair("Situação", SituacaoOperacional);
  return box.finish();
}

namespace {
hosting::Param a(const char* name) { return hosting::arg(name); }
// Gives an omitted argument the default "", which the page functions read as a filter that was not
// used.
hosting::Param o(const char* name) { return hosting::opt(name, Variant("")); }
}  // namespace

// Each list names the arguments in the order of the function's parameters, so a parameter added or
// moved there must be changed here too. The optional ones are those the functions take by
// non-const reference, and they stand after the required ones.
LUMETRA_REGISTER(Funcoes, 2109) {
  hosting::ClassBuilder<Funcoes>(info)
      .method("MontaFiltroUtilizadoCP_OrdemCronologica", &MontaFiltroUtilizadoCP_OrdemCronologica,
              {a("item"), a("Ano"), a("UnidadeGestora"), a("DataVencimentoDE"), a("DataVencimentoATE"),
               a("ValorPagamentoDE"), o("ValorPagamentoATE"), o("SitOrdemCrono"), o("FonteRecursoOrdemCronologica"),
               o("CodigoAplicacao")})
      .at(20)
      .method("MontaFiltroUtilizadoConvenios", &MontaFiltroUtilizadoConvenios,
              {a("item"), a("Ano"), a("UnidadeGestora"), a("PeriodoDE"), a("PeriodoATE")})
      .at(21)
      .method("MontaFiltroUtilizado", &MontaFiltroUtilizado,
              {a("item"), a("Ano"), a("mesInicial"), a("mesFinal"), a("DataInicial"), a("DataFinal"),
               a("UnidadeGestora"), a("ApresentarPorCP"), a("TipoEmpenho"), a("EmpenhoFiltro"), a("NrCGCCPF"),
               a("NomeFornecedor"), a("Categoria"), o("TipoMovimento"), o("TipoServidorGP"), o("UnidadeGP"),
               o("NomeServidor"), o("TipoDespesa"), o("NMCargoServidor"), o("NMLotacaoServidor"),
               o("nmLotacaoCargo"), o("iTipoLotacaoCargo"), o("OrigemDespesa"), o("FaixaSalarialDE"),
               o("CargoBeneficiario")})
      .at(76)
      .method("MontaFiltroUtilizadoGP", &MontaFiltroUtilizadoGP,
              {a("item"), a("mesInicial"), a("UnidadeGestora"), a("ApresentarPorCP"), o("TipoServidorGP"),
               o("UnidadeGP"), o("NomeServidor"), o("TipoDespesa"), o("NMCargoServidor"), o("NMLotacaoServidor"),
               o("nmLotacaoCargo"), o("iTipoLotacaoCargo"), o("FaixaSalarialDE"), o("FaixaSalarialATE"),
               o("CargoBeneficiario"), o("AnoGP"), o("MesInicialGP"), o("MesFinalGP")})
      .at(77)
      .method("MontaFiltroUtilizadoCM", &MontaFiltroUtilizadoCM,
              {a("item"), a("Ano"), a("DataInicial"), a("DataFinal"), a("UnidadeGestora"), a("Almoxarifado"),
               a("Localizacao"), a("Material"), a("TipoMovimento"), a("Classificacao")})
      .at(78)
      .method("MontaFiltroUtilizadoPP", &MontaFiltroUtilizadoPP,
              {a("item"), a("UnidadeGestora"), a("DescricaoBem"), a("DataInicial"), a("DataFinal"),
               a("Classificacao"), a("Localizacao"), a("SituacaoBem"), a("Status"), a("TipoIngresso")})
      .at(79)
      .method("MontaFiltroUtilizadoAF", &MontaFiltroUtilizadoAF,
              {a("item"), a("UnidadeGestora"), a("TipoVeiculo"), a("Descricao"), a("DataAquisicaoInicial"),
               a("DataAquisicaoFinal"), a("Localizacao"), a("Placa"), a("AnoFabricacao"),
               a("SituacaoOperacional")})
      .at(80);
}

}  // namespace lumetra
