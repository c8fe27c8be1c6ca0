// The typing of the rows the embedded engine fetches: each column read as
// its declared type (or the type named after "::" in its alias), values
// that do not fit their type kept as what they are, into a Recordset.
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/exact_number.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/sqlite/sqlite_functions.h"

namespace lumetra::db::sqlite::detail {

namespace {

VarType var_type_of(Kind k) {
  switch (k) {
    case Kind::Currency: return VarType::Currency;
    case Kind::Decimal: return VarType::Decimal;
    case Kind::Date: return VarType::Date;
    case Kind::Boolean: return VarType::Boolean;
    case Kind::Int16: return VarType::Integer;
    case Kind::Int32: return VarType::Long;
    case Kind::Int64: return VarType::LongLong;
    case Kind::Double: return VarType::Double;
    case Kind::String: return VarType::String;
    default: return VarType::Variant;
  }
}

Decimal rescale(Decimal d, int scale) {
  while (d.scale < scale) {
    d.mantissa *= 10;
    ++d.scale;
  }
  while (d.scale > scale) {
    __int128 q = d.mantissa / 10, r = d.mantissa % 10;
    if (r >= 5) ++q;
    if (r <= -5) --q;
    d.mantissa = q;
    --d.scale;
  }
  return d;
}

// std::llround for |d| < 2^63, without the library call a money column
// makes per value: the fraction d - trunc(d) is exact, so the halfway case
// is told exactly.
int64_t round_half_away(double d) {
  int64_t whole = static_cast<int64_t>(d);
  const double fraction = d - static_cast<double>(whole);
  if (fraction >= 0.5) ++whole;
  else if (fraction <= -0.5) --whole;
  return whole;
}

// Appends the value of column i to the row being built; returns its type.
// The value is looked up once and read through sqlite3_value_*: each
// sqlite3_column_* call looks the column up again and checks the
// connection's error state on the way out. (Such a value is read without
// the connection's lock, as every read of these handles is: they are opened
// without one and used by one thread at a time.)
VarType append(RecordsetBuilder& b, sqlite3_stmt* st, int i, const ColumnKind& ck) {
  sqlite3_value* value = sqlite3_column_value(st, i);
  // Texts and dates: the text pointer alone tells Null (the common case,
  // read without asking the value's type first).
  if (ck.kind == Kind::String || ck.kind == Kind::Date) {
    const char* p = text_or_null(value);
    if (!p) {
      b.add_null();
      return VarType::Null;
    }
    std::string_view text(p, sqlite3_value_bytes(value));
    if (ck.kind == Kind::String) {
      b.add_text(text);
      return VarType::String;
    }
    if (auto d = parse_iso_date(text)) {
      b.add_date(*d);
      return VarType::Date;
    }
  }
  int t = sqlite3_value_type(value);
  if (t == SQLITE_NULL) {
    b.add_null();
    return VarType::Null;
  }
  switch (ck.kind) {
    case Kind::Currency:
      if (t == SQLITE_INTEGER) {
        int64_t v = sqlite3_value_int64(value);
        if (v > INT64_MAX / Currency::kScale || v < INT64_MIN / Currency::kScale) throw Error(kErrOverflow);
        b.add_currency(Currency::from_scaled(v * Currency::kScale));
        return VarType::Currency;
      }
      if (t == SQLITE_FLOAT) {
        double d = sqlite3_value_double(value) * Currency::kScale;
        if (!(std::fabs(d) < 9.2e18)) throw Error(kErrOverflow);
        b.add_currency(Currency::from_scaled(round_half_away(d)));
        return VarType::Currency;
      }
      if (auto v = exact_number(value_text(value), VarType::Currency)) {
        b.add(*v);
        return VarType::Currency;
      }
      break;
    case Kind::Decimal: {
      std::optional<Variant> v;
      if (t == SQLITE_INTEGER) v = Variant(Decimal{sqlite3_value_int64(value), 0});
      else v = exact_number(value_text(value), VarType::Decimal);
      if (v) {
        Decimal d = v->get<Decimal>();
        if (ck.scale >= 0) d = rescale(d, ck.scale);
        b.add(Variant(d));
        return VarType::Decimal;
      }
      break;
    }
    case Kind::Date: break;  // not an ISO date text: kept as it is
    case Kind::Boolean:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        b.add_bool(sqlite3_value_double(value) != 0);
        return VarType::Boolean;
      } else {
        std::string s = lower(std::string(value_text(value)));
        if (s == "true" || s == "1" || s == "false" || s == "0") {
          b.add_bool(s == "true" || s == "1");
          return VarType::Boolean;
        }
      }
      break;
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64:
      if (t == SQLITE_INTEGER) {
        int64_t v = sqlite3_value_int64(value);
        VarType vt = var_type_of(ck.kind);
        if (vt == VarType::Integer && (v < INT16_MIN || v > INT16_MAX)) vt = VarType::Long;
        if (vt == VarType::Long && (v < INT32_MIN || v > INT32_MAX)) vt = VarType::LongLong;
        b.add_integer(v, vt);
        return vt;
      }
      break;
    case Kind::Double:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        b.add_double(sqlite3_value_double(value));
        return VarType::Double;
      }
      break;
    case Kind::String:
    case Kind::Unknown: break;
  }
  // A value that does not fit its declared type, or an untyped column.
  if (t == SQLITE_INTEGER) {
    int64_t v = sqlite3_value_int64(value);
    VarType vt = (v >= INT32_MIN && v <= INT32_MAX) ? VarType::Long : VarType::LongLong;
    b.add_integer(v, vt);
    return vt;
  }
  if (t == SQLITE_FLOAT) {
    b.add_double(sqlite3_value_double(value));
    return VarType::Double;
  }
  b.add_text(value_text(value));
  return VarType::String;
}

}  // namespace

ColumnKind kind_of(const char* decl) {
  ColumnKind k;
  if (!decl) return k;
  std::string d = lower(decl);
  size_t paren = d.find('(');
  std::string base = d.substr(0, paren);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (size_t sp = base.find(' '); sp != std::string::npos) base = base.substr(0, sp);
  static const std::map<std::string, Kind> kinds = {
      {"money", Kind::Currency},      {"smallmoney", Kind::Currency}, {"decimal", Kind::Decimal},
      {"numeric", Kind::Decimal},     {"datetime", Kind::Date},       {"date", Kind::Date},
      {"smalldatetime", Kind::Date},  {"datetime2", Kind::Date},      {"bit", Kind::Boolean},
      {"boolean", Kind::Boolean},     {"smallint", Kind::Int16},      {"tinyint", Kind::Int16},
      {"int", Kind::Int32},           {"integer", Kind::Int32},       {"bigint", Kind::Int64},
      {"float", Kind::Double},        {"real", Kind::Double},         {"double", Kind::Double},
      {"char", Kind::String},         {"varchar", Kind::String},      {"nchar", Kind::String},
      {"nvarchar", Kind::String},     {"text", Kind::String},         {"ntext", Kind::String},
      {"sysname", Kind::String},      {"uniqueidentifier", Kind::String}};
  auto it = kinds.find(base);
  if (it == kinds.end()) return k;
  k.kind = it->second;
  if (k.kind == Kind::Decimal && paren != std::string::npos) {
    size_t comma = d.find(',', paren);
    k.scale = comma == std::string::npos ? 0 : std::atoi(d.c_str() + comma + 1);
    if (k.scale < 0 || k.scale > 28) k.scale = -1;
  }
  return k;
}

RecordsetRef fetch(sqlite3* db, sqlite3_stmt* st, const std::map<size_t, std::string>* declared) {
  int n = sqlite3_column_count(st);
  if (n == 0) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail_step(db);
    return nullptr;
  }
  std::vector<Column> columns(n);
  std::vector<ColumnKind> kinds(n);
  for (int i = 0; i < n; ++i) {
    std::string name = sqlite3_column_name(st, i);
    const char* decl = sqlite3_column_decltype(st, i);
    if (!decl && declared) {
      if (auto it = declared->find(static_cast<size_t>(i)); it != declared->end()) decl = it->second.c_str();
    }
    std::string tag;
    if (size_t at = name.find("::"); at != std::string::npos) {
      tag = name.substr(at + 2);
      name.erase(at);
    }
    kinds[i] = kind_of(tag.empty() ? decl : tag.c_str());
    columns[i].name = std::move(name);
    columns[i].type = var_type_of(kinds[i].kind);
  }
  std::vector<VarType> seen(n, VarType::Variant);
  RecordsetBuilder b(std::move(columns));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    for (int i = 0; i < n; ++i) {
      VarType vt = append(b, st, i, kinds[i]);
      if (seen[i] == VarType::Variant && vt != VarType::Null) seen[i] = vt;
    }
  }
  if (rc != SQLITE_DONE) fail_step(db);
  for (int i = 0; i < n; ++i)
    if (kinds[i].kind == Kind::Unknown) b.set_column_type(i, seen[i]);
  return b.finish();
}

}  // namespace lumetra::db::sqlite::detail
