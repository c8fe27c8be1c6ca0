// Text services of Funcoes that turn values into the texts reports and the
// host's pages show: the upper-case month name, a taxpayer number without
// its punctuation, accent folding for the portal search, the level shift of
// a link, and the test and link for an electronic-invoice access key. None
// opens a connection or keeps state, and none traps errors.
#pragma once

#include <cstdint>
#include <string>

#include "platform/variant/variant.h"

namespace lumetra {

// "JANEIRO" .. "DEZEMBRO" for 1 .. 12 (a numeric text counts as its
// number); "" for any other number or Null. A text that is not a number
// raises error 13.
std::string RetornaDescricaoMes(const Variant& parMes);
// `valor` without any of the characters . ( ) * / - + > < # % : $ @
std::string RemoverCaracter(const std::string& valor);
// `Texto` with the accented Latin letters of A, C, E, I, O and U replaced by
// their plain letters, keeping case; every other character stays.
std::string removeAcentos(const std::string& Texto);
// IncrementaVisao of the formatting module, as a Funcoes member.
std::string IIncVisao(const std::string& link, int16_t quantidade);
// True for an electronic-invoice access key: 44 digits with the model "55"
// in characters 21 and 22.
bool VerificaSeEhNfe(const std::string& numeroNFe);
// An anchor that opens the national electronic-invoice query page for the
// key, in a new window. A text that is not a 44-digit key gives no anchor:
// the text alone, HTML-escaped.
std::string MontaLinkNFe(const std::string& numeroNFe);

}  // namespace lumetra
