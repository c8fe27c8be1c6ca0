// The administration page learns that a store or an edit failed only from
// the error the door raises: each failure, what its description says, what
// stays written, and that the module connections are closed afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "core/aplicacao_fixture.h"
#include "core/aplicacao_xml.h"
#include "platform/variant/error.h"
#include "services/funcoes.h"
#include "services/screen_doors.h"

namespace lumetra::testing {
namespace {

// Parses, so GravaXML gets past its refusal of malformed text and each case fails at the later
// step it is meant to reach.
const std::string kNew =
    "<Aplicacao><Comandos><Comando><Codigo>Novo</Codigo><Descricao>Novo</Descricao><Exibir>true</Exibir>"
    "</Comando></Comandos></Aplicacao>";

// Entries that each lack one child the editor writes.
const std::string kLacking =
    "<Aplicacao><Comandos><Comando><Codigo>C_SemExibir</Codigo><Descricao>d</Descricao></Comando>"
    "<Tela><Codigo>T_SemTitulo</Codigo><Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela>"
    "<Tela><Codigo>T_SemRep</Codigo><Titulo>t</Titulo><Exibir>true</Exibir></Tela></Comandos></Aplicacao>";

// The trigger stops the bound UPDATE inside the database, so the raised text has to travel from
// there to the caller's description. It fires per row, so Parametros must already hold one, and it
// leaves INSERT alone.
void refuse_updates(DocumentWarehouse& d) {
  d.w.exec(d.database,
           "CREATE TRIGGER recusa BEFORE UPDATE ON Parametros BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END;");
}

// A directory standing at the document's path makes the write fail whatever rights the test runs
// with, which permission bits would not do for root. ASSERT_EQ returns only from this helper, so a
// failed mkdir is recorded but the calling test goes on.
void block_file(DocumentWarehouse& d) { ASSERT_EQ(mkdir(d.file_path().c_str(), 0755), 0); }

// Runs `call`, which must raise, and checks the error.
void expect_error(const std::function<void()>& call, int32_t number, const std::vector<std::string>& says) {
  try {
    call();
    // Recorded without stopping, so the two connection checks below still run when nothing was
    // raised.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // Zero stands for an error whose number comes from the layer that failed; only its description
    // is then compared.
    if (number != 0) {
      EXPECT_EQ(e.number(), number);
    }
    // Every fragment must appear, in whatever order, so a description has to name both the step
    // that failed and its cause.
    for (const std::string& s : says) EXPECT_NE(e.description().find(s), std::string::npos) << e.description();
  }
  // Checked after the error has left the door: both module-level connection objects must be empty
  // again, so a path that raises before closing would show here.
  EXPECT_FALSE(module_conexao()->connBanco);
  EXPECT_FALSE(module_funcoes().conexao().connBanco);
}

TEST(GravaXMLFailures, ReachTheCaller) {
  struct Case {
    const char* name;
    int version;  // negative: no VERSAOBANCO, the gate's statement fails
    bool catalogue;
    void (*setup)(DocumentWarehouse&);
    std::string text;
    int32_t number;  // 0: the cause's own number
    std::vector<std::string> says;
    // Chooses what the table must hold afterwards: the text passed in, or the seeded "antes".
    bool table_updated;
  };
  // The two block_file cases differ only in the version. At 50 the gate lets the table be updated
  // first, so the error has to say that the database holds the new text and the file does not; at
  // 49 the table is skipped and nothing at all was written. The last case passes an empty text,
  // which asks for the default document, and without the catalogue that cannot be built.
  const Case cases[] = {
      {"the update is refused", 50, false, refuse_updates, kNew, 0,
       {"não pôde ser gravado no banco de dados", "gravação recusada", ": nada foi gravado"}, false},
      {"the gate's statement fails", -1, false, nullptr, kNew, 0,
       {"não pôde ser gravado no banco de dados", "VERSAOBANCO", ": nada foi gravado"}, false},
      {"the file cannot be written after the table", 50, false, block_file, kNew, kErrPathFileAccess,
       {"foi gravado no banco de dados, mas não no arquivo", "aplicacao.xml"}, true},
      {"the file cannot be written, the gate keeps the table", 49, false, block_file, kNew, kErrPathFileAccess,
       {"não pôde ser gravado no arquivo", ": nada foi gravado"}, false},
      {"the default cannot be built", 50, false, nullptr, "", 0,
       {"O documento padrão de configuração de telas não pôde ser montado", "DBDESTINO", ": nada foi gravado"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentWarehouse d;
    d.make(c.version, std::string("antes"));
    if (c.catalogue) d.add_catalogue();
    // Runs after make(), because the trigger needs the Parametros table to exist.
    if (c.setup) c.setup(d);
    Funcoes f;
    expect_error([&] { GravaXML(f, c.text); }, c.number, c.says);
    EXPECT_EQ(d.stored(), c.table_updated ? c.text : "antes");
    // Holds for the refused update too, which shows that the table is written before the file. In
    // the block_file cases a directory is at the path, and it must not count as a file.
    EXPECT_FALSE(xml::file_exists(d.file_path()));
  }
}

TEST(SalvaTelaFailures, ReachTheCaller) {
  struct Case {
    const char* name;
    int version;
    std::string document;
    bool catalogue;
    void (*setup)(DocumentWarehouse&);
    bool tela;
    const char* code;
    const char* repeticoes;
    int32_t number;
    std::vector<std::string> says;
    bool rebuilt;  // the merged default was stored before the failure
  };
  std::string with_extra_child = rules_document();
  // 26 is the length of the text replaced: 12 for the opening tag, 1 for the 7, 13 for the closing
  // tag. Were that text to vanish from rules_document(), find() would give npos and replace()
  // would throw.
  with_extra_child.replace(with_extra_child.find("<Repeticoes>7</Repeticoes>"), 26,
                           "<Repeticoes>7</Repeticoes><Nota>x</Nota>");
  // The tela flag, not the stored element's name, decides which child is required: T_SemTitulo
  // fails on Titulo when edited as a Tela and on Descricao when edited as a Comando.
  // Tela_Inexistente takes the rebuild path, which ends in three ways: stored and then reported,
  // stopped because the default cannot be built, or stopped in the merge by the extra Nota.
  const Case cases[] = {
      // It would anchor on SubComando_BotaoDinamico11-1's empty SubComandos.
      {"an empty code", 50, rules_document(), true, nullptr, false, "", "0", kErrInvalidCall,
       {"não foi informado: nada foi gravado"}, false},
      {"a code in neither document", 50, rules_document(), true, nullptr, true, "Tela_Inexistente", "0",
       kErrInvalidCall,
       {"Tela_Inexistente não existe no documento de configuração de telas nem no documento padrão",
        "refeito a partir do padrão, sem alterar nenhuma entrada"},
       true},
      {"a Tela without Titulo", 50, kLacking, false, nullptr, true, "T_SemTitulo", "0", kErrObjectNotSet,
       {"A entrada T_SemTitulo não tem o elemento Titulo: nada foi gravado"}, false},
      {"a Comando without Descricao", 50, kLacking, false, nullptr, false, "T_SemTitulo", "0", kErrObjectNotSet,
       {"não tem o elemento Descricao"}, false},
      {"an entry without Exibir", 50, kLacking, false, nullptr, false, "C_SemExibir", "0", kErrObjectNotSet,
       {"não tem o elemento Exibir"}, false},
      {"a numeric repetitions value without Repeticoes", 50, kLacking, false, nullptr, true, "T_SemRep", "3",
       kErrObjectNotSet, {"não tem o elemento Repeticoes"}, false},
      {"the default cannot be built", 50, rules_document(), false, nullptr, true, "Tela_Inexistente", "0", 0,
       {"O documento padrão de configuração de telas não pôde ser montado", ": nada foi gravado"}, false},
      {"the merge meets a child the default lacks", 50, with_extra_child, true, nullptr, true, "Tela_Inexistente",
       "0", kErrObjectNotSet,
       {"não pôde ser refeito a partir do padrão", "A entrada Tela_Contratos do documento padrão não tem o elemento Nota",
        ": nada foi gravado"},
       false},
      {"the update is refused", 50, rules_document(), false, refuse_updates, true, "Tela_Contratos", "0", 0,
       {"não pôde ser gravado no banco de dados", "gravação recusada"}, false},
      {"the document cannot be read", -1, rules_document(), false, nullptr, true, "Tela_Contratos", "0", 0,
       {"não pôde ser lido", "VERSAOBANCO", ": nada foi gravado"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentWarehouse d;
    d.make(c.version, c.document);
    if (c.catalogue) d.add_catalogue();
    if (c.setup) c.setup(d);
    Funcoes f;
    expect_error([&] { SalvaTela(f, c.tela, false, c.code, c.repeticoes, "Novo"); }, c.number, c.says);
    if (c.rebuilt) {
      // The rebuild was stored in table and file although the call raised, and the absence of
      // "Novo" shows that the requested edit was not applied to any entry.
      EXPECT_NE(d.stored(), c.document);
      EXPECT_EQ(d.stored().find("Novo"), std::string::npos);
      EXPECT_TRUE(xml::file_exists(d.file_path()));
    } else {
      // Compared with the whole document, so an edit left half done, such as a Titulo changed
      // before the missing Exibir was met, would be caught.
      EXPECT_EQ(d.stored(), c.document);
      EXPECT_FALSE(xml::file_exists(d.file_path()));
    }
  }
}

}  // namespace
}  // namespace lumetra::testing
