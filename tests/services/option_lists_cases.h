// Shared ground of the option-list tests: fixture warehouses (an entity
// warehouse with rows, the same warehouse without rows, a catalogue with and
// without rows) and a table-driven runner that calls a member by name, as the
// host does, and checks its text, the statement sent, the values bound, the
// database the statement ran on, and that the connection is closed after.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "platform/variant/variant.h"
#include "services/funcoes.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// The first batch line the query runner sends before each statement.
inline constexpr const char* kSnapshot = "SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\n";

// What a call must give.
struct Expect {
  enum Kind { Text, ErrorLead, Raises };
  Kind kind = Text;
  std::string text;  // Text: the result; ErrorLead: the text before "number - description"
};
inline Expect text(std::string t) { return {Expect::Text, std::move(t)}; }
inline Expect error_lead(std::string lead) { return {Expect::ErrorLead, std::move(lead)}; }
inline Expect raises() { return {Expect::Raises, ""}; }

// A Dados list of (id, text) entries, written out as the lists write it.
inline std::string dados(std::initializer_list<std::pair<const char*, const char*>> entries) {
  std::string run;
  for (auto [id, text] : entries) {
    if (!run.empty()) run += ',';
    run += std::string("{ \"id\": \"") + id + "\", \"text\": \"" + text + "\" }";
  }
  return "{ \"Dados\" : [" + run + "] }";
}
inline const std::string kNoEntries = "{ \"Dados\" : [] }";

// The statement a call must send; unchecked when `sql` is empty.
struct Sent {
  std::string database;  // the database it ran on (as the trace names it)
  std::string sql;       // the statement, without the snapshot line
  std::vector<Variant> params;
};

struct ListCase {
  std::string what;  // names the case in failure messages
  std::string member;
  std::vector<Variant> args;
  std::string strData;
  Expect expect;
  std::optional<Sent> sent = std::nullopt;  // the last statement of the call
  std::string strSQL_after = "";  // when not empty: strSQL after the call
  bool sends_nothing = false;      // no statement may be sent
};

class OptionListsTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs every case on a new Funcoes object each, reporting the failing one.
  void run(const std::vector<ListCase>& cases);

  TestWarehouse w;
};


namespace option_lists_detail {

inline std::string fixture(const char* name) {
  return read_file(std::string(LUMETRA_SOURCE_DIR) + "/tests/services/fixtures/" + name);
}

// Deletes every row of `db` and makes its procedures return none.
inline void empty_out(TestWarehouse& w, const std::string& db) {
  std::string sql;
  for (const std::string& table :
       w.rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'lumetra_%'"))
    sql += "DELETE FROM \"" + table + "\";";
  sql += "UPDATE lumetra_procedures SET body = 'SELECT * FROM (' || body || ') WHERE 0';";
  w.exec(db, sql);
}

inline std::string describe(const std::vector<Variant>& values) {
  std::string out;
  for (const Variant& v : values) out += (out.empty() ? "" : ", ") + (v.is_null() ? "Null" : to_text(v));
  return "{" + out + "}";
}

}  // namespace option_lists_detail

using namespace option_lists_detail;

inline void OptionListsTest::SetUp() {
  const std::string master = fixture("option_lists_master.sql");
  const std::string entity = fixture("option_lists_entity.sql");
  w.create("MASTER_DW", master);
  w.create("MASTER_EMPTY", master);
  empty_out(w, "MASTER_EMPTY");
  w.create("DW_A", entity);
  w.create("DW_EMPTY", entity);
  empty_out(w, "DW_EMPTY");
  // The tax-collection financial database that the AR unit list finds in
  // the catalogue.
  w.create("DW_LC131_FC2015", entity);
}

inline void OptionListsTest::run(const std::vector<ListCase>& cases) {
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.member + ": " + c.what);
    ObjectRef obj = hosting::create("Lumetra.Funcoes");
    auto& f = dynamic_cast<Funcoes&>(*obj);
    f.strConn = "local";
    f.strData = c.strData;
    db::TraceScope trace;
    std::vector<Variant> args = c.args;
    std::string result;
    bool raised = false;
    try {
      Variant r = hosting::call(f, c.member, args);
      result = r.is_string() ? r.str() : to_text(r);
    } catch (const Error& e) {
      raised = true;
      result = std::to_string(e.number()) + " - " + e.description();
    }
    switch (c.expect.kind) {
      case Expect::Text:
        EXPECT_FALSE(raised) << result;
        EXPECT_EQ(result, c.expect.text);
        break;
      case Expect::ErrorLead: {
        EXPECT_FALSE(raised) << result;
        ASSERT_EQ(result.substr(0, c.expect.text.size()), c.expect.text) << result;
        std::string rest = result.substr(c.expect.text.size());
        EXPECT_TRUE(std::regex_match(rest, std::regex("-?[0-9]+ - .+"))) << result;
        break;
      }
      case Expect::Raises:
        EXPECT_TRUE(raised) << result;
        break;
    }
    EXPECT_EQ(f.conexao().connBanco, nullptr) << "the connection is left open";
    if (c.sent) {
      ASSERT_FALSE(trace.entries().empty()) << "no statement was sent";
      const db::TraceEntry& e = trace.entries().back();
      EXPECT_EQ(e.database, c.sent->database);
      EXPECT_EQ(e.sql, kSnapshot + c.sent->sql);
      EXPECT_EQ(describe(e.params), describe(c.sent->params));
      // A bound value never appears in the statement text.
      for (const Variant& p : c.sent->params) {
        std::string v = to_text(p);
        if (v.size() > 2) {
          EXPECT_EQ(e.sql.find(v), std::string::npos) << v;
        }
      }
    }
    if (c.sends_nothing) {
      EXPECT_TRUE(trace.entries().empty()) << trace.entries().front().sql;
    }
    if (!c.strSQL_after.empty()) {
      EXPECT_EQ(f.strSQL, c.strSQL_after);
    }
  }
}

}  // namespace lumetra::testing
