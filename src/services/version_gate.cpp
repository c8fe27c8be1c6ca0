// The version gate: the warehouse keeps the screen-configuration document
// only from schema version 50 of its DW area on, and the loader and the
// store ask here before they touch Parametros.
#include "services/version_gate.h"

#include "core/module_connection.h"
#include "platform/hosting/bind.h"
#include "services/query_runner.h"

namespace lumetra {

bool ValidaModules(Funcoes& f, std::shared_ptr<Conexao>& objConn) {
  Conexao* conn = objConn.get();
  bool own = conn == nullptr;
  if (own) {
    conn = &f.conexao();
    const ModuleConnection& m = module_connection();
    if (!m.server.empty()) conn->AbreBanco(m.server, m.database);
    else conn->AbreBanco(f.strConn, f.strData);
  }
  struct CloseOwn {
    Conexao* c;
    ~CloseOwn() {
      if (c) c->FechaBanco();
    }
  } close_own{own ? conn : nullptr};
  if (!conn->connBanco) return false;
  f.strSQL = "SELECT VERSIONBANK FROM VERSAOBANCO WHERE AREA = 'DW' AND VERSIONBANK >= " + std::to_string(kVersaoMinimaDW);
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, *conn);
  bool passes = rs->is_open() && !rs->eof();
  if (rs->is_open()) rs->Close();
  return passes;
}

LUMETRA_REGISTER(Funcoes, 2114) {
  hosting::ClassBuilder<Funcoes>(info).method("ValidaModules", &ValidaModules, {hosting::opt("objConn")}).at(103);
}

}  // namespace lumetra
