// The commitment page's own two sections, travel and beneficiaries, read
// from the travel procedure from 2016 on or for an entity of the state "PR"
// (before 2016 there the travel comes from the travel-document table), and
// the travel details of a commitment as label/value rows for the host
// (DespesaDetalhesEmpenhoGeral). The sections follow the page's section
// frame: a fresh connection each, the statement in strSQL with every value
// bound, nothing for no row. Database texts in cells are escaped ("|" as
// "&#124;"). Nothing here traps: a failure ends the caller's page.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "expense/commitment_page.h"

namespace lumetra {

// What the two sections read of the page.
struct TravelCall {
  std::string Empenho, UnGestora, AnoEmissao;
  std::string mesInicial, mesFinal, DataInicial, DataFinal, pTelaDetalhes;
  int16_t TipoDespesa = 0;
  std::string state;  // the entity's federation unit
};

// Whether the two sections run: a year of issue from 2016, or the state "PR".
bool travel_sections_run(const TravelCall& call);
void travel_section(ReportObject& report, const TravelCall& call, PageSection& section);
void beneficiaries_section(ReportObject& report, const TravelCall& call, const std::string& title,
                           PageSection& section);

// The nine label/value rows of the first travel row of `nrEmpenho`, "" for
// none; raises on any failure.
std::string travel_detail_rows(ReportObject& report, double nrEmpenho);

// The travel-document statement of the state "PR" before 2016.
extern const char* const kTravelDocumentsSql;

}  // namespace lumetra
