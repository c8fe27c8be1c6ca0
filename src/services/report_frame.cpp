// The shared pieces of the report frames (see report_frame.h).
#include "services/report_frame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// Only the name of each element is read, so one template serves Pair and Parameter. There is one
// marker per element, in vector order, and run_procedure must collect its values in that same
// order.
template <class P> std::string call_text(std::string_view procedure, const std::vector<P>& parameters) {
  std::string sql = "exec ";
  sql += procedure;
  for (size_t i = 0; i < parameters.size(); ++i) {
    sql += i == 0 ? " " : ", ";
    // The pointer is tested before its first character, so a null name and "" both leave a bare
    // marker.
    if (parameters[i].name && *parameters[i].name) {
      sql += parameters[i].name;
      sql += " = ";
    }
    sql += '?';
  }
  return sql;
}

}  // namespace

std::string statement_text(std::string_view procedure, const std::vector<Pair>& parameters) {
  return call_text(procedure, parameters);
}

std::string statement_text(std::string_view procedure, const std::vector<Parameter>& parameters) {
  return call_text(procedure, parameters);
}

db::RecordsetRef run_procedure(ReportObject& report, std::string_view procedure,
                               const std::vector<Parameter>& parameters) {
  // Set before the run, so strSQL holds this call's text even when the execution raises.
  report.strSQL = statement_text(procedure, parameters);
  std::vector<Variant> values;
  values.reserve(parameters.size());
  for (const Parameter& p : parameters) values.push_back(p.value);
  return executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(), values);
}

db::RecordsetRef run_procedure(ReportObject& report, std::string_view procedure, const std::vector<Pair>& parameters) {
  report.strSQL = statement_text(procedure, parameters);
  std::vector<Variant> values;
  values.reserve(parameters.size());
  for (const Pair& p : parameters) values.emplace_back(p.value);
  return executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(), values);
}

db::RecordsetRef run_positional(ReportObject& report, std::string_view procedure, const std::vector<Variant>& values) {
  std::string sql = "exec ";
  sql += procedure;
  // Three values give "exec NAME ?, ?, ?"; an empty vector leaves "exec NAME" alone.
  for (size_t i = 0; i < values.size(); ++i) sql += i == 0 ? " ?" : ", ?";
  return executeCommandWithIsolationLevelSNAPSHOT(sql, report.conexao(), values);
}

void append_link_pairs(std::string& link, std::string& own, const std::vector<Pair>& pairs) {
  for (const Pair& p : pairs) {
    // The key is written unencoded, so it must already carry its own separators, as "&ano=" does.
    link += p.name;
    link += url_value(p.value);
    own += p.name;
  }
}

size_t field_position(const db::Recordset& rs, std::string_view name) {
  // std::tolower is undefined for negative values, which bytes above 0x7F become where char is
  // signed; hence the casts.
  auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
  for (size_t i = 0; i < rs.field_count(); ++i) {
    const std::string& f = rs.field_name(i);
    // The sizes must match first, since std::equal reads f.size() characters from `name`. With
    // duplicate field names the first position wins.
    if (f.size() == name.size() && std::equal(f.begin(), f.end(), name.begin(), same)) return i;
  }
  throw Error(kErrDbNoField);
}

std::string two_digits(const Variant& v) {
  if (v.is_null()) return "";
  if (!is_numeric(v)) return TrataNulo(v);
  char buf[32];
  // 5 gives "05" and 123 stays "123"; a minus sign counts towards the width, so -5 gives "-5".
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(to_int64(v)));
  return buf;
}

std::string first_characters(const std::string& s, size_t n) {
  size_t end = 0;
  for (size_t count = 0; end < s.size() && count < n; ++count) {
    // Steps over a character's first byte, then its continuation bytes (10xxxxxx), so the cut
    // never splits a well-formed character: "ação" with n = 2 ends at byte 3, after the two-byte
    // "ç".
    do ++end;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80);
  }
  return s.substr(0, end);
}

}  // namespace lumetra
