// The web folder and the download links of uploaded documents (see
// upload_link.h).
#include "services/upload_link.h"

#include <vector>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/variant/error.h"

namespace lumetra {

namespace {

// The pieces of a path split at either separator.
std::vector<std::string> pieces(const std::string& s) {
  // Starting with one empty piece means the result is never empty and back() is valid even for "".
  // A trailing separator leaves an empty last piece: "a/b/" gives "a", "b" and "".
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '\\' || c == '/') {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string web_folder(const std::string& path, bool cleaned) {
  if (path.empty()) throw Error(kErrSubscript);
  std::vector<std::string> p = pieces(path);
  if (p.size() < 2) throw Error(kErrSubscript);
  // "C:\portal\bin" gives "portal", but "C:\portal\bin\" gives "bin", because the empty piece
  // after the last separator counts.
  std::string name = p[p.size() - 2];
  if (cleaned) {
    std::string kept;
    for (char c : name) {
      if (c != ' ') kept.push_back(c);
    }
    name = kept;
  }
  return name;
}

std::string download_link(const std::string& folder, std::string_view area, const Variant& stored_path) {
  if (stored_path.is_null()) throw Error(kErrInvalidCall);
  std::string name = pieces(TrataNulo(stored_path)).back();
  // A stored path that ends in a separator has an empty last piece and is refused here too.
  if (name.empty() || name == "." || name == "..") throw Error(kErrInvalidCall);
  std::string out = "<a href=\"/" + url_value(folder);
  // The area is added unencoded, so the caller supplies it ready for a URL, with its own slashes.
  out += area;
  out += url_value(name);
  out += "\" download><img  border='0' src='Imagens/download.png' width='18px' height='18px'></a>";
  return out;
}

}  // namespace lumetra
