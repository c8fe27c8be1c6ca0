// The tender-process extracts of Lumetra.LCProcessos, after its list and
// sections: the year and the unit are accepted and not used.
#include "opendata/extract_members.h"
#include "platform/hosting/bind.h"
#include "procurement/lc_processos.h"

namespace lumetra {

namespace {

// Exposes the tender-process extract to the host as two methods of one class, with adapters that
// drop the unused arguments and forward the rest. The second method also takes a data kind, which
// the shared function checks before it runs the same extract.
std::string processes(LCProcessos& self, std::string exercicio, std::string dtInicial, std::string dtFinal,
                      std::string stCaminhoArquivo) {
  (void)exercicio;
  return extract_tender_processes(self, dtInicial, dtFinal, stCaminhoArquivo);
}

std::string processes_kind(LCProcessos& self, std::string exercicio, std::string dtInicial, std::string dtFinal,
                           std::string UnidadeGestora, std::string stCaminhoArquivo, std::string tpEsportacaoDados) {
  (void)exercicio;
  (void)UnidadeGestora;
  return extract_tender_processes_kind(self, dtInicial, dtFinal, stCaminhoArquivo, tpEsportacaoDados);
}

}  // namespace

LUMETRA_REGISTER(LCProcessos, 16101) {
  using hosting::arg;
  using hosting::opt;
  // One builder registers both methods, each closed by its own position.
  hosting::ClassBuilder<LCProcessos> b(info);
  b.method("RetornaDadosExportacaoBD", &processes,
           {arg("exercicio"), arg("dtInicial"), arg("dtFinal"), opt("stCaminhoArquivo", Variant(std::string()))})
      .at(22);
  // An omitted kind arrives as empty text, which is accepted like "1", so the call then yields the
  // same extract as the method above.
  b.method("RetornaDadosExportacaoBDLC", &processes_kind,
           {arg("exercicio"), arg("dtInicial"), arg("dtFinal"), arg("UnidadeGestora"),
            opt("stCaminhoArquivo", Variant(std::string())), opt("tpEsportacaoDados", Variant(std::string()))})
      .at(23);
}

}  // namespace lumetra
