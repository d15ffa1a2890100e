#include "engine/stats/record_usage.h"

#include <string>

namespace tw::engine {
namespace {

std::string holding_scope(const config::Config& config, const std::string& binding_id) {
  for (const config::Scope& scope : config.scopes) {
    for (const config::Binding& binding : scope.bindings) {
      if (binding.id == binding_id) return scope.id;
    }
  }
  return {};
}

}  // namespace

void record_usage(Engine& engine, const config::Binding& binding) {
  if (!engine.stats_sender) return;
  const std::optional<LocalDateTime> now = engine.host->local_time();
  if (!now || binding.id.empty()) return;
  UsageEvent event;
  event.day = day_key(*now);
  event.binding = binding.id;
  event.name = binding.name;
  event.scope = holding_scope(engine.config, binding.id);
  event.name_key = binding.name_key;
  if (engine.target) event.app = engine.target->program_path;
  event.hour = now->hour;
  engine.stats_sender->send(std::move(event));
}

}  // namespace tw::engine
