// The open-data extracts of Lumetra.CPTransferencias (positions 16 and 17):
// financial transfers granted (kind 0) or received, and voluntary transfers
// received.
#include "opendata/extract_members.h"
#include "platform/hosting/bind.h"
#include "transfers/cp_transferencias.h"

namespace lumetra {

namespace {

// Gives two extract functions a form that the class builder can bind, a free function taking the
// object first; the registration at the end then ties each to its argument names and position.
std::string financial(CPTransferencias& self, int32_t tipo, std::string dtInicial, std::string dtFinal,
                      std::string stCaminhoArquivo) {
  return extract_financial_transfers(self, tipo, dtInicial, dtFinal, stCaminhoArquivo);
}

std::string voluntary(CPTransferencias& self, std::string dtInicial, std::string dtFinal, std::string UnidadeGestora,
                      std::string stCaminhoArquivo) {
  return extract_voluntary_transfers(self, dtInicial, dtFinal, UnidadeGestora, stCaminhoArquivo);
}

}  // namespace

LUMETRA_REGISTER(CPTransferencias, 16102) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<CPTransferencias> b(info);
  b.method("RetornaDadosExportacaoBD", &financial,
           {arg("tipo"), arg("dtInicial"), arg("dtFinal"), opt("stCaminhoArquivo", Variant(std::string()))})
      .at(16);
  // A call with only the two dates still reaches voluntary with four values, UnidadeGestora then
  // being the text "0" and not a number. The names listed here must keep the order of the
  // function's parameters.
  b.method("RetornaDadosExportacaoBDTransfVolRecebida", &voluntary,
           {arg("dtInicial"), arg("dtFinal"), opt("UnidadeGestora", Variant(std::string("0"))),
            opt("stCaminhoArquivo", Variant(std::string()))})
      .at(17);
}

}  // namespace lumetra
