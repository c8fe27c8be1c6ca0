// The class's taxpayer-number layout and its registration as
// Lumetra.CPTransferencias. Its pages live by family beside it: the financial
// transfers (financial_transfers.cpp), the agreements (agreements.cpp) and
// the voluntary transfers received (voluntary_transfers_received.cpp).
#include "transfers/cp_transferencias.h"

#include "core/item.h"
#include "platform/hosting/registry.h"

namespace lumetra {

// Publishes the class to the hosting registry, so that a caller can create the object, set its
// connection and link texts and then call the page methods by entry number. Each registered method
// is bound straight to a member function, with its argument names listed in the order of the C++
// parameters. The taxpayer-number layout is the one method with a body here, and it hands its
// arguments on to a temporary item.
std::string CPTransferencias::FormataCPFCNPJ(const std::string& nrCPFCNPJ, int16_t& layoutCPF, int16_t& layoutCNPJ,
                                             int16_t& tipo) {
  return item().FormataCPFCNPJ(nrCPFCNPJ, layoutCPF, layoutCNPJ, tipo);
}

LUMETRA_REGISTER(CPTransferencias, 0) {
  using hosting::arg;
  using hosting::opt;
  using Field = std::string CPTransferencias::*;
  // The five properties take two entries each, read then write, so they fill 1 to 10 and the
  // methods start at 11. Callers may hold these numbers, so a new member needs an unused one.
  hosting::ClassBuilder<CPTransferencias> b(info);
  b.creatable();
  // Each property at its read entry; the write entry follows it.
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(1);
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(3);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(5);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(7);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(9);
  // The three layout integers are references in C++, yet a caller may leave them out: each then
  // starts as an int16_t 0.
  b.method("FormataCPFCNPJ", &CPTransferencias::FormataCPFCNPJ,
           {arg("nrCPFCNPJ"), opt("layoutCPF", Variant(int16_t{0})), opt("layoutCNPJ", Variant(int16_t{0})),
            opt("tipo", Variant(int16_t{0}))})
      .at(11);
  b.method("MontaTransferenciasFinanceiras", &CPTransferencias::MontaTransferenciasFinanceiras,
           {arg("tipo"), arg("dtInicial"), arg("dtFinal"), arg("tipoArquivo")})
      .at(12);
  b.method("MontaConveniosDetalhamento", &CPTransferencias::MontaConveniosDetalhamento,
           {arg("UnidadeGestora"), arg("AnoConvenio"), arg("NumeroConvenio"), arg("TipoConvenio")})
      .at(13);
  b.method("MontaTransferenciasFinanceirasDetalhe", &CPTransferencias::MontaTransferenciasFinanceirasDetalhe,
           {arg("tipo"), arg("exercicio"), arg("mesInicial"), arg("mesFinal"), arg("siglaUF"),
            arg("isMostrarFonteRecurso"), arg("idTransferenciaFinanceira"), arg("idFonteRecurso"), arg("tipoArquivo")})
      .at(14);
  b.method("MontaConvenios", &CPTransferencias::MontaConvenios,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("TipoConvenio"),
            arg("numeroPaginaAtual"), opt("tipoArquivo", Variant(int16_t{0}))})
      .at(15);
  // The entry jumps from 15 to 18 because 16 and 17 belong to the open-data extracts.
  b.method("MontaTransferenciasVoluntariasRecebidos", &CPTransferencias::MontaTransferenciasVoluntariasRecebidos,
           {arg("Origem"), arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("tipoArquivo")})
      .at(18);
  b.method("MontaTransferenciasVoluntariasRecebidosNiveis",
           &CPTransferencias::MontaTransferenciasVoluntariasRecebidosNiveis,
           {arg("Nivel"), arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("FonteRecurso"),
            arg("idNatureza"), arg("Historico"), arg("tipoArquivo")})
      .at(19);
  // Here tipoArquivo stands fifth, before the source code, and Origem comes last, unlike in the
  // two methods above; the names must keep this order.
  b.method("MontaTransferenciasVoluntariasRecebidosDetalhamento",
           &CPTransferencias::MontaTransferenciasVoluntariasRecebidosDetalhamento,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("tipoArquivo"),
            arg("cdFonteRecurso"), arg("NaturezaReceita"), arg("Origem")})
      .at(20);
}

}  // namespace lumetra
