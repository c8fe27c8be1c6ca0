// Helpers of the revenue page tests: golden files, the procedure calls a page
// sent with their bound values, and the parts of a rendered table (rows'
// cells, links, title, legend).
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "support/golden.h"
#include "support/page_text.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

inline void expect_revenue_golden(const std::string& name, const std::string& html) {
  expect_golden_in("revenue", name, html);
}

// A procedure call sent, its text and bound values.
struct SentCall {
  std::string sql;
  std::vector<std::string> values;
};
inline std::vector<SentCall> sent_calls(const db::TraceScope& trace) {
  std::vector<SentCall> out;
  for (const auto& e : trace.entries()) {
    if (e.sql.find("exec ") == std::string::npos) continue;
    SentCall s{e.sql.substr(e.sql.find("exec ")), {}};
    for (const Variant& v : e.params) s.values.push_back(v.is_null() ? "NULL" : to_text(v));
    out.push_back(s);
  }
  return out;
}

// The text cells of each body row (links and markup of a cell dropped).
inline std::vector<std::vector<std::string>> body_rows(const std::string& html) {
  std::vector<std::vector<std::string>> rows;
  std::regex tr("<tr id=\"tbTabela_parLinha\\d+\"[^>]*>(.*?)</tr>");
  std::regex td("<td[^>]*>(?:<a [^>]*>)?(.*?)(?:</a>)?</td>");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), tr); r != std::sregex_iterator(); ++r) {
    std::string row = (*r)[1];
    std::vector<std::string> cells;
    for (auto c = std::sregex_iterator(row.begin(), row.end(), td); c != std::sregex_iterator(); ++c) {
      cells.push_back((*c)[1]);
    }
    rows.push_back(cells);
  }
  return rows;
}

// The link of each body row, in order ("" for a row without one).
inline std::vector<std::string> row_links(const std::string& html) {
  std::vector<std::string> out;
  std::regex tr("<tr id=\"tbTabela_parLinha\\d+\"[^>]*>(.*?)</tr>");
  std::regex a("montaURLDetalhamentoItem\\('([^']*)'\\)");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), tr); r != std::sregex_iterator(); ++r) {
    std::string row = (*r)[1];
    std::smatch m;
    out.push_back(std::regex_search(row, m, a) ? std::string(m[1]) : std::string());
  }
  return out;
}

// The title row's text, or "" without one.
inline std::string table_title(const std::string& html) {
  std::smatch m;
  static const std::regex t("<div style=\"text-align:center;\">(.*?)</div>");
  return std::regex_search(html, m, t) ? std::string(m[1]) : std::string();
}

// The table's legenda attribute.
inline std::string legend(const std::string& html) {
  std::smatch m;
  static const std::regex l("legenda=\"([^\"]*)\"");
  return std::regex_search(html, m, l) ? std::string(m[1]) : std::string("<none>");
}

// The header captions, in order.
inline std::vector<std::string> header_captions(const std::string& html) {
  return matches(html, "<th  align=\"[a-z]+\"[^>]*>([^<]*)</th>");
}

inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace lumetra::testing
