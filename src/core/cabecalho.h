// Cabecalho: the header of a report table. It holds the optional title row
// (with the minimise button the portal's MinMax script drives), the optional
// grouped header row and the header row, each cell given as a cell string
// ("text||align||attributes", see item.h), and renders them to HTML.
// Internal to the component: reports fill it, tabela renders it.
//
// Not thread-safe; one header per call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumetra {

class Cabecalho {
 public:
  // The table's title; empty writes no title row.
  std::string tabelaTitulo;
  // The header row, one cell string per column; nullopt writes no row.
  std::optional<std::vector<std::string>> colunasNome;
  // The grouped row above the header row (its cells usually carry a colspan);
  // nullopt writes no row.
  std::optional<std::vector<std::string>> colunasAgrupadoNome;
  // When greater than 0, the span of the title cell.
  int16_t colspan = 0;

  // Number of entries of colunasNome (0 without it); raises 6 past 255.
  uint8_t QuantidadeColunas() const;
  // Title row, grouped row and header row for the table `tabelaID`; an error
  // comes back as the header's error text instead.
  std::string MontaCabecalho(const std::string& tabelaID) const;
};

}  // namespace lumetra
