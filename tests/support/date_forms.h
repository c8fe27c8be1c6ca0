// The text forms a warehouse may store its dates in, for tests that build
// one fixture three ways and expect the same rows from each: the bare day
// (the demo's form), midnight as SQLite's datetime() and a copy from SQL
// Server write it, and with milliseconds.
//
//   for (const testing::DateForm& form : testing::kDateForms) {
//     SCOPED_TRACE(form.name);
//     testing::store_dates_as(w, "DW_LC131", form);
//     ... the same page as with the bare days
//   }
#pragma once

#include <string>

#include "platform/db/sqlite/tsql.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

struct DateForm {
  const char* name;
  const char* suffix;  // written after every bare day "YYYY-MM-DD"
};

inline constexpr DateForm kDateForms[] = {
    {"YYYY-MM-DD", ""},
    {"YYYY-MM-DD 00:00:00", " 00:00:00"},
    {"YYYY-MM-DD 00:00:00.000", " 00:00:00.000"},
};

// Rewrites every midnight stored, in any of the forms above, in a column
// declared date, datetime, smalldatetime or datetime2 of every table of
// `db` in `form` (so one fixture can go through the forms in turn).
inline void store_dates_as(TestWarehouse& w, const std::string& db, const DateForm& form) {
  std::string sql;
  for (const std::string& row :
       w.rows(db, "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                  "WHERE m.type = 'table'")) {
    const size_t a = row.find('|'), b = row.find('|', a + 1);
    if (db::tsql::date_type(row.substr(b + 1)) == db::tsql::DateType::None) continue;
    const std::string table = db::tsql::quote_ident(row.substr(0, a));
    const std::string column = db::tsql::quote_ident(row.substr(a + 1, b - a - 1));
    sql += "UPDATE " + table + " SET " + column + " = substr(" + column + ", 1, 10) || '" + form.suffix + "' WHERE " +
           column + " LIKE '____-__-__%' AND substr(" + column + ", 11) IN ('', ' 00:00:00', ' 00:00:00.000');";
  }
  w.exec(db, sql);
}

}  // namespace lumetra::testing
