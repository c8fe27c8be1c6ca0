// The Funcoes object as the host meets it: its public variables with their
// initial values, and the parameter cleaner.
#include "services/funcoes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

// Checks the Funcoes object through the host's access by name: the values its public variables
// start with, and a cleaner that returns changed text without touching its argument.
TEST(Funcoes, PublicVariablesStartAsTheHostExpects) {
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  const std::pair<const char*, Variant> initial[] = {
      {"strConn", Variant("")},           {"strData", Variant("")},
      {"strSQL", Variant("")},            {"CP_id_UtilizaFonteRecurso", Variant(int16_t{0})},
      {"CP_id_UsaDepartamento", Variant("N")}, {"CP_ds_Departamento", Variant("")},
      {"LC_sg_UF", Variant("")},          {"CP_UFPrefeitura", Variant("")},
      {"caminhoAplicacao", Variant("")},
  };
  for (const auto& [name, value] : initial) EXPECT_EQ(hosting::get_property(*f, name), value) << name;
  // The name is set in small letters and read back in mixed case, so the look-up must ignore case.
  hosting::set_property(*f, "cp_id_usadepartamento", Variant("S"));
  EXPECT_EQ(hosting::get_property(*f, "CP_id_UsaDepartamento"), Variant("S"));
}

TEST(Funcoes, TrataParametrosStringDoublesApostrophes) {
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  // Each apostrophe is doubled without regard to its neighbours, so two that already stand as a
  // pair become four.
  const std::pair<const char*, const char*> cases[] = {
      {"O'Brien", "O''Brien"}, {"''", "''''"}, {"sem apóstrofo", "sem apóstrofo"}, {"", ""}, {"'", "''"},
  };
  for (const auto& [in, want] : cases) {
    // Kept in a variable so that a write to the argument would be seen below.
    std::vector<Variant> args{Variant(in)};
    EXPECT_EQ(hosting::call(*f, "trataParametrosString", args), Variant(want)) << in;
    EXPECT_EQ(args[0], Variant(in)) << "the caller's variable changed";
  }
}

}  // namespace
}  // namespace lumetra
