// The pay-term notes box: a fixed HTML box that explains the pay terms of the
// personnel totals tables (base salary, earnings, advantages, total earnings,
// deductions, net pay). The deductions and net-pay texts can be replaced per
// warehouse database by the screen-configuration document's "VerbaDescontosDs"
// and "VerbaLiquidoDs" entries whose code ends in the fourth "_" piece of the
// database name; the last matching entry wins. Their content is the
// installation's markup and is written as it stands.
//
// Thread safety: reads the document through this thread's loader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

// The box for the warehouse database `strData`. An unreadable document, a
// name of fewer than four pieces or an entry without Conteudo leaves the
// default texts; errors of the XML service reach the caller.
std::string pay_terms_box(const std::string& strData);

// A box laid out as the pay-term box: `heading` in bold in its title block,
// then one row per cell; heading and cells are markup, written as they are.
std::string notes_box(std::string_view heading, const std::vector<std::string>& cells);

}  // namespace lumetra
