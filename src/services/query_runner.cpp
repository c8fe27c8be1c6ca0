// The query runner. The isolation level travels in the same batch as the
// statement, so the statement reads one consistent snapshot whatever the
// connection's own level; the caller's values are bound to the statement's
// markers and never become part of its text.
#include "services/query_runner.h"

#include "platform/hosting/bind.h"
#include "services/funcoes.h"

namespace lumetra {

db::RecordsetRef executeCommandWithIsolationLevelSNAPSHOT(const std::string& sql, Conexao& conn,
                                                          const std::vector<Variant>& values) {
  if (!conn.connBanco || !conn.connBanco->is_open()) throw Error(kErrDbNoConnection);
  db::RecordsetRef rs = conn.connBanco->execute("SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\n" + sql, values);
  if (rs->is_open()) rs->MoveFirst();
  return rs;
}

void read_forward_snapshot(const std::string& sql, Conexao& conn, const std::vector<Variant>& values,
                           const std::function<void(const db::RowView&)>& on_row) {
  if (!conn.connBanco || !conn.connBanco->is_open()) throw Error(kErrDbNoConnection);
  conn.connBanco->read_forward("SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\n" + sql, values, on_row);
}

LUMETRA_REGISTER(Funcoes, 2101) {
  hosting::ClassBuilder<Funcoes>(info)
      .method("executeCommandWithIsolationLevelSNAPSHOT", &host_runner_member<Funcoes>, host_runner_params())
      .at(19);
}

}  // namespace lumetra
