// The host-language conversions, one table per conversion: the boundaries of
// each range, the Brazilian number text, banker's rounding, and the errors
// 6 (overflow), 13 (type mismatch) and 94 (invalid use of Null).
#include "platform/variant/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace lumetra {
namespace {

// One case: the input, and either the expected value or the error number.
template <class T> struct Case {
  Variant in;
  // Value-initialised, so an error row can leave it as {} or 0; run_table does not read it when
  // error is set.
  T want{};
  // 0 means the conversion must succeed and give want; any other value is the number the raised
  // Error must carry.
  int error = 0;
};

// Labels a case in the failure trace. The text comes from to_text, itself one of the conversions
// under test, which raises for Null, for objects and for dates out of range; the catch then leaves
// the type name alone, so that building the label cannot end the test.
std::string describe(const Variant& v) {
  std::string kind = var_type_name(v.type());
  // Strings leave before to_text and in quotes, so that "" and " 7 " can be told apart from
  // nothing and from "7".
  if (v.is_string()) return kind + " \"" + v.str() + "\"";
  try {
    return kind + " " + to_text(v);
  } catch (const Error&) {
    return kind;
  }
}

// Runs fn over the table in order. A row with an error number passes only if fn raises an Error
// with that number; a row without one passes only if fn returns and eq accepts the result.
// Failures are recorded without leaving the loop, so one bad row does not hide the rows after it.
template <class T, class Fn, class Eq> void run_table(const std::vector<Case<T>>& cases, Fn fn, Eq eq) {
  for (const Case<T>& c : cases) {
    SCOPED_TRACE(describe(c.in));
    if (c.error) {
      try {
        fn(c.in);
        // Reached only when fn returned a value where an error was due.
        ADD_FAILURE() << "expected error " << c.error;
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), c.error);
      }
    } else {
      try {
        T got = fn(c.in);
        // PrintToString also takes types without an operator<<, which a plain << would refuse at
        // compile time.
        EXPECT_TRUE(eq(got, c.want)) << "got " << ::testing::PrintToString(got) << " want "
                                     << ::testing::PrintToString(c.want);
      } catch (const Error& e) {
        ADD_FAILURE() << "raised " << e.number() << " " << e.description();
      }
    }
  }
}
// The form for types compared with ==. Callers name T themselves, as in run_table<int16_t>,
// because it cannot be deduced from a braced list of rows.
template <class T, class Fn> void run_table(const std::vector<Case<T>>& cases, Fn fn) {
  run_table(cases, fn, [](const T& a, const T& b) { return a == b; });
}

// The integer counts ten-thousandths: cur(25000) is 2.5 and cur(-1) is -0.0001.
Variant cur(int64_t scaled) { return Variant(Currency{scaled}); }
// The value is m divided by ten to the power of scale: dec(125, 1) is 12.5 and dec(-7, 0) is -7.
Variant dec(__int128 m, int scale) { return Variant(Decimal{m, static_cast<uint8_t>(scale)}); }
Variant day(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return Variant(Date::from_parts(y, m, d, h, mi, s)); }
// Null and Empty are kept apart throughout the tables: Null raises error 94 in the conversions,
// while Empty counts as 0, "" or False.
const Variant kNull = Variant::null();
const Variant kEmpty = Variant();
const Variant kObject = Variant(std::make_shared<Object>());

TEST(VariantConversion, ToInt16) {
  run_table<int16_t>(
      {
          {kEmpty, 0},
          {kNull, 0, kErrInvalidNull},
          {kObject, 0, kErrTypeMismatch},
          {Variant("32767"), 32767},
          {Variant("32768"), 0, kErrOverflow},
          {Variant("-32768"), -32768},
          {Variant("-32769"), 0, kErrOverflow},
          {Variant(32767.5), 0, kErrOverflow},  // rounds to the even 32768
          {Variant(32766.5), 32766},
          {Variant(-32768.5), -32768},
          {Variant(-32767.5), -32768},
          {Variant(2.5), 2},
          {Variant(3.5), 4},
          {Variant(-2.5), -2},
          {Variant(2.5000001), 3},
          {Variant("1.234,5"), 1234},
          {Variant("1.235,5"), 1236},
          {Variant("2,5"), 2},
          {Variant(" 7 "), 7},
          {Variant("R$ 10"), 10},
          {Variant("1E3"), 1000},
          {Variant("3-"), -3},
          {Variant(""), 0, kErrTypeMismatch},
          {Variant("abc"), 0, kErrTypeMismatch},
          {Variant("1,2,3"), 0, kErrTypeMismatch},
          {Variant(true), -1},
          {Variant(false), 0},
          {Variant(int32_t{70000}), 0, kErrOverflow},
          {cur(25000), 2},
          {cur(35000), 4},
          {cur(-25000), -2},
          {cur(-35000), -4},
          {cur(25001), 3},
          {dec(125, 1), 12},
          {dec(135, 1), 14},
          {day(1900, 1, 1, 12), 2},
          {Variant(std::nan("")), 0, kErrOverflow},
          {Variant(1e300), 0, kErrOverflow},
      },
      [](const Variant& v) { return to_int16(v); });
}

// The same rules at the wider range: 2147483646.5 rounds down to its even neighbour and fits,
// 2147483647.5 rounds up to 2147483648 and overflows. 32767.5 now gives 32768, which ToInt16
// refuses. Digits followed by letters, as in "12abc", are a type mismatch; the leading 12 is not
// used.
TEST(VariantConversion, ToInt32) {
  run_table<int32_t>(
      {
          {kEmpty, 0},
          {kNull, 0, kErrInvalidNull},
          {Variant("2147483647"), 2147483647},
          {Variant("2147483648"), 0, kErrOverflow},
          {Variant("-2147483648"), INT32_MIN},
          {Variant("-2147483649"), 0, kErrOverflow},
          {Variant(2147483646.5), 2147483646},
          {Variant(2147483647.5), 0, kErrOverflow},
          {Variant(32767.5), 32768},
          {Variant("1.234,5"), 1234},
          {Variant(""), 0, kErrTypeMismatch},
          {Variant("12abc"), 0, kErrTypeMismatch},
          {cur(-15000), -2},
          {Variant(int64_t{1} << 40), 0, kErrOverflow},
          {kObject, 0, kErrTypeMismatch},
      },
      [](const Variant& v) { return to_int32(v); });
}

// A double is written with at most 15 significant digits, which turns 0.1 + 0.2 into "0,3" and
// cuts a third after 15 threes. 123456789012345 still fits in plain digits, while 1e15 needs a
// sixteenth and takes the exponent form. Currency and Decimal drop trailing zeros: 1250 at scale 2
// is "12,5". A date at midnight shows no time, and a time on day 0 (30/12/1899) shows no date.
// Date serials that are not a number or lie out of range raise overflow.
TEST(VariantConversion, ToText) {
  run_table<std::string>(
      {
          {kEmpty, ""},
          {kNull, "", kErrInvalidNull},
          {kObject, "", kErrTypeMismatch},
          {Variant(true), "True"},
          {Variant(false), "False"},
          {Variant(int16_t{-32768}), "-32768"},
          {Variant(int32_t{2147483647}), "2147483647"},
          {Variant(1234.5), "1234,5"},
          {Variant(-0.25), "-0,25"},
          {Variant(0.1 + 0.2), "0,3"},
          {Variant(1.0 / 3), "0,333333333333333"},
          {Variant(123456789012345.0), "123456789012345"},
          {Variant(1e15), "1E+15"},
          {Variant(1e-5), "1E-05"},
          {Variant(0.0), "0"},
          {cur(12345000), "1234,5"},
          {cur(0), "0"},
          {cur(-1), "-0,0001"},
          {dec(1250, 2), "12,5"},
          {dec(-7, 0), "-7"},
          {day(2023, 1, 15), "15/01/2023"},
          {day(2023, 1, 15, 10, 30, 5), "15/01/2023 10:30:05"},
          {day(1899, 12, 30, 8, 0, 0), "08:00:00"},
          {Variant(Date{std::nan("")}), "", kErrOverflow},
          {Variant(Date{1e12}), "", kErrOverflow},
          {Variant("O'Brien"), "O'Brien"},
      },
      [](const Variant& v) { return to_text(v); });
}

// Results are compared as ten-thousandths. "0,00005" is half a unit and goes to 0, "0,00015" is
// one and a half and goes to 2. The range is that of a signed 64-bit integer, so ...5808 is
// accepted only with a minus sign. 1.23456, given as 123456 at scale 5, is 12345.6 units and
// becomes 12346. True is -1, hence -10000.
TEST(VariantConversion, ToCurrency) {
  run_table<Currency>(
      {
          {kEmpty, Currency{0}},
          {kNull, {}, kErrInvalidNull},
          {Variant("1.234,5"), Currency{12345000}},
          {Variant("0,00005"), Currency{0}},  // ties go to the even place
          {Variant("0,00015"), Currency{2}},
          {Variant("-0,00015"), Currency{-2}},
          {Variant("922337203685477,5807"), Currency{INT64_MAX}},
          {Variant("922337203685477,5808"), {}, kErrOverflow},
          {Variant("-922337203685477,5808"), Currency{INT64_MIN}},
          {Variant(1234.5), Currency{12345000}},
          {Variant(0.1), Currency{1000}},
          {Variant(1e300), {}, kErrOverflow},
          {Variant(std::numeric_limits<double>::infinity()), {}, kErrOverflow},
          {Variant(int16_t{32767}), Currency{327670000}},
          {Variant(true), Currency{-10000}},
          {dec(123456, 5), Currency{12346}},
          {Variant(""), {}, kErrTypeMismatch},
          {Variant("abc"), {}, kErrTypeMismatch},
          {kObject, {}, kErrTypeMismatch},
      },
      [](const Variant& v) { return to_currency(v); });
}

// Compared with plain ==, without a tolerance; the fractions used here, such as 1234.5 and -1.25,
// are exact in binary. "1E400" must raise overflow and not come back as infinity.
TEST(VariantConversion, ToDouble) {
  run_table<double>(
      {
          {kEmpty, 0},
          {kNull, 0, kErrInvalidNull},
          {Variant("1.234,5"), 1234.5},
          {Variant("1,5E2"), 150},
          {Variant("-0,25"), -0.25},
          {Variant("32767,5"), 32767.5},
          {Variant("1E400"), 0, kErrOverflow},
          {Variant(""), 0, kErrTypeMismatch},
          {Variant("abc"), 0, kErrTypeMismatch},
          {cur(15000), 1.5},
          {dec(-125, 2), -1.25},
          {Variant(true), -1},
          {Variant(int32_t{-32768}), -32768},
          {kObject, 0, kErrTypeMismatch},
      },
      [](const Variant& v) { return to_double(v); });
}

// The largest magnitude is 2^96 - 1, and one more overflows. The cast to __int128 before the shift
// is needed because an int cannot be shifted by 96 bits. The Currency row expects 1.5 as 15000 at
// scale 4, the scale Currency counts in.
TEST(VariantConversion, ToDecimal) {
  run_table<Decimal>(
      {
          {Variant(0.1), Decimal{1, 1}},  // 15 significant digits, not the binary value
          {Variant("1.234,5"), Decimal{12345, 1}},
          {Variant(int16_t{-3}), Decimal{-3, 0}},
          {cur(15000), Decimal{15000, 4}},
          {Variant("79228162514264337593543950335"), Decimal{(static_cast<__int128>(1) << 96) - 1, 0}},
          {Variant("79228162514264337593543950336"), {}, kErrOverflow},
          {kNull, {}, kErrInvalidNull},
          {Variant("x"), {}, kErrTypeMismatch},
      },
      [](const Variant& v) { return to_decimal(v); });
}

// Text may be a truth word, English or Portuguese, or a number; blanks around it are ignored, but
// a blank inside, as in "tr ue", is a type mismatch. A number is true when it is not zero, with no
// rounding first: "1,5" is true, and so is cur(1), which is only 0.0001. Empty text raises an
// error, although the Empty value gives false.
TEST(VariantConversion, ToBool) {
  run_table<bool>(
      {
          {kEmpty, false},
          {kNull, false, kErrInvalidNull},
          {Variant("True"), true},
          {Variant(" false "), false},
          {Variant("Verdadeiro"), true},
          {Variant("FALSO"), false},
          {Variant("0"), false},
          {Variant("1,5"), true},
          {Variant("-1"), true},
          {Variant("tr ue"), false, kErrTypeMismatch},
          {Variant(""), false, kErrTypeMismatch},
          {Variant("abc"), false, kErrTypeMismatch},
          {Variant(0.0), false},
          {Variant(int16_t{-1}), true},
          {cur(1), true},
          {kObject, false, kErrTypeMismatch},
      },
      [](const Variant& v) { return to_bool(v); });
}

TEST(VariantConversion, ToDate) {
  // Serials are in days and a time of day is a binary fraction, so two ways of reaching 10:30 may
  // differ in the last bits. 1e-9 of a day is under a tenth of a millisecond, far less than the
  // one second that should count as a difference.
  auto same = [](const Date& a, const Date& b) { return std::fabs(a.serial - b.serial) < 1e-9; };
  // Text is read day first with slashes and year first with hyphens, the time after a blank or a
  // "T", with or without seconds. A day the calendar lacks, such as 29/02/2023, is a type
  // mismatch, while a number too large for a date, such as 3e6, which lies beyond the year 9999,
  // is an overflow. Empty becomes serial 0.
  run_table<Date>(
      {
          {Variant("15/01/2023"), Date::from_parts(2023, 1, 15)},
          {Variant("2023-01-15"), Date::from_parts(2023, 1, 15)},
          {Variant("2023-01-15 10:30:00"), Date::from_parts(2023, 1, 15, 10, 30)},
          {Variant("2023-01-15T10:30"), Date::from_parts(2023, 1, 15, 10, 30)},
          {Variant("29/02/2024"), Date::from_parts(2024, 2, 29)},
          {Variant("29/02/2023"), {}, kErrTypeMismatch},
          {Variant("31/13/2023"), {}, kErrTypeMismatch},
          {Variant(""), {}, kErrTypeMismatch},
          {Variant("abc"), {}, kErrTypeMismatch},
          {kNull, {}, kErrInvalidNull},
          {kEmpty, Date{0}},
          {Variant(45000.5), Date{45000.5}},
          {Variant(3e6), {}, kErrOverflow},
          {kObject, {}, kErrTypeMismatch},
      },
      [](const Variant& v) { return to_date(v); }, same);
}

// A time that rounds up to 24:00 is the next day's midnight on both sides
// of day 0; before it, it once went a day back (1800-01-01 23:59:59.9 read
// as 1799-12-31).
TEST(VariantConversion, DatePartsRoundATimeIntoTheNextDay) {
  const struct {
    // Below zero the whole part still names the day, but the fraction counts forward from that
    // day's midnight: -1.25 is 29/12/1899 at 06:00, not 18:00 the day before. This is why the rows
    // for 1800 subtract their extra fraction of a second to move later, while the row for 1900
    // adds it.
    double serial;
    int y, m, d, h, mi, s;
  } cases[] = {
      {Date::from_parts(1800, 1, 1, 23, 59, 59).serial - 0.9 / 86400, 1800, 1, 2, 0, 0, 0},
      {Date::from_parts(1900, 1, 1, 23, 59, 59).serial + 0.9 / 86400, 1900, 1, 2, 0, 0, 0},
      {Date::from_parts(1800, 1, 1, 10, 0, 0).serial - 0.6 / 86400, 1800, 1, 1, 10, 0, 1},
      {-1 - 86399.9 / 86400, 1899, 12, 30, 0, 0, 0},
      {-0.5, 1899, 12, 30, 12, 0, 0},
      {-1.25, 1899, 12, 29, 6, 0, 0},
  };
  for (const auto& c : cases) {
    int y, m, d, h, mi, s;
    // parts rounds to the nearest second: 10:00:00.6 reads as 10:00:01, and 23:59:59.9 carries
    // into the next date.
    Date{c.serial}.parts(y, m, d, h, mi, s);
    // Comparing the six parts as vectors lets one failure print the whole date and time on both
    // sides.
    EXPECT_EQ((std::vector<int>{y, m, d, h, mi, s}), (std::vector<int>{c.y, c.m, c.d, c.h, c.mi, c.s})) << c.serial;
  }
}

// Unlike the conversions, this answers false for Null, objects and unreadable text instead of
// raising an error. The places of the grouping points are not checked, so "1.234.5" passes, while
// a second comma fails. "1E400" has the form of a number but exceeds a double and is refused. A
// date is not numeric, although to_int16 accepts one.
TEST(VariantConversion, IsNumeric) {
  struct { Variant in; bool want; } cases[] = {
      {Variant("1.234,5"), true}, {Variant(" 12 "), true},  {Variant("R$ 1,50"), true},
      {Variant("1E5"), true},     {Variant("-3"), true},    {Variant("3-"), true},
      {Variant(""), false},       {Variant("abc"), false},  {Variant("--1"), false},
      {Variant("1,2,3"), false},  {Variant("1.234.5"), true}, {Variant("R$"), false},
      {Variant("1E308"), true},   {Variant("1E400"), false},
      {kNull, false},             {kEmpty, true},           {Variant(true), true},
      {day(2023, 1, 1), false},   {cur(5), true},           {kObject, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.in));
    EXPECT_EQ(is_numeric(c.in), c.want);
  }
}

TEST(VariantConversion, ConvertToDeclaredType) {
  EXPECT_EQ(convert_to(Variant("3"), VarType::Integer), Variant(int16_t{3}));
  EXPECT_EQ(convert_to(Variant(int16_t{3}), VarType::String), Variant("3"));
  // VarType::Variant as the target lets Null through unchanged; a String target, further down,
  // raises error 94.
  EXPECT_EQ(convert_to(kNull, VarType::Variant), kNull);
  try {
    convert_to(Variant("abc"), VarType::Integer);
    // Reached only if convert_to returned instead of raising.
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrTypeMismatch);
  }
  try {
    convert_to(kNull, VarType::String);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidNull);
  }
}

TEST(VariantConversion, ErrorsCarryTheirPortugueseDescription) {
  EXPECT_EQ(Error(kErrOverflow).description(), "Estouro");
  EXPECT_EQ(Error(kErrTypeMismatch).description(), "Tipos incompatíveis");
  EXPECT_EQ(Error(kErrInvalidNull).description(), "Uso inválido de Null");
  // A number without a text of its own gets this general description, not an empty one.
  EXPECT_EQ(Error(12345).description(), "Erro definido pelo aplicativo ou pelo objeto");
}

}  // namespace
}  // namespace lumetra
