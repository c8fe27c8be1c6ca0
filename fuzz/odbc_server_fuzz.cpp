// The server text a host gives (strConn: "host", "host,port" or
// "host\instance") and the database, login and password end up in an ODBC
// connection text. Whatever they hold, the text must read back, by the
// ODBC rules (a value in braces with "}}" for "}", else up to ";"), as the
// keywords the component writes and no other, with the database, login and
// password exactly as given and the server and port taken from the server
// text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/odbc/odbc_connection.h"
#include "platform/settings/settings.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reads a connection text; false when it is not keyword=value pairs.
bool read_pairs(const std::string& text, Pairs& out) {
  size_t i = 0;
  while (i < text.size()) {
    size_t eq = text.find('=', i);
    if (eq == std::string::npos) return false;
    std::string key = text.substr(i, eq - i), value;
    i = eq + 1;
    if (i < text.size() && text[i] == '{') {
      for (++i;; ++i) {
        if (i >= text.size()) return false;
        if (text[i] == '}') {
          if (i + 1 < text.size() && text[i + 1] == '}') {
            value.push_back('}');
            ++i;
            continue;
          }
          ++i;
          break;
        }
        value.push_back(text[i]);
      }
      if (i < text.size() && text[i] != ';') return false;
    } else {
      size_t semi = text.find(';', i);
      if (semi == std::string::npos) semi = text.size();
      value = text.substr(i, semi - i);
      i = semi;
    }
    out.emplace_back(std::move(key), std::move(value));
    if (i < text.size()) ++i;  // the ";"
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Five fields, separated by NUL: server, database, login, password, the
  // odbc.port setting.
  std::vector<std::string> f(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && f.size() < 5) f.emplace_back();
    else f.back().push_back(static_cast<char>(data[i]));
  }
  f.resize(5);
  lumetra::Settings s;
  s.set("db.user", f[2]);
  s.set("odbc.port", f[4]);
  lumetra::db::Target target;
  target.server = f[0];
  target.database = f[1];
  std::string text = lumetra::db::odbc::connection_text(target, s, f[3]);

  Pairs p;
  if (!read_pairs(text, p)) std::abort();
  std::vector<std::string> keys;
  for (const auto& [k, v] : p) keys.push_back(k);
  bool port = false;
  size_t k = 0;
  auto expect = [&](const char* key) {
    if (k >= keys.size() || keys[k] != key) std::abort();
    return p[k++].second;
  };
  if (expect("DRIVER") != "FreeTDS") std::abort();
  std::string server = expect("SERVER"), port_value;
  if (k < keys.size() && keys[k] == "PORT") port = true, port_value = expect("PORT");
  if (expect("DATABASE") != f[1]) std::abort();
  if (!f[2].empty() && (expect("UID") != f[2] || expect("PWD") != f[3])) std::abort();
  expect("TDS_Version");
  expect("ClientCharset");
  if (k != keys.size()) std::abort();
  // The server is the text's host part; a port in the text follows it after
  // a comma (an instance after it is dropped), else the setting's port is
  // the one written.
  if (f[0].compare(0, server.size(), server) != 0) std::abort();
  size_t comma = f[0].find(',');
  if (comma != std::string::npos) {
    std::string given = f[0].substr(comma + 1);
    given = given.substr(0, given.find('\\'));  // "host,port\instance": the port
    if (server.size() != comma || port != !given.empty() || (port && port_value != given)) std::abort();
  } else if (port != !f[4].empty() || (port && port_value != f[4])) {
    std::abort();
  }
  return 0;
}
