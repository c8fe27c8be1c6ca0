// The stand-in's transfer pages: the financial transfers, the agreements
// and the voluntary transfers received.
//
// Each entry is a page: its path, the class, the screen entry and heading,
// and its levels (see Report in pages.h).
#include <vector>

#include "tools/portal/catalogue.h"

namespace portal {

std::vector<Report> transfer_reports() {
  return {
      // Financial transfers: the list of a period, then one transfer.
      {"/transferencias", "Lumetra.CPTransferencias", "Tela_TransferenciasFinanceirasFiltro", "Transferências Financeiras",
       {
           {1, "MontaTransferenciasFinanceiras",
            {{"tipo", "CONCESSÃO", false, 0, true}, from_choice("dtinicial", "2014-01-01", Chosen::first_iso),
             from_choice("dtfinal", "2014-12-31", Chosen::last_iso), kTipoArquivo}},
           {2, "MontaTransferenciasFinanceirasDetalhe",
            {{"tipo", "CONCESSÃO", false, 0, true}, from_choice("exercicio", "2014", Chosen::year), {"mesinicial", ""},
             {"mesfinal", ""}, {"siglaUF", ""}, {"isMostrarFonteRecurso", "False"}, {"forecurso", "0"},
             {"fonteRecurso", "0"}, kTipoArquivo}},
       },
       3, 14, 3, 14},
      // Agreements: the list of a period, 50 a page; its base link carries
      // the list's filters, so the paging links keep them.
      {"/convenios", "Lumetra.CPTransferencias", "Tela_ConveniosFiltro", "Convênios",
       {
           {1, "MontaConvenios",
            {kAno, kMesInicial, kMesFinal, kUnidade, {"tipoconvenio", "R"}, {"numpag", "1"}, kTipoArquivo},
            {"ano", "mesinicial", "mesfinal", "unidadegestora", "tipoconvenio"}},
           {2, "MontaConveniosDetalhamento",
            {{"UnidadeGestora", "0"}, {"AnoConvenioInicial", "0"}, {"NumConvenioInicial", ""}, {"TipoConvenio", "0"}}},
       },
       3, 20, 3, 20},
      // Voluntary transfers received: by origin and source, a source by
      // application code, then that source's nature levels (level 1 when the
      // link names none), each linking to the next. The origin the list's
      // links carry stays in the levels' links.
      {"/transferencias-voluntarias", "Lumetra.CPTransferencias", "Tela_ConveniosRecebidosFiltros",
       "Transferências Voluntárias Recebidas",
       {
           {0, "MontaTransferenciasVoluntariasRecebidosNiveis",
            {{"nivel", "1"}, kAno, kMesInicial, kMesFinal, kUnidade, kFonte, {"NaturezaReceita", "0"},
             {"historico", "False"}, kTipoArquivo},
            {"Origem"}},
           {1, "MontaTransferenciasVoluntariasRecebidos", {{"origem", "-1"}, kAno, kMesInicial, kMesFinal, kUnidade,
                                                           kTipoArquivo}},
           {2, "MontaTransferenciasVoluntariasRecebidosDetalhamento",
            {kAno, kMesInicial, kMesFinal, kUnidade, kTipoArquivo, kFonte, {"NaturezaReceita", "0"}, {"Origem", "0"}},
            {"Origem"}},
       },
       3, 0, 5},
  };
}

}  // namespace portal
