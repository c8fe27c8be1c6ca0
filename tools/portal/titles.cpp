// The report pages' titles: the legend the component writes into a level's
// table is markup escaped into an attribute (the assessed revenue's wraps
// its text in a "div"), so it is read back as a reader would see it; the
// row that opened a level names it where several levels share a "visao"
// (the department levels of the personnel totals, the revenue levels).
#include "tools/portal/titles.h"

#include <algorithm>
#include <cctype>

#include "platform/exporter/html_grid.h"
#include "tools/portal/request.h"

namespace portal {

namespace {

// `text` with its blanks and line breaks run together and trimmed.
std::string collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text of a cell holding `html`, as the export reader reads it.
std::string cell_text(const std::string& html) {
  lumetra::exporter::Grid grid = lumetra::exporter::grid_from_html(
      {"<table><tr><td>", std::string_view(html), "</td></tr></table>"});
  std::string out;
  for (const lumetra::exporter::Row& row : grid.rows) {
    for (const lumetra::exporter::Cell& cell : row.cells) {
      if (!out.empty() && !cell.text.empty()) out += ' ';
      out += cell.text;
    }
  }
  return out;
}

// A text cut to about `most` bytes at a blank, with "…" where it was cut.
std::string shortened(const std::string& text, size_t most) {
  if (text.size() <= most) return text;
  size_t cut = text.rfind(' ', most);
  if (cut == std::string::npos || cut < most / 2) {
    cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
  }
  return text.substr(0, cut) + "…";
}

}  // namespace

std::string plain_text(const std::string& html) { return collapsed(cell_text(html)); }

std::string level_label(const std::string& html) {
  const std::string key = "legenda=\"";
  size_t at = html.find(key);
  if (at == std::string::npos || at > 4096) return "";
  size_t end = html.find('"', at + key.size());
  if (end == std::string::npos || end - at > 400) return "";
  // The attribute's value is escaped markup: decoded once, it is the
  // legend's markup, whose text is the label.
  std::string label = plain_text(plain_text(html.substr(at + key.size(), end - at - key.size())));
  while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.pop_back();
  return label;
}

std::string page_title(const Report& report, int visao, const std::string& html, const std::string& trail) {
  std::string title = report.heading;
  // The depth is the trail's rows and this level; a page opened with no
  // trail counts its "visao".
  int depth = visao;
  if (!trail.empty()) {
    depth = 1;
    for (size_t at = 0; (at = trail.find("<br />", at)) != std::string::npos; at += 6) ++depth;
    ++depth;
  }
  if (depth <= 1) return title;
  title += " — nível " + std::to_string(depth);
  std::string label = level_label(html);
  if (!label.empty()) title += ": " + label;
  // The row that opened the level, by its first cell that holds a word (a
  // name rather than a date, a number or a code), else its first cell; the
  // legend the first cell begins with, up to "::", left out.
  std::string cells = history_row(trail), name;
  size_t named = cells.substr(0, cells.find('|')).find("::");
  if (named != std::string::npos) cells = cells.substr(named + 2);
  for (size_t start = 0; start <= cells.size();) {
    size_t bar = cells.find('|', start);
    std::string cell = collapsed(cells.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (start == 0) name = cell;
    if (std::any_of(cell.begin(), cell.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; })) {
      name = cell;
      break;
    }
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (!name.empty()) title += " — " + shortened(name, 80);
  return title;
}

}  // namespace portal
