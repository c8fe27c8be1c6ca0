// Questions, information requests and the responsible person.
#include "content/portal_questions.h"

#include <utility>

#include "content/content_text.h"
#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// Reads the portal's questions, information requests and contact person from three tables. Each
// statement goes through run_open, which opens the object's connection and leaves the text in
// f.strSQL, so a later call overwrites the earlier one there. The two JSON members build entries
// that each end in a comma and let json_array close the list. The contact person comes back as one
// string parted by "#", and the question list as a result set for the caller to walk.
db::RecordsetRef run_open(Funcoes& f, std::string sql) {
  Conexao& c = f.conexao();
  c.AbreBanco(f.strConn, f.strData);
  f.strSQL = std::move(sql);
  return executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, c);
}

// Expects each entry to end in a comma and drops the last one: "{a},{b}," becomes "[{a},{b}]". No
// entries give "[]", and the empty test keeps pop_back off an empty string, where it is undefined.
std::string json_array(std::string entries) {
  if (!entries.empty()) entries.pop_back();
  return "[" + entries + "]";
}

}  // namespace

std::string answer_json(std::string answer) {
  // Both replacements must run before json_string. A stored \" is first turned into a plain quote,
  // so that only one level of escaping results, and line feeds become " <br> " while they are
  // still raw characters.
  return json_string(replace_all(replace_all(std::move(answer), "\\\"", "\""), "\n", " <br> "));
}

std::string BuscaDadosResponsavel(Funcoes& f) {
  db::RecordsetRef rs = run_open(f,
                                 "SELECT DS_NOME_RESPONSAVEL, DS_LOGRADOURO, DS_COMPLEMENTO, DS_BAIRRO, DS_CEP, NR_TELEFONE,"
                                 " DS_HORARIO_ATENDIMENTO, DS_CONTATO_ELETRONICO FROM INFORMACOES_RESPONSAVEL_PORTAL");
  if (rs->eof()) return "";
  auto value = [&](const char* column) { return text_of(rs->field(column)); };
  std::string address = value("DS_LOGRADOURO");
  // Each part brings its own separators, so an empty part leaves none behind. With "Rua A", "Sala
  // 2" and "Centro" the address so far reads "Rua A - Sala 2 - Centro - ".
  if (std::string v = value("DS_COMPLEMENTO"); !v.empty()) address += " - " + v + " - ";
  if (std::string v = value("DS_BAIRRO"); !v.empty()) address += v + " - ";
  if (std::string v = value("DS_CEP"); !v.empty()) address += " CEP:" + v + " ";
  if (std::string v = value("NR_TELEFONE"); !v.empty()) address += " - Telefone:" + v;
  std::string contact = value("DS_CONTATO_ELETRONICO");
  // A contact of blanks alone counts as none; any other keeps its outer spaces.
  if (trim(contact).empty()) contact.clear();
  // The three "#" are written even around empty values, so each part keeps its position for
  // whoever splits the string.
  return value("DS_NOME_RESPONSAVEL") + "#" + address + "#" + value("DS_HORARIO_ATENDIMENTO") + "#" + contact;
}

// The filter is wider than the flag: a row whose IN_VISIVEL_PORTAL is 2 is listed, but with "NÃO",
// and RetornaPerguntasFrequentes leaves it out. A null is in neither list.
db::RecordsetRef CarregaEntidadePerguntasFrequentes(Funcoes& f) {
  return run_open(f,
                  "SELECT ID_PERGUNTAS_FREQUENTES, DS_PERGUNTA, DS_RESPOSTA, CASE WHEN IN_PERGUNTA_PADRAO = 'S' THEN "
                  "'SIM' ELSE N'NÃO' END AS IN_PERGUNTA_PADRAO, CASE WHEN IN_VISIVEL_PORTAL = 1 THEN 'SIM' ELSE N'NÃO' "
                  "END AS IN_VISIVEL_PORTAL, IN_ORDEM_EXIBICAO FROM PERGUNTAS_FREQUENTES WHERE IN_VISIVEL_PORTAL <> 0 "
                  "ORDER BY IN_ORDEM_EXIBICAO");
}

std::string RetornaPerguntasFrequentes(Funcoes& f) {
  db::RecordsetRef rs = run_open(f,
                                 "SELECT DS_PERGUNTA, DS_RESPOSTA FROM PERGUNTAS_FREQUENTES WHERE IN_VISIVEL_PORTAL = 1 "
                                 "ORDER BY IN_ORDEM_EXIBICAO");
  std::string out;
  for (; !rs->eof(); rs->MoveNext()) {
    // Columns are read by position, so the order in the SELECT must stay question, then answer.
    out += "{ \"Pergunta\": \"" + json_string(text_of(rs->field(size_t{0}))) + "\",\"Resposta\": \"" +
           answer_json(text_of(rs->field(size_t{1}))) + "\"},";
  }
  return json_array(std::move(out));
}

std::string RetornaPedidosInformacao(Funcoes& f) {
  db::RecordsetRef rs =
      run_open(f, "SELECT DS_PEDIDO_INFORMACAO, DS_ENDERECO_ELETRONICO_PEDIDO_INFORMACAO FROM PARAMETRIZACOES_PORTAL");
  std::string out;
  for (; !rs->eof(); rs->MoveNext()) {
    // Only the pair "\r\n" becomes a break here, unlike in answer_json, which replaces each "\n".
    out += "{ \"texto\": \"" + json_string(replace_all(text_of(rs->field(size_t{0})), "\r\n", " <br> ")) +
           "\", \"linkPedidos\": \"" + json_string(trim(text_of(rs->field(size_t{1})))) + "\"},";
  }
  return json_array(std::move(out));
}

LUMETRA_REGISTER(Funcoes, 15103) {
  hosting::ClassBuilder<Funcoes> b(info);
  b.method("CarregaEntidadePerguntasFrequentes", &CarregaEntidadePerguntasFrequentes).at(43);
  b.method("BuscaDadosResponsavel", &BuscaDadosResponsavel).at(46);
  b.method("RetornaPerguntasFrequentes", &RetornaPerguntasFrequentes).at(48);
  b.method("RetornaPedidosInformacao", &RetornaPedidosInformacao).at(49);
}

}  // namespace lumetra
