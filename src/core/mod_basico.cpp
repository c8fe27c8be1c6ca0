// Value formatting and link helpers of the utility module.
#include "core/mod_basico.h"

#include <vector>

#include "platform/settings/settings.h"

namespace lumetra {

namespace {

thread_local int32_t t_items_per_page = 0;

// The exact decimal value of a number, or nothing for a value that is not one
// (texts are read in the server's convention).
std::optional<DecimalDigits> numeric_value(const Variant& v, int places) {
  switch (v.type()) {
    case VarType::Empty: return DecimalDigits{};
    case VarType::Integer: return parse_number(std::to_string(v.get<int16_t>()));
    case VarType::Long: return parse_number(std::to_string(v.get<int32_t>()));
    case VarType::LongLong: return parse_number(std::to_string(v.get<int64_t>()));
    case VarType::Boolean: return parse_number(v.get<bool>() ? "-1" : "0");
    case VarType::Double: return digits_for_rounding(v.get<double>(), places);
    case VarType::Currency:
    case VarType::Decimal: {
      Decimal d = to_decimal(v);
      DecimalDigits out;
      out.negative = d.mantissa < 0;
      unsigned __int128 m = out.negative ? -static_cast<unsigned __int128>(d.mantissa)
                                         : static_cast<unsigned __int128>(d.mantissa);
      std::string rev;
      while (m) {
        rev.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
      }
      out.digits.assign(rev.rbegin(), rev.rend());
      out.exponent = out.digits.empty() ? 0 : -d.scale;
      if (out.digits.empty()) out.negative = false;
      return out;
    }
    case VarType::String: return parse_number(v.str(), server_number_style());
    default: return std::nullopt;
  }
}

void check_places(int16_t casas) {
  if (casas < 0) throw Error(kErrInvalidCall);
}

}  // namespace

int32_t items_per_page() { return t_items_per_page; }
void set_items_per_page(int32_t n) { t_items_per_page = n; }

NumberStyle server_number_style() {
  const std::string& loc = settings().get("locale");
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
  if (valor.type() == VarType::Date || is_date(valor)) {
    int y, m, d, h, mi, s;
    to_date(valor).parts(y, m, d, h, mi, s);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
  }
  return TrataNulo(valor);
}

std::string ConverteDataAAAAMMDD(const std::string& data) {
  std::string right2 = data.size() >= 2 ? data.substr(data.size() - 2) : data;
  std::string mid = data.size() > 4 ? data.substr(4, 2) : "";
  std::string left4 = data.substr(0, std::min<size_t>(4, data.size()));
  return right2 + "/" + mid + "/" + left4;
}

std::string FormataMoeda(const Variant& valor, int16_t casas) {
  check_places(casas);
  auto n = numeric_value(valor, casas);
  if (!n) return "R$ 0,00";
  return "R$ " + format_fixed(*n, casas, true, NumberStyle::brazilian());
}

std::string FormataNumero(const Variant& valor, int16_t casas) {
  check_places(casas);
  auto n = numeric_value(valor, casas);
  return format_fixed(n ? *n : DecimalDigits{}, casas, true, NumberStyle::brazilian());
}

std::string FormataDecimal(const Variant& valor, const Variant&) {
  NumberStyle style = server_number_style();
  std::optional<DecimalDigits> n;
  if (valor.is_number() || valor.type() == VarType::String) n = numeric_value(valor, 2);
  if (!n) return std::string("0") + style.decimal + "00";
  return format_fixed(*n, 2, false, style);
}

std::string RetornaSeparadorDecimal() { return std::string(1, server_number_style().decimal); }

int32_t CalculaQuantidadePaginas(int32_t n) {
  int32_t per = t_items_per_page;
  if (per == 0) throw Error(kErrDivisionByZero);
  int32_t pages = n / per;
  if (n % per > 0) ++pages;
  return pages;
}

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    if (p == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, p - start));
    start = p + 1;
  }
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
    query = url.substr(q + 1, q2 == std::string::npos ? std::string::npos : q2 - q - 1);
  }
  std::vector<std::string> pairs = split(query, '&');
  for (std::string& pair : pairs) {
    std::vector<std::string> pieces = split(pair, '=');
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i] != "visao") continue;
      if (i + 1 >= pieces.size()) throw Error(kErrSubscript);
      Variant value(pieces[i + 1]);
      if (!is_numeric(value)) continue;
      int32_t sum = static_cast<int32_t>(to_int16(value)) + incremento;
      if (sum < INT16_MIN || sum > INT16_MAX) throw Error(kErrOverflow);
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
      if (i % 2 == 0 && !pieces[i].empty()) rebuilt += '=';
    }
    pair = rebuilt;
  }
  std::string out = prefix;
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
  return p == std::string::npos ? "" : valor.substr(p);
}

}  // namespace lumetra
