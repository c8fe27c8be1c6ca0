// Picking a driver for a connection, the per-thread statement trace and
// the per-thread span of shared reads.
#include "platform/db/connection.h"

#include "platform/db/odbc/odbc_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/settings/settings.h"

namespace lumetra::db {

namespace {
// The innermost live TraceScope of this thread. Each scope remembers the one before it in outer_,
// so nested scopes form a stack without a container.
thread_local TraceScope* t_trace = nullptr;
thread_local std::string t_open_failure;
thread_local int t_read_spans = 0;

// A row of a fetched result, for drivers that cannot stream.
class RecordsetRow final : public RowView {
 public:
  RecordsetRow(const Recordset& rs, size_t row) : rs_(rs), row_(row) {}
  size_t size() const override { return rs_.field_count(); }
  bool is_null(size_t column) const override { return rs_.cell(row_, column).is_null(); }
  std::string_view text(size_t column) const override {
    Variant v = rs_.cell(row_, column);
    // The returned view points into text_, so the next text() call on this row, for whichever
    // column, overwrites it. Copy a value before asking for another.
    text_ = v.is_null() ? std::string() : to_text(v);
    return text_;
  }

 private:
  const Recordset& rs_;
  size_t row_;
  mutable std::string text_;
};

ConnectionRef open_with_driver(const Target& target) {
  const std::string& driver = settings().get("driver");
  if (driver == "sqlite") return sqlite::open(target);
  if (driver == "odbc") return odbc::open(target);
  throw Error(kErrDbGeneric, "Driver de banco de dados desconhecido na configuração: " + driver);
}
}  // namespace

Connection::~Connection() = default;

void Connection::read_forward(const std::string& sql, const std::vector<Variant>& params,
                              const std::function<void(const RowView&)>& on_row) {
  RecordsetRef rs = execute(sql, params);
  if (!rs->is_open()) return;
  size_t rows = static_cast<size_t>(rs->RecordCount());
  for (size_t r = 0; r < rows; ++r) on_row(RecordsetRow(*rs, r));
}

ConnectionRef open(const Target& target) {
  try {
    return open_with_driver(target);
  } catch (const Error& e) {
    // Kept per thread before the error goes on. A later open that succeeds leaves it in place, so
    // an old message can outlast the failure it describes.
    t_open_failure = e.description();
    throw;
  }
}

const std::string& last_open_failure() { return t_open_failure; }

void clear_last_open_failure() { t_open_failure.clear(); }

ReadSpan::ReadSpan() { ++t_read_spans; }

ReadSpan::~ReadSpan() {
  // With two nested spans the count goes 2, 1, 0, and the shared reads end at 0.
  if (--t_read_spans == 0) sqlite::end_read_spans();
}

bool ReadSpan::active() { return t_read_spans > 0; }

void end_shared_reads() noexcept { sqlite::end_read_spans(); }

TraceScope::TraceScope() : outer_(t_trace) { t_trace = this; }

// Restoring outer_ is right only when scopes end in the reverse order of their making, on the
// thread that made them.
TraceScope::~TraceScope() { t_trace = outer_; }

void TraceScope::record(const std::string& database, const std::string& sql, const std::vector<Variant>& params) {
  // The statement goes to the innermost scope alone; the scopes around it do not receive it.
  if (t_trace) t_trace->entries_.push_back(TraceEntry{database, sql, params});
}

}  // namespace lumetra::db
