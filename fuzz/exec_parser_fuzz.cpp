// Fuzzes the embedded engine's reading of statements from outside: the batch
// split, the exec parser, the procedure parameter list and the rewriting of
// T-SQL forms, comparisons of dates included. None may crash, hang or read
// out of bounds on any input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/sqlite/tsql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumetra::db::tsql;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error, out;
  std::vector<ProcParam> params;
  parse_params(text, params, error);
  std::vector<Statement> statements;
  if (!split_batch(text, statements, error)) return 0;
  for (const Statement& s : statements) {
    if (is_exec(s)) {
      ExecCall call;
      if (parse_exec(s, call, error)) {
        for (const ExecArg& a : call.args)
          if (a.kind == ExecArg::Marker && a.marker >= s.markers) __builtin_trap();
      }
    } else {
      translate(s, [](const std::string& db) { return db; }, out, error);
      // Again with every column a date and every marker a date's value:
      // the rewriting of comparisons of dates as well.
      const DateTests dates{[](const std::string&, const std::string&) { return DateType::DateTime; },
                            [](size_t) { return true; }};
      translate(s, [](const std::string& db) { return db; }, out, error, dates);
    }
    (void)fold_whitespace(text.substr(s.begin, s.end - s.begin));
  }
  return 0;
}
