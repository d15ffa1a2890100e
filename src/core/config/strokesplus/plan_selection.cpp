#include "core/config/strokesplus/plan_selection.h"

#include <algorithm>

namespace tw::strokesplus {

namespace {

bool chosen_by_default(const BindingItem& item) {
  return item.sp_active && item.status == Status::kReady && item.match_count > 0;
}

template <typename Visit>
void for_each_default_binding(std::span<const ScopeItem> scopes, Visit visit) {
  for (const ScopeItem& scope : scopes) {
    if (scope.disabled) continue;
    for (const BindingItem& item : scope.bindings) {
      if (chosen_by_default(item)) visit(item);
    }
  }
}

}  // namespace

std::vector<std::reference_wrapper<const BindingItem>> selected_binding_items(
    std::span<const BindingItem> items, std::span<const std::string> selected) {
  std::vector<std::reference_wrapper<const BindingItem>> kept;
  for (const BindingItem& item : items) {
    if (item.status != Status::kUnsupported && item.binding &&
        std::ranges::find(selected, item.id) != selected.end())
      kept.emplace_back(item);
  }
  return kept;
}

std::vector<std::reference_wrapper<const std::string>> library_refs_of_default_bindings(
    std::span<const ScopeItem> scopes) {
  std::vector<std::reference_wrapper<const std::string>> refs;
  for_each_default_binding(scopes, [&](const BindingItem& item) {
    if (item.library) refs.emplace_back(*item.library);
  });
  return refs;
}

std::vector<std::string> default_selected_ids(
    std::span<const ScopeItem> scopes, std::span<const DisabledApp> disabled_apps,
    std::span<const LibraryItem> library,
    std::span<const std::reference_wrapper<const std::string>> library_refs) {
  std::vector<std::string> ids;
  for_each_default_binding(scopes, [&](const BindingItem& item) { ids.push_back(item.id); });
  for (const DisabledApp& app : disabled_apps) {
    if (app.sp_active && app.status == Status::kReady) ids.push_back(app.id);
  }
  for (const LibraryItem& item : library) {
    if (std::ranges::any_of(library_refs, [&](const std::string& ref) { return ref == item.id; }))
      ids.push_back(item.id);
  }
  return ids;
}

}  // namespace tw::strokesplus
