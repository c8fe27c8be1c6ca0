// Late-bound dispatch through the class registry: creation by programmatic
// identifier, names without regard to case, arguments converted to their
// declared types, optional arguments, by-reference write-back, and errors
// that name what was not found.
#include "platform/hosting/bind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetra {
namespace {

// A class that exists only in this test program.
class Sonda : public Object {
 public:
  // Sixteen bits wide on purpose: the text "5" written through the property reads back as
  // int16_t{5}, so the tests can tell the declared type from the one the caller supplied.
  int16_t Numero = 0;
  std::string Rotulo = "inicial";

  // Both parameters are 16-bit, so an argument such as "40000", above 32767, is refused during
  // conversion and this body never runs.
  int16_t Soma(int16_t a, int16_t b) { return static_cast<int16_t>(a + b); }
  // Changes its argument and returns the same number, so one call shows both the result and the
  // write-back.
  int32_t Dobra(int32_t& x) {
    x *= 2;
    return x;
  }
  std::string Saudacao(std::string nome, std::string prefixo) { return prefixo + ", " + nome; }
  // Taking a Variant means no conversion happens, so the returned type name shows what the
  // dispatcher passed: "Null" for an explicit null, "Empty" for an argument left out.
  std::string Tipo(Variant v) { return var_type_name(v.type()); }
  // Pairs a by-reference text with a const reference. The latter counts as by-value for the
  // dispatcher: it is emptied when the caller gives its texts up.
  int32_t Anexa(std::string& texto, const std::string& fim) {
    texto += fim;
    return static_cast<int32_t>(texto.size());
  }
};

LUMETRA_REGISTER(Sonda, 0) {
  using hosting::arg;
  using hosting::opt;
  // Argument names follow parameter order and show up in errors: leaving out the second argument
  // of Soma reports "Sonda.Soma (b)". An opt with a value passes that value when omitted; opt("v")
  // without one passes Empty.
  hosting::ClassBuilder<Sonda>(info)
      .creatable()
      .property("Numero", &Sonda::Numero)
      .property("Rotulo", &Sonda::Rotulo)
      .method("Soma", &Sonda::Soma, {arg("a"), arg("b")})
      .method("Dobra", &Sonda::Dobra, {arg("x")})
      .method("Saudacao", &Sonda::Saudacao, {arg("nome"), opt("prefixo", Variant("Olá"))})
      .method("Tipo", &Sonda::Tipo, {opt("v")})
      .method("Anexa", &Sonda::Anexa, {arg("texto"), arg("fim")});
}

// Runs `fn` and returns the error it raised (number 0 when none).
template <class Fn> Error error_of(Fn fn) {
  // Only Error is caught; an exception of another type escapes and fails the calling test.
  try {
    fn();
  } catch (const Error& e) {
    return e;
  }
  return Error(0, "");
}

TEST(Hosting, CreatesByProgrammaticIdentifierInAnyCase) {
  ObjectRef o = hosting::create("lumetra.SONDA");
  ASSERT_TRUE(o);
  EXPECT_NE(dynamic_cast<Sonda*>(o.get()), nullptr);
  const hosting::ClassInfo* c = hosting::find_class("Lumetra.Sonda");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->progid, "Lumetra.Sonda");
  // Compares addresses: the object and the lookup by name must lead to the same ClassInfo, not to
  // equal copies.
  EXPECT_EQ(hosting::class_of(*o), c);
}

TEST(Hosting, ConvertsArgumentsToTheirDeclaredTypes) {
  ObjectRef o = hosting::create("Lumetra.Sonda");
  // A text and a double both become int16_t, so 3 + 4 gives 7, and the result carries the method's
  // declared return type.
  std::vector<Variant> args{Variant("3"), Variant(4.0)};
  EXPECT_EQ(hosting::call(*o, "sOmA", args), Variant(int16_t{7}));
  args = {Variant("abc"), Variant(int16_t{1})};
  EXPECT_EQ(error_of([&] { hosting::call(*o, "Soma", args); }).number(), kErrTypeMismatch);
  // Readable as a number but out of range for int16_t, hence overflow, where "abc" above gives a
  // type mismatch.
  args = {Variant("40000"), Variant(int16_t{1})};
  EXPECT_EQ(error_of([&] { hosting::call(*o, "Soma", args); }).number(), kErrOverflow);
  args = {Variant::null()};
  EXPECT_EQ(error_of([&] { hosting::call(*o, "Saudacao", args); }).number(), kErrInvalidNull);
  args = {Variant::null()};
  EXPECT_EQ(hosting::call(*o, "Tipo", args), Variant("Null"));  // a Variant takes anything
}

TEST(Hosting, OptionalArgumentsTakeTheirDefaults) {
  ObjectRef o = hosting::create("Lumetra.Sonda");
  std::vector<Variant> args{Variant("Ana")};
  EXPECT_EQ(hosting::call(*o, "Saudacao", args), Variant("Olá, Ana"));
  args = {Variant("Ana"), Variant("Oi")};
  EXPECT_EQ(hosting::call(*o, "Saudacao", args), Variant("Oi, Ana"));
  args = {};
  EXPECT_EQ(hosting::call(*o, "Tipo", args), Variant("Empty"));
}

TEST(Hosting, WritesByReferenceArgumentsBack) {
  ObjectRef o = hosting::create("Lumetra.Sonda");
  // The text "21" is converted to 21 and doubled; the slot then holds the integer 42, not a text.
  std::vector<Variant> args{Variant("21")};
  EXPECT_EQ(hosting::call(*o, "Dobra", args), Variant(int32_t{42}));
  EXPECT_EQ(args[0], Variant(int32_t{42}));
  // By-value arguments stay as the caller gave them.
  args = {Variant("3"), Variant("4")};
  hosting::call(*o, "Soma", args);
  EXPECT_EQ(args[0], Variant("3"));
}

// A caller that gives its texts up (the C interface) has the by-value ones
// moved into the call, left empty; by-reference ones are written back, and
// a value of another type is converted as ever.
TEST(Hosting, TakenTextsMoveIntoTheCall) {
  ObjectRef o = hosting::create("Lumetra.Sonda");
  const std::string page(1 << 20, 'x');
  std::vector<Variant> args{Variant(page), Variant("!")};
  // The last argument, true, gives the texts up. One character joins the 1,048,576 of the page, so
  // the returned size is 1,048,577.
  EXPECT_EQ(hosting::call(*o, "Anexa", args, true), Variant(int32_t((1 << 20) + 1)));
  EXPECT_EQ(args[0], Variant(page + "!"));
  EXPECT_EQ(args[1], Variant(""));
  // Both parameters are by-value texts, yet only the page is moved out. The number 7 is converted
  // to "7" for the call and its slot keeps the integer.
  args = {Variant(page), Variant(int16_t{7})};
  EXPECT_EQ(hosting::call(*o, "Saudacao", args, true), Variant("7, " + page));
  EXPECT_EQ(args[0], Variant(""));
  EXPECT_EQ(args[1], Variant(int16_t{7}));
}

TEST(Hosting, PropertiesReadAndWriteWithConversion) {
  ObjectRef o = hosting::create("Lumetra.Sonda");
  EXPECT_EQ(hosting::get_property(*o, "rotulo"), Variant("inicial"));
  hosting::set_property(*o, "NUMERO", Variant("5"));
  EXPECT_EQ(hosting::get_property(*o, "Numero"), Variant(int16_t{5}));
  EXPECT_EQ(error_of([&] { hosting::set_property(*o, "Numero", Variant("cinco")); }).number(), kErrTypeMismatch);
  std::vector<Variant> none;
  // Calling a property with no arguments reads it. The value is still 5, so the failed write of
  // "cinco" changed nothing.
  EXPECT_EQ(hosting::call(*o, "Numero", none), Variant(int16_t{5}));
}

TEST(Hosting, ErrorsNameWhatWasNotFound) {
  ObjectRef o = hosting::create("Lumetra.Sonda");
  struct Case {
    Error error;
    int number;
    const char* named;
  };
  std::vector<Variant> three{Variant(1), Variant(2), Variant(3)};
  std::vector<Variant> none;
  std::vector<Variant> one{Variant(1)};
  // Each error is captured while the table is built, so the loop only compares. Too many arguments
  // is a wrong count, while too few names the missing parameter. Assigning to a method, or calling
  // a property with an argument, is also a wrong count.
  const Case cases[] = {
      {error_of([] { hosting::create("Lumetra.Nada"); }), kErrCannotCreateObject, "Lumetra.Nada"},
      {error_of([&] { hosting::call(*o, "Voa", none); }), kErrNoSuchMember, "Sonda.Voa"},
      {error_of([&] { hosting::get_property(*o, "Asa"); }), kErrNoSuchMember, "Sonda.Asa"},
      {error_of([&] { hosting::call(*o, "Soma", three); }), kErrWrongArgumentCount, "Sonda.Soma"},
      {error_of([&] { hosting::call(*o, "Soma", one); }), kErrArgumentNotOptional, "Sonda.Soma (b)"},
      {error_of([&] { hosting::set_property(*o, "Soma", Variant(1)); }), kErrWrongArgumentCount, "Sonda.Soma"},
      {error_of([&] { hosting::call(*o, "Numero", one); }), kErrWrongArgumentCount, "Sonda.Numero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    EXPECT_EQ(c.error.number(), c.number);
    EXPECT_NE(c.error.description().find(c.named), std::string::npos) << c.error.description();
  }
}

TEST(Hosting, MembersKeepInterfaceOrder) {
  const hosting::ClassInfo* c = hosting::find_class("Lumetra.Funcoes");
  ASSERT_NE(c, nullptr);
  int last = 0;
  for (const auto& m : c->members) {
    // Strictly greater, starting from 0: positions begin at 1 or later and never repeat, though
    // gaps are allowed.
    EXPECT_GT(m.position, last) << m.name;
    last = m.position;
  }
  ASSERT_NE(c->find("strconn"), nullptr);
  EXPECT_EQ(c->find("strConn")->position, 1);
  EXPECT_EQ(c->find("trataParametrosString")->position, 23);
}

}  // namespace
}  // namespace lumetra
