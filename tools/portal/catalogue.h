// The catalogue of report pages, one source per area: each area's source is a
// table of its pages (expense_pages.cpp, revenue_pages.cpp, ...), and adding a
// page means adding an entry there. The pages' frame and the request handling
// (pages.cpp) read the catalogue only through reports().
//
// This header holds what the pages of more than one area read: the filters
// and switches under the keys every level's links write.
#pragma once

#include <vector>

#include "tools/portal/pages.h"

namespace portal {

// An argument whose value, when the query has not its key but names the
// visitor's year, comes from that year and its months (see Chosen).
constexpr Arg from_choice(const char* key, const char* fallback, Chosen chosen) {
  Arg a{key, fallback};
  a.chosen = chosen;
  return a;
}

// The filters every expense level receives first, and the switches after.
inline constexpr Arg kAno{"ano", "2014"};
inline constexpr Arg kMesInicial{"mesinicial", "1"};
inline constexpr Arg kMesFinal{"mesfinal", "12"};
inline constexpr Arg kUnidade{"unidadegestora", "-1"};
inline constexpr Arg kUsaDepartamento{"usadepartamento", "N"};
inline constexpr Arg kTipoArquivo{"tipoarquivo", "0"};
inline constexpr Arg kLayoutCPF{"layoutcpf", "1"};
inline constexpr Arg kLayoutCNPJ{"layoutcnpj", "0"};

// The years the index's form offers.
inline constexpr int kFirstYear = 2011;
inline constexpr int kLastYear = 2015;

// The revenue filters after the expense ones.
inline constexpr Arg kFonte{"fonterecurso", "-1"};

// The personnel pages: the competence (the demo's newest by default) and the
// rows per page, which their tables only store.
// The visitor's chosen year gives its last month's last day.
inline constexpr Arg kCompetencia = from_choice("dtini", "20151231", Chosen::last_digits);
inline constexpr Arg kItensPorPagina{"itensporpagina", "0"};

// Each area's report pages; reports() puts them in the menu's order.
std::vector<Report> expense_reports();
std::vector<Report> revenue_reports();
std::vector<Report> transfer_reports();
std::vector<Report> personnel_reports();
std::vector<Report> procurement_reports();
std::vector<Report> logistics_reports();

}  // namespace portal
