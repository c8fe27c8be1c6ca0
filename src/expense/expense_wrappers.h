// The creditor, commitment-list and commitment-page wrappers of the seven
// expense views. Below the last level of each view, the host serves three
// screens through that class's wrappers; a wrapper renders nothing: it makes
// a new Empenho, copies the view's URLLink, strConn and strData into it (and
// caminhoAplicacao for the page), names the view's two screens, puts its own
// filters into Empenho's sixteen filter slots and "-1" into the others, and
// returns what Empenho returns. It traps nothing and changes nothing of the
// view's object.
//
// The wrappers are data: one table of the views (the word that names their
// screens) and of each wrapper's own filters, registered as members of the
// view classes. Empenho is called by name through the class registry, so a
// member Empenho lacks reaches the host as its dispatch error.
//
// Thread safety: a call uses only its view object and the Empenho it makes,
// on the caller's thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/variant/variant.h"

namespace lumetra {

// Receives each Empenho call a wrapper makes on this thread (the method and
// its arguments, before the call), for tests; an empty function stops it.
using EmpenhoCallObserver = std::function<void(const std::string& method, const std::vector<Variant>& args)>;
void observe_empenho_calls(EmpenhoCallObserver observer);

}  // namespace lumetra
