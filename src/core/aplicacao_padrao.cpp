// The built-in default screen-configuration document.
#include "core/aplicacao_xml.h"

namespace lumetra {

Variant MontaAplicacaoPadrao() {
  return Variant(std::string(
      "<?xml version=\"1.0\"?><Aplicacao xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Nome>Quarvela</Nome><Comandos></Comandos></Aplicacao>"));
}

}  // namespace lumetra
