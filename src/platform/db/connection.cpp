// Picking a driver for a connection, and the per-thread statement trace.
#include "platform/db/connection.h"

#include "platform/db/odbc/odbc_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/settings/settings.h"

namespace lumetra::db {

namespace {
thread_local TraceScope* t_trace = nullptr;
}

Connection::~Connection() = default;

ConnectionRef open(const Target& target) {
  const std::string& driver = settings().get("driver");
  if (driver == "sqlite") return sqlite::open(target);
  if (driver == "odbc") return odbc::open(target);
  throw Error(kErrDbGeneric, "Driver de banco de dados desconhecido na configuração: " + driver);
}

TraceScope::TraceScope() : outer_(t_trace) { t_trace = this; }

TraceScope::~TraceScope() { t_trace = outer_; }

void TraceScope::record(const std::string& database, const std::string& sql, const std::vector<Variant>& params) {
  if (t_trace) t_trace->entries_.push_back(TraceEntry{database, sql, params});
}

}  // namespace lumetra::db
