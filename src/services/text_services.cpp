// Month names, character removal, accent folding, the level-shift door and
// the electronic-invoice key test and link.
#include "services/text_services.h"

#include <string_view>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/settings/settings.h"
#include "services/funcoes.h"

namespace lumetra {

namespace {

// The national portal's own identifier of its full-consultation page.
constexpr const char* kNfeConteudoCompleto = "7PhJ+gAVw2g=";

// The accented letters the search folds, and their plain letters, pairing
// by position.
constexpr std::u32string_view kAcentuadas = U"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜàáâãäåçèéêëìíîïòóôõöùúûü";
constexpr std::string_view kSemAcento = "AAAAAACEEEEIIIIOOOOOUUUUaaaaaaceeeeiiiiooooouuuu";
static_assert(kAcentuadas.size() == kSemAcento.size());

// The code point of the two-byte UTF-8 sequence at s[i], or 0 when there is
// none there (every letter folded here is two bytes long).
char32_t two_byte_letter(const std::string& s, size_t i) {
  unsigned char a = static_cast<unsigned char>(s[i]);
  if (a < 0xC2 || a > 0xDF || i + 1 >= s.size()) return 0;
  unsigned char b = static_cast<unsigned char>(s[i + 1]);
  if ((b & 0xC0) != 0x80) return 0;
  return static_cast<char32_t>(((a & 0x1F) << 6) | (b & 0x3F));
}

}  // namespace

std::string RetornaDescricaoMes(const Variant& parMes) {
  static const char* const kMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                       "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  // A comparison with Null matches nothing.
  if (parMes.is_null()) return "";
  double mes = to_double(parMes);
  for (int m = 1; m <= 12; ++m) {
    if (mes == m) return kMeses[m - 1];
  }
  return "";
}

std::string RemoverCaracter(const std::string& valor) {
  static constexpr std::string_view kRemovidos = ".()*/-+><#%:$@";
  std::string out;
  out.reserve(valor.size());
  for (char c : valor) {
    if (kRemovidos.find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

std::string removeAcentos(const std::string& Texto) {
  std::string out;
  out.reserve(Texto.size());
  for (size_t i = 0; i < Texto.size(); ++i) {
    char32_t letter = two_byte_letter(Texto, i);
    size_t n = letter ? kAcentuadas.find(letter) : std::u32string_view::npos;
    if (n != std::u32string_view::npos) {
      out.push_back(kSemAcento[n]);
      ++i;
    } else {
      out.push_back(Texto[i]);
    }
  }
  return out;
}

std::string IIncVisao(const std::string& link, int16_t quantidade) { return IncrementaVisao(link, quantidade); }

bool VerificaSeEhNfe(const std::string& numeroNFe) {
  // Only digits: a text such as "1.5E+3…" reads as a number too, but no
  // access key is written that way.
  if (numeroNFe.size() != 44) return false;
  for (char c : numeroNFe) {
    if (c < '0' || c > '9') return false;
  }
  return numeroNFe.compare(20, 2, "55") == 0;
}

std::string MontaLinkNFe(const std::string& numeroNFe) {
  bool key = numeroNFe.size() == 44 && numeroNFe.find_first_not_of("0123456789") == std::string::npos;
  if (!key) return html_escape(numeroNFe);
  std::string base = settings().get("nfe.url");
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string out = "<a href='";
  out += base;
  out += "/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo=";
  out += kNfeConteudoCompleto;
  out += "&nfe=";
  out += url_value(numeroNFe);
  out += "' target='_blank'> ";
  out += html_escape(numeroNFe);
  out += " </a>";
  return out;
}

LUMETRA_REGISTER(Funcoes, 2104) {
  using hosting::arg;
  // The by-reference declarations are the interface's; none of these
  // members changes its argument.
  hosting::ClassBuilder<Funcoes>(info)
      .method("RetornaDescricaoMes", +[](Funcoes&, Variant& parMes) { return RetornaDescricaoMes(parMes); },
              {arg("parMes")})
      .at(22)
      .method("RemoverCaracter", +[](Funcoes&, std::string& valor) { return RemoverCaracter(valor); }, {arg("valor")})
      .at(66)
      .method("removeAcentos", +[](Funcoes&, std::string Texto) { return removeAcentos(Texto); }, {arg("Texto")})
      .at(67)
      .method("IIncVisao", +[](Funcoes&, std::string link, int16_t quantidade) { return IIncVisao(link, quantidade); },
              {arg("link"), arg("quantidade")})
      .at(75)
      .method("MontaLinkNFe", +[](Funcoes&, std::string numeroNFe) { return MontaLinkNFe(numeroNFe); },
              {arg("numeroNFe")})
      .at(121)
      .method("VerificaSeEhNfe", +[](Funcoes&, std::string numeroNFe) { return VerificaSeEhNfe(numeroNFe); },
              {arg("numeroNFe")})
      .at(122);
}

}  // namespace lumetra
