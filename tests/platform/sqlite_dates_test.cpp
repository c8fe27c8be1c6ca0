// Dates in the embedded warehouse engine: comparisons of a date column with
// bound texts, bound dates and other date columns read both sides as values
// of the column's declared type, whatever text form the warehouse stores;
// the rewriting that keeps an index on the column usable; the date
// functions' errors, which reach the caller as the statement's error text
// and never as an exception through SQLite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_functions.h"
#include "platform/db/sqlite/sqlite_guard.h"
#include "platform/db/sqlite/tsql.h"
#include "support/test_warehouse.h"

namespace lumetra::db {
namespace {

using testing::TestWarehouse;

constexpr const char* kUnreadable = "Falha ao converter a data e/ou a hora da cadeia de caracteres.";

std::string error_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.description();
  }
  return "no error";
}

// Every row stores one text in each of its date columns (and in `x`, a
// text column); `n` is always Null.
class SqliteDates : public ::testing::Test {
 protected:
  void SetUp() override {
    w.create("DW_LC131",
             "CREATE TABLE f(id int, d date, s smalldatetime, t datetime, t2 datetime2, n datetime, x varchar(30));"
             "INSERT INTO f(id, d) VALUES"
             " (1, '2023-03-01'), (2, '2023-03-01 00:00'), (3, '2023-03-01 00:00:00'),"
             " (4, '2023-03-01 00:00:00.000'), (5, '2023-03-01T00:00:00.0'), (6, '2023-03-01 10:30:00.500'),"
             " (7, '2023-03-01 23:59:59.999'), (8, '2023-03-01 10:30:29.998'), (9, '2023-02-28 23:59:59'),"
             " (10, '01/03/2023'), (11, NULL), (12, '0014-01-31'), (13, '2023-02-30');"
             "UPDATE f SET s = d, t = d, t2 = d, x = d;"
             "CREATE INDEX f_t ON f(t);");
    Target target;
    target.server = "SRV";
    target.database = "DW_LC131";
    c = open(target);
  }

  // The ids of the rows of `where`, in order, joined by ",".
  std::string ids(const std::string& where, const std::vector<Variant>& values) {
    RecordsetRef rs = c->execute("SELECT id FROM f WHERE " + where + " ORDER BY id", values);
    std::string out;
    for (; !rs->eof(); rs->MoveNext()) out += (out.empty() ? "" : ",") + to_text(rs->field("id"));
    return out;
  }

  TestWarehouse w;
  ConnectionRef c;
};

Variant at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  Date v = Date::from_parts(y, m, d, h, mi, s);
  v.serial += (v.serial >= 0 ? 1 : -1) * ms / 86400000.0;  // before 1899-12-30 the time counts down
  return Variant(v);
}

TEST_F(SqliteDates, ComparedAsValuesOfTheColumnsTypeWhateverTheStoredForm) {
  struct Case {
    const char* where;
    std::vector<Variant> values;
    const char* ids;
  } cases[] = {
      // Midnight in every stored form; a date drops the time, a smalldatetime
      // rounds to the minute (9 to the next day, 7 to the next), a datetime
      // to its 300ths of a second (7 to the next day).
      {"t = ?", {Variant("20230301")}, "1,2,3,4,5"},
      {"t = ?", {Variant("2023-03-01")}, "1,2,3,4,5"},
      {"t2 = ?", {Variant("2023-03-01 00:00:00.000")}, "1,2,3,4,5"},
      {"d = ?", {Variant("20230301")}, "1,2,3,4,5,6,7,8"},
      {"s = ?", {Variant("20230301")}, "1,2,3,4,5,9"},
      {"s = ?", {Variant("2023-03-01 10:30")}, "6,8"},
      {"t = ?", {Variant("2023-03-02")}, "7"},
      {"t2 = ?", {Variant("2023-03-01T23:59:59.999")}, "7"},
      {"t = ?", {Variant("2023-03-01 10:30:00.5")}, "6"},
      // The other operators, the marker on either side, T-SQL's !< and !>.
      {"t BETWEEN ? AND ?", {Variant("20230201"), Variant("20230301")}, "1,2,3,4,5,9"},
      {"d BETWEEN ? AND ?", {Variant("20230201"), Variant("20230301")}, "1,2,3,4,5,6,7,8,9"},
      {"t NOT BETWEEN ? AND ?", {Variant("2023-03-01"), Variant("2023-03-01 12:00")}, "7,9"},
      {"? >= t", {Variant("2023-03-01")}, "1,2,3,4,5,9"},
      {"t < ?", {Variant("2023-03-01")}, "9"},
      {"t > ?", {Variant("2023-03-01 10:30:00.5")}, "7,8"},
      {"t <> ?", {Variant("2023-03-01")}, "6,7,8,9"},
      {"t !< ?", {Variant("2023-03-01 10:30")}, "6,7,8"},
      {"t !> ?", {Variant("2023-02-28 23:59:59")}, "9"},
      {"(f.t = ?)", {Variant(" 20230301 ")}, "1,2,3,4,5"},
      // Bound dates, with and without milliseconds.
      {"t = ?", {at(2023, 3, 1)}, "1,2,3,4,5"},
      {"t = ?", {at(2023, 3, 1, 10, 30, 0, 500)}, "6"},
      {"d = ?", {at(2023, 3, 1, 10, 30)}, "1,2,3,4,5,6,7,8"},
      // ISNULL of a date column and a value.
      {"t <= ISNULL(n, ?)", {Variant("2023-03-01")}, "1,2,3,4,5,9"},
      {"t BETWEEN ? AND COALESCE(n, ?)", {Variant("2023-03-01"), at(2023, 3, 1, 10, 31)}, "1,2,3,4,5,6,8"},
      // Not a date column, not a text or a date: compared as they are.
      {"x = ?", {Variant("2023-03-01")}, "1"},
      {"t = ?", {Variant(int32_t{20230301})}, ""},
      {"t = ?", {Variant::null()}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.where);
    std::string got;
    EXPECT_EQ(error_of([&] { got = ids(k.where, k.values); }), "no error");
    EXPECT_EQ(got, k.ids);
  }
}

TEST_F(SqliteDates, DateColumnsComparedWithEachOtherAsValues) {
  auto ids_of = [&](const std::string& sql) {
    RecordsetRef rs = c->execute(sql, {});
    std::string out;
    for (; !rs->eof(); rs->MoveNext()) out += (out.empty() ? "" : ",") + to_text(rs->field("id"));
    return out;
  };
  // Row 1's day against every stored form: a date meets a datetime as a
  // datetime (midnight), two dates as dates.
  EXPECT_EQ(ids_of("SELECT a.id FROM f a JOIN f b ON b.id = 1 WHERE a.t = b.d ORDER BY a.id"), "1,2,3,4,5");
  EXPECT_EQ(ids_of("SELECT a.id FROM f a JOIN f b ON b.id = 4 AND a.d = b.d ORDER BY a.id"), "1,2,3,4,5,6,7,8");
  EXPECT_EQ(ids_of("SELECT a.id FROM f a JOIN f b ON b.id = 9 WHERE a.t BETWEEN b.t AND b.d ORDER BY a.id"), "9");
  EXPECT_EQ(ids_of("SELECT a.id FROM f a JOIN f b ON b.id = 1 WHERE a.t BETWEEN b.t AND ISNULL(b.n, b.d) "
                   "ORDER BY a.id"),
            "1,2,3,4,5");
}

TEST_F(SqliteDates, WhatIsReadBackStaysAsStored) {
  RecordsetRef rs = c->execute("SELECT t, x FROM f WHERE t = ? ORDER BY id", {Variant("20230301")});
  ASSERT_EQ(rs->RecordCount(), 5);
  for (; !rs->eof(); rs->MoveNext()) EXPECT_EQ(rs->field("t"), Variant(Date::from_parts(2023, 3, 1)));
  // A text no Date can hold stays the text it is.
  rs = c->execute("SELECT t FROM f WHERE id IN (10, 12, 13) ORDER BY id", {});
  std::vector<Variant> got;
  for (; !rs->eof(); rs->MoveNext()) got.push_back(rs->field("t"));
  EXPECT_EQ(got, (std::vector<Variant>{Variant("01/03/2023"), Variant("0014-01-31"), Variant("2023-02-30")}));
}

// A text the engine cannot hold as a date, bound or given to a date
// function, fails the statement with the conversion error, whatever the
// function: no exception crosses SQLite.
TEST_F(SqliteDates, UnreadableDatesFailTheStatementWithTheConversionError) {
  struct Case {
    const char* sql;
    std::vector<Variant> values;
  } cases[] = {
      {"SELECT YEAR('0014-01-31')", {}},
      {"SELECT MONTH('2023-02-29')", {}},
      {"SELECT DAY('1.5')", {}},
      {"SELECT YEAR(t) FROM f WHERE id = 12", {}},
      {"SELECT id FROM f WHERE t = ?", {Variant("0014-01-31")}},
      {"SELECT id FROM f WHERE t = ?", {Variant("00140131")}},
      {"SELECT id FROM f WHERE t = ?", {Variant("2023-02-29")}},
      {"SELECT id FROM f WHERE t BETWEEN ? AND ?", {Variant("20230101"), Variant("31/12/2023")}},
      {"SELECT id FROM f WHERE d >= ?", {Variant("2023-03-01 24:00")}},
      {"SELECT CONVERT(date, '29/02/2023', 103)", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    std::string e = error_of([&] { c->execute(k.sql, k.values); });
    EXPECT_EQ(e, kUnreadable);
  }
  // The functions read every stored form; the connection goes on after an error.
  RecordsetRef rs = c->execute("SELECT YEAR(t) AS y, MONTH(t) AS m, DAY(t2) AS d FROM f WHERE id = 5", {});
  EXPECT_EQ(to_text(rs->field("y")) + to_text(rs->field("m")) + to_text(rs->field("d")), "202331");
  EXPECT_EQ(error_of([&] { c->execute("SELECT LEFT('abc', -1)", {}); }),
            "Parâmetro de comprimento inválido passado para a função LEFT ou RIGHT.");
}

// A bare date column compared with values keeps its index; the comparison of
// values runs on the rows the index gives.
TEST_F(SqliteDates, AColumnComparedWithValuesKeepsItsIndex) {
  for (const char* where : {"t = ?", "t BETWEEN ? AND ?", "? <= t", "t !> ?"}) {
    SCOPED_TRACE(where);
    std::vector<Variant> values(std::string(where).find("BETWEEN") != std::string::npos ? 2 : 1, Variant("20230301"));
    RecordsetRef rs = c->execute(std::string("EXPLAIN QUERY PLAN SELECT id FROM f WHERE ") + where, values);
    std::string plan;
    for (; !rs->eof(); rs->MoveNext()) plan += to_text(rs->field("detail")) + ";";
    EXPECT_NE(plan.find("USING INDEX f_t"), std::string::npos) << plan;
  }
}

// The rewriting itself, with the driver's questions answered by a table.
TEST(TsqlDates, ComparisonsOfDatesAreWrittenOverTheColumnsType) {
  struct Case {
    const char* tsql;
    const char* sqlite;
  } cases[] = {
      {"SELECT a FROM t WHERE dt = ?",
       "SELECT a FROM t WHERE (dt >= lumetra_date_floor(lumetra_date_text(?1), 'datetime') AND dt < "
       "lumetra_date_ceil(lumetra_date_text(?1), 'datetime') AND lumetra_date_key(dt, 'datetime') = "
       "lumetra_date_key(lumetra_date_text(?1), 'datetime'))"},
      {"SELECT a FROM t WHERE n > ? AND ? < d",
       "SELECT a FROM t WHERE n > ?1 AND (d >= lumetra_date_floor(lumetra_date_text(?2), 'date') AND "
       "lumetra_date_key(lumetra_date_text(?2), 'date') < lumetra_date_key(d, 'date'))"},
      {"SELECT a FROM t WHERE dt <> ?",
       "SELECT a FROM t WHERE (lumetra_date_key(dt, 'datetime') <> lumetra_date_key(lumetra_date_text(?), "
       "'datetime'))"},
      {"SELECT a FROM t x JOIN t y ON x.d = y.dt",
       "SELECT a FROM t x JOIN t y ON (lumetra_date_key(x.d, 'datetime') = lumetra_date_key(y.dt, 'datetime'))"},
      {"SELECT a FROM t WHERE n !< ? AND n !> ?", "SELECT a FROM t WHERE n >= ? AND n <= ?"},
      // An assignment is no comparison.
      {"UPDATE t SET dt = ? FROM u WHERE t.id = u.id", "UPDATE t SET dt = ? FROM u WHERE t.id = u.id"},
      // Not a comparison of dates: a column that is none, an expression.
      {"SELECT a FROM t WHERE n = ? AND dt + 1 = ? AND CONVERT(varchar(8), dt, 112) = ?",
       "SELECT a FROM t WHERE n = ? AND dt + 1 = ? AND substr(strftime('%Y%m%d', dt), 1, 8) = ?"},
  };
  const tsql::DateTests dates{[](const std::string& column, const std::string&) {
                                const std::string name = column.substr(column.find('.') + 1);
                                return name == "dt"  ? tsql::DateType::DateTime
                                       : name == "d" ? tsql::DateType::Date
                                                     : tsql::DateType::None;
                              },
                              [](size_t) { return true; }};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tsql);
    std::vector<tsql::Statement> s;
    std::string error, out;
    ASSERT_TRUE(tsql::split_batch(k.tsql, s, error)) << error;
    ASSERT_TRUE(tsql::translate(s[0], [](const std::string& db) { return db; }, out, error, dates)) << error;
    EXPECT_EQ(out, k.sqlite);
  }
}

// The stored forms and what each type keeps of them.
TEST(TsqlDates, StoredTextsReadAsKeysOfEachType) {
  using sqlite::date_key;
  using T = tsql::DateType;
  EXPECT_EQ(date_key("2023-03-01", T::DateTime), date_key("2023-03-01 00:00:00.000", T::DateTime));
  EXPECT_EQ(date_key("2023-03-01T00:00", T::DateTime), date_key("2023-03-01 00:00:00.0", T::DateTime));
  EXPECT_EQ(date_key("2023-03-01 23:59", T::Date), date_key("2023-03-01", T::Date));
  EXPECT_EQ(date_key("2023-03-01 10:30:29.998", T::SmallDateTime), date_key("2023-03-01 10:30", T::SmallDateTime));
  EXPECT_EQ(date_key("2023-03-01 10:30:29.999", T::SmallDateTime), date_key("2023-03-01 10:31", T::SmallDateTime));
  EXPECT_EQ(date_key("2023-03-01 10:30:00.001", T::DateTime), date_key("2023-03-01 10:30", T::DateTime));
  EXPECT_EQ(date_key("2023-03-01 10:30:00.002", T::DateTime), date_key("2023-03-01 10:30:00.003", T::DateTime));
  EXPECT_LT(date_key("2023-03-01 10:30:00.001", T::DateTime2), date_key("2023-03-01 10:30:00.002", T::DateTime2));
  EXPECT_LT(date_key("0100-01-01", T::Date), date_key("9999-12-31", T::Date));
  EXPECT_LT(date_key("1899-12-29 23:59:59", T::DateTime), date_key("1899-12-30", T::DateTime));
  for (const char* bad : {"", "2023-3-01", "2023-03-01 ", "2023-03-01 10", "2023-03-01 10:30:", "2023-03-01 24:00",
                          "2023-02-29", "0099-12-31", "01/03/2023", "20230301", "2023-03-01 10:30:00,5"})
    EXPECT_FALSE(date_key(bad, T::DateTime)) << bad;
  EXPECT_EQ(sqlite::iso_date_text(at(2023, 3, 1, 10, 30, 0, 500).get<Date>()), "2023-03-01 10:30:00.500");
  EXPECT_EQ(sqlite::iso_date_text(at(2023, 3, 1, 10, 30).get<Date>()), "2023-03-01 10:30:00");
  EXPECT_EQ(sqlite::iso_date_text(at(1899, 12, 29, 23, 59, 59, 999).get<Date>()), "1899-12-29 23:59:59.999");
}

void raise_memory(sqlite3_context*, int, sqlite3_value**) { throw std::bad_alloc(); }
void raise_error(sqlite3_context*, int, sqlite3_value**) { throw Error(kErrOverflow); }
void raise_other(sqlite3_context*, int, sqlite3_value**) { throw 42; }

// What an engine function raises stops at the guard and fails the statement:
// memory as SQLite's own out-of-memory, an error by its description, in a
// date function any failure as the unreadable date.
TEST(SqliteGuard, WhatAFunctionRaisesFailsTheStatementInstead) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_create_function_v2(db, "m", 0, SQLITE_UTF8, nullptr, sqlite::guarded<raise_memory>, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "e", 0, SQLITE_UTF8, nullptr, sqlite::guarded<raise_error>, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "o", 0, SQLITE_UTF8, nullptr, sqlite::guarded<raise_other>, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "d", 0, SQLITE_UTF8, nullptr, sqlite::guarded<raise_error, true>, nullptr, nullptr,
                             nullptr);
  struct Case {
    const char* sql;
    int rc;
    std::string message;
  } cases[] = {
      {"SELECT m()", SQLITE_NOMEM, "out of memory"},
      {"SELECT e()", SQLITE_ERROR, Error(kErrOverflow).description()},
      {"SELECT o()", SQLITE_ERROR, "Erro inesperado numa função do banco de dados embutido."},
      {"SELECT d()", SQLITE_ERROR, kUnreadable},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, k.sql, -1, &st, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), k.rc);
    EXPECT_EQ(sqlite3_errmsg(db), k.message);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}

}  // namespace
}  // namespace lumetra::db
