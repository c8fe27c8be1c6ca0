// The navigation history comes back from the visitor's browser: whatever it
// holds, the table must render and no script of its own may appear: every
// javascript: link in the output is one the component writes itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/navigation_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int16_t produto = static_cast<int16_t>(data[0] % 6);
  std::string history(reinterpret_cast<const char*>(data + 1), size - 1);
  lumetra::Funcoes f;
  std::string html;
  try {
    html = lumetra::MontaHistoricoNavegacao(f, produto, history, static_cast<int16_t>(data[0] / 6 % 10), "", "", "", 0,
                                           0, 0);
  } catch (const lumetra::Error&) {
    return 0;  // a link key without a value
  }
  const std::string link = "href=\"javascript:";
  for (size_t p = html.find(link); p != std::string::npos; p = html.find(link, p + 1)) {
    std::string_view next = std::string_view(html).substr(p + link.size());
    if (next.substr(0, 15) != "exibirAguarde()" && next.substr(0, 7) != "MinMax(") std::abort();
  }
  if (html.find("<script") != std::string::npos) std::abort();
  return 0;
}
