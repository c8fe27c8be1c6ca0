// The contract list a detail page carries from its contracts section to the
// sections of the contracts' events (amendments, adjustments, rescissions,
// suspensions): an object keeps it between calls. The page resets it to one
// empty entry; the contracts section appends one entry per shown contract;
// the event sections walk it from the second entry on. An object on which no
// page ran has no list at all: appending to it or walking it is error 9, as
// a list without bounds is.
//
// Thread safety: one object, one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/variant/error.h"

namespace lumetra {

struct typContratos {
  int32_t nr_Contrato = 0;
  int16_t nr_AnoContrato = 0;
  int32_t cd_Fornecedor = 0;
};

class ContractList {
 public:
  // Drops what earlier calls collected and leaves the one empty entry.
  void reset() { entries_.emplace(1); }
  // Adds an entry at the end; error 9 when the list was never reset.
  void append(const typContratos& entry) { bounded().push_back(entry); }
  // The number of contracts the walk visits (entries after the empty one);
  // error 9 when the list was never reset.
  size_t contracts() const { return bounded().size() - 1; }
  // The contract of walk pass `pass` (0-based: the entry after the empty one).
  const typContratos& contract(size_t pass) const { return bounded().at(pass + 1); }
  // Every entry, the empty one first; none when the list was never reset.
  const std::vector<typContratos>* entries() const { return entries_ ? &*entries_ : nullptr; }

 private:
  std::vector<typContratos>& bounded() {
    if (!entries_) throw Error(kErrSubscript);
    return *entries_;
  }
  const std::vector<typContratos>& bounded() const {
    if (!entries_) throw Error(kErrSubscript);
    return *entries_;
  }
  std::optional<std::vector<typContratos>> entries_;
};

}  // namespace lumetra
