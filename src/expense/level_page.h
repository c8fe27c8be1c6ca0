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
// the calls; render_level() is the frame. Where a level departs from the
// frame, the departure is a field here, used by every level that needs it:
// a step run once the connection is open (it may rewrite the call), a level
// number raised once rows exist, pairs and parameters of their own from
// 2013, and an empty result that hands over to another level (the base
// link's "visao" shifted on the object) or re-reads before the empty table.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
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
  // The presentation most levels share, unless a level says otherwise.
  const char* description_align = "center";                    // "Descrição" header cell: alignment
  const char* description_class = "class=\"Class_TDSilver\"";  // and attribute text
  const char* liquidation_caption = "No Período - Valor Em Liquidação";  // the optional liquidation column
  bool totals = true;                  // the table ends with a totals row
  NoteRule note = NoteRule::OnlyZero;
  bool title_only_with_rows = false;   // the empty-result table has no title
  bool leading_empty_header = false;   // an empty header entry before "Descrição"
  // The table title from this screen's title and the call, or nullptr for
  // the title as it is.
  std::string (*title)(const std::string& titulo, const LevelCall& call) = nullptr;
  // The committed column's caption, or nullptr for "No Período - Valor Empenhado".
  const char* committed_caption = nullptr;
  // The description cell from description_field and a second field, or
  // nullptr for the first field's text; escaped where it is written.
  std::string (*describe)(const Variant& first, const Variant& second) = nullptr;
  const char* description_field2 = nullptr;
  bool history_from_title = false;      // the history label is this screen's title and ": "
  bool captions_only_with_rows = false; // the empty-result table has no caption row
  std::vector<RowKey> row_keys_nbcasp = {};  // the row's pairs from 2013; empty: row_keys
  // The next screen chosen from the call (before the connection opens), or
  // nullptr for next_screen.
  const char* (*choose_next_screen)(const LevelCall& call) = nullptr;
};

// A level number raised by one once the statement returned rows (16-bit:
// 32767 fails) and written as "&nivel=" into the link base before the pair
// at `before`, from 2013 only when `only_nbcasp`.
struct RaisedLevel {
  int16_t value;
  size_t before;
  bool only_nbcasp;
};

// A second statement run when the first returned no rows; only the rows
// whose id_NaturezaDespesa equals `keep_id` as a number remain.
struct Reread {
  const char* procedure;
  std::vector<Pair> parameters;
  std::string keep_id;
};

struct LevelCall {
  std::string Ano;                 // compared as a number where the level needs the year
  std::vector<Pair> parameters;    // the procedure's parameters, in order
  std::vector<Pair> link_base;     // the pairs after URLLink, in order
  int16_t tipoArquivo = 0;
  std::vector<Pair> parameters_nbcasp = {};  // from 2013, in place of parameters; empty: the same
  std::vector<Pair> row_pairs_nbcasp = {};   // fixed pairs after the row's own, from 2013
  std::optional<RaisedLevel> raised = {};
  std::optional<Reread> reread = {};
  std::string title_argument = {};      // read by the level's title function
  // Run once the connection is open and before the statement is built; may
  // rewrite this call. What it raises is the level's error text.
  std::function<void(LevelCall&)> after_open = {};
  // An empty result hands over: the connection closes, URLLink's "visao" is
  // shifted by hand_over_shift on the object, and the other level's result
  // (it traps its own errors) is returned as it is.
  std::function<std::string()> hand_over = {};
  int16_t hand_over_shift = 0;
};

// A value a level binds as `parameter` and writes after `key` into its link
// base; nullptr leaves either out (the department switch is bound only, a
// fixed "-1" of another branch is carried only).
struct Chosen {
  const char* parameter;
  const char* key;
  std::string value;
};

// The department switch, bound after the level's codes and never carried.
inline Chosen department_switch(const std::string& UsaDepartamento) {
  return {"@UsaDepartamento", nullptr, UsaDepartamento};
}

// Adds each of `chosen`, in order, to the call's parameters and link base.
void add_chosen(LevelCall& call, std::initializer_list<Chosen> chosen);

// The usual call of a level: the four filters bound and leading the link
// base, then each of `chosen` in order.
LevelCall level_call(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                     const std::string& UnidadeGestora, int16_t tipoArquivo, std::initializer_list<Chosen> chosen = {});

// The declared arguments of a level method: the four filters, `own` in
// order, then tipoArquivo.
std::vector<hosting::Param> level_arguments(std::initializer_list<const char*> own = {});

// The nature-of-expense level that ends a view: one row per nature, its
// nature text described, linking with "&categoria=" in every year or, from
// 2013, with `nbcasp_key` and the nature id when one is given.
LevelPage nature_level(const char* report_name, const char* screen, const char* next_screen, const char* procedure,
                       const char* procedure_nbcasp, const char* nbcasp_key = nullptr);

// The four filter parameters every level binds first.
std::vector<Pair> filter_parameters(const std::string& Ano, const std::string& mesInicial,
                                    const std::string& mesFinal, const std::string& UnidadeGestora);
// The four filter pairs every link base begins with (most levels).
std::vector<Pair> filter_pairs(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                               const std::string& UnidadeGestora);

// Runs the frame for `level` with `call` on `report`: the rendered table, the
// export file's full path, the empty-result table, a hand-over's result, or
// the error text.
std::string render_level(ExpenseReport& report, const LevelPage& level, LevelCall call);

// The state step of the economic-nature levels and of their commitment
// list: with a flag other than 0, `idNatureza` becomes the remembered id as
// decimal text and `nivel` (when given) the flag; with 0, the remembered id
// becomes `idNatureza` as a 16-bit integer (errors 13 and 6) and the flag 1.
void settle_nature_level(int16_t& flag, int16_t& remembered, std::string& idNatureza, int16_t* nivel);

}  // namespace lumetra
