// The shared pieces of the staff lists (see staff_lists.h).
#include "personnel/staff_lists.h"

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "personnel/totals_table.h"
#include "platform/variant/text_functions.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 and 9999 are not.
bool is_leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A list column as the lists pass it: trimmed, "0" for Null or empty.
std::string bond_list(const db::Recordset& rs, const char* column) {
  // Null is tested before the text is made, and the emptiness test comes after trimming, so a
  // column of blanks also gives "0" and a list is never empty.
  Variant v = rs.field(column);
  std::string text = v.is_null() ? "0" : trim(TrataNulo(v));
  return text.empty() ? "0" : text;
}

}  // namespace

// Gives the first and last day of the period as YYYYMMDD text. Year "2024" with months 1 and 2
// gives "20240101" and "20240229"; year "0" means all years and spans 1900 to 9999.
CompetenceRange competence_range(GPClasse& gp, const std::string& AnoGP, const std::string& MesInicialGP,
                                 const std::string& MesFinalGP) {
  const bool all_years = AnoGP == "0";
  const std::string first_year = all_years ? "1900" : AnoGP;
  const std::string last_year = all_years ? "9999" : AnoGP;
  Variant mes_final{MesFinalGP};
  // Just February ends on "28", so that text is enough to recognise it. A year that is not numeric
  // is never converted and keeps 28, as does 9999, which is not a leap year.
  std::string last_day = gp.RetornaDiaFinal(mes_final);
  // The month end is given no year; a leap year's February has 29 days.
  if (last_day == "28" && is_numeric(Variant(last_year)) && is_leap(to_int64(Variant(last_year)))) last_day = "29";
  return {first_year + two_digits(Variant(MesInicialGP)) + "01", last_year + two_digits(Variant(MesFinalGP)) + last_day};
}

// Reads one row for the date in gp.strData. The lists start as "0", so with no row the caller
// still gets six usable texts.
BondLists read_bond_lists(GPClasse& gp) {
  db::RecordsetRef rs = gp.buscaVinculo_AtosLegais(gp.strData);
  BondLists lists{"0", "0", "0", "0", "0", "0"};
  if (!rs->eof()) {
    lists.efetivos = bond_list(*rs, "COD_VIN_EFETIVOS");
    lists.comissionados = bond_list(*rs, "COD_VIN_COMISSIONADOS");
    lists.estagiarios = bond_list(*rs, "COD_VIN_ESTAGIARIOS");
    lists.temporarios = bond_list(*rs, "COD_VIN_TEMPORARIOS");
    lists.agentes_politicos = bond_list(*rs, "COD_VIN_AG_POLITICOS");
    lists.menor_aprendiz = bond_list(*rs, "COD_VIN_MENOR_APRENDIZ");
  }
  rs->Close();
  return lists;
}

// The texts are escaped here because the line helper appends its value as it stands. The total is
// made from proventos and vantagens; the base salary is shown but not added in.
std::string salary_tooltip(const PayValues& pay, const std::string& vinculo) {
  std::string out =
      "<a href='#' class='tooltip' data-placement='left' width='100%'><em><strong> <img  border='0' "
      "src='Imagens/salario.png' width='15px' height='15px'></em></strong> "
      " <span align='Left'> ";
  // The last line closes the span and the link opened above, so exactly one call, the final one,
  // must pass true.
  auto line = [&](const char* label, const std::string& value, bool last = false) {
    out += label;
    out += value;
    out += last ? "</span></a> " : "</br> ";
  };
  line(" Nome : ", html_escape(TrataNulo(pay.nome)));
  line(" Vínculo Empregatício : ", html_escape(vinculo));
  line(" Admissão (Data) : ", html_escape(TrataNulo(pay.admissao)));
  line(" Salário Base : ", FormataMoeda(pay.base, 2));
  line(" Proventos : ", FormataMoeda(pay.proventos, 2));
  line(" Vantagens : ", FormataMoeda(pay.vantagens, 2));
  line(" Vencimentos Totais : ", FormataMoeda(add_amounts(pay.proventos, pay.vantagens), 2));
  line(" Descontos : ", FormataMoeda(pay.descontos, 2));
  line(" Líquido : ", FormataMoeda(pay.liquido, 2), true);
  return out;
}

// Cells are text, alignment and style parted by "||". Blank cells pad the row: 5 cells means three
// blanks, while a count below 2 still gives the two filled ones.
std::shared_ptr<item> count_row(int32_t count, size_t cells) {
  auto row = std::make_shared<item>();
  row->Dados.push_back("<b>Total</b>|||| style=\"font-weight:bold;\"");
  row->Dados.push_back(std::to_string(count) + "||center||style=\"font-weight:bold;white-space: nowrap;\"");
  while (row->Dados.size() < cells) row->Dados.push_back("||left");
  return row;
}

// Null is answered before the conversion to a number; codes other than 1 and 2 count as active.
const char* situation_label(const Variant& code) {
  if (code.is_null()) return "Em atividade";
  double n = to_double(code);
  if (n == 1) return "Licença/Afastamento";
  if (n == 2) return "Cedência";
  return "Em atividade";
}

// The style is placed between double quotes unescaped, so it must not contain one. The colour flag
// is read, not switched.
std::string RowColours::attributes(std::string_view style) const {
  std::string out = grey_ ? "bgcolor=#D3D3D3" : "bgcolor=#FFFFFF";
  out += " ;style=\"";
  out += style;
  out += '"';
  return out;
}

}  // namespace lumetra
