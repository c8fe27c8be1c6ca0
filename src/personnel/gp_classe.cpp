// GPClasse's own state, its small services (the competence list, the month
// end, the left fill, the registration text) and its registration as
// Lumetra.GPClasse: the public variables at rows 1 to 7 and the members of
// this file. The page families register their members from their own files.
#include "personnel/gp_classe.h"

#include "core/mod_basico.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Characters of a UTF-8 text.
size_t character_count(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The last `n` characters of a UTF-8 text (all of it when shorter).
std::string last_characters(const std::string& s, size_t n) {
  size_t count = character_count(s);
  if (count <= n) return s;
  size_t skip = count - n, at = 0;
  for (size_t seen = 0; at < s.size(); ++at) {
    if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80 && seen++ == skip) break;
  }
  return s.substr(at);
}

// The first character of a UTF-8 text ("" for the empty text).
std::string first_character(const std::string& s) {
  if (s.empty()) return s;
  size_t end = 1;
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return s.substr(0, end);
}

}  // namespace

Conexao& GPClasse::conexao_parametros() {
  if (!conexao_parametros_) conexao_parametros_ = std::make_shared<Conexao>();
  return *conexao_parametros_;
}

Conexao& GPClasse::conexao_consulta() {
  if (!conexao_consulta_) conexao_consulta_ = std::make_shared<Conexao>();
  return *conexao_consulta_;
}

std::string GPClasse::PesData() {
  std::string out;
  try {
    conexao().AbreBanco(strConn, strData);
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(
        "SELECT DISTINCT dt_Competencia FROM GP_Fato_LC131 ORDER BY dt_Competencia DESC", conexao());
    for (; !rs->eof(); rs->MoveNext()) {
      out += TrataNulo(rs->field("dt_Competencia"));
      out += '|';
    }
  } catch (...) {
    out.clear();
  }
  conexao().FechaBanco();
  return out;
}

std::string GPClasse::RetornaDiaFinal(Variant& pmesFinal) {
  const std::string mes = two_digits(pmesFinal);
  for (const char* m : {"01", "03", "05", "07", "08", "10", "12"}) {
    if (mes == m) return "31";
  }
  for (const char* m : {"04", "06", "09", "11"}) {
    if (mes == m) return "30";
  }
  // No year is given, so February always ends on the 28th here.
  if (mes == "02") return "28";
  return "";
}

std::string GPClasse::PadLeft(Variant& text, int16_t& totalLength, std::string& padCharacter) {
  const std::string value = to_text(text);
  const size_t n = character_count(value);
  if (padCharacter.empty() || totalLength < 0 || n > static_cast<size_t>(totalLength)) throw Error(kErrInvalidCall);
  const std::string pad = first_character(padCharacter);
  std::string out;
  for (size_t i = n; i < static_cast<size_t>(totalLength); ++i) out += pad;
  return out + value;
}

std::string registration_text(const Variant& matricula, const Variant& contrato) {
  return last_characters("00000000" + TrataNulo(matricula), 8) + " / " + TrataNulo(contrato);
}

LUMETRA_REGISTER(GPClasse, 0) {
  using hosting::arg;
  using hosting::opt;
  using Field = std::string GPClasse::*;
  hosting::ClassBuilder<GPClasse> b(info);
  b.creatable();
  b.property("URLLink", static_cast<Field>(&GPClasse::URLLink)).at(1);
  b.property("qtNivel", &GPClasse::qtNivel).at(2);
  b.property("strConn", static_cast<Field>(&GPClasse::strConn)).at(3);
  b.property("strData", static_cast<Field>(&GPClasse::strData)).at(4);
  b.property("strSQL", static_cast<Field>(&GPClasse::strSQL)).at(5);
  b.property("AnoPeriodo", &GPClasse::AnoPeriodo).at(6);
  b.property("caminhoAplicacao", static_cast<Field>(&GPClasse::caminhoAplicacao)).at(7);
  b.method("RetornaDiaFinal", &GPClasse::RetornaDiaFinal, {arg("pmesFinal")}).at(13);
  b.method("PesData", &GPClasse::PesData).at(28);
  // Row 29, the open-data extract, registers from src/opendata/.
  b.method("PadLeft", &GPClasse::PadLeft, {arg("text"), arg("totalLength"), arg("padCharacter")}).at(44);
}

}  // namespace lumetra
