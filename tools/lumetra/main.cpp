// lumetra: the command-line host. It creates an object by programmatic
// identifier, sets its properties, calls one method and prints the result;
// or, with --script, runs several calls in one process and on one thread, as
// a portal page does, so that objects and per-thread state carry over.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_text.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "platform/variant/number_text.h"
#include "tools/lumetra/output.h"

using lumetra::Error;
using lumetra::Variant;

namespace {

const char* kUsage =
    "usage: lumetra [--config FILE] [--set NAME=VALUE]... PROGID METHOD [ARG]...\n"
    "       lumetra [--config FILE] --script FILE   (- for standard input)\n"
    "       lumetra --list\n"
    "       lumetra --help\n"
    "An ARG is a text unless it has one of the prefixes int:, long:, double:, cur:,\n"
    "bool:, date: (ISO), null:, empty: or str:; after double: and cur: the decimal\n"
    "mark is \".\".\n";

struct UsageError {
  std::string message;
};

Variant number_arg(const std::string& text, bool currency) {
  auto d = lumetra::parse_number(text, lumetra::NumberStyle{'.', '\0'});
  if (!d) throw UsageError{"not a number: " + text};
  std::string canonical = (d->negative ? "-" : "") + (d->digits.empty() ? "0" : d->digits) + "E" + std::to_string(d->exponent);
  Variant v(canonical);
  return currency ? Variant(lumetra::to_currency(v)) : Variant(lumetra::to_double(v));
}

template <class T> T int_arg(const std::string& text) {
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) throw UsageError{"not a whole number in range: " + text};
  return v;
}

Variant parse_arg(const std::string& a) {
  auto starts = [&](const char* p) { return a.rfind(p, 0) == 0; };
  auto rest = [&](const char* p) { return a.substr(std::string(p).size()); };
  if (starts("int:")) return Variant(int_arg<int16_t>(rest("int:")));
  if (starts("long:")) return Variant(int_arg<int32_t>(rest("long:")));
  if (starts("double:")) return number_arg(rest("double:"), false);
  if (starts("cur:")) return number_arg(rest("cur:"), true);
  if (starts("bool:")) {
    std::string b = rest("bool:");
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (b == "true" || b == "1") return Variant(true);
    if (b == "false" || b == "0") return Variant(false);
    throw UsageError{"not a Boolean: " + a};
  }
  if (starts("date:")) {
    std::string d = rest("date:");
    if (d.size() < 10 || d[4] != '-' || d[7] != '-') throw UsageError{"not an ISO date: " + d};
    try {
      return Variant(lumetra::to_date(Variant(d)));
    } catch (const Error&) {
      throw UsageError{"not an ISO date: " + d};
    }
  }
  if (starts("null:")) return Variant::null();
  if (starts("empty:")) return Variant();
  if (starts("str:")) return Variant(rest("str:"));
  return Variant(a);
}

void print_error(const Error& e) { std::fprintf(stderr, "Erro %d: %s\n", e.number(), e.description().c_str()); }

// With db.diagnostics on, a connection that failed to open during a call
// (AbreBanco keeps that quiet) says why on standard error, after the call.
struct OpenFailureReport {
  OpenFailureReport() { lumetra::db::clear_last_open_failure(); }
  ~OpenFailureReport() {
    const std::string& cause = lumetra::db::last_open_failure();
    if (!cause.empty() && lumetra::settings().get("db.diagnostics") == "true")
      std::fprintf(stderr, "Diagnóstico do banco de dados: %s\n", cause.c_str());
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

// Splits a script line into words; quoted words keep blanks, \" and \\.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w.push_back(line[i++]);
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w.push_back(c);
        }
      }
      if (!closed) throw UsageError{"unclosed quote: " + line};
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w.push_back(line[i++]);
    }
    out.push_back(std::move(w));
  }
  return out;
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
    std::ifstream in(script);
    if (!in) {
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
