// Stable binding ids: "b" and 12 hexadecimal digits of an FNV-1a hash of the
// scope id, the binding's name and its compact pattern text, so the same
// file always gets the same ids.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/config/config/config.h"

namespace tw::store {

// The id of candidate `n` for a binding: FNV-1a 64 of scope id, NUL, name,
// NUL, compact pattern, NUL, n in decimal; low 48 bits as "b%012x".
std::string binding_id_candidate(std::string_view scope_id, const config::Binding& binding,
                                 std::size_t n);

// Keeps the first use of every non-empty id (scopes, then bindings, in list
// order) and gives every other binding its first unused candidate.
void assign_binding_ids(config::Config& config);

}  // namespace tw::store
