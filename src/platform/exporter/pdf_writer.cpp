// PDF through cairo and pango: an A4 landscape document with the grid drawn
// as a ruled table. Pango shapes the text and cairo embeds the fonts, so
// the text is real text (selectable, searchable, accents and "R$" intact).
// Rows break across pages; the grid's leading header rows are drawn again
// at the top of every page. This file measures each column's text (its
// widest unbreakable run included); pdf_columns decides the widths and the
// type size from those measures.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/pdf_columns.h"
#include "platform/exporter/writers.h"
#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {

namespace {

constexpr double kPageWidth = 841.89;  // A4 landscape, in points
constexpr double kPageHeight = 595.28;
constexpr double kMargin = 28;
constexpr size_t kMeasuredRows = 2000;  // column text measured from the first rows

// The table's two faces, at the type size the columns were fitted to.
struct Fonts {
  explicit Fonts(double size) {
    pango_font_description_set_size(normal, int(size * PANGO_SCALE));
    pango_font_description_set_size(bold, int(size * PANGO_SCALE));
  }
  ~Fonts() {
    pango_font_description_free(normal);
    pango_font_description_free(bold);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  PangoFontDescription* normal = pango_font_description_from_string("DejaVu Sans, Sans");
  PangoFontDescription* bold = pango_font_description_from_string("DejaVu Sans, Sans Bold");
};

bool is_bold(const Row& row) { return row.kind == RowKind::Header || row.kind == RowKind::Totals; }

// Pango's context for every layout of one document. Glyph positions are not
// rounded to whole points, so text measures in proportion to its size (the
// column fitting relies on it) and letters keep their true spacing.
using Context = std::unique_ptr<PangoContext, void (*)(gpointer)>;
Context make_context(cairo_t* cr) {
  Context context(pango_cairo_create_context(cr), g_object_unref);
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  return context;
}

// Where the amount whose "R$" ends at `from` ends: blanks, a sign, then
// digits, "." and ","; npos when no digit follows.
size_t amount_end(std::string_view text, size_t from) {
  size_t at = from;
  for (;;) {
    if (at < text.size() && text[at] == ' ') {
      ++at;
    } else if (text.compare(at, 2, "\xC2\xA0") == 0) {
      at += 2;  // a no-break space
    } else {
      break;
    }
  }
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::string_view::npos;
  while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.' || text[at] == ',')) ++at;
  // A final mark ends the sentence, not the number.
  while (text[at - 1] == '.' || text[at - 1] == ',') --at;
  return at;
}

// Sets a cell's text on `layout`, each amount ("R$ 1.234,56", "-R$ 5,00")
// kept as one run that a line never breaks, without changing the text.
void set_cell_text(PangoLayout* layout, std::string_view text) {
  pango_layout_set_text(layout, text.data(), int(text.size()));
  PangoAttrList* attrs = nullptr;
  for (size_t at = text.find("R$"); at != std::string_view::npos; at = text.find("R$", at + 2)) {
    size_t end = amount_end(text, at + 2);
    if (end == std::string_view::npos) continue;
    if (!attrs) attrs = pango_attr_list_new();
    PangoAttribute* keep = pango_attr_allow_breaks_new(FALSE);
    keep->start_index = guint(at > 0 && text[at - 1] == '-' ? at - 1 : at);
    keep->end_index = guint(end);
    pango_attr_list_insert(attrs, keep);
  }
  pango_layout_set_attributes(layout, attrs);
  if (attrs) pango_attr_list_unref(attrs);
}

// The widest run of the layout's text between two places where a line may
// break (blanks at its end left out), in pango units.
int widest_run(PangoLayout* layout) {
  int n = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &n);
  const char* text = pango_layout_get_text(layout);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  int widest = 0, left = 0, right = 0;
  bool open = false;
  long chars = 0;
  int counted = 0;  // bytes of text counted into `chars`
  do {
    if (!pango_layout_iter_get_run_readonly(it)) continue;  // a line's end
    int index = pango_layout_iter_get_index(it);
    chars += g_utf8_pointer_to_offset(text + counted, text + index);
    counted = index;
    if (chars >= n) break;
    if (open && attrs[chars].is_line_break) {
      widest = std::max(widest, right - left);
      open = false;
    }
    if (attrs[chars].is_white) continue;
    PangoRectangle logical;
    pango_layout_iter_get_cluster_extents(it, nullptr, &logical);
    int from = std::min(logical.x, logical.x + logical.width), to = std::max(logical.x, logical.x + logical.width);
    if (!open) {
      left = from, right = to;
      open = true;
    }
    left = std::min(left, from);
    right = std::max(right, to);
  } while (pango_layout_iter_next_cluster(it));
  pango_layout_iter_free(it);
  return open ? std::max(widest, right - left) : widest;
}

// What the cells that fill one column each measure at the normal type, from
// the first rows: header and totals rows in bold, as they are drawn.
std::vector<ColumnText> measure_columns(PangoContext* context, const Grid& grid) {
  std::vector<ColumnText> text(grid.columns);
  Fonts fonts(kNormalTypeSize);
  PangoLayout* layout = pango_layout_new(context);
  size_t rows = std::min(grid.rows.size(), kMeasuredRows);
  for (size_t r = 0; r < rows; ++r) {
    const Row& row = grid.rows[r];
    // A row of one cell spans the table when drawn (see Page::span_width).
    if (row.cells.size() == 1 && grid.columns > 1) continue;
    pango_layout_set_font_description(layout, is_bold(row) ? fonts.bold : fonts.normal);
    for (const Cell& c : row.cells) {
      if (c.colspan != 1 || c.text.empty()) continue;
      set_cell_text(layout, c.text);
      int pw = 0, ph = 0;
      pango_layout_get_size(layout, &pw, &ph);
      ColumnText& t = text[c.column];
      double line = double(pw) / PANGO_SCALE;
      t.any = std::max(t.any, line);
      if (row.kind != RowKind::Header) t.body = std::max(t.body, line);
      t.word = std::max(t.word, double(widest_run(layout)) / PANGO_SCALE);
    }
  }
  g_object_unref(layout);
  return text;
}

class Page {
 public:
  Page(cairo_t* cr, PangoContext* context, const Grid& grid, ColumnLayout columns)
      : cr_(cr),
        context_(context),
        grid_(grid),
        widths_(std::move(columns.widths)),
        pad_(kCellPad * columns.scale),
        fonts_(kNormalTypeSize * columns.scale) {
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
      PangoLayout* l = pango_layout_new(context_);
      // Columns hold their widest word, so lines break between words; only
      // a run no column could hold (a long link) breaks inside.
      pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
      // A cell taller than a page is cut rather than run off the sheet.
      pango_layout_set_height(l, int((kPageHeight - 2 * kMargin - 2 * pad_) * PANGO_SCALE));
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
      layouts_.push_back(l);
    }
    double h = 0;
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const Cell& c = row.cells[i];
      PangoLayout* l = layouts_[i];
      pango_layout_set_font_description(l, is_bold(row) ? fonts_.bold : fonts_.normal);
      pango_layout_set_width(l, int(std::max(1.0, span_width(row, c) - 2 * pad_) * PANGO_SCALE));
      set_cell_text(l, c.text);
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
    return h + 2 * pad_;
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
      cairo_move_to(cr_, x + pad_, y_ + pad_);
      pango_cairo_show_layout(cr_, layouts_[i]);
    }
    y_ += h;
  }

  cairo_t* cr_;
  PangoContext* context_;
  const Grid& grid_;
  std::vector<double> widths_;
  std::vector<double> x_;
  std::vector<PangoLayout*> layouts_;
  double pad_;
  Fonts fonts_;
  double y_ = kMargin;
};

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
    Context context = make_context(cr);
    Page page(cr, context.get(), grid,
              fit_columns(measure_columns(context.get(), grid), widths, kPageWidth - 2 * kMargin));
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
