// The detailed payslip: for one contract of one employee, one payroll type
// and one month, the table of the employee's data, the payroll blocks that
// the entity releases for detailed display (payroll_block.cpp) and the
// notice box; tipoArquivo above 0 writes the page into a temporary file. The
// employee's data are the ones the portal publishes: name, masked CPF, post,
// department, bond, working hours and situation.
#include <memory>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "personnel/cpf_mask.h"
#include "personnel/gp_classe.h"
#include "personnel/payroll_parameters.h"
#include "personnel/staff_lists.h"
#include "report/header_block.h"
#include "report/page_export.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

constexpr const char* kReport = "Salário Detalhado";
constexpr const char* kPerson = "SELECT cd_pessoa, nr_CPF FROM GP_Dim_Pessoa WHERE cd_Matricula = ? AND sq_Contrato = ?";
constexpr const char* kEntity = "SELECT nm_Empresa FROM GP_Dim_Empresa WHERE id_Empresa <> -1";
constexpr const char* kEmployee = "up_GP_LC131_Servidores_nivel2";

// Characters `from` (0-based) to `from + n` of a text, as far as it goes.
std::string piece(const std::string& s, size_t from, size_t n) { return from < s.size() ? s.substr(from, n) : ""; }

// The block types a payslip of type `tpCalculo` shows, in order, when its
// release flag is on.
std::vector<int16_t> released_blocks(int16_t tpCalculo, const PayrollRelease& release) {
  switch (tpCalculo) {
    case 9: return release.mensal ? std::vector<int16_t>{9} : std::vector<int16_t>{};
    case 10: return release.complementar ? std::vector<int16_t>{10} : std::vector<int16_t>{};
    case 1:
    case 2: return release.rescisao ? std::vector<int16_t>{1, 2} : std::vector<int16_t>{};
    case 5:
    case 6:
    case 7: return release.decimo_terceiro ? std::vector<int16_t>{5, 6, 7} : std::vector<int16_t>{};
    default: return {};
  }
}

// One data row of the employee table: two label and value pairs over twelve
// columns. Labels are markup, values are escaped.
void pair_row(HeaderRows& rows, const char* left, const std::string& left_value, const char* right,
              const std::string& right_value) {
  auto label = [](const char* text) { return std::string("<td align=\"right\">") + text + ":&nbsp;</td>"; };
  rows.open().empty().label(label(left)).wide(left_value).empty().empty().label(label(right)).wide(right_value)
      .empty().close();
}

// The employee table from the first row of the employee procedure.
std::string employee_table(const db::Recordset& rs, int16_t Contrato, const std::string& entity,
                           const std::string& cpf) {
  std::string out;
  open_framed_block(out, "Informações do Colaborador", 12);
  out += "<tr><td colspan=\"12\">&nbsp;</td></tr>";
  HeaderRows rows(out);
  const std::string admissao = TrataNulo(rs.field("dt_Admissao"));
  pair_row(rows, "Colaborador", TrataNulo(rs.field("Nome")), "Unidade", entity);
  pair_row(rows, "Matrícula", TrataNulo(rs.field("Matricula")) + " / " + std::to_string(Contrato), "Data admissão",
           piece(admissao, 6, 2) + "/" + piece(admissao, 4, 2) + "/" + piece(admissao, 0, 4));
  pair_row(rows, "Lotação", TrataNulo(rs.field("Lotacao")), "Cargo", TrataNulo(rs.field("Cargo")));
  pair_row(rows, "Carga horária", TrataNulo(rs.field("cargaHoraria")), "Situação",
           situation_label(rs.field("in_SituacaoFuncional")));
  pair_row(rows, "Vínculo", TrataNulo(rs.field("ds_vinculoEmpregaticio")), "CPF", cpf);
  out += "</table>";
  return out;
}

}  // namespace

std::string GPClasse::MontaConsultaSalariosColaboradores_Detalhado(int32_t Matricula, int16_t Contrato,
                                                                   int16_t tpCalculo,
                                                                   const std::string& dtCompetencia,
                                                                   const std::string& Vigencia,
                                                                   int16_t tipoArquivo) {
  Conexao warehouse;
  std::string result = trapped_page(*this, kReport, [&]() -> std::string {
    strQuadrosFolha.clear();
    const PayrollRelease release = read_payroll_release(*this, ReleaseKind::Detailed, 3);

    warehouse.tpConn = 3;
    warehouse.AbreBanco(strConn, strData);
    strSQL = kPerson;
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(kPerson, warehouse,
                                                                   {Variant(Matricula), Variant(Contrato)});
    std::string person, cpf;
    if (!rs->eof()) {
      person = TrataNulo(rs->field("cd_pessoa"));
      cpf = masked_payroll_cpf(*this, rs->field("nr_CPF"));
    }
    rs->Close();

    strSQL = kEntity;
    rs = executeCommandWithIsolationLevelSNAPSHOT(kEntity, warehouse);
    const std::string entity = rs->eof() ? std::string() : TrataNulo(rs->field("nm_Empresa"));
    rs->Close();

    const std::vector<Parameter> parameters{{"", Variant(person)},   {"", Variant(std::to_string(Matricula))},
                                            {"", Variant("")},       {"", Variant(Vigencia)},
                                            {"", Variant(Vigencia)}, {"", Variant(Contrato)}};
    strSQL = statement_text(kEmployee, parameters);
    std::vector<Variant> values;
    for (const Parameter& p : parameters) values.push_back(p.value);
    rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, warehouse, values);
    std::string page = rs->eof() ? std::string() : employee_table(*rs, Contrato, entity, cpf);
    rs->Close();

    for (int16_t block : released_blocks(tpCalculo, release)) {
      int32_t matricula = Matricula;
      int16_t contrato = Contrato;
      std::string vigencia = Vigencia;
      funMontaQuadroDetalhamentoFolha(block, matricula, contrato, dtCompetencia, vigencia);
    }
    const std::string notice = MontaTextosExplicativosFolhaDestalhada();
    page += strQuadrosFolha;
    page += notice;
    return tipoArquivo > 0 ? write_page_export(page) : page;
  });
  warehouse.FechaBanco();
  conexao_parametros().FechaBanco();
  return result;
}

LUMETRA_REGISTER(GPClasse, 45) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("MontaConsultaSalariosColaboradores_Detalhado", &GPClasse::MontaConsultaSalariosColaboradores_Detalhado,
           {arg("Matricula"), arg("Contrato"), arg("tpCalculo"), arg("dtCompetencia"), arg("Vigencia"),
            arg("tipoArquivo")})
      .at(40);
}

}  // namespace lumetra
