// CPTransferencias: the financial transfers the entity's managing units
// granted or received, with the page of one transfer (its facts, movements
// and summary), the agreements with an agreement's detail, the voluntary
// transfers received (by origin, a source by application code, and by the
// levels of the revenue nature, on the revenue pages' engines), and the
// class's taxpayer-number layout and unit labels.
//
// The properties stand at the read entries of the class's interface (1, 3,
// 5, 7, 9); the two open-data extracts (16, 17) are registered with the
// other extracts.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/variant/variant.h"
#include "services/report_object.h"

namespace lumetra {

// The kind of movement: a transfer granted, or (any other value) received.
enum TipoMovimento : int32_t { Concessao = 0, Recebido = 1 };

class CPTransferencias : public ReportObject {
 public:
  // A taxpayer number laid out as CPF or CNPJ (item::FormataCPFCNPJ); the
  // three integers pass by reference and are not changed.
  std::string FormataCPFCNPJ(const std::string& nrCPFCNPJ, int16_t& layoutCPF, int16_t& layoutCNPJ, int16_t& tipo);
  // The transfers of the period, one row per transfer and source, each
  // linking to its page; `tipoArquivo` above 0 writes an export file.
  std::string MontaTransferenciasFinanceiras(int32_t tipo, const std::string& dtInicial, const std::string& dtFinal,
                                             const Variant& tipoArquivo);
  // One page (from 1) of the agreements received ("R") or granted in a
  // period, 50 rows a page, each linking to its detail; `tipoArquivo` above
  // 0 writes the page to an export file.
  std::string MontaConvenios(int16_t Ano, const std::string& mesInicial, const std::string& mesFinal,
                             const std::string& UnidadeGestora, const std::string& TipoConvenio,
                             const std::string& numeroPaginaAtual, int16_t tipoArquivo);
  // One agreement: the framed block of its data with the download link of
  // its document, then the table of its amendments with theirs.
  Variant MontaConveniosDetalhamento(int16_t UnidadeGestora, int16_t AnoConvenio, const std::string& NumeroConvenio,
                                     int16_t TipoConvenio);
  // One transfer: the framed block of its facts, its movements and its
  // summary; `tipoArquivo` not 0 gives the movements table alone (a file
  // above 0).
  std::string MontaTransferenciasFinanceirasDetalhe(int32_t tipo, const std::string& exercicio,
                                                    const std::string& mesInicial, const std::string& mesFinal,
                                                    const std::string& siglaUF, bool isMostrarFonteRecurso,
                                                    const std::string& idTransferenciaFinanceira,
                                                    const std::string& idFonteRecurso, const Variant& tipoArquivo);
  // The voluntary transfers received in a period, one row per origin and
  // source of funds with the eight revenue amounts, each linking to its
  // source's detail; `Origem` -1 lists every origin. `tipoArquivo` 0 adds
  // the note, above 0 writes an export file.
  std::string MontaTransferenciasVoluntariasRecebidos(int16_t Origem, const std::string& Ano,
                                                      const std::string& mesInicial, const std::string& mesFinal,
                                                      const std::string& UnidadeGestora, int16_t tipoArquivo);
  // One level of the revenue nature of a source's transfers received, under
  // the nature `idNatureza`; `Historico` lists the level above instead.
  std::string MontaTransferenciasVoluntariasRecebidosNiveis(const std::string& Nivel, const std::string& Ano,
                                                            const std::string& mesInicial, const std::string& mesFinal,
                                                            const std::string& UnidadeGestora,
                                                            const std::string& FonteRecurso, int16_t idNatureza,
                                                            bool Historico, int16_t tipoArquivo);
  // One source of funds of the voluntary transfers received, by application
  // code, each row linking to the source's nature levels.
  std::string MontaTransferenciasVoluntariasRecebidosDetalhamento(const std::string& Ano, const std::string& mesInicial,
                                                                  const std::string& mesFinal,
                                                                  const std::string& UnidadeGestora,
                                                                  int16_t tipoArquivo,
                                                                  const std::string& cdFonteRecurso,
                                                                  int16_t NaturezaReceita, int16_t Origem);

 private:
  // "Órgão Concessor" / "Órgão Recebedor" in ES and SP, else
  // "Unidade Gestora Concessora" / "Unidade Gestora Recebedora".
  std::string RetornaRotuloUnidadeGestora(const std::string& siglaUF, int32_t tipo) const;
};

}  // namespace lumetra
