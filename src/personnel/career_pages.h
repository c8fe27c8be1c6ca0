// What the career, salary-table and competition pages of GPClasse share: the
// reference dates they take as eight digits (YYYYMMDD, or the YYYY/MM/DD
// their own links carry), the plain statement kept in strSQL and run through
// the query runner, the cells of their tables and their one paged form: the
// paged-list walker with the page as asked, no page-position text and no
// history code, the paging bar above and below, no totals.
//
// Thread safety: a call uses only its object, on the caller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cabecalho.h"
#include "personnel/gp_classe.h"
#include "platform/db/recordset.h"
#include "report/paged_list.h"

namespace lumetra {

// The date of "YYYYMMDD" (by positions) or "YYYY/MM/DD"; error 13 for any
// text that gives no valid date.
Date reference_date(const std::string& text);
// "YYYY/MM/DD" of a date.
std::string slashed_date(Date d);

// Keeps `sql` in strSQL and runs it on the object's open connection through
// the query runner, `values` bound in order.
db::RecordsetRef run_statement(GPClasse& gp, const std::string& sql, const std::vector<Variant>& values);

// A cell string of a database text: TrataNuloTraco of `v` escaped as cell
// text, "||", the alignment and, when given, "||" and the attributes.
std::string dash_cell(const Variant& v, const char* align, const char* attributes = nullptr);
// A cell string of markup the page built itself.
std::string built_cell(const std::string& markup, const char* align, const char* attributes = nullptr);

// One page of `rs` (open on its first row) under `header`, its rows made by
// `row`: the HTML, or for tipoArquivo above 0 the export file's full path.
// The paging links are URLLink, "&numpag=" and the page, "visao" lowered.
std::string render_career_list(GPClasse& gp, db::Recordset& rs, std::shared_ptr<Cabecalho> header,
                               int16_t numeroPaginaAtual, int16_t tipoArquivo, const PagedRow& row);

// The whole of `rs` under `header`, unpaged, rendered as a page
// (`totals`: the model's generic totals row).
std::string render_career_table(db::Recordset& rs, std::shared_ptr<Cabecalho> header, bool totals,
                                const PagedRow& row);

}  // namespace lumetra
