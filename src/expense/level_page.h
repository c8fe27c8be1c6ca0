// The level page: one level of an expense drill-down (by programme, action,
// nature, sphere, source, function or institution). Every level runs the same
// frame: three screen look-ups, one stored procedure with the visitor's
// filters bound, a table of the budget and execution amounts of the period
// with one row per code of the level, each row linking to the next level,
// the note on negative values under a page, or the table written to a
// temporary export file. Any failure becomes the report's error text; the
// connection is closed on every exit.
//
// A level is described by data (LevelPage), fixed per level, and the values
// of one call (LevelCall). The view classes hold the descriptions and build
// the calls; render_level() is the frame.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expense/expense_report.h"
#include "platform/db/recordset.h"
#include "services/report_frame.h"

namespace lumetra {

// When the note on negative values follows a page.
enum class NoteRule {
  UpToZero,    // any tipoArquivo of 0 or less
  OnlyZero,    // tipoArquivo 0 only; a negative one gives the bare table
  Never,
};

// One pair a row adds to the link base: the key ("&programa=") and the row's
// field whose value follows it; a null field is the nature key of the year
// (id_CategoriaEconomica up to 2012, id_NaturezaDespesa from 2013).
struct RowKey {
  const char* key;
  const char* field;
};

struct LevelCall;

struct LevelPage {
  const char* report_name;         // in the error text
  const char* screen;              // this screen: the table title
  const char* next_screen;         // rows link only while it is shown
  const char* procedure;           // the procedure (up to 2012 where it switches)
  const char* procedure_nbcasp;    // from 2013, or nullptr for no switch
  const char* history_label;       // the table's legenda
  const char* description_field;   // the description cell; nullptr: the nature text
  std::vector<RowKey> row_keys;    // the row's own pairs, in order
  const char* description_align;   // "Descrição" header cell: alignment
  const char* description_class;   // and attribute text
  const char* liquidation_caption; // the optional liquidation column
  bool totals;                     // the table ends with a totals row
  NoteRule note;
  bool title_only_with_rows = false;   // the empty-result table has no title
  bool leading_empty_header = false;   // an empty header entry before "Descrição"
  // The table title from this screen's title and the call, or nullptr for
  // the title as it is.
  std::string (*title)(const std::string& titulo, const LevelCall& call) = nullptr;
};

struct LevelCall {
  std::string Ano;                 // compared as a number where the level needs the year
  std::vector<Pair> parameters;    // the procedure's parameters, in order
  std::vector<Pair> link_base;     // the pairs after URLLink, in order
  int16_t tipoArquivo = 0;
};

// The four filter parameters every level binds first.
std::vector<Pair> filter_parameters(const std::string& Ano, const std::string& mesInicial,
                                    const std::string& mesFinal, const std::string& UnidadeGestora);
// The four filter pairs every link base begins with (most levels).
std::vector<Pair> filter_pairs(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                               const std::string& UnidadeGestora);

// Runs the frame for `level` with `call` on `report`: the rendered table, the
// export file's full path, the empty-result table, or the error text.
std::string render_level(ExpenseReport& report, const LevelPage& level, const LevelCall& call);

}  // namespace lumetra
