// Variant is the value that crosses late-bound dispatch and comes out of the
// database: Empty, Null, Boolean, 16/32/64-bit integers, Double, Currency,
// Decimal, Date, String (UTF-8) and an object reference. The conversions here
// are the host language's (CStr, CInt, CLng, CCur, CDbl, CBool, CDate,
// IsNumeric) and are the only implementation of them in the component.
//
// Numbers written as text follow the Brazilian convention ("," decimal mark,
// "." thousands), the convention of the servers the component runs on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/variant/error.h"

namespace lumetra {

// The host language's type codes (VarType).
enum class VarType : int32_t {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Double = 5,
  Currency = 6,
  Date = 7,
  String = 8,
  Object = 9,
  Boolean = 11,
  Variant = 12,  // only as a declared argument type: any value
  Decimal = 14,
  LongLong = 20,
};

const char* var_type_name(VarType t);

// A fixed-point amount with four decimal places, as SQL Server money.
struct Currency {
  int64_t scaled = 0;  // value * 10000
  static constexpr int64_t kScale = 10000;
  static Currency from_scaled(int64_t s) { return Currency{s}; }
  friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
  friend auto operator<=>(Currency a, Currency b) { return a.scaled <=> b.scaled; }
  // Sum with overflow check (error 6).
  Currency& operator+=(Currency o);
};

// An exact decimal: mantissa * 10^-scale, scale 0..28.
struct Decimal {
  __int128 mantissa = 0;
  uint8_t scale = 0;
  friend bool operator==(const Decimal& a, const Decimal& b) { return a.mantissa == b.mantissa && a.scale == b.scale; }
};

// A date and time as the host language keeps it: days since 1899-12-30, the
// fraction being the time of day.
struct Date {
  double serial = 0;
  static Date from_parts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Splits into calendar parts (rounded to the second).
  void parts(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  friend bool operator==(Date a, Date b) { return a.serial == b.serial; }
};

// Base of every object a Variant can refer to: the public classes, result sets.
class Object {
 public:
  virtual ~Object();
};
using ObjectRef = std::shared_ptr<Object>;

struct NullTag {
  friend bool operator==(NullTag, NullTag) { return true; }
};
struct EmptyTag {
  friend bool operator==(EmptyTag, EmptyTag) { return true; }
};

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool b) : v_(b) {}
  Variant(int16_t i) : v_(i) {}
  Variant(int32_t i) : v_(i) {}
  Variant(int64_t i) : v_(i) {}
  Variant(double d) : v_(d) {}
  Variant(Currency c) : v_(c) {}
  Variant(Decimal d) : v_(d) {}
  Variant(Date d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(ObjectRef o) : v_(std::move(o)) {}

  static Variant null() { Variant v; v.v_ = NullTag{}; return v; }
  static Variant empty() { return Variant(); }

  VarType type() const;
  bool is_empty() const { return std::holds_alternative<EmptyTag>(v_); }
  bool is_null() const { return std::holds_alternative<NullTag>(v_); }
  bool is_string() const { return std::holds_alternative<std::string>(v_); }
  bool is_object() const { return std::holds_alternative<ObjectRef>(v_); }
  // A number type (Integer, Long, LongLong, Double, Currency, Decimal).
  bool is_number() const;

  // Direct access; the caller has checked type().
  const std::string& str() const { return std::get<std::string>(v_); }
  // Moves the text out, leaving an empty text; the caller has checked
  // is_string(). For hosts that keep a long result without a copy.
  std::string release_str() { return std::move(std::get<std::string>(v_)); }
  const ObjectRef& obj() const { return std::get<ObjectRef>(v_); }
  template <class T> const T& get() const { return std::get<T>(v_); }

  friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

 private:
  using Storage = std::variant<EmptyTag, NullTag, bool, int16_t, int32_t, int64_t, double, Currency,
                               Decimal, Date, std::string, ObjectRef>;
  Storage v_;
};

// Host-language conversions. Each raises Error 94 for Null, 13 for a value of
// the wrong kind, 6 for a value out of range.
std::string to_text(const Variant& v);          // CStr
int16_t to_int16(const Variant& v);             // CInt (banker's rounding)
int32_t to_int32(const Variant& v);             // CLng (banker's rounding)
int64_t to_int64(const Variant& v);             // CLngLng (banker's rounding)
double to_double(const Variant& v);             // CDbl
Currency to_currency(const Variant& v);         // CCur (banker's rounding to 4 places)
Decimal to_decimal(const Variant& v);           // CDec
bool to_bool(const Variant& v);                 // CBool
Date to_date(const Variant& v);                 // CDate
bool is_numeric(const Variant& v);              // IsNumeric
bool is_date(const Variant& v);                 // IsDate

// Converts to the declared type `t` (Variant: unchanged). Used by dispatch.
Variant convert_to(const Variant& v, VarType t);

// Text of a Currency, Decimal or Double with "," as decimal mark, no grouping
// and no trailing zeros, as CStr writes them.
std::string currency_text(Currency c);
std::string decimal_text(const Decimal& d);
std::string double_text(double d);
// "DD/MM/YYYY", with " HH:MM:SS" when there is a time; time alone on day 0.
std::string date_text(Date d);

}  // namespace lumetra
