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
#include <vector>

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

namespace {

bool digits_only(const std::string& v) {
  return std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Whether the query holds one of the argument's keys.
bool has_key(const Query& q, const Arg& a) {
  if (!a.key) return false;
  std::string keys = a.key;
  for (size_t start = 0;;) {
    size_t bar = keys.find('|', start);
    if (q.count(keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start))) return true;
    if (bar == std::string::npos) return false;
    start = bar + 1;
  }
}

// A month of the visitor's form, 1 to 12; `whole` (1 or 12) for none, "-1"
// (the whole year) or a text that is no month.
int chosen_month(const Query& q, const char* key, int whole) {
  std::string m = value_of(q, key, "");
  if (m.empty() || m.size() > 2 || !digits_only(m)) return whole;
  int n = std::stoi(m);
  return n >= 1 && n <= 12 ? n : whole;
}

}  // namespace

std::string chosen_value(const Query& q, Chosen chosen) {
  const std::string year = value_of(q, kAno.key, "");
  if (chosen == Chosen::none || year.size() != 4 || !digits_only(year)) return "";
  if (chosen == Chosen::year) return year;
  const bool first = chosen == Chosen::first_dmy || chosen == Chosen::first_iso || chosen == Chosen::first_digits;
  const int month = first ? chosen_month(q, kMesInicial.key, 1) : chosen_month(q, kMesFinal.key, 12);
  if (chosen == Chosen::last_month) return year + (month < 10 ? "0" : "") + std::to_string(month);
  // YYYYMMDD, then the form the argument takes.
  const std::string day = month_bound(year, std::to_string(month), !first);
  switch (chosen) {
    case Chosen::first_dmy:
    case Chosen::last_dmy:
      return day.substr(6, 2) + "/" + day.substr(4, 2) + "/" + day.substr(0, 4);
    case Chosen::first_iso:
    case Chosen::last_iso:
      return day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
    default:
      return day;
  }
}

std::string given_value(const Query& q, const Arg& a) {
  if (a.chosen != Chosen::none && !has_key(q, a)) {
    std::string v = chosen_value(q, a.chosen);
    if (!v.empty()) return v;
  }
  return value_of(q, a);
}

// The value a level passes for `a`; a link's YYYY-MM-DD date as DD/MM/YYYY.
std::string arg_value(const Query& q, const Arg& a) {
  std::string v = given_value(q, a);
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

namespace {

// The pairs of a link's query, decoded as the server decodes a request's; a
// pair without "=" is a key with an empty value.
Query link_pairs(const std::string& query_text) {
  Query pairs;
  std::istringstream parts(query_text);
  std::string pair;
  while (std::getline(parts, pair, '&')) {
    size_t eq = pair.find('=');
    std::string key = decode_query_value(pair.substr(0, eq));
    if (!key.empty()) pairs.emplace(key, eq == std::string::npos ? "" : decode_query_value(pair.substr(eq + 1)));
  }
  return pairs;
}

// A query's distinct pairs in order (the server reads a pair repeated in a
// link once), less those a page adds by itself (its position, an export's
// kind) and the entity, which the caller compares.
std::vector<std::pair<std::string, std::string>> request_pairs(const Query& q) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, value] : q) {
    if (key != "banco" && key != "numpag" && key != "numpaghist" && key != "tipoarquivo") out.emplace_back(key, value);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

// The part of the visitor's history that leads to this page. Each entry of
// the history is a row chosen on a level, ending "|link_" and the link of
// the level it opened. The trail is the leading entries whose links go down
// this report of this entity (each level at or below the one before, none
// below this one), up to the last whose link is this very request: Back, a
// reload or a paging link on the level keep it; another report's, entity's
// or level's page, or a link opened directly, show none. A level may take a
// row's whole road however its links rewrite the keys above it.
std::string trail_for(const std::string& history, const Site& site, const Report& report,
                      const std::string& database, int visao, const Query& query) {
  const std::string sep = "<br />";
  const std::vector<std::pair<std::string, std::string>> here = request_pairs(query);
  size_t start = 0, kept_end = std::string::npos;
  int previous = 2;
  while (start <= history.size()) {
    size_t end = history.find(sep, start);
    size_t entry_end = end == std::string::npos ? history.size() : end;
    std::string entry = history.substr(start, entry_end - start);
    size_t at = entry.rfind("|link_");
    if (at == std::string::npos) break;
    std::string link = entry.substr(at + 6);
    size_t question = link.find('?');
    if (question == std::string::npos || link.substr(0, question) != report.path) break;
    Query pairs = link_pairs(link.substr(question + 1));
    int level = std::atoi(value_of(pairs, "visao", "0").c_str());
    if (level < previous || level > visao || value_of(pairs, "banco", site.databases.front()) != database) break;
    previous = level;
    if (level == visao && request_pairs(pairs) == here) kept_end = entry_end;
    if (end == std::string::npos) break;
    start = end + sep.size();
  }
  return kept_end == std::string::npos ? "" : history.substr(0, kept_end);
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
