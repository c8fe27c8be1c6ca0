// The client-side result set: cursor, fields, Filter, Clone.
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

#include <thread>

namespace lumetra::db {
namespace {

// Cells are listed row by row, one per column, so nine cells make three rows. The nulls sit in
// different columns (Nome in row 2, Valor in row 3), and "Ana" appears twice, so a filter on the
// name alone cannot tell rows 1 and 3 apart.
Recordset sample() {
  return Recordset({{"id", VarType::Long}, {"Nome", VarType::String}, {"Valor", VarType::Currency}},
                   {Variant(int32_t{1}), Variant("Ana"), Variant(Currency::from_scaled(15000)),
                    Variant(int32_t{2}), Variant::null(), Variant(Currency::from_scaled(-5)),
                    Variant(int32_t{3}), Variant("Ana"), Variant::null()});
}

// The error number `fn` raises, or 0.
template <class F> int number(F fn) {
  // Only Error is caught. Any other exception leaves the helper and fails the test, so a 0 means
  // that `fn` returned normally.
  try {
    fn();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

TEST(Recordset, WalksRowsAndReadsFieldsByNameAnyCaseAndByPosition) {
  Recordset rs = sample();
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_FALSE(rs.bof());
  EXPECT_EQ(rs.field("NOME"), Variant("Ana"));
  EXPECT_EQ(rs.field(size_t{0}), Variant(int32_t{1}));
  EXPECT_EQ(rs["valor"], Variant(Currency::from_scaled(15000)));
  rs.MoveNext();
  EXPECT_TRUE(rs.field("Nome").is_null());
  rs.MoveNext();
  EXPECT_TRUE(rs["Valor"].is_null());
  // Stepping off the last row is allowed and lands on eof; only a further MoveNext from there
  // raises.
  rs.MoveNext();
  EXPECT_TRUE(rs.eof());
  EXPECT_THROW(rs.MoveNext(), Error);
  rs.MoveFirst();
  EXPECT_EQ(rs["id"], Variant(int32_t{1}));
  // Likewise at the front: one step back from the first row gives bof without an error.
  rs.MovePrevious();
  EXPECT_TRUE(rs.bof());
  rs.MoveLast();
  EXPECT_EQ(rs["id"], Variant(int32_t{3}));
  // Lookups ignore case, but the name is handed back as it was declared.
  EXPECT_EQ(rs.field_name(1), "Nome");
  EXPECT_EQ(rs.field_type(2), VarType::Currency);
  EXPECT_TRUE(rs.has_field("ID"));
  EXPECT_FALSE(rs.has_field("ids"));
}

TEST(Recordset, RaisesTheDataAccessErrors) {
  Recordset rs = sample();
  EXPECT_EQ(number([&] { (void)rs.field("nada"); }), kErrDbNoField);
  // Positions count from 0, so with three columns 3 is the first one out of range. It raises the
  // same number as an unknown name.
  EXPECT_EQ(number([&] { (void)rs.field(size_t{3}); }), kErrDbNoField);
  rs.MoveLast();
  rs.MoveNext();
  EXPECT_EQ(number([&] { (void)rs.field("id"); }), kErrDbEofBof);
  rs.Close();
  EXPECT_EQ(number([&] { (void)rs.RecordCount(); }), kErrDbClosed);
  EXPECT_EQ(number([&] { rs.MoveFirst(); }), kErrDbClosed);
  // A result set built without columns was never opened and answers like a closed one.
  Recordset closed;
  EXPECT_FALSE(closed.is_open());
  EXPECT_EQ(number([&] { (void)closed.eof(); }), kErrDbClosed);
}

TEST(Recordset, EmptyResultIsBothEofAndBof) {
  Recordset rs({{"a", VarType::Long}}, {});
  EXPECT_TRUE(rs.eof());
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_THROW(rs.MoveNext(), Error);
}

TEST(Recordset, FilterKeepsMatchingRowsAndClearsWithEmptyText) {
  Recordset rs = sample();
  rs.Filter("id=2");
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["id"], Variant(int32_t{2}));
  // A new filter replaces the last one: row 3 could not show if "id=2" still held. Text compares
  // without regard to case, so 'ana' matches rows 1 and 3, and id > 1 leaves row 3.
  rs.Filter("Nome = 'ana' AND id > 1");
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["id"], Variant(int32_t{3}));
  rs.Filter("id <> 2");
  EXPECT_EQ(rs.RecordCount(), 2);
  rs.Filter("id = 9");
  EXPECT_TRUE(rs.eof());
  rs.Filter("");
  EXPECT_EQ(rs.RecordCount(), 3);
  // In turn: no operator, an unknown column, a quote left open, text against a number column, and
  // OR, which the filter does not accept.
  for (const char* bad : {"id", "nada = 1", "id = 'x", "id = abc", "id = 1 OR id = 2"})
    EXPECT_THROW(rs.Filter(bad), Error) << bad;
}

TEST(Recordset, CloneIsAnIndependentCursorOverTheSameRows) {
  Recordset rs = sample();
  // The original moves to row 2 first, so reading id 1 from the clone shows that it starts at the
  // first row and does not take over the position.
  rs.MoveNext();
  auto c = rs.Clone();
  EXPECT_EQ((*c)["id"], Variant(int32_t{1}));
  c->MoveLast();
  EXPECT_EQ(rs["id"], Variant(int32_t{2}));
  rs.Close();
  EXPECT_EQ(c->RecordCount(), 3);
  // cell() takes row and column from 0 and ignores the cursor: the clone stands on the last row,
  // yet (1, 0) reads the id of the second.
  EXPECT_EQ(c->cell(1, 0), Variant(int32_t{2}));
}

TEST(Recordset, KeepsEveryValueTypeExactly) {
  Decimal dec{-123456789012345, 5};
  // The empty text, like the default Variant at the end, must come back as itself and not turn
  // into null.
  std::vector<Variant> cells = {Variant(true), Variant(int16_t{-7}), Variant(int64_t{1} << 40), Variant(2.5),
                                Variant(Date::from_parts(2024, 2, 29, 13, 5, 0)), Variant(dec), Variant(""),
                                Variant()};
  std::vector<Column> cols;
  // Each column takes the type of its own cell, so there are as many cells as columns and the
  // result is a single row, with the cursor already on it.
  for (size_t i = 0; i < cells.size(); ++i) cols.push_back({"c" + std::to_string(i), cells[i].type()});
  Recordset rs(cols, cells);
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(rs.field(i), cells[i]) << i;
}

// A view reads what field() reads, for every type; a text in place, with
// the result set's errors.
TEST(Recordset, ViewsReadEveryFieldAsFieldDoesWithoutCopyingTexts) {
  Decimal dec{-123456789012345, 5};
  std::vector<Variant> cells = {Variant(true), Variant(int16_t{-7}), Variant(int32_t{70000}), Variant(int64_t{1} << 40),
                                Variant(2.5), Variant(Currency::from_scaled(-15)),
                                Variant(Date::from_parts(2024, 2, 29, 13, 5, 0)), Variant(dec), Variant(""),
                                Variant("Secretaria de Saúde e Assistência"), Variant::null(), Variant()};
  std::vector<Column> cols;
  for (size_t i = 0; i < cells.size(); ++i) cols.push_back({"c" + std::to_string(i), cells[i].type()});
  Recordset rs(cols, cells);
  for (size_t i = 0; i < cells.size(); ++i) {
    FieldView v = rs.view(i);
    EXPECT_EQ(v.type(), cells[i].type()) << i;
    EXPECT_EQ(v.value(), cells[i]) << i;
    EXPECT_EQ(v.is_null(), cells[i].is_null()) << i;
    EXPECT_EQ(v.is_string(), cells[i].is_string()) << i;
    // Asking for the wrong type does not raise: text() is empty for anything but a string, and
    // currency() is zero for anything but a currency.
    EXPECT_EQ(v.text(), cells[i].is_string() ? cells[i].str() : std::string()) << i;
    EXPECT_EQ(v.currency(), cells[i].type() == VarType::Currency ? cells[i].get<Currency>() : Currency{}) << i;
  }
  // The bytes are the rows' own: the same place on every read.
  EXPECT_EQ(rs.view(9).text().data(), rs.view(9).text().data());

  Recordset walked = sample();
  EXPECT_EQ(number([&] { (void)walked.view(3); }), kErrDbNoField);
  walked.MoveNext();
  EXPECT_TRUE(walked.view(1).is_null());
  walked.MoveNext();
  EXPECT_EQ(walked.view(1).text(), "Ana");
  walked.MoveNext();
  EXPECT_EQ(number([&] { (void)walked.view(0); }), kErrDbEofBof);
  walked.MoveFirst();
  walked.MovePrevious();
  EXPECT_EQ(number([&] { (void)walked.view(0); }), kErrDbEofBof);
  // A filtered cursor reads its own rows; a clone keeps them after the
  // original is closed.
  walked.Filter("id = 3");
  auto clone = walked.Clone();
  walked.Close();
  EXPECT_EQ(number([&] { (void)walked.view(0); }), kErrDbClosed);
  // No move is needed before reading: Filter puts the cursor on the first match, here the third
  // row.
  clone->Filter("id = 3");
  EXPECT_EQ(clone->view(0).value(), Variant(int32_t{3}));
  EXPECT_EQ(clone->view(1).text(), "Ana");
}

}  // namespace
}  // namespace lumetra::db

namespace lumetra::db {
namespace {

TEST(Recordset, LargeResultsKeepEveryCellAcrossStorageBlocks) {
  // The builder takes cells in column order, row after row, so each pass must add exactly one
  // integer and then one text.
  RecordsetBuilder b({{"n", VarType::Long}, {"t", VarType::String}});
  const int rows = 70000;  // past the growing blocks of cells and texts
  for (int i = 0; i < rows; ++i) {
    b.add_integer(i, VarType::Long);
    // Every thousandth text is far longer than the rest and varies in length: row 1000 gets 5006
    // bytes, as 1000 % 7 is 6.
    if (i % 1000 == 0) b.add_text(std::string(5000 + i % 7, 'x'));
    else b.add_text("linha " + std::to_string(i));
  }
  RecordsetRef rs = b.finish();
  ASSERT_EQ(rs->RecordCount(), rows);
  for (int i = 0; i < rows; i += 1) {
    ASSERT_EQ(rs->cell(i, 0), Variant(int32_t{i}));
    std::string want = i % 1000 == 0 ? std::string(5000 + i % 7, 'x') : "linha " + std::to_string(i);
    ASSERT_EQ(rs->cell(i, 1), Variant(want)) << i;
  }
  // The limit is 6 MiB, or 6,291,456 bytes, for 140,000 cells: under 45 bytes a cell, texts
  // included.
  EXPECT_LT(rs->memory_bytes(), size_t{6} << 20);
}

// The cells are written in place block by block: a result that ends just
// before, at or just after the end of a block keeps every value and counts
// its rows right.
TEST(Recordset, ResultsEndingAtABlockBoundaryKeepEveryCell) {
  // With one column, cells and rows count the same. 1024, 3072 and 7168 are the sums of 1024, 2048
  // and 4096 taken one after another; the neighbours of the first two fall one cell short or one
  // over. 0 finishes a builder that was given nothing.
  for (int cells : {0, 1, 1023, 1024, 1025, 3071, 3072, 3073, 7168}) {
    RecordsetBuilder b({{"n", VarType::LongLong}});
    for (int i = 0; i < cells; ++i) {
      // Nulls are mixed in so that they too fall near the block ends. The shift takes the other
      // values past 32 bits: cell 1 holds 8,589,934,592.
      if (i % 3 == 0) b.add_null();
      else b.add_integer(int64_t{i} << 33, VarType::LongLong);
    }
    RecordsetRef rs = b.finish();
    ASSERT_EQ(rs->RecordCount(), cells) << cells;
    for (int i = 0; i < cells; ++i) {
      ASSERT_EQ(rs->cell(i, 0), i % 3 == 0 ? Variant::null() : Variant(int64_t{i} << 33)) << cells << " " << i;
    }
  }
}

// The blocks of a finished result are kept for the thread's next one: each
// result reads its own values, never those of the result before it; a
// clone keeps the rows alive wherever the original goes; and a result that
// ends on another thread leaves its blocks to that thread.
TEST(Recordset, BlocksOfAFinishedResultServeTheNextOne) {
  auto build = [](int rows, const std::string& label) {
    RecordsetBuilder b({{"n", VarType::Long}, {"t", VarType::String}});
    for (int i = 0; i < rows; ++i) {
      // The label's length goes into the number, so the integers also differ between the results
      // of the loop below: row 0 holds 9 for "primeiro ", 18 for "segundo resultado " and 2 for "t
      // ".
      b.add_integer(i * 3 + static_cast<int>(label.size()), VarType::Long);
      b.add_text(label + std::to_string(i));
    }
    return b.finish();
  };
  // The ASSERT macros return from the function they stand in, so this lambda must return void, and
  // a failure ends only this check, not the test.
  auto check = [](const RecordsetRef& rs, int rows, const std::string& label) {
    ASSERT_EQ(rs->RecordCount(), rows);
    for (int i = 0; i < rows; ++i) {
      ASSERT_EQ(rs->cell(i, 0), Variant(int32_t{i * 3 + static_cast<int>(label.size())})) << label << i;
      ASSERT_EQ(rs->cell(i, 1), Variant(label + std::to_string(i))) << label << i;
    }
  };
  // A new thread starts with no blocks kept from earlier tests. It is joined at once, as it uses
  // `build` and `check` by reference.
  std::thread([&] {
    // The row counts fall and then rise, so a result follows both a larger and a smaller one. `rs`
    // ends with each pass, before the next build starts.
    for (auto [rows, label] : {std::pair{150000, "primeiro "}, {90000, "segundo resultado "}, {200000, "t "}}) {
      RecordsetRef rs = build(rows, label);
      check(rs, rows, label);
    }
    RecordsetRef original = build(50000, "original ");
    std::shared_ptr<Recordset> clone = original->Clone();
    // The original is moved into the inner thread, so this thread holds the rows only through the
    // clone. The lambda is mutable because reset() changes its captured pointer, and the join
    // makes sure the original is gone before the next build.
    std::thread([moved = std::move(original)]() mutable { moved.reset(); }).join();
    // Built while the clone is still alive, and the clone is checked only afterwards: had the new
    // result written into blocks the clone still uses, its values would no longer match.
    RecordsetRef next = build(50000, "seguinte ");
    check(clone, 50000, "original ");
    check(next, 50000, "seguinte ");
  }).join();
}

}  // namespace
}  // namespace lumetra::db
