// A report page's title in the browser's tab and history: the report, and
// below its first level the level's depth, what it lists and the row that
// opened it, so that no two levels of a drill-down share a title. Plain text
// functions, with no component object, so that a test or a fuzz target can
// call them on their own.
#pragma once

#include <string>

#include "tools/portal/pages.h"

namespace portal {

// Markup as a reader sees it: tags dropped, character references decoded,
// blanks run together and trimmed ("<div style='…'>Origem</div>" -> "Origem").
std::string plain_text(const std::string& html);

// What a level lists, as its table's legend names it, in plain text
// ("Ação: " -> "Ação"); "" when the level's HTML has none.
std::string level_label(const std::string& html);

// The title of level `visao` of `report` whose HTML is `html`, reached by
// `trail` (the navigation history that leads to it, "" for none): as plain
// text, for the page to escape once.
std::string page_title(const Report& report, int visao, const std::string& html, const std::string& trail);

}  // namespace portal
