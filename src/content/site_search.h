// The site search and the favourites on Funcoes, both on the catalogue
// database "Master_dw": the menu hits (sub-commands of the screen
// document whose description holds the text, accents folded, each with the
// link of its favourite or free menu entry), the questions, the published
// files and the organisation entities that hold it; and the favourite
// screens that the document shows.
//
// Thread safety: a Funcoes object is used on the thread that created it.
#pragma once

#include <string>

#include "services/funcoes.h"

namespace lumetra {

// The JSON array of the hits for `txtPesquisa` (used as given; every
// pattern bound whole).
std::string ResultadoPesquisa(Funcoes& f, const std::string& txtPesquisa);
// The favourites whose screen is shown, as { "Dados" : [...] }.
std::string ResultadoBuscaFavoritos(Funcoes& f);

}  // namespace lumetra
