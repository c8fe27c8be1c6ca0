// The query runner: every report and look-up statement runs through it, under
// snapshot isolation, with its values bound to the statement's "?" markers
// (never written into the statement text), into a client-side Recordset.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/db/recordset.h"
#include "platform/hosting/bind.h"
#include "platform/variant/error.h"

namespace lumetra {

// Sends "SET TRANSACTION ISOLATION LEVEL SNAPSHOT", CR LF and `sql` as one
// batch on conn.connBanco with `values` bound in order, and returns the
// result open on its first row. Raises when the connection is empty or the
// statement fails; never closes the connection.
db::RecordsetRef executeCommandWithIsolationLevelSNAPSHOT(const std::string& sql, Conexao& conn,
                                                          const std::vector<Variant>& values = {});

// The same batch and bindings, with the rows of the result handed to
// `on_row` one at a time and kept nowhere: for results too large to hold.
void read_forward_snapshot(const std::string& sql, Conexao& conn, const std::vector<Variant>& values,
                           const std::function<void(const db::RowView&)>& on_row);

// The runner as the host calls it on Funcoes and on the classes that carry a
// copy: a statement without markers; the cursor and lock types are kept as
// given (every result is client-side and read-only here).
template <class C>
db::RecordsetRef host_runner_member(C&, std::string sql, std::shared_ptr<Conexao>& conn, int32_t& CursorType,
                                    int32_t& LockType) {
  (void)CursorType;
  (void)LockType;
  if (!conn) throw Error(kErrObjectNotSet);
  return executeCommandWithIsolationLevelSNAPSHOT(sql, *conn);
}

// Its parameters: sql, conn, optional CursorType (0) and LockType (1).
inline std::vector<hosting::Param> host_runner_params() {
  return {hosting::arg("sql"), hosting::arg("conn"), hosting::opt("CursorType", Variant(int32_t{0})),
          hosting::opt("LockType", Variant(int32_t{1}))};
}

}  // namespace lumetra
