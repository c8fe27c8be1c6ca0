// Portal users, the publications-menu test and the functions menu.
#include "content/portal_users.h"

#include <utility>
#include <vector>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/crypt/password_record.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/lookup_frame.h"
#include "services/query_runner.h"
#include "services/screen_doors.h"

namespace lumetra {

namespace {

// Signs users in, checks their tokens, tests a publications theme and writes the functions menu.
// ValidaUsuario checks the password against the stored records and returns a token signed over the
// user name and the matching record; Autenticado signs the stored records again and compares. The
// two must therefore pass sign_token the same inputs, and a changed record ends the tokens made
// from the old one. These two and MenuFuncoes work inside run_lookup's session, while
// ValidaMenuPublicacoes opens the object's own connection.
const char* const kUserStatement = "SELECT USUARIO, SENHA FROM USUARIOS WHERE USUARIO = ?";

// The password's copy, wiped however the call ends.
struct Secret {
  std::string text;
  explicit Secret(std::string s) : text(std::move(s)) {}
  ~Secret() { crypt::wipe(text); }
  // A copy would be a second buffer holding the secret. With copying deleted and no move declared,
  // the text stays in one Secret until its destructor wipes it.
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
};

// One appendSTMI call of the menu: only the label and the link differ.
std::string menu_entry(const std::string& label, const std::string& link) {
  // The label is escaped here, but the link is written twice as given, between double quotes
  // because it holds single quotes itself. Callers must encode any value they put into it.
  std::string e = "appendSTMI('false','" + js_string(label) +
                  "','left','middle','','','-1','-1','0','normal','#d6d6ce','#999999','','1','-1','-1','blank.gif',"
                  "'blank.gif','-1','-1','0','',\"" + link + "\",'_self',";
  const std::string font = "'Arial','10pt','#000000','normal','normal','none',";
  e += font + font;
  e += "'1','solid','#d6d6ce','#d6d6ce','#d6d6ce','#d6d6ce','#cccccc','#d6d6ce','#d6d6ce','#d6d6ce',\"" + link +
       "\",'','','tiled','tiled');";
  return e;
}

}  // namespace

std::string ValidaUsuario(Funcoes& f, const std::string& usuario, const std::string& senha) {
  // The trimmed text is used both to verify and to rehash, so " abc " signs in as "abc".
  Secret password(trim(senha));
  Secret key(crypt::token_key());
  return run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    s.open(f.strData);
    db::RecordsetRef rs = s.run(kUserStatement, {Variant(usuario)}, true);
    bool verified = false;  // some record was verified, as for a known user
    for (; !rs->eof(); rs->MoveNext()) {
      Variant stored = rs->field("SENHA");
      // A null record is skipped without setting `verified`, so a user with nothing but null
      // records still goes through the stand-alone check below.
      if (stored.is_null()) continue;
      std::string record = to_text(stored);
      crypt::Verdict verdict = crypt::verify_password(record, password.text);
      verified = verified || verdict != crypt::Verdict::NotArgon2;
      // A mismatch moves on to the next row, as the name may have several; the first match ends
      // the search.
      if (verdict != crypt::Verdict::Match) continue;
      if (crypt::needs_upgrade(record)) {
        std::string current = crypt::hash_password(password.text);
        // Only the record that verified is replaced: a change made meanwhile wins.
        f.conexao().connBanco->execute("UPDATE USUARIOS SET SENHA = ? WHERE USUARIO = ? AND SENHA = ?",
                                       {Variant(current), rs->field("USUARIO"), Variant(record)});
        // The token must be signed over the new record, since Autenticado will read that one from
        // the table; a token over the old text would fail at once.
        record = std::move(current);
      }
      return crypt::sign_token(key.text, usuario, record);
    }
    // An unknown name answers no sooner than a known one with a wrong password.
    if (!verified) crypt::verify_no_ones_record(password.text);
    return std::string();
  });
}

bool Autenticado(Funcoes& f, const std::string& usuario, const std::string& id) {
  // Empty input is refused before the key is fetched or the database opened.
  if (usuario.empty() || id.empty()) return false;
  Secret key(crypt::token_key());
  bool valid = false;
  run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    s.open(f.strData);
    db::RecordsetRef rs = s.run(kUserStatement, {Variant(usuario)}, true);
    for (; !rs->eof(); rs->MoveNext()) {
      Variant stored = rs->field("SENHA");
      if (stored.is_null()) continue;
      // The result leaves through the captured `valid`, because the session's function returns a
      // string. A match does not stop the loop, and later rows cannot undo it.
      if (crypt::same_token(crypt::sign_token(key.text, usuario, to_text(stored)), id)) valid = true;
    }
    return std::string();
  });
  return valid;
}

bool ValidaMenuPublicacoes(Funcoes& f, const std::string& idTema) {
  Conexao& c = f.conexao();
  c.AbreBanco(f.strConn, f.strData);
  f.strSQL = "SELECT ID_TEMA FROM ARQUIVOS_TEMAS WHERE ID_TEMA = ? AND IN_ATIVO = 1";
  // Only the existence of a row counts, so its columns are never read.
  return !executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, c, {Variant(idTema)})->eof();
}

std::string MenuFuncoes(Funcoes& f) {
  return run_lookup(f, LookupEnd::ErrorText, "(Recuperar Funções!)", [&](LookupSession& s) {
    s.open(f.strData);
    db::RecordsetRef dbs = s.run(
        "SELECT d.NM_DBDESTINO FROM DBDESTINO d WHERE d.TP_TIPODW = 1 AND d.ID_AREA = 4 AND EXISTS (SELECT 1 FROM "
        "CONFIGDB c WHERE c.ID_DBDESTINO = d.ID_DBDESTINO) ORDER BY d.DT_ANOEXERCICIO DESC");
    if (dbs->eof()) return std::string();
    // Rows come newest year first, so the first one names the latest financial database. The name
    // is taken out as a string before the session is opened again on that database.
    const std::string financial = to_text(dbs->field(size_t{0}));
    s.open(financial);
    // The join keeps functions that have expense rows, and DISTINCT folds the repeats it causes.
    // ORDER BY 2 sorts by description, which fixes the numbering below.
    db::RecordsetRef rs = s.run(
        "SELECT DISTINCT fn.cd_funcao, fn.ds_funcao FROM CP_Dim_Funcao fn INNER JOIN cp_Fato_EmpenhoDespesa e "
        "ON e.id_Funcao = fn.id_Funcao WHERE LTRIM(RTRIM(ISNULL(fn.ds_funcao, ''))) <> '' ORDER BY 2");
    // The text ends inside an open single quote, so each link built from it must append the
    // closing "'".
    const std::string base = "javascript:limparCookies();location.href='index.asp?acao=3&item=7";
    std::string out = menu_entry("Todas as Funções", base + "'");
    int linha = 1;
    for (; !rs->eof(); rs->MoveNext()) {
      const std::string description = TrataNulo(rs->field(size_t{1}));
      std::shared_ptr<Tela> t = BuscaTela(f, false, "Campo_Funcao_" + description);
      // A function is hidden only when its Tela exists and has Exibir false; without a Tela it is
      // kept.
      if (t && !t->Exibir) continue;
      const std::string upper = ucase(description);
      if (upper == "EDUCAÇÃO" || upper == "EDUCACÃO" || upper == "EDUCACAO") {
        out += menu_entry(description, base + "&funcao=" + url_value(TrataNulo(rs->field(size_t{0}))) +
                                           "&linha=" + std::to_string(linha) + "'");
      }
      // Counts each function that is not hidden, even one that gets no entry. With "A" shown, "B"
      // hidden and "EDUCAÇÃO" third, the link carries linha=2.
      ++linha;
    }
    return out;
  });
}

LUMETRA_REGISTER(Funcoes, 15106) {
  using hosting::arg;
  hosting::ClassBuilder<Funcoes> b(info);
  b.method("Autenticado", &Autenticado, {arg("usuario"), arg("id")}).at(24);
  b.method("ValidaMenuPublicacoes", &ValidaMenuPublicacoes, {arg("idTema")}).at(51);
  b.method("ValidaUsuario", &ValidaUsuario, {arg("usuario"), arg("senha")}).at(104);
  b.method("MenuFuncoes", &MenuFuncoes).at(124);
}

}  // namespace lumetra
