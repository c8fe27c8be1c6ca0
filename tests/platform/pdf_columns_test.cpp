// The PDF's column rule as arithmetic: from what each column's text
// measures, the widths and the type size. Whatever the table, every column
// holds its widest word at the type chosen, the columns fit the room, and
// the type steps down only when the words alone do not fit.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/exporter/pdf_columns.h"

namespace lumetra::exporter {
namespace {

constexpr double kRoom = 785.89;  // A4 landscape less its margins

// The width that holds `text` points of text at the normal type.
double holding(double text) { return text + 2 * kCellPad + 1; }

std::vector<ColumnText> same_columns(size_t n, ColumnText t) { return std::vector<ColumnText>(n, t); }

// The tender list at the normal type: a heading wider than its body (an
// icon), a long-text column, amounts and dates.
std::vector<ColumnText> tender_list() {
  return {{40, 80, 80},    {40, 30, 60},  {45, 45, 50},  {40, 30, 55}, {35, 45, 45}, {50, 45, 90},
          {47, 47, 65},    {47, 47, 85},  {60, 500, 500}, {55, 55, 55}, {30, 0, 55}};
}

TEST(PdfColumns, Cases) {
  struct Case {
    const char* what;
    std::vector<ColumnText> text;
    std::vector<int32_t> given;
    double scale;  // expected
  };
  std::vector<ColumnText> staff = same_columns(13, {45, 45, 60});
  staff[0] = {60, 150, 150};
  const Case cases[] = {
      {"a narrow table keeps its widest cells", {{20, 30, 40}, {10, 50, 50}}, {}, 1},
      {"a heading over an icon column holds its words", tender_list(), {}, 1},
      {"the staff list in its proportions", staff, {60, 20, 40, 40, 40, 40, 20, 20, 20, 20, 20, 20, 20}, 1},
      {"fewer proportions than columns", staff, {60, 20}, 1},
      {"words that fit only at 6.5", same_columns(13, {58, 58, 58}), {}, 6.5 / 7},
      {"words that fit only at 5", same_columns(20, {46, 46, 46}), {}, 5 / 7.0},
      {"words that do not fit at 5", same_columns(24, {46, 46, 46}), {}, kRoom / (24 * holding(46))},
      {"so many columns that even the least type is too large", same_columns(300, {40, 40, 40}), {}, 2 / 7.0},
      {"a run no column holds whole is held to the widest column", {{1000, 1000, 1000}, {20, 20, 20}}, {}, 1},
      {"empty columns", same_columns(5, {0, 0, 0}), {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnLayout got = fit_columns(c.text, c.given, kRoom);
    ASSERT_EQ(got.widths.size(), c.text.size());
    EXPECT_NEAR(got.scale, c.scale, 1e-9);
    double sum = std::accumulate(got.widths.begin(), got.widths.end(), 0.0);
    EXPECT_LE(sum, kRoom + 1e-6);
    if (c.scale > 2 / 7.0) {
      for (size_t i = 0; i < c.text.size(); ++i) {
        SCOPED_TRACE(i);
        double word = std::min(holding(c.text[i].word), 220.0);
        EXPECT_GE(got.widths[i] + 1e-9, word * got.scale);
      }
    }
  }
}

TEST(PdfColumns, RoomGoesToTheTextThatWantsIt) {
  // Both tables fill the page: the long-text column takes what is left.
  ColumnLayout tender = fit_columns(tender_list(), {}, kRoom);
  double sum = std::accumulate(tender.widths.begin(), tender.widths.end(), 0.0);
  EXPECT_NEAR(sum, kRoom, 1e-6);
  EXPECT_GE(tender.widths[10], holding(30));  // "Possui" / "Anexo"
  EXPECT_EQ(std::max_element(tender.widths.begin(), tender.widths.end()) - tender.widths.begin(), 8);

  // A narrow table stays as wide as its widest cells.
  ColumnLayout narrow = fit_columns({{20, 30, 40}, {10, 50, 50}}, {}, kRoom);
  EXPECT_NEAR(narrow.widths[0], holding(40), 1e-9);
  EXPECT_NEAR(narrow.widths[1], holding(50), 1e-9);

  // Given proportions: the page is shared by them once body text is held,
  // so the 60 column is the widest and the 20 columns hold their amounts.
  std::vector<ColumnText> staff = same_columns(13, {45, 45, 60});
  staff[0] = {60, 150, 150};
  ColumnLayout given = fit_columns(staff, {60, 20, 40, 40, 40, 40, 20, 20, 20, 20, 20, 20, 20}, kRoom);
  sum = std::accumulate(given.widths.begin(), given.widths.end(), 0.0);
  EXPECT_NEAR(sum, kRoom, 1e-6);
  EXPECT_GT(given.widths[0], given.widths[2]);
  EXPECT_GT(given.widths[2], given.widths[7]);
  for (size_t c = 7; c < 13; ++c) EXPECT_GE(given.widths[c], holding(45));
}

TEST(PdfColumns, TightTablesGiveUpLinesBeforeWords) {
  // Body text on one line needs more than the page; each column keeps its
  // widest word and gives up the same share of what it held beyond it.
  std::vector<ColumnText> text = same_columns(10, {40, 100, 100});
  ColumnLayout got = fit_columns(text, {}, kRoom);
  EXPECT_EQ(got.scale, 1);
  for (double w : got.widths) {
    EXPECT_NEAR(w, kRoom / 10, 1e-9);
    EXPECT_GE(w, holding(40));
  }

  // Long texts wrap whatever their width: they grow first, to the width
  // short texts show on one line, and the short columns share the rest.
  text = same_columns(10, {40, 100, 100});
  text[3] = text[7] = {60, 300, 300};
  got = fit_columns(text, {}, kRoom);
  EXPECT_EQ(got.scale, 1);
  EXPECT_NEAR(std::accumulate(got.widths.begin(), got.widths.end(), 0.0), kRoom, 1e-6);
  EXPECT_NEAR(got.widths[3], 110, 1e-9);
  EXPECT_NEAR(got.widths[7], 110, 1e-9);
  EXPECT_NEAR(got.widths[0], (kRoom - 220) / 8, 1e-9);
  EXPECT_GT(got.widths[0], holding(40));

  // With given widths the columns grow from their words in proportion,
  // none past its text on one line.
  got = fit_columns(same_columns(13, {40, 100, 100}), {60, 20, 40, 40, 40, 40, 20, 20, 20, 20, 20, 20, 20}, kRoom);
  EXPECT_EQ(got.scale, 1);
  EXPECT_NEAR(std::accumulate(got.widths.begin(), got.widths.end(), 0.0), kRoom, 1e-6);
  EXPECT_NEAR(got.widths[0], holding(100), 1e-9);
  EXPECT_GT(got.widths[2], holding(40) + 20);
  EXPECT_NEAR(got.widths[2], got.widths[5], 1e-9);
  EXPECT_NEAR(got.widths[7], holding(40), 1e-9);
}

}  // namespace
}  // namespace lumetra::exporter
