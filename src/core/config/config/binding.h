// Bindings (a pattern tied to an action inside a scope) and the gestures of
// the shared library. Matching, id assignment and library upkeep are
// elsewhere; JSON reading and writing is in binding_json.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/config/action.h"
#include "core/config/config/step.h"

namespace tw::config {

struct Binding {
  std::string id;                       // "" until the store assigns one on load
  std::string name;                     // display name
  std::optional<std::string> name_key;  // translation key shown instead of `name` when known
  std::optional<std::string> gesture;   // id of the library gesture whose pattern this shares
  std::vector<Step> pattern;            // the binding's own copy, used for matching
  Action action;
  bool execute_on_match = false;  // run on recognition, before the button is released
  bool hide_label = false;        // no name on the overlay while drawing
  bool secured = false;           // carried flag
  bool disabled = false;          // kept but never fires
  bool draft = false;             // unfinished; disabled after loading, never in the library
  std::optional<std::uint64_t> added_at;  // seconds since 1970-01-01 UTC

  friend bool operator==(const Binding&, const Binding&) = default;
};

// An entry of the gesture library: a named pattern bindings can share.
struct Gesture {
  std::string id;  // "g" and a number for ids the program makes
  std::string name;
  std::vector<Step> pattern;

  friend bool operator==(const Gesture&, const Gesture&) = default;
};

}  // namespace tw::config
