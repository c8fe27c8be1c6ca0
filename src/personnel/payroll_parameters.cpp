// The payroll parameters and type names (see payroll_parameters.h): one
// reader of the parameter row, for the release switches and the message.
#include "personnel/payroll_parameters.h"

#include <cmath>

#include "core/mod_basico.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

constexpr const char* kEveryParameter = "SELECT * FROM PARAMETROS_FOLHA_PAGAMENTO";
constexpr const char* kMessage = "SELECT MENSAGEM_FOLHA FROM PARAMETROS_FOLHA_PAGAMENTO";

// Runs `statement` on the parameter connection and hands its first row (or
// the empty result) to `read`; the connection closes on every exit.
template <class Read> void with_parameter_row(GPClasse& gp, int16_t tpConn, const char* statement, Read&& read) {
  Conexao& parametros = gp.conexao_parametros();
  if (tpConn != kKeepKind) parametros.tpConn = tpConn;
  try {
    parametros.AbreBanco(gp.strConn, "MASTER_DW");
    gp.strSQL = statement;
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(statement, parametros);
    read(*rs);
    rs->Close();
  } catch (...) {
    parametros.FechaBanco();
    throw;
  }
  parametros.FechaBanco();
}

// A switch column equals 1; Null, other numbers and texts that are no number
// leave it off.
bool is_one(const Variant& v) { return !v.is_null() && is_numeric(v) && to_double(v) == 1.0; }

}  // namespace

PayrollRelease read_payroll_release(GPClasse& gp, ReleaseKind kind, int16_t tpConn) {
  PayrollRelease release;
  const std::string suffix = kind == ReleaseKind::Detailed ? "_DETALHADA" : "";
  with_parameter_row(gp, tpConn, kEveryParameter, [&](db::Recordset& rs) {
    if (rs.eof()) return;
    release.mensal = is_one(rs.field("LIBERA_FOLHA_MENSAL" + suffix));
    release.complementar = is_one(rs.field("LIBERA_FOLHA_COMPLEMENTAR" + suffix));
    release.rescisao = is_one(rs.field("LIBERA_FOLHA_RESCISAO" + suffix));
    release.decimo_terceiro = is_one(rs.field("LIBERA_FOLHA_13_SALARIO" + suffix));
  });
  return release;
}

std::string read_payroll_message(GPClasse& gp) {
  std::string message;
  with_parameter_row(gp, 3, kMessage, [&](db::Recordset& rs) {
    if (!rs.eof()) message = TrataNulo(rs.field("MENSAGEM_FOLHA"));
  });
  return message;
}

const char* payroll_type_name(const Variant& tp_Calculo) {
  static const char* const names[] = {nullptr,
                                      "Rescisão",
                                      "Rescisão Complementar",
                                      "Férias",
                                      nullptr,
                                      "13° Salário Adiantamento",
                                      "13° Salário Anual",
                                      "13° Salário Final",
                                      "Folha Adiantamento",
                                      "Folha Mensal",
                                      "Folha Complementar",
                                      "Folha Mensal (Simulado)"};
  if (tp_Calculo.is_null() || !is_numeric(tp_Calculo)) return nullptr;
  const double n = to_double(tp_Calculo);
  if (n != std::floor(n) || n < 1 || n > 11) return nullptr;
  return names[static_cast<int>(n)];
}

}  // namespace lumetra
