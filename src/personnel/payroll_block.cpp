// The payroll block and the payslip notice, the two pieces the detailed
// payslip asks for by name. A block lists, for one payroll type, contract and
// month, the payroll lines released for display (earnings, advantages and
// deductions in that order, each in its own amount column) and appends its
// table to the payslip's blocks; a type without lines appends nothing. The
// notice is the entity's payroll message in an "IMPORTANTE" box. Neither
// traps an error; each closes its connection on every exit.
#include <memory>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "personnel/gp_classe.h"
#include "personnel/pay_terms_box.h"
#include "personnel/payroll_parameters.h"
#include "personnel/staff_lists.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

constexpr const char* kLines =
    "SELECT DISTINCT cd_Matricula, tp_Categoria, sq_Contrato, dt_Competencia, tp_Calculo, cd_Verba, ds_Verba, "
    "ds_Complemento, vl_BaseCalculo, vl_Mensal FROM GP_Dim_FolhaDetalhada "
    "WHERE tp_Calculo = ? AND cd_Matricula = ? AND sq_Contrato = ? AND ";
constexpr const char* kMonthPeriod = "YEAR(dt_Competencia) = ? AND MONTH(dt_Competencia) = ?";
// The complementary payroll: paid in the month, for one competence day.
constexpr const char* kPaymentPeriod = "YEAR(dt_Pagamento) = ? AND MONTH(dt_Pagamento) = ? AND dt_Competencia = ?";

constexpr const char* kCodeStyle = "white-space: normal;width:4%";
constexpr const char* kDescriptionStyle = "white-space: normal;width:50%";
constexpr const char* kAmountStyle = "white-space: normal;width:15%";

// Characters `from` (0-based) to `from + n` of a text, as far as it goes.
std::string piece(const std::string& s, size_t from, size_t n) { return from < s.size() ? s.substr(from, n) : ""; }

// The date of a "DD/MM/YYYY" text, read by position; error 13 when the
// pieces are not a calendar date.
Date competence_date(const std::string& text) {
  auto number = [&](size_t from, size_t n) {
    const std::string p = piece(text, from, n);
    if (p.size() != n) throw Error(kErrTypeMismatch);
    int v = 0;
    for (char c : p) {
      if (c < '0' || c > '9') throw Error(kErrTypeMismatch);
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const int day = number(0, 2), month = number(3, 2), year = number(6, 4);
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (year < 100 || month < 1 || month > 12 || day < 1 ||
      day > days[month - 1] + (month == 2 && leap ? 1 : 0)) {
    throw Error(kErrTypeMismatch);
  }
  return Date::from_parts(year, month, day);
}

// An amount cell's text: one blank for 0, else the money text (Null shows
// "R$ 0,00").
std::string amount_text(const Variant& v) {
  if (!v.is_null() && is_numeric(v) && to_double(v) == 0) return " ";
  return FormataMoeda(v, 2);
}

}  // namespace

bool GPClasse::funMontaQuadroDetalhamentoFolha(int16_t& parTipoCalculoFolha, int32_t& parMatricula,
                                               int16_t& parContrato, const std::string& dtCompetencia,
                                               std::string& parVigencia) {
  Conexao& warehouse = conexao();
  try {
    warehouse.tpConn = 1;
    warehouse.AbreBanco(strConn, strData);
    const bool complementary = parTipoCalculoFolha == 10;
    const Variant year(to_int32(Variant(first_characters(parVigencia, 4))));
    const Variant month(to_int32(Variant(piece(parVigencia, 4, 2))));
    std::vector<Variant> values;
    std::string sql;
    for (const char* category : {"P", "V", "D"}) {
      if (!sql.empty()) sql += " UNION ALL ";
      sql += kLines;
      sql += complementary ? kPaymentPeriod : kMonthPeriod;
      sql += std::string(" AND tp_Categoria = '") + category + "' AND inExibir = 'S'";
      values.insert(values.end(), {Variant(parTipoCalculoFolha), Variant(parMatricula), Variant(parContrato), year,
                                   month});
      if (complementary) values.emplace_back(competence_date(dtCompetencia));
    }
    strSQL = sql;
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(sql, warehouse, values);
    if (rs->eof()) {
      warehouse.FechaBanco();
      return true;
    }

    auto header = std::make_shared<Cabecalho>();
    const char* title = payroll_type_name(Variant(parTipoCalculoFolha));
    header->tabelaTitulo = title ? title : "";
    header->colunasNome = std::vector<std::string>{"Código||right", "Descrição||left", "Proventos||right",
                                                   "Vantagens||right", "Descontos||right"};
    tabela table;
    table.CabecalhoTabela = header;
    RowColours colours;
    for (; !rs->eof(); rs->MoveNext()) {
      auto row = std::make_shared<item>();
      const std::string category = TrataNulo(rs->field("tp_Categoria"));
      const std::string amount = amount_text(rs->field("vl_Mensal"));
      row->Dados.push_back(cell_text_escape(TrataNulo(rs->field("cd_Verba"))) + "||right||" +
                           colours.attributes(kCodeStyle));
      row->Dados.push_back(cell_text_escape(TrataNulo(rs->field("ds_Verba"))) + "||left||" +
                           colours.attributes(kDescriptionStyle));
      for (const char* column : {"P", "V", "D"}) {
        row->Dados.push_back((category == column ? amount : std::string(" ")) + "||right||" +
                             colours.attributes(kAmountStyle));
      }
      colours.next();
      table.Items.push_back(std::move(row));
    }
    strQuadrosFolha += table.MontaTabela(false, false, false, false);
  } catch (...) {
    warehouse.FechaBanco();
    throw;
  }
  warehouse.FechaBanco();
  return true;
}

std::string GPClasse::MontaTextosExplicativosFolhaDestalhada() {
  return notes_box("IMPORTANTE", {read_payroll_message(*this)});
}

LUMETRA_REGISTER(GPClasse, 44) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("MontaTextosExplicativosFolhaDestalhada", &GPClasse::MontaTextosExplicativosFolhaDestalhada).at(27);
  b.method("funMontaQuadroDetalhamentoFolha", &GPClasse::funMontaQuadroDetalhamentoFolha,
           {arg("parTipoCalculoFolha"), arg("parMatricula"), arg("parContrato"), arg("dtCompetencia"),
            arg("parVigencia")})
      .at(41);
}

}  // namespace lumetra
