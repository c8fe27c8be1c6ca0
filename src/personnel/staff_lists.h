// What the staff lists share: the competence range of a year and two months
// (the staff cards use it too), the bond-code lists of the personnel
// parameter row, the salary tooltip of a person's pay and the bold row that
// counts the listed persons.
//
// Thread safety: a call uses only its object, on the caller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/item.h"
#include "personnel/gp_classe.h"

namespace lumetra {

// The first and last day of a range of competence months, as YYYYMMDD.
struct CompetenceRange {
  std::string start;
  std::string end;
};

// From day 01 of `MesInicialGP` to the last day of `MesFinalGP` in `AnoGP`
// ("0": from 1900 to 9999); February of a leap year ends on the 29th.
// Months are written with two digits; a text that is not a number stays.
CompetenceRange competence_range(GPClasse& gp, const std::string& AnoGP, const std::string& MesInicialGP,
                                 const std::string& MesFinalGP);

// The bond-code lists of strData's parameter row, trimmed; "0" for a Null
// column, an empty text or no row.
struct BondLists {
  std::string efetivos, comissionados, estagiarios, temporarios, agentes_politicos, menor_aprendiz;
};
BondLists read_bond_lists(GPClasse& gp);

// A person's pay as the lists show it on hover: name, bond, admission and the
// six amounts (the total earnings summed here). Texts are escaped.
struct PayValues {
  Variant nome, admissao, base, proventos, vantagens, descontos, liquido;
};
std::string salary_tooltip(const PayValues& pay, const std::string& vinculo);

// The bold last row that counts the listed persons, filled with empty cells
// to `cells` cells.
std::shared_ptr<item> count_row(int32_t count, size_t cells);

// The text of a situation code: 1 leave, 2 loan, any other number or Null
// active. A code that is not a number raises (13).
const char* situation_label(const Variant& code);

// The alternating row colours of the detailed tables (the staffing table's
// detailed form, the payroll blocks): white first, light grey after each
// white row and back. A cell's attributes are the colour, " ;style=" and the
// cell's style value in double quotes.
class RowColours {
 public:
  std::string attributes(std::string_view style) const;
  // After each row.
  void next() { grey_ = !grey_; }

 private:
  bool grey_ = false;
};

}  // namespace lumetra
