// The active staff list's statement (shared by its page and its export) and
// its export route: the database's report text handed to the export
// component as an XLSX, PDF or CSV file in the export folder.
//
// Thread safety: a call uses only its object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "personnel/gp_classe.h"
#include "personnel/staff_lists.h"
#include "services/report_frame.h"

namespace lumetra {

// The list statement of a bond code: loaned and received staff (3 to 5)
// have a procedure of their own; the bond name as the statements take it.
struct ActiveListCall {
  int32_t codigo = 0;
  std::string vinculo;
  const char* procedure = nullptr;
  std::vector<Parameter> parameters;
};
ActiveListCall active_list_call(const std::string& cdVinculo, const std::string& nmVinculo,
                                const std::string& Unidade, const CompetenceRange& range, const std::string& stNome,
                                const BondLists& lists, const std::string& nmLotacaoCargo,
                                const std::string& iLotacaoCargo);

// Writes the export file of kind 1 (XLSX), 2 (PDF) or 3 (CSV) and returns
// "<div id='file'>files/NAME</div>"; error 5 for any other kind.
std::string export_active_list(GPClasse& gp, int16_t tipoArquivo, const std::string& Unidade,
                               const CompetenceRange& range, const std::string& stNome, const std::string& vinculo,
                               const BondLists& lists, const std::string& nmLotacaoCargo,
                               const std::string& iLotacaoCargo);

}  // namespace lumetra
