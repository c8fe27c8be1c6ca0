// GPClasse's salary structure and working hours of a registration (see
// salary_structure.h).
#include "personnel/salary_structure.h"

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "platform/text/mask_formatter.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Answers two questions about a registration: which salary structure, level and band a contract
// has, and what its working hours are. The first look-up runs the joined query and leaves its
// answer in per-thread texts, which the caller fetches through salary_structure_texts() once it
// returns. It does not open the connection itself, so that must have been done before; the hours
// look-up opens its own and returns its text directly.
constexpr const char* kStructure =
    "SELECT CODIGO_ESTRUTURA_SALARIAL, DESCRICAO_ESTRUTURA_SALARIAL, DESCRICAO_MASCARA, DESCRICAO_FAIXA_SALARIAL, "
    "CODIGO_FAIXA_SALARIAL, DESCRICAO_NIVEL_SALARIAL, NIVEL_FAIXA_SALARIAL FROM GP_Dim_PlanoCargosSalarios "
    "INNER JOIN GP_Dim_Tabela_Remuneracao_Cargos_Funcoes "
    "ON GP_Dim_PlanoCargosSalarios.cd_Cargo = GP_Dim_Tabela_Remuneracao_Cargos_Funcoes.CODIGO_CARGO "
    "AND GP_Dim_PlanoCargosSalarios.cd_Faixa = GP_Dim_Tabela_Remuneracao_Cargos_Funcoes.CODIGO_FAIXA_SALARIAL "
    "WHERE nr_Matricula = ? AND sq_contrato = ?";

// A time of the working hours: given (a text that is not empty), empty (the
// empty text) or neither (Null).
enum class Time { Given, Empty, Null };
// Null is tested before the conversion to text, so that it stays apart from the empty text; the
// hours below treat the two differently.
Time kind_of(const Variant& v) {
  if (v.is_null()) return Time::Null;
  return TrataNulo(v).empty() ? Time::Empty : Time::Given;
}

}  // namespace

// The reference stays good for the life of the thread, but the next look-up on that thread
// overwrites the texts, so a caller that needs them longer must copy them.
SalaryStructureTexts& salary_structure_texts() {
  thread_local SalaryStructureTexts texts;
  return texts;
}

bool GPClasse::RetornaInformacoesTabelaEstruturaSalarial(const std::string& Matricula, int16_t SeqContrato) {
  strSQL = kStructure;
  SalaryStructureTexts& texts = salary_structure_texts();
  // Emptied before the query runs, so that a registration without a row, or a query that throws,
  // cannot leave the previous person's texts behind. The staff card reads an empty estrutura as
  // nothing to print.
  texts = SalaryStructureTexts{};
  db::RecordsetRef rs =
      executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), {Variant(Matricula), Variant(SeqContrato)});
  // Only the first row counts. The " - " between code and description makes estrutura non-empty
  // whenever a row was found, even if both columns give no text.
  if (!rs->eof()) {
    texts.estrutura = TrataNulo(rs->field("CODIGO_ESTRUTURA_SALARIAL")) + " - " +
                      TrataNulo(rs->field("DESCRICAO_ESTRUTURA_SALARIAL"));
    texts.nivel = TrataNulo(rs->field("NIVEL_FAIXA_SALARIAL")) + " - " + TrataNulo(rs->field("DESCRICAO_NIVEL_SALARIAL"));
    texts.faixa = mask_formatter().format(rs->field("CODIGO_FAIXA_SALARIAL"), rs->field("DESCRICAO_MASCARA")) + " - " +
                  TrataNulo(rs->field("DESCRICAO_FAIXA_SALARIAL"));
  }
  rs->Close();
  // True is returned with or without a row, so a caller learns whether there is a structure from
  // the texts, not from this result.
  return true;
}

std::string GPClasse::ObterCargaHorariaPorMatricula(const std::string& Matricula) {
  return trapped_page(*this, "Gestão de Pessoas / Servidores Ativos / Obtenção da Carga Horária", [&] {
    conexao().AbreBanco(strConn, strData);
    set_lc_navigation_origin(0);
    db::RecordsetRef rs = run_procedure(*this, "up_BuscaCargaHorariaPorMatricula", {Parameter{"", Variant(Matricula)}});
    if (rs->eof()) return std::string();
    const Variant entrada = rs->field("hr_Entrada"), inicio = rs->field("hr_InicioIntervalo"),
                  fim = rs->field("hr_FimIntervalo"), saida = rs->field("hr_Saida");
    auto text = [](const Variant& v) { return html_escape(TrataNulo(v)); };
    const Time e = kind_of(entrada), i = kind_of(inicio), f = kind_of(fim), s = kind_of(saida);
    // All four times given: 08:00, 12:00, 13:00 and 17:00 become "08:00 a 12:00 - 13:00 a 17:00".
    if (e == Time::Given && i == Time::Given && f == Time::Given && s == Time::Given) {
      return text(entrada) + " a " + text(inicio) + " - " + text(fim) + " a " + text(saida);
    }
    // A day without a break needs both break times to be empty texts: 08:00 and 14:00 become
    // "08:00 a 14:00". A Null in either of them, or just one break time given, falls through to
    // the empty text below.
    if (e == Time::Given && s == Time::Given && i == Time::Empty && f == Time::Empty) {
      return text(entrada) + " a " + text(saida);
    }
    return std::string();
  });
}

LUMETRA_REGISTER(GPClasse, 50) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("RetornaInformacoesTabelaEstruturaSalarial", &GPClasse::RetornaInformacoesTabelaEstruturaSalarial,
           {arg("Matricula"), opt("SeqContrato", Variant(int16_t{0}))})
      .at(42);
  b.method("ObterCargaHorariaPorMatricula", &GPClasse::ObterCargaHorariaPorMatricula, {arg("Matricula")}).at(43);
}

}  // namespace lumetra
