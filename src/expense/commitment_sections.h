// The section builders that commitment pages share: the movements
// (liquidations, payments, withholdings with their liquidation-number
// look-ups), the location of expenses and the supporting documents. Each is
// data (a profile: procedure, title, columns with their alignment words and
// widths, what is bound) fed to one builder; the commitment page and the
// creditors view's pages pass their own profiles. A builder runs its
// statement (on a fresh connection where the profile says so, kept in
// strSQL, every value bound), leaves the section unbuilt when no row comes
// back, and otherwise fills the section's header and rows. Database texts in
// cells are escaped ("|" as "&#124;"); the component's own links pass.
// Builders trap nothing: a failure ends the caller's page.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "expense/commitment_page.h"

namespace lumetra {

// One column of a section table: header text and alignment word, body
// alignment word, and the width written into the body cell's style ("" for
// none).
struct SectionColumn {
  const char* header;
  const char* header_align;
  const char* body_align;
  const char* width;
};

// A movement section: liquidations, payments or withholdings.
struct MovementProfile {
  enum class Kind { Liquidations, Payments, Withholdings };
  Kind kind;
  const char* procedure;
  const char* title;
  std::vector<SectionColumn> columns;
  bool unit_floor;  // @UnidadeGestora bound as the unit's floor (else the unit as given)
  bool fresh_connection;
  // A Null liquidation amount: "R$ 0,00" in both amount cells (neither
  // comparison with 0 holds for it); else it reads as 0.
  bool null_amount_in_both = false;
};
// The commitment page's three movement sections.
const MovementProfile& liquidations_profile();
const MovementProfile& payments_profile();
const MovementProfile& withholdings_profile();

// What a movement section binds.
struct MovementCall {
  std::string Empenho, UnGestora, period_start, period_end;
  int32_t creditor = 0;
};
void movement_section(ReportObject& report, const MovementProfile& profile, const MovementCall& call,
                      PageSection& section);

// The location of expenses: the widths of its two columns.
struct LocationProfile {
  const char* region_width;
  const char* neighbourhood_width;
  bool fresh_connection;
};
const LocationProfile& location_profile();
void location_section(ReportObject& report, const LocationProfile& profile, const std::string& Empenho,
                      const std::string& UnGestora, const std::string& AnoEmissao, PageSection& section);

// The supporting documents: the nine columns' header and body alignment
// words (the notice cell has none of its own).
struct DocumentsProfile {
  std::vector<SectionColumn> columns;
};
const DocumentsProfile& documents_profile();
struct DocumentsCall {
  std::string title;  // the documents entry's Titulo
  std::string UnGestora, Empenho, AnoEmissao;
  std::string mes_inicial, mes_final;  // the two month values as bound (MesIni, MesFinal)
  std::string tipo_empenho;
};
// The two month values of the documents statement: a month text of up to
// two characters as it is, else its characters 5 and 6; `first` decides.
std::string document_month(const std::string& month, const std::string& first);
// The web folder of the download links: the piece of `caminhoAplicacao`
// before its last "\" or "/"; "" for an empty path; error 9 when a non-empty
// path has neither.
std::string web_folder(const std::string& caminhoAplicacao);
void documents_section(ReportObject& report, const DocumentsProfile& profile, const DocumentsCall& call,
                       PageSection& section);

}  // namespace lumetra
