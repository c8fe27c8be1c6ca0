// The revenue extracts. Lumetra.ARReceitas (position 12): the assessments of
// a period, or ("Composto", any kind but 1) the assessments with the
// collections, each row's fragment marked as a record by re-tagging; with
// collections, the extract is empty when the collections are, whatever the
// assessments hold. Lumetra.CPReceitaDiaria (position 8): the daily
// collection.
#include "opendata/extract.h"
#include "opendata/extract_members.h"
#include "platform/hosting/bind.h"
#include "revenue/ar_receitas.h"
#include "revenue/cp_receita_diaria.h"

namespace lumetra {

namespace {

// Produces the revenue extracts of two report classes and registers them with the host. For the
// first, the kind selects a description with one part or with two, and the statements are built
// here and given straight to run_extract. The second only forwards to the shared daily-revenue
// function, which builds its own statement.
constexpr ExtractPart kAssessments{.rule = RowRule::Retag, .record = "Lancamento", .open_tag = "<Exercicio>",
                                   .close_tag = "</ValorLancadoCobracaJudicial>"};

// A returned row is enough for an archive, even when its fragment is Null.
const ExtractSpec kSimples{{kAssessments}, "Lancamentos", true, EmptyWhen::NoRow};

// The two lists sit side by side under one root, each within its own opening and closing text.
// Only the second part decides emptiness: five assessments with no collections return "", while no
// assessments and one collection with text still give an archive.
const ExtractSpec kComposto{{{.open = "<Lancamentos>",
                              .close = "</Lancamentos>",
                              .rule = RowRule::Retag,
                              .record = "Lancamento",
                              .open_tag = "<Exercicio>",
                              .close_tag = "</ValorLancadoCobracaJudicial>",
                              .decides = false},
                             {.open = "<Arrecadacoes>",
                              .close = "</Arrecadacoes>",
                              .rule = RowRule::Retag,
                              .record = "Arrecadacao",
                              .open_tag = "<Mes>",
                              .close_tag = "</ValorDeducoesCobracaJudicial>"}},
                            "Principal",
                            true,
                            EmptyWhen::BlankBody};

// The unit is accepted and not used.
std::string RetornaDadosExportacaoBD(ARReceitas& self, int32_t tipo, std::string dtInicial, std::string dtFinal,
                                     std::string UnidadeGestora, std::string stCaminhoArquivo) {
  (void)UnidadeGestora;
  try {
    // The same two bounds, bound as text, serve both statements, so the lists cover the same
    // period.
    std::vector<Variant> range{Variant(dtInicial), Variant(dtFinal)};
    ExtractStatement assessments{"exec up_AR_Lancamentos ?, ?", range};
    // Every other kind, 0 and 2 included, takes the two-part path below.
    if (tipo == 1) {
      ExtractCall call{{assessments}, "Lancamento.xml", "Lancamento.zip", extract_folder(stCaminhoArquivo)};
      return run_extract(self.conexao(), self.strConn, self.strData, kSimples, call);
    }
    // The statements must follow the order of the parts in kComposto; swapped, the collections
    // would be written inside the assessments' element and would no longer decide emptiness.
    ExtractCall call{{assessments, {"exec up_AR_Lancamento_Arrecadacao ?, ?", range}},
                     "Arrecadacao.xml",
                     "Arrecadacao.zip",
                     extract_folder(stCaminhoArquivo)};
    return run_extract(self.conexao(), self.strConn, self.strData, kComposto, call);
  } catch (...) {
    return extract_error_text();
  }
}

std::string daily_revenue(CPReceitaDiaria& self, std::string dtInicial, std::string dtFinal, std::string UnidadeGestora,
                          std::string stCaminhoArquivo) {
  return extract_daily_revenue(self, dtInicial, dtFinal, UnidadeGestora, stCaminhoArquivo);
}

}  // namespace

LUMETRA_REGISTER(CPReceitaDiaria, 16102) {
  using hosting::arg;
  using hosting::opt;
  // An omitted unit arrives as "0", the same number the shared function uses for an empty one.
  hosting::ClassBuilder<CPReceitaDiaria>(info)
      .method("RetornaDadosExportacaoBD", &daily_revenue,
              {arg("dtInicial"), arg("dtFinal"), opt("UnidadeGestora", Variant(std::string("0"))),
               opt("stCaminhoArquivo", Variant(std::string()))})
      .at(8);
}

LUMETRA_REGISTER(ARReceitas, 16102) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<ARReceitas>(info)
      .method("RetornaDadosExportacaoBD", &RetornaDadosExportacaoBD,
              {arg("tipo"), arg("dtInicial"), arg("dtFinal"), opt("UnidadeGestora", Variant(std::string())),
               opt("stCaminhoArquivo", Variant(std::string()))})
      .at(12);
}

}  // namespace lumetra
