// lumetra: the command-line host. It creates an object by programmatic
// identifier, sets its properties, calls one method and prints the result;
// or, with --script, runs several calls in one process and on one thread, as
// a portal page does, so that objects and per-thread state carry over.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "core/error_text.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "tools/lumetra/arguments.h"
#include "tools/lumetra/output.h"
#include "tools/lumetra/runs.h"

using lumetra::cli::kUsage;
using lumetra::cli::UsageError;

namespace {

void list_classes() {
  using lumetra::hosting::MemberInfo;
  for (const auto* c : lumetra::hosting::all_classes()) {
    std::printf("%s%s\n", c->progid.c_str(), c->creatable ? "" : " (not creatable)");
    for (const MemberInfo& m : c->members) {
      if (m.kind == MemberInfo::Kind::Property) {
        std::printf("  property %s As %s\n", m.name.c_str(), lumetra::var_type_name(m.type));
        continue;
      }
      std::string line = "  method " + m.name + "(";
      for (size_t i = 0; i < m.params.size(); ++i) {
        const auto& p = m.params[i];
        if (i) line += ", ";
        if (p.optional) line += "Optional ";
        line += p.by_ref ? "ByRef " : "";
        line += p.name + " As " + lumetra::var_type_name(p.type);
        if (p.optional && !p.default_value.is_empty()) line += " = " + lumetra::cli::format_result(p.default_value);
      }
      line += ")";
      if (m.type != lumetra::VarType::Empty) line += std::string(" As ") + lumetra::var_type_name(m.type);
      std::printf("%s\n", line.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  lumetra::cli::Options options;
  try {
    options = lumetra::cli::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& u) {
    std::fprintf(stderr, "lumetra: %s\n%s", u.message.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  try {
    if (!options.config.empty()) lumetra::install_settings(lumetra::Settings::from_file(options.config));
    else lumetra::load_settings();
  } catch (...) {
    lumetra::cli::print_error(stderr, lumetra::current_error());
    return 1;
  }

  if (options.list) {
    list_classes();
    return 0;
  }
  const std::string& script = options.script;
  if (!script.empty()) {
    if (script == "-") return lumetra::cli::run_script(std::cin);
    // A folder opens as an empty stream; only a regular file is a script.
    // A name the system cannot look up (too long, a folder on the way that
    // cannot be entered) is as unreadable as a missing one.
    std::ifstream in;
    std::error_code ec;
    if (std::filesystem::is_regular_file(script, ec)) in.open(script);
    if (!in.is_open() || !in) {
      std::fprintf(stderr, "lumetra: cannot read %s\n", script.c_str());
      return 2;
    }
    return lumetra::cli::run_script(in);
  }
  return lumetra::cli::run_call(options);
}
