#include "engine/stats/usage.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

namespace tw::engine {
namespace {

// A count read from a file may already be at the top; it stays there.
void bump(std::uint32_t& count) {
  if (count != UINT32_MAX) ++count;
}

}  // namespace

BindingScopes map_binding_scopes(const config::Config& config) {
  BindingScopes scopes;
  for (const config::Scope& scope : config.scopes) {
    for (const config::Binding& binding : scope.bindings) {
      if (!binding.id.empty()) scopes.try_emplace(binding.id, scope.id);
    }
  }
  return scopes;
}

std::string day_key(const LocalDateTime& when) {
  return fmt::format("{:04}-{:02}-{:02}", when.year, when.month, when.day);
}

void apply_usage_event(stats::Stats& stats, const UsageEvent& event) {
  stats::Day& day = stats.days[event.day];
  bump(day.bindings[event.binding]);
  if (event.app) bump(day.apps[*event.app]);
  // A stored day may carry any number of hours.
  day.hours.resize(kHoursPerDay, 0);
  bump(day.hours[std::min<std::size_t>(event.hour, kHoursPerDay - 1)]);
  stats.bindings[event.binding] = stats::Seen{event.name, event.name_key, event.scope};
}

}  // namespace tw::engine
