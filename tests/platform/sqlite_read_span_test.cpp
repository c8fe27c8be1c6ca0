// The embedded engine's shared reads: while a ReadSpan lives, a connection's
// reads hold the file's read lock from one statement to the next, and every
// way a span must end lets a writer in; what the reads see stays what each
// statement on its own would see.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/sqlite/handle_pool.h"
#include "support/test_warehouse.h"

namespace lumetra::db {
namespace {

using testing::TestWarehouse;
using testing::open_db;

std::string first(Connection& c, const std::string& sql, const std::vector<Variant>& params = {}) {
  RecordsetRef rs = c.execute(sql, params);
  if (!rs->is_open() || rs->eof()) return "<none>";
  return to_text(rs->field(size_t{0}));
}

class SqliteReadSpan : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite::close_idle();
    w.create("A", "CREATE TABLE t(v int); INSERT INTO t VALUES(1);");
    w.create("B", "CREATE TABLE t(v int); INSERT INTO t VALUES(2);");
    w.add_procedure("A", "up_V", "@Add", "SELECT v + @Add AS v FROM t");
  }
  void TearDown() override { sqlite::close_idle(); }
  // Whether another process's writer (no waiting) gets into database A now.
  bool writer_gets_in() {
    try {
      w.exec("A", "UPDATE t SET v = v;");
      return true;
    } catch (const std::runtime_error&) {
      return false;
    }
  }
  TestWarehouse w;
};

TEST_F(SqliteReadSpan, ReadsHoldTheLockOnlyWhileASpanLives) {
  ConnectionRef c = open_db("A");
  EXPECT_EQ(first(*c, "SELECT v FROM t"), "1");
  EXPECT_TRUE(writer_gets_in()) << "without a span each statement ends its own read";
  {
    ReadSpan span;
    EXPECT_TRUE(writer_gets_in()) << "a span reads nothing before its first statement";
    EXPECT_EQ(first(*c, "SELECT v FROM t"), "1");
    EXPECT_FALSE(writer_gets_in());
    {
      ReadSpan nested;
      EXPECT_EQ(first(*c, "exec up_V ?", {Variant(int32_t{1})}), "2");
    }
    EXPECT_FALSE(writer_gets_in()) << "a nested span leaves the outer one's reads open";
  }
  EXPECT_TRUE(writer_gets_in());
  c->close();
}

// Every way a span ends before the outermost ReadSpan does lets a writer of
// database A in at once; none of them fails or waits on this thread.
TEST_F(SqliteReadSpan, ASpanEndsWhereItMust) {
  struct Case {
    const char* what;
    std::function<void(ConnectionRef& a, ConnectionRef& other_a, ConnectionRef& b)> end;
  } cases[] = {
      {"its connection closes", [](ConnectionRef& a, ConnectionRef&, ConnectionRef&) { a->close(); }},
      {"its connection writes",
       [](ConnectionRef& a, ConnectionRef&, ConnectionRef&) { a->execute("UPDATE t SET v = v + 10", {}); }},
      {"its connection runs a statement that is no plain read",
       [](ConnectionRef& a, ConnectionRef&, ConnectionRef&) { a->execute("CREATE TEMP TABLE x(v int)", {}); }},
      {"another connection of the thread opens", [](ConnectionRef&, ConnectionRef&, ConnectionRef&) { open_db("B"); }},
      {"another connection of the thread reads another database",
       [](ConnectionRef&, ConnectionRef&, ConnectionRef& b) { EXPECT_EQ(first(*b, "SELECT v FROM t"), "2"); }},
      // It would wait for this thread's own read lock, for its whole timeout.
      {"another connection of the thread writes the same database",
       [](ConnectionRef&, ConnectionRef& other_a, ConnectionRef&) {
         const auto start = std::chrono::steady_clock::now();
         other_a->execute("UPDATE t SET v = v + 100", {});
         EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    ConnectionRef other_a = open_db("A", 2);
    ConnectionRef b = open_db("B");
    ConnectionRef a = open_db("A");
    ReadSpan span;
    EXPECT_EQ(first(*a, "SELECT COUNT(*) FROM t"), "1");
    ASSERT_FALSE(writer_gets_in());
    k.end(a, other_a, b);
    EXPECT_TRUE(writer_gets_in());
    for (ConnectionRef* c : {&a, &other_a, &b}) (*c)->close();
  }
}

// A span's reads see what this thread writes, on the same connection or
// another, as statements on their own do.
TEST_F(SqliteReadSpan, ReadsOfASpanSeeTheirOwnThreadsWrites) {
  ConnectionRef a = open_db("A");
  ConnectionRef other = open_db("A");
  ReadSpan span;
  EXPECT_EQ(first(*a, "SELECT v FROM t"), "1");
  a->execute("UPDATE t SET v = 5", {});
  EXPECT_EQ(first(*a, "SELECT v FROM t"), "5");
  EXPECT_EQ(first(*other, "SELECT v FROM t"), "5");
  other->execute("UPDATE t SET v = 6", {});
  EXPECT_EQ(first(*a, "SELECT v FROM t"), "6");
  EXPECT_EQ(first(*a, "exec up_V ?", {Variant(int32_t{1})}), "7");
  a->close();
  other->close();
}

// A procedure is read once a span: redefined by another process between two
// spans, or by this thread within one, its new definition runs.
TEST_F(SqliteReadSpan, AProcedureRedefinedBetweenOrWithinSpansRunsItsNewDefinition) {
  ConnectionRef a = open_db("A");
  ConnectionRef other = open_db("A");
  {
    ReadSpan span;
    EXPECT_EQ(first(*a, "exec up_V ?", {Variant(int32_t{1})}), "2");
    EXPECT_EQ(first(*a, "exec up_V ?", {Variant(int32_t{2})}), "3");
  }
  w.add_procedure("A", "up_V", "@Add", "SELECT v * 10 + @Add AS v FROM t");
  {
    ReadSpan span;
    EXPECT_EQ(first(*a, "exec up_V ?", {Variant(int32_t{1})}), "11");
    other->execute("UPDATE lumetra_procedures SET body = 'SELECT v * 100 + @Add AS v FROM t' WHERE name = 'up_V'", {});
    EXPECT_EQ(first(*a, "exec up_V ?", {Variant(int32_t{1})}), "101");
    EXPECT_EQ(first(*a, "exec up_V ?", {Variant(int32_t{2})}), "102");
  }
  a->close();
  other->close();
}

// What the engine learnt of a column's declared type holds only while the
// schema does: a column redeclared as a date by the connection itself, or by
// another process between two uses of a kept handle, compares as a date.
TEST_F(SqliteReadSpan, AColumnRedeclaredAsADateComparesAsADate) {
  w.create("D", "CREATE TABLE d(x varchar(20)); INSERT INTO d VALUES('2015-01-01');"
                "CREATE TABLE e(x datetime); INSERT INTO e VALUES('2015-01-01');");
  const std::vector<Variant> day = {Variant("20150101")};
  {
    // Redeclared without a row changed.
    ConnectionRef c = open_db("D");
    EXPECT_EQ(first(*c, "SELECT COUNT(*) FROM d WHERE x = ?", day), "0");
    c->execute("DROP TABLE d", {});
    c->execute("ALTER TABLE e RENAME TO d", {});
    EXPECT_EQ(first(*c, "SELECT COUNT(*) AS n FROM d WHERE x = ?", day), "1");
    c->close();
  }
  w.exec("D", "DROP TABLE d; CREATE TABLE d(x varchar(20)); INSERT INTO d VALUES('2015-01-01');");
  for (int round = 0; round < 2; ++round) {
    ConnectionRef c = open_db("D");
    ReadSpan span;
    EXPECT_EQ(first(*c, "SELECT COUNT(*) FROM d WHERE x = ?", day), "0") << round;
    c->close();
    EXPECT_EQ(sqlite::idle_count(), 1u);
  }
  w.exec("D", "DROP TABLE d; CREATE TABLE d(x datetime); INSERT INTO d VALUES('2015-01-01');");
  ConnectionRef c = open_db("D");
  EXPECT_EQ(first(*c, "SELECT COUNT(*) AS total FROM d WHERE x = ?", day), "1");
  c->close();
}

}  // namespace
}  // namespace lumetra::db
