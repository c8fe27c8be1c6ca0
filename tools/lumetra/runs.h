// What the command-line host runs once it has read its options: one call, or
// a script of several on one thread. Apart from main, so that the fuzz
// target drives the script loop and the --set properties as the host does,
// with its own output streams.
#pragma once

#include <cstdio>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace lumetra {
class Error;
}

namespace lumetra::cli {

extern const char* const kUsage;

// The "Erro N: text" line of an error that reached the host.
void print_error(std::FILE* err, const Error& e);

// The command line read: --help, --list, --config, --set, --script and the
// call's words (PROGID METHOD [ARG]...).
struct Options {
  bool help = false;
  bool list = false;
  std::string config;
  std::string script;
  std::vector<std::pair<std::string, std::string>> sets;
  std::vector<std::string> call;
};

// Reads the host's arguments (argv without the program); stops at --help.
// Raises UsageError for an unknown option, a --set that is not NAME=VALUE,
// a call without PROGID and METHOD, or --script beside a call or --set.
Options parse_options(const std::vector<std::string>& args);

// Runs the script lines of `in`: results to `out`, errors to `err`. Returns
// 0, 1 when a call failed (the script goes on), 2 at a line that does not
// read (the script stops there).
int run_script(std::istream& in, std::FILE* out = stdout, std::FILE* err = stderr);

// Creates the call's object, sets the --set properties, calls its method
// and prints the result. Returns 0, 1 for an error of the component, 2 for
// a usage error (an ARG that is not of its type).
int run_call(const Options& options, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace lumetra::cli
