// The default texts of the deductions and net-pay terms: the content of the
// default document's payroll-item entries and what the pay-term notes box
// shows when the document does not replace them.
#pragma once

namespace lumetra {

inline constexpr const char* kTextoDescontos =
    "É composto pela soma dos descontos de encargos (exemplo: Imposto de Renda Retido na Fonte e Contribuição "
    "Previdenciária), os convênios de empréstimos, plano de saúde e outros.";
inline constexpr const char* kTextoLiquido =
    "É o resultado da subtração dos vencimentos totais com os descontos totais.";

}  // namespace lumetra
