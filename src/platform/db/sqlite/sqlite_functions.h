// The T-SQL functions and collations the embedded warehouse engine provides
// under their SQL Server names (listed in tsql.h), and the reading of the
// ISO date texts the warehouse stores dates as.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/variant/variant.h"

struct sqlite3;

namespace lumetra::db::sqlite {

// Registers the functions and collations on a new connection.
void install_functions(sqlite3* db);

// "YYYY-MM-DD", optionally followed by " " or "T" and "HH:MM[:SS[.fff]]".
std::optional<Date> parse_iso_date(std::string_view text);

// A text as SQL Server reads it where it compares it with a date column:
// "YYYYMMDD" or "YYYY-MM-DD", either optionally followed by " HH:MM[:SS[.fff]]"
// (the dashed form also by "T"), blanks around it ignored; a blank text is
// 1 January 1900. Nothing for any other text.
std::optional<Date> parse_tsql_date(std::string_view text);

// The ISO text of a date: "YYYY-MM-DD", with " HH:MM:SS" when it has a time.
std::string iso_date_text(Date d);

}  // namespace lumetra::db::sqlite
