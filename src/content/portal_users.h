// The portal's users and the front end's small needs, on Funcoes: signing a
// user in against the stored password records, checking the token that a
// sign-in hands out, whether a publications theme is active, and the script
// of the expense-functions menu.
//
// Thread safety: a Funcoes object is used on the thread that created it.
#pragma once

#include <string>

#include "services/funcoes.h"

namespace lumetra {

// The user's token when `usuario` (as passed) holds a record of `senha`
// (trimmed), else "". A record of other parameters is replaced by a current
// one after a good sign-in.
std::string ValidaUsuario(Funcoes& f, const std::string& usuario, const std::string& senha);
// True when `id` is the token of `usuario`'s current record.
bool Autenticado(Funcoes& f, const std::string& usuario, const std::string& id);
// True when ARQUIVOS_TEMAS holds the active theme `idTema`. The connection
// stays open with the object.
bool ValidaMenuPublicacoes(Funcoes& f, const std::string& idTema);
// The appendSTMI calls of the functions menu of the latest financial year;
// "" when the catalogue names no financial database.
std::string MenuFuncoes(Funcoes& f);

}  // namespace lumetra
