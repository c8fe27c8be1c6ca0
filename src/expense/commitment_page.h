// The commitment page: everything about one commitment of one managing unit,
// a header table (commitment_header.h) followed by section tables. In this
// order it
//   1. reads its eight screen entries and opens the connection;
//   2. runs the items query; no item ends the page with the items' empty
//      table (no other statement runs, no file is written);
//   3. reads the state, builds the period texts;
//   4. computes the sections in their fixed order (travel, beneficiaries,
//      then the details with the discount row and the header table, then
//      liquidations, payments, withholdings, location of expenses), each
//      through the section frame: gate, fresh connection where marked,
//      statement in strSQL with every value bound, nothing for no row,
//      header, rows, table;
//   5. assembles the shown tables in another order (items, documents,
//      liquidations, location, payments, withholdings, travel, beneficiaries)
//      behind the header text;
//   6. returns the page, the export file's path (Windows-1252, CR LF), the
//      section tables alone (details hidden) or "".
// Any failure discards everything built and returns the report's error text;
// the connection is closed on every exit.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cabecalho.h"
#include "core/item.h"
#include "core/tabela.h"
#include "core/tela.h"
#include "platform/db/recordset.h"
#include "services/report_frame.h"
#include "services/report_object.h"

namespace lumetra {

// The arguments of one page call, as the caller passed them.
struct CommitmentCall {
  int16_t layoutCPF = 0;
  int16_t layoutCNPJ = 0;
  std::string pTelaItem, pTelaDetalhes;
  std::string Ano, mesInicial, mesFinal;
  std::string UnGestora, Empenho, AnoEmissao;
  std::string DataInicial, DataFinal;
  int16_t tipoArquivo = 0;
  int16_t TipoDespesa = 0;
};

// One section table of the page: its header, rows and table, and whether
// its statement returned a row.
struct PageSection {
  std::shared_ptr<Cabecalho> header = std::make_shared<Cabecalho>();
  std::vector<std::shared_ptr<item>> rows;
  std::shared_ptr<tabela> table = std::make_shared<tabela>();
  bool built = false;

  // Starts the header with `title` and the cell strings of `columns`, and
  // marks the section built.
  void begin(const std::string& title, std::vector<std::string> columns);
  // The table's HTML (no file), with the model's totals row when `totals`.
  std::string render(bool totals, int16_t tipoArquivo);
};

// Runs a section's procedure: a fresh connection first when `fresh`, the
// call kept in strSQL, every value bound as text.
db::RecordsetRef section_rows(ReportObject& report, bool fresh, const char* procedure,
                              const std::vector<Pair>& parameters);

// The details procedure of the year of issue (up to 2012, or from 2013) on
// the current connection: the months, or the dates when `dates`, then the
// unit, the commitment and its year.
db::RecordsetRef details_rows(ReportObject& report, const CommitmentCall& call, bool dates);

// "YYYY/MM/DD" of an eight-character YYYYMMDD text; missing characters give
// empty pieces ("3" gives "3//", "" gives "//").
std::string period_text(const std::string& yyyymmdd);

// The page of `call` on `report`: its text, the export path, or the error text.
std::string render_commitment_page(ReportObject& report, const CommitmentCall& call);

}  // namespace lumetra
