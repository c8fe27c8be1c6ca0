// What the payroll pages share: the entity's payroll-publication parameters
// (the first row of PARAMETROS_FOLHA_PAGAMENTO in MASTER_DW, read on the
// class's parameter connection, which is closed again on every exit) and
// the names of the payroll types.
//
// Thread safety: a call uses only its object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "personnel/gp_classe.h"
#include "platform/variant/variant.h"

namespace lumetra {

// The four release switches: of the salary list, or with "_DETALHADA" of the
// payslip's blocks. Each is on only when its column holds 1.
struct PayrollRelease {
  bool mensal = false;
  bool complementar = false;
  bool rescisao = false;
  bool decimo_terceiro = false;
};

enum class ReleaseKind { List, Detailed };

// The switches of `kind` from the first row ("SELECT *", kept in strSQL);
// all off without a row. `tpConn` is set on the connection before it opens
// (kKeepKind leaves it as it is).
inline constexpr int16_t kKeepKind = -1;
PayrollRelease read_payroll_release(GPClasse& gp, ReleaseKind kind, int16_t tpConn);

// MENSAGEM_FOLHA of the first row, kept in strSQL; "" for Null or no row.
std::string read_payroll_message(GPClasse& gp);

// The name of payroll type `tp_Calculo` ("Folha Mensal"); nullptr for 4, a
// value outside 1 to 11, Null or a value that is not a number.
const char* payroll_type_name(const Variant& tp_Calculo);

}  // namespace lumetra
