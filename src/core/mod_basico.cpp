// Value formatting and link helpers of the utility module.
#include "core/mod_basico.h"

#include <cmath>
#include <vector>

#include "platform/settings/settings.h"
#include "platform/variant/text_functions.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// Turns values into page text and shifts a numeric key inside a link's query. FormataNumero and
// the Variant form of append_formata_moeda first check the decimal count, then send integers,
// Currency, Empty and Boolean through a 64-bit mantissa and scale, and the remaining types through
// decimal digits. Texts are read in the server's number style, while money and FormataNumero are
// written in Brazilian style. The two values kept here belong to the thread, so the items per page
// must be set on the same thread before CalculaQuantidadePaginas runs.
thread_local int32_t t_items_per_page = 0;
thread_local int16_t t_lc_navigation_origin = 0;

// The exact decimal value of a number, or nothing for a value that is not one
// (texts are read in the server's convention). Empty counts as 0 and a
// Boolean as -1 or 0, as IsNumeric accepts both.
std::optional<DecimalDigits> numeric_value(const Variant& v, int places) {
  // A Null, like any type not listed, falls to the default and gives nothing; each caller then
  // supplies its own zero text.
  switch (v.type()) {
    case VarType::Empty: return DecimalDigits{};
    case VarType::Boolean: return scaled_digits(v.get<bool>() ? -1 : 0, 0);
    case VarType::Integer: return scaled_digits(v.get<int16_t>(), 0);
    case VarType::Long: return scaled_digits(v.get<int32_t>(), 0);
    case VarType::LongLong: return scaled_digits(v.get<int64_t>(), 0);
    case VarType::Double:
      // An infinity or NaN can only come from a host; it has no amount.
      if (!std::isfinite(v.get<double>())) throw Error(kErrOverflow);
      return digits_for_rounding(v.get<double>(), places);
    case VarType::Currency: return scaled_digits(v.get<Currency>().scaled, 4);
    case VarType::Decimal: return scaled_digits(v.get<Decimal>().mantissa, v.get<Decimal>().scale);
    case VarType::String: return parse_double_range(v.str(), server_number_style());
    default: return std::nullopt;
  }
}

// The value of a number that fits 64 bits as mantissa * 10^-scale (integers,
// Currency, Empty, Boolean): formatted without digit strings.
bool fixed_value(const Variant& v, int64_t& mantissa, int& scale) {
  // On false the mantissa stays unset, so callers read it only after true. A Currency of 1.25
  // gives mantissa 12500 with scale 4.
  scale = 0;
  switch (v.type()) {
    case VarType::Empty: mantissa = 0; return true;
    case VarType::Boolean: mantissa = v.get<bool>() ? -1 : 0; return true;
    case VarType::Integer: mantissa = v.get<int16_t>(); return true;
    case VarType::Long: mantissa = v.get<int32_t>(); return true;
    case VarType::LongLong: mantissa = v.get<int64_t>(); return true;
    case VarType::Currency:
      mantissa = v.get<Currency>().scaled;
      scale = 4;
      return true;
    default: return false;
  }
}

// Decimal places as the formatting functions take them: -1 is the
// locale's default of two; other negatives are an invalid argument.
int places_of(int16_t casas) {
  if (casas == -1) return 2;
  if (casas < 0) throw Error(kErrInvalidCall);
  return casas;
}

}  // namespace

int32_t items_per_page() { return t_items_per_page; }
void set_items_per_page(int32_t n) { t_items_per_page = n; }
int16_t lc_navigation_origin() { return t_lc_navigation_origin; }
void set_lc_navigation_origin(int16_t origem) { t_lc_navigation_origin = origem; }

NumberStyle server_number_style() {
  const std::string& loc = settings().get("locale");
  // "C" and "POSIX" must match whole, the language codes only as prefixes, so "en_US" counts as
  // English. Any locale not matched here gets the Brazilian style.
  if (loc == "C" || loc == "POSIX" || loc.rfind("en", 0) == 0 || loc.rfind("ja", 0) == 0 || loc.rfind("zh", 0) == 0) {
    return NumberStyle::english();
  }
  return NumberStyle::brazilian();
}

std::string TrataNulo(const Variant& valor) {
  if (valor.is_null()) return "";
  return to_text(valor);
}

std::string TrataNuloTraco(const Variant& valor) {
  if (valor.is_null()) return " - ";
  return TrataNulo(valor);
}

std::string FormataDataNula(const Variant& valor) {
  if (valor.is_null()) return " - ";
  // A value of type Date skips the is_date test, which is there for texts and other types that can
  // be read as a date.
  if (valor.type() == VarType::Date || is_date(valor)) {
    int y, m, d, h, mi, s;
    to_date(valor).parts(y, m, d, h, mi, s);
    // DD/MM/YYYY written by hand: a large page has thousands of these.
    if (d >= 0 && d <= 99 && m >= 0 && m <= 99 && y >= 0 && y <= 9999) {
      // The range test keeps each quotient to one digit: year 987 gives 0, 9, 8, 7. The array has
      // no terminator, so the string is built with its length.
      char buf[10] = {char('0' + d / 10), char('0' + d % 10), '/', char('0' + m / 10), char('0' + m % 10), '/',
                      char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
      return std::string(buf, sizeof buf);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
  }
  return TrataNulo(valor);
}

std::string ConverteDataAAAAMMDD(const std::string& data) {
  std::string right2 = data.size() >= 2 ? data.substr(data.size() - 2) : data;
  // The size test keeps substr from throwing on a text shorter than four characters. "20240307" is
  // cut into "07", "03" and "2024"; "2024" alone has no middle part and gives "24//2024".
  std::string mid = data.size() > 4 ? data.substr(4, 2) : "";
  std::string left4 = data.substr(0, std::min<size_t>(4, data.size()));
  return right2 + "/" + mid + "/" + left4;
}

std::string FormataMoeda(const Variant& valor, int16_t casas) {
  std::string out;
  append_formata_moeda(out, valor, casas);
  return out;
}

void append_formata_moeda(std::string& out, Currency valor, int16_t casas) {
  const int places = places_of(casas);
  append_fixed(out, valor.scaled, 4, places, true, NumberStyle::brazilian(), "R$ "sv);
}

void append_formata_moeda(std::string& out, const Variant& valor, int16_t casas) {
  // The decimal count is checked before the value is looked at, so a bad count raises even for a
  // Null, with nothing yet appended to out.
  int places = places_of(casas);
  int64_t mantissa;
  int scale;
  if (fixed_value(valor, mantissa, scale)) {
    append_fixed(out, mantissa, scale, places, true, NumberStyle::brazilian(), "R$ "sv);
    return;
  }
  // The value is read before "R$ " is written, so an infinite Double raises while out is still
  // unchanged.
  auto n = numeric_value(valor, places);
  if (!n) {
    out += "R$ 0,00"sv;
    return;
  }
  out += "R$ "sv;
  out += format_fixed(*n, places, true, NumberStyle::brazilian());
}

std::string FormataNumero(const Variant& valor, int16_t casas) {
  int places = places_of(casas);
  int64_t mantissa;
  int scale;
  if (fixed_value(valor, mantissa, scale)) {
    std::string out;
    append_fixed(out, mantissa, scale, places, true, NumberStyle::brazilian());
    return out;
  }
  auto n = numeric_value(valor, places);
  // A value that is not a number is formatted as zero with the requested decimals, unlike the
  // fixed text used for money.
  return format_fixed(n ? *n : DecimalDigits{}, places, true, NumberStyle::brazilian());
}

std::string FormataDecimal(const Variant& valor, const Variant&) {
  auto n = numeric_value(valor, 2);
  if (!n) return "0,00";
  return format_fixed(*n, 2, false, server_number_style());
}

std::string RetornaSeparadorDecimal() { return std::string(1, server_number_style().decimal); }

int32_t CalculaQuantidadePaginas(int32_t n) {
  int32_t per = t_items_per_page;
  // Both tests must come before the division: dividing by zero, or INT32_MIN by -1, is undefined
  // in C++.
  if (per == 0) throw Error(kErrDivisionByZero);
  if (per == -1 && n == INT32_MIN) throw Error(kErrOverflow);
  int32_t pages = n / per;
  // A partial page counts as one more: 21 rows at 10 per page give 2 with remainder 1, so 3 pages,
  // while 20 rows give 2.
  if (n % per > 0) ++pages;
  return pages;
}

namespace {

// Pieces as texts of their own: the level shift rewrites them in place.
std::vector<std::string> split_owned(std::string_view s, char sep) {
  std::vector<std::string_view> views = split(s, std::string_view(&sep, 1));
  return std::vector<std::string>(views.begin(), views.end());
}

}  // namespace

std::string IncrementaVisao(const std::string& url, int16_t incremento) {
  std::string prefix, query;
  size_t q = url.find('?');
  if (q == std::string::npos) {
    query = url;
  } else {
    prefix = url.substr(0, q + 1);
    size_t q2 = url.find('?', q + 1);
    // Only the text between the first and second "?" is taken as the query; a second "?" and what
    // follows it are not carried into the result. A link without "?" is treated as a query from
    // its start.
    query = url.substr(q + 1, q2 == std::string::npos ? std::string::npos : q2 - q - 1);
  }
  return prefix + ShiftQueryKey(query, "visao", incremento);
}

std::string ShiftQueryKey(const std::string& query, const std::string& key, int16_t incremento) {
  std::vector<std::string> pairs = split_owned(query, '&');
  for (std::string& pair : pairs) {
    std::vector<std::string> pieces = split_owned(pair, '=');
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i] != key) continue;
      if (i + 1 >= pieces.size()) throw Error(kErrSubscript);
      Variant value(pieces[i + 1]);
      if (!is_numeric(value)) continue;
      // The sum is made in 32 bits so the range test can see an overflow: 32767 plus 1 is 32768
      // and raises.
      int32_t sum = static_cast<int32_t>(to_int16(value)) + incremento;
      if (sum < INT16_MIN || sum > INT16_MAX) throw Error(kErrOverflow);
      // Clearing both pieces makes the pair empty but keeps its place in the list:
      // "a=1&visao=1&b=2" shifted by -1 becomes "a=1&&b=2".
      if (sum == 0) {
        pieces[i].clear();
        pieces[i + 1].clear();
      } else {
        pieces[i + 1] = std::to_string(sum);
      }
    }
    std::string rebuilt;
    for (size_t i = 0; i < pieces.size(); ++i) {
      rebuilt += pieces[i];
      // Splitting removed the "=" signs, so one is put back after each non-empty name, which sits
      // at an even index. A cleared name gets none.
      if (i % 2 == 0 && !pieces[i].empty()) rebuilt += '=';
    }
    pair = rebuilt;
  }
  std::string out;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) out += '&';
    out += pairs[i];
  }
  return out;
}

std::string RetornaNomeMes(int16_t mes) {
  static const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                       "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  if (mes < 1 || mes > 12) return "";
  return kMeses[mes - 1];
}

std::string RetiraZerosEsquerda(const std::string& valor) {
  size_t p = valor.find_first_not_of('0');
  // A text made only of zeros gives "", while "00120" gives "120".
  return p == std::string::npos ? "" : valor.substr(p);
}

}  // namespace lumetra
