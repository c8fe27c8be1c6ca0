// Component hosting: the registry of public classes, creation by programmatic
// identifier ("Lumetra.Funcoes") and late-bound dispatch by member name.
//
// Each public class describes itself once (see bind.h): properties and methods
// in interface order, with declared argument types, optional arguments with
// defaults and by-reference arguments. Dispatch converts the caller's Variants
// to the declared types as the host language would ("3" to a 16-bit integer is
// 3; "abc" is error 13) and writes by-reference arguments back.
//
// A class's description may be spread over several source files, each adding
// its own members with their interface positions; the registry merges them on
// first use. Registration only records function pointers, so nothing of the
// component runs while the library loads.
//
// Thread safety: the registry is built once, under a lock, and read-only after.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/variant/variant.h"

namespace lumetra::hosting {

struct ParamInfo {
  std::string name;
  VarType type = VarType::Variant;
  bool optional = false;
  Variant default_value;
  bool by_ref = false;
};

struct MemberInfo {
  enum class Kind { Property, Method };
  Kind kind = Kind::Method;
  std::string name;
  int position = 0;                      // interface order
  VarType type = VarType::Variant;       // property type, or method result
  std::vector<ParamInfo> params;         // methods only
  std::function<Variant(Object&, std::vector<Variant>&)> invoke;  // methods
  std::function<Variant(Object&)> get;                            // properties
  std::function<void(Object&, const Variant&)> set;               // properties; empty when read-only
};

struct ClassInfo {
  std::string name;    // "Funcoes"
  std::string progid;  // "Lumetra.Funcoes"
  bool creatable = false;
  std::function<ObjectRef()> create;
  std::type_index type = typeid(void);
  std::vector<MemberInfo> members;  // in interface order once built

  // The member named `name`, compared without regard to case; nullptr if none.
  const MemberInfo* find(std::string_view name) const;
};

// Adds a block of a class's description; `order` sorts blocks of one class.
bool add_registration(const char* class_name, int order, void (*fill)(ClassInfo&));

// The class registered under `progid` ("Lumetra.X", any case), or nullptr.
const ClassInfo* find_class(std::string_view progid);
// The class of a live object, or nullptr for an object of no public class.
const ClassInfo* class_of(const Object& obj);
// Every registered class, sorted by name.
std::vector<const ClassInfo*> all_classes();

// Creates an object by programmatic identifier. Error 429 naming it when no
// such class is registered.
ObjectRef create(std::string_view progid);

// Reads a property. Error 438 naming the member when there is none.
Variant get_property(Object& obj, std::string_view name);
// Writes a property, converting `value` to its declared type.
void set_property(Object& obj, std::string_view name, const Variant& value);
// Calls a method (or reads a property when `args` is empty). By-reference
// arguments are written back into `args`. With `take`, the texts given for
// the other text arguments are moved into the call instead of copied (a
// host's long report is not copied twice) and are left empty.
Variant call(Object& obj, std::string_view name, std::vector<Variant>& args, bool take = false);

}  // namespace lumetra::hosting

// Opens a block of a public class's description:
//   LUMETRA_REGISTER(Funcoes, 0) { ClassBuilder<Funcoes>(info).creatable() ... ; }
#define LUMETRA_REGISTER(Class, order) LUMETRA_REGISTER_IMPL(Class, order, __COUNTER__)
#define LUMETRA_REGISTER_IMPL(Class, order, n) LUMETRA_REGISTER_IMPL2(Class, order, n)
#define LUMETRA_REGISTER_IMPL2(Class, order, n)                                            \
  static void lumetra_fill_##n(::lumetra::hosting::ClassInfo& info);                      \
  [[maybe_unused]] static const bool lumetra_registered_##n =                              \
      ::lumetra::hosting::add_registration(#Class, order, &lumetra_fill_##n);              \
  static void lumetra_fill_##n([[maybe_unused]] ::lumetra::hosting::ClassInfo& info)
