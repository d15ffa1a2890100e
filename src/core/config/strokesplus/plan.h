// The analysis of another tool's settings as the user reviews it: what can
// become library gestures, scopes and bindings, what cannot, and what is
// ticked at first. Plain data: the analysis fills it, the settings program
// exchanges it with its interface, the apply step reads the ticked items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/config/config/binding.h"
#include "core/config/config/step.h"

namespace tw::strokesplus {

// A message for the user: a translation key ("sp.reason.touch") and at most
// one argument.
struct Note {
  std::string key;
  std::optional<std::string> arg;
  friend bool operator==(const Note&, const Note&) = default;
};

enum class Status : std::uint8_t { kReady = 0, kReview = 1, kUnsupported = 2 };

// Where a scope applies.
struct GlobalTarget {
  friend bool operator==(const GlobalTarget&, const GlobalTarget&) = default;
};
struct AppTarget {
  std::string exe;
  friend bool operator==(const AppTarget&, const AppTarget&) = default;
};
struct GroupTarget {
  std::vector<std::string> members;
  friend bool operator==(const GroupTarget&, const GroupTarget&) = default;
};
struct DesktopTarget {
  friend bool operator==(const DesktopTarget&, const DesktopTarget&) = default;
};
using Target = std::variant<GlobalTarget, AppTarget, GroupTarget, DesktopTarget>;

struct LibraryItem {
  std::string id;  // "sp-g" and the gesture's 1-based position
  std::string name;
  std::vector<config::Step> pattern;  // the stroke button's press, then a trace or shape
  bool used = false;                  // an analysed binding refers to it
  friend bool operator==(const LibraryItem&, const LibraryItem&) = default;
};

struct BindingItem {
  std::string id;  // "sp-b" and a running number
  std::string name;
  std::optional<std::string> category;
  std::uint64_t match_count = 0;
  bool sp_active = false;
  Status status = Status::kReady;
  std::vector<Note> notes;
  std::optional<config::Binding> binding;
  std::optional<std::string> library;  // id of a LibraryItem
  std::string source;                  // the action as the other tool holds it
  friend bool operator==(const BindingItem&, const BindingItem&) = default;
};

struct ScopeItem {
  std::string id;  // "sp-s" and a running number, 1 for the global scope
  std::string name;
  std::optional<Target> target;  // none when the rule cannot be expressed
  std::string rule;              // the other tool's match rule as text
  bool inherit_global = true;
  bool fullscreen_pause = false;
  bool disabled = false;
  std::vector<Note> notes;
  std::vector<BindingItem> bindings;
  friend bool operator==(const ScopeItem&, const ScopeItem&) = default;
};

// An application in which the other tool is switched off.
struct DisabledApp {
  std::string id;  // "sp-i" and the 1-based position
  std::string name;
  std::string rule;
  Status status = Status::kUnsupported;
  std::vector<std::string> exes;
  std::vector<Note> notes;
  bool sp_active = false;
  friend bool operator==(const DisabledApp&, const DisabledApp&) = default;
};

// Something of the file that has no counterpart here.
struct Unsupported {
  std::string name;
  Note note;
  std::optional<std::string> source;
  friend bool operator==(const Unsupported&, const Unsupported&) = default;
};

struct Plan {
  std::string version;  // the file's "Version"
  std::vector<LibraryItem> library;
  std::vector<ScopeItem> scopes;  // the global scope first when there is one
  std::vector<DisabledApp> disabled_apps;
  std::vector<Unsupported> unsupported;
  std::vector<std::string> default_selected;  // ids ticked at first
  friend bool operator==(const Plan&, const Plan&) = default;
};

}  // namespace tw::strokesplus
