// The formatting module, each member against a table of cases. Every table
// runs under a C and a Brazilian process locale and under a Brazilian and an
// English-style server locale setting: money and numbers must come out the
// same Brazilian way in all four (FormataDecimal alone follows the setting).
#include "core/mod_basico.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/settings/settings.h"

namespace lumetra {
namespace {

// The tests derived from ModBasico run once for each pair of process locale and server setting,
// which SetUp puts in place and TearDown resets, since later tests would otherwise inherit them.
// Expected texts are fixed strings, and english_server() selects the other one where the result
// follows the setting. Errors are told apart by their number. The paging tests at the end need no
// locale; they depend on a page size held separately by each thread, which they set themselves.
struct Locales {
  const char* process;  // setlocale(LC_ALL, ...)
  const char* server;   // the `locale` setting
};

class ModBasico : public ::testing::TestWithParam<Locales> {
 protected:
  void SetUp() override {
    // setlocale returns null and changes nothing if the locale is not installed. Without the skip,
    // the test would run under the previous locale and pass without having checked this one.
    if (!std::setlocale(LC_ALL, GetParam().process)) {
      GTEST_SKIP() << "process locale " << GetParam().process << " is not installed";
    }
    Settings s;
    s.set("locale", GetParam().server);
    install_settings(s);
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    install_settings(Settings());
  }
  bool english_server() const { return std::string(GetParam().server) == "en_US"; }
};

INSTANTIATE_TEST_SUITE_P(Locales, ModBasico,
                         ::testing::Values(Locales{"C", "pt_BR"}, Locales{"pt_BR.UTF-8", "pt_BR"},
                                           Locales{"C", "en_US"}, Locales{"pt_BR.UTF-8", "en_US"}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name. "pt_BR.UTF-8" with "en_US" becomes pt_BR_UTF_8_en_US,
                           // and the server part keeps the four names distinct.
                           std::string n = std::string(info.param.process) + "_" + info.param.server;
                           for (char& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// The argument counts ten-thousandths: cur(9999950) is 999.995, which two places round up to R$
// 1.000,00.
Variant cur(int64_t scaled) { return Variant(Currency{scaled}); }
Variant day(int y, int m, int d, int h = 0, int mi = 0) { return Variant(Date::from_parts(y, m, d, h, mi, 0)); }

struct FormatCase {
  Variant valor;
  int16_t casas;
  std::string want;
};

TEST_P(ModBasico, FormataMoeda) {
  // Null, a date and text that is no number give "R$ 0,00" whatever the places asked for, but an
  // Empty value is a zero amount and follows casas. A casas of -1 stands for the default of two
  // places, and True counts as -1.
  const FormatCase cases[] = {
      {Variant(1234.5), 2, "R$ 1.234,50"},
      {Variant(-1234.5), 2, "R$ -1.234,50"},
      {Variant(-0.5), 2, "R$ -0,50"},
      {Variant(0.12346), 4, "R$ 0,1235"},
      {Variant::null(), 2, "R$ 0,00"},
      {Variant::null(), 4, "R$ 0,00"},
      {Variant("abc"), 4, "R$ 0,00"},
      {Variant(""), 2, "R$ 0,00"},
      {Variant("1E400"), 2, "R$ 0,00"},  // beyond any Double: not a number
      {day(2023, 1, 15), 2, "R$ 0,00"},
      {Variant(), 2, "R$ 0,00"},
      {Variant(), 4, "R$ 0,0000"},
      {Variant(0.125), 2, "R$ 0,13"},   // an exact half goes away from zero
      {Variant(-0.125), 2, "R$ -0,13"},
      {Variant(1.005), 2, "R$ 1,00"},   // the double is just below 1.005
      {Variant(-0.004), 2, "R$ 0,00"},  // no negative zero
      {cur(9999950), 2, "R$ 1.000,00"},
      {cur(12345678910), 2, "R$ 1.234.567,89"},
      {cur(INT64_MIN), 2, "R$ -922.337.203.685.477,58"},
      {Variant(Decimal{-123456789, 3}), 2, "R$ -123.456,79"},
      {Variant(1e15), 2, "R$ 1.000.000.000.000.000,00"},
      {Variant(int16_t{-32768}), 2, "R$ -32.768,00"},
      {Variant(1234.5), 0, "R$ 1.235"},
      {Variant(1234.5), -1, "R$ 1.234,50"},
      {Variant(true), 2, "R$ -1,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(FormataMoeda(c.valor, c.casas), c.want);
  }
  // A text is read in the server's own convention.
  EXPECT_EQ(FormataMoeda(Variant("1.234,5"), 2), english_server() ? "R$ 0,00" : "R$ 1.234,50");
  EXPECT_EQ(FormataMoeda(Variant("1,234.5"), 2), english_server() ? "R$ 1.234,50" : "R$ 0,00");
}

// An amount handed over as it is writes what the same amount as a Variant
// writes, for every number of places, and rejects the same bad ones.
TEST_P(ModBasico, FormataMoedaOfACurrencyWritesWhatItsVariantWrites) {
  // 49 and 50 lie on either side of the rounding step at two places, 0.0049 giving 0,00 and 0.0050
  // giving 0,01. INT64_MIN has no positive counterpart in 64 bits, so a plain change of sign would
  // overflow.
  for (int64_t scaled : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{49}, int64_t{50}, int64_t{-50}, int64_t{9999950},
                         int64_t{-9999950}, int64_t{12345678910}, INT64_MAX, INT64_MIN}) {
    for (int16_t casas : {0, 1, 2, 4, 6, -1}) {
      std::string direct = "x", through = "x";  // both append
      append_formata_moeda(direct, cur(scaled).get<Currency>(), casas);
      append_formata_moeda(through, cur(scaled), casas);
      EXPECT_EQ(direct, through) << scaled << " " << casas;
    }
  }
  std::string out;
  EXPECT_THROW(append_formata_moeda(out, Currency::from_scaled(1), -2), Error);
}

TEST_P(ModBasico, FormataMoedaRejectsWhatHasNoAmount) {
  // An infinite or undefined Double is an overflow error, unlike the text "1E400" above, which
  // merely counts as no number and gives zero.
  for (Variant v : {Variant(std::numeric_limits<double>::infinity()), Variant(std::nan(""))}) {
    try {
      FormataMoeda(v, 2);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
    }
  }
  try {
    // -2 is the first refused value, as -1 still selects the default.
    FormataMoeda(Variant(1.0), -2);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidCall);
  }
}

TEST_P(ModBasico, FormataNumeroAndFormataDecimal) {
  // Null keeps the requested places here, 0,0000 for four, where FormataMoeda falls back to two.
  const FormatCase numbers[] = {
      {Variant::null(), 4, "0,0000"},
      {Variant("abc"), 2, "0,00"},
      {Variant(1234.5), 2, "1.234,50"},
      {Variant(-1234567.25), 4, "-1.234.567,2500"},
      {cur(5), 4, "0,0005"},
      {Variant(int32_t{1000}), 0, "1.000"},
  };
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(FormataNumero(c.valor, c.casas), c.want);
  }
  const char mark = english_server() ? '.' : ',';
  // FormataDecimal writes no thousands separator, so exchanging the comma is all the English form
  // needs.
  auto with_mark = [&](std::string s) {
    for (char& c : s) if (c == ',') c = mark;
    return s;
  };
  // The zero for Null or unreadable text has a comma under both settings, hence no with_mark on
  // these two lines.
  EXPECT_EQ(FormataDecimal(Variant::null()), "0,00");
  EXPECT_EQ(FormataDecimal(Variant("abc"), Variant(2)), "0,00");
  EXPECT_EQ(FormataDecimal(Variant(1234.5)), with_mark("1234,50"));
  EXPECT_EQ(FormataDecimal(cur(12345678910)), with_mark("1234567,89"));
  EXPECT_EQ(FormataDecimal(Variant(-0.125)), with_mark("-0,13"));
  EXPECT_EQ(RetornaSeparadorDecimal(), std::string(1, mark));
}

TEST_P(ModBasico, NullAndDateTexts) {
  EXPECT_EQ(TrataNulo(Variant::null()), "");
  EXPECT_EQ(TrataNulo(Variant()), "");
  // Numbers turned to text here take a decimal comma without grouping, even under the English
  // setting.
  EXPECT_EQ(TrataNulo(Variant(1234.5)), "1234,5");
  EXPECT_EQ(TrataNulo(Variant(int16_t{7})), "7");
  EXPECT_EQ(TrataNulo(day(2023, 1, 15)), "15/01/2023");
  EXPECT_EQ(TrataNulo(Variant("O'Brien")), "O'Brien");
  EXPECT_EQ(TrataNuloTraco(Variant::null()), " - ");
  // Only Null becomes the dash; an empty text stays empty.
  EXPECT_EQ(TrataNuloTraco(Variant("")), "");
  EXPECT_EQ(TrataNuloTraco(Variant(int32_t{0})), "0");
  EXPECT_EQ(FormataDataNula(Variant::null()), " - ");
  EXPECT_EQ(FormataDataNula(day(2023, 1, 15, 10, 30)), "15/01/2023");
  // Text that reads as a date is rewritten in day order, and other text passes through.
  EXPECT_EQ(FormataDataNula(Variant("2023-01-15")), "15/01/2023");
  EXPECT_EQ(FormataDataNula(Variant("abc")), "abc");
  try {
    TrataNulo(Variant(std::make_shared<Object>()));
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrTypeMismatch);
  }
  // The text is cut by position without checking its length: the year is the first four
  // characters, the month up to two from the fifth, the day the last two. "20231" therefore gives
  // day 31, month 1.
  const std::pair<const char*, const char*> dates[] = {
      {"20230115", "15/01/2023"}, {"2020", "20//2020"}, {"202301", "01/01/2023"}, {"", "//"}, {"20231", "31/1/2023"},
  };
  for (const auto& [in, want] : dates) EXPECT_EQ(ConverteDataAAAAMMDD(in), want) << in;
}

TEST_P(ModBasico, IncrementaVisao) {
  struct Case {
    const char* url;
    int16_t incremento;
    const char* want;
  };
  // A sum of zero removes the parameter but leaves its "&", as in 1 - 1, while a negative sum such
  // as 1 - 3 is written out. The name matches only in lower case, and a value that is no number
  // stays untouched. "1,5" is rounded to 2 even with an increment of 0.
  const Case cases[] = {
      {"pagina.asp?ano=2020&visao=1", 1, "pagina.asp?ano=2020&visao=2"},
      {"pagina.asp?ano=2020&visao=1", -1, "pagina.asp?ano=2020&"},
      {"a=1&visao=2&b=3", -2, "a=1&&b=3"},
      {"pagina.asp?Visao=1", 1, "pagina.asp?Visao=1"},
      {"pagina.asp?visao=1", -3, "pagina.asp?visao=-2"},
      {"pagina.asp&visao=1", 1, "pagina.asp=&visao=2"},
      {"pagina.asp?visao=1?x=9", 1, "pagina.asp?visao=2"},
      {"pagina.asp?visao=abc", 1, "pagina.asp?visao=abc"},
      {"pagina.asp?visao=", 1, "pagina.asp?visao="},
      {"pagina.asp?visao=1,5", 0, "pagina.asp?visao=2"},
      {"pagina.asp?a=1=2", 1, "pagina.asp?a=12="},
      {"pagina.asp?", 1, "pagina.asp?"},
      {"", 1, ""},
      {"p?visao=32766", 1, "p?visao=32767"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IncrementaVisao(c.url, c.incremento), c.want);
  }
  // A "visao" without "=" has no value to read. 32767 + 1 exceeds 16 bits, and 40000 does not fit
  // even before the addition.
  const std::pair<const char*, int> failing[] = {
      {"pagina.asp?visao", kErrSubscript},
      {"p?visao=32767", kErrOverflow},
      {"p?visao=40000", kErrOverflow},
  };
  for (const auto& [url, error] : failing) {
    SCOPED_TRACE(url);
    try {
      IncrementaVisao(url, 1);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), error);
    }
  }
}

TEST_P(ModBasico, MonthNamesAndLeadingZeros) {
  const char* const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  for (int16_t m = 1; m <= 12; ++m) EXPECT_EQ(RetornaNomeMes(m), names[m - 1]);
  // Numbers outside 1 to 12 give an empty name, not an error.
  for (int16_t m : {0, 13, -1, 32767}) EXPECT_EQ(RetornaNomeMes(m), "") << m;
  // A text of zeros alone ends up empty; no last zero is kept.
  const std::pair<const char*, const char*> zeros[] = {
      {"000123", "123"}, {"0", ""}, {"100", "100"}, {"", ""}, {"0000", ""}, {"00a1", "a1"},
  };
  for (const auto& [in, want] : zeros) EXPECT_EQ(RetiraZerosEsquerda(in), want) << in;
}

TEST(CalculaQuantidadePaginas, CountsPagesAtTheThreadsItemsPerPage) {
  set_items_per_page(50);
  // Partial pages round up, 51 items at 50 giving 2, and a negative count gives 0.
  const std::pair<int32_t, int32_t> fifty[] = {{0, 0}, {50, 1}, {51, 2}, {-5, 0}};
  for (const auto& [n, pages] : fifty) EXPECT_EQ(CalculaQuantidadePaginas(n), pages) << n;
  set_items_per_page(100);
  EXPECT_EQ(CalculaQuantidadePaginas(100), 1);
  EXPECT_EQ(CalculaQuantidadePaginas(101), 2);
  // INT32_MIN divided by -1 is 2147483648, one more than an int32_t can hold, so it has to be
  // reported as an overflow.
  set_items_per_page(-1);
  try {
    CalculaQuantidadePaginas(INT32_MIN);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrOverflow);
  }
}

TEST(CalculaQuantidadePaginas, AFreshThreadHasNoItemsPerPage) {
  set_items_per_page(100);
  int number = 0;
  int32_t seen = -1;
  std::thread([&] {
    seen = items_per_page();
    // The error is caught inside the thread, since an exception leaving a thread function ends the
    // program. The number is carried out through a captured variable and read after join.
    try {
      CalculaQuantidadePaginas(10);
    } catch (const Error& e) {
      number = e.number();
    }
  }).join();
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(number, kErrDivisionByZero);
  // The new thread started from 0 and left this thread's value alone.
  EXPECT_EQ(items_per_page(), 100);
}

}  // namespace
}  // namespace lumetra
