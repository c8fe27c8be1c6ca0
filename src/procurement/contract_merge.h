// The additional-contracts merge of the contract lists: a row that matches
// the row read before it gets no table row of its own; its number joins the
// tooltip of the row shown last. Each list tests its own keys with these
// pieces; a Null key matches nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/variant/variant.h"

namespace lumetra {

class item;

// The key a row leaves for the next one: none for Null or for a number
// outside the 32-bit range; a text that is no number is error 13.
using MergeKey = std::optional<int32_t>;
MergeKey merge_key(const Variant& v);

// Whether `v` equals the key the row before left (none matches nothing).
bool same_merge_key(const Variant& v, const MergeKey& previous);

// Adds "NUMBER&#47;YEAR" to the tooltip of `shown`: "Contratos adicionais: "
// before the first, ", " between the others.
void add_additional_contract(item& shown, const std::string& number, const std::string& year);

}  // namespace lumetra
