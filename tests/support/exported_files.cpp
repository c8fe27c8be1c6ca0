// The readers behind exported_files.h.
#include "exported_files.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace lumetra::testing {

namespace {

// The shell runs the command and this collects what it writes to standard output; standard error
// is not captured. The zip and PDF readers below get their text through here. NUL bytes survive,
// because the output is appended by length.
std::string run(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose waits for the command and returns its status. Any nonzero status throws, so a missing
  // tool or zip entry surfaces as an exception and the partial output is dropped.
  int rc = pclose(p);
  if (rc != 0) throw std::runtime_error("command failed: " + command);
  return out;
}

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out.push_back(c);
  }
  return out + "'";
}

// pugixml's default flags drop text nodes made only of white space, so a cell holding just spaces
// reads as empty. Empty input has no root element and throws.
pugi::xml_document parse(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) throw std::runtime_error("XML does not parse");
  return doc;
}

// Reads the leading capital letters as a base-26 number with digits 1 to 26, then makes it
// zero-based: "A1" gives 0, "Z9" gives 25, "AA1" gives 1*26+1-1 = 26. The reference must start
// with a capital letter.
size_t column_of(const std::string& ref) {
  size_t col = 0;
  for (char c : ref) {
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + size_t(c - 'A' + 1);
  }
  return col - 1;
}

// Joins the text of all descendants with that tag, since rich text splits one cell's string over
// several runs.
std::string all_text(pugi::xml_node n, const char* tag) {
  std::string out;
  for (pugi::xpath_node t : n.select_nodes((std::string(".//") + tag).c_str())) out += t.node().text().get();
  return out;
}

}  // namespace

std::string zip_entry(const std::string& path, const std::string& entry) {
  return run("unzip -p " + quoted(path) + " " + quoted(entry));
}

std::vector<std::string> zip_entries(const std::string& path) {
  std::istringstream in(run("unzip -Z1 " + quoted(path)));
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) names.push_back(line);
  return names;
}

Sheet read_xlsx(const std::string& path) {
  std::vector<std::string> shared;
  {
    std::string sst;
    // The shared strings part is optional in a package. When unzip cannot find it, the list stays
    // empty, and a cell that refers to it later throws.
    try {
      sst = zip_entry(path, "xl/sharedStrings.xml");
    } catch (const std::exception&) {
    }
    if (!sst.empty()) {
      pugi::xml_document d = parse(sst);
      for (pugi::xml_node si : d.child("sst").children("si")) shared.push_back(all_text(si, "t"));
    }
  }
  pugi::xml_document styles = parse(zip_entry(path, "xl/styles.xml"));
  pugi::xml_node ss = styles.child("styleSheet");
  // Built-in format ids are not listed in numFmts, so the two named here are seeded by hand. Any
  // other undeclared id reads as an empty format.
  std::map<int, std::string> formats = {{0, "General"}, {14, "mm-dd-yy"}};
  for (pugi::xml_node f : ss.child("numFmts").children("numFmt")) formats[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
  std::vector<bool> bold_fonts;
  for (pugi::xml_node f : ss.child("fonts").children("font")) bold_fonts.push_back(bool(f.child("b")));
  std::vector<std::pair<std::string, bool>> xfs;
  for (pugi::xml_node xf : ss.child("cellXfs").children("xf")) {
    size_t font = xf.attribute("fontId").as_uint();
    xfs.push_back({formats[xf.attribute("numFmtId").as_int()], font < bold_fonts.size() && bold_fonts[font]});
  }

  pugi::xml_document sheet = parse(zip_entry(path, "xl/worksheets/sheet1.xml"));
  Sheet out;
  for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
    // Row numbers in the file start at 1 and may skip. The resize fills the gaps with empty rows,
    // so an index here is the sheet's row number less one.
    size_t r = row.attribute("r").as_uint() - 1;
    if (out.size() <= r) out.resize(r + 1);
    for (pugi::xml_node c : row.children("c")) {
      size_t col = column_of(c.attribute("r").value());
      if (out[r].size() <= col) out[r].resize(col + 1);
      SheetCell& cell = out[r][col];
      std::string t = c.attribute("t").value();
      // A missing style attribute reads as 0, which selects the first entry of cellXfs.
      size_t s = c.attribute("s").as_uint();
      if (s < xfs.size()) {
        cell.format = xfs[s].first;
        cell.bold = xfs[s].second;
      }
      if (t == "inlineStr") {
        cell.type = "string";
        cell.text = all_text(c.child("is"), "t");
      } else if (t == "s") {
        cell.type = "string";
        // The value is an index into the shared strings; at() throws when it lies outside the
        // list.
        cell.text = shared.at(c.child("v").text().as_uint());
      } else if (c.child("v")) {
        // A date also arrives here as its serial number, and only the format code tells it from a
        // plain number.
        cell.type = "number";
        cell.text = c.child("v").text().get();
        cell.number = c.child("v").text().as_double();
      }
    }
  }
  return out;
}

Sheet read_odf_table(const std::string& path) {
  pugi::xml_document doc = parse(zip_entry(path, "content.xml"));
  pugi::xpath_node table = doc.select_node("//table:table");
  Sheet out;
  // The descendant search also finds rows nested in a header-rows element, which a search of
  // direct children would miss.
  for (pugi::xpath_node rn : table.node().select_nodes(".//table:table-row")) {
    std::vector<SheetCell> row;
    for (pugi::xml_node c : rn.node().children()) {
      SheetCell cell;
      if (std::string(c.name()) == "table:table-cell") {
        cell.type = c.attribute("office:value-type").value();
        cell.format = c.attribute("table:style-name").value();
        cell.number = c.attribute("office:value").as_double();
        std::string text;
        for (pugi::xml_node p : c.children("text:p")) {
          // The sibling test keeps the line break after an empty first paragraph: "" followed by
          // "x" gives "\nx".
          if (!text.empty() || p.previous_sibling("text:p")) text += "\n";
          text += p.text().get();
        }
        // A date cell gives both forms, the stored value, then "|", then the text shown.
        cell.text = c.attribute("office:date-value") ? std::string(c.attribute("office:date-value").value()) + "|" + text : text;
      }
      // Covered cells of a merged area are pushed as blank cells, so the columns after them keep
      // their positions.
      row.push_back(cell);
    }
    out.push_back(std::move(row));
  }
  return out;
}

std::string pdf_text(const std::string& path) { return run("pdftotext -layout -enc UTF-8 " + quoted(path) + " -"); }

std::vector<std::vector<std::string>> read_csv(const std::string& path) {
  std::string s = read_file(path);
  if (s.empty()) throw std::runtime_error("missing or empty " + path);
  if (s.rfind("\xEF\xBB\xBF", 0) != 0) throw std::runtime_error("no byte-order mark");
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted_field = false;
  // Starts after the three bytes of the byte-order mark.
  for (size_t i = 3; i < s.size(); ++i) {
    char c = s[i];
    if (quoted_field) {
      // Inside quotes a doubled quote stands for one quote and both characters are consumed. This
      // test must come before the one for the closing quote.
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted_field = false;
      } else {
        field.push_back(c);
      }
    } else if (c == '"') {
      quoted_field = true;
    } else if (c == ';') {
      row.push_back(std::move(field));
      // A moved-from string has an unspecified value, so it must be cleared before the next field
      // is built.
      field.clear();
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      // Only CR LF ends a record. A lone CR or LF outside quotes stays in the field as data, so a
      // wrong line ending shows up in the comparison.
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      ++i;
    } else {
      field.push_back(c);
    }
  }
  // Keeps a last record without a line end. After a final CR LF both are empty, and no extra row
  // is added.
  if (!field.empty() || !row.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// The folders this test process made, removed when it exits: a run of the
// suite makes hundreds, and the machine's temporary folder is shared.
struct MadeFolders {
  std::mutex lock;
  std::vector<std::string> paths;
  ~MadeFolders() {
    for (const std::string& path : paths) {
      std::error_code ignored;
      // The error_code overload keeps a failed removal from throwing out of a destructor.
      std::filesystem::remove_all(path, ignored);
    }
  }
};

// The function-local static is built once, on first use, even when several threads call; its
// destructor runs at normal process exit.
MadeFolders& made_folders() {
  static MadeFolders folders;
  return folders;
}

}  // namespace

std::string make_temp_folder() {
  std::string templ = "/tmp/lumetra-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and templ
  // then holds the real path.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  MadeFolders& folders = made_folders();
  std::lock_guard<std::mutex> hold(folders.lock);
  folders.paths.push_back(templ);
  return templ;
}

}  // namespace lumetra::testing
