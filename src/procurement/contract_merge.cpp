// The additional-contracts merge (see contract_merge.h).
#include "procurement/contract_merge.h"

#include <limits>

#include "core/item.h"

namespace lumetra {

MergeKey merge_key(const Variant& v) {
  if (v.is_null()) return std::nullopt;
  const double d = to_double(v);
  // Negated so that NaN also ends without a key. 2147483647.4 still goes on to to_int32;
  // 2147483647.5 gives none.
  if (!(d >= std::numeric_limits<int32_t>::min() - 0.5 && d < std::numeric_limits<int32_t>::max() + 0.5)) {
    return std::nullopt;
  }
  return to_int32(v);
}

bool same_merge_key(const Variant& v, const MergeKey& previous) {
  // Compared unrounded, so 5.4 does not match a key of 5. `previous` is tested first: without a
  // key, `v` is not converted.
  return previous && !v.is_null() && to_double(v) == *previous;
}

void add_additional_contract(item& shown, const std::string& number, const std::string& year) {
  shown.Auxiliar += shown.Auxiliar.empty() ? "Contratos adicionais: " : ", ";
  shown.Auxiliar += number;
  shown.Auxiliar += "&#47;";
  shown.Auxiliar += year;
}

}  // namespace lumetra
