// The query runner: every report and look-up statement runs through it, under
// snapshot isolation, with its values bound to the statement's "?" markers
// (never written into the statement text), into a client-side Recordset.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/db/recordset.h"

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

}  // namespace lumetra
