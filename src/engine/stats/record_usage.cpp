#include "engine/stats/record_usage.h"

namespace tw::engine {

void record_usage(Engine& engine, const config::Binding& binding) {
  if (!engine.stats_sender || !engine.stats_sender->open()) return;
  const std::optional<LocalDateTime> now = engine.host->local_time();
  if (!now || binding.id.empty()) return;
  UsageEvent event;
  event.day = day_key(*now);
  event.binding = binding.id;
  event.name = binding.name;
  if (const auto scope = engine.binding_scopes.find(binding.id);
      scope != engine.binding_scopes.end()) {
    event.scope = scope->second;
  }
  event.name_key = binding.name_key;
  if (engine.target) event.app = engine.target->program_path;
  event.hour = now->hour;
  engine.stats_sender->send(std::move(event));
}

}  // namespace tw::engine
