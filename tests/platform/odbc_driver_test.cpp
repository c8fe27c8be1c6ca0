// The odbc driver through unixODBC: the connection text, and real binding,
// fetching, typing and errors through the SQLite ODBC driver; an address
// where nothing listens leaves the connection empty within the time-out.
#include "platform/db/odbc/odbc_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/conexao.h"
#include "platform/settings/settings.h"
#include "support/test_warehouse.h"

namespace lumetra::db {
namespace {

using testing::TestWarehouse;

// The first of the multiarch library folders that holds `file` under odbc/.
std::string driver_library(const std::string& file) {
  // With an error code, a /usr/lib that cannot be opened gives an empty loop and the result "",
  // which callers read as not installed.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/lib", ec)) {
    std::string p = e.path().string() + "/odbc/" + file;
    if (std::filesystem::exists(p)) return p;
  }
  return "";
}

// Registers the SQLite and FreeTDS drivers in a private odbcinst.ini, once
// per process, before any ODBC call. False when a driver is not installed.
bool register_drivers() {
  // The static initializer runs once even with several threads calling, and later calls return the
  // stored answer, including a false one.
  static bool ok = [] {
    std::string sqlite = driver_library("libsqlite3odbc.so"), tds = driver_library("libtdsodbc.so");
    if (sqlite.empty() || tds.empty()) return false;
    // The process id keeps test programs running at the same time out of each other's folder.
    std::string dir = std::filesystem::temp_directory_path().string() + "/lumetra-odbc-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    // Pooling=Yes together with CPTimeout in the SQLite section makes the driver manager keep
    // closed connections, which the pooling test relies on. The FreeTDS section has no CPTimeout.
    testing::write_file(dir + "/odbcinst.ini",
                        "[ODBC]\nPooling=Yes\n\n[LumetraSQLite3]\nDriver=" + sqlite + "\nCPTimeout=60\n\n[FreeTDS]\nDriver=" + tds + "\n");
    testing::write_file(dir + "/odbc.ini", "");
    // These variables point the driver manager at the private files, so they must be set before it
    // first reads its configuration. The empty odbc.ini leaves no data sources defined there.
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);
    // A static object whose destructor deletes the folder at process exit, after the tests have
    // used it. The error code keeps a failed removal from throwing out of the destructor.
    static struct Remove {
      std::string dir;
      ~Remove() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      }
    } remove{dir};
    return true;
  }();
  return ok;
}

TEST(OdbcConnectionText, QuotesEveryValueSoNoneCanAddAKeyword) {
  Settings s;
  s.set("db.user", "portal");
  // Without a port, the instance name after the backslash stays in SERVER. With one, the instance
  // is dropped and PORT is written. A port after a comma in the server wins over the setting: 1444
  // is used although odbc.port is 1433. An empty database is written as {}.
  struct Case {
    const char* server;
    const char* database;
    const char* port;
    const char* text;
  } cases[] = {
      {"SRV\\VARELO_DW", "DW_LC131", "",
       "DRIVER=FreeTDS;SERVER=SRV\\VARELO_DW;DATABASE=DW_LC131;UID=portal;PWD=p;TDS_Version=7.4;"
       "ClientCharset=UTF-8"},
      {"SRV\\VARELO_DW", "DW_LC131", "1433",
       "DRIVER=FreeTDS;SERVER=SRV;PORT=1433;DATABASE=DW_LC131;UID=portal;PWD=p;TDS_Version=7.4;"
       "ClientCharset=UTF-8"},
      {"10.0.0.5,1444\\VARELO_DW", "DB", "1433",
       "DRIVER=FreeTDS;SERVER=10.0.0.5;PORT=1444;DATABASE=DB;UID=portal;PWD=p;TDS_Version=7.4;"
       "ClientCharset=UTF-8"},
      {"srv;UID=sa", "x};PWD={y", "",
       "DRIVER=FreeTDS;SERVER={srv;UID=sa};DATABASE={x}};PWD={y};UID=portal;PWD=p;TDS_Version=7.4;"
       "ClientCharset=UTF-8"},
      {"srv", "", "", "DRIVER=FreeTDS;SERVER=srv;DATABASE={};UID=portal;PWD=p;TDS_Version=7.4;ClientCharset=UTF-8"},
  };
  for (const Case& k : cases) {
    // The same settings object serves every case, so the port is set each time, and "" clears the
    // one left by the case before.
    s.set("odbc.port", k.port);
    Target t;
    t.server = k.server;
    t.database = k.database;
    EXPECT_EQ(odbc::connection_text(t, s, "p"), k.text) << k.server;
  }
  // Each closing brace inside the value is doubled and one more ends it: the two after b become
  // four, plus the final one makes five.
  EXPECT_EQ(odbc::quote_value("a}b}}"), "{a}}b}}}}}");
  EXPECT_EQ(odbc::quote_value(" a"), "{ a}");
  EXPECT_EQ(odbc::quote_value("p=1"), "{p=1}");
}

// A driver that echoes its connection text has the password masked there
// alone: its letters elsewhere in the message are the message's own.
TEST(OdbcConnectionText, MasksThePasswordOnlyAsTheConnectionTextsValue) {
  // The cases fix the rules: the key matches in any letter case, a braced value is masked with its
  // braces, and a PWD with a different value stays. The mask is eight asterisks whatever the
  // password's length.
  struct Case {
    const char* message;
    const char* password;
    const char* masked;
  } cases[] = {
      {"[FreeTDS] Database does not exist", "x", "[FreeTDS] Database does not exist"},
      {"bad DSN: DRIVER=FreeTDS;UID=u;PWD=x;TDS_Version=7.4", "x", "bad DSN: DRIVER=FreeTDS;UID=u;PWD=********;TDS_Version=7.4"},
      {"pwd=segredo; segredo", "segredo", "pwd=********; segredo"},
      {"PWD={a;b=c};UID=u", "a;b=c", "PWD=********;UID=u"},
      {"PWD=outra;PWD=x", "x", "PWD=outra;PWD=********"},
      {"PWD=", "x", "PWD="},
      {"no password at all", "", "no password at all"},
  };
  for (const Case& c : cases) EXPECT_EQ(odbc::masked_message(c.message, c.password), c.masked) << c.message;
}

class OdbcDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test touches the null
    // connection.
    if (!register_drivers()) GTEST_SKIP() << "ODBC drivers not installed";
    w.create("T",
             "CREATE TABLE v(i integer, s varchar(50), d double, dt timestamp, b bit, m numeric(19,4), "
             "n numeric(10,2), big bigint);");
    // Both settings come before open(t), whose argument carries only the target and not the
    // driver.
    w.set("driver", "odbc");
    w.set("odbc.driver", "LumetraSQLite3");
    Target t;
    t.database = w.path_of("T");
    c = open(t);
  }
  // Declared before the connection, so it is destroyed after it: the fixture drops its connection
  // reference before the warehouse holding the database goes.
  TestWarehouse w;
  ConnectionRef c;
};

TEST_F(OdbcDriver, BindsEveryTypeAndReadsItBackWithNullKept) {
  Date when = Date::from_parts(2024, 2, 29, 13, 45, 10);
  // One value per column, in the table's column order. Decimal{1234, 2} is 12.34, and 1 << 40 does
  // not fit in 32 bits, so a narrowed binding would show.
  std::vector<Variant> row = {Variant(int32_t{-7}),   Variant("Ação ‘ok’"), Variant(2.5), Variant(when),
                              Variant(true),          Variant(Currency::from_scaled(-12345678)),
                              Variant(Decimal{1234, 2}), Variant(int64_t{1} << 40)};
  EXPECT_FALSE(c->execute("INSERT INTO v VALUES(?, ?, ?, ?, ?, ?, ?, ?)", row)->is_open());
  std::vector<Variant> nulls(8, Variant::null());
  c->execute("INSERT INTO v VALUES(?, ?, ?, ?, ?, ?, ?, ?)", nulls);
  // A third row with an empty text, to prove below that "" is not turned into null.
  c->execute("INSERT INTO v(i, s) VALUES(?, ?)", {Variant(int16_t{3}), Variant("")});

  // Four bound types take part in the filter, so a value bound wrongly finds no row. The integer
  // column is matched by the text "-7".
  RecordsetRef rs = c->execute("SELECT * FROM v WHERE i = ? AND s = ? AND dt = ? AND b = ?",
                               {Variant("-7"), Variant("Ação ‘ok’"), Variant(when), Variant(true)});
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->field("i"), Variant(int32_t{-7}));
  EXPECT_EQ(rs->field("s"), Variant("Ação ‘ok’"));
  EXPECT_EQ(rs->field("d"), Variant(2.5));
  EXPECT_EQ(rs->field("dt"), Variant(when));
  // From here some fields are compared after conversion, which checks their value and leaves open
  // the Variant type the driver reports.
  EXPECT_EQ(to_bool(rs->field("b")), true);
  EXPECT_EQ(to_currency(rs->field("m")), Currency::from_scaled(-12345678));
  EXPECT_EQ(to_text(rs->field("n")), "12,34");
  EXPECT_EQ(to_int64(rs->field("big")), int64_t{1} << 40);

  rs = c->execute("SELECT * FROM v WHERE i IS NULL", {});
  ASSERT_EQ(rs->RecordCount(), 1);
  for (size_t i = 0; i < rs->field_count(); ++i) EXPECT_TRUE(rs->field(i).is_null()) << rs->field_name(i);
  rs = c->execute("SELECT s FROM v WHERE i = ?", {Variant(int16_t{3})});
  EXPECT_EQ(rs->field("s"), Variant(""));
}

TEST_F(OdbcDriver, FetchesEveryRowOfALargeResult) {
  // The recursive query counts from 1 while n is below the bound value, so it yields exactly 20000
  // rows without a table.
  RecordsetRef rs = c->execute(
      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < ?) SELECT n, 'linha ' || n AS t FROM c",
      {Variant(int32_t{20000})});
  EXPECT_EQ(rs->RecordCount(), 20000);
  // Reading the last row's text shows that late rows hold their own data, which the count alone
  // would not.
  rs->MoveLast();
  EXPECT_EQ(to_text(rs->field("t")), "linha 20000");
}

TEST_F(OdbcDriver, ReadsForwardRowByRowWithNullKept) {
  std::vector<std::string> texts;
  size_t nulls = 0;
  c->read_forward(
      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < ?) "
      "SELECT CASE WHEN n = 2 THEN NULL ELSE 'ação ' || n END AS t, n FROM c",
      {Variant(int32_t{3})}, [&](const RowView& row) {
        ASSERT_EQ(row.size(), 2u);
        // Text of a null column reads as "", the same as an empty text, so null has to be counted
        // through is_null.
        if (row.is_null(0)) ++nulls;
        texts.emplace_back(row.text(0));
      });
  EXPECT_EQ(texts, (std::vector<std::string>{"ação 1", "", "ação 3"}));
  EXPECT_EQ(nulls, 1u);
}

TEST_F(OdbcDriver, AnErrorMidStatementIsRaisedWithTheEngineMessage) {
  try {
    // Rows 1 to 2999 are good and row 3000 evaluates invalid JSON, so the statement starts well
    // and fails while producing rows. The error must surface instead of a shortened result.
    c->execute(
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 5000) "
        "SELECT CASE WHEN n = 3000 THEN json('{') ELSE n END FROM c",
        {});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrDbCommand);
    EXPECT_NE(e.description().find("malformed JSON"), std::string::npos) << e.description();
  }
  EXPECT_THROW(c->execute("SELEC 1", {}), Error);
  EXPECT_EQ(to_text(c->execute("SELECT 1 + 1 AS x", {})->field("x")), "2");  // still usable
}

// With pooling on (the default), a closed connection is kept by the driver
// manager and the next open of the same text is that connection again: a
// temporary table of the first is still there. Values and results stay
// right across the reuse, and on another thread.
TEST_F(OdbcDriver, PooledConnectionsAreReusedAndStayCorrect) {
  // A temporary table lives only in the connection that made it, so finding it after a reopen
  // proves the reuse.
  c->execute("CREATE TEMP TABLE seen(n integer)", {});
  c->execute("INSERT INTO seen VALUES(?)", {Variant(int32_t{41})});
  c->close();
  // Same target as in SetUp, since the pool matches on the connection text.
  Target t;
  t.database = w.path_of("T");
  // Every round closes its connection so the next can pick it up; the stored 41 gives 41, 42 and
  // 43.
  for (int round = 0; round < 3; ++round) {
    ConnectionRef again = open(t);
    RecordsetRef rs = again->execute("SELECT n + ? AS m FROM seen", {Variant(int32_t{round})});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(to_text(rs->field("m")), std::to_string(41 + round));
    again->close();
  }
  std::string from_thread;
  // Does not read the temporary table, so the result is right whichever connection this thread
  // receives. The join comes before from_thread is read.
  std::thread([&] {
    ConnectionRef other = open(t);
    from_thread = to_text(other->execute("SELECT ? || 'x' AS s", {Variant("y")})->field("s"));
    other->close();
  }).join();
  EXPECT_EQ(from_thread, "yx");
}

TEST(OdbcUnreachable, AbreBancoToAClosedPortLeavesConnBancoEmptyWithinTheTimeOut) {
  if (!register_drivers()) GTEST_SKIP() << "ODBC drivers not installed";
  // A port that was free a moment ago: nothing listens there.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Zero-filled, so the port is 0 and bind picks a free one, which getsockname then reads back.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  std::string port = std::to_string(ntohs(a.sin_port));
  close(fd);

  TestWarehouse w;
  w.set("driver", "odbc");
  w.set("db.timeout", "5");
  w.set("db.user", "portal");
  w.set("db.password", "segredo");
  // The port is given once inside the source after a comma and once through the odbc.port setting,
  // covering both ways to name it.
  for (const std::string& source : {"127.0.0.1," + port, std::string("127.0.0.1")}) {
    w.set("odbc.port", source.find(',') == std::string::npos ? port : "");
    Conexao c;
    auto start = std::chrono::steady_clock::now();
    c.AbreBanco(source, "DW_LC131");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(c.connBanco) << source;
    // The configured five seconds plus three of slack for a slow machine.
    EXPECT_LT(seconds, 5.0 + 3.0) << source;
    // The cause is kept for this thread alone, without the login.
    std::string cause = last_open_failure();
    EXPECT_FALSE(cause.empty()) << source;
    EXPECT_EQ(cause.find("segredo"), std::string::npos) << cause;
    std::string elsewhere = "?";
    // A new thread sees an empty cause although this one has just recorded a failure.
    std::thread([&] { elsewhere = last_open_failure(); }).join();
    EXPECT_EQ(elsewhere, "");
    clear_last_open_failure();
    EXPECT_EQ(last_open_failure(), "");
    // The driver was reached and failed to connect; the login stays out of the message.
    Target t;
    // AbreBanco reports failure by an empty connection; calling open directly lets the thrown
    // error be examined.
    t.server = source + "\\VARELO_DW";
    t.database = "DW_LC131";
    t.timeout_seconds = 5;
    try {
      open(t);
      // Records the failure without leaving the test, so the second source is still tried.
      ADD_FAILURE() << "opened";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrDbGeneric);
      // The driver manager gives that message when it cannot find the driver, so its absence shows
      // that the driver itself was loaded.
      EXPECT_EQ(e.description().find("Data source name not found"), std::string::npos) << e.description();
      EXPECT_EQ(e.description().find("segredo"), std::string::npos);
      EXPECT_EQ(e.description().find("PWD"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace lumetra::db
