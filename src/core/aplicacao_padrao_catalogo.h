// The fixed entries of the default screen-configuration document, as data:
// one row per Comando or Tela entry, in document order, with its nesting
// depth, its child layout and its values. The default document's builder
// (aplicacao_padrao.cpp) writes them out and inserts the generated parts at
// the rows that host them.
#pragma once

#include <cstdint>
#include <span>

namespace lumetra {

// How an entry's children are laid out.
enum class Layout : uint8_t {
  // Comando entries; the letters name the child orders:
  A,  // Codigo Descricao Exibir SubComandos Tela
  B,  // Codigo Descricao Titulo Exibir Conteudo SubComandos
  C,  // Codigo Titulo Descricao Exibir Conteudo SubComandos Tela
  D,  // Codigo Titulo Descricao Exibir Conteudo SubComandos
  E,  // Codigo Titulo Descricao Exibir Conteudo
  F,  // Codigo Descricao Exibir Tela
  G,  // Codigo Descricao Exibir
  H,  // Codigo Descricao Titulo Exibir Conteudo SubComandos Tela
  I,  // Codigo Descricao Titulo Exibir Conteudo LinkGenerico SubComandos Tela
  J,  // Codigo Descricao Exibir SubComandos
  K,  // Codigo Descricao Exibir SubComandos Comando Comando Tela; the
      // personnel parts are generated at the end of its SubComandos
  Field,  // a G entry that stands directly in a K entry, after its SubComandos
  // Tela entries: Codigo Titulo Destino Repeticoes Exibir, then
  Tela,         // SubTelas (empty at the end of a branch)
  TelaLeaf,     // nothing: the entry ends with Exibir
  TelaRevenue,  // the generated revenue-level chain of `revenue_prefix`
};

struct CatalogueEntry {
  uint8_t depth;           // entries that enclose it (0: directly in Comandos)
  Layout layout;
  const char* codigo;
  const char* texto;       // Descricao of a Comando, Titulo of a Tela
  bool exibir;
  const char* destino;     // Tela: the portal page, or ""; Comando: unused
  const char* titulo;      // Comando with a Titulo: nullptr for a copy of texto
  const char* conteudo;    // Comando with a Conteudo: nullptr for a copy of texto
  const char* revenue_prefix;  // TelaRevenue only
};

// Every fixed entry, in document order.
std::span<const CatalogueEntry> aplicacao_catalogue();

// The LinkGenerico text of the generic-link entries (layout I).
inline constexpr const char* kCatalogueLink = "Informe o link";

}  // namespace lumetra
