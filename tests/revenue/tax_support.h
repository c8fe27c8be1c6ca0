// Small readers of rendered tax pages shared by their tests: the statements
// a page sent, its row links, and a count of a text.
#pragma once

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace lumetra::testing {

struct SentStatement {
  std::string sql;
  std::vector<Variant> values;
};

inline std::vector<SentStatement> sent(const db::TraceScope& trace) {
  std::vector<SentStatement> out;
  for (const auto& e : trace.entries()) {
    // The screen look-ups read the version row and the stored document.
    if (e.sql.find("VERSAOBANCO") != std::string::npos || e.sql.find("Parametros") != std::string::npos) continue;
    out.push_back({e.sql, e.params});
  }
  return out;
}

// The row links of a rendered table, in order, each once, as the page's
// script receives them (a javascript: link decodes its "%25" first).
inline std::vector<std::string> row_links(const std::string& html) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  std::regex a("montaURLDetalhamentoItem\\('([^']*)'\\)");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), a); it != std::sregex_iterator(); ++it) {
    std::string link = (*it)[1];
    for (size_t at = link.find("%25"); at != std::string::npos; at = link.find("%25", at + 1)) link.erase(at + 1, 2);
    if (seen.insert(link).second) out.push_back(link);
  }
  return out;
}

inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

inline bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

}  // namespace lumetra::testing
