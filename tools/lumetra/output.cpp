// Result printing of the command-line host.
#include "tools/lumetra/output.h"

#include "platform/db/recordset.h"
#include "platform/hosting/registry.h"

namespace lumetra::cli {

namespace {

std::string scalar_text(const Variant& v) {
  if (v.is_null() || v.is_empty()) return "";
  if (v.is_object()) return "";
  return to_text(v);
}

// A header line of field names, then one line per row; fields separated by
// tabs, Null as an empty field. A closed result prints nothing.
std::string recordset_text(const db::Recordset& rs) {
  if (!rs.is_open()) return "";
  std::string out;
  size_t n = rs.field_count();
  for (size_t c = 0; c < n; ++c) {
    if (c) out += '\t';
    out += rs.field_name(c);
  }
  for (size_t r = 0, rows = static_cast<size_t>(rs.RecordCount()); r < rows; ++r) {
    out += '\n';
    for (size_t c = 0; c < n; ++c) {
      if (c) out += '\t';
      out += scalar_text(rs.cell(r, c));
    }
  }
  return out;
}

}  // namespace

std::string format_result(const Variant& v) {
  if (!v.is_object()) return scalar_text(v);
  if (!v.obj()) return "";
  Object& o = *v.obj();
  if (auto* rs = dynamic_cast<db::Recordset*>(&o)) return recordset_text(*rs);
  if (const hosting::ClassInfo* c = hosting::class_of(o)) {
    std::string out;
    for (const hosting::MemberInfo& m : c->members) {
      if (m.kind != hosting::MemberInfo::Kind::Property) continue;
      if (!out.empty()) out += '\n';
      out += m.name + "=" + scalar_text(m.get(o));
    }
    return out;
  }
  return "";
}

}  // namespace lumetra::cli
