// Inputs the fuzz target found for the engine's SQL functions, run as a
// page's statement runs them: on a connection with the functions installed,
// each gives a value or the statement's error, and the connection goes on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/db/sqlite/sqlite_functions.h"

namespace lumetra {
namespace {

class SqlFunctionInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    db::sqlite::install_functions(db_);
  }
  void TearDown() override { sqlite3_close(db_); }

  // The first column of the first row as text, or "error: MESSAGE".
  std::string one(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return "prepare failed";
    std::string out;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      out = t ? reinterpret_cast<const char*>(t) : "NULL";
    } else {
      out = std::string("error: ") + sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return out;
  }

  sqlite3* db_ = nullptr;
};

// A year below 100 is read as a day but is none the engine holds: it raised
// the Date's overflow through SQLite's frames; it is the unreadable date.
TEST_F(SqlFunctionInputs, AYearBelowOneHundredIsAnUnreadableDate) {
  const std::string unreadable = "error: Falha ao converter a data e/ou a hora da cadeia de caracteres.";
  for (const char* text : {"0023-03-01 10:30", "0000-01-01", "0099-12-31"}) {
    for (const char* fn : {"YEAR", "MONTH", "DAY", "lumetra_date_text"})
      EXPECT_EQ(one(std::string("SELECT ") + fn + "('" + text + "')"), unreadable) << fn << " " << text;
  }
  EXPECT_EQ(one("SELECT YEAR('0100-01-01')"), "100");
  EXPECT_EQ(one("SELECT lumetra_date_text('0100-01-01')"), "0100-01-01");
  EXPECT_EQ(one("SELECT DAY('2024-02-29T23:59:59')"), "29");
}

// A fraction that rounds a time before 1899-12-30 up to midnight is the
// next day, as after it; it once went a day back (1799-12-31).
TEST_F(SqlFunctionInputs, ATimeBeforeDayZeroRoundsIntoTheNextDay) {
  EXPECT_EQ(one("SELECT lumetra_date_text('1800-01-01 23:59:59.9996')"), "1800-01-02");
  EXPECT_EQ(one("SELECT lumetra_date_text('1900-01-01 23:59:59.9996')"), "1900-01-02");
  EXPECT_EQ(one("SELECT lumetra_date_text('1800-01-01 23:59:59.9')"), "1800-01-01 23:59:59.900");
}

}  // namespace
}  // namespace lumetra
