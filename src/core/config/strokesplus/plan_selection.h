// Choices over the items of an import plan: what the user's ticks select,
// and what is ticked before the user has chosen anything.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/config/strokesplus/plan.h"

namespace tw::strokesplus {

// The items, in order, that hold a binding, are not unsupported and whose id
// is one of `selected` byte for byte.
std::vector<std::reference_wrapper<const BindingItem>> selected_binding_items(
    std::span<const BindingItem> items, std::span<const std::string> selected);

// The library ids named by the items ticked at first (active in the other
// tool, ready, used at least once) of enabled scopes, duplicates kept.
std::vector<std::reference_wrapper<const std::string>> library_refs_of_default_bindings(
    std::span<const ScopeItem> scopes);

// The ids ticked at first: those binding items, then the active and ready
// disabled apps, then the library items that `library_refs` names, each
// once.
std::vector<std::string> default_selected_ids(
    std::span<const ScopeItem> scopes, std::span<const DisabledApp> disabled_apps,
    std::span<const LibraryItem> library,
    std::span<const std::reference_wrapper<const std::string>> library_refs);

}  // namespace tw::strokesplus
