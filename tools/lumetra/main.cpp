// lumetra: the command-line host. It creates an object by programmatic
// identifier, sets its properties, calls one method and prints the result;
// or, with --script, runs several calls in one process and on one thread, as
// a portal page does, so that objects and per-thread state carry over.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_text.h"
#include "platform/db/connection.h"
#include "platform/files/file_errors.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "tools/lumetra/arguments.h"
#include "tools/lumetra/output.h"

using lumetra::Error;
using lumetra::Variant;
using lumetra::cli::parse_arg;
using lumetra::cli::UsageError;
using lumetra::cli::words_of;

namespace {

const char* kUsage =
    "usage: lumetra [--config FILE] [--set NAME=VALUE]... PROGID METHOD [ARG]...\n"
    "       lumetra [--config FILE] --script FILE   (- for standard input)\n"
    "       lumetra --list\n"
    "       lumetra --help\n"
    "An ARG is a text unless it has one of the prefixes int:, long:, double:, cur:,\n"
    "bool:, date: (ISO), null:, empty: or str:; after double: and cur: the decimal\n"
    "mark is \".\".\n";

void print_error(const Error& e) { std::fprintf(stderr, "Erro %d: %s\n", e.number(), e.description().c_str()); }

// With db.diagnostics on, a connection that failed to open during a call
// (AbreBanco keeps that quiet) says why on standard error, after the call;
// so does a file error, with the full path that the returned texts leave out.
struct OpenFailureReport {
  OpenFailureReport() {
    lumetra::db::clear_last_open_failure();
    lumetra::clear_last_file_failure();
  }
  ~OpenFailureReport() {
    if (lumetra::settings().get("db.diagnostics") != "true") return;
    const std::string& cause = lumetra::db::last_open_failure();
    if (!cause.empty()) std::fprintf(stderr, "Diagnóstico do banco de dados: %s\n", cause.c_str());
    const std::string& file = lumetra::last_file_failure();
    if (!file.empty()) std::fprintf(stderr, "Diagnóstico do arquivo: %s\n", file.c_str());
  }
};

// A text, however long, goes to standard output as it is, not copied.
void print_result(const Variant& v) {
  if (v.is_string()) {
    std::fwrite(v.str().data(), 1, v.str().size(), stdout);
  } else {
    std::string out = lumetra::cli::format_result(v);
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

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

int run_script(std::istream& in) {
  std::map<std::string, lumetra::ObjectRef> objects;
  auto object = [&](const std::string& name) -> lumetra::Object& {
    auto it = objects.find(name);
    if (it == objects.end()) throw UsageError{"no object named " + name};
    return *it->second;
  };
  int status = 0;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte-order mark that an editor put at the start is not text.
    if (n == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    std::vector<std::string> w;
    try {
      w = words_of(line);
    } catch (const UsageError& u) {
      std::fprintf(stderr, "lumetra: line %d: %s\n", n, u.message.c_str());
      return 2;
    }
    if (w.empty()) continue;
    OpenFailureReport report;
    try {
      if (w[0] == "new" && w.size() == 3) {
        objects[w[1]] = lumetra::hosting::create(w[2]);
      } else if (w[0] == "set" && w.size() == 4) {
        lumetra::hosting::set_property(object(w[1]), w[2], Variant(w[3]));
      } else if (w[0] == "get" && w.size() == 3) {
        print_result(lumetra::hosting::get_property(object(w[1]), w[2]));
      } else if (w[0] == "call" && w.size() >= 3) {
        std::vector<Variant> args;
        for (size_t i = 3; i < w.size(); ++i) args.push_back(parse_arg(w[i]));
        print_result(lumetra::hosting::call(object(w[1]), w[2], args));
      } else {
        std::fprintf(stderr, "lumetra: line %d: unknown statement\n", n);
        return 2;
      }
    } catch (const UsageError& u) {
      std::fprintf(stderr, "lumetra: line %d: %s\n", n, u.message.c_str());
      return 2;
    } catch (...) {
      print_error(lumetra::current_error());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string config, script;
  std::vector<std::pair<std::string, std::string>> sets;
  bool list = false;
  size_t i = 0;
  try {
    for (; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "--help" || a == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (a == "--list") {
        list = true;
      } else if (a == "--config" && i + 1 < args.size()) {
        config = args[++i];
      } else if (a == "--set" && i + 1 < args.size()) {
        const std::string& kv = args[++i];
        size_t eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) throw UsageError{"--set takes NAME=VALUE"};
        sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
      } else if (a == "--script" && i + 1 < args.size()) {
        script = args[++i];
      } else if (a.rfind("--", 0) == 0) {
        throw UsageError{"unknown option " + a};
      } else {
        break;
      }
    }
    if (!list && script.empty() && args.size() - i < 2) throw UsageError{"PROGID and METHOD are needed"};
    if (!script.empty() && (i != args.size() || !sets.empty())) throw UsageError{"--script takes no other arguments"};
  } catch (const UsageError& u) {
    std::fprintf(stderr, "lumetra: %s\n%s", u.message.c_str(), kUsage);
    return 2;
  }

  try {
    if (!config.empty()) lumetra::install_settings(lumetra::Settings::from_file(config));
    else lumetra::load_settings();
  } catch (...) {
    print_error(lumetra::current_error());
    return 1;
  }

  if (list) {
    list_classes();
    return 0;
  }
  if (!script.empty()) {
    if (script == "-") return run_script(std::cin);
    // A folder opens as an empty stream; only a regular file is a script.
    std::ifstream in;
    if (std::filesystem::is_regular_file(script)) in.open(script);
    if (!in.is_open() || !in) {
      std::fprintf(stderr, "lumetra: cannot read %s\n", script.c_str());
      return 2;
    }
    return run_script(in);
  }

  OpenFailureReport report;
  try {
    std::vector<Variant> call_args;
    for (size_t k = i + 2; k < args.size(); ++k) call_args.push_back(parse_arg(args[k]));
    lumetra::ObjectRef obj = lumetra::hosting::create(args[i]);
    for (auto& [name, value] : sets) lumetra::hosting::set_property(*obj, name, Variant(value));
    print_result(lumetra::hosting::call(*obj, args[i + 1], call_args));
    return 0;
  } catch (const UsageError& u) {
    std::fprintf(stderr, "lumetra: %s\n%s", u.message.c_str(), kUsage);
    return 2;
  } catch (...) {
    print_error(lumetra::current_error());
    return 1;
  }
}
