// Every look-up sees the screen-configuration document as it is stored at
// that moment, on any thread, although each thread keeps the document it
// parsed last: a store, an edit, another stored text, the file rewritten.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>

#include "core/aplicacao_fixture.h"
#include "core/aplicacao_xml.h"
#include "services/funcoes.h"
#include "services/screen_doors.h"

namespace lumetra::testing {
namespace {

// One long-lived thread that runs the tasks it is given, in order, so that
// what it keeps per thread survives between them.
class Worker {
 public:
  Worker() : thread_([this] { loop(); }) {}
  ~Worker() {
    run([this] { done_ = true; });
    thread_.join();
  }
  // Runs `task` on the worker and waits for it.
  void run(std::function<void()> task) {
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      tasks_.push([&] {
        task();
        std::lock_guard<std::mutex> l(m);
        finished = true;
        cv.notify_one();
      });
    }
    ready_.notify_one();
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return finished; });
  }

 private:
  void loop() {
    while (!done_) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mu_);
        ready_.wait(lock, [&] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop();
      }
      task();
    }
  }
  std::mutex mu_;
  std::condition_variable ready_;
  std::queue<std::function<void()>> tasks_;
  bool done_ = false;
  std::thread thread_;
};

std::string title_of(const char* code) { return CarregaTela(true, code).Titulo; }

TEST(ScreenLookups, AStoreOrAnEditIsSeenByTheNextLookUpOnEveryThread) {
  DocumentWarehouse d;
  d.make(50, rules_document("Contratos"));
  Worker other;
  std::string database = d.database;
  other.run([&] { module_connection() = ModuleConnection{"SRV", database}; });
  auto title_there = [&](const char* code) {
    std::string t;
    other.run([&] { t = title_of(code); });
    return t;
  };
  ASSERT_EQ(title_of("Tela_Contratos"), "Contratos");
  ASSERT_EQ(title_there("Tela_Contratos"), "Contratos");

  Funcoes f;
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* title;
  } steps[] = {
      {"GravaXML", [&] { GravaXML(f, rules_document("Gravado")); }, "Gravado"},
      {"SalvaTela", [&] { SalvaTela(f, true, true, "Tela_Contratos", "3", "Editado"); }, "Editado"},
      {"SalvaTela on the other thread",
       [&] { other.run([&] { SalvaTela(f, true, true, "Tela_Contratos", "3", "De outra thread"); }); },
       "De outra thread"},
      {"another connection", [&] {
         d.w.exec(d.database, "UPDATE Parametros SET ds_aplicacaoXML = " + sql_literal(rules_document("Direto")));
       }, "Direto"},
      {"back to an earlier text", [&] {
         d.w.exec(d.database, "UPDATE Parametros SET ds_aplicacaoXML = " + sql_literal(rules_document("Gravado")));
       }, "Gravado"},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(title_of("Tela_Contratos"), s.title) << s.what;
    EXPECT_EQ(title_there("Tela_Contratos"), s.title) << s.what << " (other thread)";
    EXPECT_EQ(title_of("Tela_Contratos"), s.title) << s.what << " (again)";
  }
  // A stored text that does not parse gives no entries, even after a good one.
  d.w.exec(d.database, "UPDATE Parametros SET ds_aplicacaoXML = '<Aplicacao>'");
  EXPECT_FALSE(CarregaTela(true, "Tela_Contratos").Existe);
  EXPECT_EQ(CarregaAplicacaoXML(), "");
}

// With nothing stored the file serves; a rewrite of the file is seen at once
// even when it keeps its size and lands within the same clock tick.
TEST(ScreenLookups, TheFileRewrittenIsReadAnew) {
  DocumentWarehouse d;
  d.make(50, std::nullopt);
  for (const char* title : {"Arquivo A", "Arquivo B", "Arquivo C"}) {
    d.write_document_file(rules_document(title));
    EXPECT_EQ(title_of("Tela_Contratos"), title);
    EXPECT_EQ(title_of("Tela_Contratos"), title);
  }
  std::remove(d.file_path().c_str());
  EXPECT_FALSE(CarregaTela(true, "Tela_Contratos").Existe);
}

// The same look-ups against two databases on one thread each see their own.
TEST(ScreenLookups, TwoDatabasesAlternatingEachSeeTheirOwnDocument) {
  DocumentWarehouse d;
  d.make(50, rules_document("Primeiro"));
  d.w.create("DW_OUTRO",
             "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
             "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
             "INSERT INTO Parametros VALUES(" + sql_literal(rules_document("Segundo")) + ", 0);");
  for (int round = 0; round < 2; ++round) {
    module_connection().database = d.database;
    EXPECT_EQ(title_of("Tela_Contratos"), "Primeiro");
    module_connection().database = "DW_OUTRO";
    EXPECT_EQ(title_of("Tela_Contratos"), "Segundo");
  }
}

// A kept document answers each look-up as a walk in document order would,
// the first time and every time after: the first entry of a code, codes
// compared without regard to case (Latin-1 letters too), and an entry
// without Codigo met before the match (or with none) raising.
TEST(ScreenLookups, AKeptDocumentAnswersAsTheWalkInDocumentOrder) {
  DocumentWarehouse d;
  d.make(50,
         "<Aplicacao><Tela><Codigo>Tela_Ação</Codigo><Titulo>primeira</Titulo><Exibir>true</Exibir></Tela>"
         "<Tela><Codigo>TELA_AÇÃO</Codigo><Titulo>segunda</Titulo><Exibir>false</Exibir></Tela>"
         "<Comando><Codigo>Tela_B</Codigo><Descricao>comando</Descricao><Exibir>true</Exibir></Comando>"
         "<Tela><Titulo>sem codigo</Titulo></Tela>"
         "<Tela><Codigo>Tela_B</Codigo><Titulo>depois</Titulo><Exibir>true</Exibir></Tela></Aplicacao>");
  struct Case {
    bool tela;
    const char* code;
    const char* expected;  // Titulo, or "raises"
  } cases[] = {
      {true, "tela_ação", "primeira"}, {true, "TELA_AÇÃO", "primeira"}, {false, "tela_b", "comando"},
      {true, "Tela_B", "raises"},      {true, "Tela_Nada", "raises"},   {false, "Tela_Nada", "Tela_Nada"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      std::string got;
      try {
        got = CarregaTela(c.tela, c.code).Titulo;
      } catch (const Error& e) {
        got = e.number() == kErrObjectNotSet ? "raises" : "error " + std::to_string(e.number());
      }
      EXPECT_EQ(got, c.expected) << c.code << " round " << round;
    }
  }
}

}  // namespace
}  // namespace lumetra::testing
