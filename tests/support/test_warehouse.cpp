// The throw-away warehouse of the tests: a temporary installation folder,
// databases built from SQL text with the sqlite3 library, and settings that
// point the component at them.
#include "support/test_warehouse.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/module_connection.h"
#include "platform/db/sqlite/handle_pool.h"
#include "services/temp_files.h"

namespace lumetra::testing {

namespace {

// Created before the test's own SQL. The name column ignores case, so adding a procedure again in
// another case replaces the first one.
const char* kConventions =
    "CREATE TABLE IF NOT EXISTS lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, "
    "body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);";

// One short-lived connection of the fixture's own, apart from the component's. A temporary Db
// closes at the end of its statement, so the change is committed before the component reads the
// file.
struct Db {
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db));
  }
  ~Db() { sqlite3_close_v2(db); }
  // Runs a whole script. Without a transaction in the script, the statements before a failing one
  // stay applied.
  void run(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string m = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error("fixture SQL failed: " + m + "\n" + sql);
    }
  }
  // Runs one statement with its values bound as text by position, so quotes in a procedure body
  // need no escaping. A statement that returns a row also throws, because only SQLITE_DONE is
  // accepted.
  void run(const std::string& sql, const std::vector<std::string>& values) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("fixture SQL failed: ") + sqlite3_errmsg(db));
    for (size_t i = 0; i < values.size(); ++i) sqlite3_bind_text(st, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("fixture SQL failed: ") + sqlite3_errmsg(db));
  }
};

}  // namespace

// The settings in force are copied in the initializer, before install_settings replaces them; the
// destructor needs that copy. Module path and connection are reset too, so nothing set by an
// earlier test on this thread carries over.
TestWarehouse::TestWarehouse() : previous_(lumetra::settings()) {
  std::string base = std::filesystem::temp_directory_path().string() + "/lumetra-test-XXXXXX";
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  root_ = buf.data();
  std::filesystem::create_directories(warehouse());
  std::filesystem::create_directories(bin());
  settings_.set("driver", "sqlite");
  settings_.set("warehouse", warehouse());
  settings_.set("component.folder", bin());
  install_settings(settings_);
  clear_module_application_path();
  module_connection() = ModuleConnection{};
}

// Undoes the constructor in order: settings first, then the kept handles, and the folder last.
TestWarehouse::~TestWarehouse() {
  install_settings(previous_);
  clear_module_application_path();
  module_connection() = ModuleConnection{};
  db::sqlite::close_idle();  // the kept handles of this thread read files about to go
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void TestWarehouse::create(const std::string& name, const std::string& sql) {
  std::error_code ec;
  // Removing the old file makes a second create() start from an empty database instead of adding
  // to the first.
  std::filesystem::remove(path_of(name), ec);
  Db db(path_of(name));
  db.run(kConventions);
  if (!sql.empty()) db.run(sql);
}

void TestWarehouse::exec(const std::string& name, const std::string& sql) {
  // Opening a Db creates a missing file, so without this check a misspelt name would yield a new
  // empty database.
  if (!std::filesystem::exists(path_of(name))) throw std::runtime_error("no database " + name);
  Db(path_of(name)).run(sql);
}

// The database must have been made by create() first, since the insert needs its
// lumetra_procedures table. The same name again replaces the earlier body.
void TestWarehouse::add_procedure(const std::string& db, const std::string& name, const std::string& params,
                                  const std::string& body) {
  Db(path_of(db)).run("INSERT OR REPLACE INTO lumetra_procedures(name, params, body) VALUES(?, ?, ?)",
                      {name, params, body});
}

// The T-SQL text is the key and is compared exactly, so a difference in spacing or case makes a
// separate entry.
void TestWarehouse::add_statement(const std::string& db, const std::string& tsql, const std::string& sqlite) {
  Db(path_of(db)).run("INSERT OR REPLACE INTO lumetra_statements(tsql, sqlite) VALUES(?, ?)", {tsql, sqlite});
}

void TestWarehouse::build_demo() {
  // Both paths are single-quoted for the shell. Only standard output is discarded, so the build's
  // error messages still reach the test log.
  std::string cmd = std::string("'") + LUMETRA_SOURCE_DIR + "/warehouse/build' '" + warehouse() + "' >/dev/null";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("warehouse/build failed");
}

// Reads through a connection of its own, so it sees what is committed in the file. A stored text
// "NULL" looks the same as a Null in the result.
std::vector<std::string> TestWarehouse::rows(const std::string& name, const std::string& query) {
  Db db(path_of(name));
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db.db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("fixture query failed: ") + sqlite3_errmsg(db.db));
  std::vector<std::string> out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (i) row += "|";
      const unsigned char* t = sqlite3_column_text(st, i);
      row += t ? reinterpret_cast<const char*>(t) : "NULL";
    }
    out.push_back(row);
  }
  sqlite3_finalize(st);
  return out;
}

// The whole settings object is installed again, so earlier changes made through this method stay
// in force.
void TestWarehouse::set(const std::string& key, const std::string& value) {
  settings_.set(key, value);
  install_settings(settings_);
  clear_module_application_path();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A missing file and an empty one both give "", and callers such as read_csv treat that as a
// failure.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

db::ConnectionRef open_db(const std::string& name, int timeout_seconds) {
  db::Target t;
  t.server = "SRV\\VARELO_DW";
  t.database = name;
  t.timeout_seconds = timeout_seconds;
  return db::open(t);
}

}  // namespace lumetra::testing
