// ClassBuilder turns C++ members into the registry's late-bound description:
// the declared type of each argument and property comes from its C++ type,
// a non-const reference argument is by reference, and defaults are given with
// opt(). Supported types: std::string, int16_t, int32_t, int64_t, double,
// bool, Currency, Decimal, Date, Variant, and std::shared_ptr of an Object.
#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/hosting/registry.h"

namespace lumetra::hosting {

// How an argument is declared: its name and, when optional, its default.
struct Param {
  std::string name;
  bool optional = false;
  Variant default_value;
};
inline Param arg(std::string name) { return Param{std::move(name), false, Variant()}; }
inline Param opt(std::string name, Variant def = Variant()) { return Param{std::move(name), true, std::move(def)}; }

template <class T> struct TypeOf;
template <> struct TypeOf<std::string> { static constexpr VarType value = VarType::String; };
template <> struct TypeOf<int16_t> { static constexpr VarType value = VarType::Integer; };
template <> struct TypeOf<int32_t> { static constexpr VarType value = VarType::Long; };
template <> struct TypeOf<int64_t> { static constexpr VarType value = VarType::LongLong; };
template <> struct TypeOf<double> { static constexpr VarType value = VarType::Double; };
template <> struct TypeOf<bool> { static constexpr VarType value = VarType::Boolean; };
template <> struct TypeOf<Currency> { static constexpr VarType value = VarType::Currency; };
template <> struct TypeOf<Decimal> { static constexpr VarType value = VarType::Decimal; };
template <> struct TypeOf<Date> { static constexpr VarType value = VarType::Date; };
template <> struct TypeOf<Variant> { static constexpr VarType value = VarType::Variant; };
template <class T> struct TypeOf<std::shared_ptr<T>> { static constexpr VarType value = VarType::Object; };
template <> struct TypeOf<void> { static constexpr VarType value = VarType::Empty; };

// A Variant already converted to the declared type, as a C++ value.
template <class T> T from_variant(const Variant& v) {
  if constexpr (std::is_same_v<T, Variant>) {
    return v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string() ? v.str() : to_text(v);
  } else if constexpr (std::is_same_v<T, int16_t>) {
    return to_int16(v);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return to_int32(v);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return to_int64(v);
  } else if constexpr (std::is_same_v<T, double>) {
    return to_double(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return to_bool(v);
  } else if constexpr (std::is_same_v<T, Currency>) {
    return to_currency(v);
  } else if constexpr (std::is_same_v<T, Decimal>) {
    return to_decimal(v);
  } else if constexpr (std::is_same_v<T, Date>) {
    return to_date(v);
  } else {  // std::shared_ptr<U>
    using U = typename T::element_type;
    if (v.is_empty()) return nullptr;
    if (!v.is_object()) throw Error(kErrTypeMismatch);
    if (!v.obj()) return nullptr;
    auto p = std::dynamic_pointer_cast<U>(v.obj());
    if (!p) throw Error(kErrTypeMismatch);
    return p;
  }
}

// The same for an argument the call owns: a text is moved out, not copied.
template <class T> T take_from_variant(Variant& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string() ? v.release_str() : to_text(v);
  } else {
    return from_variant<T>(v);
  }
}

template <class T> Variant to_variant(T&& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, Variant>) {
    return std::forward<T>(value);
  } else if constexpr (requires { typename D::element_type; }) {
    return Variant(std::static_pointer_cast<Object>(value));
  } else {
    return Variant(std::forward<T>(value));
  }
}

namespace detail {

template <class A> constexpr bool is_by_ref = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class A> using Stored = std::remove_cvref_t<A>;

template <class C, class R, class... A, class Fn, size_t... I>
Variant invoke_with(Fn& fn, Object& self, std::vector<Variant>& args, std::index_sequence<I...>) {
  // `args` are the call's own converted values: by-reference ones are
  // written back below, the others are not read again.
  std::tuple<Stored<A>...> values{take_from_variant<Stored<A>>(args[I])...};
  C& obj = static_cast<C&>(self);
  Variant result;
  if constexpr (std::is_void_v<R>) {
    std::invoke(fn, obj, std::get<I>(values)...);
  } else {
    result = to_variant(std::invoke(fn, obj, std::get<I>(values)...));
  }
  // Write back what the member may have changed.
  ((is_by_ref<A> ? (void)(args[I] = to_variant(std::get<I>(values))) : (void)0), ...);
  return result;
}

}  // namespace detail

template <class C> class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Lets the host create the class by programmatic identifier.
  ClassBuilder& creatable() {
    info_.creatable = true;
    info_.create = [] { return std::static_pointer_cast<Object>(std::make_shared<C>()); };
    info_.type = typeid(C);
    return *this;
  }
  // Describes a class the host only receives (as a result), never creates.
  ClassBuilder& returned_only() {
    info_.type = typeid(C);
    return *this;
  }

  // A read-write property over a public data member.
  template <class T> ClassBuilder& property(const char* name, T C::*field) {
    MemberInfo m;
    m.kind = MemberInfo::Kind::Property;
    m.name = name;
    m.type = TypeOf<T>::value;
    m.get = [field](Object& o) { return to_variant(T(static_cast<C&>(o).*field)); };
    m.set = [field](Object& o, const Variant& v) { static_cast<C&>(o).*field = from_variant<T>(v); };
    return add(std::move(m));
  }

  // A property with its own accessors; `set` may be nullptr for read-only.
  template <class T> ClassBuilder& property(const char* name, T (C::*get)() const, void (C::*set)(T)) {
    MemberInfo m;
    m.kind = MemberInfo::Kind::Property;
    m.name = name;
    m.type = TypeOf<std::remove_cvref_t<T>>::value;
    m.get = [get](Object& o) { return to_variant((static_cast<C&>(o).*get)()); };
    if (set) m.set = [set](Object& o, const Variant& v) { (static_cast<C&>(o).*set)(from_variant<std::remove_cvref_t<T>>(v)); };
    return add(std::move(m));
  }

  // A method: a member function of C, or a free function taking C& first.
  template <class R, class... A> ClassBuilder& method(const char* name, R (C::*fn)(A...), std::vector<Param> params = {}) {
    return add_method<R, A...>(name, fn, std::move(params));
  }
  template <class R, class... A> ClassBuilder& method(const char* name, R (*fn)(C&, A...), std::vector<Param> params = {}) {
    return add_method<R, A...>(name, fn, std::move(params));
  }

  // Sets the interface position of the member added last.
  ClassBuilder& at(int position) {
    info_.members.back().position = position;
    return *this;
  }

 private:
  ClassBuilder& add(MemberInfo m) {
    m.position = info_.members.empty() ? 1 : info_.members.back().position + 1;
    info_.members.push_back(std::move(m));
    return *this;
  }

  template <class R, class... A, class Fn> ClassBuilder& add_method(const char* name, Fn fn, std::vector<Param> params) {
    constexpr size_t n = sizeof...(A);
    if (params.size() < n) {
      for (size_t i = params.size(); i < n; ++i) params.push_back(arg("arg" + std::to_string(i + 1)));
    }
    MemberInfo m;
    m.kind = MemberInfo::Kind::Method;
    m.name = name;
    m.type = TypeOf<std::remove_cvref_t<R>>::value;
    VarType types[] = {TypeOf<detail::Stored<A>>::value..., VarType::Empty};
    bool refs[] = {detail::is_by_ref<A>..., false};
    for (size_t i = 0; i < n; ++i) {
      ParamInfo p;
      p.name = params[i].name;
      p.type = types[i];
      p.optional = params[i].optional;
      p.default_value = params[i].default_value;
      p.by_ref = refs[i];
      m.params.push_back(std::move(p));
    }
    m.invoke = [fn](Object& self, std::vector<Variant>& args) mutable {
      return detail::invoke_with<C, R, A...>(fn, self, args, std::index_sequence_for<A...>{});
    };
    return add(std::move(m));
  }

  ClassInfo& info_;
};

}  // namespace lumetra::hosting
