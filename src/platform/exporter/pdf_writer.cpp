// PDF through cairo and pango: an A4 landscape document with the grid drawn
// as a ruled table. Pango shapes the text and cairo embeds the fonts, so
// the text is real text (selectable, searchable, accents and "R$" intact).
// Rows break across pages; the grid's leading header rows are drawn again
// at the top of every page.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/writers.h"
#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {

namespace {

constexpr double kPageWidth = 841.89;  // A4 landscape, in points
constexpr double kPageHeight = 595.28;
constexpr double kMargin = 28;
constexpr double kPad = 2.5;
constexpr double kMinColumn = 18;
constexpr double kMaxNatural = 220;
constexpr size_t kMeasuredRows = 2000;  // natural widths from the first rows

struct Fonts {
  PangoFontDescription* normal = pango_font_description_from_string("DejaVu Sans, Sans 7");
  PangoFontDescription* bold = pango_font_description_from_string("DejaVu Sans, Sans Bold 7");
  ~Fonts() {
    pango_font_description_free(normal);
    pango_font_description_free(bold);
  }
};

bool is_bold(const Row& row) { return row.kind == RowKind::Header || row.kind == RowKind::Totals; }

class Page {
 public:
  Page(cairo_t* cr, const Grid& grid, std::vector<double> widths) : cr_(cr), grid_(grid), widths_(std::move(widths)) {
    x_.resize(widths_.size() + 1, kMargin);
    for (size_t c = 0; c < widths_.size(); ++c) x_[c + 1] = x_[c] + widths_[c];
  }
  ~Page() {
    for (PangoLayout* l : layouts_) g_object_unref(l);
  }

  void draw_all() {
    double header_height = 0;
    for (size_t r = 0; r < grid_.repeat_rows; ++r) header_height += prepare(grid_.rows[r]);
    // Headers are repeated only while they leave room for the body.
    bool repeat = header_height < (kPageHeight - 2 * kMargin) / 2;
    y_ = kMargin;
    bool body_on_page = false;
    for (size_t r = 0; r < grid_.rows.size(); ++r) {
      const Row& row = grid_.rows[r];
      double h = prepare(row);
      if (y_ + h > kPageHeight - kMargin && body_on_page) {
        cairo_show_page(cr_);
        y_ = kMargin;
        body_on_page = false;
        if (repeat && r >= grid_.repeat_rows) {
          for (size_t k = 0; k < grid_.repeat_rows; ++k) draw(grid_.rows[k], prepare(grid_.rows[k]));
          h = prepare(row);
        }
      }
      draw(row, h);
      body_on_page = body_on_page || r >= grid_.repeat_rows || !repeat;
    }
  }

 private:
  // A row of one cell (a note, the banner, a group label) spans the table.
  double span_width(const Row& row, const Cell& c) const {
    size_t end = row.cells.size() == 1 && c.column == 0 ? widths_.size() : std::min<size_t>(c.column + c.colspan, widths_.size());
    return x_[end] - x_[c.column];
  }

  // Lays out every cell of `row` (one layout per cell, reused from row to
  // row) and returns the row's height.
  double prepare(const Row& row) {
    while (layouts_.size() < row.cells.size()) {
      PangoLayout* l = pango_cairo_create_layout(cr_);
      pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
      // A cell taller than a page is cut rather than run off the sheet.
      pango_layout_set_height(l, int((kPageHeight - 2 * kMargin - 2 * kPad) * PANGO_SCALE));
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
      layouts_.push_back(l);
    }
    double h = 0;
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const Cell& c = row.cells[i];
      PangoLayout* l = layouts_[i];
      pango_layout_set_font_description(l, is_bold(row) ? fonts_.bold : fonts_.normal);
      pango_layout_set_width(l, int(std::max(1.0, span_width(row, c) - 2 * kPad) * PANGO_SCALE));
      pango_layout_set_text(l, c.text.data(), int(c.text.size()));
      PangoAlignment align = PANGO_ALIGN_LEFT;
      if (row.kind == RowKind::Header) {
        align = PANGO_ALIGN_CENTER;
      } else if (classify(c.text).kind != CellValue::Kind::Text) {
        align = PANGO_ALIGN_RIGHT;
      }
      pango_layout_set_alignment(l, align);
      int w = 0, lh = 0;
      pango_layout_get_size(l, &w, &lh);
      h = std::max(h, double(lh) / PANGO_SCALE);
    }
    return h + 2 * kPad;
  }

  // Draws the row last prepared.
  void draw(const Row& row, double h) {
    cairo_set_line_width(cr_, 0.4);
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const Cell& c = row.cells[i];
      double x = x_[c.column], w = span_width(row, c);
      if (row.kind == RowKind::Header || row.kind == RowKind::Totals) {
        double grey = row.kind == RowKind::Header ? 0.88 : 0.94;
        cairo_set_source_rgb(cr_, grey, grey, grey);
        cairo_rectangle(cr_, x, y_, w, h);
        cairo_fill(cr_);
      }
      cairo_set_source_rgb(cr_, 0.55, 0.55, 0.55);
      cairo_rectangle(cr_, x, y_, w, h);
      cairo_stroke(cr_);
      cairo_set_source_rgb(cr_, 0, 0, 0);
      cairo_move_to(cr_, x + kPad, y_ + kPad);
      pango_cairo_show_layout(cr_, layouts_[i]);
    }
    y_ += h;
  }

  cairo_t* cr_;
  const Grid& grid_;
  std::vector<double> widths_;
  std::vector<double> x_;
  std::vector<PangoLayout*> layouts_;
  Fonts fonts_;
  double y_ = kMargin;
};

// Each column's natural width in points: its widest single-column cell on
// one line (from the first rows, header rows only when `headers`), within
// [kMinColumn, kMaxNatural].
std::vector<double> natural_widths(cairo_t* cr, const Grid& grid, bool headers) {
  std::vector<double> w(grid.columns, kMinColumn);
  Fonts fonts;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  size_t rows = std::min(grid.rows.size(), kMeasuredRows);
  for (size_t r = 0; r < rows; ++r) {
    const Row& row = grid.rows[r];
    if (!headers && row.kind == RowKind::Header) continue;
    pango_layout_set_font_description(layout, is_bold(row) ? fonts.bold : fonts.normal);
    for (const Cell& c : row.cells) {
      if (c.colspan != 1 || c.text.empty()) continue;
      pango_layout_set_text(layout, c.text.data(), int(c.text.size()));
      int pw = 0, ph = 0;
      pango_layout_get_size(layout, &pw, &ph);
      w[c.column] = std::max(w[c.column], std::min(kMaxNatural, double(pw) / PANGO_SCALE + 2 * kPad + 1));
    }
  }
  g_object_unref(layout);
  return w;
}

// Column widths in points. Each column first gets what its body cells need
// on one line (up to kNeverWrap, so amounts and dates do not break); the
// rest of the page goes to the columns that want more (longer texts and
// titles), in the proportions the caller gave or, without them, in
// proportion to what each column lacks of its natural width. When even the
// needs do not fit, everything shrinks to the page.
std::vector<double> column_widths(cairo_t* cr, const Grid& grid, const std::vector<int32_t>& given) {
  constexpr double kNeverWrap = 110;
  const double available = kPageWidth - 2 * kMargin;
  std::vector<double> need = natural_widths(cr, grid, false);
  std::vector<double> want = natural_widths(cr, grid, true);
  std::vector<double> w(grid.columns);
  double need_sum = 0, want_sum = 0;
  for (size_t c = 0; c < w.size(); ++c) {
    need[c] = std::min(need[c], kNeverWrap);
    want[c] = std::max(want[c], need[c]);
    need_sum += need[c];
    want_sum += want[c];
  }
  if (given.empty() && want_sum <= available) return want;
  if (need_sum >= available) {
    for (size_t c = 0; c < w.size(); ++c) w[c] = need[c] * available / need_sum;
    return w;
  }
  // Shares of the room left over after every column has its need.
  std::vector<double> share(w.size());
  if (!given.empty()) {
    size_t n = std::min(given.size(), w.size());
    double known = 0;
    for (size_t c = 0; c < n; ++c) known += std::max(1, given[c]);
    double average = n ? known / double(n) : 1;
    double total = 0;
    for (size_t c = 0; c < w.size(); ++c) total += c < n ? std::max(1, given[c]) : average;
    // A column's target is its proportion of the page; it shares in the
    // room by what it lacks of that target.
    for (size_t c = 0; c < w.size(); ++c) {
      double target = (c < n ? std::max(1, given[c]) : average) * available / total;
      share[c] = std::max(0.0, target - need[c]);
    }
  } else {
    for (size_t c = 0; c < w.size(); ++c) share[c] = want[c] - need[c];
  }
  double share_sum = std::accumulate(share.begin(), share.end(), 0.0);
  double room = available - need_sum;
  for (size_t c = 0; c < w.size(); ++c) {
    w[c] = need[c] + (share_sum > 0 ? room * share[c] / share_sum : room / double(w.size()));
  }
  return w;
}

}  // namespace

void write_pdf(const Grid& grid, const std::string& path, const std::vector<int32_t>& widths) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_guard(surface, cairo_surface_destroy);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    throw file_error(kErrPathFileAccess, "Não foi possível criar o PDF", path);
  }
  cairo_t* cr = cairo_create(surface);
  std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_guard(cr, cairo_destroy);
  if (grid.columns > 0) {
    Page page(cr, grid, column_widths(cr, grid, widths));
    page.draw_all();
  }
  cairo_show_page(cr);
  cr_guard.reset();
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw file_error(kErrPathFileAccess, "Não foi possível gravar o PDF", path, cairo_status_to_string(status));
  }
}

}  // namespace lumetra::exporter
