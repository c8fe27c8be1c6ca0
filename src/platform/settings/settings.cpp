// Reading the settings file, and the component's own folder.
#include "platform/settings/settings.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/variant/error.h"

namespace lumetra {

namespace {

// Every known key with its default. A key absent here is a typo in the file.
const std::map<std::string, std::string>& known_keys() {
  static const std::map<std::string, std::string> keys = {
      {"driver", "sqlite"},
      {"warehouse", ""},  // empty: <component folder>/warehouse
      {"odbc.driver", "FreeTDS"},
      {"odbc.port", ""},
      {"odbc.tds_version", "7.4"},
      {"odbc.pooling", "true"},  // the driver manager's connection pooling
      {"db.user", ""},
      {"db.password", ""},
      {"db.password_file", ""},
      {"db.timeout", "360"},  // command and connection time-out, seconds
      {"db.idle_seconds", "60"},  // an idle kept database handle closes after this
      {"db.diagnostics", "false"},  // the host prints the driver's cause of a failed open
      {"component.folder", ""},
      {"locale", "pt_BR"},
      {"nfe.url", "https://www.nfe.fazenda.gov.br"},
      {"auth.token_key_file", ""},  // the key that signs the portal users' tokens
      {"auth.max_verifications", ""},  // Argon2 computations at once; empty: the number of cores
  };
  return keys;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::mutex g_mu;
std::shared_ptr<const Settings> g_settings;

std::string library_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&library_folder), &info) && info.dli_fname) {
    std::string p = info.dli_fname;
    size_t slash = p.rfind('/');
    if (slash != std::string::npos) return p.substr(0, slash);
  }
  return ".";
}

// Whether `path` names a folder, or a regular file: false, never an
// exception, for a name the system refuses (one too long, say).
bool is_folder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}
bool is_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Checks the values of a file just read; `lines` gives where each key was
// set, so the error names the key, the file and the line.
void check_values(const Settings& s, const std::string& path, const std::map<std::string, int>& lines) {
  auto bad = [&](const std::string& key, const std::string& why) {
    throw Error(kErrInvalidCall, "Valor inválido para '" + key + "' no arquivo " + path + ", linha " +
                                     std::to_string(lines.at(key)) + ": " + why);
  };
  auto given = [&](const std::string& key) { return lines.count(key) > 0; };
  auto whole = [](const std::string& v, long max) {
    if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    long n = std::stol(v);
    return n >= 1 && n <= max;
  };
  const std::string& driver = s.get("driver");
  if (given("driver") && driver != "sqlite" && driver != "odbc") bad("driver", "'" + driver + "' (aceitos: sqlite, odbc)");
  const std::string& warehouse = s.get("warehouse");
  if (given("warehouse") && driver == "sqlite" && !warehouse.empty() && !is_folder(warehouse))
    bad("warehouse", "a pasta " + warehouse + " não existe");
  const std::string& password_file = s.get("db.password_file");
  if (given("db.password_file") && !password_file.empty() &&
      (!is_file(password_file) || !std::ifstream(password_file)))
    bad("db.password_file", "o arquivo de senha " + password_file + " não pode ser lido");
  const std::string& key_file = s.get("auth.token_key_file");
  if (given("auth.token_key_file") && !key_file.empty() &&
      (!is_file(key_file) || !std::ifstream(key_file)))
    bad("auth.token_key_file", "o arquivo de chave " + key_file + " não pode ser lido");
  if (given("db.timeout") && !whole(s.get("db.timeout"), 999999999))
    bad("db.timeout", "'" + s.get("db.timeout") + "' não é um número inteiro positivo de segundos");
  if (given("db.idle_seconds") && !whole(s.get("db.idle_seconds"), 999999999))
    bad("db.idle_seconds", "'" + s.get("db.idle_seconds") + "' não é um número inteiro positivo de segundos");
  if (given("auth.max_verifications") && !whole(s.get("auth.max_verifications"), 999999999))
    bad("auth.max_verifications", "'" + s.get("auth.max_verifications") + "' não é um número inteiro positivo");
  if (given("odbc.port") && !s.get("odbc.port").empty() && !whole(s.get("odbc.port"), 65535))
    bad("odbc.port", "'" + s.get("odbc.port") + "' não é uma porta (1 a 65535)");
  const std::string& diagnostics = s.get("db.diagnostics");
  if (given("db.diagnostics") && diagnostics != "true" && diagnostics != "false")
    bad("db.diagnostics", "'" + diagnostics + "' (aceitos: true, false)");
}

}  // namespace

Settings::Settings() : values_(known_keys()) {}

Settings Settings::from_file(const std::string& path) {
  // A folder (or a device) opens as an empty stream: only a regular file
  // that opens is read, so a wrong name never runs the hosts on defaults.
  std::ifstream in;
  if (is_file(path)) in.open(path);
  if (!in.is_open() || !in) throw Error(kErrFileNotFound, "Arquivo de configuração ilegível: " + path);
  Settings s;
  std::string line;
  int n = 0;
  std::map<std::string, int> lines;
  while (std::getline(in, line)) {
    ++n;
    // A byte-order mark that an editor put at the start is not text.
    if (n == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      throw Error(kErrInvalidCall, "Linha " + std::to_string(n) + " sem '=' no arquivo de configuração " + path);
    }
    std::string key = trim(line.substr(0, eq));
    if (!known_keys().count(key)) {
      throw Error(kErrInvalidCall, "Chave de configuração desconhecida '" + key + "' no arquivo " + path);
    }
    s.values_[key] = trim(line.substr(eq + 1));
    lines[key] = n;
  }
  check_values(s, path, lines);
  return s;
}

const std::string& Settings::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) throw Error(kErrInvalidCall, "Chave de configuração desconhecida '" + key + "'");
  return it->second;
}

void Settings::set(const std::string& key, const std::string& value) {
  auto it = values_.find(key);
  if (it == values_.end()) throw Error(kErrInvalidCall, "Chave de configuração desconhecida '" + key + "'");
  it->second = value;
}

std::string Settings::db_password() const {
  const std::string& file = get("db.password_file");
  if (file.empty()) return get("db.password");
  std::ifstream in(file);
  if (!in) throw Error(kErrFileNotFound, "Arquivo de senha ilegível: " + file);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void load_settings() {
  std::string path;
  bool named = false;
  if (const char* env = std::getenv("LUMETRA_CONFIG"); env && *env) {
    path = env;
    named = true;
  } else {
    path = library_folder() + "/lumetra.conf";
  }
  Settings s;
  if (named || std::ifstream(path).good()) s = Settings::from_file(path);
  install_settings(s);
}

const Settings& settings() {
  {
    std::lock_guard<std::mutex> lock(g_mu);
    if (g_settings) return *g_settings;
  }
  load_settings();
  std::lock_guard<std::mutex> lock(g_mu);
  return *g_settings;
}

void install_settings(const Settings& s) {
  auto p = std::make_shared<const Settings>(s);
  std::lock_guard<std::mutex> lock(g_mu);
  // Earlier snapshots stay alive: a reference handed out stays valid.
  static std::vector<std::shared_ptr<const Settings>> keep;
  if (g_settings) keep.push_back(g_settings);
  g_settings = std::move(p);
}

std::string component_folder() {
  std::string f = settings().get("component.folder");
  if (f.empty()) f = library_folder();
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

}  // namespace lumetra
