// The stand-in's static files: the styles for the classes the component's
// HTML names (Class_TituloRel, Class_Relatorio, ...), the page scripts it
// calls (MinMax, IncluirHistorico, montaURLDetalhamentoItem, ...) and the
// icons it names (min.png, Imagens/anexo.png, ...).
#pragma once

#include <string>

namespace portal {

struct Asset {
  const char* path;
  const char* content_type;
  std::string body;
};

// The asset served at `path`, or nullptr; an icon answers under whatever
// folder the page that names it lies in.
const Asset* find_asset(const std::string& path);

}  // namespace portal
