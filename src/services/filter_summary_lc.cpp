// The filter summaries of the procurement and contract pages. Several
// filters arrive as bit sets (the ticked entries of a multiple-choice
// control); each is described once, as a table, and decoded by one routine.
#include <initializer_list>
#include <vector>

#include "platform/hosting/bind.h"
#include "services/filter_summary.h"
#include "platform/variant/text_functions.h"

namespace lumetra {

namespace {

// Builds the filter boxes of the contract, tender-process, supplier and product pages. Both public
// members turn `item` into a page number, let common_start write the pairs they share, add the
// pairs of that page and return box.finish(), so the order of the calls is the order on screen. A
// multiple-choice filter arrives as one number: decode compares it with the set's all_values
// first, and only then tests it bit by bit against the entries. The tables are constant and each
// call has its own FilterBox, so no state passes from one call to the next.
struct BitSet {
  std::vector<std::pair<int32_t, const char*>> entries;  // ascending bits
  // Compared with the whole number before any bit is tested. It is a list because several numbers
  // can mean "everything": the sum of the entries, 0, or sums that leave some entries out.
  std::vector<double> all_values;                         // shown as `all_text`
  const char* all_text;
};

// The nine bits add up to 511. Here 0, nothing ticked, also reads "Todas".
const BitSet kModalidade{{{1, "Concorrência"},
                          {2, "Concurso"},
                          {4, "Convite"},
                          {8, "Dispensável"},
                          {16, "Inexigível"},
                          {32, "Leilão"},
                          {64, "Pregão Eletrônico"},
                          {128, "Pregão"},
                          {256, "Tomada de Preço"}},
                         {511, 0},
                         "Todas"};
// Copies the entries of kModalidade, so it must stay defined after it: objects in one source file
// are initialised in order of definition. 0 is not an "all" value here; it decodes to an empty
// text, to which MontaFiltroUtilizadoLC_Licitacoes can still add its three switches.
const BitSet kModalidadeLicitacoes{kModalidade.entries, {511}, "Todas"};
// The "all" values are partial sums, not the full 4095: 1019 is bits 1 to 512 without 4, 2043 adds
// 1024 to that, 3067 adds 2048 instead, and 2619 is 1 + 2 + 8 + 16 + 32 + 512 + 2048. A new entry
// needs its sums reconsidered too.
const BitSet kFinalidade{{{1, "Compra"},
                          {2, "Concessão"},
                          {4, "Concurso"},
                          {8, "Obra"},
                          {16, "Serviço"},
                          {32, "Serviço de Engenharia"},
                          {64, "Concurso - Trabalho Técnico"},
                          {128, "Concurso - Trabalho Científico"},
                          {256, "Concurso - Trabalho Artístico"},
                          {512, "Alienação de Bens"},
                          {1024, "Credenciamento"},
                          {2048, "Permissão"}},
                         {0, 1019, 2043, 2619, 3067},
                         "Todas"};
// Two more sums count as "all" here: 5115 is 4096 + 1019 and 7163 is 4096 + 3067. 4096 has no
// entry, so in any other sum that bit adds no name.
const BitSet kFinalidadeLicitacoes{kFinalidade.entries, {0, 1019, 2043, 2619, 3067, 5115, 7163}, "Todas"};
// The bits differ from those of kFinalidade (4 is "Obra" here, "Concurso" there), so the two
// tables can't stand in for each other. 255 is the sum of 1 to 128, and 2303 adds 2048.
const BitSet kTipoContrato{{{1, "Compra"},
                            {2, "Concessão"},
                            {4, "Obra"},
                            {8, "Serviço"},
                            {16, "Serviço de Engenharia"},
                            {32, "Concurso - Trabalho Técnico"},
                            {64, "Concurso - Trabalho Científico"},
                            {128, "Concurso - Trabalho Artístico"},
                            {2048, "Permissão"}},
                           {0, 255, 2303},
                           "Todos"};
const BitSet kSituacaoContrato{
    {{1, "Ativos"}, {2, "Com Aditivos"}, {4, "Com Reajustes"}, {8, "Rescindidos"}, {16, "Suspensos/Cancelados"}},
    {0, 31},
    "Todos"};
const BitSet kInstrumento{
    {{1, "Contrato"}, {2, "Carta Contrato"}, {4, "Autorização de Compras"}, {8, "Ordem Execução de Serviço"}},
    {0, 15},
    "Todos"};
const BitSet kPorte{{{1, "Micro Empresa"}, {2, "Pequeno Porte"}, {4, "Não Especificado"}}, {0, 7}, "Todas"};
const BitSet kClassificacao{{{1, "Material de Consumo"}, {2, "Bens Patrimoniais"}, {4, "Obras e Serviços"}},
                            {0, 7},
                            "Todas"};

// The separator goes in only when `out` already holds a name, so the first name gets no leading
// comma, whichever entry it comes from.
void append_name(std::string& out, std::string_view name) {
  if (!out.empty()) out += ", ";
  out += name;
}

// The names of the ticked entries, or the set's "all" text. `all` is set
// when the value was one of the values that mean every entry.
std::string decode(const BitSet& set, const std::string& text, bool* all = nullptr) {
  // Raises error 13 for a text that is not a number, which is why the callers test for an empty
  // text before they decode.
  double n = numeric(text);
  for (double v : set.all_values) {
    if (n == v) {
      // Only ever set to true, never reset, so the caller has to start it at false.
      if (all) *all = true;
      return set.all_text;
    }
  }
  // With kModalidade, "5" is 1 + 4 and gives "Concorrência, Convite". Bits without an entry are
  // passed over, so "8" in kPorte gives an empty text.
  int32_t bits = to_int32(Variant(text));
  std::string out;
  for (const auto& [bit, name] : set.entries) {
    if (bits & bit) append_name(out, name);
  }
  return out;
}

// The pairs both boxes start with: year, unit, body, period, date field.
void common_start(FilterBox& box, double page, const std::string& AnoVigenciaLC, const std::string& UnidadeGestoraLC,
                  const std::string& OrgaoLC, const std::string& DataInicial, const std::string& DataFinal,
                  const std::string& DataFiltro) {
  box.pair("Ano da Vigência", AnoVigenciaLC);
  box.pair("Unidade Gestora", UnidadeGestoraLC);
  if (!OrgaoLC.empty()) box.pair("Órgão", OrgaoLC);
  // Page 3, the suppliers, has no period. Without a start date the whole block is left out, the
  // date field included, even when an end date came.
  if (page != 3 && !DataInicial.empty()) {
    // "-1" is the mark for no limit. It must be caught before range(), which would print it as a
    // date.
    if (DataInicial == "-1") {
      box.pair("Período", "Todos");
    } else {
      box.range("Período", "Data", DataInicial, DataFinal);
    }
    if (page == 2 && DataFiltro != "-1") box.pair("Data para Filtro", DataFiltro);
  }
}

// The emptiness test comes first so that numeric never sees an empty text. The comparison is by
// value, so "01" counts as one as well.
bool numerically_one(const std::string& text) { return !text.empty() && numeric(text) == 1; }

std::string number_year(const std::string& number, const std::string& year) { return number + "/" + year; }

}  // namespace

// Pages 1 to 4 are contracts, tender processes, suppliers and products; another number leaves just
// the common pairs. Values go to the box as they came, because FilterBox does the escaping;
// escaping here would do it twice.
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
    const std::string& SomenteComAnexos, const std::string& OrgaoLC) {
  // Read as a number, so "02" selects page 2 just as "2" does. A text that is not a number ends
  // the call with error 13 before the box exists.
  double page = numeric(item);
  FilterBox box(12);
  common_start(box, page, AnoVigenciaLC, UnidadeGestoraLC, OrgaoLC, DataInicial, DataFinal, DataFiltro);
  if (page == 1) {
    // Number and year are shown only together: "12" and "2020" give "12/2020", and either one
    // alone shows nothing.
    if (!NumeroContrato.empty() && !AnoContrato.empty()) {
      box.pair("Número/Ano Contrato", number_year(NumeroContrato, AnoContrato));
    }
    // The case with both limits must be tested first, since each later branch assumes that the
    // other limit is empty. "100" and "500" give "Entre R$ 100 e R$ 500"; the amounts are printed
    // as typed, without number formatting.
    if (!ValorContratoInicial.empty() && !ValorContratoFinal.empty()) {
      box.pair("Valor do Contrato", "Entre R$ " + ValorContratoInicial + " e R$ " + ValorContratoFinal);
    } else if (!ValorContratoInicial.empty()) {
      box.pair("Valor do Contrato Acima De", "R$ " + ValorContratoInicial);
    } else if (!ValorContratoFinal.empty()) {
      box.pair("Valor do Contrato Abaixo De", "R$ " + ValorContratoFinal);
    }
    if (!TipoContrato.empty()) box.pair("Tipo do Contrato", decode(kTipoContrato, TipoContrato));
    if (!SomenteContratos.empty()) box.pair("Contratos Com", decode(kSituacaoContrato, SomenteContratos));
    if (!InstrumentoContratual.empty()) {
      box.pair("Instrumento Contratual", decode(kInstrumento, InstrumentoContratual));
    }
    // A comparison of texts: whatever is not exactly "0" shows the pair, an empty text included.
    // Page 2 tests ComAnexos by value instead.
    if (SomenteComAnexos != "0") box.pair("Somente com Anexos", "Sim");
  }
  // Shared by two pages and placed between their blocks, so the name closes the box on page 1 and
  // comes before "CPF/CNPJ" on page 3.
  if ((page == 1 || page == 3) && !NomeFornecedor.empty()) box.pair("Nome do Fornecedor", ucase(NomeFornecedor));
  if (page == 3) {
    if (!NrCGCCPF.empty()) box.pair("CPF/CNPJ", NrCGCCPF);
    box.pair("Estado", Estado == "-1" ? "Todos" : Estado);
    box.pair("Municipio", Municipio == "-1" ? "Todos" : Municipio);
    if (!PorteEmpresa.empty()) box.pair("Porte da Empresa", decode(kPorte, PorteEmpresa));
  }
  if (page == 2) {
    // The pair is always present on page 2, so an empty filter is shown as "Todas" rather than
    // left out.
    box.pair("Situação do Processo", SituacaoProcessoLC.empty() ? "Todas" : SituacaoProcessoLC);
    if (!NumeroProcesso.empty() && !AnoProcesso.empty()) {
      box.pair("Número/Ano Processo", number_year(NumeroProcesso, AnoProcesso));
    }
    if (numerically_one(ComAnexos)) box.pair("Somente com Anexos", "Sim");
    if (!Objeto.empty()) box.pair("Objeto", Objeto);
    if (!TipoModalidade.empty()) box.pair("Tipo de Modalidade", decode(kModalidade, TipoModalidade));
    if (!TipoLicitacao.empty()) box.pair("Finalidade da Licitação", decode(kFinalidade, TipoLicitacao));
  }
  if (page == 4) {
    if (!DescricaoProduto.empty()) box.pair("Descrição do Produto", DescricaoProduto);
    if (!Classificacao.empty()) box.pair("Classificação", decode(kClassificacao, Classificacao));
  }
  // Must come last: it closes a row left open by an odd number of pairs, and then the table.
  return box.finish();
}

// The unnamed parameters are not read, but they hold their places: the registration below lists
// the arguments in this same order. Only page 2 adds pairs of its own.
std::string MontaFiltroUtilizadoLC_Licitacoes(
    Funcoes&, const std::string& item, const std::string& DataInicial, const std::string& DataFinal,
    const std::string& /*SomenteContratos*/, const std::string& DataFiltro, const std::string& Objeto,
    const std::string& NumeroProcesso, const std::string& NumeroModalidade, const std::string& /*AnoProcesso*/,
    const std::string& ComAnexos, const std::string& TipoModalidade, const std::string& TipoLicitacao,
    const std::string& /*Classificacao*/, const std::string& UnidadeGestoraLC, const std::string& AnoVigenciaLC,
    const std::string& SituacaoProcessoLC, const std::string& /*InstrumentoContratual*/,
    const std::string& TipoLicitacaoCredenciamento, const std::string& TipoLicitacaoCarona,
    const std::string& TipoLicitacaoChamamento, const std::string& /*SomenteComAnexos*/, const std::string& OrgaoLC) {
  double page = numeric(item);
  FilterBox box(12);
  common_start(box, page, AnoVigenciaLC, UnidadeGestoraLC, OrgaoLC, DataInicial, DataFinal, DataFiltro);
  if (page == 2) {
    box.pair("Situação do Processo", SituacaoProcessoLC.empty() ? "Todas" : SituacaoProcessoLC);
    // The year is AnoVigenciaLC, not AnoProcesso as in MontaFiltroUtilizadoLC, so the number alone
    // decides whether the pair is shown. The modality number below works the same way.
    if (!NumeroProcesso.empty()) box.pair("Número/Ano Processo", number_year(NumeroProcesso, AnoVigenciaLC));
    if (!NumeroModalidade.empty()) box.pair("Número/Ano Modalidade", number_year(NumeroModalidade, AnoVigenciaLC));
    if (numerically_one(ComAnexos)) box.pair("Somente com Anexos", "Sim");
    if (!Objeto.empty()) box.pair("Objeto", Objeto);
    // The three switches are read only inside this block; with an empty TipoModalidade they are
    // not shown.
    if (!TipoModalidade.empty()) {
      bool all = false;
      std::string modalidades = decode(kModalidadeLicitacoes, TipoModalidade, &all);
      // "Todas" already covers the switches, so they are added only to a list of names. "3" with
      // the first switch at "1" gives "Concorrência, Concurso, Credenciamento"; "0" with only the
      // second gives "Carona"; "511" stays "Todas". The switches are compared as text, so "01"
      // does not count.
      if (!all) {
        if (TipoLicitacaoCredenciamento == "1") append_name(modalidades, "Credenciamento");
        if (TipoLicitacaoCarona == "1") append_name(modalidades, "Carona");
        if (TipoLicitacaoChamamento == "1") append_name(modalidades, "Chamamento");
      }
      box.pair("Tipo de Modalidade", modalidades);
    }
    if (!TipoLicitacao.empty()) box.pair("Finalidade da Licitação", decode(kFinalidadeLicitacoes, TipoLicitacao));
  }
  return box.finish();
}

namespace {
hosting::Param a(const char* name) { return hosting::arg(name); }
}  // namespace

// The argument names must follow the parameter order of the C++ functions, and each at() gives the
// interface position of the method before it. Only MontaFiltroUtilizadoLC lets the caller leave
// OrgaoLC out.
LUMETRA_REGISTER(Funcoes, 2110) {
  hosting::ClassBuilder<Funcoes>(info)
      .method("MontaFiltroUtilizadoLC_Licitacoes", &MontaFiltroUtilizadoLC_Licitacoes,
              {a("item"), a("DataInicial"), a("DataFinal"), a("SomenteContratos"), a("DataFiltro"), a("Objeto"),
               a("NumeroProcesso"), a("NumeroModalidade"), a("AnoProcesso"), a("ComAnexos"), a("TipoModalidade"),
               a("TipoLicitacao"), a("Classificacao"), a("UnidadeGestoraLC"), a("AnoVigenciaLC"),
               a("SituacaoProcessoLC"), a("InstrumentoContratual"), a("TipoLicitacaoCredenciamento"),
               a("TipoLicitacaoCarona"), a("TipoLicitacaoChamamento"), a("SomenteComAnexos"), a("OrgaoLC")})
      .at(28)
      .method("MontaFiltroUtilizadoLC", &MontaFiltroUtilizadoLC,
              {a("item"), a("DataInicial"), a("DataFinal"), a("NomeFornecedor"), a("NrCGCCPF"),
               a("ValorContratoInicial"), a("ValorContratoFinal"), a("TipoContrato"), a("SomenteContratos"),
               a("DataFiltro"), a("Objeto"), a("NumeroContrato"), a("AnoContrato"), a("NumeroProcesso"),
               a("AnoProcesso"), a("ComAnexos"), a("TipoModalidade"), a("TipoLicitacao"), a("Estado"),
               a("Municipio"), a("PorteEmpresa"), a("Classificacao"), a("DescricaoProduto"), a("UnidadeGestoraLC"),
               a("AnoVigenciaLC"), a("SituacaoProcessoLC"), a("InstrumentoContratual"), a("SomenteComAnexos"),
               hosting::opt("OrgaoLC", Variant(""))})
      .at(81);
}

}  // namespace lumetra
