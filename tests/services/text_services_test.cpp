// Month names, character removal, accent folding, the invoice key test and
// link, and the explanatory-note box as the host receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosting/registry.h"
#include "platform/settings/settings.h"
#include "services/explanatory_notes.h"
#include "services/text_services.h"

namespace lumetra {
namespace {

// Tests the text helpers mostly as the host reaches them: call creates a new Lumetra.Funcoes,
// finds the member by name and passes Variants, so conversion is tested together with the result.
// Other cases call the C++ function directly. The invoice tests start from one valid key, kKey,
// and alter it, while the note box tests build their expected HTML from kOpening, row and
// sentence. Installed settings outlive a call, so the link test puts the defaults back at its end.
Variant call(const char* member, std::vector<Variant> args) {
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  return hosting::call(*f, member, args);
}

TEST(RetornaDescricaoMes, NamesTheMonthInUpperCase) {
  const char* const names[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                               "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  for (int16_t m = 1; m <= 12; ++m) {
    EXPECT_EQ(call("RetornaDescricaoMes", {Variant(m)}), Variant(names[m - 1]));
    EXPECT_EQ(call("RetornaDescricaoMes", {Variant(std::to_string(m))}), Variant(names[m - 1]));
  }
  // Text and doubles count when they hold a whole month: "03" is 3 and 12.0 is 12. Numbers outside
  // 1 to 12, fractions, null and empty give an empty string.
  const std::pair<Variant, const char*> others[] = {
      {Variant("03"), "MARÇO"}, {Variant(12.0), "DEZEMBRO"}, {Variant(int16_t{0}), ""}, {Variant("13"), ""},
      {Variant(-1), ""},        {Variant(1.5), ""},          {Variant::null(), ""},     {Variant(), ""},
  };
  for (const auto& [in, want] : others) EXPECT_EQ(RetornaDescricaoMes(in), want);
  try {
    // Text that is no number raises, unlike "13", which merely has no month.
    call("RetornaDescricaoMes", {Variant("abc")});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrTypeMismatch);
  }
}

TEST(RemoverCaracter, DropsTheListedCharactersOnly) {
  // Blanks, underscores, commas, semicolons, exclamation marks and accented letters stay. The 300
  // dots check that every occurrence goes, however many there are.
  const std::pair<std::string, std::string> cases[] = {
      {"12.345.678/0001-90", "12345678000190"},
      {"123.456.789-09", "12345678909"},
      {"1.2-3", "123"},
      {".()*/-+><#%:$@", ""},
      {"a b_c;d,e!é", "a b_c;d,e!é"},
      {"", ""},
      {std::string(300, '.') + "x", "x"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(call("RemoverCaracter", {Variant(in)}), Variant(want)) << in;
}

TEST(RemoveAcentos, FoldsTheListedLettersKeepingCase) {
  // The first two rows hold the 24 folded letters in each case. Ñ, Ý and ÿ are not among them and
  // pass through. In UTF-8 \xC3 opens a two-byte letter, so alone it has nothing to fold.
  const std::pair<const char*, const char*> cases[] = {
      {"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ", "AAAAAACEEEEIIIIOOOOOUUUU"},
      {"àáâãäåçèéêëìíîïòóôõöùúûü", "aaaaaaceeeeiiiiooooouuuu"},
      {"ÈÉÊË", "EEEE"},
      {"AÇÃO São João", "ACAO Sao Joao"},
      {"Ñandu ñ Ýý ÿ 123 plain", "Ñandu ñ Ýý ÿ 123 plain"},
      {"€ ™ 日本", "€ ™ 日本"},
      {"", ""},
      {"\xC3", "\xC3"},  // a cut sequence stays as it is
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(call("removeAcentos", {Variant(in)}), Variant(want)) << in;
}

TEST(IIncVisao, IsTheLevelShiftOfTheFormattingModule) {
  EXPECT_EQ(call("IIncVisao", {Variant("pagina.asp?ano=2020&visao=1"), Variant("1")}),
            Variant("pagina.asp?ano=2020&visao=2"));
  // Level 1 shifted by -1 gives 0, and the parameter is then dropped while the & before it stays.
  EXPECT_EQ(call("IIncVisao", {Variant("pagina.asp?ano=2020&visao=1"), Variant(int16_t{-1})}),
            Variant("pagina.asp?ano=2020&"));
}

const std::string kKey = "35230112345678000190550010000012341000012345";  // model 55 at 21-22

TEST(NotaFiscalEletronica, KeyTest) {
  ASSERT_EQ(kKey.size(), 44u);
  std::string model65 = kKey;
  // Index 20 is the 21st character, the first digit of the model, so 55 becomes 65 and the rest of
  // the key is unchanged.
  model65[20] = '6';
  std::string letter = kKey;
  letter[5] = 'A';
  std::string exponent = kKey;  // reads as a number, is no key
  // Three characters replace three, so the length stays 44 and only a check of each digit can
  // refuse it.
  exponent.replace(0, 3, "1E3");
  std::string comma = kKey;
  comma[2] = ',';
  // Length, digits and model must all be right. The last case has 44 characters, but the first is
  // a blank.
  const std::pair<std::string, bool> cases[] = {
      {kKey, true},        {model65, false},          {kKey.substr(1), false}, {kKey + "5", false},
      {letter, false},     {exponent, false},         {comma, false},          {"", false},
      {" " + kKey.substr(1), false},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(call("VerificaSeEhNfe", {Variant(in)}), Variant(want)) << in;
}

TEST(NotaFiscalEletronica, LinkOpensTheNationalQueryPage) {
  // Empty settings make the link use its built-in base address.
  install_settings(Settings());
  EXPECT_EQ(call("MontaLinkNFe", {Variant(kKey)}),
            Variant("<a href='https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa"
                    "&tipoConteudo=7PhJ+gAVw2g=&nfe=" + kKey + "' target='_blank'> " + kKey + " </a>"));
  Settings s;
  s.set("nfe.url", "http://nfe.example/");
  install_settings(s);
  // The configured address ends in a slash, and the result must still have just one before portal.
  EXPECT_EQ(MontaLinkNFe(kKey).rfind("<a href='http://nfe.example/portal/consultaRecaptcha.aspx?", 0), 0u);
  install_settings(Settings());
}

TEST(NotaFiscalEletronica, WhatIsNoKeyGetsNoLink) {
  // Text that is no key comes back HTML-escaped and without an anchor. The last case starts with a
  // valid key but is longer than 44 characters, so it gets no link either.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"12345", "12345"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"' onmouseover='x", "&#39; onmouseover=&#39;x"},
      {kKey + "&nfe=1", kKey + "&amp;nfe=1"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(MontaLinkNFe(in), want) << in;
}

// The box's pieces as the portal's styles expect them, one per line here.
std::string join(const std::vector<std::string>& pieces) {
  std::string out;
  for (const auto& p : pieces) out += p;
  return out;
}

// The table is left open here: rows are added after it, and the complete texts below append the
// closing tag themselves.
const std::string kOpening = join({
    "<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\" ",
    "style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black 1px solid;"
    "border-right:black 1px solid;background-color:#FFFFFF;\">",
    "<tr class=\"Class_TituloCorFundo\" style=\"height:20px;\">",
    "  <th colspan=\"8\" align=\"left\" style=\"border-bottom:black 1px solid;\">",
    "    <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\">",
    "      <tr>",
    "        <td width=\"01%\"></td>",
    "        <td colspan=\"1\" align=\"left\" style=\"white-space: nowrap;\"><b>Nota Explicativa:</b></td>",
    "      </tr>",
    "    </tr>",
    "  </th>",
    "</tr>",
});

// The content goes in as it is, markup included; the test passes a bold tag and a bare & and
// expects both unchanged.
std::string row(const std::string& content) {
  return join({
      "<tr><th colspan=\"8\" align=\"center\" style=\"border-bottom:black 1px solid;\">",
      "  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr><tr>",
      "    <td width=\"01%\"></td>",
      "    <td colspan=\"1\" align=\"left\">",
      content,
      "</td>",
      "  </tr>",
      "  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr>",
      "</th></tr>",
  });
}

// The outer quotation marks are part of the text shown, as are those the caller puts around the
// column names.
std::string sentence(const std::string& campos) {
  return "\"Valores negativos demonstrados na(s) coluna(s) " + campos +
         " decorrem de operações de estorno realizadas no período informado\"";
}

TEST(NotaExplicativa, GoldenTexts) {
  EXPECT_EQ(call("MontaTextoExplicativo", {}), Variant(kOpening));
  EXPECT_EQ(call("MontaConteudo", {Variant("<b>Valor</b> & mais")}), Variant(row("<b>Valor</b> & mais")));
  const std::string campos = "\"Empenhado\", \"Liquidado\" ou \"Pago\"";
  EXPECT_EQ(call("MontaTextoExplicativoVlNegativos", {Variant(campos)}),
            Variant(kOpening + row(sentence(campos)) + "</table>"));
  // The caller's own text takes the first row and the sentence on negative values the second.
  EXPECT_EQ(call("MontaTextoExplicativoArrecadacao", {Variant(campos), Variant("Coluna calculada.")}),
            Variant(kOpening + row("Coluna calculada.") + row(sentence(campos)) + "</table>"));
  // An empty text adds no row at all, so the result equals the box for negative values alone.
  EXPECT_EQ(call("MontaTextoExplicativoArrecadacao", {Variant(campos), Variant("")}),
            call("MontaTextoExplicativoVlNegativos", {Variant(campos)}));
  // Empty column names leave the blanks on both sides, hence two in a row.
  EXPECT_NE(MontaTextoExplicativoVlNegativos("").find("coluna(s)  decorrem"), std::string::npos);
  EXPECT_EQ(MontaTextoExplicativoVlNegativos("").find('\n'), std::string::npos);
}

}  // namespace
}  // namespace lumetra
