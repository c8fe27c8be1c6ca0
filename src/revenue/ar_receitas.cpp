// The tax revenue drill-down: its four steps as drill-page descriptions, the
// calls that fill them from each method's arguments, and the class's
// registration as Lumetra.ARReceitas. The open-data extract (member 12) is
// not registered yet: calling it gives error 438.
#include "revenue/ar_receitas.h"

#include "revenue/drill_page.h"

namespace lumetra {

namespace {

// Shows tax revenue in four steps, each narrowing the one before: month, accounting type,
// situation and tax. Each public method packs its arguments into a DrillCall, as procedure
// parameters and mostly also as link values, and hands it to render_drill with the constant
// description of its step. The rows' links carry the choices made so far, which come back as
// arguments of the next step. The last step is one shared method behind three entry points, one
// per load type.
const char* const kThreeSums = "\"Valor Lançado\",\"Valor Arrecadado\" ou \"Valor Deduções\"";
const char* const kParts =
    "\"Valor Arrecadado do Exercício\",\"Valor Arrecadado da Dívida Ativa\" ou \"Valor Arrecadado em Cobrança "
    "Judicial\"";

// Each kind's three parts summed: assessed, collected, deducted.
const std::vector<AmountCell> kSums = {
    {{"vl_Lancado", "vl_DividaAtivaLancado", "vl_AjuizadoLancado"}},
    {{"vl_Arrecadado", "vl_DividaAtivaArrecadado", "vl_AjuizadoArrecadado"}},
    {{"vl_Deduzido", "vl_DividaAtivaDeduzido", "vl_AjuizadoDeduzido"}},
};

// The four headings are the description and the three cells of kSums, so both lists must change
// together. The month number is shown as a name but linked as a number.
const DrillPage kMes{
    "Deduzida Período", "Tela_ReceitasMes", "Tela_ReceitasTipoContabil", "up_AR_Receitas_Periodo",
    {"Mês", "Valor Lançado", "Valor Arrecadado", "Valor Deduções"},
    "nr_Mes", Description::MonthName, Amounts::Fixed, kSums, nullptr,
    {{"&mes=", "nr_Mes"}},
    true, Output::PageWithNote, kThreeSums, Origin::WithRows, 0, nullptr, false, false,
};

// The one step whose call carries a page number and a history code.
const DrillPage kTipoContabil{
    "Receitas por Tipo Contabil", "Tela_ReceitasTipoContabil", "Tela_ReceitasSituacao", "up_AR_Receitas_TipoContabil",
    {"Tipo", "Valor Lançado", "Valor Arrecadado", "Valor Deduções"},
    "ds_TipoContabil", Description::TextOrSpace, Amounts::Fixed, kSums, nullptr,
    {{"&tpmov=", "cd_TipoContabil"}},
    true, Output::PageWithNote, kThreeSums, Origin::AfterOpen, 100, nullptr, true, false,
};

// No amount cells are listed: they depend on the load type in each row's id_TipoCarga. The same
// field goes into the link, so that the next page can show the same kind of amount.
const DrillPage kSituacao{
    "Lançada Situação", "Tela_ReceitasSituacao", "Tela_ReceitasTipoTributo", "up_AR_Receitas_Situacao",
    {"Situação", "Do Exercício", "Dívida Ativa", "Judicial"},
    "ds_TipoCarga", Description::Text, Amounts::RowLoadType, {}, "id_TipoCarga",
    {{"&tpcarga=", "id_TipoCarga"}},
    true, Output::PageWithNote, kParts, Origin::AfterStatement, 0, "Situação|Do Exercício|Dívida Ativa|Judicial$$$",
    false, false,
};

// Here one load type, taken from the call, holds for the whole page. The report name is empty
// because the method sets it per call, and with no next page there are no link fields.
const DrillPage kTipoTributo{
    "", "Tela_ReceitasTipoTributo", nullptr, "up_AR_Receitas_TipoTributo",
    {"Tributo", "Do Exercício", "Dívida Ativa", "Judicial"},
    "ds_Tributo", Description::Text, Amounts::CallLoadType, {}, nullptr,
    {},
    true, Output::PageWithNote, kParts, Origin::AfterStatement, 0, nullptr, false, false,
};

}  // namespace

// Starts the chain with the year alone; each row adds its month to the link.
std::string ARReceitas::MontaReceitasPeriodo(const std::string& Ano) {
  DrillCall call;
  call.parameters = {{"@Ano", Variant(Ano)}};
  call.link_base = {{"&ano=", Ano}};
  return render_drill(*this, kMes, call);
}

// The month is a number here, so it is turned into text for the link.
std::string ARReceitas::MontaReceitasTipoContabil(const std::string& Ano, int16_t Mes, int16_t numeroPaginaAtual,
                                                  const std::string& codigoHistorico) {
  DrillCall call;
  call.parameters = {{"@Ano", Variant(Ano)}, {"@Mes", Variant(Mes)}};
  call.link_base = {{"&ano=", Ano}, {"&mes=", std::to_string(Mes)}};
  // Each row's link remembers the page it was on: from page 3 it carries "&numpaghist=3".
  call.row_tail = {{"&numpaghist=", std::to_string(numeroPaginaAtual)}};
  call.page = numeroPaginaAtual;
  call.codigoHistorico = codigoHistorico;
  return render_drill(*this, kTipoContabil, call);
}

// Passes on year, month and accounting type; the description adds the row's load type as
// "&tpcarga=", which completes what the tax step needs.
std::string ARReceitas::MontaReceitasSituacao(const std::string& Ano, const std::string& Mes,
                                              const std::string& TipoContabil) {
  DrillCall call;
  call.parameters = {{"@Ano", Variant(Ano)}, {"@Mes", Variant(Mes)}, {"@TipoContabil", Variant(TipoContabil)}};
  call.link_base = {{"&ano=", Ano}, {"&mes=", Mes}, {"&tpmov=", TipoContabil}};
  return render_drill(*this, kSituacao, call);
}

// The load type is used three times: as a procedure parameter, to choose the amounts and in the
// report name, where 2 gives "Tributos 2". The three must agree, so they all come from the one
// argument.
std::string ARReceitas::MontaReceitasTipoTributo(int16_t tipoCarga, const std::string& Ano, const std::string& Mes,
                                                 const std::string& TipoContabil) {
  DrillCall call;
  call.parameters = {{"@Ano", Variant(Ano)},
                     {"@Mes", Variant(Mes)},
                     {"@TipoContabil", Variant(TipoContabil)},
                     {"@TipoCarga", Variant(tipoCarga)}};
  call.load_type = tipoCarga;
  call.report_name = "Tributos " + std::to_string(tipoCarga);
  return render_drill(*this, kTipoTributo, call);
}

// Load type 1 is collected revenue. The numbering is not the order of kSums, which puts assessed
// amounts first.
std::string ARReceitas::MontaReceitasArrecadadasTributos(const std::string& Ano, const std::string& Mes,
                                                         const std::string& TipoContabil) {
  return MontaReceitasTipoTributo(1, Ano, Mes, TipoContabil);
}

// Load type 2 is assessed revenue.
std::string ARReceitas::MontaReceitasLancadasTributos(const std::string& Ano, const std::string& Mes,
                                                      const std::string& TipoContabil) {
  return MontaReceitasTipoTributo(2, Ano, Mes, TipoContabil);
}

// Load type 3 is deducted revenue.
std::string ARReceitas::MontaReceitasDeduzidasTributos(const std::string& Ano, const std::string& Mes,
                                                       const std::string& TipoContabil) {
  return MontaReceitasTipoTributo(3, Ano, Mes, TipoContabil);
}

// MontaReceitasTipoTributo is not registered; callers reach it through the three methods that fix
// its load type, members 9 to 11. Argument names must follow the order of the parameters.
LUMETRA_REGISTER(ARReceitas, 0) {
  using hosting::arg;
  hosting::ClassBuilder<ARReceitas> b(info);
  b.creatable();
  register_report_properties(b);
  b.method("MontaReceitasPeriodo", &ARReceitas::MontaReceitasPeriodo, {arg("Ano")}).at(6);
  b.method("MontaReceitasTipoContabil", &ARReceitas::MontaReceitasTipoContabil,
           {arg("Ano"), arg("Mes"), arg("numeroPaginaAtual"), arg("codigoHistorico")})
      .at(7);
  b.method("MontaReceitasSituacao", &ARReceitas::MontaReceitasSituacao, {arg("Ano"), arg("Mes"), arg("TipoContabil")})
      .at(8);
  b.method("MontaReceitasArrecadadasTributos", &ARReceitas::MontaReceitasArrecadadasTributos,
           {arg("Ano"), arg("Mes"), arg("TipoContabil")})
      .at(9);
  b.method("MontaReceitasLancadasTributos", &ARReceitas::MontaReceitasLancadasTributos,
           {arg("Ano"), arg("Mes"), arg("TipoContabil")})
      .at(10);
  b.method("MontaReceitasDeduzidasTributos", &ARReceitas::MontaReceitasDeduzidasTributos,
           {arg("Ano"), arg("Mes"), arg("TipoContabil")})
      .at(11);
}

}  // namespace lumetra
