// The wall between the engine's SQL functions and SQLite: SQLite calls them
// from C frames that no C++ exception may cross (its mutexes and the
// statement's state would be left behind), so each function is installed
// through `guarded`, which turns whatever it raises into the statement's
// error: out of memory as SQLite's own, a component error by its
// description, and, in the date functions, any failure as the text of an
// unreadable date. The statement then fails with that text.
#pragma once

#include <sqlite3.h>

#include <exception>
#include <new>

#include "platform/variant/error.h"

namespace lumetra::db::sqlite {

// The error text of a date that cannot be read or held, as SQL Server words it.
inline constexpr const char* kUnreadableDate = "Falha ao converter a data e/ou a hora da cadeia de caracteres.";

using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

template <SqlFunction F, bool kDates = false>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept {
  try {
    F(ctx, argc, argv);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  } catch (const Error& e) {
    sqlite3_result_error(ctx, kDates ? kUnreadableDate : e.description().c_str(), -1);
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, kDates ? kUnreadableDate : e.what(), -1);
  } catch (...) {
    sqlite3_result_error(ctx, kDates ? kUnreadableDate : "Erro inesperado numa função do banco de dados embutido.", -1);
  }
}

}  // namespace lumetra::db::sqlite
