// The odbc driver (placeholder until the unixODBC implementation lands).
#include "platform/db/odbc/odbc_connection.h"

namespace lumetra::db::odbc {

std::string quote_value(const std::string& value) {
  std::string out = "{";
  for (char c : value) {
    out.push_back(c);
    if (c == '}') out.push_back('}');
  }
  out.push_back('}');
  return out;
}

ConnectionRef open(const Target&) { throw Error(kErrDbGeneric, "O driver odbc ainda não está disponível."); }

}  // namespace lumetra::db::odbc
