/*
 * Merges the chosen items of a plan into a copy of a configuration in three passes: library
 * gestures, scopes with their bindings, then disabled programs. The library pass comes first
 * because it yields the map from plan item ids to gesture ids that the binding pass uses to link a
 * binding to its gesture. Scopes are looked up afresh for each item, so one added for an earlier
 * item can serve a later one. Normalisation runs last, over the finished result, and the caller's
 * configuration stays as it was.
 */
#include "core/config/strokesplus/apply.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/base/text/ascii.h"
#include "core/config/config_import/import_steps.h"
#include "core/config/i18n/translate.h"
#include "core/config/library/gesture_library.h"
#include "core/config/library/patterns.h"
#include "core/config/store/normalise.h"
#include "core/config/strokesplus/plan_selection.h"
#include "core/gesture/scopes/exe_match.h"

namespace tw::strokesplus {

namespace {

using config::ScopeKind;

bool is_selected(std::span<const std::string> selected, std::string_view id) {
  return std::ranges::find(selected, id) != selected.end();
}

// Programs are compared by file name: the other tool names them so.
bool program_matches(const config::AppMatch& match, std::string_view exe) {
  // A regular expression is not a file name, so a scope matched by one is not found for a program
  // of the plan, which then gets a scope of its own.
  return !match.regex && text::ascii_iequals(exe_file_name(match.exe), exe_file_name(exe));
}

bool names_any(const config::AppMatch& member, std::span<const std::string> exes) {
  return std::ranges::any_of(exes,
                             [&](const std::string& exe) { return program_matches(member, exe); });
}

// "sp-" and the smallest positive number no scope's id has.
std::string new_scope_id(const config::Config& config) {
  // Gaps are filled: with "sp-1" and "sp-3" taken the result is "sp-2". The id is reserved only
  // once its scope is in the list, so push that scope before asking for another id.
  for (std::size_t n = 1;; ++n) {
    std::string id = fmt::format("sp-{}", n);
    if (std::ranges::none_of(config.scopes, [&](const config::Scope& s) { return s.id == id; }))
      return id;
  }
}

// The position of the first scope `target` names, if any.
std::optional<std::size_t> find_target(const config::Config& config, const Target& target) {
  // Gives an index, not a pointer, so that sp_apply can treat a found scope and one it has just
  // appended alike.
  const auto first = [&](auto matches) -> std::optional<std::size_t> {
    const auto at = std::ranges::find_if(config.scopes, matches);
    if (at == config.scopes.end()) return std::nullopt;
    return static_cast<std::size_t>(at - config.scopes.begin());
  };
  if (std::holds_alternative<GlobalTarget>(target))
    return first([](const config::Scope& s) { return s.kind == ScopeKind::kGlobal; });
  if (std::holds_alternative<DesktopTarget>(target)) {
    return first([](const config::Scope& s) {
      return s.kind == ScopeKind::kSpecial && s.special == config::SpecialArea::kDesktop;
    });
  }
  if (const auto* app = std::get_if<AppTarget>(&target)) {
    return first([&](const config::Scope& s) {
      // The test of `s.app` guards the dereference after it.
      return s.kind == ScopeKind::kApp && s.app && program_matches(*s.app, app->exe);
    });
  }
  const auto& members = std::get<GroupTarget>(target).members;
  return first([&](const config::Scope& s) {
    // Equal size plus every wanted program present makes the match independent of order: a.exe and
    // b.exe match a group of b.exe and a.exe, but not one that also holds c.exe.
    return s.kind == ScopeKind::kGroup && s.members.size() == members.size() &&
           std::ranges::all_of(members, [&](const std::string& exe) {
             return std::ranges::any_of(
                 s.members, [&](const config::AppMatch& m) { return program_matches(m, exe); });
           });
  });
}

config::AppMatch app_match(std::string exe) {
  config::AppMatch match;
  match.exe = std::move(exe);
  return match;
}

// Reads the configuration only to pick a free id; the caller sets what else it needs and appends
// the scope.
config::Scope app_scope(const config::Config& config, const std::string& exe) {
  config::Scope scope;
  scope.id = new_scope_id(config);
  scope.name = program_scope_name(exe);
  scope.kind = ScopeKind::kApp;
  scope.app = app_match(exe);
  return scope;
}

// A scope for `target` that the configuration lacks, with the item's settings.
config::Scope new_scope(config::Config& config, const ScopeItem& item, const Target& target) {
  config::Scope scope;
  if (std::holds_alternative<GlobalTarget>(target)) {
    scope.id = new_scope_id(config);
    scope.name = "All apps";
    scope.kind = ScopeKind::kGlobal;
  } else if (std::holds_alternative<DesktopTarget>(target)) {
    scope.id = new_scope_id(config);
    scope.name = i18n::translate("scope.desktop");
    scope.name_key = "builtin.scope.desktop";
    scope.kind = ScopeKind::kSpecial;
    scope.special = config::SpecialArea::kDesktop;
  } else if (const auto* app = std::get_if<AppTarget>(&target)) {
    scope = app_scope(config, app->exe);
  } else {
    // This branch is why the configuration is taken as mutable: making a group also takes its
    // programs out of the groups already there, those added for earlier plan items included.
    const auto& members = std::get<GroupTarget>(target).members;
    // A program belongs to one group only.
    for (config::Scope& other : config.scopes) {
      if (other.kind != ScopeKind::kGroup) continue;
      std::erase_if(other.members,
                    [&](const config::AppMatch& m) { return names_any(m, members); });
    }
    scope.id = new_scope_id(config);
    scope.name = item.name;
    scope.icon = "folder";
    scope.kind = ScopeKind::kGroup;
    for (const std::string& exe : members) scope.members.push_back(app_match(exe));
  }
  // A global scope gets the flag whatever the item says; other scopes follow the item.
  scope.inherit_global = std::holds_alternative<GlobalTarget>(target) || item.inherit_global;
  if (item.fullscreen_pause) scope.fullscreen_policy = config::FullscreenPolicy::kPause;
  scope.disabled = item.disabled;
  return scope;
}

using LibraryMap = std::map<std::string, std::string, std::less<>>;  // item id → gesture id

LibraryMap import_library(config::Config& config, const Plan& plan,
                          std::span<const std::string> selected) {
  LibraryMap map;
  for (const LibraryItem& item : plan.library) {
    if (!is_selected(selected, item.id)) continue;
    // The search covers gestures added earlier in this loop too, so two items with equal patterns
    // share one gesture id. A gesture that is reused keeps its own name.
    const auto same = std::ranges::find_if(config.gestures, [&](const config::Gesture& g) {
      return library::patterns_equal(g.pattern, item.pattern);
    });
    std::string id;
    if (same != config.gestures.end()) {
      id = same->id;
    } else {
      id = library::next_gesture_id(config.gestures);
      config.gestures.push_back({id, item.name, item.pattern});
    }
    // The id is moved away only here, after the new gesture has taken its copy.
    map.try_emplace(item.id, std::move(id));
  }
  return map;
}

void import_bindings(config::Scope& scope, const ScopeItem& item,
                     std::span<const std::string> selected, const LibraryMap& library,
                     std::string_view review_suffix) {
  // The binding is dereferenced unchecked, so selected_binding_items must return only items that
  // have one.
  for (const BindingItem& chosen : selected_binding_items(item.bindings, selected)) {
    config::Binding binding = *chosen.binding;
    // A link is set only to a gesture that import_library has mapped. If the library item was not
    // ticked, the binding keeps its pattern without a link.
    binding.gesture.reset();
    if (chosen.library) {
      if (const auto found = library.find(*chosen.library); found != library.end())
        binding.gesture = found->second;
    }
    // Bindings appended earlier in this loop count as well, so of two chosen items with one
    // trigger the first stays enabled and the second arrives disabled. A disabled binding blocks
    // nothing.
    const bool collides = std::ranges::any_of(scope.bindings, [&](const config::Binding& b) {
      return !b.disabled && config_import::patterns_match(b.pattern, binding.pattern);
    });
    if (collides || chosen.status == Status::kReview) {
      binding.disabled = true;
      binding.name += review_suffix;
    }
    scope.bindings.push_back(std::move(binding));
  }
}

}  // namespace

// The order of the two loops shows in mixed endings: "a.EXE.exe" becomes "a", while "a.exe.EXE"
// becomes "a.exe". Another casing such as ".Exe" stays.
std::string program_scope_name(std::string_view exe) {
  while (exe.ends_with(".exe")) exe.remove_suffix(4);
  while (exe.ends_with(".EXE")) exe.remove_suffix(4);
  return std::string(exe);
}

config::Config sp_apply(const config::Config& current, const Plan& plan,
                        std::span<const std::string> selected, ImportMode mode,
                        std::string_view review_suffix) {
  config::Config config = current;
  // Emptying comes before the passes, so that new ids, reused gestures and repeated triggers are
  // judged against what is left. Global scopes keep their own settings and lose only their
  // bindings.
  if (mode == ImportMode::kReplace) {
    config.gestures.clear();
    std::erase_if(config.scopes,
                  [](const config::Scope& s) { return s.kind != ScopeKind::kGlobal; });
    for (config::Scope& s : config.scopes) s.bindings.clear();
  }

  const LibraryMap library = import_library(config, plan, selected);

  for (const ScopeItem& item : plan.scopes) {
    // Skipping items with no chosen binding keeps empty scopes from being created.
    if (!item.target || selected_binding_items(item.bindings, selected).empty()) continue;
    std::optional<std::size_t> at = find_target(config, *item.target);
    if (!at) {
      // The item's settings, such as its disabled flag, reach only a scope made here; a scope that
      // was found keeps its own.
      config::Scope scope = new_scope(config, item, *item.target);
      config.scopes.push_back(std::move(scope));
      at = config.scopes.size() - 1;
    }
    import_bindings(config.scopes[*at], item, selected, library, review_suffix);
  }

  // Runs after the scopes, so a program that has just received bindings gets its scope switched
  // off instead of a second one.
  for (const DisabledApp& app : plan.disabled_apps) {
    if (!is_selected(selected, app.id) || app.status == Status::kUnsupported) continue;
    for (const std::string& exe : app.exes) {
      // Searching again for each program means one listed twice finds the scope added the first
      // time.
      const auto found = std::ranges::find_if(config.scopes, [&](const config::Scope& s) {
        return s.kind == ScopeKind::kApp && s.app && program_matches(*s.app, exe);
      });
      if (found != config.scopes.end()) {
        found->disabled = true;
        continue;
      }
      config::Scope scope = app_scope(config, exe);
      scope.disabled = true;
      config.scopes.push_back(std::move(scope));
    }
  }

  store::normalise_config(config);
  return config;
}

}  // namespace tw::strokesplus
