// The portal's questions, information requests and the person responsible
// for the portal, on Funcoes. Each member opens the object's connection on
// strConn and strData and leaves it open with the object.
//
// Thread safety: a Funcoes object is used on the thread that created it.
#pragma once

#include <string>

#include "platform/db/recordset.h"
#include "services/funcoes.h"

namespace lumetra {

// "name#address#hours#contact" of the first row, or "" without one.
std::string BuscaDadosResponsavel(Funcoes& f);
// The questions not hidden, with their flags as "SIM"/"NÃO".
db::RecordsetRef CarregaEntidadePerguntasFrequentes(Funcoes& f);
// The visible questions and answers as a JSON array.
std::string RetornaPerguntasFrequentes(Funcoes& f);
// The information-request texts and links as a JSON array.
std::string RetornaPedidosInformacao(Funcoes& f);

// An answer as JSON string content: each line feed " <br> ", a quote stored
// already escaped (\") kept one escaped quote.
std::string answer_json(std::string answer);

}  // namespace lumetra
