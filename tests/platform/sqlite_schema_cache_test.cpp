// What the embedded engine makes of a plain statement (its translation, the
// declared types it probed, whether a bound text meets a date column) holds
// only over the schema it was made over: whichever way the schema of a
// database it reads changes, the next run answers as a fresh process would.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/sqlite/handle_pool.h"
#include "support/test_warehouse.h"

namespace lumetra::db {
namespace {

using testing::TestWarehouse;
using testing::open_db;

// The first field of the first row, or "<error: ...>".
std::string first(Connection& c, const std::string& sql, const std::vector<Variant>& params) {
  try {
    RecordsetRef rs = c.execute(sql, params);
    return rs->is_open() && !rs->eof() ? to_text(rs->field(size_t{0})) : "<none>";
  } catch (const Error& e) {
    return "<error: " + e.description() + ">";
  }
}

// Column d of table t turned from datetime into varchar. A text compared
// with a datetime column is read as a date; with a varchar one it is
// compared as it is. MIN(d) is a Date field of the first table, a String of
// the second.
const char* kDatetimeTable = "CREATE TABLE t(d datetime); INSERT INTO t VALUES('2023-03-01');";
const char* kRetyped = "DROP TABLE t; CREATE TABLE t(d varchar(20)); INSERT INTO t VALUES('20230301');";

enum class Use {
  KeptHandle,           // closed and opened again between the two runs
  OpenAcrossCalls,      // one connection a host keeps, each call a span of shared reads
  OpenWithoutSpans,     // one connection, statements on their own
  OwnDdl,               // the change made through the same connection
};

TEST(SqliteSchemaCache, ATranslationNeverOutlivesTheSchemaItWasMadeOver) {
  const struct {
    const char* name;
    Use use;
  } uses[] = {{"kept handle", Use::KeptHandle},
              {"open across calls", Use::OpenAcrossCalls},
              {"open without spans", Use::OpenWithoutSpans},
              {"own DDL", Use::OwnDdl}};
  for (const char* where : {"main", "attached"}) {
    for (const char* journal : {"wal", "rollback, settled"}) {
      for (const auto& use : uses) {
        SCOPED_TRACE(std::string(where) + ", " + journal + ", " + use.name);
        sqlite::close_idle();
        TestWarehouse w;
        const bool attached = std::string(where) == "attached";
        const std::string changed = attached ? "B" : "A";
        w.create("A", attached ? "" : kDatetimeTable);
        w.create("B", attached ? kDatetimeTable : "");
        if (std::string(journal) == "wal") {
          w.exec("A", "PRAGMA journal_mode=WAL;");
          w.exec("B", "PRAGMA journal_mode=WAL;");
        } else {
          // Stamps an hour old: an unchanged stamp alone then tells the
          // file unchanged.
          for (const char* name : {"A", "B"}) {
            struct timeval old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            utimes(w.path_of(name).c_str(), old);
          }
        }
        const std::string table = attached ? "[B].dbo.t" : "t";
        const std::string count = "SELECT COUNT(*) FROM " + table + " WHERE d = ?";
        const std::string lowest = "SELECT MIN(d) FROM " + table;
        const std::vector<Variant> day = {Variant("20230301")};

        ConnectionRef c = open_db("A");
        auto run = [&](const std::string& sql, const std::vector<Variant>& params) {
          if (use.use == Use::KeptHandle) {
            ConnectionRef k = open_db("A");
            std::string out = first(*k, sql, params);
            k->close();
            return out;
          }
          if (use.use == Use::OpenAcrossCalls) {
            ReadSpan call;
            return first(*c, sql, params);
          }
          return first(*c, sql, params);
        };
        for (int i = 0; i < 2; ++i) {
          EXPECT_EQ(run(count, day), "1");
          EXPECT_EQ(run(lowest, {}), "01/03/2023");  // a Date field
        }
        if (use.use == Use::KeptHandle) {
          EXPECT_EQ(sqlite::idle_count(), 1u);
        }
        if (use.use == Use::OwnDdl) {
          for (const char* step : {"DROP TABLE ", "CREATE TABLE ", "INSERT INTO "}) {
            std::string sql = step + (attached ? std::string("b.t") : std::string("t"));
            if (std::string(step) == "CREATE TABLE ") sql += "(d varchar(20))";
            if (std::string(step) == "INSERT INTO ") sql += " VALUES('20230301')";
            c->execute(sql, {});
          }
        } else {
          w.exec(changed, kRetyped);
        }
        EXPECT_EQ(run(count, day), "1") << "a varchar compared as it is";
        EXPECT_EQ(run(lowest, {}), "20230301") << "a String field";
        c->close();
      }
    }
  }
}

}  // namespace
}  // namespace lumetra::db
