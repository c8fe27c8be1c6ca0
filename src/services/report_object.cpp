// The own objects of a report class: one Conexao and one Funcoes, each made
// the first time a page needs it.
#include "services/report_object.h"

namespace lumetra {

Conexao& ReportObject::conexao() {
  if (!conexao_) conexao_ = std::make_shared<Conexao>();
  return *conexao_;
}

Funcoes& ReportObject::funcoes() {
  if (!funcoes_) funcoes_ = std::make_shared<Funcoes>();
  return *funcoes_;
}

}  // namespace lumetra
