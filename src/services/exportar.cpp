// Funcoes.Exportar: the host's door to the export conversion. It adds
// nothing of its own; errors reach the host.
#include "core/exporta_arquivo.h"
#include "platform/hosting/bind.h"
#include "services/funcoes.h"

namespace lumetra {

namespace {

std::string Exportar(Funcoes&, const std::string& tabela, int16_t tipoArquivo, const std::string& nomeArquivo) {
  return ExportaArquivo(tabela, tipoArquivo, nomeArquivo);
}

}  // namespace

LUMETRA_REGISTER(Funcoes, 2102) {
  using hosting::arg;
  hosting::ClassBuilder<Funcoes>(info)
      .method("Exportar", &Exportar, {arg("tabela"), arg("tipoArquivo"), arg("nomeArquivo")})
      .at(119);
}

}  // namespace lumetra
