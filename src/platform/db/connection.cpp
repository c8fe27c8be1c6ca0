// Picking a driver for a connection, and the per-thread statement trace.
#include "platform/db/connection.h"

#include "platform/db/odbc/odbc_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/settings/settings.h"

namespace lumetra::db {

namespace {
thread_local TraceScope* t_trace = nullptr;
thread_local std::string t_open_failure;

ConnectionRef open_with_driver(const Target& target) {
  const std::string& driver = settings().get("driver");
  if (driver == "sqlite") return sqlite::open(target);
  if (driver == "odbc") return odbc::open(target);
  throw Error(kErrDbGeneric, "Driver de banco de dados desconhecido na configuração: " + driver);
}
}  // namespace

Connection::~Connection() = default;

ConnectionRef open(const Target& target) {
  try {
    return open_with_driver(target);
  } catch (const Error& e) {
    t_open_failure = e.description();
    throw;
  }
}

const std::string& last_open_failure() { return t_open_failure; }

void clear_last_open_failure() { t_open_failure.clear(); }

TraceScope::TraceScope() : outer_(t_trace) { t_trace = this; }

TraceScope::~TraceScope() { t_trace = outer_; }

void TraceScope::record(const std::string& database, const std::string& sql, const std::vector<Variant>& params) {
  if (t_trace) t_trace->entries_.push_back(TraceEntry{database, sql, params});
}

}  // namespace lumetra::db
