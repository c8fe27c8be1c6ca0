// The personnel totals table: headcount and pay of the drill-down from the
// company through the department tree to the posts of a department, and of
// the post-first view. One layout (name columns, "Servidores", four money
// columns, the model's totals row) and one render tail (a temporary file for
// tipoArquivo above 0, the pay-term notes box behind a page of tipoArquivo 0,
// nothing below 0) serve every page.
//
// A page is data fed to one of two walkers, inside the personnel frame:
//   - run_totals_page: one statement, one row per result row (the company
//     level, the posts of a department, every post);
//   - run_department_level: one level of the department tree (the deepest
//     level first, then the departments, then the totals of each shown
//     department), the department-first or the post-first way.
// Link values are percent-encoded, database texts HTML-escaped in cells.
//
// Thread safety: a call uses only its object, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/tabela.h"
#include "personnel/personnel_frame.h"

namespace lumetra {

// One pair of a row link, in order: the key and where its value comes from.
struct LinkKey {
  enum Source {
    Value,  // the call's next link value
    Field,  // the row's field
    Fixed,  // the key holds its value ("&appor=1")
  };
  Source source;
  const char* key;
  const char* field = nullptr;
};

// A name column: its header text, the row's field, the cell's attributes.
struct NameColumn {
  const char* header;
  const char* field;
  const char* attributes = nullptr;
};

// When the rows of a flat page link.
enum class LinkWhen {
  Shown,          // the link screen is shown
  NoRepetitions,  // the link screen's Repeticoes is 0
};

// When a flat page gives the empty-result table instead of its own.
enum class EmptyTableWhen {
  Never,
  NoRows,
  OneZeroRow,  // exactly one row, whose headcount is 0
};

struct TotalsPage {
  const char* report;        // in the error text
  const char* title_screen;  // its Titulo heads the table
  const char* link_screen;   // decides whether rows link
  LinkWhen link_when;
  const char* procedure;
  bool keeps_statement;  // writes its call into strSQL
  bool resets_area;      // the frame resets the procurement area
  EmptyTableWhen empty;
  std::vector<NameColumn> names;
  std::vector<LinkKey> keys;
};

// One call of a flat page: the procedure's parameters and the values of the
// Value keys, in order.
struct TotalsCall {
  std::vector<Parameter> parameters;
  std::vector<std::string> link_values;
  int32_t itensPorPagina = 0;
  int16_t tipoArquivo = 0;
};

std::string run_totals_page(GPClasse& gp, const TotalsPage& page, const TotalsCall& call);

// A department level's profile: the department-first or the post-first way.
struct DepartmentLevel {
  const char* report;
  const char* title_screen;  // Titulo and Repeticoes
  const char* posts_screen;  // past the deepest level, rows link on while shown
  const char* procedure;     // the departments of the level
  bool by_post;              // the post goes into the statements and the links
  bool skips_empty;          // departments without staff are not listed
  bool keeps_statement;
  bool level_warning;        // keeps GPClasse::aviso_nivel
  std::vector<LinkKey> keys; // before the level keys
};

struct DepartmentCall {
  std::string DataInicial;
  int16_t Nivel = 0;
  std::string codLotacao;
  std::string Cargo;  // the post-first way only
  int32_t itensPorPagina = 0;
  int16_t tipoArquivo = 0;
  std::vector<std::string> link_values;  // of the Value keys, in order
};

std::string run_department_level(GPClasse& gp, const DepartmentLevel& level, const DepartmentCall& call);

// --- the layout's pieces, for the staff page ---

// The four money header cells after the headcount.
void append_money_headers(std::vector<std::string>& cells);
// The sum of two amounts as the page adds them: Null when either is Null.
Variant add_amounts(const Variant& a, const Variant& b);
// A money cell: FormataMoeda with 2 decimals, right-aligned.
std::string money_cell(const Variant& v);
// A text cell: the escaped TrataNulo text, the alignment, optional attributes.
std::string text_cell(const Variant& v, const char* align, const char* attributes = nullptr);
// The render tail: the table (or its file), then the notes box for a page of
// tipoArquivo 0.
std::string render_totals(GPClasse& gp, tabela& table, int16_t tipoArquivo, bool retira_pag_top);

}  // namespace lumetra
