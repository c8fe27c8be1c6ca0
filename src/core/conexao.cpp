// The connection class. The connection text follows the order the portal's
// installations have always used; the values that come from callers travel
// to the driver as values (each driver quotes them for its own syntax), and
// the login comes only from the installation's settings. The text is kept
// only with its password masked, and Persist Security Info is False so that
// an opened connection never hands the password back.
#include "core/conexao.h"

#include "platform/hosting/bind.h"
#include "platform/settings/settings.h"

namespace lumetra {

namespace {

// One key=value pair of the connection text; a value with a separator or a
// quote in it is quoted, so it cannot start another pair.
std::string pair(const std::string& key, const std::string& value) {
  bool plain = value.find_first_of(";=\"'{}") == std::string::npos &&
               (value.empty() || (value.front() != ' ' && value.back() != ' '));
  if (plain) return key + "=" + value;
  std::string q = "\"";
  for (char c : value) {
    q.push_back(c);
    if (c == '"') q.push_back('"');
  }
  return key + "=" + q + "\"";
}

int timeout_setting() {
  try {
    int t = std::stoi(settings().get("db.timeout"));
    return t > 0 ? t : 360;
  } catch (const std::exception&) {
    return 360;
  }
}

}  // namespace

void Conexao::AbreBanco(const std::string& strSource, const std::string& strDataBaseName) {
  // The earlier connection goes with the replaced object; it is not closed
  // here, so result sets read from it stay usable.
  connBanco.reset();
  try {
    std::string database = strDataBaseName.empty() ? "DW_LC131" : strDataBaseName;
    std::string source = strSource;
    if (source.find('\\') == std::string::npos) source += "\\VARELO_DW";
    const Settings& s = settings();
    masked_text_ = pair("Provider", "SQLOLEDB.1") + ";" + pair("Password", s.db_password().empty() ? "" : "********") +
                   ";" + pair("Persist Security Info", "False") + ";" + pair("User ID", s.get("db.user")) + ";" +
                   pair("Initial Catalog", database) + ";" + pair("Data Source", source) + ";" +
                   pair("Network Library", "DBMSSOCN");
    db::Target target;
    target.server = source;
    target.database = database;
    target.timeout_seconds = timeout_setting();
    connBanco = db::open(target);
  } catch (...) {
    connBanco.reset();
  }
}

void Conexao::FechaBanco() {
  try {
    if (connBanco) connBanco->close();
  } catch (...) {
  }
  connBanco.reset();
}

LUMETRA_REGISTER(Conexao, 1101) {
  using hosting::arg;
  hosting::ClassBuilder<Conexao>(info)
      .creatable()
      .property("connBanco", &Conexao::connBanco).at(1)
      .property("tpConn", &Conexao::tpConn).at(4)
      .property("ConexaoTimeOut", &Conexao::ConexaoTimeOut).at(6)
      .method("AbreBanco", &Conexao::AbreBanco, {arg("strSource"), arg("strDataBaseName")}).at(8)
      .method("FechaBanco", &Conexao::FechaBanco).at(9);
}

}  // namespace lumetra
