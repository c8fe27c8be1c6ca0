// The personnel parameters: the row of PAR_FOL_PAG_GES_PES in MASTER_DW that
// tells, per warehouse database, which bond codes make up each bond kind and
// under which code each kind of legal act is recorded; the act-code answer
// of the staff cards; and the bond code of a bond name. None of them traps
// errors: the calling page reports them.
//
// The look-up runs on the object's own look-up connection, never on its
// warehouse connection. Result sets are client-side and detached, so the
// look-up connection closes as soon as the row is read.
#include "personnel/gp_classe.h"

#include "core/mod_basico.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

constexpr const char* kParameterRow =
    "SELECT ID_PAR_FOL_PAG_GES_PES, ID_PAR_FOL_PAG_GES_PES_BAN, DSC_NOM_BAN, COD_VER_DSC_FOL_MEN, "
    "COD_VER_DSC_FOL_DEC_TER_SAL, DSC_VER_DESCONT, DSC_VER_SAL_LIQ, COD_VIN_EFETIVOS, COD_VIN_COMISSIONADOS, "
    "COD_VIN_ESTAGIARIOS, COD_VIN_TEMPORARIOS, COD_ATO_ADMISSAO, COD_ATO_NOMEACAO, COD_ATO_EXONERACAO, "
    "COD_ATO_CESSAO, COD_ATO_DETAL_CARGOS, COD_VIN_AG_POLITICOS, COD_VIN_MENOR_APRENDIZ "
    "FROM PAR_FOL_PAG_GES_PES WHERE DSC_NOM_BAN = ?";

// The act-code column of each act kind 1 to 5 (4 and 5 do not follow the
// statement's column order).
constexpr const char* kActColumns[] = {"COD_ATO_ADMISSAO", "COD_ATO_NOMEACAO", "COD_ATO_EXONERACAO",
                                       "COD_ATO_DETAL_CARGOS", "COD_ATO_CESSAO"};

struct BondName {
  const char* name;
  int16_t code;
};
constexpr BondName kBonds[] = {
    {"EFETIVOS", 1}, {"COMISSIONADOS", 2}, {"CEDIDOS/RECEBIDOS", 3}, {"CEDIDOS", 4},       {"RECEBIDOS", 5},
    {"ESTAGIARIOS", 6}, {"TEMPORARIOS", 7},  {"AGENTE POLITICO", 8},   {"TODOS", 1},
};

}  // namespace

db::RecordsetRef GPClasse::buscaVinculo_AtosLegais(const std::string& base) {
  Conexao& consulta = conexao_consulta();
  consulta.AbreBanco(strConn, "MASTER_DW");
  set_lc_navigation_origin(0);
  strSQL = kParameterRow;
  try {
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, consulta, {Variant(base)});
    consulta.FechaBanco();
    return rs;
  } catch (...) {
    consulta.FechaBanco();
    throw;
  }
}

std::string GPClasse::CarregaCdAtosLegais(const std::string& base, int16_t cdVinculo) {
  (void)base;  // the row is always that of the object's own database
  if (cdVinculo < 1 || cdVinculo > 5) return "";
  db::RecordsetRef rs = buscaVinculo_AtosLegais(strData);
  std::string out;
  if (!rs->eof()) {
    Variant v = rs->field(kActColumns[cdVinculo - 1]);
    out = v.is_null() ? "0" : TrataNulo(v);
  }
  rs->Close();
  return out;
}

int16_t GPClasse::MontaCdVinculo(const std::string& dsVinculo) {
  for (const BondName& b : kBonds) {
    if (dsVinculo == b.name) return b.code;
  }
  return 0;
}

LUMETRA_REGISTER(GPClasse, 30) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("MontaCdVinculo", &GPClasse::MontaCdVinculo, {arg("dsVinculo")}).at(14);
  b.method("buscaVinculo_AtosLegais", &GPClasse::buscaVinculo_AtosLegais, {arg("base")}).at(30);
  b.method("CarregaCdAtosLegais", &GPClasse::CarregaCdAtosLegais, {arg("base"), arg("cdVinculo")}).at(31);
}

}  // namespace lumetra
