// What the stand-in reads from a request before it calls the component: the
// query's values as a level's arguments, the navigation history's trail and
// the row that opened a level, and the request's cookies. These are plain
// text functions, with no component object and no page around them, so that
// a test or a fuzz target can call them on their own.
#pragma once

#include <string>

#include "tools/portal/pages.h"

namespace portal {

// The query's value of `key` (keys that differ in case are different keys),
// else `fallback`.
std::string value_of(const Query& q, const std::string& key, const std::string& fallback);
// An argument's value: the first of its keys the query has, else its fallback.
std::string value_of(const Query& q, const Arg& a);

// The first or last day of month `month` ("-1": January or December) of
// `year` as YYYYMMDD; a month that is not 1 to 12 passes as it is.
std::string month_bound(const std::string& year, const std::string& month, bool last);
// The competence year or month a career-plan link carries: "Todos" is every
// year ("0"), a month name its number, "YYYY/MM/DD" its year or month.
std::string period_value(const std::string& v, bool year);
// The value of `a` the visitor gave: the query's, else the one `a.chosen`
// derives from the query's year and months ("" when the query has no year
// of four digits), else its fallback. Before the conversions its flags name.
std::string given_value(const Query& q, const Arg& a);
// What `chosen` derives from the query's "ano", "mesinicial" and "mesfinal"
// (months 1 and 12 when absent, "-1" or no month); "" without a four-digit year.
std::string chosen_value(const Query& q, Chosen chosen);
// The value a level passes for `a` (the conversions its flags name); the
// history row and the entity's name are the caller's.
std::string arg_value(const Query& q, const Arg& a);

// %XX sequences of a query value decoded ("+" is a blank).
std::string decode_query_value(const std::string& s);

// The part of the visitor's history that leads to level `visao` of `report`
// on `database` with `query`: the leading entries whose links go down the
// same report and entity, up to the last whose link is this request (its
// page position and export kind aside); "" when none is.
std::string trail_for(const std::string& history, const Site& site, const Report& report,
                      const std::string& database, int visao, const Query& query);

// The cells of the trail's last entry, the row that opened this page,
// without the link it ends with; "" without a trail.
std::string history_row(const std::string& trail);

// The cookie `name` of a request's Cookie header, URL-decoded; "" when the
// header has none. The sign-in's user and token and the navigation history
// are read this way.
std::string cookie(const std::string& cookies, const std::string& name);

}  // namespace portal
