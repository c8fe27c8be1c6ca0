// The class registry and late-bound dispatch.
#include "platform/hosting/registry.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/db/connection.h"

namespace lumetra::hosting {

namespace {

// Lower-cases byte by byte. The cast to unsigned char is needed because passing tolower a negative
// char is undefined behaviour.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Block {
  int order;
  void (*fill)(ClassInfo&);
};

// `mu` guards `pending` and the one-time build. The two lookup maps are filled during that build
// and then read without the lock.
struct Registry {
  std::mutex mu;
  std::map<std::string, std::vector<Block>> pending;  // by class name
  bool built = false;
  std::map<std::string, std::unique_ptr<ClassInfo>> by_progid;  // lower-case progid
  // Points into the ClassInfo objects that `by_progid` owns, so entries there must not be removed
  // or replaced while these are in use.
  std::unordered_map<std::type_index, const ClassInfo*> by_type;
};

Registry& registry() {
  // Constructed on the first call, so registrations made by static initialisers in other source
  // files find it ready whatever the initialisation order.
  static Registry r;
  return r;
}

Registry& built_registry() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  if (!r.built) {
    // Only blocks recorded before this point are merged: once `built` is set, later additions to
    // `pending` are not looked at.
    for (auto& [name, blocks] : r.pending) {
      auto info = std::make_unique<ClassInfo>();
      info->name = name;
      info->progid = "Lumetra." + name;
      // Blocks of equal order keep the order in which they were registered.
      std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.order < b.order; });
      for (const Block& b : blocks) b.fill(*info);
      // Positions decide the final order across blocks: members at 3 and 1 from one block and 2
      // from another end up 1, 2, 3.
      std::stable_sort(info->members.begin(), info->members.end(),
                       [](const MemberInfo& a, const MemberInfo& b) { return a.position < b.position; });
      // A type still at its void default means no block set one; such a class is found by progid
      // but not from an object. This must run before the next line moves `info` away; the raw
      // pointer stays valid because the move transfers only ownership.
      if (info->type != typeid(void)) r.by_type[info->type] = info.get();
      r.by_progid[lower(info->progid)] = std::move(info);
    }
    r.built = true;
  }
  return r;
}

std::string class_label(const Object& obj) {
  const ClassInfo* c = class_of(obj);
  return c ? c->name : "Object";
}

// The error shows the name as the caller spelled it, since there is no declared name to quote.
const MemberInfo& member_of(Object& obj, std::string_view name) {
  const ClassInfo* c = class_of(obj);
  const MemberInfo* m = c ? c->find(name) : nullptr;
  if (!m) {
    throw Error(kErrNoSuchMember, std::string(error_description(kErrNoSuchMember)) + ": " + class_label(obj) + "." +
                                      std::string(name));
  }
  return *m;
}

}  // namespace

const MemberInfo* ClassInfo::find(std::string_view n) const {
  for (const MemberInfo& m : members) {
    // The lengths must match first: std::equal reads as many characters from `n` as the member's
    // name has.
    if (m.name.size() == n.size() &&
        std::equal(m.name.begin(), m.name.end(), n.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return &m;
    }
  }
  return nullptr;
}

bool add_registration(const char* class_name, int order, void (*fill)(ClassInfo&)) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  r.pending[class_name].push_back(Block{order, fill});
  return true;
}

const ClassInfo* find_class(std::string_view progid) {
  Registry& r = built_registry();
  auto it = r.by_progid.find(lower(progid));
  return it == r.by_progid.end() ? nullptr : it->second.get();
}

const ClassInfo* class_of(const Object& obj) {
  Registry& r = built_registry();
  // Matches the exact type only; base classes are not tried.
  auto it = r.by_type.find(typeid(obj));
  return it == r.by_type.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> all_classes() {
  Registry& r = built_registry();
  std::vector<const ClassInfo*> out;
  for (auto& [k, v] : r.by_progid) out.push_back(v.get());
  // The map is ordered by lower-case progid, so the list is sorted again by name, where case
  // counts.
  std::sort(out.begin(), out.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->name < b->name; });
  return out;
}

ObjectRef create(std::string_view progid) {
  const ClassInfo* c = find_class(progid);
  // A class that is registered but not creatable gives the same error as an unknown one.
  if (!c || !c->creatable) {
    throw Error(kErrCannotCreateObject,
                std::string(error_description(kErrCannotCreateObject)) + ": " + std::string(progid));
  }
  return c->create();
}

Variant get_property(Object& obj, std::string_view name) {
  const MemberInfo& m = member_of(obj, name);
  // A method read as a property is called with no arguments, so a required parameter raises the
  // argument-not-optional error.
  if (m.kind != MemberInfo::Kind::Property) {
    std::vector<Variant> none;
    return call(obj, name, none);
  }
  return m.get(obj);
}

void set_property(Object& obj, std::string_view name, const Variant& value) {
  const MemberInfo& m = member_of(obj, name);
  // Methods and read-only properties are refused with the same error.
  if (m.kind != MemberInfo::Kind::Property || !m.set) {
    throw Error(kErrWrongArgumentCount, std::string(error_description(kErrWrongArgumentCount)) + ": " +
                                            class_label(obj) + "." + m.name);
  }
  m.set(obj, convert_to(value, m.type));
}

Variant call(Object& obj, std::string_view name, std::vector<Variant>& args, bool take) {
  const MemberInfo& m = member_of(obj, name);
  if (m.kind == MemberInfo::Kind::Property) {
    if (!args.empty()) {
      throw Error(kErrWrongArgumentCount, std::string(error_description(kErrWrongArgumentCount)) + ": " +
                                              class_label(obj) + "." + m.name);
    }
    return m.get(obj);
  }
  // Besides rejecting surplus arguments, this keeps `m.params[i]` in range in the write-back loop
  // at the end.
  if (args.size() > m.params.size()) {
    throw Error(kErrWrongArgumentCount, std::string(error_description(kErrWrongArgumentCount)) + ": " +
                                            class_label(obj) + "." + m.name);
  }
  // Ends up with one value per declared parameter, whatever the caller passed. With three
  // parameters, the last optional, and two arguments, it holds three values and the write-back
  // loop visits only the first two.
  std::vector<Variant> converted;
  converted.reserve(m.params.size());
  for (size_t i = 0; i < m.params.size(); ++i) {
    const ParamInfo& p = m.params[i];
    if (i < args.size()) {
      // Only a value that is already text for a by-value text parameter can be moved; anything
      // else goes through convert_to.
      if (take && !p.by_ref && p.type == VarType::String && args[i].is_string()) {
        converted.push_back(std::move(args[i]));
      } else {
        converted.push_back(convert_to(args[i], p.type));
      }
    } else if (p.optional) {
      converted.push_back(convert_to(p.default_value, p.type));
    } else {
      throw Error(kErrArgumentNotOptional, std::string(error_description(kErrArgumentNotOptional)) + ": " +
                                               class_label(obj) + "." + m.name + " (" + p.name + ")");
    }
  }
  // One call of the host is one span of shared reads: the reads of its
  // statements share a transaction that ends with the call.
  db::ReadSpan reads;
  Variant result = m.invoke(obj, converted);
  // Reached only if the method returns, so an exception leaves by-reference arguments without
  // write-back. The caller receives the converted value even when the method did not change it; a
  // parameter filled from its default has no slot to write to.
  for (size_t i = 0; i < args.size(); ++i) {
    if (m.params[i].by_ref) args[i] = std::move(converted[i]);
  }
  return result;
}

}  // namespace lumetra::hosting
