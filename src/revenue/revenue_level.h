// The revenue level page: one level of the revenue-nature drill-down. Every
// level runs the same frame: the next screen's entry (whether rows link),
// one procedure with the visitor's filters and the codes of the levels above
// bound, a two-row header over the description and the revenue amount set,
// one row per nature of the level (up to 2012 by level codes, from 2013 by
// nature id), a totals row, the history caption and title, and the note on
// collected revenue. Any failure becomes the level's error text; the
// connection is closed on every exit.
//
// A level is described by data (RevenueLevel), fixed per level: the table
// kRevenueLevels holds levels 1 to 8 and kRevenueLevelByNatureId the page
// reached by level number and nature id. A call's values are a RevenueCall.
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/report_object.h"

namespace lumetra {

// How the rows of a level link.
enum class RevenueLinks {
  NextScreen,  // while the next screen of the family is shown
  Always,
  Never,
};

struct RevenueLevel {
  const char* report_name;   // in the error text
  int16_t level;             // bound as @Nivel; its codes (up to 2012) head each row; 0: the level is the call's
  RevenueLinks links;
  bool navigation;           // the level number travels in the links (raised by link_step)
  bool own_level;            // the page's own level and key arguments (levels 2 to 7)
  bool year_switch;          // false: nature code and id in every year
  bool first_row_rule;       // up to 2012 the first of two or more rows is left out
  const char* description_2013;  // the description text from 2013; nullptr: not read
  const char* caption;       // a fixed history caption without title; nullptr: the last description
  bool title_by_level;       // the title is the level's name (page by nature id)
  bool note;                 // the note on collected revenue follows
  bool empty_message;        // no rows: the revenue empty-result table
  int16_t link_step;         // what the level number grows by in the links
  const char* id_key;        // the key of the row's nature id in the links
};

// Levels 1 to 8 (index 0 to 7) and the page by nature id.
extern const RevenueLevel kRevenueLevels[8];
extern const RevenueLevel kRevenueLevelByNatureId;

struct RevenueCall {
  std::string Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso;
  std::vector<std::string> Ni;  // the codes (keys) of the levels above, from level 1
  int16_t Nivel = 0;
  std::string idNatureza;
  int16_t own_level = 0;        // Nivel2 .. Nivel7
  int16_t own_key = 0;          // idNaturezaNivel2 .. idNaturezaNivel7
};

// Runs the frame for `level` with `call` on `report`: the table and note, the
// empty-result table, or the error text.
std::string render_revenue_level(ReportObject& report, const RevenueLevel& level, RevenueCall call);

}  // namespace lumetra
