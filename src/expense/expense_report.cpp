// The own objects of an expense report: one Conexao and one Funcoes, each
// made the first time a level page needs it.
#include "expense/expense_report.h"

namespace lumetra {

Conexao& ExpenseReport::conexao() {
  if (!conexao_) conexao_ = std::make_shared<Conexao>();
  return *conexao_;
}

Funcoes& ExpenseReport::funcoes() {
  if (!funcoes_) funcoes_ = std::make_shared<Funcoes>();
  return *funcoes_;
}

}  // namespace lumetra
