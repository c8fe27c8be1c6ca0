// The navigation history comes back from the visitor's browser in a cookie,
// and a page's query from its address. Whatever they hold, the trail the
// stand-in keeps is the history's leading entries (never more than the
// levels above this one, never a piece of an entry), the row that opened
// the page is the start of the trail's last entry, the page's title begins
// with the report's name, and a query value that the component's encoder
// wrote decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/encoders.h"
#include "tools/portal/request.h"
#include "tools/portal/titles.h"

namespace {

// "k=v&k2=v2" as the stand-in's query, values decoded.
portal::Query query_of(const std::string& text) {
  portal::Query q;
  for (size_t at = 0; at <= text.size();) {
    size_t amp = text.find('&', at);
    if (amp == std::string::npos) amp = text.size();
    std::string pair = text.substr(at, amp - at);
    size_t eq = pair.find('=');
    if (eq != std::string::npos) q.emplace(pair.substr(0, eq), portal::decode_query_value(pair.substr(eq + 1)));
    at = amp + 1;
  }
  return q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the report (even: the one the history's first link
  // names, when there is one), the second the level; the rest is the
  // history, a NUL, then the query.
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t nul = rest.find('\0');
  std::string history = rest.substr(0, nul), query_text = nul == std::string::npos ? "" : rest.substr(nul + 1);
  const auto& reports = portal::reports();
  const portal::Report* report = &reports[data[0] % reports.size()];
  if (data[0] % 2 == 0) {
    size_t at = history.find("|link_");
    std::string path = at == std::string::npos ? "" : history.substr(at + 6, history.find('?', at) - at - 6);
    for (const portal::Report& r : reports)
      if (path == r.path) report = &r;
  }
  int visao = data[1] % 8;

  portal::Site site;
  site.databases = {"DW_LC131", "DW_CAMARA"};
  portal::Query query = query_of(query_text);
  std::string trail = portal::trail_for(history, site, *report, portal::value_of(query, "banco", "DW_LC131"), visao,
                                        query);
  if (history.compare(0, trail.size(), trail) != 0) std::abort();
  if (trail.size() < history.size() && !trail.empty() && history.compare(trail.size(), 6, "<br />") != 0)
    std::abort();
  int entries = 0;
  for (size_t p = 0; !trail.empty() && p != std::string::npos; p = trail.find("<br />", p + 1)) ++entries;
  if (entries > std::max(0, visao - 1)) std::abort();

  std::string row = portal::history_row(trail);
  size_t last = trail.rfind("<br />");
  std::string entry = last == std::string::npos ? trail : trail.substr(last + 6);
  if (entry.compare(0, row.size(), row) != 0) std::abort();

  // The title of a level whose HTML is the query's text, under this trail.
  std::string title = portal::page_title(*report, visao, query_text, trail);
  if (title.compare(0, std::strlen(report->heading), report->heading) != 0) std::abort();

  // Each value of the query, as the component writes it into a link.
  for (const auto& [key, value] : query) {
    if (portal::decode_query_value(lumetra::url_value(value)) != value) std::abort();
  }
  (void)portal::decode_query_value(history);
  return 0;
}
