// Text helpers of the utility module that the open-data extracts use:
// re-indenting an XML text and replacing every occurrence of a text.
#pragma once

#include <string>

namespace lumetra {

// Re-indents `xml` (one element per line, indented by depth, comments, CDATA
// and processing instructions kept, no XML declaration) and returns True;
// when the text is not a well-formed document, returns False and leaves it
// as it was.
bool FormataXML(std::string& xml);

// `texto` with every occurrence of `procura` replaced by `substitui`, from
// left to right, without overlaps and without searching replacements again.
// An empty `procura` gives `texto` unchanged.
std::string SubstituiTexto(const std::string& texto, const std::string& procura, const std::string& substitui);

}  // namespace lumetra
