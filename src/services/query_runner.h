// The query runner: every report and look-up statement runs through it, under
// snapshot isolation, with its values bound to the statement's "?" markers
// (never written into the statement text), into a client-side Recordset.
#pragma once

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

}  // namespace lumetra
