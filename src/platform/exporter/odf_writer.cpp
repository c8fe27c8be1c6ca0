// OpenDocument text (ODT) and spreadsheet (ODS) packages. The XML parts are
// built with pugixml and stored with libzip, "mimetype" first and
// uncompressed as the format requires, so that office programs recognise the
// file by its first bytes. Both documents hold the grid as one table whose
// leading header rows are table header rows (repeated on every printed page);
// the spreadsheet types its cells as classify() reads them (the text form
// ="TEXT" as the string TEXT).
#include <zip.h>

#include <cstdio>
#include <set>
#include <pugixml.hpp>
#include <sstream>

#include "platform/exporter/cell_value.h"
#include "platform/exporter/writers.h"
#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::exporter {

namespace {

// Prefix and URI pairs that document_root declares on the root element. pugixml treats a name such
// as "text:p" as plain text and checks no prefix, so a new prefix used in content.xml or
// styles.xml has to be added here too. The manifest prefix is missing because write_package
// declares it in its own string.
const char* const kNamespaces[][2] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
};

pugi::xml_node document_root(pugi::xml_document& doc, const char* name) {
  // Nodes are saved in the order they were appended, so the declaration has to come before the
  // root.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child(name);
  for (const auto& ns : kNamespaces) root.append_attribute(ns[0]) = ns[1];
  root.append_attribute("office:version") = "1.2";
  return root;
}

std::string to_text(const pugi::xml_document& doc) {
  // Raw format adds no indentation or line breaks between elements, so the paragraphs hold just
  // the cell text.
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return std::move(out).str();
}

// One paragraph per line of the cell's text.
void add_paragraphs(pugi::xml_node cell, const std::string& text, const char* style) {
  size_t pos = 0;
  // The body runs at least once, so empty text still gives one empty paragraph. "a\n\nb" gives
  // three, the middle one empty, and "a\n" gives two: after the break pos equals the length, where
  // find returns npos and substr returns an empty string.
  do {
    size_t end = text.find('\n', pos);
    pugi::xml_node p = cell.append_child("text:p");
    if (style) p.append_attribute("text:style-name") = style;
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Markup characters such as & and < are escaped by pugixml on saving, so the text goes in as
    // it is.
    if (!line.empty()) p.append_child(pugi::node_pcdata).set_value(line.c_str());
    pos = end == std::string::npos ? std::string::npos : end + 1;
  } while (pos != std::string::npos);
}

// Walks a grid row by row and column by column, telling the visitor where a
// cell starts, where a span covers the position and where nothing is.
template <class Start, class Covered> void walk_row(const Grid& grid, const Row& row, std::vector<uint32_t>& below,
                                                    Start&& start, Covered&& covered) {
  // The cursor moves on only when c reaches the column of the cell it points at, so row.cells must
  // be sorted by column without overlaps. A cell whose column was already passed would hold the
  // cursor there, and the rest of the row would come out as empty cells.
  auto cell = row.cells.begin();
  for (uint32_t c = 0; c < grid.columns;) {
    if (cell != row.cells.end() && cell->column == c) {
      start(&*cell);
      // A cell's column plus its colspan must stay within grid.columns, the length of below, or
      // this writes past the end of the vector.
      for (uint32_t k = 0; k < cell->colspan; ++k) below[c + k] = cell->rowspan;
      // A cell with colspan 3 gives one start and two covered positions, which keeps the row at
      // one element per grid column.
      for (uint32_t k = 1; k < cell->colspan; ++k) covered();
      c += cell->colspan;
      ++cell;
    } else if (below[c] > 1) {
      covered();
      ++c;
    } else {
      // A position with no cell is still reported, as null, so that the cells to its right keep
      // their columns.
      start(nullptr);
      below[c] = 1;
      ++c;
    }
  }
  for (uint32_t& b : below) {
    if (b > 0) --b;
  }
}

void write_package(const std::string& path, const char* mimetype, const std::string& content, const std::string& styles) {
  // The media type of "/" and the content of the mimetype entry both come from the mimetype
  // argument, so they cannot differ. It is inserted without escaping, which suits the two fixed
  // strings the writers pass.
  std::string manifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
      "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
      std::string(mimetype) +
      "\"/>"
      "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
      "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
      "</manifest:manifest>";
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // A failed zip_open returns no archive, so there is nothing to discard here.
  if (!za) throw file_error(kErrPathFileAccess, "Não foi possível criar o arquivo", path);
  std::string mime(mimetype);
  // The array order is the order of the entries in the package, so mimetype must stay first.
  const std::pair<const char*, const std::string*> entries[] = {
      {"mimetype", &mime}, {"content.xml", &content}, {"styles.xml", &styles}, {"META-INF/manifest.xml", &manifest}};
  bool ok = true;
  for (const auto& [name, data] : entries) {
    // The last argument, 0, leaves the buffer with the caller, and libzip reads it only in
    // zip_close. The strings behind entries must therefore stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(za, data->data(), data->size(), 0);
    zip_int64_t idx = src ? zip_file_add(za, name, src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      // zip_file_add takes over the source only when it succeeds; after a failure it still belongs
      // to the caller and has to be freed here.
      if (src) zip_source_free(src);
      ok = false;
      break;
    }
    zip_set_file_compression(za, zip_uint64_t(idx), std::string_view(name) == "mimetype" ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  if (!ok) {
    zip_discard(za);
    throw file_error(kErrPathFileAccess, "Não foi possível montar o arquivo", path);
  }
  if (zip_close(za) != 0) {
    // A failed zip_close leaves the archive open. The message is copied first because zip_discard
    // frees the archive that holds it.
    std::string why = zip_strerror(za);
    zip_discard(za);
    throw file_error(kErrPathFileAccess, "Não foi possível gravar o arquivo", path, why);
  }
}

// styles.xml: A4 landscape pages for both documents.
std::string page_styles() {
  pugi::xml_document doc;
  pugi::xml_node root = document_root(doc, "office:document-styles");
  pugi::xml_node layout = root.append_child("office:automatic-styles").append_child("style:page-layout");
  layout.append_attribute("style:name") = "pm1";
  pugi::xml_node props = layout.append_child("style:page-layout-properties");
  props.append_attribute("fo:page-width") = "29.7cm";
  props.append_attribute("fo:page-height") = "21cm";
  props.append_attribute("style:print-orientation") = "landscape";
  // These margins leave 29.7 - 2 x 1 = 27.7 cm across the page, the table width set in write_odt.
  // Change the two together.
  for (const char* m : {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"}) props.append_attribute(m) = "1cm";
  pugi::xml_node master = root.append_child("office:master-styles").append_child("style:master-page");
  master.append_attribute("style:name") = "Standard";
  // The master page finds its layout by name, so this must match the style:name given to the
  // layout above.
  master.append_attribute("style:page-layout-name") = "pm1";
  return to_text(doc);
}

// Returns the new style so that the caller can append its property elements. pugixml copies the
// strings it is given, so a name may come from a temporary.
pugi::xml_node add_style(pugi::xml_node styles, const char* name, const char* family) {
  pugi::xml_node s = styles.append_child("style:style");
  s.append_attribute("style:name") = name;
  s.append_attribute("style:family") = family;
  return s;
}

// Has to run before add_rows on the same table, since the column elements must precede the rows
// and nodes are saved in the order they were appended.
void add_columns(pugi::xml_node styles, pugi::xml_node table, const Grid& grid, bool relative) {
  std::vector<uint32_t> widths = fitted_widths(grid, 8, 60);
  for (uint32_t c = 0; c < widths.size(); ++c) {
    std::string name = "co" + std::to_string(c + 1);
    pugi::xml_node props = add_style(styles, name.c_str(), "table-column").append_child("style:table-column-properties");
    if (relative) {
      // Relative widths share out the width of the table: columns of 10 and 30 become "10*" and
      // "30*", a quarter and three quarters of it.
      props.append_attribute("style:rel-column-width") = (std::to_string(widths[c]) + "*").c_str();
    } else {
      char w[32];
      // One unit of width counts as 0.2 cm, so a width of 12 gives 2.40cm.
      std::snprintf(w, sizeof w, "%.2fcm", widths[c] * 0.2);
      props.append_attribute("style:column-width") = w;
    }
    table.append_child("table:table-column").append_attribute("table:style-name") = name.c_str();
  }
}

// The number styles of the spreadsheet: amounts in reais with negatives as
// "R$ -1.234,50", plain numbers, dates; all with Brazilian separators.
class DataStyles {
 public:
  // Styles are created on first use, while the rows are being written. They still precede the body
  // in the saved file because they go into the styles node, which the caller appended before it.
  explicit DataStyles(pugi::xml_node styles) : styles_(styles) {}

  // The cell style for a value of this kind, bold or not.
  std::string cell_style(const CellValue& v, bool bold) {
    // Stays empty for text, which then gets a cell style without a data style. In the other cases
    // the call also creates the data style if it is new, so it exists before a cell style refers
    // to it.
    std::string data;
    switch (v.kind) {
      case CellValue::Kind::Text: data = ""; break;
      case CellValue::Kind::Money: data = money(v.decimals); break;
      case CellValue::Kind::Number: data = number(v.decimals, v.grouped); break;
      case CellValue::Kind::Date: data = date(v.has_time); break;
    }
    // The name encodes what tells the styles apart, so equal names mean equal styles: bold money
    // with two decimals is "cebNM2", plain text is "cen".
    std::string name = "ce" + std::string(bold ? "b" : "n") + data;
    // insert reports true only for a new name, so a thousand cells of one kind share a single
    // style element.
    if (cells_.insert(name).second) {
      pugi::xml_node s = add_style(styles_, name.c_str(), "table-cell");
      if (!data.empty()) s.append_attribute("style:data-style-name") = data.c_str();
      if (bold) s.append_child("style:text-properties").append_attribute("fo:font-weight") = "bold";
    }
    return name;
  }

 private:
  pugi::xml_node data_style(const char* element, const std::string& name) {
    pugi::xml_node s = styles_.append_child(element);
    s.append_attribute("style:name") = name.c_str();
    // Language and country select the separators, a point for thousands and a comma for decimals.
    s.append_attribute("number:language") = "pt";
    s.append_attribute("number:country") = "BR";
    return s;
  }
  static void add_number(pugi::xml_node s, int decimals, bool grouped) {
    pugi::xml_node n = s.append_child("number:number");
    n.append_attribute("number:decimal-places") = decimals;
    // With the minimum equal to the number of places, trailing zeros stay: 1234.5 with two
    // decimals and grouping shows as 1.234,50.
    n.append_attribute("number:min-decimal-places") = decimals;
    n.append_attribute("number:min-integer-digits") = 1;
    n.append_attribute("number:grouping") = grouped ? "true" : "false";
  }
  std::string money(int decimals) {
    std::string name = "NM" + std::to_string(decimals);
    if (!data_.insert(name).second) return name;
    // Money takes two styles. Cells refer to the base name, such as NM2, which holds the negative
    // form; its map sends values from zero up to NM2P. Zero therefore shows without a minus.
    pugi::xml_node pos = data_style("number:currency-style", name + "P");
    // No cell names this style directly, only the map does; volatile asks the office program to
    // keep it even so.
    pos.append_attribute("style:volatile") = "true";
    pos.append_child("number:currency-symbol").text() = "R$";
    pos.append_child("number:text").text() = " ";
    add_number(pos, decimals, true);
    pugi::xml_node neg = data_style("number:currency-style", name);
    neg.append_child("number:currency-symbol").text() = "R$";
    // The minus is literal text, which places it after the currency symbol and before the digits.
    neg.append_child("number:text").text() = " -";
    add_number(neg, decimals, true);
    // The format requires style:map to follow the other children of the style, so it is appended
    // last.
    pugi::xml_node map = neg.append_child("style:map");
    map.append_attribute("style:condition") = "value()>=0";
    map.append_attribute("style:apply-style-name") = (name + "P").c_str();
    return name;
  }
  std::string number(int decimals, bool grouped) {
    // Grouping is part of the name, so NN2 and NN2g are separate styles for the same two decimals.
    std::string name = "NN" + std::to_string(decimals) + (grouped ? "g" : "");
    if (data_.insert(name).second) add_number(data_style("number:number-style", name), decimals, grouped);
    return name;
  }
  std::string date(bool time) {
    std::string name = time ? "NDT" : "ND";
    if (!data_.insert(name).second) return name;
    pugi::xml_node s = data_style("number:date-style", name);
    // The long form pads with zeros and writes the year in full, as in 05/03/2024.
    auto part = [&](const char* el) { s.append_child(el).append_attribute("number:style") = "long"; };
    auto sep = [&](const char* t) { s.append_child("number:text").text() = t; };
    part("number:day"), sep("/"), part("number:month"), sep("/"), part("number:year");
    if (time) sep(" "), part("number:hours"), sep(":"), part("number:minutes"), sep(":"), part("number:seconds");
    return name;
  }

  // A handle to a node, not a copy: the document it belongs to must outlive this object.
  pugi::xml_node styles_;
  std::set<std::string> data_, cells_;
};

std::string iso_date(const CellValue& v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", v.year, v.month, v.day, v.hour, v.minute, v.second);
  // With a four-digit year the date part takes exactly ten characters, as in 2024-03-05, and the
  // cut drops the "T" and the time.
  return v.has_time ? buf : std::string(buf, 10);
}

std::string plain_number(double d) {
  char buf[40];
  // Fifteen significant digits avoid binary noise: 0.1 prints as 0.1, where seventeen would give
  // 0.10000000000000001. Trailing zeros are dropped, 1234.50 becoming 1234.5, as the number of
  // decimals shown comes from the data style.
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

// Rows of the grid under `table`, the leading header rows in a header group.
template <class WriteCell> void add_rows(pugi::xml_node table, const Grid& grid, WriteCell&& write_cell) {
  // One vector serves the whole table, because walk_row carries its counts from one row to the
  // next; the rows must be walked in order.
  std::vector<uint32_t> below(grid.columns, 0);
  pugi::xml_node parent = table;
  // The group is created only when it will have rows, as the format does not allow an empty one.
  if (grid.repeat_rows > 0) parent = table.append_child("table:table-header-rows");
  for (size_t r = 0; r < grid.rows.size(); ++r) {
    // With repeat_rows 2, rows 0 and 1 go into the group and row 2 onwards straight under the
    // table. If every row is a header row, the switch does not happen.
    if (r == grid.repeat_rows) parent = table;
    const Row& row = grid.rows[r];
    pugi::xml_node tr = parent.append_child("table:table-row");
    walk_row(
        grid, row, below,
        [&](const Cell* cell) {
          pugi::xml_node td = tr.append_child("table:table-cell");
          // A gap in the grid becomes a bare cell, with no style, type or text.
          if (!cell) return;
          if (cell->colspan > 1) td.append_attribute("table:number-columns-spanned") = cell->colspan;
          if (cell->rowspan > 1) td.append_attribute("table:number-rows-spanned") = cell->rowspan;
          write_cell(td, row, *cell);
        },
        [&] { tr.append_child("table:covered-table-cell"); });
  }
}

}  // namespace

void write_ods(const Grid& grid, const std::string& path) {
  pugi::xml_document doc;
  pugi::xml_node root = document_root(doc, "office:document-content");
  // Appended before the body, where the format wants it, and filled later by add_columns and the
  // cell styles.
  pugi::xml_node styles = root.append_child("office:automatic-styles");
  pugi::xml_node table = root.append_child("office:body").append_child("office:spreadsheet").append_child("table:table");
  table.append_attribute("table:name") = "Relatório";
  add_columns(styles, table, grid, false);
  DataStyles data(styles);
  add_rows(table, grid, [&](pugi::xml_node td, const Row& row, const Cell& cell) {
    bool bold = row.kind == RowKind::Header || row.kind == RowKind::Totals;
    // Header cells are classified with the second argument false, the other rows with true.
    CellValue v = classify(cell.text, row.kind != RowKind::Header);
    td.append_attribute("table:style-name") = data.cell_style(v, bold).c_str();
    switch (v.kind) {
      case CellValue::Kind::Text: td.append_attribute("office:value-type") = "string"; break;
      case CellValue::Kind::Money:
        td.append_attribute("office:value-type") = "currency";
        td.append_attribute("office:currency") = "BRL";
        td.append_attribute("office:value") = plain_number(v.number).c_str();
        break;
      case CellValue::Kind::Number:
        td.append_attribute("office:value-type") = "float";
        td.append_attribute("office:value") = plain_number(v.number).c_str();
        break;
      case CellValue::Kind::Date:
        td.append_attribute("office:value-type") = "date";
        td.append_attribute("office:date-value") = iso_date(v).c_str();
        break;
    }
    // The attributes carry the typed value and the paragraphs the text to show, taken from v.text
    // and not cell.text because classify may have unwrapped it. Empty text gets no paragraph here,
    // whereas write_odt writes an empty one.
    if (!v.text.empty()) add_paragraphs(td, std::string(v.text), nullptr);
  });
  // The document is turned into text only now, after the rows have added their styles to it.
  write_package(path, "application/vnd.oasis.opendocument.spreadsheet", to_text(doc), page_styles());
}

void write_odt(const Grid& grid, const std::string& path) {
  pugi::xml_document doc;
  pugi::xml_node root = document_root(doc, "office:document-content");
  pugi::xml_node styles = root.append_child("office:automatic-styles");
  pugi::xml_node table = root.append_child("office:body").append_child("office:text").append_child("table:table");
  table.append_attribute("table:name") = "Relatorio";
  table.append_attribute("table:style-name") = "tb";
  pugi::xml_node tprops = add_style(styles, "tb", "table").append_child("style:table-properties");
  // The page width of 29.7 cm less the two 1 cm margins from page_styles.
  tprops.append_attribute("style:width") = "27.7cm";
  tprops.append_attribute("table:align") = "margins";
  pugi::xml_node cprops = add_style(styles, "cell", "table-cell").append_child("style:table-cell-properties");
  cprops.append_attribute("fo:border") = "0.5pt solid #000000";
  cprops.append_attribute("fo:padding") = "0.05cm";
  // Style name, font weight and alignment. The cell writer below picks among these four by name,
  // so a renamed style has to change there too.
  const char* paragraphs[][3] = {{"pn", "normal", "start"}, {"pb", "bold", "start"}, {"pr", "normal", "end"}, {"pbr", "bold", "end"}};
  for (const auto& p : paragraphs) {
    pugi::xml_node s = add_style(styles, p[0], "paragraph");
    s.append_child("style:paragraph-properties").append_attribute("fo:text-align") = p[2];
    pugi::xml_node t = s.append_child("style:text-properties");
    t.append_attribute("fo:font-size") = "8pt";
    t.append_attribute("fo:font-weight") = p[1];
  }
  add_columns(styles, table, grid, true);
  add_rows(table, grid, [&](pugi::xml_node td, const Row& row, const Cell& cell) {
    bool bold = row.kind == RowKind::Header || row.kind == RowKind::Totals;
    // Here classify decides only the alignment: amounts, numbers and dates go to the right, while
    // the text is written as it stands in the grid. Header cells stay on the left and are not
    // classified.
    bool right = row.kind != RowKind::Header && classify(cell.text).kind != CellValue::Kind::Text;
    td.append_attribute("table:style-name") = "cell";
    td.append_attribute("office:value-type") = "string";
    add_paragraphs(td, cell.text, bold ? (right ? "pbr" : "pb") : (right ? "pr" : "pn"));
  });
  write_package(path, "application/vnd.oasis.opendocument.text", to_text(doc), page_styles());
}

}  // namespace lumetra::exporter
