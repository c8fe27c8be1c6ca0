// Connection: one open session with a warehouse database, through the driver
// the settings name ("sqlite", the embedded warehouse engine and default, or
// "odbc" for a real SQL Server). Statements are sent as the component writes
// them, with values bound to their "?" markers in order; a batch's result is
// the first result that has columns, fetched whole into a Recordset.
//
// A thread can watch what is sent with a TraceScope: each statement, the
// database it ran on and its bound values, for tests to assert.
//
// Thread safety: a connection is used on the thread that opened it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/variant/variant.h"

namespace lumetra::db {

// Where to connect. Values from callers stay values: each driver quotes them
// for its own syntax, so they cannot add connection keywords.
struct Target {
  std::string server;    // server, "server\instance" or "host,port"
  std::string database;  // database name
  int timeout_seconds = 360;
};

// One row of a forward read, valid only while the callback that receives it
// runs.
class RowView {
 public:
  virtual size_t size() const = 0;
  virtual bool is_null(size_t column) const = 0;
  // The column's value as text ("" for Null).
  virtual std::string_view text(size_t column) const = 0;

 protected:
  ~RowView() = default;
};

class Connection : public Object {
 public:
  virtual ~Connection();
  // Runs `sql` with `params` bound to its markers; the result may have no
  // columns (a statement that returns no rows). Raises Error on failure.
  virtual RecordsetRef execute(const std::string& sql, const std::vector<Variant>& params) = 0;
  // Runs `sql` as execute() does and hands the rows of its first result to
  // `on_row` one at a time, in order, keeping none of them, so a result of
  // any size is read in constant memory. Raises what execute() raises, and
  // what `on_row` raises (the rest of the result is then not read).
  virtual void read_forward(const std::string& sql, const std::vector<Variant>& params,
                            const std::function<void(const RowView&)>& on_row);
  // Closes the session; later calls raise error 3704. Never raises.
  virtual void close() noexcept = 0;
  virtual bool is_open() const = 0;
  // The database this connection reads.
  virtual const std::string& database() const = 0;
};

using ConnectionRef = std::shared_ptr<Connection>;

// Opens a connection with the driver of the settings. Raises Error (with the
// driver's message, never the credentials) when it cannot.
ConnectionRef open(const Target& target);

// The driver's message for the last open that failed on this thread (never
// the password), kept until another open fails or it is cleared: AbreBanco
// never raises, so a host reads here why its connection stayed empty.
const std::string& last_open_failure();
void clear_last_open_failure();

// While one lives on a thread, the embedded engine lets the consecutive
// reads of each connection on that thread share one read transaction instead
// of taking and releasing the file's lock for every statement (a page of
// 2,000 look-ups). The reads of one span see one snapshot, as if no other
// connection wrote while it lasted. A span never outlives the outermost
// ReadSpan of its thread, end_shared_reads(), its connection's close, or the
// thread's next statement that is not a read (on any of its connections), so
// a writer waits for at most one component call, and a connection of this thread never
// waits for a lock that another of its connections holds. Spans nest; only
// the outermost ends the reads. Other drivers ignore it.
class ReadSpan {
 public:
  ReadSpan();
  ~ReadSpan();
  ReadSpan(const ReadSpan&) = delete;
  ReadSpan& operator=(const ReadSpan&) = delete;
  // Whether one lives on this thread.
  static bool active();
};

// Ends the shared reads of this thread's connections now, for a call whose
// reads are done and whose long work that reads nothing follows (writing an
// archive or an export file): a writer then need not wait for that work.
// The connections stay open and the ReadSpan lives on; a later read begins
// a new shared read. Never raises.
void end_shared_reads() noexcept;

struct TraceEntry {
  std::string database;
  std::string sql;
  std::vector<Variant> params;
};

// Records every statement sent on this thread while it lives.
class TraceScope {
 public:
  TraceScope();
  ~TraceScope();
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;
  const std::vector<TraceEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // For drivers: records a statement on the innermost live scope, if any.
  static void record(const std::string& database, const std::string& sql, const std::vector<Variant>& params);

 private:
  std::vector<TraceEntry> entries_;
  TraceScope* outer_;
};

}  // namespace lumetra::db
