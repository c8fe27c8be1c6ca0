// Checks shared by the expense page tests: golden whole pages (rewritten
// from the current output when LUMETRA_UPDATE_GOLDEN is set), the procedure
// calls a page sent with their bound values, its header captions, its row
// links and a counter.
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

// Compares `html` with the golden file `name`, or rewrites it when asked.
inline void expect_golden(const std::string& name, const std::string& html) {
  expect_golden_in("expense", name, html);
}

// A procedure call sent, with its bound values as texts (a Null as "NULL").
struct Sent {
  std::string sql;
  std::vector<std::string> values;
};
inline std::vector<Sent> sent_calls(const db::TraceScope& trace) {
  std::vector<Sent> out;
  for (const auto& e : trace.entries()) {
    if (e.sql.find("exec ") == std::string::npos) continue;
    Sent s{e.sql.substr(e.sql.find("exec ")), {}};
    for (const Variant& v : e.params) s.values.push_back(v.is_null() ? "NULL" : to_text(v));
    out.push_back(std::move(s));
  }
  return out;
}

// The one procedure call a page sent.
inline Sent sent_call(const db::TraceScope& trace) {
  std::vector<Sent> all = sent_calls(trace);
  EXPECT_EQ(all.size(), 1u);
  return all.empty() ? Sent{} : all.back();
}

// The header captions of a rendered level table, in order.
inline std::vector<std::string> captions(const std::string& html) {
  return matches(html, "<th  align=\"[a-z]+\" class=\"Class_TD(?:Silver|Gray)\">([^<]*)</th>");
}

// The row links of a rendered table, in order, each once.
inline std::vector<std::string> links(const std::string& html) { return distinct_links(html); }

}  // namespace lumetra::testing
