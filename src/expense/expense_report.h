// The expense classes' name for the shared report-object state, which lives in
// services/report_object.h so that every report area reaches it.
#pragma once

#include "services/report_object.h"

namespace lumetra {

using ExpenseReport = ReportObject;

// Registers the five properties of an expense class at positions 1 to 5
// (caminhoAplicacao at `caminho_position` where the class says so).
template <class C> void register_expense_properties(hosting::ClassBuilder<C>& b, int caminho_position = 5) {
  register_report_properties(b, caminho_position);
}

// Starts the description of a creatable expense class: the builder, with its
// five properties registered.
template <class C> hosting::ClassBuilder<C> expense_class(hosting::ClassInfo& info, int caminho_position = 5) {
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  register_expense_properties(b, caminho_position);
  return b;
}

}  // namespace lumetra
