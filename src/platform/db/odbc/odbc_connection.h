// The odbc driver: a real SQL Server (or any ODBC data source) through
// unixODBC, with FreeTDS's driver by default. Statements are sent as the
// component writes them; "?" markers are bound with SQLBindParameter by the
// value's type; results without columns are skipped; all rows are fetched.
#pragma once

#include <string>

#include "platform/db/connection.h"

namespace lumetra::db::odbc {

// Opens a connection with the settings' driver, port, TDS version and login.
// Raises Error with the driver's message (never the connection text).
ConnectionRef open(const Target& target);

// Quotes `value` for an ODBC connection text: in braces with "}" doubled, so
// that no ";" or "=" in it can add a keyword.
std::string quote_value(const std::string& value);

}  // namespace lumetra::db::odbc
