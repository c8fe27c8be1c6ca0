// The screen-configuration document comes from the database and from a file
// an administrator may edit: every look-up must survive any text, and so
// must the merge that carries a stored document's values into a fresh
// default (MesclaAplicacaoXML), into a small default here and into a copy
// of the document itself. The merge gives the merged document or error 91
// (a default entry lacking a child the stored one has), and what it leaves
// is a document that writes and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/aplicacao_xml.h"

namespace {

// A default as the component builds it, in small: menus, screens below
// them, a screen under two menus, links.
constexpr std::string_view kDefault =
    "<?xml version=\"1.0\"?><Aplicacao><Nome>Quarvela</Nome><Comandos>"
    "<Comando><Codigo>Comando_Despesas</Codigo><Titulo>Despesas</Titulo><Descricao>Despesas</Descricao>"
    "<Exibir>true</Exibir><Conteudo/><SubComandos><Comando><Codigo>SubComando_BotaoDinamico11-1</Codigo>"
    "<Descricao>Sub Menu 1</Descricao><Titulo>Sub Menu 1</Titulo><Exibir>false</Exibir><Conteudo/>"
    "<LinkGenerico/><SubComandos/></Comando></SubComandos>"
    "<Tela><Codigo>Tela_Despesas</Codigo><Titulo>Despesas</Titulo><Destino/><Repeticoes>0</Repeticoes>"
    "<Exibir>true</Exibir><SubTelas><Tela><Codigo>Tela_Contratos</Codigo><Titulo>Contratos</Titulo><Destino/>"
    "<Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela></SubTelas></Tela></Comando>"
    "<Comando><Codigo>Comando_Licitacoes</Codigo><Titulo>Licitações</Titulo><Descricao/><Exibir>true</Exibir>"
    "<Conteudo/><Tela><Codigo>Tela_Contratos</Codigo><Titulo>Contratos</Titulo><Destino/>"
    "<Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela></Comando></Comandos></Aplicacao>";

void merge_into(const lumetra::xml::Document& source, lumetra::xml::Document& target) {
  try {
    lumetra::MesclaAplicacaoXML(source, target);
  } catch (const lumetra::Error& e) {
    if (e.number() != lumetra::kErrObjectNotSet) std::abort();
  }
  lumetra::xml::Document again;
  if (!again.parse(target.xml())) std::abort();
}

}  // namespace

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

  lumetra::xml::Document fresh;
  if (!fresh.parse(kDefault)) std::abort();
  merge_into(doc, fresh);
  merge_into(doc, copy);
  return 0;
}
