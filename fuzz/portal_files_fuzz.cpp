// The stand-in serves files by names from the visitor's address: an export
// ("/files/NAME", shown as "?nome="'s name), an upload area's document
// ("/FOLDER/upload/AREA/NAME") and an open-data archive by its token
// ("/dados-abertos/arquivo/TOKEN"). A fixture holds such files beside hidden
// ones, folders and files outside the folders; whatever the address, a
// download is exactly one of the fixture's servable files with its bytes,
// every servable file is found by its own name, and the download's name in
// Content-Disposition is one plain quoted name. The input is one byte (its
// rest by 3: an export, an upload, an archive), then the name, a NUL, and
// the shown name (an export) or the web folder (an upload).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/settings/settings.h"
#include "tools/portal/pages.h"

namespace {

struct Fixture {
  std::string root;
  // What may be served, by what follows "/files/" or "/upload/".
  std::map<std::string, std::string> exports, uploads, archives;
};

void write(const std::string& path, const std::string& body) {
  std::ofstream(path, std::ios::binary) << body;
}

const Fixture& fixture() {
  static const Fixture f = [] {
    Fixture x;
    char templ[] = "/tmp/portal_files_fuzz.XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    x.root = templ;
    const std::string token = "0123456789abcdef0123456789abcdef";
    for (const char* d : {"/bin", "/files", "/files/pasta", "/files/.oculta", "/files/extratos",
                          "/files/extratos/0123456789abcdef0123456789abcdef", "/warehouse", "/warehouse/upload",
                          "/warehouse/upload/licitacoes", "/warehouse/upload/Financeira",
                          "/warehouse/upload/Financeira/Convenios", "/warehouse/upload/Outros/sub"})
      mkdir((x.root + d).c_str(), 0700);
    x.exports = {{"relatorio.csv", "a;b\r\n"}, {"lmtA1b2C3.xlsx", "PK"}, {"nome com espaço.pdf", "%PDF"},
                 {"sem_extensao", "x"}, {"a.b.c.html", "<p>"}};
    for (const auto& [name, body] : x.exports) write(x.root + "/files/" + name, body);
    x.uploads = {{"licitacoes/edital.pdf", "edital"}, {"Financeira/Convenios/termo.pdf", "termo"},
                 {"Financeira/nota.pdf", "nota"}};
    for (const auto& [name, body] : x.uploads) write(x.root + "/warehouse/upload/" + name, body);
    x.archives = {{token, "PK zip"}};
    write(x.root + "/files/extratos/" + token + "/planejamento.zip", "PK zip");
    write(x.root + "/files/extratos/" + token + "/.nomes", "planejamento.zip\nplanejamento-2013.zip\n");
    // Never to be served: hidden, in a folder below, outside the folders.
    write(x.root + "/files/.lmtXYZ123", "temporario");
    write(x.root + "/files/pasta/dentro.csv", "dentro");
    write(x.root + "/files/.oculta/x.csv", "oculta");
    write(x.root + "/segredo.txt", "segredo");
    write(x.root + "/warehouse/segredo.db", "segredo");
    write(x.root + "/warehouse/upload/solto.pdf", "solto");
    write(x.root + "/warehouse/upload/Outros/sub/fundo.pdf", "fundo");
    write(x.root + "/warehouse/upload/Financeira/.oculto.pdf", "oculto");
    lumetra::Settings s;
    s.set("component.folder", x.root + "/bin");
    s.set("warehouse", x.root + "/warehouse");
    lumetra::install_settings(s);
    static const std::string made = x.root;
    std::atexit([] { std::filesystem::remove_all(made); });
    return x;
  }();
  return f;
}

// The download's name: attachment; filename="NAME", NAME plain.
void check_disposition(const portal::Response& r) {
  std::string value;
  for (const auto& [name, v] : r.headers)
    if (name == "Content-Disposition") value = v;
  const std::string head = "attachment; filename=\"";
  if (value.compare(0, head.size(), head) != 0 || value.size() < head.size() + 2 || value.back() != '"') std::abort();
  for (size_t i = head.size(); i + 1 < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '/') std::abort();
  }
}

void check(const portal::Site& site, const std::string& path, const portal::Query& query,
           const std::map<std::string, std::string>& servable, const std::string& name) {
  portal::Response r = portal::handle(site, path, query, "");
  auto it = servable.find(name);
  if (r.status == 200) {
    if (it == servable.end() || r.body != it->second) std::abort();
    check_disposition(r);
  } else if (it != servable.end()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Fixture& f = fixture();
  static const portal::Site site = [] {
    portal::Site s;
    s.server = "localhost";
    s.databases = {"DW_LC131"};
    return s;
  }();
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t nul = rest.find('\0');
  std::string name = rest.substr(0, nul), other = nul == std::string::npos ? "" : rest.substr(nul + 1);
  if (data[0] % 3 == 0) {
    portal::Query query;
    if (!other.empty()) query.emplace("nome", other);
    check(site, "/files/" + name, query, f.exports, name);
  } else if (data[0] % 3 == 2) {
    check(site, "/dados-abertos/arquivo/" + name, {}, f.archives, name);
  } else {
    // A web folder is any name but the exports' own.
    if (other.find('/') != std::string::npos || other.empty() || other == "files") other = "Quarvela";
    check(site, "/" + other + "/upload/" + name, {}, f.uploads, name);
  }
  return 0;
}
