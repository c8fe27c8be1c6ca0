// The command-line host's option reading, script loop and single call (see
// runs.h).
#include "tools/lumetra/runs.h"

#include <map>

#include "core/error_text.h"
#include "platform/db/connection.h"
#include "platform/files/file_errors.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "tools/lumetra/arguments.h"
#include "tools/lumetra/output.h"

namespace lumetra::cli {

const char* const kUsage =
    "usage: lumetra [--config FILE] [--set NAME=VALUE]... PROGID METHOD [ARG]...\n"
    "       lumetra [--config FILE] --script FILE   (- for standard input)\n"
    "       lumetra --list\n"
    "       lumetra --help\n"
    "An ARG is a text unless it has one of the prefixes int:, long:, double:, cur:,\n"
    "bool:, date: (ISO), null:, empty: or str:; after double: and cur: the decimal\n"
    "mark is \".\".\n";

void print_error(std::FILE* err, const Error& e) {
  std::fprintf(err, "Erro %d: %s\n", e.number(), e.description().c_str());
}

namespace {

// With db.diagnostics on, a connection that failed to open during a call
// (AbreBanco keeps that quiet) says why on standard error, after the call;
// so does a file error, with the full path that the returned texts leave out.
struct OpenFailureReport {
  // Forgets failures left by earlier calls, so that the destructor reports only what happened
  // during this object's lifetime.
  explicit OpenFailureReport(std::FILE* err) : err(err) {
    db::clear_last_open_failure();
    clear_last_file_failure();
  }
  // Runs on every way out of the enclosing scope, after the result or error has been printed. Only
  // the exact setting "true" turns the report on.
  ~OpenFailureReport() {
    if (settings().get("db.diagnostics") != "true") return;
    const std::string& cause = db::last_open_failure();
    if (!cause.empty()) std::fprintf(err, "Diagnóstico do banco de dados: %s\n", cause.c_str());
    const std::string& file = last_file_failure();
    if (!file.empty()) std::fprintf(err, "Diagnóstico do arquivo: %s\n", file.c_str());
  }
  std::FILE* err;
};

// A text, however long, goes to standard output as it is, not copied.
void print_result(std::FILE* out, const Variant& v) {
  // Writing by size rather than as a C string also keeps any zero bytes inside the text.
  if (v.is_string()) {
    std::fwrite(v.str().data(), 1, v.str().size(), out);
  } else {
    std::string text = format_result(v);
    std::fwrite(text.data(), 1, text.size(), out);
  }
  std::fputc('\n', out);
  // Flushing after each result keeps it in order with the messages that go to the error stream.
  std::fflush(out);
}

}  // namespace

// Options come first: the loop stops at the first word that is not one, and everything from there
// on is PROGID, METHOD and ARGs, even words that start with "--".
Options parse_options(const std::vector<std::string>& args) {
  Options o;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Returns before the checks below, so help needs no PROGID or METHOD.
      o.help = true;
      return o;
    } else if (a == "--list") {
      o.list = true;
    } else if (a == "--config" && i + 1 < args.size()) {
      // When --config is the last word it has no value, fails the size test and ends as an unknown
      // option; --set and --script do the same.
      o.config = args[++i];
    } else if (a == "--set" && i + 1 < args.size()) {
      const std::string& kv = args[++i];
      size_t eq = kv.find('=');
      // The split is at the first "=": A=b=c sets A to "b=c", and A= sets an empty text, but a
      // missing name is refused.
      if (eq == std::string::npos || eq == 0) throw UsageError{"--set takes NAME=VALUE"};
      o.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--script" && i + 1 < args.size()) {
      o.script = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError{"unknown option " + a};
    } else {
      break;
    }
  }
  // i never passes args.size(), so the unsigned subtraction cannot wrap.
  if (!o.list && o.script.empty() && args.size() - i < 2) throw UsageError{"PROGID and METHOD are needed"};
  if (!o.script.empty() && (i != args.size() || !o.sets.empty())) throw UsageError{"--script takes no other arguments"};
  o.call.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return o;
}

// A usage error ends the script at once with 2. Any other error is printed, the following lines
// still run, and the script ends with 1 unless a later usage error makes it 2.
int run_script(std::istream& in, std::FILE* out, std::FILE* err) {
  // Holds the script's objects by name until the script ends, so later lines work on the state
  // that earlier ones left.
  std::map<std::string, ObjectRef> objects;
  auto object = [&](const std::string& name) -> Object& {
    auto it = objects.find(name);
    if (it == objects.end()) throw UsageError{"no object named " + name};
    return *it->second;
  };
  int status = 0;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // getline removes only the line feed; this drops the carriage return of a CRLF file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte-order mark that an editor put at the start is not text.
    if (n == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    std::vector<std::string> w;
    try {
      w = words_of(line);
    } catch (const UsageError& u) {
      std::fprintf(err, "lumetra: line %d: %s\n", n, u.message.c_str());
      return 2;
    }
    if (w.empty()) continue;
    // Made anew for each statement, so a failure is reported right after the line that caused it.
    OpenFailureReport report(err);
    try {
      if (w[0] == "new" && w.size() == 3) {
        // The right side is evaluated first: if create throws, the map gains no empty entry and an
        // object already under that name stays. On success the new object replaces it.
        objects[w[1]] = hosting::create(w[2]);
      } else if (w[0] == "set" && w.size() == 4) {
        // The value is passed as text without parse_arg, so a prefix such as int: has no effect
        // here, unlike in the arguments of call.
        hosting::set_property(object(w[1]), w[2], Variant(w[3]));
      } else if (w[0] == "get" && w.size() == 3) {
        print_result(out, hosting::get_property(object(w[1]), w[2]));
      } else if (w[0] == "call" && w.size() >= 3) {
        std::vector<Variant> args;
        for (size_t i = 3; i < w.size(); ++i) args.push_back(parse_arg(w[i]));
        print_result(out, hosting::call(object(w[1]), w[2], args));
      } else {
        std::fprintf(err, "lumetra: line %d: unknown statement\n", n);
        return 2;
      }
    } catch (const UsageError& u) {
      std::fprintf(err, "lumetra: line %d: %s\n", n, u.message.c_str());
      return 2;
    } catch (...) {
      print_error(err, current_error());
      status = 1;
    }
  }
  return status;
}

int run_call(const Options& options, std::FILE* out, std::FILE* err) {
  OpenFailureReport report(err);
  try {
    const std::vector<std::string>& words = options.call;
    // parse_options lets a shorter call through when --list is given, and words[0] and words[1]
    // are read below.
    if (words.size() < 2) throw UsageError{"PROGID and METHOD are needed"};
    std::vector<Variant> call_args;
    // The arguments are read before the object is created, so a malformed one ends the run before
    // any object exists.
    for (size_t k = 2; k < words.size(); ++k) call_args.push_back(parse_arg(words[k]));
    ObjectRef obj = hosting::create(words[0]);
    // Properties are set in command-line order, before the method runs; a name given twice is set
    // twice.
    for (auto& [name, value] : options.sets) hosting::set_property(*obj, name, Variant(value));
    print_result(out, hosting::call(*obj, words[1], call_args));
    return 0;
  } catch (const UsageError& u) {
    std::fprintf(err, "lumetra: %s\n%s", u.message.c_str(), kUsage);
    return 2;
  } catch (...) {
    print_error(err, current_error());
    return 1;
  }
}

}  // namespace lumetra::cli
