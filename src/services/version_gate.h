// The version gate of the warehouse schema (Funcoes.ValidaModules).
#pragma once

#include <memory>

#include "core/conexao.h"
#include "services/funcoes.h"

namespace lumetra {

// The lowest DW schema version that keeps the screen-configuration document.
inline constexpr int kVersaoMinimaDW = 50;

// True when the database has a VERSAOBANCO row of AREA 'DW' at version 50 or
// more. With `objConn` empty it opens (and closes) the object's own
// connection, with the thread's module connection settings when the module
// server is set, else with strConn and strData; a connection passed in stays
// open. No connection gives False and runs nothing; a failing statement
// raises. Leaves the statement in strSQL.
bool ValidaModules(Funcoes& f, std::shared_ptr<Conexao>& objConn);

}  // namespace lumetra
