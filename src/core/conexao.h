// Conexao: the public connection class through which every routine reaches a
// warehouse database. AbreBanco builds the connection text from a server and
// a database name and opens it; FechaBanco closes it. Neither ever raises:
// a failed open leaves connBanco empty, and callers meet the failure at their
// first statement.
//
// Thread safety: a Conexao belongs to the object that created it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace lumetra {

class Conexao : public Object {
 public:
  db::ConnectionRef connBanco;  // the open connection, or empty
  int16_t tpConn = 0;
  int16_t ConexaoTimeOut = 0;

  // Opens a new connection to `strSource` (server, "server\instance" or
  // "host,port"; "\VARELO_DW" is appended when there is no "\") and
  // `strDataBaseName` ("DW_LC131" when empty). Never raises.
  void AbreBanco(const std::string& strSource, const std::string& strDataBaseName);
  // Closes and empties connBanco. Never raises.
  void FechaBanco();

  // The connection text of the last AbreBanco, with the password masked;
  // for tests and diagnostics only.
  const std::string& connection_text_masked() const { return masked_text_; }

 private:
  std::string masked_text_;
};

}  // namespace lumetra
