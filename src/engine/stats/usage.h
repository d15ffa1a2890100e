// One use of a binding as the engine sends it to the statistics thread
// (`UsageEvent`), and counting it into the statistics records. Sending is
// stats_thread.h's; the file is stats_file.h's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/action/action_datetime/format.h"
#include "core/config/config/config.h"
#include "core/shell/stats/stats.h"

namespace tw::engine {

inline constexpr std::size_t kHoursPerDay = 24;

struct UsageEvent {
  std::string day;      // local date, "YYYY-MM-DD"
  std::string binding;  // the binding's id, never empty
  std::string name;     // the binding's name
  std::string scope;    // id of the first scope holding the binding, or empty
  std::optional<std::string> name_key;
  std::optional<std::string> app;  // the target's program, when known
  std::uint8_t hour = 0;           // local hour 0-23
};

// Binding id → id of the first scope (in configuration order) holding a
// binding of that id; bindings without an id are left out.
using BindingScopes = std::unordered_map<std::string, std::string>;
BindingScopes map_binding_scopes(const config::Config& config);

// "YYYY-MM-DD" of `when`, zero-filled.
std::string day_key(const LocalDateTime& when);

// Counts one use: the day's binding, program (when named) and hour (clamped
// to 23; the day's hours made exactly 24 long first), and replaces the
// binding's Seen entry with the event's name, name_key and scope.
void apply_usage_event(stats::Stats& stats, const UsageEvent& event);

}  // namespace tw::engine
