// The multi-level revenue page: one page for any level of the revenue
// nature, listing the children of one node. In order: the next screen's
// entry (whether rows link), a probe of whether the level has a level below
// (all units only), the history step (the level above and the node's parent),
// the summary listing when a level below exists or else the detailed
// listing (with the managing unit and the collection date), a one-row header
// over the description and the revenue amount set, the title from the level
// name the rows carry, and the table as a page or an export file. Any failure
// becomes the page's error text; the connection is closed on every exit.
//
// The options say what a page of this family leaves out or does otherwise
// (the transfers received by nature level: no screen, no probe, its own link
// key, an empty-result table, the node bound as a number).
//
// Thread safety: a call uses only its report object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

struct MultiLevelOptions {
  const char* report_name;  // in the error text
  bool next_screen;         // the family's next screen decides the links; else rows with a level below link
  bool detailed;            // the probe, the detailed listing and its unit and date cells
  bool state_titles;        // two titles renamed for the state "ES"
  const char* node_key;     // the key of the row's node in its link
  bool empty_table;         // no rows: the plain empty-result table (also for an export)
  bool node_as_number;      // @idNatureza bound as a 16-bit integer, else as its decimal text
};

// The options of the multi-level revenue-nature page.
extern const MultiLevelOptions kRevenueMultiLevel;

struct MultiLevelCall {
  std::string Nivel, Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso;
  int16_t idNatureza = 0;
  bool Historico = false;
  int16_t tipoArquivo = 0;
};

// The page, the export file's full path, or the error text.
std::string render_multilevel(ReportObject& report, const MultiLevelOptions& options, MultiLevelCall call);

}  // namespace lumetra
