// The PDF's column widths and type size (see pdf_columns.h). Every width
// here is worked out at the normal type and then scaled with it: text
// measured without rounded glyph positions scales exactly with its size, so
// a table laid out at 7pt within room/s is the same table at 7pt*s within
// room.
#include "platform/exporter/pdf_columns.h"

#include <algorithm>
#include <numeric>

namespace lumetra::exporter {

namespace {

constexpr double kMinColumn = 18;
// A column whose cells are all up to this wide shows them on one line when
// the page has the room.
constexpr double kNeverWrap = 110;
// No column asks for more than this, and a run wider than it (a link, a
// code with no break in it) is not a word: it breaks where the column ends.
constexpr double kMaxNatural = 220;

// The column width that holds `text` points of text on one line.
double holding(double text) { return text + 2 * kCellPad + 1; }

struct Bounds {
  // At the normal type: the widest word; the body on one line (up to
  // kNeverWrap); that and the heading on one line, when both are that
  // short; the widest cell (up to kMaxNatural).
  std::vector<double> floor, need, head, want;
  std::vector<bool> wraps;  // body text wider than kNeverWrap on one line
  double floor_sum = 0, need_sum = 0;
};

Bounds bounds_of(const std::vector<ColumnText>& text) {
  Bounds b;
  for (const ColumnText& t : text) {
    double floor = std::clamp(t.word > 0 ? holding(t.word) : 0, kMinColumn, kMaxNatural);
    double need = std::max(floor, std::min(kNeverWrap, holding(t.body)));
    double head = holding(t.any) <= kNeverWrap ? std::max(need, holding(t.any)) : need;
    b.floor.push_back(floor);
    b.need.push_back(need);
    b.wraps.push_back(holding(t.body) > kNeverWrap);
    b.head.push_back(head);
    b.want.push_back(std::max(head, std::min(kMaxNatural, holding(t.any))));
    b.floor_sum += floor;
    b.need_sum += need;
  }
  return b;
}

// Grows `w` toward `high` in proportion to `weight`, each column as far as
// weight * k for one k, so that the widths sum to `available` (or reach
// `high` everywhere when that is less).
void share_out(std::vector<double>& w, const std::vector<double>& high, const std::vector<double>& weight,
               double available) {
  auto total = [&](double k) {
    double sum = 0;
    for (size_t c = 0; c < w.size(); ++c) sum += std::clamp(weight[c] * k, w[c], high[c]);
    return sum;
  };
  double lo = 0, hi = 0;
  for (size_t c = 0; c < w.size(); ++c) {
    if (weight[c] > 0) hi = std::max(hi, high[c] / weight[c]);
  }
  if (total(hi) <= available) {
    w = high;
    return;
  }
  for (int i = 0; i < 100; ++i) {
    double mid = (lo + hi) / 2;
    (total(mid) <= available ? lo : hi) = mid;
  }
  for (size_t c = 0; c < w.size(); ++c) w[c] = std::clamp(weight[c] * lo, w[c], high[c]);
}

// Widths at the normal type within `available` points, once every
// column's widest word fits. The room beyond the words goes, in turn:
// - to the body text, on one line where it is short; when the page is too
//   narrow for all of it, to the long texts first and then to the short
//   ones, each column the same share of what it lacks (with given widths,
//   the columns grow in their proportions instead);
// - to the headings that one line more shows whole, the cheapest first;
// - toward each column's widest cell, in proportion to the given widths or
//   to those widest cells. With given widths the table fills the page.
std::vector<double> widths_within(const Bounds& b, const std::vector<int32_t>& given, double available) {
  const size_t columns = b.floor.size();
  std::vector<double> w(columns);
  if (b.floor_sum >= available) {
    for (size_t c = 0; c < columns; ++c) w[c] = b.floor[c] * available / b.floor_sum;
    return w;
  }
  // The given widths, missing ones at their average; else the widest cells.
  std::vector<double> weight = b.want;
  if (!given.empty()) {
    size_t n = std::min(given.size(), columns);
    double known = 0;
    for (size_t c = 0; c < n; ++c) known += std::max(1, given[c]);
    double average = n ? known / double(n) : 1;
    for (size_t c = 0; c < columns; ++c) weight[c] = c < n ? std::max(1, given[c]) : average;
  }
  if (b.need_sum >= available && !given.empty()) {
    w = b.floor;
    share_out(w, b.need, weight, available);
    return w;
  }
  if (b.need_sum >= available) {
    // A row is as tall as its longest cell: the columns whose text wraps
    // anyway grow first, then those that a little more shows on one line.
    w = b.floor;
    double left = available - b.floor_sum;
    for (bool wrapping : {true, false}) {
      double lack = 0;
      for (size_t c = 0; c < columns; ++c) {
        if (b.wraps[c] == wrapping) lack += b.need[c] - b.floor[c];
      }
      double k = lack > left ? left / lack : 1;
      for (size_t c = 0; c < columns; ++c) {
        if (b.wraps[c] == wrapping) w[c] += (b.need[c] - b.floor[c]) * k;
      }
      left -= lack * k;
    }
    return w;
  }
  w = b.need;
  double sum = b.need_sum;
  std::vector<size_t> order(columns);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t c) { return b.head[a] - b.need[a] < b.head[c] - b.need[c]; });
  for (size_t c : order) {
    if (sum + b.head[c] - w[c] > available) break;
    sum += b.head[c] - w[c];
    w[c] = b.head[c];
  }
  share_out(w, b.want, weight, available);
  if (!given.empty()) {
    sum = std::accumulate(w.begin(), w.end(), 0.0);
    double weights = std::accumulate(weight.begin(), weight.end(), 0.0);
    for (size_t c = 0; c < columns; ++c) w[c] += (available - sum) * weight[c] / weights;
  }
  return w;
}

}  // namespace

ColumnLayout fit_columns(const std::vector<ColumnText>& text, const std::vector<int32_t>& given, double room) {
  ColumnLayout layout;
  if (text.empty()) return layout;
  const Bounds b = bounds_of(text);
  // The normal type, then half a point smaller at a time down to the floor,
  // until every column's widest word fits; past the floor, the size that
  // makes them fit, down to the least size (where words may break at last).
  layout.scale = std::max(kLeastTypeSize / kNormalTypeSize, std::min(1.0, room / b.floor_sum));
  for (double size = kNormalTypeSize; size >= kFloorTypeSize; size -= kTypeStep) {
    double scale = size / kNormalTypeSize;
    if (b.floor_sum * scale <= room) {
      layout.scale = scale;
      break;
    }
  }
  layout.widths = widths_within(b, given, room / layout.scale);
  for (double& w : layout.widths) w *= layout.scale;
  return layout;
}

}  // namespace lumetra::exporter
