// The stand-in's reading of a request: a query's values as the arguments a
// level passes, the trail of the navigation history that leads to a level,
// and the request's cookies. Nothing here creates a component object.
#include "tools/portal/request.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/portal/catalogue.h"

namespace portal {

// The query's value of `key`, else `fallback`.
std::string value_of(const Query& q, const std::string& key, const std::string& fallback) {
  auto it = q.find(key);  // keys that differ in case are different keys
  return it == q.end() ? fallback : it->second;
}

// An argument's value: the first of its keys the query has, else its fallback.
std::string value_of(const Query& q, const Arg& a) {
  if (!a.key) return a.fallback;
  std::string keys = a.key;
  for (size_t start = 0;;) {
    size_t bar = keys.find('|', start);
    auto it = q.find(keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (it != q.end()) return it->second;
    if (bar == std::string::npos) return a.fallback;
    start = bar + 1;
  }
}


// The first or last day of month `month` ("-1": January or December) of
// `year` as YYYYMMDD; a month that is not 1 to 12 passes as it is.
std::string month_bound(const std::string& year, const std::string& month, bool last) {
  int m = 0;
  if (month == "-1") {
    m = last ? 12 : 1;
  } else if (month.size() <= 2 && !month.empty() && std::all_of(month.begin(), month.end(), ::isdigit)) {
    m = std::stoi(month);
  }
  if (m < 1 || m > 12 || year.size() != 4) return month;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y = std::atoi(year.c_str());
  int day = last ? kDays[m - 1] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) : 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, day);
  return buf;
}

// The competence year or month a career-plan link carries: "Todos" is every
// year ("0"), a month name its number, "YYYY/MM/DD" its year or month.
std::string period_value(const std::string& v, bool year) {
  static const char* const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                                        "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  if (v == "Todos") return "0";
  for (int m = 0; m < 12; ++m) {
    if (v == kMonths[m]) return std::to_string(m + 1);
  }
  if (v.size() == 10 && v[4] == '/' && v[7] == '/') return year ? v.substr(0, 4) : std::to_string(std::atoi(v.substr(5, 2).c_str()));
  return v;
}

// The value a level passes for `a`; a link's YYYY-MM-DD date as DD/MM/YYYY.
std::string arg_value(const Query& q, const Arg& a) {
  std::string v = value_of(q, a);
  if (a.iso_date && v.size() == 10 && v[4] == '-' && v[7] == '-') v = v.substr(8, 2) + "/" + v.substr(5, 2) + "/" + v.substr(0, 4);
  if (a.month_bound) v = month_bound(value_of(q, kAno.key, kAno.fallback), v, a.month_bound == 2);
  if (a.movement) v = v == "CONCESSÃO" ? "0" : "1";
  if (a.dmy_digits && v.size() == 8 && std::all_of(v.begin(), v.end(), ::isdigit)) {
    v = v.substr(4, 4) + v.substr(2, 2) + v.substr(0, 2);
  }
  if (a.period) v = period_value(v, a.period == 1);
  return v;
}

// %XX sequences of a query value decoded ("+" is a blank).
std::string decode_query_value(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// The part of the visitor's history that leads to this page. Each entry of
// the history is a row chosen on a level, ending "|link_" and the link of
// the level it opened; the trail keeps the leading entries whose links are
// the levels above this one (visao 2, 3, ...) of the same report and entity,
// each with filters and keys this page still has. Back, a reload or a link
// opened directly thus never show another report's, entity's or level's
// trail.
std::string trail_for(const std::string& history, const Site& site, const Report& report,
                      const std::string& database, int visao, const Query& query) {
  std::string out;
  const std::string sep = "<br />";
  size_t start = 0;
  for (int depth = 2; depth <= visao && start <= history.size(); ++depth) {
    size_t end = history.find(sep, start);
    std::string entry = history.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t at = entry.rfind("|link_");
    if (at == std::string::npos) break;
    std::string link = entry.substr(at + 6);
    size_t question = link.find('?');
    if (question == std::string::npos || link.substr(0, question) != report.path) break;
    Query pairs;
    std::istringstream parts(link.substr(question + 1));
    std::string pair;
    while (std::getline(parts, pair, '&')) {
      size_t eq = pair.find('=');
      if (eq != std::string::npos) pairs.emplace(pair.substr(0, eq), decode_query_value(pair.substr(eq + 1)));
    }
    bool leads_here = value_of(pairs, "visao", "") == std::to_string(depth) &&
                      value_of(pairs, "banco", site.databases.front()) == database;
    for (const auto& [key, value] : pairs) {
      // A page position ("numpag", "numpaghist") is not a filter the
      // levels below carry either.
      bool changes = key == "numpag" || key == "numpaghist" ||
                     std::find(report.changing_keys.begin(), report.changing_keys.end(), key) !=
                         report.changing_keys.end();
      // A key without a value may come without its pair.
      if (key != "visao" && key != "banco" && !changes && value_of(query, key, value.empty() ? "" : "\x01") != value)
        leads_here = false;
    }
    if (!leads_here) break;
    if (!out.empty()) out += sep;
    out += entry;
    if (end == std::string::npos) break;
    start = end + sep.size();
  }
  return out;
}

// The cells of the trail's last entry, the row that opened this page,
// without the link it ends with; "" without a trail.
std::string history_row(const std::string& trail) {
  size_t start = trail.rfind("<br />");
  std::string entry = start == std::string::npos ? trail : trail.substr(start + 6);
  size_t link = entry.rfind("|link_");
  return link == std::string::npos ? "" : entry.substr(0, link);
}

// A cookie of the request, decoded.
std::string cookie(const std::string& cookies, const std::string& name) {
  const std::string key = name + "=";
  for (size_t at = 0; (at = cookies.find(key, at)) != std::string::npos; at += key.size()) {
    if (at != 0 && cookies[at - 1] != ' ' && cookies[at - 1] != ';') continue;
    size_t start = at + key.size();
    size_t end = cookies.find(';', start);
    return httplib::detail::decode_url(cookies.substr(start, end == std::string::npos ? end : end - start), false);
  }
  return "";
}

}  // namespace portal
