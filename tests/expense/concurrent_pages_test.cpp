// Pages rendered on many threads at once, as the portal's worker threads
// render them, each with its own filters: every page is the same text as the
// same page rendered alone. Each thread keeps its own database handles and
// parsed screen document, so nothing of one page may reach another.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "expense/cp_despesa_acao.h"
#include "expense/cp_despesa_programa.h"
#include "expense/expense_fixture.h"
#include "services/funcoes.h"
#include "services/screen_doors.h"

namespace lumetra {
namespace {

using testing::ExpenseWarehouse;

// One page: a level of one view with one visitor's filters.
using Page = std::function<std::string()>;

template <class C> std::shared_ptr<C> report() {
  auto r = std::make_shared<C>();
  r->URLLink = "Despesa.aspx?visao=2";
  r->strConn = "SRV";
  r->strData = "DW_LC131";
  return r;
}

std::vector<Page> pages() {
  std::vector<Page> out;
  for (const char* y : {"2012", "2013", "2020"}) {
    for (const char* ug : {"-1", "3"}) {
      std::string year = y, unit = ug;
      out.push_back([=] {
        // The portal's page first asks the door for its heading, which points
        // the thread's screen look-ups at the database.
        Funcoes f;
        f.strConn = "SRV";
        f.strData = "DW_LC131";
        std::string heading = BuscaTela(f, true, "Tela_DespesaProgramaPrograma")->Titulo;
        return heading + report<CPDespesaPrograma>()->MontaDespesaPrograma(year, "1", "12", unit, "N", 0);
      });
      out.push_back([=] {
        return report<CPDespesaPrograma>()->MontaDespesaProgramaAcao(year, "1", "6", unit, "12", "N", 0);
      });
      out.push_back([=] { return report<CPDespesaAcao>()->MontaDespesaAcaoDestino(year, "2", "12", unit, "S", 0); });
    }
  }
  return out;
}

TEST(ConcurrentPages, SixteenThreadsRenderEachPageAsItIsRenderedAlone) {
  ExpenseWarehouse wh;
  std::vector<Page> all = pages();
  // Each page alone, on a thread of its own.
  std::vector<std::string> alone(all.size());
  for (size_t i = 0; i < all.size(); ++i) std::thread([&] { alone[i] = all[i](); }).join();
  for (size_t i = 0; i < all.size(); ++i) ASSERT_NE(alone[i].find("<table"), std::string::npos) << alone[i].substr(0, 300);

  constexpr int kThreads = 16, kRounds = 6;
  std::atomic<int> mismatches{0};
  std::vector<std::string> first_mismatch(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < all.size(); ++k) {
          size_t i = (k * 7 + static_cast<size_t>(t) * 5 + static_cast<size_t>(round)) % all.size();
          std::string html = all[i]();
          if (html != alone[i]) {
            if (mismatches++ == 0) first_mismatch[t] = "page " + std::to_string(i) + ": " + html.substr(0, 300);
          }
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  std::string which;
  for (const std::string& m : first_mismatch) which += m;
  EXPECT_EQ(mismatches.load(), 0) << which;
}

}  // namespace
}  // namespace lumetra
