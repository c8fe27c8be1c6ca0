// Registration of the public class Lumetra.Tela and its fields.
#include "core/tela.h"

#include "platform/hosting/bind.h"

namespace lumetra {

LUMETRA_REGISTER(Tela, 0) {
  hosting::ClassBuilder<Tela>(info)
      .creatable()
      .property("Exibir", &Tela::Exibir).at(1)
      .property("Titulo", &Tela::Titulo).at(3)
      .property("Repeticoes", &Tela::Repeticoes).at(5)
      .property("conteudo", &Tela::conteudo).at(7)
      .property("Existe", &Tela::Existe).at(9)
      .property("LinkGenerico", &Tela::LinkGenerico).at(11);
}

}  // namespace lumetra
