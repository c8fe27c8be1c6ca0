// The embedded warehouse engine: opening databases, procedures, the T-SQL
// forms it rewrites, statement twins, typing, errors and hostile values.
#include "platform/db/sqlite/sqlite_connection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "platform/db/sqlite/tsql.h"
#include "support/test_warehouse.h"

namespace lumetra::db {
namespace {

using testing::TestWarehouse;
using testing::open_db;

// Gives the number, a space and the description, so callers can cut the number off at the first
// space. Only Error is caught; an exception of another type leaves the helper and fails the test.
std::string error_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return std::to_string(e.number()) + " " + e.description();
  }
  return "no error";
}

// One value of the first row, as text, for tables of cases.
std::string first(Connection& c, const std::string& sql, const std::vector<Variant>& params = {}) {
  RecordsetRef rs = c.execute(sql, params);
  if (!rs->is_open() || rs->eof()) return "<none>";
  Variant v = rs->field(size_t{0});
  return v.is_null() ? "NULL" : to_text(v);
}

// Each test gets its own warehouse and an open connection to it. Tests change data and procedures
// through `w` while `c` stays open, so they also show what an open connection sees of outside
// changes. Members are destroyed in reverse order, so `c` is let go before `w`.
class SqliteDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many expected values below rest on these rows. Rows 1 and 2 are of 2024 and add up to
    // 1244.56; row 3 is the only one of 2023 and has Null in each column after `vl`. Row 2's date
    // carries a time just before midnight, which matters to the range comparisons.
    w.create("DW_LC131",
             "CREATE TABLE Despesa(id int PRIMARY KEY, ano smallint, ug int, nome varchar(50), vl money, "
             "pct decimal(10,2), dt datetime, ok bit, taxa float, grande bigint, obs text);"
             "INSERT INTO Despesa VALUES(1, 2024, 10, 'Secretaria de Saúde', 1234.56, 12.5, '2024-03-05', 1, 0.25, "
             "5000000000, NULL);"
             "INSERT INTO Despesa VALUES(2, 2024, 20, 'Educação', 10, 3, '2024-12-31 23:59:58', 0, 1, 7, 'x');"
             "INSERT INTO Despesa VALUES(3, 2023, 10, 'Obras', -0.01, NULL, NULL, NULL, NULL, NULL, NULL);");
    // @Ano has no default and must be given. The defaults of the other two switch their filter
    // off: @UG = -1 and @Nome = NULL each make their half of the condition true for every row.
    w.add_procedure("DW_LC131", "up_CP_Despesa", "@Ano, @UG = -1, @Nome = NULL",
                    "SELECT id, nome, vl FROM Despesa WHERE ano = @Ano AND (@UG = -1 OR ug = @UG) "
                    "AND (@Nome IS NULL OR nome = @Nome) ORDER BY id");
    // A SUM has no declared column type, so the alias carries one: the part after "::" sets the
    // type and is cut from the field's name.
    w.add_procedure("DW_LC131", "up_CP_Total", "@Ano int",
                    "SELECT SUM(vl) AS \"Total::money\", COUNT(*) AS n FROM Despesa WHERE ano = @Ano");
    c = open_db("DW_LC131");
  }
  TestWarehouse w;
  ConnectionRef c;
};

TEST_F(SqliteDriver, OpensDatabasesByNameWithoutRegardToCaseAndNeverMissingOnes) {
  EXPECT_TRUE(open_db("dw_lc131")->is_open());
  EXPECT_NE(error_of([] { open_db("DW_NADA"); }).find("DW_NADA"), std::string::npos);
  // A database is asked for by bare name, not by path: an empty name, a folder part or a file
  // extension is refused, even where the rest matches the database that exists.
  for (const char* bad : {"", "../DW_LC131", "warehouse/DW_LC131", "DW_LC131.db"})
    EXPECT_THROW(open_db(bad), Error) << bad;
  c->close();
  EXPECT_FALSE(c->is_open());
  EXPECT_EQ(error_of([&] { c->execute("SELECT 1", {}); }).substr(0, 4), "3704");
}

TEST_F(SqliteDriver, DeclaredTypesGiveFieldTypes) {
  RecordsetRef rs = c->execute("SELECT * FROM Despesa ORDER BY id", {});
  // The type is read by position and the value by name, so the entries must stay in the order of
  // the table's columns. Money counts ten-thousandths: 1234.56 is 12345600. The decimal takes its
  // scale from decimal(10,2), so the stored 12.5 reads as 1250 with scale 2. `obs` is Null in this
  // row and still reports a text type, because the type comes from the declaration.
  struct Case {
    const char* field;
    VarType type;
    Variant value;
  } cases[] = {
      {"id", VarType::Long, Variant(int32_t{1})},
      {"ano", VarType::Integer, Variant(int16_t{2024})},
      {"ug", VarType::Long, Variant(int32_t{10})},
      {"nome", VarType::String, Variant("Secretaria de Saúde")},
      {"vl", VarType::Currency, Variant(Currency::from_scaled(12345600))},
      {"pct", VarType::Decimal, Variant(Decimal{1250, 2})},
      {"dt", VarType::Date, Variant(Date::from_parts(2024, 3, 5))},
      {"ok", VarType::Boolean, Variant(true)},
      {"taxa", VarType::Double, Variant(0.25)},
      {"grande", VarType::LongLong, Variant(int64_t{5000000000})},
      {"obs", VarType::String, Variant::null()},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(rs->field_type(i), cases[i].type) << cases[i].field;
    EXPECT_EQ(rs->field(cases[i].field), cases[i].value) << cases[i].field;
  }
  rs->MoveNext();
  EXPECT_EQ(rs->field("dt"), Variant(Date::from_parts(2024, 12, 31, 23, 59, 58)));
  EXPECT_EQ(rs->field("pct"), Variant(Decimal{300, 2}));
  EXPECT_EQ(rs->field("ok"), Variant(false));
  rs->MoveNext();
  EXPECT_EQ(rs->field("vl"), Variant(Currency::from_scaled(-100)));
  EXPECT_TRUE(rs->field("pct").is_null());
  EXPECT_TRUE(rs->field("dt").is_null());
}

// Each stored value read into its column's declared type, or kept as it is
// where it does not fit: texts byte for byte (an embedded NUL, an empty
// text, a blob in a text column), Null apart from the empty text, dates
// with and without a time, and texts in a date column that are no ISO date.
TEST_F(SqliteDriver, StoredValuesReadAsTheirColumnTypesByteForByte) {
  using namespace std::string_literals;
  // Column `u` has no declared type, so its values come back by the kind SQLite stored: 7 as a
  // Long, 5000000000 as a 64-bit number, 2.5 as a Double. The number 42 put into `t` becomes the
  // text "42" through the column's text affinity.
  w.create("DW_TIPOS",
           "CREATE TABLE v(id int, t varchar(20), d datetime, m money, u);"
           "INSERT INTO v VALUES(1, 'Saúde', '2024-03-05', 12.5, 7);"
           "INSERT INTO v VALUES(2, '', '2024-03-05 10:20:30', 'abc', NULL);"
           "INSERT INTO v VALUES(3, NULL, NULL, NULL, X'6100');"
           "INSERT INTO v VALUES(4, 'a' || char(0) || 'b', '05/03/2024', 3, '');"
           "INSERT INTO v VALUES(5, X'00FF', 45000, -0.0001, 2.5);"
           "INSERT INTO v VALUES(6, 42, '2024-02-30', NULL, 'x' || char(0));"
           "INSERT INTO v VALUES(7, ' ', '2024-03-05T10:20:30.5', NULL, 5000000000);"
           "INSERT INTO v VALUES(8, NULL, '', NULL, NULL);");
  ConnectionRef tipos = open_db("DW_TIPOS");
  RecordsetRef rs = tipos->execute("SELECT t, d, m, u FROM v ORDER BY id", {});
  const Date morning = Date::from_parts(2024, 3, 5, 10, 20, 30);
  // The `s` suffix makes std::string literals, whose length counts the embedded NUL; a plain
  // literal would end at it. In the date column the number 45000 stays a number and '2024-02-30'
  // stays a text, as no such day exists. A date's serial counts days, so the half second in row 7
  // is 0.5 / 86400.
  const Variant rows[][4] = {
      {Variant("Saúde"), Variant(Date::from_parts(2024, 3, 5)), Variant(Currency::from_scaled(125000)),
       Variant(int32_t{7})},
      {Variant(""), Variant(morning), Variant("abc"), Variant::null()},
      {Variant::null(), Variant::null(), Variant::null(), Variant("a\0"s)},
      {Variant("a\0b"s), Variant("05/03/2024"), Variant(Currency::from_scaled(30000)), Variant("")},
      {Variant("\0\xFF"s), Variant(int32_t{45000}), Variant(Currency::from_scaled(-1)), Variant(2.5)},
      {Variant("42"), Variant("2024-02-30"), Variant::null(), Variant("x\0"s)},
      {Variant(" "), Variant(Date{morning.serial + 0.5 / 86400}), Variant::null(), Variant(int64_t{5000000000})},
      {Variant::null(), Variant(""), Variant::null(), Variant::null()},
  };
  for (size_t r = 0; r < std::size(rows); ++r, rs->MoveNext()) {
    ASSERT_FALSE(rs->eof()) << "row " << r + 1;
    for (size_t col = 0; col < 4; ++col) {
      const Variant got = rs->field(col);
      EXPECT_EQ(got, rows[r][col]) << "row " << r + 1 << ", " << rs->field_name(col);
      if (got.type() == VarType::String) {
        // Reads the same field through the row view as well: both ways must give the same bytes,
        // including those after a NUL.
        EXPECT_EQ(rs->view(col).text(), got.str()) << "row " << r + 1 << ", " << rs->field_name(col);
      }
    }
  }
  EXPECT_TRUE(rs->eof());
  EXPECT_EQ(rs->field_type(3), VarType::Long);  // the untyped column: its first value's type
}

// A money value stored as a floating-point number is rounded to the
// nearest ten-thousandth, halves away from zero, exactly where the product
// lands: just below a half stays down, a half goes away from zero.
TEST_F(SqliteDriver, FloatingMoneyRoundsHalfAwayFromZeroAtTheFourthDecimal) {
  // The product with 10000 decides, not the decimal as written: 0.00025 gives 2.5 and goes to 3,
  // but 0.00015 lands just under 1.5 in binary and goes to 1. For negatives, -7.00025 gives
  // -70002.5 and goes to -70003.
  struct Case {
    double stored;
    int64_t scaled;
  } cases[] = {
      {0.00005, 1},          {-0.00005, -1},       {0.00025, 3},
      {0.00015, 1},          {4.9999999999999996e-05, 0},  // 0.49999999999999994 ten-thousandths
      {-7.00025, -70003},    {12345.67895, 123456790},     {123456789012.34566, 1234567890123457},
      {1234.56, 12345600},   {-0.01, -100},        {0.0, 0},
  };
  for (const Case& k : cases) {
    // The bound double belongs to no column, so the "::money" alias is what makes the driver turn
    // it into Currency.
    RecordsetRef rs = c->execute("SELECT ? AS \"v::money\"", {Variant(k.stored)});
    ASSERT_EQ(rs->field(size_t{0}).type(), VarType::Currency) << k.stored;
    EXPECT_EQ(rs->field(size_t{0}).get<Currency>().scaled, k.scaled) << std::setprecision(17) << k.stored;
    // Works the expected number out again with the same double product, so a mistyped row in the
    // table shows up as such and is not taken for a driver error.
    EXPECT_EQ(k.scaled, std::llround(k.stored * Currency::kScale)) << "the case itself, " << k.stored;
  }
  // 1e15 times 10000 is 1e19, above the 64-bit limit of about 9.22e18, so it must fail and not
  // wrap. The space in "6 " makes the whole number 6, not merely its first digit.
  EXPECT_EQ(error_of([&] { c->execute("SELECT ? AS \"v::money\"", {Variant(1e15)}); }).substr(0, 2), "6 ");
}

TEST_F(SqliteDriver, ExecResolvesPositionalNamedLiteralAndDefaultArguments) {
  // Named arguments may come in any order, and the procedure's name matches without regard to
  // case, brackets or the dbo prefix. DEFAULT leaves @UG at -1, so both rows of 2024 come back.
  // The bound texts "2024" and "10" still match because SQLite applies the integer affinity of the
  // column to the other side of the comparison.
  struct Case {
    const char* sql;
    std::vector<Variant> params;
    std::vector<int> ids;
  } cases[] = {
      {"exec up_CP_Despesa ?", {Variant("2024")}, {1, 2}},
      {"exec up_CP_Despesa ?, ?", {Variant(int16_t{2024}), Variant(int32_t{20})}, {2}},
      {"EXECUTE dbo.up_cp_despesa @Ano = ?, @UG = ?", {Variant(2024.0), Variant("10")}, {1}},
      {"exec [dbo].[up_CP_Despesa] @UG = ?, @Ano = ?", {Variant(int32_t{10}), Variant(int32_t{2023})}, {3}},
      {"exec up_CP_Despesa 2024, @Nome = N'Educação'", {}, {2}},
      {"exec up_CP_Despesa @Ano = 2024, @UG = DEFAULT", {}, {1, 2}},
      {"exec up_CP_Despesa ?, -1, NULL", {Variant(int32_t{2023})}, {3}},
      {"exec up_CP_Despesa 1999", {}, {}},
  };
  for (const Case& k : cases) {
    RecordsetRef rs = c->execute(k.sql, k.params);
    std::vector<int> ids;
    for (; !rs->eof(); rs->MoveNext()) ids.push_back(to_int32(rs->field("id")));
    EXPECT_EQ(ids, k.ids) << k.sql;
  }
  // The sum of 1234.56 and 10 is 1244.56, or 12445600 ten-thousandths. "Total" is the name left
  // once the "::money" part is cut off.
  RecordsetRef total = c->execute("exec up_CP_Total 2024", {});
  EXPECT_EQ(total->field_name(0), "Total");
  EXPECT_EQ(total->field("Total"), Variant(Currency::from_scaled(12445600)));
  EXPECT_EQ(total->field("n"), Variant(int32_t{2}));
}

TEST_F(SqliteDriver, AProcedureRedefinedWhileConnectedRunsItsNewDefinition) {
  auto ids = [&](const char* sql, std::vector<Variant> params) {
    std::vector<int> out;
    for (RecordsetRef rs = c->execute(sql, params); !rs->eof(); rs->MoveNext()) out.push_back(to_int32(rs->field("id")));
    return out;
  };
  // Runs the procedure once before it changes: a driver that kept the body from this call and did
  // not look again would go on giving 1, 2 below instead of 2, 1.
  EXPECT_EQ(ids("exec up_CP_Despesa ?", {Variant("2024")}), (std::vector<int>{1, 2}));
  // Redefined by another connection while this one stays open.
  w.exec("DW_LC131", "UPDATE lumetra_procedures SET body = 'SELECT id FROM Despesa WHERE ano = @Ano ORDER BY id DESC' "
                     "WHERE name = 'up_CP_Despesa';");
  EXPECT_EQ(ids("exec up_CP_Despesa ?", {Variant("2024")}), (std::vector<int>{2, 1}));
  // Only the parameter list changes here. The body does not use @Id yet, but the call must already
  // fail for lack of it, so the list has to be read again as well as the body.
  w.exec("DW_LC131", "UPDATE lumetra_procedures SET params = '@Ano, @Id' WHERE name = 'up_CP_Despesa';");
  EXPECT_NE(error_of([&] { c->execute("exec up_CP_Despesa ?", {Variant("2024")}); }).find("@Id"), std::string::npos);
  w.exec("DW_LC131", "UPDATE lumetra_procedures SET body = 'SELECT id FROM Despesa WHERE ano = @Ano AND id = @Id' "
                     "WHERE name = 'up_CP_Despesa';");
  // With the new body both values take part: year 2024 and id 2 leave one row.
  EXPECT_EQ(ids("exec up_CP_Despesa ?, ?", {Variant("2024"), Variant(int32_t{2})}), (std::vector<int>{2}));
  // A call that fails while binding leaves the statement ready for the next.
  EXPECT_NE(error_of([&] { c->execute("exec up_CP_Despesa ?, ?", {Variant("2024"), Variant(ObjectRef())}); }),
            "no error");
  EXPECT_EQ(ids("exec up_CP_Despesa ?, ?", {Variant("2024"), Variant(int32_t{1})}), (std::vector<int>{1}));
  // A deleted procedure must be missed at the next call, even though the same call has just worked
  // on this connection.
  w.exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_CP_Despesa';");
  EXPECT_NE(error_of([&] { c->execute("exec up_CP_Despesa ?, ?", {Variant("2024"), Variant(int32_t{1})}); })
                .find("Não foi possível localizar o procedimento"),
            std::string::npos);
}

TEST_F(SqliteDriver, BadProcedureCallsGiveClearErrors) {
  // Covers the ways a call can fail to match its parameters: unknown name, too many values, a
  // required one left out, a positional value after a named one, and one given twice, where @Ano
  // and @ano count as the same. A marker with no value to bind and text that cannot be read as a
  // statement are refused too.
  struct Case {
    const char* sql;
    std::vector<Variant> params;
    const char* message;
  } cases[] = {
      {"exec up_Nada 1", {}, "Não foi possível localizar o procedimento armazenado 'up_Nada'."},
      {"exec up_CP_Despesa @Ano = 1, @Mes = 2", {}, "@Mes não é um parâmetro para o procedimento up_CP_Despesa."},
      {"exec up_CP_Despesa 1, 2, 3, 4", {}, "O procedimento ou a função up_CP_Despesa tem argumentos demais especificados."},
      {"exec up_CP_Despesa @UG = 1", {}, "O procedimento ou a função 'up_CP_Despesa' espera o parâmetro '@Ano', que não foi fornecido."},
      {"exec up_CP_Despesa @Ano = 1, 2", {}, "É necessário passar o parâmetro número 2"},
      {"exec up_CP_Despesa @Ano = 1, @ano = 2", {}, "O parâmetro '@ano' foi fornecido várias vezes."},
      {"exec up_CP_Despesa ?", {}, "marcador(es) de parâmetro"},
      {"exec up_CP_Despesa 1 2", {}, "Sintaxe incorreta próxima a '2'."},
      {"exec", {}, "Sintaxe incorreta"},
      {"SELECT nada FROM Despesa", {}, "no such column: nada"},
      {"SELECT 'aberto", {}, "Aspas não fechadas"},
  };
  for (const Case& k : cases) {
    std::string e = error_of([&] { c->execute(k.sql, k.params); });
    // error_of puts the number before the first space. Each failure in the table must carry the
    // same command error number, whether it was found while reading the text, matching arguments
    // or preparing the SQL.
    EXPECT_EQ(e.substr(0, e.find(' ')), std::to_string(kErrDbCommand)) << k.sql;
    EXPECT_NE(e.find(k.message), std::string::npos) << k.sql << " -> " << e;
  }
}

TEST_F(SqliteDriver, HostileValuesReachTheProcedureAsValuesAndChangeNothing) {
  w.exec("DW_LC131", "CREATE TABLE x(a int); INSERT INTO x VALUES(1);");
  // As @Nome the value equals no stored name. As @Ano it is compared with an integer column, and a
  // text that is not a number as a whole equals none of the years. So both calls must come back
  // empty without an error.
  for (const char* hostile : {"1; DROP TABLE x", "' OR 1=1 --", "x'); DELETE FROM Despesa; --"}) {
    RecordsetRef rs = c->execute("SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\nexec up_CP_Despesa ?, @Nome = ?",
                                 {Variant(int32_t{2024}), Variant(hostile)});
    EXPECT_TRUE(rs->eof()) << hostile;
    rs = c->execute("exec up_CP_Despesa @Ano = ?", {Variant(hostile)});
    EXPECT_TRUE(rs->eof()) << hostile;
  }
  // If part of a value had run as SQL, the table `x` would be gone or `Despesa` would have lost
  // rows; both must be as they were.
  EXPECT_EQ(w.rows("DW_LC131", "SELECT a FROM x"), std::vector<std::string>{"1"});
  EXPECT_EQ(w.rows("DW_LC131", "SELECT COUNT(*) FROM Despesa"), std::vector<std::string>{"3"});
}

TEST_F(SqliteDriver, BatchResultIsTheFirstStatementWithColumns) {
  w.exec("DW_LC131", "CREATE TABLE log(n int);");
  // The two SET statements stand side by side without a semicolon and must still be told apart.
  // INSERT has no columns, so the result is that of SELECT n, which already sees the 7 inserted
  // before it; the later SELECT 99 must not replace it.
  RecordsetRef rs = c->execute(
      "SET TRANSACTION ISOLATION LEVEL READ COMMITTED SET NOCOUNT ON; INSERT INTO log VALUES(?); "
      "SELECT n FROM log; SELECT 99 AS outro",
      {Variant(int32_t{7})});
  EXPECT_EQ(rs->field_name(0), "n");
  EXPECT_EQ(rs->field("n"), Variant(int32_t{7}));
  // With no statement that has columns, the caller still gets a recordset, but one that is not
  // open. The value 8 below shows that the insert and the update each ran once.
  RecordsetRef none = c->execute("UPDATE log SET n = n + 1", {});
  EXPECT_FALSE(none->is_open());
  EXPECT_EQ(w.rows("DW_LC131", "SELECT n FROM log"), std::vector<std::string>{"8"});
  // Unlike the SET options above, which are accepted, this one would change how many rows come
  // back, so it is refused and not passed over in silence.
  EXPECT_THROW(c->execute("SET ROWCOUNT 5", {}), Error);
}

TEST_F(SqliteDriver, ReadsForwardTheFirstResultWithColumnsRowByRow) {
  w.exec("DW_LC131", "CREATE TABLE log(n int);");
  // The same rules as for execute(): procedures are resolved, leading SET statements are accepted,
  // and only the first statement with columns reaches the callback. A query without rows must not
  // call it at all.
  struct Case {
    const char* sql;
    std::vector<Variant> values;
    std::vector<std::string> rows;  // first column, "NULL" for Null
  } cases[] = {
      {"exec up_CP_Despesa @Ano = ?", {Variant("2024")}, {"1", "2"}},
      {"SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\nSELECT obs FROM Despesa ORDER BY id", {}, {"NULL", "x", "NULL"}},
      {"INSERT INTO log VALUES(?); SELECT n FROM log; SELECT 99", {Variant(int32_t{5})}, {"5"}},
      {"SELECT nome FROM Despesa WHERE ano = ?", {Variant("1999")}, {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> got;
    c->read_forward(k.sql, k.values,
                    [&](const RowView& row) { got.push_back(row.is_null(0) ? "NULL" : std::string(row.text(0))); });
    EXPECT_EQ(got, k.rows) << k.sql;
  }
  // What the callback raises ends the read, and the connection goes on.
  int seen = 0;
  // The callback throws at the second of three rows. The exception must reach the caller, and
  // `seen` staying at 2 shows that the third row was not delivered.
  EXPECT_THROW(c->read_forward("SELECT id FROM Despesa", {},
                               [&](const RowView&) {
                                 if (++seen == 2) throw Error(kErrOverflow);
                               }),
               Error);
  EXPECT_EQ(seen, 2);
  EXPECT_THROW(c->read_forward("SELECT nada FROM Despesa", {}, [](const RowView&) {}), Error);
  // Runs after two failed reads, one stopped by the callback and one by an unknown column, so
  // neither may leave the connection unusable.
  EXPECT_EQ(c->execute("SELECT COUNT(*) AS n FROM Despesa", {})->field("n"), Variant(int32_t{3}));
}

// The inner query runs on the same connection between two steps of the outer one. It must neither
// move nor end the outer result, so the walk still counts three rows.
TEST_F(SqliteDriver, ASecondStatementRunsWhileAFirstResultIsWalked) {
  RecordsetRef outer = c->execute("SELECT id FROM Despesa ORDER BY id", {});
  int n = 0;
  for (; !outer->eof(); outer->MoveNext()) {
    RecordsetRef inner = c->execute("SELECT nome FROM Despesa WHERE id = ?", {outer->field("id")});
    EXPECT_FALSE(inner->eof());
    ++n;
  }
  EXPECT_EQ(n, 3);
}

// A marker as the TOP count moves to LIMIT at the end of its query; every
// value still meets its own marker.
TEST_F(SqliteDriver, TopCountBoundAsAValue) {
  // In the first case 1 is the TOP count and 2 the lowest id, which gives one row, id 2. If the
  // values were bound in the order the markers have after the move, 1 would go to the id and 2 to
  // the LIMIT, giving two rows from id 1. In the subquery case the LIMIT must stay inside the
  // parentheses: ids 2 and 3 are counted there, so the outer query gives 2.
  struct Case {
    const char* sql;
    std::vector<Variant> values;
    int rows;
    const char* first;
  } cases[] = {
      {"SELECT TOP (?) id FROM Despesa WHERE id >= ? ORDER BY id", {Variant(int32_t{1}), Variant(int32_t{2})}, 1, "2"},
      {"SELECT TOP ? id FROM Despesa WHERE id >= ? AND ano > ? ORDER BY id DESC",
       {Variant(int32_t{2}), Variant(int32_t{1}), Variant(int32_t{0})}, 2, "3"},
      {"SELECT COUNT(*) AS id FROM (SELECT TOP (?) id FROM Despesa WHERE id > ?) AS s",
       {Variant(int32_t{5}), Variant(int32_t{1})}, 1, "2"},
      {"SELECT id FROM Despesa WHERE UPPER(nome) COLLATE Latin1_General_CI_AI LIKE UPPER(?)", {Variant("%ção")}, 1,
       "2"},
  };
  for (const Case& k : cases) {
    RecordsetRef rs = c->execute(k.sql, k.values);
    EXPECT_EQ(rs->RecordCount(), k.rows) << k.sql;
    EXPECT_EQ(to_text(rs->field("id")), k.first) << k.sql;
  }
}

TEST_F(SqliteDriver, RewritesTheListedTsqlForms) {
  w.create("MASTER_DW", "CREATE TABLE DBDESTINO(NM_DBDESTINO varchar(50), DT_ANOEXERCICIO int);"
                        "INSERT INTO DBDESTINO VALUES('DW_LC131', 2024);");
  // The closing bracket in this name has to be doubled inside brackets, so [we]]ird] is the
  // spelling that reaches it.
  w.create("we]ird", "CREATE TABLE t(v int); INSERT INTO t VALUES(42);");
  // Text functions count characters, not UTF-8 bytes: LEN of 'Educação' is 8, and 'saúde' is found
  // at 15, after the 14 characters of "Secretaria de ", without regard to case. LEN leaves out
  // trailing blanks and CONCAT skips a Null. CI_AI ignores case and accents, so 'EDUCACAO'
  // matches; CI_AS ignores case only, so it does not. Comments nest as in T-SQL, which SQLite by
  // itself does not do. A case checks only the first column, so MONTH has a row of its own.
  struct Case {
    const char* sql;
    const char* expected;
  } cases[] = {
      {"SELECT TOP 1 id FROM Despesa ORDER BY id DESC", "3"},
      {"SELECT TOP (2) id FROM dbo.Despesa WITH (NOLOCK) ORDER BY id", "1"},
      {"SELECT COUNT(*) FROM (SELECT TOP 2 id FROM Despesa ORDER BY id) AS s", "2"},
      {"SELECT DISTINCT TOP 1 ano FROM [dbo].[Despesa] ORDER BY ano", "2023"},
      {"SELECT ISNULL(obs, 'vazio') FROM Despesa WHERE id = 1", "vazio"},
      {"SELECT LEN('abc  ')", "3"},
      {"SELECT LEN(nome) FROM Despesa WHERE id = 2", "8"},
      {"SELECT YEAR(dt), MONTH(dt) FROM Despesa WHERE id = 2", "2024"},
      {"SELECT MONTH(dt) FROM Despesa WHERE id = 2", "12"},
      {"SELECT DAY(dt) FROM Despesa WHERE id = 1", "5"},
      {"SELECT LEFT(nome, 6) FROM Despesa WHERE id = 2", "Educaç"},
      {"SELECT RIGHT(nome, 3) FROM Despesa WHERE id = 2", "ção"},
      {"SELECT CHARINDEX('saúde', nome) FROM Despesa WHERE id = 1", "15"},
      {"SELECT CHARINDEX('z', nome) FROM Despesa WHERE id = 1", "0"},
      {"SELECT CONCAT(nome, '-', obs, ano) FROM Despesa WHERE id = 1", "Secretaria de Saúde-2024"},
      {"SELECT CONVERT(varchar(10), dt, 103) FROM Despesa WHERE id = 1", "05/03/2024"},
      {"SELECT CONVERT(varchar, dt, 112) FROM Despesa WHERE id = 1", "20240305"},
      {"SELECT CONVERT(varchar(4), dt, 112) FROM Despesa WHERE id = 1", "2024"},
      {"SELECT CONVERT(char(8), dt, 108) FROM Despesa WHERE id = 2", "23:59:58"},
      {"SELECT CONVERT(varchar(19), dt, 120) FROM Despesa WHERE id = 2", "2024-12-31 23:59:58"},
      {"SELECT CONVERT(varchar(10), dt, 101) FROM Despesa WHERE id = 1", "03/05/2024"},
      {"SELECT CONVERT(int, '12') + 1", "13"},
      {"SELECT CONVERT(datetime, '25/12/2023', 103)", "2023-12-25 00:00:00"},
      {"SELECT CAST(dt AS date) FROM Despesa WHERE id = 2", "2024-12-31"},
      {"SELECT CAST(ano AS varchar(10)) + 'x'", "<none>"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome = 'EDUCACAO' COLLATE Latin1_General_CI_AI", "1"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome = 'EDUCAÇÃO' COLLATE Latin1_General_CI_AS", "1"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome = 'EDUCACAO' COLLATE Latin1_General_CI_AS", "0"},
      {"SELECT COUNT(*) FROM Despesa WHERE UPPER(nome) COLLATE Latin1_General_CI_AI LIKE UPPER('%educacao%')", "1"},
      {"SELECT id FROM Despesa WHERE nome COLLATE Latin1_General_CI_AI LIKE '%SAUDE'", "1"},
      {"SELECT id FROM Despesa WHERE nome COLLATE Latin1_General_CI_AI LIKE '_bras'", "3"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome COLLATE Latin1_General_CI_AI LIKE 'obra'", "0"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome COLLATE Latin1_General_CI_AI LIKE '%'", "3"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome COLLATE Latin1_General_CI_AI LIKE '%a%a%a%'", "1"},
      {"SELECT id FROM Despesa WHERE nome COLLATE SQL_Latin1_General_CP1_CI_AI NOT LIKE '%C%'", "3"},
      {"SELECT COUNT(*) FROM Despesa WHERE obs COLLATE Latin1_General_CI_AI LIKE '%'", "1"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome COLLATE Latin1_General_CI_AS LIKE '%SAUDE%'", "0"},
      {"SELECT NM_DBDESTINO FROM [MASTER_DW].dbo.DBDESTINO", "DW_LC131"},
      {"SELECT d.DT_ANOEXERCICIO FROM master_dw..DBDESTINO d", "2024"},
      {"SELECT v FROM [we]]ird].dbo.t", "42"},
      {"SELECT COUNT(*) FROM [DW_LC131].dbo.Despesa", "3"},
      {"SELECT N'texto' -- comentário\n", "texto"},
      {"SELECT /* a /* b */ c */ 5", "5"},
  };
  for (const Case& k : cases) {
    std::string got;
    std::string e = error_of([&] { got = first(*c, k.sql); });
    if (std::string(k.expected) == "<none>") {
      EXPECT_NE(e, "no error") << k.sql;  // '+' on texts needs a statement twin
      continue;
    }
    EXPECT_EQ(e, "no error") << k.sql;
    EXPECT_EQ(got, k.expected) << k.sql;
  }
  // A database named in a three-part name that does not exist must be reported by its name.
  EXPECT_NE(error_of([&] { first(*c, "SELECT v FROM [NADA].dbo.t"); }).find("'NADA' não existe"), std::string::npos);
}

// MIN and MAX of a typed column keep its type (dates, money); other
// expressions stay untyped; a statement with "*" or a probe that cannot
// prepare runs as before.
TEST_F(SqliteDriver, AggregatesOfAColumnKeepItsDeclaredType) {
  // The groups come in the order of the year: 2023 holds only row 3, whose date is Null, and 2024
  // holds rows 1 and 2. MAX(e.dt) has an alias without AS and takes its column from the second
  // table of the join, so the type has to be looked up through the right alias. MIN(d.dt) + 0 is
  // an expression over the aggregate and must not be given the Date type.
  RecordsetRef rs = c->execute(
      "SELECT DISTINCT d.ano, MIN(d.dt) AS primeira, MAX(e.dt) ultima, MAX(d.vl) AS maior, MIN(d.dt) + 0 AS soma,"
      " COUNT(*) AS n FROM Despesa d INNER JOIN Despesa e ON e.id = d.id WHERE d.id > ? GROUP BY d.ano ORDER BY d.ano",
      {Variant(int32_t{0})});
  ASSERT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->field("primeira").type(), VarType::Null);  // 2023: a Null date
  rs->MoveNext();
  EXPECT_EQ(rs->field("primeira").type(), VarType::Date);
  EXPECT_EQ(to_text(rs->field("primeira")), "05/03/2024");
  EXPECT_EQ(rs->field("ultima").type(), VarType::Date);
  EXPECT_EQ(rs->field("maior").type(), VarType::Currency);
  EXPECT_EQ(to_text(rs->field("maior")), "1234,56");
  EXPECT_NE(rs->field("soma").type(), VarType::Date);
  // The column sits in a subquery, so its declared type has to be followed through to the table
  // below it.
  RecordsetRef sub = c->execute("SELECT MIN(dt) AS m FROM (SELECT dt FROM Despesa WHERE id = 1) AS s", {});
  EXPECT_EQ(sub->field("m").type(), VarType::Date);
  RecordsetRef star = c->execute("SELECT *, MAX(dt) AS m FROM Despesa", {});
  EXPECT_EQ(star->RecordCount(), 1);
}

// Each type name of a CAST or CONVERT, in a plain statement and in a
// procedure body: T-SQL's names and their ISO synonyms are rewritten, any
// other name is SQLite's own and reaches it as written.
TEST_F(SqliteDriver, CastsAcceptSqliteTypeNamesAndIsoSynonyms) {
  // Showing typeof() beside the value tells apart results that print alike, such as real 12.7 and
  // text 12.7. A length cuts the text: character(2) gives "12" and char varying(3) gives "12.".
  // dec(10, 2) leaves the number at 12.7, with no digits added.
  struct Case {
    const char* type;
    const char* expected;  // typeof(result) ":" result, from '12.7'
  } cases[] = {
      // SQLite's own
      {"INTEGER", "integer:12"},
      {"REAL", "real:12.7"},
      {"TEXT", "text:12.7"},
      {"NUMERIC", "real:12.7"},
      {"BLOB", "blob:12.7"},
      {"VARYING CHARACTER(20)", "text:12.7"},
      {"UNSIGNED BIG INT", "integer:12"},
      {"INT8", "integer:12"},
      {"DOUBLE", "real:12.7"},
      {"CLOB", "text:12.7"},
      // T-SQL and its ISO synonyms
      {"int", "integer:12"},
      {"Integer", "integer:12"},
      {"dec", "real:12.7"},
      {"dec(10, 2)", "real:12.7"},
      {"character", "text:12.7"},
      {"character(2)", "text:12"},
      {"char varying(3)", "text:12."},
      {"character varying(10)", "text:12.7"},
      {"national character varying(2)", "text:12"},
      {"national char(4)", "text:12.7"},
      {"DOUBLE PRECISION", "real:12.7"},
  };
  int n = 0;
  for (const Case& k : cases) {
    std::string cast = std::string("CAST(@v AS ") + k.type + ")";
    // Each type gets a procedure under a new name, so no case can run the body added for another.
    std::string proc = "up_Cast" + std::to_string(++n);
    w.add_procedure("DW_LC131", proc, "@v varchar(10)", "SELECT typeof(" + cast + ") || ':' || " + cast);
    std::string got;
    EXPECT_EQ(error_of([&] { got = first(*c, "exec " + proc + " ?", {Variant("12.7")}); }), "no error") << k.type;
    EXPECT_EQ(got, k.expected) << "body: " << k.type;

    std::string plain = std::string("CAST('12.7' AS ") + k.type + ")";
    EXPECT_EQ(error_of([&] { got = first(*c, "SELECT typeof(" + plain + ") || ':' || " + plain); }), "no error")
        << k.type;
    EXPECT_EQ(got, k.expected) << "plain: " << k.type;

    // The conversion is written twice into the statement, once inside typeof() and once for the
    // value, so its marker appears twice and the value is bound twice. In the procedure body
    // above, a single argument serves both uses of @v.
    std::string convert = std::string("CONVERT(") + k.type + ", ?)";
    EXPECT_EQ(error_of([&] {
                got = first(*c, "SELECT typeof(" + convert + ") || ':' || " + convert, {Variant("12.7"), Variant("12.7")});
              }),
              "no error")
        << k.type;
    EXPECT_EQ(got, k.expected) << "convert: " << k.type;
  }
  // A type that is no type name at all is still refused, naming the place.
  EXPECT_NE(error_of([&] { first(*c, "SELECT CAST(1 AS 'x')"); }), "no error");
}

TEST_F(SqliteDriver, PlainStatementsUseTheirTwinWithTheSameValues) {
  // The stored text has a line break and two spaces where the sent one has a single space, and the
  // sent one adds more blanks, a SET statement in front and a semicolon at the end. The twin must
  // be found in spite of these differences. Its own text then runs with the caller's value: '%r%'
  // matches 'Secretaria de Saúde' and 'Obras', ids 1 and 3.
  w.add_statement("DW_LC131", "SELECT id FROM Despesa\n  WHERE nome LIKE '%' + ? + '%'",
                  "SELECT id FROM Despesa WHERE nome LIKE '%' || ? || '%' ORDER BY id");
  RecordsetRef rs = c->execute("SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\nSELECT id FROM Despesa WHERE   nome "
                               "LIKE '%' + ? + '%';",
                               {Variant("r")});
  std::vector<int> ids;
  for (; !rs->eof(); rs->MoveNext()) ids.push_back(to_int32(rs->field("id")));
  EXPECT_EQ(ids, (std::vector<int>{1, 3}));
}

TEST_F(SqliteDriver, BoundValuesOfEveryTypeCompareWithStoredOnes) {
  // The table stores money and decimals as plain numbers and dates as texts, so each bound value
  // has to be brought to that form: Currency 12345600 must meet the stored 1234.56, and Decimal
  // 125 with scale 1 the stored 12.5. The Null case uses IS, because "=" with a Null matches no
  // row.
  struct Case {
    const char* sql;
    Variant value;
  } cases[] = {
      {"SELECT id FROM Despesa WHERE vl = ?", Variant(Currency::from_scaled(12345600))},
      {"SELECT id FROM Despesa WHERE vl = ?", Variant(Currency::from_scaled(100000))},
      {"SELECT id FROM Despesa WHERE pct = ?", Variant(Decimal{125, 1})},
      {"SELECT id FROM Despesa WHERE dt = ?", Variant(Date::from_parts(2024, 3, 5))},
      {"SELECT id FROM Despesa WHERE dt = ?", Variant(Date::from_parts(2024, 12, 31, 23, 59, 58))},
      {"SELECT id FROM Despesa WHERE ok = ?", Variant(true)},
      {"SELECT id FROM Despesa WHERE grande = ?", Variant(int64_t{5000000000})},
      {"SELECT id FROM Despesa WHERE obs IS ?", Variant::null()},
  };
  // Matched to the cases by position, so a case added above needs its answer at the same place
  // here.
  const char* expected[] = {"1", "2", "1", "1", "2", "1", "1", "1"};
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(first(*c, cases[i].sql, {cases[i].value}), expected[i]) << cases[i].sql;
}

// A bound text compared with a date column is read as SQL Server reads it,
// in either date form, wherever the comparison stands; other columns and
// other values compare as before, and a text that is no date fails.
TEST_F(SqliteDriver, TextsComparedWithADateColumnAreReadAsDates) {
  // The loop compares this by address, not by its characters, so a case that must fail has to use
  // this very constant; a literal with the same text would not be recognised.
  const char* const kNoDate = "<conversion error>";
  // Row 2 is at 23:59:58 on the last day, so a range that ends at that day's midnight counts only
  // row 1. NOT BETWEEN gives row 2 alone, because row 3's Null date is neither inside nor outside.
  // An empty text is no conversion error, and both dated rows lie above it. In the TOP case the
  // first marker is a count and the second a date, so each marker is judged by its own place. Nine
  // digits, month 13 and day-first texts must fail.
  struct Case {
    const char* sql;
    std::vector<Variant> values;
    const char* expected;
  } cases[] = {
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("20240305")}, "1"},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("2024-03-05")}, "1"},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant(" 20240305 ")}, "1"},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("2024-12-31 23:59:58")}, "2"},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("20241231 23:59:58")}, "2"},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("2024-12-31T23:59:58")}, "2"},
      {"SELECT id FROM Despesa WHERE ? = Despesa.dt", {Variant("20240305")}, "1"},
      {"SELECT id FROM Despesa d WHERE (d.dt = ?)", {Variant("20240305")}, "1"},
      // The last day's bound is its midnight, as for a datetime.
      {"SELECT COUNT(*) FROM Despesa d WHERE d.dt BETWEEN ? AND ?", {Variant("20240101"), Variant("2024-12-31")}, "1"},
      {"SELECT id FROM Despesa WHERE dt NOT BETWEEN ? AND ?", {Variant("20240101"), Variant("20240401")}, "2"},
      {"SELECT COUNT(*) FROM Despesa WHERE dt > ?", {Variant("")}, "2"},
      {"SELECT COUNT(*) FROM (SELECT id FROM Despesa WHERE dt < ? UNION ALL SELECT e.id FROM Despesa e"
       " WHERE e.dt >= ?) a",
       {Variant("20240401"), Variant("2024-04-01")}, "2"},
      {"SELECT COUNT(*) FROM Despesa d INNER JOIN Despesa e ON e.id = d.id AND e.dt = ? WHERE d.id > ?",
       {Variant("20240305"), Variant(int32_t{0})}, "1"},
      {"SELECT TOP (?) id FROM Despesa WHERE dt >= ? ORDER BY id", {Variant(int32_t{1}), Variant("20240306")}, "2"},
      // Not a date column, or no text: compared as it is.
      {"SELECT COUNT(*) FROM Despesa WHERE CONVERT(varchar(8), dt, 112) = ?", {Variant("20240305")}, "1"},
      {"SELECT COUNT(*) FROM Despesa WHERE nome = ?", {Variant("20240305")}, "0"},
      {"SELECT COUNT(*) FROM Despesa WHERE ano = ?", {Variant("2024")}, "2"},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant(Date::from_parts(2024, 3, 5))}, "1"},
      {"SELECT COUNT(*) FROM Despesa WHERE dt = ?", {Variant::null()}, "0"},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("05/03/2024")}, kNoDate},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("2024-13-01")}, kNoDate},
      {"SELECT id FROM Despesa WHERE dt = ?", {Variant("202403051")}, kNoDate},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    std::string got;
    std::string e = error_of([&] { got = first(*c, k.sql, k.values); });
    if (k.expected == kNoDate) {
      EXPECT_NE(e.find("Falha ao converter a data e/ou a hora da cadeia de caracteres."), std::string::npos) << e;
      continue;
    }
    EXPECT_EQ(e, "no error");
    EXPECT_EQ(got, k.expected);
  }
}

TEST_F(SqliteDriver, TraceRecordsWhatWasSent) {
  // Recording follows the life of the object: what is sent while it exists becomes an entry.
  TraceScope trace;
  c->execute("exec up_CP_Despesa ?", {Variant(int32_t{2024})});
  {
    // The inner scope takes the entries for as long as it lives. SELECT 1 goes to it alone, so the
    // outer one still has a single entry after this block.
    TraceScope inner;
    c->execute("SELECT 1", {});
    EXPECT_EQ(inner.entries().size(), 1u);
  }
  ASSERT_EQ(trace.entries().size(), 1u);
  EXPECT_EQ(trace.entries()[0].database, "DW_LC131");
  // The entry holds the call as the caller wrote it, marker included, and not the procedure's
  // body; the values are kept beside it with their types.
  EXPECT_EQ(trace.entries()[0].sql, "exec up_CP_Despesa ?");
  EXPECT_EQ(trace.entries()[0].params, std::vector<Variant>{Variant(int32_t{2024})});
}

TEST(TsqlParser, ParsesParameterListsAndRejectsBadOnes) {
  std::vector<tsql::ProcParam> p;
  std::string e;
  // Parameters with and without a type may be mixed. The quoted '-1' stays a text and the bare
  // -2.5 becomes a number, so a default takes its kind from how it is written.
  ASSERT_TRUE(tsql::parse_params("@Ano, @Mes int, @UG varchar(10) = '-1', @X = -2.5", p, e)) << e;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_FALSE(p[0].has_default);
  EXPECT_EQ(p[2].default_value, Variant("-1"));
  EXPECT_EQ(p[3].default_value, Variant(-2.5));
  // Refused in turn: a name without "@", a comma with nothing after it, an equals sign without a
  // value, two names without a comma between them, and the same name twice, since case does not
  // tell parameters apart.
  for (const char* bad : {"Ano", "@A,", "@A = ", "@A @B", "@A, @a"}) EXPECT_FALSE(tsql::parse_params(bad, p, e)) << bad;
}

}  // namespace
}  // namespace lumetra::db
