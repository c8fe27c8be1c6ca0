// The day, month and period sums of the lists that interleave subtotal rows
// with their rows (see subtotals.h for the order of a row's steps). Sums are
// Currency, so a day of cents adds up exactly.
#include "report/subtotals.h"

#include "core/mod_basico.h"

namespace lumetra {

namespace {

// Keeps running sums per day, month and period and turns them into bold table rows. Each call of
// read compares the row's date with the one remembered from the call before, emits the rows of the
// groups that just ended, clears their sums and only then adds the new amounts. Rows must
// therefore arrive in date order, those before the page included. close only reads the sums, so it
// belongs after the last read.
constexpr const char* kAmountAttributes = "style=\"font-weight:bold;white-space: nowrap;\"";

}  // namespace

SubtotalLabel spanned_label(int columns) {
  SubtotalLabel label;
  label.attributes = "colspan=\"" + std::to_string(columns) + "\" style=\"font-weight:bold;\"";
  return label;
}

// day_break_label_ is copied from the member label_, not from the parameter, which has been moved
// from by then; label_ must stay declared first.
SubtotalAccumulator::SubtotalAccumulator(size_t date_field, std::vector<SubtotalColumn> columns, SubtotalLabel label)
    : date_field_(date_field), columns_(std::move(columns)), label_(std::move(label)), day_break_label_(label_) {
  // Every level has a slot for each column, hidden ones too, so one index serves columns_ and
  // sums_ alike.
  for (auto& level : sums_) level.assign(columns_.size(), Currency{});
}

void SubtotalAccumulator::set_day_break_label(SubtotalLabel label) { day_break_label_ = std::move(label); }

void SubtotalAccumulator::read(const db::Recordset& rs, bool on_page, std::vector<std::shared_ptr<item>>& rows) {
  Variant date = rs.field(date_field_);
  bool day_changed = false;
  bool month_changed = false;
  int16_t day = previous_day_;
  int16_t month = previous_month_;
  if (!date.is_null()) {
    int y, m, d, hh, mm, ss;
    to_date(date).parts(y, m, d, hh, mm, ss);
    day = static_cast<int16_t>(d);
    month = static_cast<int16_t>(m);
    // From 5 March to 5 April the day number stays 5, yet the month test still closes the day.
    day_changed = previous_day_ > 0 && (day != previous_day_ || month != previous_month_);
    month_changed = previous_month_ != 0 && month != previous_month_;
  }
  if (on_page) {
    if (day_changed) rows.push_back(total_row("Total do dia", Day, day_break_label_));
    if (month_changed) rows.push_back(total_row("Total do mês", Month, label_));
  }
  // Clearing does not depend on on_page: rows before the page must leave the right partial sums
  // for its first break.
  if (day_changed) sums_[Day].assign(columns_.size(), Currency{});
  if (month_changed) sums_[Month].assign(columns_.size(), Currency{});
  for (size_t c = 0; c < columns_.size(); ++c) {
    Variant v = rs.field(columns_[c].field);
    if (v.is_null()) continue;
    Currency amount = to_currency(v);
    for (auto& level : sums_) level[c] += amount;
  }
  // With a Null date these are the old values, so the next dated row is still compared with the
  // last dated one.
  previous_day_ = day;
  previous_month_ = month;
}

void SubtotalAccumulator::close(std::vector<std::shared_ptr<item>>& rows) const {
  rows.push_back(total_row("Total do dia", Day, label_));
  rows.push_back(total_row("Total do mês", Month, label_));
  rows.push_back(total_row("Total do período", Period, label_));
}

std::shared_ptr<item> SubtotalAccumulator::total_row(const char* text, Level level, const SubtotalLabel& label) const {
  auto row = std::make_shared<item>();
  row->excluded_from_totals = true;
  row->Dados.reserve(1 + label.fillers.size() + columns_.size());
  std::string first = text;
  first += "||";
  first += label.align;
  first += "||";
  first += label.attributes;
  row->Dados.push_back(std::move(first));
  for (const std::string& filler : label.fillers) row->Dados.push_back(filler);
  for (size_t c = 0; c < columns_.size(); ++c) {
    // A hidden column gets no cell, although read keeps adding to its sum.
    if (!columns_[c].shown) continue;
    std::string cell;
    append_formata_moeda(cell, Variant(sums_[level][c]), 2);
    cell += "||right||";
    cell += kAmountAttributes;
    row->Dados.push_back(std::move(cell));
  }
  return row;
}

}  // namespace lumetra
