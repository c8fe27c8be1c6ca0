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

#include <limits>

#include "platform/db/recordset.h"
#include "platform/variant/error.h"
#include "platform/variant/variant.h"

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

// Appends the contract of a shown row when its number, issue year and
// supplier fit the entry; a row with a Null key, or one out of range, is
// shown and not listed. A text that is no number is error 13; error 9 when
// the list was never reset.
inline void append_listed_contract(ContractList& list, const Variant& number, const Variant& year,
                                   const Variant& supplier) {
  auto fits = [](const Variant& v, double lo, double hi) { return !v.is_null() && to_double(v) >= lo - 0.5 && to_double(v) < hi + 0.5; };
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (fits(number, lo, hi) && fits(year, -32768, 32767) && fits(supplier, lo, hi)) {
    list.append({to_int32(number), to_int16(year), to_int32(supplier)});
  }
}

// The statement of walk pass `pass` for a section walking the list: `run`
// with the pass's contract, or none past the last contract (the whole list
// is walked, however long).
template <class Run> auto walk_contracts(const ContractList& list, Run run) {
  return [&list, run](size_t pass) -> db::RecordsetRef {
    if (pass >= list.contracts()) return nullptr;
    return run(list.contract(pass));
  };
}

}  // namespace lumetra
