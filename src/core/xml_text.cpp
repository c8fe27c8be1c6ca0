// FormataXML over pugixml and the linear SubstituiTexto.
#include "core/xml_text.h"

#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace lumetra {

namespace {

// pugixml does not check that an element names each attribute once, as a
// well-formed document must.
bool has_repeated_attribute(const pugi::xml_node& root) {
  for (pugi::xml_node n = root.first_child(); n;) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
        if (std::strcmp(a.name(), b.name()) == 0) return true;
      }
    }
    // Depth-first walk without recursion.
    if (n.first_child()) {
      n = n.first_child();
    } else {
      while (n && !n.next_sibling() && n != root) n = n.parent();
      if (!n || n == root) break;
      n = n.next_sibling();
    }
  }
  return false;
}

}  // namespace

bool FormataXML(std::string& xml) {
  pugi::xml_document doc;
  // Read as a fragment so that loose text beside the root is seen (and
  // refused) rather than dropped.
  unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype | pugi::parse_fragment;
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
  if (!result) return false;
  // pugixml reads fragments too; a document has exactly one root element
  // and no loose text beside it.
  int elements = 0;
  for (pugi::xml_node n : doc.children()) {
    if (n.type() == pugi::node_element) ++elements;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return false;
  }
  if (elements != 1 || has_repeated_attribute(doc)) return false;
  std::ostringstream out;
  doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  xml = std::move(out).str();
  return true;
}

std::string SubstituiTexto(const std::string& texto, const std::string& procura, const std::string& substitui) {
  if (procura.empty()) return texto;
  std::string out;
  out.reserve(texto.size());
  size_t pos = 0;
  while (true) {
    size_t hit = texto.find(procura, pos);
    if (hit == std::string::npos) break;
    out.append(texto, pos, hit - pos);
    out += substitui;
    pos = hit + procura.size();
  }
  out.append(texto, pos, std::string::npos);
  return out;
}

}  // namespace lumetra
