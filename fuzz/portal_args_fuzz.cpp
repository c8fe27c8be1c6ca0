// A report page turns the visitor's query values into the arguments of the
// level's method: each argument's keys, fallback and conversions (dates,
// month bounds, movement kinds, competence periods, the forms of the chosen
// year and months), then the conversion to the type the method declares, as
// the dispatcher makes it. Any query gives
// each argument a text and each conversion a value or lumetra::Error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/hosting/registry.h"
#include "platform/variant/error.h"
#include "platform/variant/variant.h"
#include "tools/portal/request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the report, the second the level; the rest is the
  // query's values, NUL between them, given in turn to every key a level's
  // arguments read.
  const auto& reports = portal::reports();
  const portal::Report& report = reports[data[0] % reports.size()];
  if (report.levels.empty()) return 0;
  const portal::Level& level = report.levels[data[1] % report.levels.size()];
  std::vector<std::string> values(1);
  for (size_t i = 2; i < size; ++i) {
    if (data[i] == 0) values.emplace_back();
    else values.back().push_back(static_cast<char>(data[i]));
  }
  portal::Query query;
  size_t next = 0;
  auto give = [&](const std::string& key) { query.emplace(key, values[next++ % values.size()]); };
  give("ano");
  for (const portal::Arg& a : level.args) {
    if (!a.key) continue;
    std::string keys = a.key;
    give(keys.substr(0, keys.find('|')));
  }

  const lumetra::hosting::ClassInfo* c = lumetra::hosting::find_class(report.progid);
  const lumetra::hosting::MemberInfo* method = c && level.method ? c->find(level.method) : nullptr;
  for (size_t i = 0; i < level.args.size(); ++i) {
    std::string v = portal::arg_value(query, level.args[i]);
    if (!method || i >= method->params.size()) continue;
    try {
      (void)lumetra::convert_to(lumetra::Variant(v), method->params[i].type);
    } catch (const lumetra::Error&) {
    }
  }
  // The forms of the chosen year and months.
  for (int c = 0; c <= static_cast<int>(portal::Chosen::last_month); ++c) {
    (void)portal::chosen_value(query, static_cast<portal::Chosen>(c));
  }
  for (const std::string& v : values) {
    (void)portal::month_bound(values[0], v, true);
    (void)portal::month_bound(v, v, false);
    (void)portal::period_value(v, true);
    (void)portal::period_value(v, false);
  }
  return 0;
}
