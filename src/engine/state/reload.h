// The hot reload of config.json, polled by the tray window's timer: a file
// whose modification time changed is read once; it is applied when no
// capture runs, so a gesture is never reconfigured midway.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "engine/state/engine.h"

namespace tw::engine {

// Nothing changed, or a read configuration waits for the capture to end.
struct ReloadIdle {
  friend bool operator==(const ReloadIdle&, const ReloadIdle&) = default;
};

// The changed file could not be read or parsed; the old configuration stays
// and the same file is not read again until its time changes.
struct ReloadFailed {
  std::string error;  // the store's text ("读取 … 失败: …", "解析 … 失败: …")
  friend bool operator==(const ReloadFailed&, const ReloadFailed&) = default;
};

// A new configuration is in force.
struct ReloadApplied {
  std::optional<std::string> pause_hotkey;  // the new text, when it changed
  std::size_t scopes = 0;
  std::size_t bindings = 0;  // over all scopes
  bool own_write = false;    // the file is the engine's own last save
  friend bool operator==(const ReloadApplied&, const ReloadApplied&) = default;
};

using ReloadOutcome = std::variant<ReloadIdle, ReloadFailed, ReloadApplied>;

// One poll of the engine's configuration file. Engine thread only.
ReloadOutcome poll_config_reload(Engine& engine);

}  // namespace tw::engine
