// The utility module: the small conversions every report uses to turn
// database values into page text (Null handling, money, numbers, dates,
// month names, page counts) and the level shift of a link. Money is always
// written the Brazilian way, whatever the server's locale.
//
// Thread safety: the items-per-page value and the procurement navigation
// origin are per thread; everything else is stateless.
#pragma once

#include <cstdint>
#include <string>

#include "platform/variant/number_text.h"
#include "platform/variant/variant.h"

namespace lumetra {

// Null gives ""; any other value its text (CStr). An object raises error 13.
std::string TrataNulo(const Variant& valor);
// Null gives " - "; anything else TrataNulo of it.
std::string TrataNuloTraco(const Variant& valor);
// Null gives " - "; a date (or a text that reads as one) "DD/MM/YYYY"; any
// other value its own text.
std::string FormataDataNula(const Variant& valor);
// "YYYYMMDD" to "DD/MM/YYYY", cutting by position without checks.
std::string ConverteDataAAAAMMDD(const std::string& data);
// "R$ " and the amount with `casas` decimals, Brazilian separators; Null or a
// text that is not a number gives "R$ 0,00".
std::string FormataMoeda(const Variant& valor, int16_t casas);
// FormataMoeda appending to `out` (the report rows' cells).
void append_formata_moeda(std::string& out, const Variant& valor, int16_t casas);
void append_formata_moeda(std::string& out, Currency valor, int16_t casas);
// As FormataMoeda without "R$ "; a value that is not a number is 0.
std::string FormataNumero(const Variant& valor, int16_t casas);
// Two decimals, no grouping, the server locale's decimal mark; else "0,00".
// The second argument is accepted and not read.
std::string FormataDecimal(const Variant& valor, const Variant& unused = Variant());
// The server locale's decimal mark.
std::string RetornaSeparadorDecimal();
// Pages needed for `n` rows at the thread's items per page (error 11 at 0).
int32_t CalculaQuantidadePaginas(int32_t n);
// Adds `incremento` to the "visao" value of a link's query.
std::string IncrementaVisao(const std::string& url, int16_t incremento);
// The rewrite behind IncrementaVisao, on a query with no "?" treated apart:
// the numeric value of every `key` piece (case-exact) shifted by `incremento`,
// the pair emptied when it reaches 0. Raises 9 when `key` ends its pair and 6
// past the 16-bit range.
std::string ShiftQueryKey(const std::string& query, const std::string& key, int16_t incremento);
// "Janeiro" .. "Dezembro"; "" for any other number.
std::string RetornaNomeMes(int16_t mes);
// The text from its first character that is not "0".
std::string RetiraZerosEsquerda(const std::string& valor);

// The rows per page of the list being built on this thread (0 until set).
int32_t items_per_page();
void set_items_per_page(int32_t n);

// The procurement page family that opened this thread's navigation (0 none,
// 1 contracts, 2 procurement processes, 3 suppliers, 4 products); the
// navigation history reads it, the procurement pages set or reset it.
int16_t lc_navigation_origin();
void set_lc_navigation_origin(int16_t origem);

// The number convention of the server's locale (the `locale` setting).
NumberStyle server_number_style();

}  // namespace lumetra
