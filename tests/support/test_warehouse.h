// TestWarehouse: a throw-away embedded warehouse for one test.
//
// It makes a temporary folder laid out as an installation:
//   <root>/warehouse/   the database files (NAME.db), the `warehouse` setting
//   <root>/bin/         the component's folder, the `component.folder` setting
//   <root>/files/       so export_folder() is <root>/files/ (made on first use)
// installs settings that point there (driver sqlite; everything else at its
// default), empties this thread's module application path and module
// connection settings, and on destruction puts the previous settings back
// and removes the folder.
//
//   TestWarehouse w;
//   w.create("DW_LC131", "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int);"
//                        "INSERT INTO VERSAOBANCO VALUES('DW', 50);");
//   w.add_procedure("DW_LC131", "up_CP_Exemplo", "@Ano, @UG = -1",
//                   "SELECT ano, ug FROM t WHERE ano = @Ano AND (@UG = -1 OR ug = @UG)");
//   w.add_statement("DW_LC131", "SELECT x FROM t WHERE n LIKE '%' + ? + '%'",
//                   "SELECT x FROM t WHERE n LIKE '%' || ? || '%'");
//   Conexao c; c.AbreBanco("SRV", "DW_LC131");      // opens <root>/warehouse/DW_LC131.db
//   db::TraceScope trace;                           // then assert trace.entries()
//
// Every database gets the engine's own tables (lumetra_procedures,
// lumetra_statements) first. SQL given here is SQLite, run as a script.
// Errors in the fixture SQL throw std::runtime_error with SQLite's message.
// Use one TestWarehouse at a time, on the test's thread.
#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/settings/settings.h"

namespace lumetra::testing {

class TestWarehouse {
 public:
  TestWarehouse();
  ~TestWarehouse();
  TestWarehouse(const TestWarehouse&) = delete;
  TestWarehouse& operator=(const TestWarehouse&) = delete;

  // Creates (or recreates) database `name` and runs `sql` in it.
  void create(const std::string& name, const std::string& sql = "");
  // Runs more SQLite `sql` in an existing database.
  void exec(const std::string& name, const std::string& sql);
  // Adds a stored procedure to database `db` (params as "@A, @B = 1").
  void add_procedure(const std::string& db, const std::string& name, const std::string& params,
                     const std::string& body);
  // Adds the SQLite twin of a T-SQL statement to database `db`.
  void add_statement(const std::string& db, const std::string& tsql, const std::string& sqlite);
  // Builds the demo warehouse (warehouse/demo/*) into this warehouse folder.
  void build_demo();
  // Rows of `query` run directly on database `name`, each row's fields
  // joined by "|" (Null as "NULL"), for asserting what a statement changed.
  std::vector<std::string> rows(const std::string& name, const std::string& query);

  // Changes one setting and installs the settings again.
  void set(const std::string& key, const std::string& value);
  const Settings& installed() const { return settings_; }

  const std::string& root() const { return root_; }       // no trailing "/"
  std::string warehouse() const { return root_ + "/warehouse"; }
  std::string bin() const { return root_ + "/bin"; }
  std::string files() const { return root_ + "/files/"; }
  std::string path_of(const std::string& name) const { return warehouse() + "/" + name + ".db"; }

 private:
  std::string root_;
  Settings previous_;
  Settings settings_;
};

// Writes `text` to the file `path`, replacing it.
void write_file(const std::string& path, const std::string& text);
// The whole content of `path` ("" when missing).
std::string read_file(const std::string& path);
// A connection to the warehouse database `name`, opened as the component opens one.
db::ConnectionRef open_db(const std::string& name, int timeout_seconds = 360);

}  // namespace lumetra::testing
