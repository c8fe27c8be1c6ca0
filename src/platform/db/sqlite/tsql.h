// Reading the component's T-SQL for the embedded warehouse engine: a lexer,
// the split of a batch into statements, the parser of stored-procedure calls
// and the rewriting of the few T-SQL forms the component's plain statements
// use into SQLite. Nothing else is translated; a statement that needs more
// has an SQLite twin in the warehouse's table lumetra_statements.
//
// The forms rewritten, each tested:
//   [name] with "]]" inside       -> "name" (a quoted identifier)
//   N'text'                       -> 'text'
//   [db].dbo.table, db..table     -> "db".table, with db ATTACHed (the
//                                    connection's own database is "main")
//   dbo.table                     -> table
//   SELECT [DISTINCT] TOP n / TOP (n) ...  -> SELECT ... LIMIT n (per query level)
//   TOP (?) / TOP ?               -> LIMIT ?N, every marker of the statement
//                                    then written with its number (?1, ?2...)
//   WITH (NOLOCK), (NOLOCK)       -> dropped
//   ISNULL(a, b)                  -> IFNULL(a, b)
//   x COLLATE Latin1_General_CI_AI [NOT] LIKE y (or SQL_Latin1_General_CP1_CI_AI)
//                                 -> x [NOT] MATCH y: the engine's match()
//                                    compares without case and accents, "%"
//                                    and "_" still wildcards
//   LEFT(s, n), RIGHT(s, n)       -> lumetra_left / lumetra_right (characters)
//   CONVERT(varchar|nvarchar|char(n), d, style) with style 3 (dd/mm/yy),
//     101 (mm/dd/yyyy), 103 (dd/mm/yyyy), 108 (hh:mm:ss), 112 (yyyymmdd),
//     23 (yyyy-mm-dd), 120/121 (yyyy-mm-dd hh:mm:ss), 126 (ISO 8601)
//   CONVERT(type, x) and CAST(x AS type): text types -> TEXT, integer types ->
//     INTEGER, money/decimal/numeric/float/real -> REAL, date/datetime/
//     smalldatetime -> date(x) / datetime(x); CONVERT(date|datetime, s, 103)
//     reads a "dd/mm/yyyy" text. The ISO synonyms count as their T-SQL
//     names (integer, dec, character, char varying, character varying,
//     national char[acter] [varying], national text, double precision); any
//     other type name is SQLite's own (INTEGER, REAL, TEXT, NUMERIC, BLOB,
//     ...) and is passed as written
//   !<, !>                        -> >=, <= (not less, not greater)
//   a comparison of dates: a column declared date, smalldatetime, datetime
//     or datetime2 (a plain, possibly qualified, name) compared with a "?"
//     whose bound value is a text or a date, with another such column, or
//     with ISNULL/COALESCE of those (x OP y with OP one of = <> != < > <= >=
//     !< !>, x [NOT] BETWEEN y AND z)
//                                 -> both sides read as values of the
//                                    column's type (of the most precise type
//                                    where two date columns meet), whatever
//                                    text form the warehouse stores:
//                                    lumetra_date_key(x, 'type') on each
//                                    side, a bound text first read by
//                                    lumetra_date_text(?), which reads it as
//                                    SQL Server converts a text compared with
//                                    a date: YYYYMMDD or YYYY-MM-DD, either
//                                    optionally followed by
//                                    " HH:MM[:SS[.fff]]" (the dashed form
//                                    also by "T"), blanks around it ignored,
//                                    a blank text 1900-01-01; any other text,
//                                    a year before 100 or a day that does not
//                                    exist is the conversion error. A date
//                                    keeps the day, a smalldatetime the
//                                    minute (rounded, 29.999 seconds up), a
//                                    datetime its 300ths of a second, a
//                                    datetime2 ten-millionths; no date
//                                    format setting counts. A bare column
//                                    compared with values alone is also
//                                    compared, as it stands, with the texts
//                                    of the days around them
//                                    (lumetra_date_floor/_ceil), so that an
//                                    index on it still serves; every marker
//                                    is then written with its number. The
//                                    driver reads each column's type from a
//                                    probe "SELECT col FROM <the FROM clause
//                                    of the query the comparison stands in>"
// The stored forms a date column's text is read in, by comparisons, YEAR,
// MONTH, DAY and the rows read back: YYYY-MM-DD, optionally followed by
// " " or "T" and HH:MM, HH:MM:SS or HH:MM:SS.f to .fff (more digits are
// read too, to the ten-millionth), a day from 0100-01-01 to 9999-12-31
// that exists. A stored text in no such form equals nothing in a
// comparison of dates and is read back as the text it is; one in any of
// them is read back as its Date value, midnight alike in every form.
// Functions the engine itself provides under their T-SQL names: LEN (without
// trailing blanks), YEAR, MONTH, DAY, GETDATE, CHARINDEX (1-based, ignoring
// case), CONCAT (Null as ""), UPPER (accented letters too); collations
// Latin1_General_CI_AI, Latin1_General_CI_AS, SQL_Latin1_General_CP1_CI_AI,
// SQL_Latin1_General_CP1_CI_AS and SQL_Latin1_General_CP1251_CI_AS
// (case-insensitive; _AI also ignores accents). BEGIN, COMMIT and ROLLBACK
// TRANSACTION are SQLite's own.
// MIN(col) and MAX(col) of a plain column in the outermost select list give
// the column's declared type (a date stays a date, money stays money): the
// driver reads it from a probe "SELECT col FROM <the query's FROM clause>".
// Statements SET TRANSACTION ISOLATION LEVEL ... and SET NOCOUNT ON|OFF are
// accepted and do nothing.
//
// Parsing never throws: bad input gives a result with an error text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant/variant.h"

namespace lumetra::db::tsql {

struct Token {
  enum Kind { Word, Ident, Text, Number, Marker, Variable, Punct };
  Kind kind = Punct;
  std::string value;  // unquoted for Ident and Text; "@name" for Variable
  size_t begin = 0;   // offsets into the source text
  size_t end = 0;
};

// Splits `text` into tokens, dropping blanks and comments. False with
// `error` set for an unclosed quote, bracket or comment.
bool tokenize(std::string_view text, std::vector<Token>& out, std::string& error);

// One statement of a batch: its tokens and where its text lies in the batch.
struct Statement {
  std::vector<Token> tokens;
  size_t begin = 0;
  size_t end = 0;
  size_t markers = 0;     // number of "?" markers
  bool is_set = false;    // an accepted SET statement: nothing to run
};

// Splits a batch at ";" and after each SET statement. False with `error` for
// bad input or a SET statement the engine does not accept.
bool split_batch(std::string_view text, std::vector<Statement>& out, std::string& error);

// A stored-procedure call: exec[ute] name [arg [, arg]...], each arg being
// "?", a literal (number, 'text', N'text', NULL) or "@name = " one of those;
// DEFAULT takes the parameter's default.
struct ExecArg {
  enum Kind { Marker, Literal, Default };
  std::string name;  // "@name", or "" for a positional argument
  Kind kind = Literal;
  Variant literal;
  size_t marker = 0;  // index of the "?" among the statement's markers
};
struct ExecCall {
  std::vector<std::string> name_parts;  // e.g. {"dbo", "up_X"}; the last is the procedure
  std::vector<ExecArg> args;
};

// True when the statement begins with EXEC or EXECUTE.
bool is_exec(const Statement& s);
// Parses an exec statement. False with `error` for a malformed call.
bool parse_exec(const Statement& s, ExecCall& out, std::string& error);

// One declared parameter of a warehouse procedure: "@Ano" or "@UG = -1".
struct ProcParam {
  std::string name;
  bool has_default = false;
  Variant default_value;
};
// Parses the params column of lumetra_procedures ("@Ano, @Mes, @UG = -1").
bool parse_params(std::string_view text, std::vector<ProcParam>& out, std::string& error);

// The date types a column can be declared with, by what a value of each
// keeps: the day; the minute; a 300th of a second (SQL Server's datetime);
// a ten-millionth of a second.
enum class DateType { None, Date, SmallDateTime, DateTime, DateTime2 };
// The date type a declared column type names ("datetime", "DATE",
// "datetime2(3)"); None for any other type or none.
DateType date_type(std::string_view declared);
// The T-SQL name of a date type, as the engine's date functions take it
// ("datetime"); "" for None.
const char* date_type_name(DateType type);

// What the rewriting asks the driver about a comparison that may be one of
// dates: the declared date type of `column` read over the FROM clause
// `from` (both written as SQLite), and whether the value bound to the
// marker numbered `marker` (from 0) is read as a date (a text or a date).
struct DateTests {
  std::function<DateType(const std::string& column, const std::string& from)> column;
  std::function<bool(size_t marker)> marker;
};

// Rewrites a statement's T-SQL forms into SQLite. `attach` is called with
// each database named in a three-part name and returns the schema name to
// use ("main" for the connection's own database); it may throw. Without
// both tests of `dates` no comparison is read as one of dates.
bool translate(const Statement& s, const std::function<std::string(const std::string&)>& attach, std::string& out,
               std::string& error, const DateTests& dates = {});

// The select-list items of the outermost query that are MIN or MAX of a
// plain column ("MIN(C.dt_Nomeacao) AS NOMEACAO"): their positions, the
// columns translated, and the query's FROM clause translated. False when the
// statement has none (or a "*" item, which hides the positions).
struct AggregateProbe {
  std::vector<std::pair<size_t, std::string>> columns;  // (position, column)
  std::string from;                                     // "FROM ..." up to WHERE/GROUP/ORDER/HAVING
};
bool aggregate_probe(const Statement& s, const std::function<std::string(const std::string&)>& attach,
                     AggregateProbe& out);

// `text` with every run of blanks and line breaks made one blank, trimmed,
// and a final ";" dropped: the key of lumetra_statements.
std::string fold_whitespace(std::string_view text);

// `name` as a double-quoted SQLite identifier, inner quotes doubled.
std::string quote_ident(const std::string& name);

// ASCII case-insensitive comparison.
bool iequals(std::string_view a, std::string_view b);

}  // namespace lumetra::db::tsql
