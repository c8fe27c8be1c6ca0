// The header table of a commitment page ("tbEmpenho"): the six-column HTML
// table, written as text, that identifies the commitment (entity, update
// time, period, unit, number, type, classification), names its creditor and
// procurement facts, states its values in the period and, on a direct
// purchase, its justification. The rows come from one details row, top to
// bottom, in the order the page shows them; the justification is one more
// statement on the connection the nature look-ups left open.
//
// Also what the other commitment pages share: the nature-of-expense
// description look-up and the DD/MM/YYYY text of a date (the framed block and
// its row writers are in report/header_block.h).
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/tela.h"
#include "platform/db/recordset.h"
#include "services/report_object.h"

namespace lumetra {

// "DD/MM/YYYY" of a date (its date part); "" for Null.
std::string dmy_date(const Variant& v);

// What the header needs of the page besides the details row.
struct HeaderContext {
  const Tela* items_screen;    // its Titulo and Exibir gate the procurement rows and the justification
  const Tela* details_screen;  // its Titulo titles the table
  int16_t layoutCPF = 0;
  int16_t layoutCNPJ = 0;
  std::string Ano;             // after the page's defaults
  std::string mesInicial, mesFinal;
  std::string UnGestora, Empenho, AnoEmissao;
  std::string DataInicial, DataFinal;
  std::string* period_start;   // the page's period texts: "//" becomes "-1" on a direct purchase
  std::string* period_end;
  std::string tipo_empenho;    // the commitment type code of the details row
  int32_t creditor = 0;        // the creditor code of the details row
};

// The whole header table for the current row of `details`.
std::string commitment_header(ReportObject& report, const db::Recordset& details, HeaderContext& context);

// The description of the first nature-of-expense entry in force at level
// `nrNivel` whose code begins with `parDespesa`, or "" (also on any failure).
// Opens a new connection on the report's Conexao and leaves it open.
std::string nature_description(ReportObject& report, const std::string& parDespesa, int16_t nrNivel);

}  // namespace lumetra
