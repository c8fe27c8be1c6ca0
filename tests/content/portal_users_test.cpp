// Portal users: Argon2id records, the signed token and its check, the
// upgrade of records of other parameters, legacy records; the
// publications-menu test and the functions menu to the character.
#include <gtest/gtest.h>

#include <sodium.h>

#include <string>
#include <thread>
#include <vector>

#include "content/content_fixture.h"
#include "content/portal_users.h"
#include "platform/crypt/password_record.h"
#include "platform/db/connection.h"
#include "platform/variant/error.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// A record with the smallest parameters: cheap to make, and due for an
// upgrade at the first good sign-in.
std::string cheap_record(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  EXPECT_EQ(crypto_pwhash_argon2id_str(out, password.data(), password.size(), crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                       crypto_pwhash_argon2id_MEMLIMIT_MIN),
            0);
  return out;
}

struct Users {
  TestWarehouse w;
  Funcoes f;
  std::string key = std::string(40, 'k');
  Users() {
    testing::build_publications(w);
    testing::write_file(w.root() + "/token.key", key);
    w.set("auth.token_key_file", w.root() + "/token.key");
    f.strData = "MASTER_DW";
  }
  void add(const std::string& user, const std::string& record) {
    w.exec("MASTER_DW", "INSERT INTO USUARIOS VALUES ('" + user + "', '" + record + "')");
  }
  std::string record_of(const std::string& user) {
    return w.rows("MASTER_DW", "SELECT SENHA FROM USUARIOS WHERE USUARIO = '" + user + "'").at(0);
  }
};

TEST(PortalUsers, SignInUpgradesTheRecordAndSignsTheToken) {
  Users u;
  const std::string old = cheap_record("segredo");
  u.add("ana", old);
  db::TraceScope trace;
  const std::string token = ValidaUsuario(u.f, "ana", "  segredo ");
  const std::string current = u.record_of("ana");
  EXPECT_NE(current, old);
  EXPECT_TRUE(current.starts_with("$argon2id$v=19$m=65536,t=2,p=1$")) << current;
  EXPECT_EQ(token, crypt::sign_token(u.key, "ana", current));
  EXPECT_TRUE(token.starts_with("v1."));
  EXPECT_EQ(token.size(), 3u + 43u);
  EXPECT_EQ(u.f.strSQL, "SELECT USUARIO, SENHA FROM USUARIOS WHERE USUARIO = ?");
  // The password is never sent: the select binds the name, the update the records.
  for (const db::TraceEntry& e : trace.entries())
    for (const Variant& v : e.params) EXPECT_EQ(to_text(v).find("segredo"), std::string::npos) << e.sql;
  // A current record is kept as it is.
  EXPECT_EQ(ValidaUsuario(u.f, "ana", "segredo"), token);
  EXPECT_EQ(u.record_of("ana"), current);
  EXPECT_TRUE(Autenticado(u.f, "ana", token));
}

TEST(PortalUsers, WhatFailsToSignIn) {
  Users u;
  u.add("ana", cheap_record("segredo"));
  u.add("velho", "QWxndW1hQ29pc2FFbWJhcmFsaGFkYQ==");  // the old scrambled form
  EXPECT_EQ(ValidaUsuario(u.f, "ana", "Segredo"), "");
  EXPECT_EQ(ValidaUsuario(u.f, " ana", "segredo"), "");  // the name is looked up as passed
  EXPECT_EQ(ValidaUsuario(u.f, "ninguem", "segredo"), "");
  EXPECT_EQ(ValidaUsuario(u.f, "velho", "QWxndW1hQ29pc2FFbWJhcmFsaGFkYQ=="), "");
  EXPECT_EQ(u.record_of("velho"), "QWxndW1hQ29pc2FFbWJhcmFsaGFkYQ==");
  EXPECT_EQ(ValidaUsuario(u.f, "ana' OR '1'='1", "x"), "");
}

// Whoever signs in, with whatever record, one record is verified: an
// unknown name (or one whose record cannot be verified) takes the time of a
// known one with a wrong password, and so tells no one who has an account.
TEST(PortalUsers, EveryFailedSignInVerifiesOneRecord) {
  Users u;
  u.add("ana", crypt::hash_password("segredo"));
  u.add("velho", "QWxndW1hQ29pc2FFbWJhcmFsaGFkYQ==");
  u.w.exec("MASTER_DW", "INSERT INTO USUARIOS VALUES ('nulo', NULL)");
  for (const char* user : {"ana", "ninguem", "velho", "nulo", "", "ana' OR '1'='1"}) {
    const uint64_t before = crypt::gate_stats().runs;
    EXPECT_EQ(ValidaUsuario(u.f, user, "errada"), "") << user;
    EXPECT_EQ(crypt::gate_stats().runs - before, 1u) << user;
  }
}

// Each verification takes its record's memory (64 MiB now): at most
// auth.max_verifications run at once, and the others wait for their turn.
TEST(PortalUsers, ConcurrentSignInsWaitTheirTurn) {
  Users u;
  u.add("ana", crypt::hash_password("segredo"));
  u.w.set("auth.max_verifications", "3");
  const uint64_t before = crypt::gate_stats().runs;
  crypt::reset_gate_peak();
  std::vector<std::thread> visitors;
  std::vector<std::string> tokens(12);
  for (size_t i = 0; i < tokens.size(); ++i) {
    visitors.emplace_back([&, i] {
      Funcoes f;
      f.strData = "MASTER_DW";
      tokens[i] = ValidaUsuario(f, i % 2 ? "ana" : "ninguem", i % 4 == 1 ? "segredo" : "errada");
    });
  }
  for (std::thread& t : visitors) t.join();
  EXPECT_EQ(crypt::gate_stats().runs - before, tokens.size());
  EXPECT_LE(crypt::gate_stats().peak, 3u);
  for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].empty(), i % 4 != 1) << i;
}

TEST(PortalUsers, TokenCheck) {
  Users u;
  u.add("ana", cheap_record("segredo"));
  u.add("bia", cheap_record("outra"));
  const std::string ana = ValidaUsuario(u.f, "ana", "segredo");
  const std::string bia = ValidaUsuario(u.f, "bia", "outra");
  ASSERT_FALSE(ana.empty());
  EXPECT_TRUE(Autenticado(u.f, "ana", ana));
  EXPECT_FALSE(Autenticado(u.f, "ana", bia));        // another user's token
  EXPECT_FALSE(Autenticado(u.f, "ana", " " + ana));  // blanks around it
  EXPECT_FALSE(Autenticado(u.f, "ana", ana.substr(0, ana.size() - 1) + (ana.back() == 'A' ? "B" : "A")));
  {
    db::TraceScope trace;
    EXPECT_FALSE(Autenticado(u.f, "", ana));
    EXPECT_FALSE(Autenticado(u.f, "ana", ""));
    EXPECT_TRUE(trace.entries().empty());
  }
  // A new password ends the token.
  u.w.exec("MASTER_DW", "UPDATE USUARIOS SET SENHA = '" + crypt::hash_password("nova") + "' WHERE USUARIO = 'ana'");
  EXPECT_FALSE(Autenticado(u.f, "ana", ana));
  EXPECT_TRUE(Autenticado(u.f, "ana", ValidaUsuario(u.f, "ana", "nova")));
  // A token signed with another key is refused.
  EXPECT_FALSE(Autenticado(u.f, "bia", crypt::sign_token(std::string(40, 'x'), "bia", u.record_of("bia"))));
  EXPECT_TRUE(Autenticado(u.f, "bia", bia));
}

TEST(PortalUsers, TheTokenKeyIsASetting) {
  Users u;
  u.add("ana", cheap_record("segredo"));
  for (const std::string& file : {std::string(""), u.w.root() + "/nada.key", u.w.root() + "/curta.key"}) {
    testing::write_file(u.w.root() + "/curta.key", "curta");
    u.w.set("auth.token_key_file", file);
    try {
      ValidaUsuario(u.f, "ana", "segredo");
      ADD_FAILURE() << "no error for '" << file << "'";
    } catch (const Error& e) {
      EXPECT_NE(e.description().find("auth.token_key_file"), std::string::npos);
    }
  }
}

TEST(PortalUsers, Argon2iRecordsVerifyAndAreReplaced) {
  Users u;
  char out[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_argon2i_str(out, "abc", 3, crypto_pwhash_argon2i_OPSLIMIT_MIN + 2,
                                      crypto_pwhash_argon2i_MEMLIMIT_MIN),
            0);
  EXPECT_EQ(crypt::verify_password(out, "abc"), crypt::Verdict::Match);
  EXPECT_EQ(crypt::verify_password(out, "abd"), crypt::Verdict::NoMatch);
  EXPECT_EQ(crypt::verify_password("abc", "abc"), crypt::Verdict::NotArgon2);
  EXPECT_TRUE(crypt::needs_upgrade(out));
  u.add("caio", out);
  EXPECT_FALSE(ValidaUsuario(u.f, "caio", "abc").empty());
  EXPECT_TRUE(u.record_of("caio").starts_with("$argon2id$"));
}

TEST(PortalUsers, PublicationsMenuTest) {
  Users u;
  EXPECT_TRUE(ValidaMenuPublicacoes(u.f, "5"));
  EXPECT_FALSE(ValidaMenuPublicacoes(u.f, "12"));  // inactive
  EXPECT_FALSE(ValidaMenuPublicacoes(u.f, "99"));
  EXPECT_FALSE(ValidaMenuPublicacoes(u.f, "5' OR '1'='1"));
  EXPECT_EQ(u.f.strSQL, "SELECT ID_TEMA FROM ARQUIVOS_TEMAS WHERE ID_TEMA = ? AND IN_ATIVO = 1");
}

std::string entry(const std::string& label, const std::string& link) {
  return "appendSTMI('false','" + label +
         "','left','middle','','','-1','-1','0','normal','#d6d6ce','#999999','','1','-1','-1','blank.gif','blank.gif',"
         "'-1','-1','0','',\"" + link +
         "\",'_self','Arial','10pt','#000000','normal','normal','none','Arial','10pt','#000000','normal','normal',"
         "'none','1','solid','#d6d6ce','#d6d6ce','#d6d6ce','#d6d6ce','#cccccc','#d6d6ce','#d6d6ce','#d6d6ce',\"" +
         link + "\",'','','tiled','tiled');";
}

TEST(PortalUsers, FunctionsMenu) {
  Users u;
  const std::string all = entry("Todas as Funções", "javascript:limparCookies();location.href='index.asp?acao=3&item=7'");
  auto education = [](int line) {
    return entry("EDUCAÇÃO", "javascript:limparCookies();location.href='index.asp?acao=3&item=7&funcao=12&linha=" +
                                 std::to_string(line) + "'");
  };
  EXPECT_EQ(MenuFuncoes(u.f), all + education(2));
  // A function hidden by the stored document takes no line.
  u.w.exec("MASTER_DW",
           "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao><Comandos><Comando><Codigo>Campo_Funcao_ADMINISTRAÇÃO"
           "</Codigo><Descricao>x</Descricao><Exibir>False</Exibir><SubComandos/></Comando></Comandos></Aplicacao>'");
  EXPECT_EQ(MenuFuncoes(u.f), all + education(1));
  EXPECT_EQ(u.f.strData, "MASTER_DW");
  // A year without commitments lists only the first entry.
  u.w.exec("DW_FC_2024", "DELETE FROM cp_Fato_EmpenhoDespesa");
  EXPECT_EQ(MenuFuncoes(u.f), all);
  u.w.exec("DW_FC_2024", "DROP TABLE CP_Dim_Funcao");
  EXPECT_EQ(MenuFuncoes(u.f).rfind("Um Erro Ocorreu: (Recuperar Funções!)", 0), 0u);
  // No configured financial database: nothing at all.
  u.w.exec("MASTER_DW", "DELETE FROM CONFIGDB");
  EXPECT_EQ(MenuFuncoes(u.f), "");
}

TEST(PortalUsers, FunctionsMenuEscapesStoredTexts) {
  Users u;
  u.w.exec("DW_FC_2024", "UPDATE CP_Dim_Funcao SET ds_funcao = 'Educacao', cd_funcao = '1''&x' WHERE id_Funcao = 2");
  std::string menu = MenuFuncoes(u.f);
  EXPECT_NE(menu.find("appendSTMI('false','Educacao',"), std::string::npos);
  EXPECT_NE(menu.find("&funcao=1%27%26x&linha=2'"), std::string::npos);
  u.w.exec("DW_FC_2024", "UPDATE CP_Dim_Funcao SET ds_funcao = 'EDUCAÇÃO ' WHERE id_Funcao = 2");
  EXPECT_EQ(MenuFuncoes(u.f).find("EDUCAÇÃO"), std::string::npos);  // a trailing blank is another name
}

}  // namespace
}  // namespace lumetra
