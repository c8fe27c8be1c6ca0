// The T-SQL functions and collations the embedded warehouse engine provides
// under their SQL Server names (listed in tsql.h), and the reading of the
// ISO date texts the warehouse stores dates as (sqlite_dates.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/sqlite/tsql.h"
#include "platform/variant/variant.h"

struct sqlite3;

namespace lumetra::db::sqlite {

// Registers the functions and collations on a new connection.
void install_functions(sqlite3* db);
// The date functions among them (sqlite_dates.cpp).
void install_date_functions(sqlite3* db);

// A stored date text: "YYYY-MM-DD", optionally followed by " " or "T" and
// "HH:MM[:SS[.fff]]" (any number of digits of the second), a day from
// 0100-01-01 to 9999-12-31 that exists. Nothing for any other text.
std::optional<Date> parse_iso_date(std::string_view text);

// A stored date text (as parse_iso_date reads it) as one number that
// orders as the values a column of `type` holds: a date keeps the day, a
// smalldatetime the minute (rounded, 29.999 seconds up), a datetime its
// 300ths of a second (rounded), a datetime2 ten-millionths. Nothing for
// an unreadable text or DateType::None.
std::optional<int64_t> date_key(std::string_view text, tsql::DateType type);

// A text as SQL Server reads it where it compares it with a date column:
// "YYYYMMDD" or "YYYY-MM-DD", either optionally followed by " HH:MM[:SS[.fff]]"
// (the dashed form also by "T"), blanks around it ignored; a blank text is
// 1 January 1900. Nothing for any other text.
std::optional<Date> parse_tsql_date(std::string_view text);

// The ISO text of a date: "YYYY-MM-DD", with " HH:MM:SS" when it has a
// time, and ".fff" when it has milliseconds.
std::string iso_date_text(Date d);

}  // namespace lumetra::db::sqlite
