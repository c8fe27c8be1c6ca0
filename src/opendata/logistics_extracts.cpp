// The open-data extract members of Lumetra.Estoque, Lumetra.Patrimonio and
// Lumetra.Frotas, at their interface positions, over the extract members
// shared by the report classes. The year is the stock extract's alone.
#include "logistics/estoque.h"
#include "logistics/frotas.h"
#include "logistics/patrimonio.h"
#include "opendata/extract_members.h"
#include "platform/hosting/bind.h"

namespace lumetra {

namespace {

// Gives three report classes a host-callable RetornaDadosExportacaoBD, each through a small
// adapter that forwards to the shared extract function for its data. The registrations at the end
// tie each adapter to its class and interface position. All three use one parameter list, so the
// adapters have to keep the same five arguments in the same order.
std::string stock_extract_member(Estoque& self, std::string exercicio, std::string dtInicial, std::string dtFinal,
                                 std::string UnidadeGestora, std::string stCaminhoArquivo) {
  return extract_stock(self, exercicio, dtInicial, dtFinal, UnidadeGestora, stCaminhoArquivo);
}

// The year stays in the signature to match extract_params; here the two dates alone set the
// period.
std::string assets_extract_member(Patrimonio& self, std::string exercicio, std::string dtInicial, std::string dtFinal,
                                  std::string UnidadeGestora, std::string stCaminhoArquivo) {
  (void)exercicio;
  return extract_assets(self, dtInicial, dtFinal, UnidadeGestora, stCaminhoArquivo);
}

std::string fleet_extract_member(Frotas& self, std::string exercicio, std::string dtInicial, std::string dtFinal,
                                 std::string UnidadeGestora, std::string stCaminhoArquivo) {
  (void)exercicio;
  return extract_fleet(self, dtInicial, dtFinal, UnidadeGestora, stCaminhoArquivo);
}

// A change here alters the interface of all three classes. An omitted folder arrives as empty
// text, which extract_folder turns into the component's own folder.
std::vector<hosting::Param> extract_params() {
  return {hosting::arg("exercicio"), hosting::arg("dtInicial"), hosting::arg("dtFinal"), hosting::arg("UnidadeGestora"),
          hosting::opt("stCaminhoArquivo", Variant(std::string()))};
}

}  // namespace

LUMETRA_REGISTER(Estoque, 16101) {
  hosting::ClassBuilder<Estoque>(info).method("RetornaDadosExportacaoBD", &stock_extract_member, extract_params()).at(17);
}

// The position belongs to the class's interface, so it must stay put when methods are added.
LUMETRA_REGISTER(Patrimonio, 16101) {
  hosting::ClassBuilder<Patrimonio>(info)
      .method("RetornaDadosExportacaoBD", &assets_extract_member, extract_params())
      .at(9);
}

LUMETRA_REGISTER(Frotas, 16101) {
  hosting::ClassBuilder<Frotas>(info).method("RetornaDadosExportacaoBD", &fleet_extract_member, extract_params()).at(6);
}

}  // namespace lumetra
