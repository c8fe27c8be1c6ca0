// The salary structure and the working hours of a registration, which the
// staff cards show in their last rows and the host may ask for directly.
// The three salary-structure texts live per thread: the look-up writes them
// and the card that called it reads them right after.
//
// Thread safety: per-thread texts; a call uses only its object.
#pragma once

#include <string>

namespace lumetra {

struct SalaryStructureTexts {
  std::string estrutura;  // structure code - description
  std::string nivel;      // level code - description
  std::string faixa;      // band code in its mask - description
};

// This thread's salary-structure texts.
SalaryStructureTexts& salary_structure_texts();

}  // namespace lumetra
