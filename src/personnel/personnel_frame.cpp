// The personnel frame's steps (see personnel_frame.h): the one place the
// error text, the rows per page, the connection and the procurement area of
// the personnel pages are handled.
#include "personnel/personnel_frame.h"

#include "core/aplicacao_xml.h"
#include "core/mod_basico.h"
#include "services/query_runner.h"

namespace lumetra {

PersonnelFrame::PersonnelFrame(GPClasse& gp, const char* report, int32_t itensPorPagina, bool resets_area)
    : gp_(gp), label_(std::string("Gestão de Pessoas / ") + report), itens_(itensPorPagina), resets_area_(resets_area) {}

PersonnelFrame::PersonnelFrame(GPClasse& gp, OwnLabel report, int32_t itensPorPagina, bool resets_area)
    : gp_(gp), label_(report.label), itens_(itensPorPagina), resets_area_(resets_area) {}

PersonnelFrame::~PersonnelFrame() { gp_.conexao().FechaBanco(); }

Tela PersonnelFrame::tela(const char* code) const { return CarregaTela(true, code, gp_.caminhoAplicacao); }

void PersonnelFrame::open() {
  set_items_per_page(itens_ == 0 ? 100 : itens_);
  gp_.conexao().AbreBanco(gp_.strConn, gp_.strData);
  if (resets_area_) set_lc_navigation_origin(0);
}

db::RecordsetRef PersonnelFrame::call(const char* procedure, const std::vector<Parameter>& parameters, bool keep) {
  std::string sql = statement_text(procedure, parameters);
  std::vector<Variant> values;
  values.reserve(parameters.size());
  for (const Parameter& p : parameters) values.push_back(p.value);
  if (keep) gp_.strSQL = sql;
  return executeCommandWithIsolationLevelSNAPSHOT(sql, gp_.conexao(), values);
}

}  // namespace lumetra
