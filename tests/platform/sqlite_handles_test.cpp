// The embedded engine's kept handles: a close keeps the handle for the
// thread's next open of the same database, and a kept handle is never one
// that would read something other than a fresh open does.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <latch>
#include <thread>

#include "core/conexao.h"
#include "platform/db/sqlite/handle_pool.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "support/test_warehouse.h"

namespace lumetra::db {
namespace {

using sqlite::idle_count;
using testing::TestWarehouse;
using testing::open_db;

// The first row's fields joined by "|", or "<error: ...>".
std::string row_of(const std::string& db, const std::string& sql) {
  try {
    ConnectionRef c = open_db(db);
    RecordsetRef rs = c->execute(sql, {});
    std::string out;
    if (rs->is_open() && !rs->eof()) {
      for (size_t i = 0; i < rs->field_count(); ++i) out += (i ? "|" : "") + to_text(rs->field(i));
    }
    c->close();
    return out;
  } catch (const Error& e) {
    return "<error: " + e.description() + ">";
  }
}

class SqliteHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite::close_idle();
    w.create("A", "CREATE TABLE t(v int); INSERT INTO t VALUES(1);");
    w.create("B", "CREATE TABLE t(v int); INSERT INTO t VALUES(2);");
  }
  TestWarehouse w;
};

TEST_F(SqliteHandles, ACloseKeepsTheHandleForTheNextOpenOfThatDatabaseOnly) {
  EXPECT_EQ(row_of("A", "SELECT v FROM t"), "1");
  EXPECT_EQ(idle_count(), 1u);
  ConnectionRef a = open_db("a");  // another spelling is another key
  EXPECT_EQ(idle_count(), 1u);
  a->close();
  ConnectionRef again = open_db("A");
  EXPECT_EQ(idle_count(), 1u);  // the one of "A" in use, the one of "a" idle
  ConnectionRef b = open_db("B");
  EXPECT_EQ(to_text(b->execute("SELECT v FROM t", {})->field("v")), "2");
  EXPECT_EQ(to_text(again->execute("SELECT v FROM t", {})->field("v")), "1");
  // Two open at once on one thread are two handles.
  ConnectionRef second = open_db("A");
  EXPECT_EQ(to_text(second->execute("SELECT v + 10 FROM t", {})->field(size_t{0})), "11");
  again->close();
  second->close();
  b->close();
  EXPECT_EQ(idle_count(), 4u);
}

// Whatever changed between two opens, the second reads what a fresh open
// would: the file replaced, its rows or its schema changed by another
// connection, an attached database replaced. Each change is made on files
// just written, on files last written an hour ago (the stamp alone then
// tells), and on WAL databases (whose writes leave the file's stamp alone).
TEST_F(SqliteHandles, AChangeUnderneathIsReadAnew) {
  struct Case {
    const char* what;
    std::function<void(TestWarehouse&)> change;
    const char* sql;
    const char* before;
    const char* after;
  } cases[] = {
      {"file replaced", [](TestWarehouse& w) { w.create("A", "CREATE TABLE t(v int); INSERT INTO t VALUES(7);"); },
       "SELECT v FROM t", "1", "7"},
      {"rows changed", [](TestWarehouse& w) { w.exec("A", "UPDATE t SET v = 8;"); }, "SELECT v FROM t", "1", "8"},
      {"schema changed", [](TestWarehouse& w) { w.exec("A", "ALTER TABLE t ADD COLUMN u int DEFAULT 5;"); },
       "SELECT * FROM t", "1", "1|5"},
      {"attached file replaced",
       [](TestWarehouse& w) { w.create("B", "CREATE TABLE t(v int); INSERT INTO t VALUES(9);"); },
       "SELECT v FROM [B].dbo.t", "2", "9"},
      {"twin added", [](TestWarehouse& w) { w.add_statement("A", "SELECT v FROM t", "SELECT v * 100 FROM t"); },
       "SELECT v FROM t", "1", "100"},
  };
  auto age = [&](const std::string& name) {
    struct timeval old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimes(w.path_of(name).c_str(), old);
  };
  for (const char* files : {"fresh", "settled", "wal"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(files);
      SetUp();
      if (std::string(files) == "wal") {
        w.exec("A", "PRAGMA journal_mode=WAL;");
        w.exec("B", "PRAGMA journal_mode=WAL;");
      }
      if (std::string(files) != "fresh") {
        age("A");
        age("B");
      }
      EXPECT_EQ(row_of("A", c.sql), c.before) << c.what;
      EXPECT_EQ(row_of("A", c.sql), c.before) << c.what << " (kept handle)";
      c.change(w);
      EXPECT_EQ(row_of("A", c.sql), c.after) << c.what;
    }
  }
}

TEST_F(SqliteHandles, AUseThatChangedSomethingIsNotKept) {
  ConnectionRef c = open_db("A");
  c->execute("CREATE TEMP TABLE scratch(x int)", {});
  c->close();
  EXPECT_EQ(idle_count(), 0u);
  EXPECT_EQ(row_of("A", "SELECT COUNT(*) FROM temp.scratch").rfind("<error", 0), 0u);  // gone with its handle
}

TEST_F(SqliteHandles, AHandleStaysOnTheThreadThatOpenedIt) {
  ConnectionRef c = open_db("A");
  std::thread([&] {
    c->close();  // closed elsewhere: not kept anywhere
    EXPECT_EQ(idle_count(), 0u);
    EXPECT_EQ(row_of("A", "SELECT v FROM t"), "1");
    EXPECT_EQ(idle_count(), 1u);
  }).join();
  EXPECT_EQ(idle_count(), 0u);
  EXPECT_THROW(c->execute("SELECT 1", {}), Error);  // closed is closed
}

// FechaBanco ends the object's use of the connection even though the handle
// lives on: the connection it held raises, and AbreBanco works again.
TEST_F(SqliteHandles, FechaBancoThenAbreBancoStillWorks) {
  Conexao c;
  for (int round = 0; round < 3; ++round) {
    c.AbreBanco("SRV", "A");
    ASSERT_TRUE(c.connBanco);
    ConnectionRef held = c.connBanco;
    EXPECT_EQ(to_text(held->execute("SELECT v + ? FROM t", {Variant(int32_t{round})})->field(size_t{0})),
              std::to_string(1 + round));
    c.FechaBanco();
    EXPECT_FALSE(c.connBanco);
    EXPECT_FALSE(held->is_open());
    try {
      held->execute("SELECT v FROM t", {});
      ADD_FAILURE() << "a closed connection ran a statement";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrDbClosed);
    }
  }
  c.AbreBanco("SRV", "A");
  c.AbreBanco("SRV", "B");  // the first is released with the replaced object
  EXPECT_EQ(to_text(c.connBanco->execute("SELECT v FROM t", {})->field(size_t{0})), "2");
  c.FechaBanco();
}

// A kept handle remembers the databases earlier batches attached; past the
// engine's limit of attached databases the ones this batch does not name
// make room, so a long run of different databases works as fresh opens do.
TEST_F(SqliteHandles, AttachedDatabasesNeverRunOutOnAKeptHandle) {
  for (int i = 0; i < 14; ++i) {
    w.create("X" + std::to_string(i), "CREATE TABLE t(v int); INSERT INTO t VALUES(" + std::to_string(i) + ");");
  }
  for (int i = 0; i < 14; ++i) {
    std::string other = "X" + std::to_string(i);
    EXPECT_EQ(row_of("A", "SELECT a.v, x.v FROM t a, [" + other + "].dbo.t x"), "1|" + std::to_string(i)) << other;
  }
  EXPECT_EQ(row_of("A", "SELECT x.v + y.v FROM [X3].dbo.t x, [X12].dbo.t y"), "15");
}

// The descriptors of this process that name a file that was removed or
// replaced since it was opened.
int deleted_descriptors() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    std::string target = std::filesystem::read_symlink(e.path(), ec).string();
    if (!ec && target.ends_with(" (deleted)") && target.find(".db") != std::string::npos) ++n;
  }
  return n;
}

// Idle handles stay within their bounds: per thread and in the process,
// the least recently used closing first.
TEST_F(SqliteHandles, IdleHandlesAreBoundedPerThreadAndInTheProcess) {
  std::vector<ConnectionRef> open;
  for (int i = 0; i < 7; ++i) {
    w.create("C" + std::to_string(i), "CREATE TABLE t(v int); INSERT INTO t VALUES(" + std::to_string(i) + ");");
    open.push_back(open_db("C" + std::to_string(i)));
    open.back()->execute("SELECT v FROM t", {});
  }
  for (ConnectionRef& c : open) c->close();
  EXPECT_EQ(idle_count(), sqlite::kMaxIdlePerThread);
  sqlite::close_idle();

  const size_t workers = sqlite::kMaxIdlePerProcess + 8;
  std::latch kept(static_cast<std::ptrdiff_t>(workers)), done(1);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < workers; ++i) {
    threads.emplace_back([&] {
      EXPECT_EQ(row_of("A", "SELECT v FROM t"), "1");
      kept.count_down();
      done.wait();
    });
  }
  kept.wait();
  EXPECT_EQ(sqlite::process_idle_count(), sqlite::kMaxIdlePerProcess);
  done.count_down();
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(sqlite::process_idle_count(), 0u);  // a thread's end closes its own
}

// An idle handle closes after db.idle_seconds, and one whose file (or an
// attached file) was replaced or removed closes at the timer's next sweep
// (within a second), so its space comes back without waiting for its own
// thread.
TEST_F(SqliteHandles, IdleHandlesLetGoOfTimeAndOfReplacedFiles) {
  EXPECT_EQ(row_of("A", "SELECT v FROM t"), "1");
  const auto now = sqlite::Clock::now();
  sqlite::close_expired_at(now + std::chrono::seconds(30));
  EXPECT_EQ(idle_count(), 1u);
  sqlite::close_expired_at(now + std::chrono::seconds(61));
  EXPECT_EQ(idle_count(), 0u);
  w.set("db.idle_seconds", "5");
  EXPECT_EQ(row_of("A", "SELECT v FROM t"), "1");
  sqlite::close_expired_at(sqlite::Clock::now() + std::chrono::seconds(4));
  EXPECT_EQ(idle_count(), 1u);
  sqlite::close_expired_at(sqlite::Clock::now() + std::chrono::seconds(6));
  EXPECT_EQ(idle_count(), 0u);
  w.set("db.idle_seconds", "60");

  struct Case {
    const char* what;
    const char* sql;
    std::function<void(TestWarehouse&)> change;
  } cases[] = {
      {"file replaced", "SELECT v FROM t",
       [](TestWarehouse& w) { w.create("A", "CREATE TABLE t(v int); INSERT INTO t VALUES(7);"); }},
      {"file removed", "SELECT v FROM t", [](TestWarehouse& w) { std::filesystem::remove(w.path_of("A")); }},
      {"attached file replaced", "SELECT v FROM [B].dbo.t",
       [](TestWarehouse& w) { w.create("B", "CREATE TABLE t(v int); INSERT INTO t VALUES(9);"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::latch kept(1), changed(1), checked(1);
    std::thread other([&] {
      EXPECT_EQ(row_of("A", c.sql).empty(), false);
      kept.count_down();
      changed.wait();
      checked.wait();
    });
    kept.wait();
    EXPECT_EQ(sqlite::process_idle_count(), 1u);
    c.change(w);
    EXPECT_GE(deleted_descriptors(), 1);
    changed.count_down();
    ConnectionRef mine = open_db("B");
    if (&c == &cases[0]) {
      // The timer itself, well within its bound (not a measure of it).
      const auto give_up = sqlite::Clock::now() + std::chrono::seconds(20);
      while (sqlite::process_idle_count() != 0 && sqlite::Clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    } else {
      sqlite::close_expired_at(sqlite::Clock::now());  // the timer's sweep
    }
    EXPECT_EQ(sqlite::process_idle_count(), 0u);
    EXPECT_EQ(deleted_descriptors(), 0);
    mine->close();
    checked.count_down();
    other.join();
  }
}

// A handle's page cache is a modest one, for its own database and for those
// it attached.
TEST_F(SqliteHandles, AKeptHandleHasAModestPageCache) {
  ConnectionRef c = open_db("A");
  EXPECT_EQ(to_text(c->execute("SELECT v FROM [B].dbo.t", {})->field(size_t{0})), "2");
  EXPECT_EQ(to_text(c->execute("PRAGMA main.cache_size", {})->field(size_t{0})), "-1024");
  EXPECT_EQ(to_text(c->execute("PRAGMA b.cache_size", {})->field(size_t{0})), "-1024");
  c->close();
}

}  // namespace
}  // namespace lumetra::db
