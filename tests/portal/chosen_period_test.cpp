// The visitor's chosen year and months become each report's own forms: a
// period from the first day of the first month to the last day of the last
// month, a competence month, the year. A value the query names itself wins;
// without a year of four digits the report keeps its own default.
#include <gtest/gtest.h>

#include "tools/portal/request.h"

namespace portal {
namespace {

Query query(std::initializer_list<std::pair<const std::string, std::string>> pairs) { return Query(pairs); }

TEST(ChosenPeriod, EachFormOfTheYearAndMonths) {
  struct Case {
    Query q;
    Chosen chosen;
    const char* expected;
  };
  const Case cases[] = {
      {query({{"ano", "2013"}, {"mesinicial", "1"}, {"mesfinal", "12"}}), Chosen::first_dmy, "01/01/2013"},
      {query({{"ano", "2013"}, {"mesinicial", "1"}, {"mesfinal", "12"}}), Chosen::last_dmy, "31/12/2013"},
      {query({{"ano", "2013"}, {"mesinicial", "3"}, {"mesfinal", "4"}}), Chosen::first_iso, "2013-03-01"},
      {query({{"ano", "2013"}, {"mesinicial", "3"}, {"mesfinal", "4"}}), Chosen::last_iso, "2013-04-30"},
      {query({{"ano", "2012"}, {"mesinicial", "02"}, {"mesfinal", "2"}}), Chosen::last_digits, "20120229"},
      {query({{"ano", "2013"}, {"mesinicial", "2"}, {"mesfinal", "2"}}), Chosen::last_digits, "20130228"},
      {query({{"ano", "2013"}, {"mesinicial", "11"}}), Chosen::first_digits, "20131101"},
      {query({{"ano", "2013"}, {"mesfinal", "5"}}), Chosen::last_month, "201305"},
      {query({{"ano", "2013"}, {"mesfinal", "11"}}), Chosen::last_month, "201311"},
      {query({{"ano", "2013"}}), Chosen::year, "2013"},
      // No month, the whole year ("-1") or no month at all: the whole year.
      {query({{"ano", "2013"}}), Chosen::last_dmy, "31/12/2013"},
      {query({{"ano", "2013"}, {"mesinicial", "-1"}, {"mesfinal", "-1"}}), Chosen::first_dmy, "01/01/2013"},
      {query({{"ano", "2013"}, {"mesinicial", "13"}, {"mesfinal", "abc"}}), Chosen::first_dmy, "01/01/2013"},
      {query({{"ano", "2013"}, {"mesinicial", "13"}, {"mesfinal", "abc"}}), Chosen::last_month, "201312"},
      // No year of four digits: nothing chosen.
      {query({{"mesinicial", "1"}}), Chosen::first_dmy, ""},
      {query({{"ano", "13"}}), Chosen::year, ""},
      {query({{"ano", "20130"}}), Chosen::year, ""},
      {query({{"ano", "2O13"}}), Chosen::year, ""},
      {query({{"ano", "2013"}}), Chosen::none, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosen_value(c.q, c.chosen), c.expected) << static_cast<int>(c.chosen);
  }
}

TEST(ChosenPeriod, TheQuerysOwnValueWinsAndNoYearKeepsTheDefault) {
  const Arg from = {.key = "dtini|datainicial", .fallback = "01/12/2014", .chosen = Chosen::first_dmy};
  EXPECT_EQ(given_value(query({{"ano", "2013"}, {"mesinicial", "2"}}), from), "01/02/2013");
  EXPECT_EQ(given_value(query({{"ano", "2013"}, {"datainicial", "05/05/2013"}}), from), "05/05/2013");
  EXPECT_EQ(given_value(query({{"ano", "2013"}, {"dtini", ""}}), from), "");
  EXPECT_EQ(given_value(query({}), from), "01/12/2014");
  EXPECT_EQ(given_value(query({{"ano", "x"}}), from), "01/12/2014");
  // An argument that takes no choice keeps its fallback.
  EXPECT_EQ(given_value(query({{"ano", "2013"}}), Arg{"anovigencia", "2021"}), "2021");
  // The conversions of its flags follow: a link's ISO date read as DD/MM/YYYY.
  const Arg iso = {.key = "dtDataInicial", .fallback = "", .iso_date = true, .chosen = Chosen::first_dmy};
  EXPECT_EQ(arg_value(query({{"ano", "2013"}, {"mesinicial", "4"}}), iso), "01/04/2013");
  EXPECT_EQ(arg_value(query({{"ano", "2013"}, {"dtDataInicial", "2012-06-30"}}), iso), "30/06/2012");
}

}  // namespace
}  // namespace portal
