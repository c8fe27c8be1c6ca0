// The odbc driver: a real SQL Server (or any ODBC data source) through
// unixODBC, with FreeTDS's driver by default. Statements are sent as the
// component writes them; "?" markers are bound with SQLBindParameter by the
// value's type; results without columns are skipped; all rows are fetched.
#pragma once

#include <string>

#include "platform/db/connection.h"

namespace lumetra {
class Settings;
}

namespace lumetra::db::odbc {

// Opens a connection with the settings' driver, port, TDS version and login.
// Raises Error with the driver's message (never the connection text).
ConnectionRef open(const Target& target);

// Quotes `value` for an ODBC connection text: a value with any of the
// characters ODBC syntax gives a meaning ([]{}(),;?*=!@), blanks at its ends,
// or nothing at all goes in braces with "}" doubled, so that no ";" or "=" in
// it can add a keyword; any other value goes as it is.
std::string quote_value(const std::string& value);

// The connection text for `target`: DRIVER, SERVER (an instance after "\",
// or PORT from "host,port" or the odbc.port setting, which then wins over the
// instance), DATABASE, UID and PWD when a user is set, TDS_Version and
// ClientCharset UTF-8; every value quoted.
std::string connection_text(const Target& target, const Settings& s, const std::string& password);

// A driver's message with the password masked where the message repeats the
// connection text: the value after each "PWD=" (any case) that is the
// password, quoted or as it is. Its letters elsewhere stay as they are.
std::string masked_message(std::string message, const std::string& password);

}  // namespace lumetra::db::odbc
