// The published files: the tables' join, the rule that turns a file row into
// its link, the period days of the publications filters, the list page (the
// publications class's and the stock class's older one, two profiles of one
// writer), the quick view of a theme and the filter look-ups. The
// publications class, the stock class and the site search all read files
// through these.
//
// Thread safety: each call uses only the connection and strSQL it is given.
#pragma once

#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/variant/variant.h"

namespace lumetra {

// The object a published-file member works for: its connection object,
// server, database and the strSQL it keeps its statement in.
struct FileSource {
  Conexao& conn;
  const std::string& server;
  const std::string& database;
  std::string& strSQL;
};

// FROM ARQUIVOS_GERAIS g joined with its theme t and left-joined with its
// specific report r on the five match conditions; its one marker is the
// open end of a report's validity (published_open_end()).
extern const char* const kPublishedFileJoin;
Variant published_open_end();

// The site-relative link of a stored file, "\varelolm\upload\FOLDER\NAME",
// or "" when the area has no folder in `map` or the name could leave its
// folder ("/" or "\" in it, "." or "..").
enum class AreaMap { Publications, Older };
std::string published_file_href(const Variant& area, const Variant& img, AreaMap map);

// A date field as its default text (DD/MM/YYYY, with the time when it has
// one); other values as text; Null "".
std::string published_date_text(const Variant& v);

// The first and last day of a period kind ("1" semester ... "4" two months,
// "5" a range of months) of `year`; false when the kind makes no days (any
// other kind, or kind "5" with a last month that is not "1" to "12").
// A year or first month that makes no date raises error 13.
bool period_days(const std::string& kind, const std::string& ref_ini, const std::string& ref_fim,
                 const std::string& year, Date& first, Date& last);

// The twelve filters of the publications list (the older list reads the
// first ten).
struct FileFilters {
  std::string nome, tema, ano, periodo, referencia_ini, referencia_fim, unidade, data_inicial, data_final,
      entidade, ordenacao, criterio;
};

// The publications page of the publications class.
std::string published_file_list(FileSource src, const FileFilters& f);
// The older page of the stock class.
std::string older_published_file_list(FileSource src, const FileFilters& f);

// The quick view of one theme's files, as JSON.
std::string published_quick_view(FileSource src, const std::string& selector);

// The filter look-ups. `publications` picks the publications class's profile
// (the unit list opens with "CONSOLIDADA", the themes come ordered by name);
// the stock class's copies take the other.
std::string lookup_expense_switch(FileSource src);
std::string lookup_entities(FileSource src, const std::string& year, const std::string& theme);
std::string lookup_units(FileSource src, const std::string& database, bool publications);
std::string lookup_theme_area(FileSource src, const std::string& theme);
std::string lookup_load_years(FileSource src);
std::string lookup_themes(FileSource src, bool publications);

}  // namespace lumetra
