// The screen-configuration document comes from the database and from a file
// an administrator may edit: every look-up must survive any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/aplicacao_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumetra::xml::Document doc;
  if (!doc.parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  try {
    lumetra::tela_from(doc, true, "Tela_Contratos");
    lumetra::tela_from(doc, false, "");
    lumetra::generic_links_from(doc, false, "SubComando_BotaoDinamico11-1");
    lumetra::destinations_from(doc, "");
    lumetra::levels_from(doc, "Tela_X");
  } catch (const lumetra::Error&) {
  }
  lumetra::xml::Document copy;
  copy.parse(doc.xml());
  return 0;
}
