// The subtotal accumulator: day, month and period sums of a list's amount
// columns, and the bold rows that show them. The paged-list walker feeds it
// every row it reads, on the page or before it, in the result's order:
//   1. it compares the row's date with the previous row's: the day changed
//      when the day of the month or the month differs, the month changed when
//      the month differs (never the year; the first row closes nothing);
//   2. for a row on the page it first appends "Total do dia" (day changed)
//      and then "Total do mês" (month changed), with the sums as they stand;
//   3. it clears the day sums on a day change, the month sums on a month
//      change, then adds the row's amounts to the day, month and period sums.
// When the rows ran out, close() appends the day, month and period rows.
// A Null amount counts 0; a Null date neither closes nor opens a group (its
// amounts join the current ones). An amount that is not a number raises 13.
// Subtotal rows have no link and are left out of the table's totals row.
//
// Thread safety: one accumulator per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/item.h"
#include "platform/db/recordset.h"
#include "platform/variant/variant.h"

namespace lumetra {

// The cells before the amounts of a subtotal row: the label cell with its
// alignment and attributes, then the filler cell strings, in order.
struct SubtotalLabel {
  std::string align = "left";
  std::string attributes;
  std::vector<std::string> fillers;
};

// The usual label: left, bold, spanning `columns` columns (the columns before
// the first amount).
SubtotalLabel spanned_label(int columns);

// One amount column: the field's position in the result and whether its sum
// has a cell (a column may be summed while hidden).
struct SubtotalColumn {
  size_t field;
  bool shown = true;
};

class SubtotalAccumulator {
 public:
  // `date_field` is the position of the date that drives the groups;
  // `columns` the amounts, in the order of their cells.
  SubtotalAccumulator(size_t date_field, std::vector<SubtotalColumn> columns, SubtotalLabel label);

  // The label of a "Total do dia" that precedes a row on the page, where a
  // list writes it apart from the others (one export kind of the daily list).
  void set_day_break_label(SubtotalLabel label);

  // Takes the current row of `rs`: the break rows into `rows` when it is on
  // the page, then the sums.
  void read(const db::Recordset& rs, bool on_page, std::vector<std::shared_ptr<item>>& rows);
  // The closing rows: the day, the month and the period.
  void close(std::vector<std::shared_ptr<item>>& rows) const;

 private:
  enum Level { Day, Month, Period };
  std::shared_ptr<item> total_row(const char* text, Level level, const SubtotalLabel& label) const;

  size_t date_field_;
  std::vector<SubtotalColumn> columns_;
  SubtotalLabel label_;
  SubtotalLabel day_break_label_;
  int16_t previous_day_ = 0;
  int16_t previous_month_ = 0;
  std::vector<Currency> sums_[3];
};

}  // namespace lumetra
