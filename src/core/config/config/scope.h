// Scopes, the owners of bindings (`Scope`), the programs they name
// (`AppMatch`) and their enumerations. Which scopes are active for a target
// is decided elsewhere; JSON reading and writing is in scope_json.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/config/binding.h"

namespace tw::config {

// What a scope applies to; declaration order is the JSON name order.
enum class ScopeKind : std::uint8_t {
  kGlobal,   // "global": every program; only the first such scope is used
  kApp,      // "app": the one program of `Scope::app`
  kSpecial,  // "special": the shell area of `Scope::special`
  kGroup,    // "group": each program of `Scope::members`
};
inline constexpr std::size_t kScopeKindCount = 4;

// The shell area of a special scope: "desktop", "taskbar".
enum class SpecialArea : std::uint8_t { kDesktop, kTaskbar };
inline constexpr std::size_t kSpecialAreaCount = 2;

// Gestures in front of a full-screen window: "inherit" defers to the group,
// then to the settings; "allow" keeps them working; "pause" stops them.
enum class FullscreenPolicy : std::uint8_t { kInherit, kAllow, kPause };
inline constexpr std::size_t kFullscreenPolicyCount = 3;

// One program, named by its executable.
struct AppMatch {
  std::string exe;                       // a bare file name, or a path (holds `\` or `/`)
  std::optional<std::string> win_class;  // window class; carried, not used for selection
  std::optional<std::string> win_title;  // window title; carried, not used for selection
  bool regex = false;                    // win_class and win_title are regular expressions
  std::optional<std::uint32_t> order;    // carried through unchanged

  friend bool operator==(const AppMatch&, const AppMatch&) = default;
};

// A scope; its position in `Config::scopes` is its priority.
struct Scope {
  std::string id;                       // required; unique by convention only
  std::string name;                     // display name
  std::optional<std::string> name_key;  // translation key shown instead of `name` when known
  ScopeKind kind = ScopeKind::kGlobal;
  std::optional<AppMatch> app;         // consulted for kind app only
  std::optional<SpecialArea> special;  // consulted for kind special only
  std::vector<AppMatch> members;       // consulted for kind group only
  std::optional<std::string> icon;     // the settings program's choice, carried unchanged
  bool inherit_global = true;          // the global scope's bindings apply here too
  FullscreenPolicy fullscreen_policy = FullscreenPolicy::kInherit;
  bool disabled = false;               // switches gestures off where the scope applies
  std::optional<std::uint32_t> order;  // carried through unchanged; priority is list position
  std::vector<Binding> bindings;       // in stored order

  friend bool operator==(const Scope&, const Scope&) = default;
};

}  // namespace tw::config
