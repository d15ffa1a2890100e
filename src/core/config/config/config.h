// The root record of config.json: schema version, gesture library, scopes
// and settings. Loading, normalisation and saving belong to the store; JSON
// reading and writing is in config_json.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/config/config/binding.h"
#include "core/config/config/scope.h"
#include "core/config/config/settings.h"

namespace tw::config {

struct Config {
  std::uint32_t version = 1;      // as stored; the writer may write a higher one
  std::vector<Gesture> gestures;  // the gesture library
  std::vector<Scope> scopes;      // in priority order
  Settings settings;
  // Runtime only, never written: gesture links the last normalisation dropped
  // (the settings interface's `detachedGestureRefs`).
  std::size_t detached_gesture_refs = 0;

  friend bool operator==(const Config&, const Config&) = default;
};

}  // namespace tw::config
