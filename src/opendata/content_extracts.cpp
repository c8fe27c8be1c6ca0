// The portal-content extracts of Lumetra.Funcoes (positions 68 and 69): the
// organisation structure and the frequently asked questions. The procedures
// return the whole document in as many rows as they need, so the rows are
// joined as they come, with no root and no re-indenting; the archive goes
// into the module application path.
#include "opendata/extract.h"
#include "platform/hosting/bind.h"
#include "services/funcoes.h"
#include "services/temp_files.h"

namespace lumetra {

namespace {

const ExtractSpec kContent{{{.rule = RowRule::AsIs}}, nullptr, /*indent=*/false, EmptyWhen::BlankBody};

std::string run_content(Funcoes& self, ExtractStatement st, const char* entry, const char* archive) {
  try {
    self.strSQL = st.sql;
    ExtractCall call{{std::move(st)}, entry, archive, module_application_path()};
    return run_extract(self.conexao(), self.strConn, self.strData, kContent, call);
  } catch (...) {
    return extract_error_text();
  }
}

std::string RetornaDadosExportacaoEstruturaOrganizacional(Funcoes& self, int16_t iPossui_E_Sic) {
  return run_content(self, {"exec up_ESTRUTURA_ORGANIZACIONAL @PossuiESIC = ?", {Variant(iPossui_E_Sic)}},
                     "EstruturaOrganizacional.xml", "Estrutura Organizacional.zip");
}

std::string RetornaDadosExportacaoPerguntasFrequentes(Funcoes& self) {
  return run_content(self, {"exec up_PERGUNTAS_FREQUENTES", {}}, "PerguntasFrequentes.xml",
                     "Perguntas Frequentes.zip");
}

}  // namespace

LUMETRA_REGISTER(Funcoes, 16101) {
  using hosting::arg;
  hosting::ClassBuilder<Funcoes> b(info);
  b.method("RetornaDadosExportacaoEstruturaOrganizacional", &RetornaDadosExportacaoEstruturaOrganizacional,
           {arg("iPossui_E_Sic")})
      .at(68);
  b.method("RetornaDadosExportacaoPerguntasFrequentes", &RetornaDadosExportacaoPerguntasFrequentes).at(69);
}

}  // namespace lumetra
