// The screen-configuration doors of Funcoes. They are thin: their one piece
// of logic is which connection settings each hands to the document routines.
#include "services/screen_doors.h"

#include "core/aplicacao_xml.h"
#include "platform/hosting/bind.h"

namespace lumetra {

namespace {

// Assigns through a reference, so the thread's own settings change and nothing here puts the
// previous values back when the door returns.
void copy_settings(const Funcoes& f) {
  ModuleConnection& s = module_connection();
  s.server = f.strConn;
  s.database = f.strData;
}

}  // namespace

std::shared_ptr<Tela> BuscaTela(Funcoes& f, bool tela, const std::string& codigo) {
  // CarregaTela is handed only the kind and the code, so the settings have to be in place before
  // it runs.
  copy_settings(f);
  return std::make_shared<Tela>(CarregaTela(tela, codigo));
}

std::string BuscaTelaGenerico(Funcoes& f, bool tela, const std::string& codigo) {
  copy_settings(f);
  return CarregaTelaGenerico(tela, codigo);
}

std::string RetornaNiveisXML(Funcoes&, const std::string& sNatureza) {
  // The catch-all turns a failure into "", so the caller cannot tell it from an empty result. The
  // other doors defined in this file let their errors pass to the caller.
  try {
    return RetornaNiveisConfiguracao(sNatureza);
  } catch (...) {
    return "";
  }
}

bool ExisteInformacaoContabil(Funcoes& f, const std::string& codigo) {
  copy_settings(f);
  return existe_comando_exibido(codigo);
}

void GravaXML(Funcoes&, const std::string& arquivoXML) { GravaAplicacaoXML(arquivoXML); }

void SalvaTela(Funcoes&, bool tela, bool exibir, const std::string& codigo, const std::string& repeticoes,
               const std::string& texto) {
  SalvaTelaAplicacao(tela, exibir, codigo, repeticoes, texto);
}

LUMETRA_REGISTER(Funcoes, 2102) {
  using hosting::arg;
  using hosting::opt;
  // BuscaValorEmLiquidacaoConfig and ConsultarVersao are defined in version_report.cpp and only
  // registered here. Leaving out arquivoXML calls GravaXML with "", which stores the default
  // document.
  hosting::ClassBuilder<Funcoes>(info)
      .method("BuscaValorEmLiquidacaoConfig", &BuscaValorEmLiquidacaoConfig).at(25)
      .method("BuscaTela", &BuscaTela, {arg("Tela"), arg("codigo")}).at(26)
      .method("BuscaTelaGenerico", &BuscaTelaGenerico, {arg("Tela"), arg("codigo")}).at(27)
      .method("RetornaNiveisXML", &RetornaNiveisXML, {arg("sNatureza")}).at(30)
      .method("ConsultarVersao", &ConsultarVersao).at(72)
      .method("ExisteInformacaoContabil", &ExisteInformacaoContabil, {arg("codigo")}).at(73)
      .method("GravaXML", &GravaXML, {opt("arquivoXML", Variant(""))}).at(74)
      .method("SalvaTela", &SalvaTela, {arg("Tela"), arg("Exibir"), arg("codigo"), arg("Repeticoes"), arg("Texto")})
      .at(102);
}

}  // namespace lumetra
