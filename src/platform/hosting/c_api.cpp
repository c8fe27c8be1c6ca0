// The C interface over the registry: handles for objects, variants with
// C-owned texts, and the last error per thread. A long text (a report page)
// goes to the host without a copy: the library keeps the string, lends its
// bytes, and when the host frees them keeps the buffer for the thread's next
// page (platform/text/page_buffer.h) instead of mapping a fresh one.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "lumetra/lumetra.h"
#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "platform/text/page_buffer.h"
#include "platform/variant/number_text.h"

struct lumetra_object {
  lumetra::ObjectRef ref;
};

namespace {

thread_local int32_t t_error_number = 0;
thread_local std::string t_error_description;

char* dup(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// The long texts lent to hosts, by the address of their bytes. Never
// destroyed, so a host thread that frees a text late in the process's exit
// still finds it.
struct Lent {
  std::mutex mutex;
  std::unordered_map<const char*, std::string> texts;
};
Lent& lent() {
  static Lent* l = new Lent;
  return *l;
}

// The text of a result for the host: a long one lent, a short one copied.
char* to_host(std::string&& s) {
  if (s.size() < lumetra::page_buffer::kWorthKeeping) return dup(s);
  Lent& l = lent();
  std::lock_guard<std::mutex> lock(l.mutex);
  char* p = s.data();
  l.texts.emplace(p, std::move(s));
  return p;
}

// Frees a text given to the host; a lent one's buffer is given back.
void free_host_text(char* p) {
  if (!p) return;
  std::string text;
  {
    Lent& l = lent();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto it = l.texts.find(p);
    if (it == l.texts.end()) {
      std::free(p);
      return;
    }
    text = std::move(it->second);
    l.texts.erase(it);
  }
  lumetra::page_buffer::give_back(std::move(text));
}

void clear_error() {
  t_error_number = 0;
  t_error_description.clear();
}

int32_t fail(int32_t number, const std::string& description) {
  t_error_number = number;
  t_error_description = description;
  return number;
}

lumetra::Variant from_c(const lumetra_variant& v) {
  using namespace lumetra;
  switch (v.type) {
    case LUMETRA_EMPTY: return Variant();
    case LUMETRA_NULL: return Variant::null();
    case LUMETRA_INTEGER: return Variant(to_int16(Variant(static_cast<int64_t>(v.i))));
    case LUMETRA_LONG: return Variant(to_int32(Variant(static_cast<int64_t>(v.i))));
    case LUMETRA_LONGLONG: return Variant(static_cast<int64_t>(v.i));
    case LUMETRA_DOUBLE: return Variant(v.d);
    case LUMETRA_CURRENCY: return Variant(Currency{v.i});
    case LUMETRA_DATE: return Variant(Date{v.d});
    case LUMETRA_BOOLEAN: return Variant(v.i != 0);
    case LUMETRA_STRING: return Variant(std::string(v.s ? v.s : ""));
    case LUMETRA_DECIMAL: return Variant(to_decimal(Variant(std::string(v.s ? v.s : "0"))));
    case LUMETRA_OBJECT: return v.o ? Variant(v.o->ref) : Variant();
    default: throw Error(kErrTypeMismatch);
  }
}

lumetra_variant to_c(lumetra::Variant&& v) {
  using namespace lumetra;
  lumetra_variant out{};
  out.type = static_cast<int32_t>(v.type());
  switch (v.type()) {
    case VarType::Integer: out.i = v.get<int16_t>(); break;
    case VarType::Long: out.i = v.get<int32_t>(); break;
    case VarType::LongLong: out.i = v.get<int64_t>(); break;
    case VarType::Double: out.d = v.get<double>(); break;
    case VarType::Currency: out.i = v.get<Currency>().scaled; break;
    case VarType::Date: out.d = v.get<Date>().serial; break;
    case VarType::Boolean: out.i = v.get<bool>() ? 1 : 0; break;
    case VarType::String: out.s = to_host(v.release_str()); break;
    case VarType::Decimal: out.s = dup(decimal_text(v.get<Decimal>())); break;
    case VarType::Object:
      out.o = v.obj() ? new lumetra_object{v.obj()} : nullptr;
      if (!out.o) out.type = LUMETRA_EMPTY;
      break;
    default: break;
  }
  return out;
}

template <class Fn> int32_t guarded(Fn&& fn) {
  clear_error();
  try {
    fn();
    return 0;
  } catch (const lumetra::Error& e) {
    return fail(e.number(), e.description());
  } catch (const std::bad_alloc&) {
    return fail(lumetra::kErrOutOfMemory, lumetra::error_description(lumetra::kErrOutOfMemory));
  } catch (const std::exception& e) {
    return fail(lumetra::kErrInvalidCall, e.what());
  } catch (...) {
    return fail(lumetra::kErrInvalidCall, lumetra::error_description(lumetra::kErrInvalidCall));
  }
}

}  // namespace

extern "C" {

int32_t lumetra_create(const char* progid, lumetra_object** out) {
  if (!out) return guarded([] { throw lumetra::Error(lumetra::kErrInvalidCall); });
  *out = nullptr;
  return guarded([&] {
    lumetra::settings();  // a bad settings file fails the first creation, and every one after
    *out = new lumetra_object{lumetra::hosting::create(progid ? progid : "")};
  });
}

void lumetra_release(lumetra_object* obj) { delete obj; }

int32_t lumetra_get(lumetra_object* obj, const char* name, lumetra_variant* out) {
  if (!out) return guarded([] { throw lumetra::Error(lumetra::kErrInvalidCall); });
  *out = lumetra_variant{};
  return guarded([&] {
    if (!obj) throw lumetra::Error(lumetra::kErrObjectNotSet);
    *out = to_c(lumetra::hosting::get_property(*obj->ref, name ? name : ""));
  });
}

int32_t lumetra_set(lumetra_object* obj, const char* name, const lumetra_variant* value) {
  return guarded([&] {
    if (!obj) throw lumetra::Error(lumetra::kErrObjectNotSet);
    lumetra::hosting::set_property(*obj->ref, name ? name : "", value ? from_c(*value) : lumetra::Variant());
  });
}

int32_t lumetra_call(lumetra_object* obj, const char* name, lumetra_variant* args, int32_t nargs,
                     lumetra_variant* result) {
  if (result) *result = lumetra_variant{};
  return guarded([&] {
    if (!obj) throw lumetra::Error(lumetra::kErrObjectNotSet);
    if (nargs < 0 || (nargs > 0 && !args)) throw lumetra::Error(lumetra::kErrInvalidCall);
    std::vector<lumetra::Variant> in;
    for (int32_t i = 0; i < nargs; ++i) in.push_back(from_c(args[i]));
    // Only by-reference arguments can come back changed; what the host gave
    // for them is kept to tell. The others go into the call uncopied.
    const lumetra::hosting::ClassInfo* c = lumetra::hosting::class_of(*obj->ref);
    const lumetra::hosting::MemberInfo* m = c ? c->find(name ? name : "") : nullptr;
    auto by_ref = [m](int32_t i) {
      return m && m->kind == lumetra::hosting::MemberInfo::Kind::Method && size_t(i) < m->params.size() &&
             m->params[size_t(i)].by_ref;
    };
    std::vector<lumetra::Variant> before(in.size());
    for (int32_t i = 0; i < nargs; ++i) {
      if (by_ref(i)) before[size_t(i)] = in[size_t(i)];
    }
    lumetra::Variant r = lumetra::hosting::call(*obj->ref, name ? name : "", in, true);
    for (int32_t i = 0; i < nargs; ++i) {
      if (by_ref(i) && !(in[size_t(i)] == before[size_t(i)])) args[i] = to_c(std::move(in[size_t(i)]));
    }
    if (result) *result = to_c(std::move(r));
  });
}

void lumetra_variant_clear(lumetra_variant* v) {
  if (!v) return;
  if (v->type == LUMETRA_STRING || v->type == LUMETRA_DECIMAL) free_host_text(v->s);
  if (v->type == LUMETRA_OBJECT) delete v->o;
  *v = lumetra_variant{};
}

void lumetra_free(char* text) { free_host_text(text); }

int32_t lumetra_last_error_number(void) { return t_error_number; }
const char* lumetra_last_error_description(void) { return t_error_description.c_str(); }

}  // extern "C"
