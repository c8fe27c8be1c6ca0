// The column heads of the navigation history, by product and page family:
// a catalogue of head lists (data), plus the few inputs that add, drop or
// rename heads (the staff bond, the emergency situation, the short tax view,
// the liquidation column, the state of the transfers page).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/cabecalho.h"

namespace lumetra {

struct HistoryColumnInputs {
  int16_t tpProduto = 0;
  int16_t item = 0;
  std::string_view historico = {};
  std::string_view ano = {};
  std::string_view tipo_servidor = {};
  int16_t visao2Receitas = 0;
  int16_t id_situacao_emergencia = 0;
  bool liquidacao_exibir = true;  // the Exibir of "Campo_Em_Liquidacao"
};

// Adds the heads to `h`'s two collections (which must exist). False for the
// one page without a history (public accounting, item 13).
bool fill_history_columns(Cabecalho& h, const HistoryColumnInputs& in);

}  // namespace lumetra
