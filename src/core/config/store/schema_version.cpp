/*
 * Scans scopes, bindings and library gestures for content that needs a newer schema, then raises
 * the stored version to fit it.
 */
#include "core/config/store/schema_version.h"

#include <algorithm>

#include "core/config/library/patterns.h"

namespace tw::store {

namespace {

bool has_preset(const config::Action& action) {
  if (std::holds_alternative<config::Preset>(action)) return true;
  // Recursive, so a preset inside a submenu counts; an empty menu holds none.
  if (const auto* menu = std::get_if<config::Menu>(&action)) {
    return std::ranges::any_of(
        menu->items, [](const config::MenuItem& item) { return has_preset(item.action); });
  }
  // The raw JSON is checked as well; a missing or non-string "type" counts as no preset.
  if (const auto* raw = std::get_if<config::Unrecognized>(&action)) {
    const json::Value* type = raw->value.find("type");
    return type && type->is_string() && type->as_string() == "preset";
  }
  return false;
}

bool has_long_press(const std::vector<config::Step>& pattern) {
  return library::pattern_contains(pattern, config::LongPressStep{});
}

}  // namespace

std::uint32_t effective_version(const config::Config& config) {
  std::uint32_t version = config.version;
  bool group = false, long_press = false, preset = false;
  for (const config::Scope& scope : config.scopes) {
    group = group || scope.kind == config::ScopeKind::kGroup;
    for (const config::Binding& b : scope.bindings) {
      long_press = long_press || has_long_press(b.pattern);
      preset = preset || has_preset(b.action);
    }
  }
  for (const config::Gesture& g : config.gestures)
    long_press = long_press || has_long_press(g.pattern);
  // Each std::max can only raise the version, so the order of these three does not matter: stored
  // 1 with a preset and a group gives 3, and a stored 5 stays 5.
  if (preset) version = std::max(version, kPresetVersion);
  if (group) version = std::max(version, kGroupVersion);
  if (long_press) version = std::max(version, kLongPressVersion);
  return version;
}

}  // namespace tw::store
