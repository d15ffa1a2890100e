/*
 * Picks the first fitting scope of each kind for a target and chains them from the specific to the
 * general: app, group, global, or desktop, global. Inheritance and disabled flags cut the chain
 * short. The exclusion test reads the finished list, while the full-screen test does its own app
 * and group lookup. The list points into the configuration's scopes, so it must not be used after
 * they are moved or destroyed.
 */
#include "core/gesture/scopes/active_scopes.h"

#include <algorithm>
#include <span>

#include "core/gesture/scopes/exe_match.h"

namespace tw {

namespace {

using config::Scope;
using config::ScopeKind;

const Scope* first_scope(std::span<const Scope> scopes, auto&& pred) {
  auto it = std::ranges::find_if(scopes, pred);
  return it == scopes.end() ? nullptr : &*it;
}

const Scope* global_scope(std::span<const Scope> scopes) {
  return first_scope(scopes, [](const Scope& s) { return s.kind == ScopeKind::kGlobal; });
}

const Scope* desktop_scope(std::span<const Scope> scopes) {
  return first_scope(scopes, [](const Scope& s) {
    return s.kind == ScopeKind::kSpecial && s.special == config::SpecialArea::kDesktop;
  });
}

const Scope* app_scope(std::span<const Scope> scopes, std::string_view path) {
  return first_scope(scopes, [&](const Scope& s) {
    return s.kind == ScopeKind::kApp && s.app && exe_matches(s.app->exe, path);
  });
}

const Scope* group_scope(std::span<const Scope> scopes, std::string_view path) {
  return first_scope(scopes, [&](const Scope& s) {
    return s.kind == ScopeKind::kGroup &&
           std::ranges::any_of(s.members, [&](const auto& m) { return exe_matches(m.exe, path); });
  });
}

void push_if(ActiveScopes& list, const Scope* scope) {
  if (scope) list.push_back(scope);
}

}  // namespace

ActiveScopes active_scopes(const config::Config& config, bool target_is_desktop,
                           std::optional<std::string_view> program_path) {
  const std::span<const Scope> scopes = config.scopes;
  const Scope* global = global_scope(scopes);
  ActiveScopes list;
  if (target_is_desktop) {
    // Without a desktop scope the desktop is treated like any other target and goes on to the
    // program path rules.
    if (const Scope* desktop = desktop_scope(scopes)) {
      if (desktop->disabled) return list;
      list.push_back(desktop);
      if (desktop->inherit_global) push_if(list, global);
      return list;
    }
  }
  if (!program_path || scopes.empty()) {
    push_if(list, global);
    return list;
  }
  const Scope* app = app_scope(scopes, *program_path);
  const Scope* group = group_scope(scopes, *program_path);
  if (app) {
    if (app->disabled) return list;
    list.push_back(app);
    // An app scope that does not inherit shuts out the group as well as the global scope.
    if (!app->inherit_global) return list;
  }
  if (group && !group->disabled) {
    list.push_back(group);
    // The group alone decides about the global scope here, even when the app scope before it
    // inherits.
    if (group->inherit_global) push_if(list, global);
    return list;
  }
  // A disabled group switches gestures off unless an app scope holds the program.
  if (group && !app) return list;
  // Reached with no group, or with a disabled group beside an enabled, inheriting app, which gives
  // app, global.
  push_if(list, global);
  return list;
}

bool is_target_excluded(const config::Config& config, bool target_is_desktop,
                        std::optional<std::string_view> program_path) {
  // An empty list can also mean that nothing matched and no global scope exists, so a disabled
  // scope must be present too; it may be any scope of the configuration.
  return active_scopes(config, target_is_desktop, program_path).empty() &&
         std::ranges::any_of(config.scopes, &Scope::disabled);
}

bool fullscreen_pause_applies(const config::Config& config,
                              std::optional<std::string_view> program_path) {
  const bool setting = config.settings.pause_on_fullscreen;
  if (!program_path || config.scopes.empty()) return setting;
  for (const Scope* scope :
       {app_scope(config.scopes, *program_path), group_scope(config.scopes, *program_path)}) {
    // The first scope with a policy of its own settles it; kInherit passes the question on from
    // app to group to the setting.
    if (scope && scope->fullscreen_policy != config::FullscreenPolicy::kInherit) {
      return scope->fullscreen_policy == config::FullscreenPolicy::kPause;
    }
  }
  return setting;
}

}  // namespace tw
