// The drill page: one step of the tax revenue drill-downs (collected,
// assessed and deducted tax revenue by month, accounting type, load type and
// tax; assessed revenue by month, accounting type and tax). Every step runs
// the same frame:
//   1. looks up its own screen entry (the title) and the next step's (whose
//      shown flag decides the row links);
//   2. opens the report's connection and runs one procedure with the call's
//      values bound, keeping the call in strSQL;
//   3. with no rows, returns the revenue empty-result table under the title;
//   4. otherwise writes one row per result row (or per row of the page asked,
//      for a paged step): the description, then the amount cells, each one
//      field or a sum of parts that is Null when a part is, and the link to
//      the next step;
//   5. renders the table (or writes it to an export file) and appends the
//      note on negative values, as the step's output rule says.
// Any failure becomes the step's error text; the connection is closed on
// every exit.
//
// A step is described by data (DrillPage), fixed per step, and the values of
// one call (DrillCall).
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/report_frame.h"

namespace lumetra {

// One amount cell: a field shown alone, or the sum of its parts.
struct AmountCell {
  std::vector<const char*> parts;
  const char* attributes = nullptr;  // written into the body cell, or none
};

// The three amount cells of a load type (1 collected, 2 assessed, 3
// deducted): of the exercise, in overdue tax debt, in judicial collection.
const std::vector<AmountCell>& load_type_cells(int16_t load_type);

enum class Description {
  MonthName,   // the name of the month number in the field
  Text,        // the field's text (Null as "")
  TextOrSpace, // the field's text, "&nbsp;" when Null or empty
};

// Where the amount cells of a row come from.
enum class Amounts {
  Fixed,         // the step's own cells
  RowLoadType,   // the load type in the row's field `load_type_field`
  CallLoadType,  // the load type of the call
};

// When the step sets the thread's LC navigation origin to 0.
enum class Origin { AfterOpen, AfterStatement, WithRows };

// What the step returns besides the table.
enum class Output {
  PageWithNote,  // always a page, the note after it
  PageOrExport,  // tipoArquivo above 0 an export file; the note only at 0
};

// A pair a row adds to its link: the key and the field whose text follows.
struct DrillKey {
  const char* key;
  const char* field;
};

struct DrillPage {
  const char* report_name;   // in the error text; "" takes the call's
  const char* screen;        // this step: the table title
  const char* next_screen;   // rows link only while it is shown; nullptr never
  const char* procedure;
  std::vector<const char*> captions;  // header cells, centred
  const char* description_field;
  Description description;
  Amounts amounts;
  std::vector<AmountCell> cells;      // Fixed: the amount cells
  const char* load_type_field;        // RowLoadType: the row's load type
  std::vector<DrillKey> row_keys;     // the row's own link pairs, in order
  bool totals;                        // the table may end with "Totais"
  Output output;
  const char* note_columns;
  Origin origin;
  int32_t items_per_page;             // set at the start; 0 leaves it alone
  const char* novo_cabecalho;         // the table's novocab, or nullptr
  bool paged;                         // shows one page of items_per_page rows
  bool whole_numbers;                 // every parameter bound as a whole number
};

struct DrillCall {
  std::vector<Parameter> parameters;  // the procedure's, in order
  std::vector<Pair> link_base;        // the pairs after URLLink, in order
  std::vector<Pair> row_tail;         // pairs after the row's own, in order
  int16_t tipoArquivo = 0;
  int16_t load_type = 0;              // CallLoadType: its load type
  std::string report_name;            // the error text's name when the step has none
  int16_t page = 1;                   // paged: the page asked, from 1
  std::string codigoHistorico;        // paged: handed to the paging bar
};

// Runs the frame for `page` with `call` on `report`: the rendered table, the
// export file's full path, the empty-result table, or the error text.
std::string render_drill(ReportObject& report, const DrillPage& page, const DrillCall& call);

}  // namespace lumetra
