// The sqlite driver: the embedded warehouse engine, and the default. The
// database named N is the file N.db in the warehouse folder (the `warehouse`
// setting, else <component folder>/warehouse), matched without regard to
// case; a database that does not exist does not open. The server name plays
// no part. Statements are the component's T-SQL, read as tsql.h describes:
//
// - exec/execute NAME args runs the procedure NAME of the table
//   lumetra_procedures(name, params, body): `params` lists the parameter
//   names in order with optional defaults ("@Ano, @Mes, @UG = -1"), `body`
//   is one SQLite SELECT using those @names. Missing arguments take their
//   defaults; an unknown procedure or argument name, a missing argument
//   without default or too many arguments is an error, as SQL Server raises.
// - A plain statement is first looked up, blanks folded, in the table
//   lumetra_statements(tsql, sqlite); when found its SQLite twin runs with the
//   same bound values, else the statement runs with the forms of tsql.h
//   rewritten.
// - A batch runs statement by statement; its result is the first result that
//   has columns.
//
// Field types come from the declared column types: money/smallmoney
// Currency, decimal/numeric Decimal (with the declared scale), datetime/
// date/smalldatetime Date (stored as ISO texts), bit Boolean, smallint/
// tinyint Integer, int Long, bigint LongLong, float/real Double, text types
// String. A computed column may name its type after "::" in its alias
// (SUM(vl) AS "Total::money" is the Currency field Total); other computed
// columns take the type of their values. Bound values: Currency and Decimal
// as numbers, Date as ISO text, Boolean as 1/0.
//
// Each statement reads in a transaction of its own, except while a
// db::ReadSpan lives on the thread: then the plain reads (SELECT) of one
// connection share one read transaction, begun by the first of them and
// ended by the span's end, db::end_shared_reads(), the connection's close,
// the open of another connection on the thread, a statement of another
// connection of the thread, or any statement that is not a plain read (a write, transaction control,
// ATTACH); so the file is locked once for a page of look-ups rather than for
// each. Within one shared read a procedure's stored definition is read once.
//
// Engine errors become Error kErrDbCommand with the engine's message.
#pragma once

#include <string>

#include "platform/db/connection.h"

namespace lumetra::db::sqlite {

// Opens database `target.database` of the warehouse folder. Raises Error
// kErrDbGeneric when there is no such database or it cannot be opened.
ConnectionRef open(const Target& target);

// Ends the shared reads of this thread's connections (see db::ReadSpan).
// Never raises.
void end_read_spans() noexcept;

// The warehouse folder of the settings.
std::string warehouse_folder();

// The path of database `name` in `folder`, matched without regard to case;
// "" when there is none. A name can never reach outside the folder.
std::string find_database(const std::string& folder, const std::string& name);

}  // namespace lumetra::db::sqlite
