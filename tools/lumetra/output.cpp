// Result printing of the command-line host.
#include "tools/lumetra/output.h"

#include "platform/hosting/registry.h"

namespace lumetra::cli {

namespace {

std::string scalar_text(const Variant& v) {
  if (v.is_null() || v.is_empty()) return "";
  if (v.is_object()) return "";
  return to_text(v);
}

}  // namespace

std::string format_result(const Variant& v) {
  if (!v.is_object()) return scalar_text(v);
  if (!v.obj()) return "";
  Object& o = *v.obj();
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
