// Tela: one entry of the screen-configuration document as the reports and
// the host see it (title, shown or hidden, repetitions, content text). Every
// screen look-up makes a new one; the caller owns it. A public class with
// fields only, so the host reads them by name.
//
// Thread safety: a Tela belongs to the caller that received it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/variant/variant.h"

namespace lumetra {

class Tela : public Object {
 public:
  // Fields in interface order, with their initial values.
  bool Exibir = true;         // the entry is shown
  std::string Titulo;         // the title; a look-up starts it as the code asked for
  int16_t Repeticoes = 0;     // the entry's repetition count
  std::string conteudo;       // the entry's content text
  bool Existe = false;        // the look-up found the entry
  std::string LinkGenerico;   // no look-up fills it
};

}  // namespace lumetra
