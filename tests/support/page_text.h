// Reading a rendered page back in a test: how often a text stands in it, what
// a pattern's first group takes at each of its matches, and the row links its
// cells pass to montaURLDetalhamentoItem, in order.
#pragma once

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace lumetra::testing {

// How often `what` stands in `text`, matches not overlapping.
inline int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The first group of `pattern` at each of its matches in `text`, in order.
inline std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

// Every row link of a page, in order, as its cells pass it on.
inline std::vector<std::string> link_targets(const std::string& html) {
  return matches(html, "montaURLDetalhamentoItem\\('([^']*)'\\)");
}

// The row links of a page, in order, each once.
inline std::vector<std::string> distinct_links(const std::string& html) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (std::string& link : link_targets(html)) {
    if (seen.insert(link).second) out.push_back(std::move(link));
  }
  return out;
}

}  // namespace lumetra::testing
