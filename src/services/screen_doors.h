// The host's doors to the screen-configuration document on Funcoes: reading
// entries, generic links and level lists, asking whether a command is shown,
// storing a whole document and editing one entry; and two more members that
// read Parametros: the "Valor Em Liquidação" setting and the version report.
//
// BuscaTela, BuscaTelaGenerico and ExisteInformacaoContabil copy the object's
// strConn and strData into the thread's module connection settings before
// they read; the other doors use whatever an earlier door left there on the
// same thread.
//
// Thread safety: a Funcoes object is used on the thread that created it.
#pragma once

#include <memory>
#include <string>

#include "core/tela.h"
#include "services/funcoes.h"

namespace lumetra {

// The entry of the kind (true: Tela, false: Comando) with code `codigo`, as
// CarregaTela gives it.
std::shared_ptr<Tela> BuscaTela(Funcoes& f, bool tela, const std::string& codigo);
// The generic-link records of `codigo`, as CarregaTelaGenerico gives them.
std::string BuscaTelaGenerico(Funcoes& f, bool tela, const std::string& codigo);
// The levels that extend `sNatureza`, as RetornaNiveisConfiguracao gives
// them; "" on any failure.
std::string RetornaNiveisXML(Funcoes& f, const std::string& sNatureza);
// True when a Comando entry `codigo` is shown.
bool ExisteInformacaoContabil(Funcoes& f, const std::string& codigo);
// Stores `arquivoXML` ("" stores the default document).
void GravaXML(Funcoes& f, const std::string& arquivoXML);
// Edits one entry (see SalvaTelaAplicacao).
void SalvaTela(Funcoes& f, bool tela, bool exibir, const std::string& codigo, const std::string& repeticoes,
               const std::string& texto);
// A Tela whose Titulo is Parametros.tp_EmLiquidacao; initial values when no
// row or Null; no object (nullptr) when the statement could not run.
std::shared_ptr<Tela> BuscaValorEmLiquidacaoConfig(Funcoes& f);
// The version report: the warehouse's version and load dates, and the files
// of the component's folder and of its parent, each sorted by name.
std::string ConsultarVersao(Funcoes& f);

}  // namespace lumetra
